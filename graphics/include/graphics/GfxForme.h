#pragma once
// Root of the outlined and filled shapes: border pen, fill, shape code.
#include "graphics/GfxObjet.h"

// Shape codes.
enum : uint8_t {
    GFX_FORME_RECTANGLE = 1,
    GFX_FORME_ELLIPSE = 2,
    GFX_FORME_LIGNE = 3,
};

class CGfxForme : public CGfxObjet {
public:
    CGfxForme();

    // The common part, then shape, pen width, border, hollow (bytes), pen
    // colour and fill colour (dwords). Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void Copy(CBaseObjet* other) override;
    // Style notifications 6, 7, 8, 9 and 18 (16-byte SGfxStyle), the rest
    // to the root.
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    // Keeps the shape at least 2 pixels wide and high, then draws it with
    // the border inside the displayed rectangle.
    void Draw(CDC& dc) override;

    uint8_t GetForme() const { return m_nForme; }
    void SetForme(uint8_t forme) { m_nForme = forme; }
    uint8_t GetLargeurPen() const { return m_nLargeurPen; }
    void SetLargeurPen(uint8_t largeur) { m_nLargeurPen = largeur; }
    COLORREF GetCouleurPen() const { return m_crPen; }
    void SetCouleurPen(COLORREF c) { m_crPen = c; }
    COLORREF GetCouleurFond() const { return m_crFond; }
    void SetCouleurFond(COLORREF c) { m_crFond = c; }
    bool IsCreux() const { return m_bCreux; }
    void SetCreux(bool creux) { m_bCreux = creux; }
    bool HasBordure() const { return m_bBordure; }
    void SetBordure(bool bordure) { m_bBordure = bordure; }

protected:
    // The border width at the current zoom.
    int LargeurZoom() const { return m_nLargeurPen * m_nNumerateur / m_nDenominateur; }
    // The border alone, where Draw puts it.
    void DrawBordure(CDC& dc) const;
    // The displayed rectangle less half the border: where the border runs.
    CRect RectTrace() const;

    uint8_t m_nLargeurPen = 1;
    COLORREF m_crPen = 0x000000;
    uint8_t m_nForme = GFX_FORME_RECTANGLE;
    bool m_bCreux = false;
    bool m_bBordure = true;
    CRgn m_Region; // hit-test region built by subclasses
    COLORREF m_crFond = 0xFFFFFF;
};

// Draws a rectangle, or an ellipse for shape 2, with a hollow or solid fill
// and a solid pen of the width and colour, or no pen without border.
void DrawForme(CDC& dc, const CRect& rect, uint8_t forme, int largeur, bool creux, bool bordure,
    COLORREF crPen, COLORREF crFond);
// A solid polyline.
void DrawPolyline(CDC& dc, const CPoint* points, int count, int largeur, COLORREF couleur);
