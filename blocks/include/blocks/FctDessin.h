#pragma once
// The drawing surface a block measures and draws its parameter box on. The
// block model stays headless: the views hand it an adapter over their device
// context, tests a recording fake.
#include <cstdint>
#include <string>

#include "core/BaseTypes.h"

// A rectangle in drawing units.
struct SFctRect : SBaseRect {
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void Inflate(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    friend bool operator==(const SFctRect&, const SFctRect&) = default;
};

// Text layout flags, with the values of the device context's DrawText.
enum : unsigned {
    FCT_DT_EXPANDTABS = 0x40,
    FCT_DT_CALCRECT = 0x400,
};

class IFctDC {
public:
    virtual ~IFctDC() = default;
    // Lays the text out in r; with FCT_DT_CALCRECT only measures it, r's
    // right and bottom then giving the size from its top-left corner.
    // Returns the text height.
    virtual int DrawText(const std::string& text, SFctRect& r, unsigned format) = 0;
    // Selects a font by face name and size in tenths of a point; the
    // previous font comes back with RestorePolice.
    virtual void SelectPolice(const std::string& face, int dixiemesPoint) = 0;
    virtual void RestorePolice() = 0;
    // A bitmap by resource id with its top-left corner at (x, y), white
    // transparent.
    virtual void DrawBitmap(uint32_t id, int x, int y) = 0;
    virtual void Ligne(int x1, int y1, int x2, int y2) = 0;
};
