/*
 * Draws rectangles and ellipses with an optional border and fill, and stores, copies and restyles
 * them. Draw first widens a shape that is too thin to see, then hands the style fields to the free
 * function DrawForme, which works from its arguments alone. RectTrace and LargeurZoom supply the
 * geometry at the current zoom. Style changes arrive through OnNotify, whose style codes only
 * write the fields.
 */
#include "graphics/GfxForme.h"

#include "core/BaseBuffer.h"

#include <algorithm>
#include <cstring>

CGfxForme::CGfxForme()
{
    m_nKind = OBJ_GFX_FORME;
}

bool CGfxForme::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    if (ar.IsStoring()) {
        // The read branch takes these six fields in the same order and widths; changing one side
        // alone would shift everything read after it.
        ar.WriteByte(m_nForme);
        ar.WriteByte(m_nLargeurPen);
        ar.WriteBool(m_bBordure);
        ar.WriteBool(m_bCreux);
        ar.WriteDWord(m_crPen);
        ar.WriteDWord(m_crFond);
    } else {
        uint32_t pen = 0;
        uint32_t fond = 0;
        ar.ReadByte(m_nForme);
        ar.ReadByte(m_nLargeurPen);
        ar.ReadBool(m_bBordure);
        ar.ReadBool(m_bCreux);
        ar.ReadDWord(pen);
        ar.ReadDWord(fond);
        m_crPen = pen;
        m_crFond = fond;
    }
    return true;
}

void CGfxForme::Copy(CBaseObjet* other)
{
    CGfxObjet::Copy(other);
    auto* forme = dynamic_cast<CGfxForme*>(other);
    // A source of another class has already given its base part; the shape's own fields then keep
    // their values.
    if (forme == nullptr) {
        return;
    }
    m_nForme = forme->m_nForme;
    m_bBordure = forme->m_bBordure;
    m_nLargeurPen = forme->m_nLargeurPen;
    m_bCreux = forme->m_bCreux;
    m_crPen = forme->m_crPen;
    m_crFond = forme->m_crFond;
}

void CGfxForme::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    // For a line, a border change is not a style code and goes to the base handler instead.
    const bool styleCode = code == GFX_NOTIFY_STYLE || code == GFX_NOTIFY_PEN_COLOR || code == GFX_NOTIFY_FILL_COLOR
        || code == GFX_NOTIFY_PEN_WIDTH || (code == GFX_NOTIFY_BORDER && GetKind() != OBJ_GFX_LIGNE);
    if (!styleCode || size != sizeof(SGfxStyle) || payload == nullptr) {
        CGfxObjet::OnNotify(source, code, payload, size);
        return;
    }
    SGfxStyle style;
    // The payload is raw bytes with no promise of alignment, so it is copied out rather than cast;
    // the size test above makes the copy fit.
    std::memcpy(&style, payload, sizeof style);
    switch (code) {
    case GFX_NOTIFY_STYLE:
        m_crPen = style.crPen;
        m_crFond = style.crFond;
        m_nLargeurPen = static_cast<uint8_t>(style.nLargeur);
        m_bBordure = style.bBordure != 0;
        break;
    case GFX_NOTIFY_PEN_COLOR:
        m_crPen = style.crPen;
        break;
    case GFX_NOTIFY_FILL_COLOR:
        m_crFond = style.crFond;
        break;
    case GFX_NOTIFY_PEN_WIDTH:
        m_nLargeurPen = static_cast<uint8_t>(style.nLargeur);
        break;
    default: // border
        m_bBordure = style.bBordure != 0;
        break;
    }
}

void CGfxForme::Draw(CDC& dc)
{
    // Sizes are logical: the other dimension keeps its logical value and the
    // 2 pixels are converted, so that drawing at a zoom never stretches it.
    const int deuxPixels = std::max(1, VersLogique(2));
    // At most one dimension is widened per call, and height is tested first.
    if (m_rect.Height() <= 1) {
        m_rect.bottom = m_rect.top + 2;
        SetSize(CSize(m_rectLogique.Width(), deuxPixels));
    } else if (m_rect.Width() < 2) {
        m_rect.right = m_rect.left + 2;
        SetSize(CSize(deuxPixels, m_rectLogique.Height()));
    }
    DrawForme(dc, RectTrace(), m_nForme, LargeurZoom(), m_bCreux, m_bBordure, m_crPen, m_crFond);
}

CRect CGfxForme::RectTrace() const
{
    CRect r = m_rect;
    // Half the pen width at the current zoom, so that the stroke stays inside m_rect: width 4 at
    // zoom 3/2 gives 4*3/(2*2) = 3 pixels on each side. The denominator must not be zero.
    const int retrait = m_nLargeurPen * m_nNumerateur / (2 * m_nDenominateur);
    r.DeflateRect(retrait, retrait);
    return r;
}

// Passing true for creux leaves what lies inside the outline untouched, whatever m_bCreux says.
void CGfxForme::DrawBordure(CDC& dc) const
{
    DrawForme(dc, RectTrace(), m_nForme, LargeurZoom(), true, m_bBordure, m_crPen, m_crFond);
}

void DrawForme(CDC& dc, const CRect& rect, uint8_t forme, int largeur, bool creux, bool bordure,
    COLORREF crPen, COLORREF crFond)
{
    const CPen pen = bordure ? CPen(PS_SOLID, largeur, crPen) : CPen::Null();
    const CBrush brush = creux ? CBrush::Null() : CBrush(crFond);
    const CPen oldPen = dc.SelectObject(pen);
    const CBrush oldBrush = dc.SelectObject(brush);
    if (forme == GFX_FORME_ELLIPSE) {
        dc.Ellipse(rect);
    } else {
        dc.Rectangle(rect);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void DrawPolyline(CDC& dc, const CPoint* points, int count, int largeur, COLORREF couleur)
{
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, largeur, couleur));
    dc.Polyline(points, count);
    dc.SelectObject(oldPen);
}
