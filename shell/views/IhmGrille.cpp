#include "views/IhmGrille.h"

#include "core/BaseBuffer.h"
#include "core/BaseTypes.h"
#include "gdi/Dc.h"
#include "graphics/GfxBitmap.h"

#include <algorithm>
#include <vector>

namespace {

// Half the width of the bands around the sizing edges.
constexpr int kTolerance = 10;

CRect Echelle(const CRect& r, int num, int den)
{
    return CRect(MulDiv(r.left, num, den), MulDiv(r.top, num, den), MulDiv(r.right, num, den),
        MulDiv(r.bottom, num, den));
}

SBaseRect VersBase(const CRect& r)
{
    return SBaseRect{r.left, r.top, r.right, r.bottom};
}

CRect DeBase(const SBaseRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

} // namespace

CIhmGrille::CIhmGrille() = default;

CIhmGrille::~CIhmGrille() = default;

bool CIhmGrille::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        ar.WriteByte(m_bPoints ? 1 : 0);
        // The horizontal step at the zoom, then the step at 1/1.
        ar.WriteWord(m_pZone ? m_pZone->GetPasX() : 0);
        ar.WriteWord(m_pZone ? m_pZone->GetPasY() : 0);
        ar.WriteRect(VersBase(m_rect));
        ar.WriteRect(VersBase(m_rectBase));
        ar.WriteByte(0);
        ar.WriteString(m_strImage);
        ar.WriteDWord(m_nCouleur);
        ar.WriteByte(m_nNumerateur);
        ar.WriteByte(m_nDenominateur);
        return true;
    }
    ar.SkipEightBytes();
    uint8_t points = 0;
    uint16_t pasX = 0;
    uint16_t pasY = 0;
    SBaseRect affiche;
    SBaseRect base;
    uint8_t zero = 0;
    ar.ReadByte(points);
    ar.ReadWord(pasX);
    ar.ReadWord(pasY);
    ar.ReadRect(affiche);
    ar.ReadRect(base);
    ar.ReadByte(zero);
    ar.ReadString(m_strImage);
    ar.ReadDWord(m_nCouleur);
    ar.ReadByte(m_nNumerateur);
    ar.ReadByte(m_nDenominateur);
    // A zoom of 0 would divide by zero everywhere the area is scaled.
    m_nNumerateur = std::max<uint8_t>(m_nNumerateur, 1);
    m_nDenominateur = std::max<uint8_t>(m_nDenominateur, 1);
    m_bPoints = points != 0;
    // The zoom gives the horizontal step again from the step at 1/1: a
    // record holding the 1/1 step in both fields reads the same.
    if (m_pZone) {
        m_pZone->SetPas(pasY);
        m_pZone->SetPasX(pasX);
        m_pZone->SetZoom(m_nNumerateur, m_nDenominateur);
    }
    m_rectBase = DeBase(base);
    m_rect = Echelle(m_rectBase, m_nNumerateur, m_nDenominateur);
    RefaireFond();
    return true;
}

void CIhmGrille::RefaireFond()
{
    // Bound at once, so that the picture's bytes go into the project file
    // even before a paint; the new one is bound before the old one goes, so
    // that a picture they share stays in the cache meanwhile.
    std::unique_ptr<CGfxBitmap> fond;
    if (!m_strImage.empty()) {
        fond = CreateGfxBitmap(CPoint(), CSize(), m_strImage);
        fond->SetBordure(false);
        fond->SetCouleurFond(m_nCouleur);
        fond->Bind();
    }
    m_pFond = std::move(fond);
    AjusterFond(m_rect);
}

void CIhmGrille::SetNomImage(const std::string& nom)
{
    m_strImage = nom;
    RefaireFond();
}

void CIhmGrille::AjusterFond(const CRect& rect) const
{
    if (!m_pFond)
        return;
    // The picture's rectangle at 1/1, then its zoom: it covers the rectangle.
    m_pFond->SetZoom(1, 1);
    m_pFond->SetRectLogique(Echelle(rect, m_nDenominateur, m_nNumerateur));
    m_pFond->SetZoom(m_nNumerateur, m_nDenominateur);
    m_pFond->SetRect(rect);
}

void CIhmGrille::SetCouleur(uint32_t couleur)
{
    m_nCouleur = couleur;
    if (m_pFond)
        m_pFond->SetCouleurFond(couleur);
}

void CIhmGrille::SetArea(const CRect& rect)
{
    m_rect = rect;
    m_rectBase = Echelle(rect, m_nDenominateur, m_nNumerateur);
    AjusterFond(m_rect);
}

void CIhmGrille::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    if (numerateur == 0 || denominateur == 0)
        return;
    if (m_pZone)
        m_pZone->SetZoom(numerateur, denominateur);
    m_nNumerateur = numerateur;
    m_nDenominateur = denominateur;
    m_rect = Echelle(m_rectBase, numerateur, denominateur);
    AjusterFond(m_rect);
}

void CIhmGrille::SetZone(std::unique_ptr<CIhmZone> zone)
{
    m_pZone = std::move(zone);
    if (m_pZone) {
        m_pZone->SetPas(12);
        m_pZone->SetZoom(m_nNumerateur, m_nDenominateur);
    }
    RefaireFond();
}

void CIhmGrille::SetPas(uint16_t pas)
{
    if (m_pZone) {
        m_pZone->SetPas(pas);
        m_pZone->SetZoom(m_nNumerateur, m_nDenominateur);
    }
}

int CIhmGrille::GetPas() const
{
    return m_pZone ? m_pZone->GetPasX() : 0;
}

int CIhmGrille::GetPasY() const
{
    return m_pZone ? m_pZone->GetPasY() : 0;
}

int CIhmGrille::SnapValue(int value) const
{
    return m_pZone ? m_pZone->Snap(value) : value;
}

CPoint CIhmGrille::SnapPoint(const CPoint& point) const
{
    return m_pZone ? m_pZone->SnapPoint(point) : point;
}

void CIhmGrille::SnapToSide(CPoint& position, const CSize& size) const
{
    if (position.x + size.cx >= (m_rect.left + m_rect.right) / 2)
        position.x = m_rect.right - size.cx;
    else
        position.x = m_rect.left - size.cx;
    if (position.y + size.cy > m_rect.bottom)
        position.y = m_rect.bottom - size.cy;
    if (position.y + size.cy < m_rect.top)
        position.y = m_rect.top - size.cy;
}

uint32_t CIhmGrille::HitBord(const CPoint& p) const
{
    const CRect& r = m_rect;
    const int t = kTolerance;
    if (r.bottom - t < p.y && p.y < r.bottom + t && r.left - t < p.x && p.x < r.right - t)
        return kBordBas;
    if (r.right - t < p.x && p.x < r.right + t && r.top - t < p.y && p.y < r.bottom + t)
        return r.bottom - t < p.y ? kBordCoin : kBordDroit;
    return kBordAucun;
}

bool CIhmGrille::IsOutside(const CRect& rect) const
{
    CRect u;
    u.UnionRect(m_rect, rect);
    return !(u == m_rect);
}

void CIhmGrille::DrawGrille(CDC& dc, const CRect& peint, const CRect* rect) const
{
    DrawGrille(dc, peint, rect, std::vector<CRect>{peint});
}

void CIhmGrille::DrawGrille(CDC& dc, const std::vector<CRect>& parties) const
{
    CRect peint;
    for (const CRect& partie : parties)
        peint = peint.IsRectEmpty() ? partie : (peint | partie);
    DrawGrille(dc, peint, nullptr, parties);
}

void CIhmGrille::DrawGrille(CDC& dc, const CRect&, const CRect* rect, const std::vector<CRect>& parties) const
{
    const CRect zone = rect ? *rect : m_rect;
    if (m_pFond && m_bFond) {
        // Drawn over another rectangle (a printed page), then put back.
        if (rect)
            AjusterFond(*rect);
        m_pFond->Draw(dc);
        if (rect)
            AjusterFond(m_rect);
    }
    const int largeur = std::max(1, m_nNumerateur / m_nDenominateur);
    const CPen ancienPen = dc.SelectObject(CPen(PS_SOLID, largeur, RGB(0, 0, 0)));
    const CBrush ancienBrush = dc.SelectObject(CBrush::Null());
    dc.Rectangle(zone);
    dc.SelectObject(ancienBrush);
    dc.SelectObject(ancienPen);
    const int s = GetPas();
    if (!m_bPoints || s <= 0)
        return;
    // The dots of the grid's steps inside the sheet, in the painted part.
    // The first step of a row or column is the first past the sheet's edge,
    // the first dot painted the first at or past the painted part's edge.
    const auto premier = [s](int bord, int debut) {
        const int pas = (bord / s + 1) * s;
        return debut <= pas ? pas : pas + (debut - pas + s - 1) / s * s;
    };
    std::vector<CPoint> points;
    for (const CRect& peint : parties) {
        const int bas = std::min(zone.bottom, peint.bottom);
        const int droite = std::min(zone.right, peint.right);
        for (int y = premier(zone.top, peint.top); y < bas; y += s)
            for (int x = premier(zone.left, peint.left); x < droite; x += s)
                points.emplace_back(x, y);
    }
    dc.SetPixels(points, RGB(0, 0, 0));
}
