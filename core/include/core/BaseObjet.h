#pragma once
// Root of the persistent object model: identity, kind code, owning manager,
// and the global registry from identifier to live object.
#include <cstdint>

#include "core/BaseKinds.h"
#include "core/BaseMap.h"

class CBaseBuffer;
class CBaseGestObjet;

// Every persistent object of the main program. Objects have identity: they
// are neither copied nor moved. Single-threaded (user-interface thread).
class CBaseObjet {
public:
    // Takes the next identifier and files the object in g_MapObjets. The
    // kind is left to the derived constructor.
    CBaseObjet();
    // Unsubscribes every subscriber of the object, removes it from the
    // registry and drops any load-map entry that points to it.
    virtual ~CBaseObjet();

    CBaseObjet(const CBaseObjet&) = delete;
    CBaseObjet& operator=(const CBaseObjet&) = delete;

    // Storing: writes the kind, then the id, as little-endian dwords. Loading:
    // reads nothing (the loader has consumed both). Returns true.
    // Can throw CBaseException.
    virtual bool Serialize(CBaseBuffer& ar);
    // Called once on every loaded object after all ids are resolved.
    virtual void AfterLoad(CBaseBuffer& ar);
    // Copies the state of another object of the same class.
    virtual void Copy(CBaseObjet* other);
    // Called on a source when an object subscribes to it / leaves it.
    virtual void OnAddAbonne(CBaseObjet* abonne);
    virtual void OnRemoveAbonne(CBaseObjet* abonne);
    // Called by CBaseGestObjet::AddObjet before the object is appended.
    virtual void OnAddToGest(CBaseGestObjet* gest);

    uint32_t GetId() const { return m_nId; }
    uint32_t GetKind() const { return m_nKind; }
    CBaseGestObjet* GetGest() const { return m_pGest; }

protected:
    uint32_t m_nKind = 0;
    CBaseGestObjet* m_pGest = nullptr;

private:
    void RegisterObjet(uint32_t id);

    uint32_t m_nId = 0;
};

// Identifier counter: 0 at program start; each construction increments it and
// takes the new value, so the first object gets 1. Never reset.
extern uint32_t g_NextObjetId;
// The live objects by identifier.
extern CBaseMap<uint32_t, CBaseObjet*>& g_MapObjets;

// The live object bearing this identifier, or null.
CBaseObjet* FindObjet(uint32_t id);
// Whether object is still alive under the identifier it was born with.
bool IsObjetAlive(const CBaseObjet* object, uint32_t id);
