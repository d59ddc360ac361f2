/*
 * Converts points to grid cells and snaps coordinates to the grid. m_nPasBase holds the unzoomed
 * step and m_nPas the step in use; SetZoom derives the second from the first, and SetPas resets
 * both. A step of zero is accepted throughout: it gives a default cell, a coordinate of 0 or an
 * unchanged rectangle.
 */
#include "graphics/IhmZone.h"

namespace {

// Nearest multiple of step; a value exactly halfway goes to the lower one.
int64_t SnapTo(int64_t coord, int64_t step)
{
    if (step == 0) {
        return 0;
    }
    // With a step of 10, 15 gives 10 and 16 gives 20. For -14 the division gives -1 and -4,
    // corrected to -2 and 6, and rounding up then yields -10.
    int64_t q = coord / step;
    int64_t r = coord % step;
    if (r < 0) { // floor division for negative coordinates
        r += step;
        --q;
    }
    if (2 * r > step) {
        ++q;
    }
    return q * step;
}

} // namespace

SIhmCellule CIhmZone::GetCellule(const CPoint& point) const
{
    if (m_nPas == 0) {
        return {};
    }
    return {static_cast<uint16_t>(point.x) / m_nPas, static_cast<uint16_t>(point.y) / m_nPas};
}

void CIhmZone::GetCellules(const CRect& rect, SIhmCellule& hautGauche, SIhmCellule& basDroit) const
{
    hautGauche = GetCellule(rect.TopLeft());
    basDroit = GetCellule(rect.BottomRight());
}

int CIhmZone::Snap(int coord) const
{
    return static_cast<int>(SnapTo(coord, m_nPas));
}

int CIhmZone::SnapY(int coord) const
{
    return static_cast<int>(SnapTo(coord, m_nPas));
}

CPoint CIhmZone::SnapPoint(const CPoint& point) const
{
    return {static_cast<int>(SnapTo(point.x, m_nPas)), static_cast<int>(SnapTo(point.y, m_nPas))};
}

CPoint CIhmZone::SnapPointBase(const CPoint& point) const
{
    return {static_cast<int>(SnapTo(static_cast<uint16_t>(point.x), m_nPasBase)),
        static_cast<int>(SnapTo(static_cast<uint16_t>(point.y), m_nPasBase))};
}

void CIhmZone::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    if (denominateur == 0) {
        return; // no zoom divides by zero; the step stays as it is
    }
    // Computed from the base step, so roundings don't pile up: 10 at 3/4 gives 7, and a return to
    // 1/1 gives 10 again.
    SetPasX(static_cast<uint16_t>(m_nPasBase * numerateur / denominateur));
}

void CIhmZone::SetPasX(uint16_t pas)
{
    m_nPas = pas;
}

void CIhmZone::SetPas(uint16_t pas)
{
    m_nPas = pas;
    m_nPasBase = pas;
}

CRect CIhmZone::AlignRect(const CRect& rect, int dx, int dy, bool alignX, bool alignY) const
{
    CRect r = rect;
    const int step = m_nPas;
    if (step == 0) {
        return r;
    }
    if (alignY) {
        // Drops to a multiple instead of rounding, then shifts by dy whole steps: with a step of
        // 10 and dy of 1, 19 becomes 20. Each edge is aligned by itself, so the size can change.
        r.top = (r.top / step + dy) * step;
        r.bottom = (r.bottom / step + dy) * step;
    }
    if (alignX) {
        r.left = (r.left / step + dx) * step;
        r.right = (r.right / step + dx) * step;
    }
    return r;
}
