// Object identity and the identifier registry.
#include "core/BaseObjet.h"

#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseLoad.h"

#include "Mouvements.h"

// Pre-incremented before use, so the first object built gets 1 and 0 is not handed out unless the
// counter wraps.
constinit uint32_t g_NextObjetId = 0;
constinit uint64_t g_nMouvementsAbonnes = 0;

namespace {
// Constant initialisation puts the registry in place before dynamic initialisers run, so objects
// built at static scope elsewhere can register.
constinit CBaseImmortal<CBaseMap<uint32_t, CBaseObjet*>> s_MapObjets;
}

CBaseMap<uint32_t, CBaseObjet*>& g_MapObjets = s_MapObjets.value;

CBaseObjet::CBaseObjet()
{
    RegisterObjet(++g_NextObjetId);
}

CBaseObjet::~CBaseObjet()
{
    NoteMouvementAbonnes();
    RemoveAllAbonnes(this);
    // RegisterObjet may have given this identifier to a later object; the entry goes only if it
    // still points here, or that object would vanish from the registry.
    if (const auto* entry = g_MapObjets.Lookup(m_nId); entry && *entry == this) {
        g_MapObjets.RemoveKey(m_nId);
    }
    RemoveLoadedObjet(this);
}

void CBaseObjet::RegisterObjet(uint32_t id)
{
    NoteMouvementAbonnes();
    m_nId = id;
    g_MapObjets.SetAt(id, this);
}

bool CBaseObjet::Serialize(CBaseBuffer& ar)
{
    // Only the storing side does anything: when loading, this method consumes nothing from the
    // buffer.
    if (ar.IsStoring()) {
        ar.WriteDWord(m_nKind);
        ar.WriteDWord(m_nId);
    }
    return true;
}

void CBaseObjet::AfterLoad(CBaseBuffer&) {}
void CBaseObjet::Copy(CBaseObjet*) {}
void CBaseObjet::OnAddAbonne(CBaseObjet*) {}
void CBaseObjet::OnRemoveAbonne(CBaseObjet*) {}
void CBaseObjet::OnAddToGest(CBaseGestObjet*) {}

CBaseObjet* FindObjet(uint32_t id)
{
    CBaseObjet* const* entry = g_MapObjets.Lookup(id);
    return entry ? *entry : nullptr;
}

// The pointer is compared and not dereferenced, so a pointer to a destroyed object can be tested,
// provided its old identifier was kept.
bool IsObjetAlive(const CBaseObjet* object, uint32_t id)
{
    return object != nullptr && FindObjet(id) == object;
}
