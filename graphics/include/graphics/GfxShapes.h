#pragma once
// The simple drawn shapes of sheets and front panels: rectangles, ellipses
// and straight lines. All leave the plain-shape mask code, which does not
// block placements.
#include "graphics/GfxForme.h"

#include <memory>

class CGfxCarre final : public CGfxForme {
public:
    CGfxCarre();
    uint32_t GetCodeMasque() override { return OBJ_GFX_FORME; }
    SGfxStyleSelection GetStyleSelection() override { return {1, 0, 1}; }
};

class CGfxEllipse final : public CGfxForme {
public:
    CGfxEllipse();
    uint32_t GetCodeMasque() override { return OBJ_GFX_FORME; }
    SGfxStyleSelection GetStyleSelection() override { return {2, 0, 1}; }
    // Tested against the ellipse inscribed in the displayed rectangle.
    bool HitTest(const CPoint& point) override;
    bool IntersectsRect(const CRect& rect) override;
};

// Line direction: from the top-left to the bottom-right corner, or from the
// top-right to the bottom-left one.
enum : uint32_t {
    GFX_LIGNE_MONTANTE = 0,
    GFX_LIGNE_DESCENDANTE = 1,
};

class CGfxLigne final : public CGfxForme {
public:
    CGfxLigne();
    // The shape part, then the direction as a Boolean byte.
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void Copy(CBaseObjet* other) override;
    void Draw(CDC& dc) override;
    // Tested against a band a few pixels wide around the line.
    bool HitTest(const CPoint& point) override;
    bool IntersectsRect(const CRect& rect) override;
    // The displayed rectangle grown by one pixel to the right and bottom,
    // so that a flat line still covers its own pixels.
    CRect GetRect() override;
    void GetBoundRect(CRect& rect, int depth) override;
    uint32_t GetCodeMasque() override { return OBJ_GFX_FORME; }
    SGfxStyleSelection GetStyleSelection() override { return {3, m_nDirection, 1}; }
    // Takes the direction from the style's second word.
    void SetStyleSelection(const SGfxStyleSelection& style) override;

    uint32_t GetDirection() const { return m_nDirection; }
    void SetDirection(uint32_t direction) { m_nDirection = direction; }
    // The two end points in view pixels.
    void GetExtremites(CPoint& debut, CPoint& fin) const;

private:
    bool BuildRegion(CRgn& region) const;

    uint32_t m_nDirection = GFX_LIGNE_DESCENDANTE;
};

// Creation helpers: move to the position (view units), size (logical), then
// set the style.
std::unique_ptr<CGfxCarre> CreateGfxCarre(const CPoint& position, const CSize& taille, bool creux, bool bordure, uint8_t largeur,
    COLORREF crPen, COLORREF crFond);
std::unique_ptr<CGfxEllipse> CreateGfxEllipse(const CPoint& position, const CSize& taille, bool creux, bool bordure,
    uint8_t largeur, COLORREF crPen, COLORREF crFond);
std::unique_ptr<CGfxLigne> CreateGfxLigne(const CPoint& position, const CSize& taille, uint8_t largeur, COLORREF crPen,
    uint32_t direction);
