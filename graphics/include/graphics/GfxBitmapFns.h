#pragma once
// Pictures for every graphic: loading from a file or from the program's
// pictures by resource id, measuring, comparing, masks and drawing with
// scaling or transparency. A picture is a shared QImage; a null pointer is
// "no picture". Palettes have no counterpart on a true-colour surface, so
// none is built or selected.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "gdi/Dc.h"

using GfxImage = std::shared_ptr<QImage>;

// A picture file (any format the image reader knows); null when it cannot
// be read.
GfxImage LoadBitmapFile(const std::string& file);
// The program's picture of a resource id: the file named for it by the
// language file when there is one, else what the installed provider draws;
// null when neither has it.
GfxImage LoadBitmapResource(uint32_t id);
// Installs the source of the built-in pictures (the program's image store).
using GfxResourceProvider = std::function<QImage(uint32_t id)>;
void SetBitmapResourceProvider(GfxResourceProvider provider);
bool HasBitmapResourceProvider();

// The pictures that block boxes show, shared by every box: taking one loads
// the program's picture of the id on first use and counts its users; each
// release counts one down, and the last one frees it. Null (nothing counted)
// when the program has no such picture. User-interface thread only.
GfxImage GfxGetBitmap(uint32_t id);
void GfxReleaseBitmap(uint32_t id);
// How many users the shared picture of an id has (0 when not loaded).
int GfxBitmapUtilisations(uint32_t id);

CSize GetBitmapSize(const QImage* bitmap);
CSize GetBitmapResSize(uint32_t id);
CSize GetBitmapFileSize(const std::string& file);

// 1 when both are null or both have the same size and pixels, else 0.
int CompareBitmaps(const QImage* a, const QImage* b);

// Byte size of device-independent pixel data: rows padded to 32 bits.
uint32_t GetDIBSize(int bitsPerPixel, int planes, int width, int height);
// Size of the header with its colour table for a pixel depth.
uint32_t GetDIBHeaderSize(int bitsPerPixel);

// Draws a picture into rect: stretched over it, or scaled by numerator /
// denominator and centred (offsets never negative) on a background of the
// given colour unless hollow.
void DrawBitmap(const QImage* bitmap, CDC& dc, const CRect& rect, bool stretch, bool creux, COLORREF fond,
    uint8_t numerateur, uint8_t denominateur);
// Loads a program picture, draws it (hollow, 1:1) and keeps it in out when
// asked. False when the picture does not exist.
bool DrawBitmapResource(uint32_t id, CDC& dc, const CRect& rect, bool stretch, GfxImage* out = nullptr);
// A monochrome mask of the picture: white where the picture has the key
// colour (white when the key is 0), black elsewhere; those pixels of the
// picture become black.
QImage MakeMask(QImage& bitmap, COLORREF cle);
// The picture where its mask is black, stretched from the source rectangle
// to the destination and drawn in one pass with the mask's white left
// transparent (which a printer and a PDF file show as the screen does).
void DrawTransparent(const QImage& bitmap, CDC& dc, const CRect& dest, const QImage& mask, const CRect& source);
