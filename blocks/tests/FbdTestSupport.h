#pragma once
// Fakes for the block classes' tests: blocks made from the shipped logic
// model's definitions, a drawing surface with fixed metrics, a pin graphic
// builder that records the pins, and a sheet that records how it was run.
#include "FctTestSupport.h"

#include <dlfcn.h>

#include "abi/LogicDefs.h"
#include "blocks/FctParam.h"
#include "blocks/FctParamBox.h"

// A surface where every character is 7 wide and a line 13 high; it records
// what is measured and drawn.
struct FakeDc : IFctDc {
    FctRect MesureTexte(const std::string& texte, unsigned flags) override
    {
        mesures.push_back(flags);
        return {0, 0, 7 * static_cast<int>(texte.size()), 13};
    }
    void DrawTexte(const std::string& texte, const FctRect& rect, unsigned flags) override
    {
        textes.push_back({texte, rect, flags});
    }
    void DrawIcone(uint32_t id, int x, int y) override { icones.push_back({id, x, y}); }

    struct Texte {
        std::string texte;
        FctRect rect;
        unsigned flags;
    };
    struct Icone {
        uint32_t id;
        int x, y;
    };
    std::vector<unsigned> mesures;
    std::vector<Texte> textes;
    std::vector<Icone> icones;
};

// A block graphic 48 x 36 that records the pins made around it.
struct PinBuilderRecord : IFctPinBuilder {
    struct Pin {
        int kind, index;
        bool vertical, sized;
        int x = 0, y = 0;
    };
    void GetRect(int& l, int& t, int& r, int& b) override
    {
        l = 0;
        t = 0;
        r = 48;
        b = 36;
    }
    void CreatePin(int kind, int index, bool vertical, int& cx, int& cy) override
    {
        cx = vertical ? 11 : 6;
        cy = vertical ? 8 : 11;
        pins.push_back({kind, index, vertical, true});
    }
    void CreatePinSansTaille(int kind, int index) override { pins.push_back({kind, index, false, false}); }
    void PlacePin(int x, int y) override
    {
        pins.back().x = x;
        pins.back().y = y;
    }
    std::vector<Pin> pins;
};

// Blocks of the shipped logic model; every sheet run is recorded (and
// cancelled), with the dialog ids of the pages the classes asked for.
class FbdTest : public FctTest {
protected:
    struct Feuille {
        int nPages;
        std::string titre;
    };

    void SetUp() override
    {
        FctTest::SetUp();
        m_handle = dlopen(QUARN_BIN_DIR "/logicdefs.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        auto entry = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(m_handle, LOGICDEFS_NOM_MODELE_LOGIQUE));
        ASSERT_NE(entry, nullptr);
        FctServices().getDefFonction = [entry](uint16_t type, SDefFonction* def) {
            return entry(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def) == LOGICDEFS_OK;
        };
        FctServices().runSheet = [this](CFctBase*, SPagesParam& p, const std::string& titre, bool) {
            feuilles.push_back({p.nPages, titre});
            return FCT_IDCANCEL;
        };
    }
    void TearDown() override
    {
        FctTest::TearDown();
        if (m_handle != nullptr) {
            dlclose(m_handle);
        }
    }

    // A block of the type with its definition and data record.
    std::unique_ptr<CFctBase> Bloc(uint16_t type)
    {
        touched.push_back(type);
        return Make(type);
    }

    // Page maker that records the dialog ids and makes pages recording the
    // block they are handed.
    void InstallePages()
    {
        FctServices().createPage = [this](uint32_t dialogue) {
            dialogues.push_back(dialogue);
            return std::unique_ptr<IFctParamPage>(std::make_unique<Page>(fcts));
        };
    }

    std::vector<Feuille> feuilles;
    std::vector<uint32_t> dialogues;
    std::vector<CFctBase*> fcts;

private:
    struct Page : IFctParamPage {
        explicit Page(std::vector<CFctBase*>& liste) : m_liste(liste) {}
        void LoadParams(const FCTMET_DES_PARAM&) override {}
        void StoreParams(FCTMET_DES_PARAM&) override {}
        void SetFct(CFctBase* bloc) override { m_liste.push_back(bloc); }
        std::vector<CFctBase*>& m_liste;
    };
    void* m_handle = nullptr;
};
