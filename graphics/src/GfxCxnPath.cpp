/*
 * Turns a start point and a dragged rectangle into one straight wire on the background's cell
 * grid, then writes that wire into the cells. SetStart fixes the anchor and the flags, GetSegment
 * computes a snapped segment from them, SetLine stores the two end points, and Apply and Draw work
 * from those stored points. The background in m_pFond finds the cells and takes their connection
 * states; (-1, -1) marks a point that is not set.
 */
#include "graphics/GfxCxnPath.h"

#include <algorithm>

CGfxCxnPath::CGfxCxnPath()
{
    m_nKind = OBJ_GFX;
}

CPoint CGfxCxnPath::SetStart(const CPoint& point)
{
    // Clearing first means a failed start leaves no old line behind, so Apply and Draw do nothing
    // until SetLine is called.
    m_Ligne[0] = m_Ligne[1] = CPoint(-1, -1);
    m_Start = CPoint(-1, -1);
    m_bValide = false;
    if (m_pFond == nullptr) {
        return m_Start;
    }
    uint32_t code = 0;
    const SGfxLdCase cellule = m_pFond->GetCelluleLien(point, code);
    if (code == 0 || !cellule.IsValide()) {
        return m_Start;
    }
    m_nFlags = code;
    // Vertical wires run on a cell's right edge; a horizontal one starts
    // from its left side.
    m_Start = m_pFond->GetPointConnexion(cellule, code % 2 == 0);
    m_bValide = true;
    const CSize taille = m_rect.Size();
    m_rect = CRect(m_Start, taille);
    m_rectLogique = CRect(m_Start, m_rectLogique.Size());
    return m_Start;
}

bool CGfxCxnPath::GetSegment(const CRect& rect, CRect& ligne)
{
    if (!m_bValide || m_pFond == nullptr) {
        return false;
    }
    const CPoint a = m_pFond->SnapPoint(rect.TopLeft());
    const CPoint b = m_pFond->SnapPoint(rect.BottomRight());
    if (IsHorizontal()) {
        const bool versDroite = b.x >= a.x;
        const SGfxLdCase fin = m_pFond->GetCelluleAt(b);
        const CPoint bout = fin.IsValide() ? m_pFond->GetPointConnexion(fin, versDroite) : b;
        ligne = CRect(m_Start.x, m_Start.y, bout.x, m_Start.y);
        return true;
    }
    // The wire's x is a cell's right edge, so looking one pixel to its left finds the column it
    // belongs to.
    const SGfxLdCase haut = m_pFond->GetCelluleAt(CPoint(m_Start.x - 1, std::min(a.y, b.y)));
    const SGfxLdCase bas = m_pFond->GetCelluleAt(CPoint(m_Start.x - 1, std::max(a.y, b.y)));
    const int y1 = haut.IsValide() ? m_pFond->GetPointConnexion(haut, true).y : std::min(a.y, b.y);
    const int y2 = bas.IsValide() ? m_pFond->GetPointConnexion(bas, true).y : std::max(a.y, b.y);
    ligne = CRect(m_Start.x, y1, m_Start.x, y2);
    // A vertical drag whose ends come out at the same height is refused, although ligne has
    // already been written.
    return y1 != y2;
}

void CGfxCxnPath::SetLine(const CRect& rect, CRect& out)
{
    if (IsHorizontal()) {
        m_Ligne[0] = CPoint(rect.left, rect.top);
        m_Ligne[1] = CPoint(rect.right, rect.top);
    } else {
        m_Ligne[0] = CPoint(rect.left, rect.top);
        m_Ligne[1] = CPoint(rect.left, rect.bottom);
    }
    // A straight line has a rectangle without area, so it is sorted and grown by 1: (40, 10) to
    // (20, 10) gives (19, 9, 41, 11).
    out = CRect(m_Ligne[0], m_Ligne[1]);
    out.NormalizeRect();
    out.InflateRect(1, 1);
}

void CGfxCxnPath::Apply(uint32_t etatTrace, CRect& out)
{
    if (m_pFond == nullptr || m_Ligne[0] == CPoint(-1, -1)) {
        return;
    }
    const std::vector<SGfxLdCase> cellules = m_pFond->GetCellulesLigne(m_Ligne[0], m_Ligne[1]);
    for (size_t i = 0; i < cellules.size(); ++i) {
        CRect r = m_pFond->GetRectCellule(cellules[i]);
        if (IsHorizontal()) {
            r.top -= 2;
        } else {
            r.left = m_Ligne[0].x - 2;
            r.right = m_Ligne[0].x + 2;
        }
        out.UnionRect(out, r);
        uint32_t etat = GFX_CXN_HORIZONTAL;
        if (!IsHorizontal()) {
            // Three cells get HAUT, TRAVERSE and BAS in list order; a single cell matches i == 0
            // first and gets HAUT.
            etat = i == 0 ? GFX_CXN_HAUT : i + 1 == cellules.size() ? GFX_CXN_BAS : GFX_CXN_TRAVERSE;
        }
        // Erasing takes away the wire this line draws and leaves the cells'
        // other wires: a vertical link crossing a rung keeps the rung.
        m_pFond->SetEtatConnexion(cellules[i], etat, etatTrace != 0);
    }
}

void CGfxCxnPath::Draw(CDC& dc)
{
    if (!m_bValide || m_pFond == nullptr || m_Ligne[0] == CPoint(-1, -1)) {
        return;
    }
    CPen pen(PS_SOLID, 1, 0x0000FF);
    CPen ancien = dc.SelectObject(pen);
    const int mode = dc.SetBkMode(OPAQUE);
    dc.MoveTo(m_Ligne[0]);
    dc.LineTo(m_Ligne[1]);
    dc.SetBkMode(mode);
    dc.SelectObject(ancien);
}
