/*
 * A drawn object keeps two rectangles: a logical one, free of zoom, and the displayed one derived
 * from it by a numerator and a denominator. Moves and resizes change the logical rectangle and
 * recompute the displayed one, taking the object out of its view's mask before the change and
 * putting it back after. Objects act on one another through subscriptions: a mover notifies its
 * subscribers, whose OnNotify calls the matching method on themselves. The manager is held as a
 * pointer with its id, and both are checked before the pointer is followed.
 */
#include "graphics/GfxObjet.h"

#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"
#include "core/LangString.h"

#include <cstring>

namespace {

// Longest label kept for a text id.
constexpr size_t kLibelleMax = 80;

SBaseRect ToBase(const CRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

CRect FromBase(const SBaseRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// Scales each edge on its own, so at 3/2 an edge at 100 lands at 150. The denominator must not be
// zero; SetZoom, SetZoomFactors and Serialize keep zeros out of the stored factors.
CRect GfxZoomRect(const CRect& logique, uint8_t numerateur, uint8_t denominateur)
{
    return {MulDiv(logique.left, numerateur, denominateur), MulDiv(logique.top, numerateur, denominateur),
        MulDiv(logique.right, numerateur, denominateur), MulDiv(logique.bottom, numerateur, denominateur)};
}

CGfxObjet::CGfxObjet()
{
    m_nKind = OBJ_GFX;
}

CGfxObjet::~CGfxObjet()
{
    // The manager may be gone before its objects, so the pointer is followed only when the id
    // noted by SetGest still matches a living object.
    if (m_pGest != nullptr && IsObjetAlive(m_pGest, m_nIdGest)) {
        m_pGest->RemoveObjet(this);
    }
    m_pGest = nullptr;
}

bool CGfxObjet::Serialize(CBaseBuffer& ar)
{
    CBaseObjet::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteRect(ToBase(m_rect));
        ar.WriteRect(ToBase(m_rectLogique));
        ar.WriteByte(m_nNumerateur);
        ar.WriteByte(m_nDenominateur);
        ar.WriteBool(m_bVisible);
    } else {
        SBaseRect affiche;
        SBaseRect logique;
        uint8_t num = 0;
        uint8_t den = 0;
        bool visible = false;
        ar.ReadRect(affiche);
        ar.ReadRect(logique);
        ar.ReadByte(num);
        ar.ReadByte(den);
        ar.ReadBool(visible);
        m_rect = FromBase(affiche);
        m_rectLogique = FromBase(logique);
        // A zero byte would divide by zero in every conversion: 1 stands in.
        m_nNumerateur = num != 0 ? num : 1;
        m_nDenominateur = den != 0 ? den : 1;
        m_bVisible = visible;
    }
    return true;
}

void CGfxObjet::Copy(CBaseObjet* other)
{
    auto* gfx = dynamic_cast<CGfxObjet*>(other);
    if (gfx == nullptr) {
        return;
    }
    m_rect = gfx->m_rect;
    m_rectLogique = gfx->m_rectLogique;
    m_nNumerateur = gfx->m_nNumerateur;
    m_nDenominateur = gfx->m_nDenominateur;
}

// Each case checks the payload's size before casting it, and a mismatch is dropped silently. Codes
// not listed go to the base class.
void CGfxObjet::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    switch (code) {
    case GFX_NOTIFY_MOVE:
        if (size == GFX_TAILLE_DATA && payload != nullptr) {
            const auto* data = static_cast<const SGfxAbonneData*>(payload);
            // The offset arrives in logical units, hence the true passed to Move: converting it
            // again would scale it twice.
            const auto* offset = reinterpret_cast<const CPoint*>(data->nValeur2);
            if (offset != nullptr) {
                Move(*offset, true);
            }
        }
        return;
    case GFX_NOTIFY_ZOOM:
        if (size == 2 && payload != nullptr) {
            const auto* bytes = static_cast<const uint8_t*>(payload);
            SetZoom(bytes[0], bytes[1]);
        }
        return;
    case GFX_NOTIFY_BOUNDS:
        if (size == GFX_TAILLE_DATA && payload != nullptr) {
            const auto* data = static_cast<const SGfxAbonneData*>(payload);
            auto* rect = reinterpret_cast<CRect*>(data->nValeur1);
            // Depth 0 limits the answer to this object's own rectangle, since the sender's depth
            // already governs how far the notification spreads.
            if (rect != nullptr) {
                GetBoundRect(*rect, 0);
            }
            auto* liste = reinterpret_cast<CBaseGestObjet*>(data->nValeur2);
            if (IsVisible() && liste != nullptr) {
                liste->AddObjet(this);
            }
        }
        return;
    case GFX_NOTIFY_VISIBLE:
        if (size == sizeof(uint32_t) && payload != nullptr) {
            uint32_t flag = 0;
            std::memcpy(&flag, payload, sizeof flag);
            const CRect avant = m_rect;
            SetVisible(flag != 0);
            if (IGfxGestVue* vue = GetGestVue()) {
                vue->InvalidateVue(avant | m_rect);
            }
        }
        return;
    case GFX_NOTIFY_ETAT:
        if (size == sizeof(uint32_t) && payload != nullptr) {
            uint32_t etat = 0;
            std::memcpy(&etat, payload, sizeof etat);
            RedrawEtat(0, etat);
        }
        return;
    case GFX_NOTIFY_REGION:
        if (size == GFX_TAILLE_DATA && payload != nullptr) {
            const auto* data = static_cast<const SGfxAbonneData*>(payload);
            auto* region = reinterpret_cast<CRgn*>(data->nValeur1);
            if (region != nullptr) {
                CombineRegion(*region, static_cast<int>(data->nValeur2), 0);
            }
        }
        return;
    default:
        CBaseAbonne::OnNotify(source, code, payload, size);
        return;
    }
}

// Shifts the object by an offset in logical units, or in displayed ones when logique is false,
// then sends the logical shift to the subscribers so that they follow by the same amount.
void CGfxObjet::Move(const CPoint& offset, bool logique)
{
    CPoint delta = offset;
    if (!logique) {
        delta.x = VersLogique(offset.x);
        delta.y = VersLogique(offset.y);
    }
    RetireDuMasque();
    m_rectLogique.OffsetRect(delta.x, delta.y);
    RecalculeRect();
    MarqueDansMasque();
    SGfxAbonneData data;
    // The payload points to a local, so a receiver must use the offset during the call and not
    // keep the pointer.
    data.nValeur2 = reinterpret_cast<uintptr_t>(&delta);
    NotifyAbonnes(this, GFX_NOTIFY_MOVE, &data, GFX_TAILLE_DATA, 0, 0);
}

bool CGfxObjet::HitTest(const CPoint& point)
{
    return m_rect.PtInRect(point);
}

bool CGfxObjet::IntersectsRect(const CRect& rect)
{
    CRect norme = rect;
    norme.NormalizeRect();
    CRect inter;
    return inter.IntersectRect(m_rect, norme);
}

// True when either rectangle contains the other, as their union then equals one of the two. A flat
// object is first widened because a union ignores an empty rectangle: a vertical line at x = 10 is
// tested as 9 to 11.
bool CGfxObjet::IsInRect(const CRect& rect)
{
    CRect objet = m_rect;
    if (objet.left == objet.right) {
        objet.InflateRect(1, 0);
    }
    if (objet.top == objet.bottom) {
        objet.InflateRect(0, 1);
    }
    CRect norme = rect;
    norme.NormalizeRect();
    CRect somme;
    somme.UnionRect(objet, norme);
    return somme == objet || somme == norme;
}

// The size is in logical units, unlike the point MoveTo takes. The mask is cleared first because
// the view is handed only the object, whose old place is lost once RecalculeRect has run.
void CGfxObjet::SetSize(const CSize& size)
{
    RetireDuMasque();
    m_rectLogique.right = m_rectLogique.left + size.cx;
    m_rectLogique.bottom = m_rectLogique.top + size.cy;
    RecalculeRect();
    MarqueDansMasque();
}

void CGfxObjet::MoveTo(const CPoint& point)
{
    const CPoint avant = m_rectLogique.TopLeft();
    const CSize taille = m_rectLogique.Size();
    RetireDuMasque();
    m_rectLogique.left = VersLogique(point.x);
    m_rectLogique.top = VersLogique(point.y);
    m_rectLogique.right = m_rectLogique.left + taille.cx;
    m_rectLogique.bottom = m_rectLogique.top + taille.cy;
    RecalculeRect();
    MarqueDansMasque();
    CPoint delta(m_rectLogique.left - avant.x, m_rectLogique.top - avant.y);
    SGfxAbonneData data;
    data.nValeur2 = reinterpret_cast<uintptr_t>(&delta);
    NotifyAbonnes(this, GFX_NOTIFY_MOVE, &data, GFX_TAILLE_DATA, 0, 0);
}

CPoint CGfxObjet::GetPosition()
{
    return m_rect.TopLeft();
}

// Grows rect by this object's rectangle if it is visible and, with a non-zero depth, by those of
// its subscribers. rect is not cleared here, so the caller passes an empty one or bounds to
// extend.
void CGfxObjet::GetBoundRect(CRect& rect, int depth)
{
    if (depth != 0) {
        SGfxAbonneData data;
        data.nValeur1 = reinterpret_cast<uintptr_t>(&rect);
        NotifyAbonnes(this, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA, depth, 0);
    }
    if (IsVisible()) {
        rect.UnionRect(rect, m_rect);
    }
}

void CGfxObjet::Draw(CDC&)
{
}

void CGfxObjet::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    if (numerateur == 0 || denominateur == 0) {
        return; // a zero zoom has no inverse: keep the current one
    }
    // Computed from the logical rectangle and not from the present displayed one, so zooms replace
    // each other: 2/1 then 3/1 turns a logical 100 into 300, not 600.
    m_rect = GfxZoomRect(m_rectLogique, numerateur, denominateur);
    SetZoomFactors(numerateur, denominateur);
}

void CGfxObjet::SetZoomFactors(uint8_t numerateur, uint8_t denominateur)
{
    if (numerateur == 0 || denominateur == 0) {
        return;
    }
    m_nNumerateur = numerateur;
    m_nDenominateur = denominateur;
}

void CGfxObjet::AddAbonne(CBaseAbonne* objet)
{
    ::AddAbonne(this, objet);
}

void CGfxObjet::SetIdTexte(uint32_t id)
{
    m_nIdTexte = id;
}

// Loads the text again on each call and returns a pointer into m_strTexte, good only until the
// next call or the object's end. An id of 0 gives null.
const char* CGfxObjet::GetLibelle()
{
    if (m_nIdTexte == 0) {
        return nullptr;
    }
    m_strTexte = LoadLangString(m_nIdTexte);
    if (m_strTexte.size() > kLibelleMax) {
        m_strTexte.resize(kLibelleMax);
    }
    return m_strTexte.c_str();
}

CRect CGfxObjet::GetRect()
{
    return m_rect;
}

void CGfxObjet::SetRect(const CRect& rect)
{
    m_rect = rect;
}

void CGfxObjet::SetGest(CBaseGestObjet* gest)
{
    m_pGest = gest;
    m_nIdGest = gest != nullptr ? gest->GetId() : 0;
}

uint32_t CGfxObjet::GetCodeMasque()
{
    return GetKind();
}

void CGfxObjet::SetVisible(bool visible)
{
    m_bVisible = visible;
}

bool CGfxObjet::IsVisible()
{
    return m_bVisible;
}

SGfxStyleSelection CGfxObjet::GetStyleSelection()
{
    return {};
}

void CGfxObjet::SetStyleSelection(const SGfxStyleSelection&)
{
}

void CGfxObjet::UpdateEtat(uint32_t, uint32_t)
{
}

void CGfxObjet::RedrawEtat(int depth, uint32_t etat)
{
    if (depth == 0) {
        return;
    }
    IGfxGestVue* vue = GetGestVue();
    if (vue != nullptr && vue->HasVue()) {
        NotifyAbonnes(this, GFX_NOTIFY_ETAT, &etat, sizeof etat, depth, 0);
    }
}

void CGfxObjet::Clear(uint32_t)
{
}

// Null unless the manager is alive and is a view manager; the life check comes first because the
// kind is read through the pointer. The mask helpers take null as having nothing to update.
IGfxGestVue* CGfxObjet::GetGestVue() const
{
    if (m_pGest == nullptr || !IsObjetAlive(m_pGest, m_nIdGest) || m_pGest->GetKind() != OBJ_GFX_GEST_VUE) {
        return nullptr;
    }
    return dynamic_cast<IGfxGestVue*>(m_pGest);
}

CFont* CGfxObjet::GetFonteVue() const
{
    IGfxGestVue* vue = GetGestVue();
    return vue != nullptr ? vue->GetFonteVue() : nullptr;
}

// A hidden object leaves the region as it is but still passes the request on; subscribers answer
// with depth 0, for themselves alone.
void CGfxObjet::CombineRegion(CRgn& region, int mode, int depth)
{
    if (IsVisible()) {
        CRgn rect;
        rect.CreateRectRgnIndirect(m_rect);
        region.CombineRgn(region, rect, mode);
    }
    if (depth != 0) {
        SGfxAbonneData data;
        data.nValeur1 = reinterpret_cast<uintptr_t>(&region);
        data.nValeur2 = static_cast<uintptr_t>(mode);
        NotifyAbonnes(this, GFX_NOTIFY_REGION, &data, GFX_TAILLE_DATA, depth, 0);
    }
}

void CGfxObjet::SetRectLogique(const CRect& rect)
{
    m_rectLogique = rect;
    RecalculeRect();
}

void CGfxObjet::RecalculeRect()
{
    m_rect = GfxZoomRect(m_rectLogique, m_nNumerateur, m_nDenominateur);
}

void CGfxObjet::RetireDuMasque()
{
    if (IGfxGestVue* vue = GetGestVue()) {
        vue->RetireMasque(this);
    }
}

void CGfxObjet::MarqueDansMasque()
{
    if (IGfxGestVue* vue = GetGestVue()) {
        vue->MarqueMasque(this);
    }
}
