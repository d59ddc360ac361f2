#pragma once
// A grid step and the conversions between coordinates, cells and snapped
// coordinates, following the zoom. Behind the occupancy mask, the link nets,
// the ladder background and the views' snap grids; the operations are
// virtual so that a derived grid can refine them.
#include <cstdint>

#include "gdi/Geometry.h"

// A cell of the grid: column and row.
struct SIhmCellule {
    int32_t nColonne = 0;
    int32_t nLigne = 0;
    friend bool operator==(const SIhmCellule&, const SIhmCellule&) = default;
};

class CIhmZone {
public:
    // Leaves both steps at 0; the owner sets them with SetPas.
    CIhmZone() = default;
    virtual ~CIhmZone() = default;

    // x and y taken as unsigned 16-bit values, divided by the current step;
    // (0, 0) when the step is 0. A negative coordinate therefore gives a far
    // cell: callers bound-check the result against their own grid.
    virtual SIhmCellule GetCellule(const CPoint& point) const;
    // The cells of the top-left and of the bottom-right corner.
    virtual void GetCellules(const CRect& rect, SIhmCellule& hautGauche, SIhmCellule& basDroit) const;
    // The nearest multiple of the current step, halfway going down; 0 when
    // the step is 0.
    virtual int Snap(int coord) const;
    virtual int SnapY(int coord) const;
    // Both coordinates snapped to the current step.
    virtual CPoint SnapPoint(const CPoint& point) const;
    // Both coordinates, read as unsigned 16-bit, snapped to the base step.
    virtual CPoint SnapPointBase(const CPoint& point) const;
    // Current step = base step x numerator / denominator.
    virtual void SetZoom(uint8_t numerateur, uint8_t denominateur);
    virtual void SetPasX(uint16_t pas);

    // Sets the current and the base step to one value.
    void SetPas(uint16_t pas);
    uint16_t GetPasX() const { return m_nPas; }
    // The base step (the logical one).
    uint16_t GetPasY() const { return m_nPasBase; }
    // Moves the edges to whole steps (current step, truncating divisions)
    // shifted by dx / dy steps, on the axes asked for.
    CRect AlignRect(const CRect& rect, int dx, int dy, bool alignX, bool alignY) const;

protected:
    uint16_t m_nPas = 0;     // the step in view units at the current zoom
    uint16_t m_nPasBase = 0; // the step in logical units
};
