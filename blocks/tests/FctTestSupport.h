#pragma once
// Fakes shared by the block model's tests: a logic model made of small
// definition records, a project document that records what it is told, and
// a fixture that puts the per-type statics back after each test.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctServices.h"
#include "blocks/FctStandard.h"
#include "core/BaseBuffer.h"

// Builds a definition record from pin and parameter names.
struct DefBuilder {
    SDefFonction def{};

    explicit DefBuilder(uint16_t type, const char* nom = "TEST")
    {
        std::strncpy(def.nom, nom, DEF_TAILLE_NOM - 1);
        def.typeId = type;
        def.codeGenA = 1;
        def.codeGenB = 2;
    }
    DefBuilder& Entree(const char* nom, uint32_t type = TYPE_DONNEE_LOGIQUE)
    {
        SDefPin& p = def.entrees[def.nbEntrees++];
        std::strncpy(p.label, nom, DEF_TAILLE_LABEL - 1);
        p.typeDonnee = type;
        return *this;
    }
    DefBuilder& Sortie(const char* nom, uint32_t type = TYPE_DONNEE_LOGIQUE)
    {
        SDefSortie& p = def.sorties[def.nbSorties++];
        std::strncpy(p.label, nom, DEF_TAILLE_LABEL - 1);
        p.typeDonnee = type;
        return *this;
    }
    DefBuilder& Aux(const char* nom, uint32_t defaut = 0, uint32_t type = TYPE_DONNEE_S16)
    {
        SDefPin& p = def.operandes[def.nbOperandes++];
        std::strncpy(p.label, nom, DEF_TAILLE_LABEL - 1);
        p.typeDonnee = type;
        p.valeur = defaut;
        return *this;
    }
    DefBuilder& Param(const char* nom, uint32_t defaut = 0, uint32_t type = TYPE_DONNEE_U16)
    {
        SDefPin& p = def.params[def.nbParams++];
        std::strncpy(p.label, nom, DEF_TAILLE_LABEL - 1);
        p.typeDonnee = type;
        p.valeur = defaut;
        return *this;
    }
};

// An object's stream on a medium, written in a given file format.
inline std::vector<uint8_t> StoreObjet(CBaseObjet& objet, uint32_t medium = MEDIUM_FICHIER, uint8_t format = 15)
{
    std::vector<uint8_t> bytes(1 << 20);
    CBaseBuffer out(true, medium);
    out.SetVersion(0, 0, 0, format);
    out.SetBuffer(bytes.data(), bytes.size());
    objet.Serialize(out);
    bytes.resize(out.GetOffset());
    return bytes;
}

// Reads a block's stream into a block, past the object header the stream
// starts with; answers whether the whole stream was read. Can throw
// CBaseException.
inline bool ReadBloc(CFctBase& bloc, std::vector<uint8_t>& bytes, uint32_t medium = MEDIUM_FICHIER,
                     uint8_t format = 15)
{
    constexpr size_t kEntete = 10;
    CBaseBuffer in(false, medium);
    in.SetVersion(0, 0, 0, format);
    in.SetBuffer(bytes.data() + kEntete, bytes.size() - kEntete);
    bloc.Serialize(in);
    return in.IsEnd();
}

class FakeDocument : public IFctDocument {
public:
    int GetMode() const override { return mode; }
    int GetLangage() const override { return langage; }
    void SetModified() override { ++modified; }
    void SetProgrammeModifie() override { ++programmeModifie; }
    void SaveUndo(uint32_t nameId, int) override { undos.push_back(nameId); }
    void EndUndoStep(int arg) override { endSteps.push_back(arg); }
    void RedrawViews(int, int) override { ++redraws; }

    int mode = FCT_MODE_EDITION;
    int langage = FCT_LANGAGE_FBD;
    int modified = 0;
    int programmeModifie = 0;
    int redraws = 0;
    std::vector<uint32_t> undos;
    std::vector<int> endSteps;
};

// Installs the fake logic model and document; restores the statics of the
// types a test touched.
class FctTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFctServices();
        FctServices().getDefFonction = [this](uint16_t type, SDefFonction* def) {
            auto it = defs.find(type);
            if (it == defs.end()) {
                return false;
            }
            std::memcpy(def, &it->second, sizeof(SDefFonction));
            return true;
        };
        FctServices().documentActif = [this] { return &document; };
        FctServices().messageBox = [this](const std::string& text, bool) { messages.push_back(text); };
        FctServices().writeForcage = [this](int32_t cible, const SFctForcage& f) {
            forcages.push_back({cible, f});
            return true;
        };
    }

    void TearDown() override
    {
        CFctGraphe::DeletePrototypes();
        for (uint16_t type : touched) {
            std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(type));
            bloc->FreeDescriptor();
            bloc->SetDescriptions("", "", "");
            bloc->SetModeType(FctModeTypeInitial(type));
        }
        ResetFctServices();
    }

    // Declares a type's definition and loads it.
    void Define(const DefBuilder& builder)
    {
        defs[builder.def.typeId] = builder.def;
        touched.push_back(builder.def.typeId);
    }

    std::unique_ptr<CFctBase> Make(uint16_t type)
    {
        return std::unique_ptr<CFctBase>(CFctGraphe::CreateBlocData(type));
    }

    std::map<uint16_t, SDefFonction> defs;
    std::vector<uint16_t> touched;
    FakeDocument document;
    std::vector<std::string> messages;
    std::vector<std::pair<int32_t, SFctForcage>> forcages;
};
