#pragma once
// The red rubber band that follows the mouse while the user draws a wire on
// the ladder rung grid, and the wiring it leaves in the cells.
#include <cstdint>
#include <vector>

#include "graphics/GfxObjet.h"

// A cell of the rung grid: column and row, -1 when none.
struct SGfxLdCase {
    int nColonne = -1;
    int nLigne = -1;
    bool IsValide() const { return nColonne >= 0 && nLigne >= 0; }
    friend bool operator==(const SGfxLdCase&, const SGfxLdCase&) = default;
};

// What the rubber band asks of the ladder grid background.
class IGfxLdFond {
public:
    virtual ~IGfxLdFond() = default;
    // The cell whose wire lies under the point and the wire's code (0 none,
    // 1 horizontal, 2 / 4 vertical up / down on the right edge).
    virtual SGfxLdCase GetCelluleLien(const CPoint& point, uint32_t& code) = 0;
    // The cell nearest to a point.
    virtual SGfxLdCase GetCelluleAt(const CPoint& point) = 0;
    // The left or right connection point of a cell.
    virtual CPoint GetPointConnexion(const SGfxLdCase& cellule, bool droite) = 0;
    virtual CRect GetRectCellule(const SGfxLdCase& cellule) = 0;
    // The point snapped to the cells' connection grid.
    virtual CPoint SnapPoint(const CPoint& point) = 0;
    // The cells a straight line runs through, in order.
    virtual std::vector<SGfxLdCase> GetCellulesLigne(const CPoint& a, const CPoint& b) = 0;
    // Sets (pose) or clears the wires a connection state names in a cell,
    // leaving its other wires alone; false when the cell refuses them.
    virtual bool SetEtatConnexion(const SGfxLdCase& cellule, uint32_t etat, bool pose) = 0;
};

// Connection states a drawn wire leaves in its cells.
enum : uint32_t {
    GFX_CXN_HORIZONTAL = 1,
    GFX_CXN_BAS = 2,    // the wire arrives from above
    GFX_CXN_HAUT = 4,   // the wire leaves downward
    GFX_CXN_TRAVERSE = 6,
};

class CGfxCxnPath : public CGfxObjet {
public:
    CGfxCxnPath();

    // Starts at the wire under the point; invalid when there is none.
    CPoint SetStart(const CPoint& point);
    // The line of the band for a dragged rectangle: horizontal from the
    // start's side to the end cell, or vertical between the connection
    // points of the cells under the two ends. False when invalid or when a
    // vertical band has no height.
    bool GetSegment(const CRect& rect, CRect& ligne);
    // Takes the line; out is its rectangle inflated by 1, to invalidate.
    void SetLine(const CRect& rect, CRect& out);
    // Writes the wire into the cells along the line (state 0 takes that
    // wire away, and only it); out gathers their rectangles.
    void Apply(uint32_t etat, CRect& out);
    void SetFond(IGfxLdFond* fond) { m_pFond = fond; }
    bool IsHorizontal() const { return (m_nFlags & 1) != 0; }
    bool IsValide() const { return m_bValide; }
    CPoint GetStart() const { return m_Start; }
    const CPoint* GetLine() const { return m_Ligne; }
    void Draw(CDC& dc) override;

private:
    uint32_t m_nFlags = 0;
    CPoint m_Ligne[2] = {{-1, -1}, {-1, -1}};
    CPoint m_Start{-1, -1};
    bool m_bValide = false;
    IGfxLdFond* m_pFond = nullptr;
};
