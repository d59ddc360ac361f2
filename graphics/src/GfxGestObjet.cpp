/*
 * Keeps ordered lists of graphic objects and, for a view, keeps an occupancy mask in step with
 * them. List order is stacking order: drawing runs from head to tail, and hit testing from tail to
 * head, so the object drawn last is found first. The plain manager passes zoom, moves, drawing and
 * searches on to its objects. The view manager adds work around insertion and removal: it marks or
 * clears the mask, sets the owner and invalidates the window. Its index remembers objects whose
 * marks must be put back after a neighbour is cleared.
 */
#include "graphics/GfxGestObjet.h"

#include "core/BaseAbonne.h"

#include <algorithm>

CGfxObjet* GfxObjetOf(CBaseObjet* objet)
{
    // The kind bit filters out null and non-graphic objects before the cast, so callers can pass
    // whatever a list holds and test only the result.
    if (objet == nullptr || (objet->GetKind() & OBJ_GFX) == 0) {
        return nullptr;
    }
    return dynamic_cast<CGfxObjet*>(objet);
}

CGfxGestObjet::CGfxGestObjet(bool autoDelete) : CBaseGestObjet(autoDelete)
{
    m_nKind = OBJ_GFX_GEST_OBJET;
}

CGfxGestObjet::~CGfxGestObjet()
{
    // During destruction, virtual calls resolve to this class, so a derived manager that needs its
    // own handling must empty the list in its own destructor.
    if (IsAutoDelete()) {
        DeleteAll();
    } else {
        RemoveAll();
    }
}

void CGfxGestObjet::MoveObjetsTo(const CPoint& point)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        if (CGfxObjet* objet = GfxObjetOf(GetNext(pos))) {
            objet->MoveTo(point);
        }
    }
}

void CGfxGestObjet::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    for (POSITION pos = GetTailPosition(); pos != nullptr;) {
        if (CGfxObjet* objet = GfxObjetOf(GetPrev(pos))) {
            objet->SetZoom(numerateur, denominateur);
        }
    }
}

void CGfxGestObjet::Draw(CDC& dc)
{
    // GetNext moves pos on before the object is used. The tail is drawn last and so ends up on
    // top.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(GetNext(pos));
        if (objet != nullptr && objet->IsVisible()) {
            objet->Draw(dc);
        }
    }
}

void CGfxGestObjet::DrawDans(CDC& dc, const CRect& zone)
{
    DrawDans(dc, std::vector<CRect>{zone});
}

void CGfxGestObjet::DrawDans(CDC& dc, const std::vector<CRect>& zones)
{
    if (zones.empty()) {
        return;
    }
    // Edges count as touching: a rectangle ending at x = 10 meets a zone starting at x = 10. An
    // object that only borders a repainted zone is therefore drawn again too.
    const auto touche = [](const CRect& r, const CRect& zone) {
        return r.left <= zone.right && zone.left <= r.right && r.top <= zone.bottom && zone.top <= r.bottom;
    };
    // The smallest rectangle around the zones gives one cheap test that rejects far objects before
    // the zones are tried one by one.
    CRect borne = zones.front();
    for (const CRect& zone : zones) {
        borne.left = std::min(borne.left, zone.left);
        borne.top = std::min(borne.top, zone.top);
        borne.right = std::max(borne.right, zone.right);
        borne.bottom = std::max(borne.bottom, zone.bottom);
    }
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(GetNext(pos));
        if (objet != nullptr && objet->IsVisible()) {
            CRect r = objet->GetRect();
            // Works on a copy. With left greater than right, the comparisons in touche would give
            // wrong answers.
            r.NormalizeRect();
            // any_of stops at the first zone touched, so an object lying across several zones is
            // still drawn once.
            if (touche(r, borne)
                && std::any_of(zones.begin(), zones.end(), [&](const CRect& zone) { return touche(r, zone); }))
                objet->Draw(dc);
        }
    }
}

// Moves the node with the list primitives instead of RemoveObjet and AddObjet, whose versions in
// CGfxGestVue would also touch the mask, the owner and the index. With dessus the object goes to
// the tail, which is drawn last.
void CGfxGestObjet::ReorderObjet(CBaseObjet* objet, bool dessus)
{
    POSITION pos = Find(objet);
    if (pos == nullptr) {
        return;
    }
    UnlinkNode(pos);
    if (dessus) {
        AppendNode(objet);
    } else {
        InsertAfterNode(nullptr, objet);
    }
}

void CGfxGestObjet::RemoveObjets(const CBaseGestObjet* other)
{
    // Passing this very list is refused, because the loop would be walking the nodes that it
    // removes.
    if (other == nullptr || other == this) {
        return;
    }
    for (POSITION pos = other->GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* objet = GetNext(pos);
        if (Find(objet) != nullptr) {
            RemoveObjet(objet);
        }
    }
}

void CGfxGestObjet::AddObjets(const CBaseGestObjet* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    for (POSITION pos = other->GetHeadPosition(); pos != nullptr;) {
        AddObjet(GetNext(pos));
    }
}

CGfxObjet* CGfxGestObjet::GetObjetAt(const CPoint& point) const
{
    return GetObjetTypeAt(point, 0);
}

// Walks from the tail, so among overlapping objects the topmost one wins. A kind of 0 accepts any
// object; otherwise the kind must be equal, not merely share bits.
CGfxObjet* CGfxGestObjet::GetObjetTypeAt(const CPoint& point, uint32_t kind) const
{
    for (POSITION pos = GetTailPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(GetPrev(pos));
        if (objet != nullptr && (kind == 0 || objet->GetKind() == kind) && objet->HitTest(point)) {
            return objet;
        }
    }
    return nullptr;
}

// Resumable search: the caller starts pos at the head and passes the same variable again for the
// next match. On return pos is already past the object found, and a null result means the list is
// exhausted.
CGfxObjet* CGfxGestObjet::GetNextObjetContained(POSITION& pos, const CRect& rect) const
{
    while (pos != nullptr) {
        CGfxObjet* objet = GfxObjetOf(GetNext(pos));
        if (objet != nullptr && objet->IsInRect(rect)) {
            return objet;
        }
    }
    return nullptr;
}

// Uses pos like GetNextObjetContained, but accepts objects that IntersectsRect reports rather than
// those wholly tested by IsInRect.
CGfxObjet* CGfxGestObjet::GetNextObjetInRect(POSITION& pos, const CRect& rect) const
{
    while (pos != nullptr) {
        CGfxObjet* objet = GfxObjetOf(GetNext(pos));
        if (objet != nullptr && objet->IntersectsRect(rect)) {
            return objet;
        }
    }
    return nullptr;
}

// The same rect is handed to each object in turn and is not reset here, so its starting value is
// up to the caller.
void CGfxGestObjet::GetBoundRect(CRect& rect, int depth) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        if (CGfxObjet* objet = GfxObjetOf(GetNext(pos))) {
            objet->GetBoundRect(rect, depth);
        }
    }
}

void CGfxGestObjet::GetAbonnes(CBaseGestObjet* target, int depth, uint32_t kind) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CollectAbonnes(GetNext(pos), target, depth, kind);
    }
}

CBaseObjet* CGfxGestObjet::GetObjetOfAbonne(const CBaseObjet* abonne) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* objet = GetNext(pos);
        const CBaseListAbonne* liste = GetListAbonne(objet);
        if (liste != nullptr && liste->Find(abonne) != nullptr) {
            return objet;
        }
    }
    return nullptr;
}

// The first subscriber met, going through the objects from the head, decides the answer; 0 means
// that no object has one.
uint32_t CGfxGestObjet::GetTypeAbonne() const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        if (const CBaseObjet* abonne = GetFirstAbonne(GetNext(pos))) {
            return abonne->GetKind();
        }
    }
    return 0;
}

// Searches from the head, unlike GetObjetTypeAt, so the lowest object with a handle at the point
// wins. When nothing is found, code is 0 and the result is null.
CGfxObjet* CGfxGestObjet::FindHandle(const CPoint& point, uint32_t& code) const
{
    code = 0;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(GetNext(pos));
        if (objet == nullptr) {
            continue;
        }
        code = HitHandleOf(objet, point);
        if (code != 0) {
            return objet;
        }
    }
    return nullptr;
}

// With this default no object has a handle, and FindHandle ends with null.
uint32_t CGfxGestObjet::HitHandleOf(CGfxObjet*, const CPoint&) const
{
    return 0;
}

// View manager.

CGfxGestVue::CGfxGestVue(bool autoDelete) : CGfxGestObjet(autoDelete)
{
    m_nKind = OBJ_GFX_GEST_VUE;
}

CGfxGestVue::~CGfxGestVue()
{
    // Objects leaving now must not reach a view or a mask that their owner
    // may already have torn down.
    m_pVue = nullptr;
    m_pMasque = nullptr;
    // The index holds pointers to listed objects, so it is emptied before those objects can be
    // deleted.
    m_Index.clear();
    if (IsAutoDelete()) {
        DeleteAll();
    } else {
        RemoveAll();
    }
}

POSITION CGfxGestVue::Add(CGfxObjet* objet)
{
    if (objet == nullptr) {
        return nullptr;
    }
    // Marking comes before the duplicate test, so adding an object that is already listed
    // refreshes its marks even though the call then returns null.
    if (m_bKeepMasque) {
        AddObjetMasque(objet);
    }
    if (Find(objet) != nullptr) {
        return nullptr;
    }
    objet->SetGest(this);
    // The qualified call is needed: this class's own AddObjet calls Add and would recurse without
    // end.
    POSITION pos = CGfxGestObjet::AddObjet(objet);
    if (m_bInvalidate && m_pVue != nullptr && m_pVue->HasFenetre()) {
        CRect bornes;
        objet->GetBoundRect(bornes, 65535);
        InvalidateRect(bornes);
    }
    return pos;
}

CGfxObjet* CGfxGestVue::Remove(CBaseObjet* entree)
{
    CGfxObjet* objet = GfxObjetOf(entree);
    if (objet == nullptr) {
        return nullptr;
    }
    // The marks are cleared while the object is still listed and owned by this manager.
    if (m_bKeepMasque && objet->GetKind() != OBJ_GFX_SELECTION) {
        ClearObjetMasque(objet);
    }
    const CRect rect = objet->GetRect();
    // Qualified to avoid coming back here through this class's RemoveObjet. The object is still
    // used below, so this call must unlink it without deleting it.
    CGfxGestObjet::RemoveObjet(objet);
    // An object out of the list must no longer reach this mask or view.
    if (objet->GetGest() == this) {
        objet->SetGest(nullptr);
    }
    if (m_bInvalidate && m_pVue != nullptr && m_pVue->HasFenetre()) {
        InvalidateRect(rect);
    }
    m_Index.erase(objet->GetId());
    return objet;
}

// Objects that are not graphic go straight to the plain list, with no owner or mask work. A
// duplicate returns its existing position, where Add would return null.
POSITION CGfxGestVue::AddObjet(CBaseObjet* object)
{
    CGfxObjet* objet = GfxObjetOf(object);
    if (objet == nullptr) {
        return CGfxGestObjet::AddObjet(object);
    }
    if (POSITION pos = Find(objet)) {
        return pos;
    }
    return Add(objet);
}

bool CGfxGestVue::RemoveObjet(CBaseObjet* object)
{
    if (Find(object) == nullptr) {
        return false;
    }
    // Remove gives null for an object that is not graphic; such an object is listed all the same
    // and leaves through the base.
    if (Remove(object) == nullptr) {
        return CGfxGestObjet::RemoveObjet(object);
    }
    return true;
}

void CGfxGestVue::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    if (m_pZoneMasque != nullptr) {
        m_pZoneMasque->SetZoom(numerateur, denominateur);
    }
    CGfxGestObjet::SetZoom(numerateur, denominateur);
}

void CGfxGestVue::SetZoneMasque(CIhmZone* zone)
{
    m_pZoneMasque = zone;
    if (m_pMasque != nullptr) {
        m_pMasque->SetPas(12);
    }
}

// Also serves as the null check on m_pMasque: code that uses the mask must get false from here, or
// from MasqueFige, first.
bool CGfxGestVue::SansMasque() const
{
    const uint32_t kind = KindVue();
    return m_pMasque == nullptr || kind == GFX_VUE_FACE_AVANT || kind == GFX_VUE_BARRE;
}

// In a GFX_VUE_LD_EDITION view, single marks and clears are ignored, while AddObjetMasque, which
// asks SansMasque, still marks.
bool CGfxGestVue::MasqueFige() const
{
    return SansMasque() || KindVue() == GFX_VUE_LD_EDITION;
}

void CGfxGestVue::RebuildMasque()
{
    if (SansMasque()) {
        return;
    }
    if (KindVue() == GFX_VUE_LD_EDITION) {
        m_pMasque->Reset(nullptr);
    } else {
        IGfxGrille* grille = m_pVue != nullptr ? m_pVue->GetGrille() : nullptr;
        const CRect area = grille != nullptr ? grille->GetRect() : CRect();
        m_pMasque->Reset(grille != nullptr ? &area : nullptr);
    }
    // Goes through AddObjetMasque because MarkObjetMasque would do nothing in a GFX_VUE_LD_EDITION
    // view.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        if (CGfxObjet* objet = GfxObjetOf(GetNext(pos))) {
            AddObjetMasque(objet);
        }
    }
}

void CGfxGestVue::AddObjetMasque(CGfxObjet* objet)
{
    if (!SansMasque() && objet != nullptr) {
        MarqueObjet(objet);
    }
}

void CGfxGestVue::MarkObjetMasque(CGfxObjet* objet)
{
    if (!MasqueFige() && objet != nullptr) {
        MarqueObjet(objet);
    }
}

// Callers must have ruled out SansMasque, as the mask is used without a check. A code of 0 means
// that the object leaves no mark. An indexed object leaves the index here, since it now has its
// own mark again.
void CGfxGestVue::MarqueObjet(CGfxObjet* objet)
{
    const uint32_t code = objet->GetCodeMasque();
    if (code != 0) {
        m_pMasque->MarkRect(objet->GetRect(), code);
    }
    if (IsIndexe(objet)) {
        RemarkIndex(objet);
    }
}

void CGfxGestVue::ClearObjetMasque(CGfxObjet* objet)
{
    if (objet != nullptr) {
        ClearRectMasque(objet->GetRect(), objet->GetCodeMasque());
    }
}

void CGfxGestVue::SetRectMasque(const CRect& rect, uint32_t code)
{
    if (!MasqueFige() && code != 0) {
        m_pMasque->MarkRect(rect, code);
    }
}

void CGfxGestVue::ClearRectMasque(const CRect& rect, uint32_t code)
{
    if (!MasqueFige() && code != 0) {
        m_pMasque->ClearRect(rect, code);
    }
}

uint32_t CGfxGestVue::GetCodeMasqueAt(const CPoint& point) const
{
    if (SansMasque()) {
        return 0;
    }
    // Right and bottom are exclusive, so one point needs a rectangle of size 1: (5, 7) becomes (5,
    // 7, 6, 8).
    return m_pMasque->GetMasqueRect(CRect(point.x, point.y, point.x + 1, point.y + 1));
}

void CGfxGestVue::AddRectsMasque(const std::vector<SGfxRectMasque>& liste)
{
    for (const SGfxRectMasque& item : liste) {
        SetRectMasque(item.rect, item.nCode);
        for (const auto& [rect, code] : item.secondaires) {
            SetRectMasque(rect, code);
        }
    }
}

void CGfxGestVue::RemoveRectsMasque(const std::vector<SGfxRectMasque>& liste)
{
    for (const SGfxRectMasque& item : liste) {
        // Cells of sheet terminals stay marked while they are dragged.
        if (item.nCode != 0x40000 && item.nCode != 0x80000) {
            ClearRectMasque(item.rect, item.nCode);
        }
        // Secondary rectangles are cleared even when the main one was kept.
        for (const auto& [rect, code] : item.secondaires) {
            ClearRectMasque(rect, code);
        }
    }
}

// Remembers the visible, marking objects that overlap rect, so that RemarkIndex can restore them.
// Entries are keyed by id and add to those already there; sharing only an edge gives an empty
// intersection and does not count.
void CGfxGestVue::IndexObjetsInRect(const CRect& rect)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(GetNext(pos));
        if (objet == nullptr || !objet->IsVisible() || objet->GetCodeMasque() == 0) {
            continue;
        }
        CRect inter;
        if (inter.IntersectRect(objet->GetRect(), rect)) {
            m_Index[objet->GetId()] = objet;
        }
    }
}

// Clearing one rectangle can also wipe the marks of objects overlapping it, so the remaining
// indexed objects are marked again. The given object is dropped first so that its own marks do not
// return; null drops nothing.
void CGfxGestVue::RemarkIndex(CGfxObjet* objet)
{
    if (objet != nullptr) {
        m_Index.erase(objet->GetId());
    }
    if (SansMasque()) {
        return;
    }
    for (const auto& [id, indexe] : m_Index) {
        const uint32_t code = indexe->GetCodeMasque();
        if (code != 0) {
            m_pMasque->MarkRect(indexe->GetRect(), code);
        }
    }
}

void CGfxGestVue::InvalidateRect(const CRect& rect)
{
    if (m_pVue != nullptr) {
        m_pVue->Invalidate(rect, true);
    }
}

void CGfxGestVue::InvalidateObjet(CGfxObjet* objet)
{
    if (objet != nullptr) {
        InvalidateRect(objet->GetRect());
    }
}

int CGfxGestVue::ZoomValue(int value) const
{
    if (m_pVue == nullptr || m_pVue->GetDenominateur() == 0) {
        return value;
    }
    // Multiplying first keeps precision: 10 at zoom 3/2 gives 30/2 = 15, while dividing first
    // would give 10. The result is truncated.
    return value * m_pVue->GetNumerateur() / m_pVue->GetDenominateur();
}

CFont* CGfxGestVue::GetFonteVue2()
{
    return m_pVue != nullptr ? m_pVue->GetFonte(1) : nullptr;
}

void CGfxGestVue::RetireMasque(CGfxObjet* objet)
{
    if (objet == nullptr) {
        return;
    }
    ClearObjetMasque(objet);
    if (IsIndexe(objet)) {
        RemarkIndex(objet);
    }
}

void CGfxGestVue::MarqueMasque(CGfxObjet* objet)
{
    MarkObjetMasque(objet);
}

void CGfxGestVue::InvalidateVue(const CRect& rect)
{
    InvalidateRect(rect);
}

CFont* CGfxGestVue::GetFonteVue()
{
    return m_pVue != nullptr ? m_pVue->GetFonte(0) : nullptr;
}

CFont* CGfxGestVue::GetFonteDefaut(uint32_t choix)
{
    return m_pVue != nullptr ? m_pVue->GetFonte(choix == 0 ? 0 : 1) : nullptr;
}
