/*
 * Rectangle, ellipse and line shapes, with the factories that build them. The constructors set the
 * kind and form; the ellipse and the line then answer hit tests through a GDI region rebuilt from
 * m_rect on each call, and turn to CGfxObjet when that region can't be created. A line is held as
 * its enclosing rectangle plus m_nDirection, which picks the diagonal, so drawing, hit testing and
 * saving all depend on the two staying together.
 */
#include "graphics/GfxShapes.h"

#include "core/BaseBuffer.h"

CGfxCarre::CGfxCarre()
{
    m_nKind = OBJ_GFX_CARRE;
    m_nForme = GFX_FORME_RECTANGLE;
}

CGfxEllipse::CGfxEllipse()
{
    m_nKind = OBJ_GFX_ELLIPSE;
    m_nForme = GFX_FORME_ELLIPSE;
}

bool CGfxEllipse::HitTest(const CPoint& point)
{
    CRgn region;
    if (!region.CreateEllipticRgnIndirect(m_rect)) {
        return CGfxObjet::HitTest(point);
    }
    return region.PtInRegion(point);
}

bool CGfxEllipse::IntersectsRect(const CRect& rect)
{
    CRgn region;
    if (!region.CreateEllipticRgnIndirect(m_rect)) {
        return CGfxObjet::IntersectsRect(rect);
    }
    // The caller's rectangle may have its corners swapped: (50, 40, 10, 10) becomes (10, 10, 50,
    // 40) in this copy, because the region test expects ordered edges.
    CRect norme = rect;
    norme.NormalizeRect();
    return region.RectInRegion(norme);
}

CGfxLigne::CGfxLigne()
{
    m_nKind = OBJ_GFX_LIGNE;
    m_nForme = GFX_FORME_LIGNE;
    // A line encloses no area, so there is nothing to fill.
    m_bCreux = true;
}

bool CGfxLigne::Serialize(CBaseBuffer& ar)
{
    CGfxForme::Serialize(ar);
    if (ar.IsStoring()) {
        // Only zero or non-zero reaches the file: a direction of 5 is written as true and read
        // back as GFX_LIGNE_DESCENDANTE. The base part comes first in both directions, and the
        // order must stay the same for files to load.
        ar.WriteBool(m_nDirection != 0);
    } else {
        bool direction = false;
        ar.ReadBool(direction);
        m_nDirection = direction ? GFX_LIGNE_DESCENDANTE : GFX_LIGNE_MONTANTE;
    }
    return true;
}

void CGfxLigne::Copy(CBaseObjet* other)
{
    CGfxForme::Copy(other);
    // A source that isn't a line gives only its base part, and this line keeps its own direction.
    if (auto* ligne = dynamic_cast<CGfxLigne*>(other)) {
        m_nDirection = ligne->m_nDirection;
    }
}

void CGfxLigne::GetExtremites(CPoint& debut, CPoint& fin) const
{
    const CRect& r = m_rect;
    // A flat or upright box holds one possible segment, so the direction matters only for a
    // diagonal. For (10, 10, 50, 40), non-zero gives (10, 10) to (50, 40) and zero gives (50, 10)
    // to (10, 40).
    if (r.top == r.bottom) {
        debut = {r.left, r.top};
        fin = {r.right, r.top};
    } else if (r.left == r.right) {
        debut = {r.left, r.top};
        fin = {r.left, r.bottom};
    } else if (m_nDirection != 0) {
        debut = {r.left, r.top};
        fin = {r.right, r.bottom};
    } else {
        debut = {r.right, r.top};
        fin = {r.left, r.bottom};
    }
}

void CGfxLigne::Draw(CDC& dc)
{
    CPoint points[2];
    GetExtremites(points[0], points[1]);
    DrawPolyline(dc, points, 2, LargeurZoom(), m_crPen);
}

bool CGfxLigne::BuildRegion(CRgn& region) const
{
    const CRect& r = m_rect;
    // xs is the line's x on the top edge and xe its x on the bottom edge.
    const int xs = m_nDirection != 0 ? r.left : r.right;
    const int xe = m_nDirection != 0 ? r.right : r.left;
    CPoint points[4];
    // The band gives a thin line a width that can be clicked. A box 100 wide and 30 high exceeds
    // the quarter, 25, and is widened by 7 to each side; at 20 high it is widened by 7 above and
    // below, since a sideways shift would add hardly any thickness to a nearly flat line.
    if (r.Height() > r.Width() / 4) {
        // Steep: a band widened sideways.
        points[0] = {xs - 7, r.top - 3};
        points[1] = {xs + 7, r.top - 3};
        points[2] = {xe + 7, r.bottom + 3};
        points[3] = {xe - 7, r.bottom + 3};
    } else {
        // Flat: a band widened up and down.
        points[0] = {xs - 3, r.top - 7};
        points[1] = {xe + 3, r.bottom - 7};
        points[2] = {xe + 3, r.bottom + 7};
        points[3] = {xs - 3, r.top + 7};
    }
    // The corners are listed going round the band, so the outline never crosses itself.
    return region.CreatePolygonRgn(points, 4, ALTERNATE);
}

bool CGfxLigne::HitTest(const CPoint& point)
{
    CRgn region;
    if (!BuildRegion(region)) {
        return CGfxObjet::HitTest(point);
    }
    return region.PtInRegion(point);
}

bool CGfxLigne::IntersectsRect(const CRect& rect)
{
    CRgn region;
    if (!BuildRegion(region)) {
        return CGfxObjet::IntersectsRect(rect);
    }
    CRect norme = rect;
    norme.NormalizeRect();
    return region.RectInRegion(norme);
}

CRect CGfxLigne::GetRect()
{
    CRect r = m_rect;
    // Right and bottom edges are exclusive, so a horizontal line's box is empty. (10, 20, 50, 20)
    // becomes (10, 20, 51, 21); without this, UnionRect in GetBoundRect would ignore the line.
    r.right += 1;
    r.bottom += 1;
    return r;
}

void CGfxLigne::GetBoundRect(CRect& rect, int depth)
{
    if (depth != 0) {
        SGfxAbonneData data;
        // The rectangle travels by address, so that a subscriber can widen it in place; the
        // address must not be kept after the call. Subscribers are asked even when this line is
        // hidden, and a depth of zero skips them.
        data.nValeur1 = reinterpret_cast<uintptr_t>(&rect);
        NotifyAbonnes(this, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA, depth, 0);
    }
    if (IsVisible()) {
        rect.UnionRect(rect, GetRect());
    }
}

void CGfxLigne::SetStyleSelection(const SGfxStyleSelection& style)
{
    m_nDirection = style.nVariante;
}

namespace {

template <class T>
std::unique_ptr<T> CreateForme(const CPoint& position, const CSize& taille, bool creux, bool bordure, uint8_t largeur,
    COLORREF crPen, COLORREF crFond)
{
    auto forme = std::make_unique<T>();
    forme->MoveTo(position);
    forme->SetSize(taille);
    forme->SetCreux(creux);
    forme->SetBordure(bordure);
    forme->SetLargeurPen(largeur);
    forme->SetCouleurPen(crPen);
    forme->SetCouleurFond(crFond);
    return forme;
}

} // namespace

std::unique_ptr<CGfxCarre> CreateGfxCarre(const CPoint& position, const CSize& taille, bool creux, bool bordure, uint8_t largeur,
    COLORREF crPen, COLORREF crFond)
{
    return CreateForme<CGfxCarre>(position, taille, creux, bordure, largeur, crPen, crFond);
}

std::unique_ptr<CGfxEllipse> CreateGfxEllipse(const CPoint& position, const CSize& taille, bool creux, bool bordure,
    uint8_t largeur, COLORREF crPen, COLORREF crFond)
{
    return CreateForme<CGfxEllipse>(position, taille, creux, bordure, largeur, crPen, crFond);
}

// Unlike the other two factories, this one takes a direction and no fill or border settings; zero
// runs from top right to bottom left.
std::unique_ptr<CGfxLigne> CreateGfxLigne(const CPoint& position, const CSize& taille, uint8_t largeur, COLORREF crPen,
    uint32_t direction)
{
    auto ligne = std::make_unique<CGfxLigne>();
    ligne->MoveTo(position);
    ligne->SetSize(taille);
    ligne->SetLargeurPen(largeur);
    ligne->SetCouleurPen(crPen);
    ligne->SetCreux(true);
    ligne->SetDirection(direction);
    return ligne;
}
