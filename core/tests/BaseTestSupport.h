#pragma once
// Small fake persistent classes and the registry checks shared by the object
// core tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"
#include "core/BaseLoad.h"
#include "core/BaseObjet.h"

namespace basetest {

// One record of what happened to fake objects, in order.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A persistent subscriber with a value and a name; stored as kind, id, value
// (dword) and name (string).
class CFakeObjet : public CBaseAbonne {
public:
    explicit CFakeObjet(uint32_t kind = OBJ_GFX_FORME, uint32_t value = 0, std::string name = {})
        : m_nValue(value), m_strName(std::move(name))
    {
        m_nKind = kind;
        ++s_nVivants;
    }
    ~CFakeObjet() override { --s_nVivants; }

    bool Serialize(CBaseBuffer& ar) override
    {
        CBaseObjet::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteDWord(m_nValue);
            ar.WriteString(m_strName);
        } else {
            ar.ReadDWord(m_nValue);
            ar.ReadString(m_strName);
        }
        return true;
    }
    void AfterLoad(CBaseBuffer&) override
    {
        ++m_nAfterLoad;
        Journal().push_back("afterload " + m_strName);
    }
    void OnAddToGest(CBaseGestObjet*) override { ++m_nAddToGest; }
    void OnAddAbonne(CBaseObjet*) override { ++m_nAddAbonne; }
    void OnRemoveAbonne(CBaseObjet*) override { ++m_nRemoveAbonne; }
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        CBaseAbonne::OnNotify(source, code, payload, size);
        m_Codes.push_back(code);
        Journal().push_back("notify " + m_strName + " " + std::to_string(code));
    }

    uint32_t m_nValue;
    std::string m_strName;
    int m_nAfterLoad = 0;
    int m_nAddToGest = 0;
    int m_nAddAbonne = 0;
    int m_nRemoveAbonne = 0;
    std::vector<uint32_t> m_Codes;

    static inline int s_nVivants = 0;
};

// A fake function block: the loader's factory reads its type word first.
class CFakeBloc : public CFakeObjet {
public:
    explicit CFakeBloc(uint16_t type = 1) : CFakeObjet(OBJ_FONCTION), m_nType(type) {}
    bool Serialize(CBaseBuffer& ar) override
    {
        if (ar.IsStoring()) {
            CBaseObjet::Serialize(ar);
            ar.WriteWord(m_nType);
            ar.WriteDWord(m_nValue);
            ar.WriteString(m_strName);
            return true;
        }
        return CFakeObjet::Serialize(ar);
    }
    uint16_t m_nType;
};

// Registers the fake kinds with the loader for the lifetime of the object.
class FakeKinds {
public:
    static constexpr uint32_t kKinds[] = {OBJ_GFX_FORME, OBJ_GFX_TEXTE, OBJ_GFX_LIEN};

    FakeKinds()
    {
        for (uint32_t kind : kKinds) {
            RegisterKindLoader(kind, {[kind](CBaseBuffer&, const SBaseLoadContext&) {
                                          return std::unique_ptr<CBaseObjet>(new CFakeObjet(kind));
                                      },
                                      {}});
        }
        RegisterKindLoader(OBJ_FONCTION, {[](CBaseBuffer& ar, const SBaseLoadContext&) {
                                              uint16_t type = 0;
                                              ar.ReadWord(type);
                                              return std::unique_ptr<CBaseObjet>(new CFakeBloc(type));
                                          },
                                          {}});
    }
    ~FakeKinds()
    {
        for (uint32_t kind : kKinds) {
            UnregisterKindLoader(kind);
        }
        UnregisterKindLoader(OBJ_FONCTION);
    }
};

// Every registry entry is filed under its object's id.
inline void ExpectRegistryConsistent()
{
    g_MapObjets.ForEachEntry([](uint32_t id, CBaseObjet* object) {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetId(), id);
    });
    int fakes = 0;
    g_MapObjets.ForEachEntry([&](uint32_t, CBaseObjet* object) {
        fakes += dynamic_cast<CFakeObjet*>(object) != nullptr ? 1 : 0;
    });
    EXPECT_EQ(fakes, CFakeObjet::s_nVivants);
}

// Base fixture: the registry, the subscription map and the load state are
// the same after the test as before it (nothing leaked, nothing left behind).
class BaseCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nObjets = g_MapObjets.GetCount();
        m_nAbonnes = g_MapAbonnes.GetCount();
        m_nFakes = CFakeObjet::s_nVivants;
        Journal().clear();
    }
    void TearDown() override
    {
        ExpectRegistryConsistent();
        EXPECT_EQ(g_MapObjets.GetCount(), m_nObjets) << "objects leaked or lost";
        EXPECT_EQ(CFakeObjet::s_nVivants, m_nFakes);
        EXPECT_EQ(g_MapAbonnes.GetCount(), m_nAbonnes);
        EXPECT_EQ(GetLoadContextKind(), 0u);
        EXPECT_TRUE(GetLoadWarnings().empty());
    }

    size_t m_nObjets = 0;
    size_t m_nAbonnes = 0;
    int m_nFakes = 0;
};

// Bytes of a storing pass over a memory block of the given room.
struct MemStore {
    explicit MemStore(size_t room, uint32_t medium = MEDIUM_PRESSE_PAPIER) : bytes(room), ar(true, medium)
    {
        ar.SetBuffer(bytes.data(), bytes.size());
    }
    std::vector<uint8_t> Written() const
    {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(ar.GetOffset()));
    }
    std::vector<uint8_t> bytes;
    CBaseBuffer ar;
};

} // namespace basetest
