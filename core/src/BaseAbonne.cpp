// Subscriptions between objects and their notifications.
#include "core/BaseAbonne.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/BaseBuffer.h"
#include "core/BaseSerialiseList.h"

#include "Mouvements.h"

namespace {
// Keeps one list of subscribers per observed object, filed in a map by source, and runs
// notification, removal, collection and storing over those lists. AddAbonne makes the list on
// first use; the removal functions drop it once it is empty. Callbacks may destroy objects or
// change lists, so the loops that call out walk a snapshot of pointers and ids, and those that
// remove or notify check each entry again when its turn comes. Each subscriber holds pointers back
// to its lists, kept by OnLinked, which lets its destructor leave them all.
constinit CBaseImmortal<CBaseMap<CBaseObjet*, CBaseListAbonne*>> s_MapAbonnes;

// A subscriber seen at the start of an iteration, with the id that tells
// whether it is still alive when its turn comes, and the object as a
// subscriber when the list counted it one.
struct SVu {
    CBaseObjet* pObjet;
    // Kept beside the pointer because a new object may take the address of a destroyed one; the id
    // then differs.
    uint32_t nId;
    CBaseAbonne* pAbonne = nullptr;
};

// The subscribers of source as an iteration starts: a few of them for most
// objects, held in place without an allocation.
class CVus {
public:
    explicit CVus(const CBaseListAbonne* list)
    {
        for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr; pos = pos->pNext) {
            // A node the list counted when it was linked holds a subscriber.
            const SVu vu{pos->pObjet, pos->pObjet->GetId(),
                pos->bSuivi ? static_cast<CBaseAbonne*>(pos->pObjet) : nullptr};
            // The first 8 entries fill the array and the ninth becomes m_reste[0], so order is
            // kept across both stores.
            if (m_nVus < kEnPlace) {
                m_enPlace[m_nVus] = vu;
            } else {
                m_reste.push_back(vu);
            }
            ++m_nVus;
        }
    }
    class CIterateur {
    public:
        CIterateur(const CVus& vus, size_t i) : m_vus(vus), m_i(i) {}
        const SVu& operator*() const { return m_i < kEnPlace ? m_vus.m_enPlace[m_i] : m_vus.m_reste[m_i - kEnPlace]; }
        CIterateur& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const CIterateur& autre) const { return m_i != autre.m_i; }

    private:
        // A reference, so the snapshot must outlive the iterator. A range-for over the value
        // SnapshotAbonnes returns keeps that temporary until the loop ends.
        const CVus& m_vus;
        size_t m_i;
    };
    CIterateur begin() const { return {*this, 0}; }
    CIterateur end() const { return {*this, m_nVus}; }

private:
    static constexpr size_t kEnPlace = 8;
    SVu m_enPlace[kEnPlace];
    std::vector<SVu> m_reste;
    size_t m_nVus = 0;
};

CVus SnapshotAbonnes(const CBaseObjet* source)
{
    return CVus(GetListAbonne(source));
}

// Whether object is alive and still listed by source.
bool StillListed(const CBaseObjet* source, const SVu& vu)
{
    // Tested before the list, since an entry whose object is gone needs no search.
    if (!IsObjetAlive(vu.pObjet, vu.nId)) {
        return false;
    }
    const CBaseListAbonne* list = GetListAbonne(source);
    return list != nullptr && list->Find(vu.pObjet) != nullptr;
}

// Looks the list up afresh instead of taking a pointer: a callback run just before may already
// have deleted it or filed another.
void DeleteListIfEmpty(CBaseObjet* source)
{
    CBaseListAbonne* list = GetListAbonne(source);
    if (list != nullptr && list->IsEmpty()) {
        DeleteListAbonne(source, list);
    }
}

// Writes the direct subscribers of object, then goes down while next is not 0. Depth 1 (or less,
// the special value apart) writes one level; depth 2 gives next = 1 and so writes two.
bool SerializeAbonnesChain(CBaseBuffer& ar, CBaseObjet* object, int depth,
                           std::vector<const CBaseObjet*>& chain)
{
    int next;
    if (depth == SERIALISE_JUSQU_FONCTION) {
        // In this mode the walk keeps going until it meets an OBJ_GFX_FONCTION. From there next is
        // 1: its subscribers are written, then theirs, and the walk stops.
        next = object->GetKind() == OBJ_GFX_FONCTION ? 1 : SERIALISE_JUSQU_FONCTION;
    } else {
        next = depth > 0 ? depth - 1 : 0;
    }
    // The chain holds the path from the root to here, not every object visited. If A and B
    // subscribe to each other, a walk from A writes B, then A, and stops there. An object reached
    // by two separate branches is written twice.
    chain.push_back(object);
    for (const SVu& vu : SnapshotAbonnes(object)) {
        vu.pObjet->Serialize(ar);
        bool onChain = false;
        for (const CBaseObjet* seen : chain) {
            onChain = onChain || seen == vu.pObjet;
        }
        if (next != 0 && !onChain) {
            SerializeAbonnesChain(ar, vu.pObjet, next, chain);
        }
    }
    // Siblings of object must see their own ancestors only.
    chain.pop_back();
    return true;
}
} // namespace

CBaseMap<CBaseObjet*, CBaseListAbonne*>& g_MapAbonnes = s_MapAbonnes.value;

CBaseAbonne::~CBaseAbonne()
{
    // Whatever the count says: a list must never keep a pointer to a
    // destroyed subscriber.
    if (!m_Listes.empty()) {
        // By now the derived parts of the subscriber are destroyed, so an OnRemoveAbonne called
        // from here may use it as a CBaseAbonne at most.
        RemoveAbonne(nullptr, this);
    }
}

void CBaseAbonne::OnNotify(CBaseObjet*, uint32_t code, const void*, uint32_t size)
{
    // The size tells the add and remove payload from that of other notifications, which must not
    // touch the count. Removal with a null source sends no notification, so m_Listes, not this
    // count, says which lists hold the object.
    if (size != sizeof(SAbonneSource)) {
        return;
    }
    if (code == ABONNE_NOTIFY_ADD) {
        ++m_nAbonnements;
    } else if (code == ABONNE_NOTIFY_REMOVE) {
        --m_nAbonnements;
    }
}

CBaseListAbonne::CBaseListAbonne() : CBaseGestObjet(false)
{
    m_nKind = OBJ_LIST_ABONNE;
}

CBaseListAbonne::~CBaseListAbonne()
{
    // Here, while OnLinked is still this class's: the subscribers forget it.
    RemoveAll();
    if (m_pSource != nullptr) {
        // The entry goes only if it is this very list: another may be filed under the same source.
        // DeleteListAbonne clears m_pSource beforehand and so skips this.
        if (CBaseListAbonne** filed = g_MapAbonnes.Lookup(m_pSource); filed && *filed == this) {
            g_MapAbonnes.RemoveKey(m_pSource);
        }
    }
}

// Keeps both directions in step: a node linked adds this list to the subscriber's m_Listes, a node
// unlinked takes it out again. Objects that are not subscribers may be linked too, and are marked
// by bSuivi false.
void CBaseListAbonne::OnLinked(CBaseNode* node, bool linked)
{
    if (linked) {
        auto* abonne = dynamic_cast<CBaseAbonne*>(node->pObjet);
        node->bSuivi = abonne != nullptr;
        if (abonne != nullptr) {
            // One entry per node, so an object linked twice has this list twice.
            abonne->m_Listes.push_back(this);
        }
        return;
    }
    // A notification under way looks again at whom it still tells.
    NoteMouvementAbonnes();
    if (node->bSuivi) {
        // A subscriber in a list is alive: it leaves every list when destroyed.
        auto& listes = static_cast<CBaseAbonne*>(node->pObjet)->m_Listes;
        for (auto it = listes.begin(); it != listes.end(); ++it) {
            if (*it == this) {
                // One node left, so one entry goes. The loop must stop here, as erase invalidates
                // the iterator.
                listes.erase(it);
                break;
            }
        }
    }
}

// Only loads, and only ids: no pointer is resolved here. Storing writes nothing, because
// SerializeAbonnes does it and needs the observed object.
bool CBaseListAbonne::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        return true;
    }
    CBaseSerialiseList::ReadIds(ar, m_nObservedId, m_StoredIds);
    return true;
}

void CBaseListAbonne::Copy(CBaseObjet* other)
{
    auto* source = dynamic_cast<CBaseGestObjet*>(other);
    CBaseGestObjet::Copy(other);
    // The base copy can leave this list as the owner; the flag is handed back so that the objects
    // still have one owner.
    if (IsAutoDelete()) {
        // A subscriber list never owns: ownership stays with the other.
        SetAutoDelete(false);
        if (source != nullptr) {
            source->SetAutoDelete(true);
        }
    }
    if (auto* list = dynamic_cast<CBaseListAbonne*>(other)) {
        // The id alone is copied. m_pSource stays as it was, so the copy is not filed in the map
        // for that source.
        m_nObservedId = list->m_nObservedId;
    }
}

// After the base part come the observed id (4 bytes), the count (2 bytes) and one id of 4 bytes
// per subscriber: three subscribers take 4 + 2 + 12 = 18 bytes.
bool CBaseListAbonne::SerializeAbonnes(CBaseBuffer& ar, CBaseObjet* observed)
{
    if (!ar.IsStoring()) {
        return true;
    }
    CBaseObjet::Serialize(ar);
    ar.WriteDWord(observed ? observed->GetId() : 0);
    // The count is stored in 16 bits; 65536 would be written as 0 and the ids after it would be
    // misread.
    if (GetCount() > 0xFFFF) {
        CBaseBuffer::ThrowError(CBaseException::kPlusDePlace, "plus de 65535 abonn\xE9s");
    }
    ar.WriteWord(static_cast<uint16_t>(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        ar.WriteDWord(GetNext(pos)->GetId());
    }
    return true;
}

CBaseListAbonne* GetListAbonne(const CBaseObjet* source)
{
    if (source == nullptr) {
        return nullptr;
    }
    CBaseListAbonne* const* list = g_MapAbonnes.Lookup(const_cast<CBaseObjet*>(source));
    return list ? *list : nullptr;
}

// Returns the list already filed, if any, so a source has one filed list at most. The source must
// not be null, as its id is read.
CBaseListAbonne* CreateListAbonne(CBaseObjet* source)
{
    if (CBaseListAbonne* existing = GetListAbonne(source)) {
        return existing;
    }
    auto* list = new CBaseListAbonne;
    list->m_pSource = source;
    list->m_nObservedId = source->GetId();
    g_MapAbonnes.SetAt(source, list);
    return list;
}

void DeleteListAbonne(CBaseObjet* source, CBaseListAbonne* list)
{
    // Unfiled before it is deleted, so that a lookup made during the destruction no longer finds
    // it.
    if (CBaseListAbonne** filed = g_MapAbonnes.Lookup(source); filed && *filed == list) {
        g_MapAbonnes.RemoveKey(source);
    }
    if (list != nullptr) {
        list->m_pSource = nullptr;
        delete list;
    }
}

// Goes through DeleteListAbonne alone: neither OnRemoveAbonne nor OnNotify is called from here.
void DeleteAllListesAbonnes()
{
    for (const auto& [source, list] : g_MapAbonnes.Entries()) {
        DeleteListAbonne(source, list);
    }
}

void AddAbonne(CBaseObjet* source, CBaseAbonne* abonne)
{
    if (source == nullptr || abonne == nullptr) {
        return;
    }
    CBaseListAbonne* list = CreateListAbonne(source);
    // Linked before either side is told, so both callbacks already find the subscriber in the
    // list.
    list->AddObjet(abonne);
    source->OnAddAbonne(abonne);
    // Lives on the stack: a subscriber that needs the source later must copy it out during the
    // call.
    SAbonneSource payload{source};
    abonne->OnNotify(source, ABONNE_NOTIFY_ADD, &payload, sizeof payload);
}

// With a null source the subscriber leaves every list that holds it, and only the sources are
// told. With a source it leaves that one list, and both sides are told, the subscriber first,
// while it is still linked.
void RemoveAbonne(CBaseObjet* source, CBaseAbonne* abonne)
{
    if (abonne == nullptr) {
        return;
    }
    if (source == nullptr) {
        // The lists holding it, in the map's order of their sources (lists
        // filed nowhere last).
        std::vector<CBaseListAbonne*> lists;
        for (CBaseListAbonne* list : abonne->m_Listes) {
            // m_Listes names a list once per node; each list is to be handled once.
            if (std::find(lists.begin(), lists.end(), list) == lists.end()) {
                lists.push_back(list);
            }
        }
        // Gives the source only while the map still files this list under it, and null otherwise.
        auto filedSource = [](const CBaseListAbonne* list) {
            CBaseObjet* src = list->GetSource();
            return src != nullptr && GetListAbonne(src) == list ? src : nullptr;
        };
        std::stable_sort(lists.begin(), lists.end(), [&](const CBaseListAbonne* a, const CBaseListAbonne* b) {
            CBaseObjet* sa = filedSource(a);
            CBaseObjet* sb = filedSource(b);
            if (sa == nullptr || sb == nullptr) {
                // Filed lists come before unfiled ones; two unfiled compare as equal, which
                // stable_sort needs for a consistent order.
                return sa != nullptr && sb == nullptr;
            }
            return g_MapAbonnes.ComesBefore(sa, sb);
        });
        for (CBaseListAbonne* list : lists) {
            // A list destroyed meanwhile has left abonne->m_Listes.
            const auto& still = abonne->m_Listes;
            if (std::find(still.begin(), still.end(), list) == still.end()) {
                continue;
            }
            CBaseObjet* src = filedSource(list);
            // Repeated until nothing is found, since the same subscriber may be linked more than
            // once.
            while (list->RemoveObjet(abonne)) {
            }
            if (src == nullptr) {
                continue;
            }
            // Read before the callback, which may destroy the source.
            const uint32_t srcId = src->GetId();
            src->OnRemoveAbonne(abonne);
            if (IsObjetAlive(src, srcId)) {
                DeleteListIfEmpty(src);
            }
        }
        return;
    }
    if (GetListAbonne(source) == nullptr) {
        return;
    }
    // Both ids are read now, because OnNotify may destroy either object and the pointers could not
    // be followed afterwards.
    const uint32_t sourceId = source->GetId();
    const uint32_t abonneId = abonne->GetId();
    SAbonneSource payload{source};
    abonne->OnNotify(source, ABONNE_NOTIFY_REMOVE, &payload, sizeof payload);
    if (!IsObjetAlive(source, sourceId)) {
        return;
    }
    if (!IsObjetAlive(abonne, abonneId)) {
        // It left every list when it was destroyed.
        DeleteListIfEmpty(source);
        return;
    }
    // Looked up again, as OnNotify may have dropped the list.
    if (CBaseListAbonne* list = GetListAbonne(source)) {
        list->RemoveObjet(abonne);
    }
    source->OnRemoveAbonne(abonne);
    if (IsObjetAlive(source, sourceId)) {
        DeleteListIfEmpty(source);
    }
}

void RemoveAllAbonnes(CBaseObjet* source)
{
    for (const SVu& vu : SnapshotAbonnes(source)) {
        if (!StillListed(source, vu)) {
            continue;
        }
        if (auto* abonne = dynamic_cast<CBaseAbonne*>(vu.pObjet)) {
            // Notifies both sides, and deletes the list itself when the last subscriber goes.
            RemoveAbonne(source, abonne);
        } else if (CBaseListAbonne* list = GetListAbonne(source)) {
            // An object that is not a CBaseAbonne has no OnNotify, so it is unlinked here and only
            // the source is told.
            list->RemoveObjet(vu.pObjet);
            source->OnRemoveAbonne(vu.pObjet);
        }
    }
    DeleteListIfEmpty(source);
}

// Tells the subscribers present at the start; one added meanwhile is not told. Depth 1 reaches the
// direct subscribers, depth 2 theirs as well. Cycles are not detected: depth alone bounds the
// walk.
void NotifyAbonnes(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size,
                   int depth, uint32_t kind)
{
    if (source == nullptr) {
        return;
    }
    const uint32_t sourceId = source->GetId();
    const uint64_t mouvements = g_nMouvementsAbonnes;
    for (const SVu& vu : SnapshotAbonnes(source)) {
        // A subscriber told earlier may have destroyed the source or this
        // one, or taken this one out of the list.
        const bool rienBouge = g_nMouvementsAbonnes == mouvements;
        if (!rienBouge && !IsObjetAlive(source, sourceId)) {
            return;
        }
        if (!rienBouge && !StillListed(source, vu)) {
            continue;
        }
        if (kind == 0 || vu.pObjet->GetKind() == kind) {
            if (vu.pAbonne != nullptr) {
                vu.pAbonne->OnNotify(source, code, payload, size);
            }
        }
        if (depth > 1 && (g_nMouvementsAbonnes == mouvements || IsObjetAlive(vu.pObjet, vu.nId))) {
            // Goes on even through a subscriber that kind filtered out, and passes 0: the filter
            // holds for the first level only, unlike in CollectAbonnes.
            NotifyAbonnes(vu.pObjet, code, payload, size, depth - 1, 0);
        }
    }
}

void CollectAbonnes(CBaseObjet* source, CBaseGestObjet* manager, int depth, uint32_t kind)
{
    if (source == nullptr || manager == nullptr) {
        return;
    }
    for (const SVu& vu : SnapshotAbonnes(source)) {
        if (!IsObjetAlive(vu.pObjet, vu.nId)) {
            continue;
        }
        if (kind == 0 || vu.pObjet->GetKind() == kind) {
            manager->AddObjet(vu.pObjet);
        }
        if (depth > 1 && IsObjetAlive(vu.pObjet, vu.nId)) {
            CollectAbonnes(vu.pObjet, manager, depth - 1, kind);
        }
    }
}

void DeleteAbonnes(CBaseObjet* source, int depth, uint32_t kind)
{
    std::vector<SVu> doomed;
    {
        // Does not own, so the end of this block frees the list and not the objects. It is gone
        // before any of them is deleted.
        CBaseGestObjet collected(false);
        CollectAbonnes(source, &collected, depth, kind);
        for (POSITION pos = collected.GetHeadPosition(); pos != nullptr;) {
            CBaseObjet* object = CBaseGestObjet::GetNext(pos);
            doomed.push_back({object, object->GetId()});
        }
    }
    // Unsubscribes every direct subscriber while all are still whole. With a kind given, those of
    // other kinds survive but are unsubscribed too.
    RemoveAllAbonnes(source);
    // Deleting one object may delete others: skip those already gone.
    for (const SVu& vu : doomed) {
        if (IsObjetAlive(vu.pObjet, vu.nId)) {
            delete vu.pObjet;
        }
    }
}

CBaseObjet* GetFirstAbonne(const CBaseObjet* object)
{
    const CBaseListAbonne* list = GetListAbonne(object);
    return list ? list->GetHead() : nullptr;
}

uint32_t CountAbonnes(const CBaseObjet* object, uint32_t kind)
{
    const CBaseListAbonne* list = GetListAbonne(object);
    if (list == nullptr) {
        return 0;
    }
    if (kind == 0) {
        return static_cast<uint32_t>(list->GetCount());
    }
    uint32_t count = 0;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        count += CBaseGestObjet::GetNext(pos)->GetKind() == kind ? 1 : 0;
    }
    return count;
}

// Writes the lists, that is ids, where SerializeAbonnes writes the subscribers themselves. An
// object without a list writes nothing, not even a zero count.
bool SerializeListesAbonnes(CBaseBuffer& ar, CBaseObjet* object, int depth)
{
    if (!ar.IsStoring()) {
        return true;
    }
    CBaseListAbonne* list = GetListAbonne(object);
    if (list == nullptr) {
        return true;
    }
    list->SerializeAbonnes(ar, object);
    if (depth > 1) {
        for (const SVu& vu : SnapshotAbonnes(object)) {
            SerializeListesAbonnes(ar, vu.pObjet, depth - 1);
        }
    }
    return true;
}

bool SerializeAbonnes(CBaseBuffer& ar, CBaseObjet* object, int depth)
{
    if (!ar.IsStoring() || GetListAbonne(object) == nullptr) {
        return true;
    }
    std::vector<const CBaseObjet*> chain;
    return SerializeAbonnesChain(ar, object, depth, chain);
}
