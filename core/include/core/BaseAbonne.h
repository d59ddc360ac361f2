#pragma once
// The subscriber scheme: one global map from an observed object to the list
// of its subscribers, notifications filtered by kind, and the storing of
// subscriptions in object streams.
#include <cstdint>
#include <vector>

#include "core/BaseGestObjet.h"

class CBaseListAbonne;

// Notification codes the core itself sends.
enum : uint32_t {
    ABONNE_NOTIFY_ADD = 4,    // payload: the source, as SAbonneSource
    ABONNE_NOTIFY_REMOVE = 5, // payload: the source, as SAbonneSource
};

// Payload of the subscription notifications: the source object.
struct SAbonneSource {
    CBaseObjet* pSource = nullptr;
};

// Small two-value payload (code 3 sends (value, 0)).
struct SAbonneData {
    uint32_t nValeur1 = 0;
    uint32_t nValeur2 = 0;
};

// An object that observes others. It counts the sources it is subscribed to
// (kept by the base body of OnNotify, which every override must call).
class CBaseAbonne : public CBaseObjet {
public:
    CBaseAbonne() = default;
    // Leaves every subscriber list it is in, without being notified.
    ~CBaseAbonne() override;

    // Receives a notification from source. The base body adds 1 to the
    // subscription count for ABONNE_NOTIFY_ADD and takes 1 away for
    // ABONNE_NOTIFY_REMOVE (each with an SAbonneSource payload) and ignores
    // every other code.
    virtual void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) = 0;

    uint32_t GetNbAbonnements() const { return m_nAbonnements; }

protected:
    uint32_t m_nAbonnements = 0;

private:
    friend class CBaseListAbonne;
    friend void RemoveAbonne(CBaseObjet* source, CBaseAbonne* abonne);

    // The subscriber lists holding this object, one entry per node, kept by
    // the lists themselves: leaving them all takes no search of the map.
    std::vector<CBaseListAbonne*> m_Listes;
};

// The subscribers of one observed object; never owns them. Stored as kind,
// list id, observed id, a 16-bit count and the subscribers' ids.
class CBaseListAbonne : public CBaseGestObjet {
public:
    CBaseListAbonne();
    // Leaves g_MapAbonnes when still filed there.
    ~CBaseListAbonne() override;

    // Loading: reads the observed id, the count and that many ids, kept for
    // the loader. Storing writes nothing (SerializeAbonnes does).
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // CBaseGestObjet::Copy, then the observed id; a subscriber list never
    // owns its subscribers.
    void Copy(CBaseObjet* other) override;
    // Storing: the whole record of this list for observed.
    virtual bool SerializeAbonnes(CBaseBuffer& ar, CBaseObjet* observed);
    // The object it is filed under in g_MapAbonnes, null when none.
    CBaseObjet* GetSource() const { return m_pSource; }
    uint32_t GetObservedId() const { return m_nObservedId; }
    const std::vector<uint32_t>& GetStoredIds() const { return m_StoredIds; }

protected:
    void OnLinked(CBaseNode* node, bool linked) override;

private:
    friend CBaseListAbonne* CreateListAbonne(CBaseObjet* source);
    friend void DeleteListAbonne(CBaseObjet* source, CBaseListAbonne* list);

    uint32_t m_nObservedId = 0;
    std::vector<uint32_t> m_StoredIds; // ids read from a stream
    CBaseObjet* m_pSource = nullptr;   // the object it is filed under
};

// Observed object -> its subscriber list; an entry exists only while the
// object has subscribers.
extern CBaseMap<CBaseObjet*, CBaseListAbonne*>& g_MapAbonnes;

// Subscribes (once) and tells both sides, at every call.
void AddAbonne(CBaseObjet* source, CBaseAbonne* abonne);
// With a source: notifies the subscriber (code 5), unlists it, calls the
// source's OnRemoveAbonne and deletes the emptied list; nothing when the
// source has no list. With a null source: unlists the subscriber everywhere,
// calling OnRemoveAbonne on each source it was listed by, without notifying.
void RemoveAbonne(CBaseObjet* source, CBaseAbonne* abonne);
// RemoveAbonne(source, s) for every subscriber s.
void RemoveAllAbonnes(CBaseObjet* source);
// Notifies every subscriber (only those of the kind when kind is not 0), and
// below depth 1 their own subscribers, unfiltered, with their own source.
// Subscribers may unsubscribe or be deleted from inside their notification.
void NotifyAbonnes(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size,
                   int depth, uint32_t kind);
// Adds the subscribers (of the kind when not 0) to manager, recursing to the
// depth with the same kind.
void CollectAbonnes(CBaseObjet* source, CBaseGestObjet* manager, int depth, uint32_t kind);
// Collects as CollectAbonnes, unsubscribes everything from source, then
// deletes what was collected.
void DeleteAbonnes(CBaseObjet* source, int depth, uint32_t kind);
CBaseListAbonne* CreateListAbonne(CBaseObjet* source);
void DeleteListAbonne(CBaseObjet* source, CBaseListAbonne* list);
void DeleteAllListesAbonnes();
CBaseListAbonne* GetListAbonne(const CBaseObjet* source);
CBaseObjet* GetFirstAbonne(const CBaseObjet* object);
uint32_t CountAbonnes(const CBaseObjet* object, uint32_t kind);
// Storing only: the object's subscriber list, and below depth 1 those of its
// subscribers. Can throw CBaseException.
bool SerializeListesAbonnes(CBaseBuffer& ar, CBaseObjet* object, int depth);
// Storing only: every subscriber's record, following subscriber chains to
// the depth. Depth SERIALISE_JUSQU_FONCTION follows chains down to the first
// function-block graphic, then writes that graphic's subscribers and theirs.
// A chain never revisits an object already on it. Can throw CBaseException.
inline constexpr int SERIALISE_JUSQU_FONCTION = 4094;
bool SerializeAbonnes(CBaseBuffer& ar, CBaseObjet* object, int depth);
