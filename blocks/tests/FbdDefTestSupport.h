#pragma once
// Fakes for the tests of the block classes built on the shipped logic
// model: the definitions of logicdefs.so, and a sheet and a page maker that
// record how they were used (drawing fakes: FctFakeDC.h).
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include <dlfcn.h>

#include "abi/LogicDefs.h"
#include "blocks/FctPagesBlocs.h"
#include "blocks/FctParam.h"
#include "blocks/FctParamBox.h"

// Blocks with the shipped definitions; every sheet run is recorded (and
// cancelled).
class FbdDefTest : public FctTest {
protected:
    struct Feuille {
        int nPages;
        std::string titre;
    };

    void SetUp() override
    {
        FctTest::SetUp();
        m_handle = dlopen((std::string(QUARN_BIN_DIR) + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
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
        SetFctCreateurPage({});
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

    // A page maker that records the dialog ids, with pages that record the
    // block they are handed.
    void InstallePages()
    {
        SetFctCreateurPage([this](uint32_t dialogue) {
            dialogues.push_back(dialogue);
            return std::unique_ptr<IFctParamPage>(std::make_unique<PageEnregistree>(fcts));
        });
    }

    std::vector<Feuille> feuilles;
    std::vector<uint32_t> dialogues;
    std::vector<CFctBase*> fcts;

private:
    struct PageEnregistree : IFctParamPage {
        explicit PageEnregistree(std::vector<CFctBase*>& liste) : m_liste(liste) {}
        void LoadParams(const FCTMET_DES_PARAM&) override {}
        void StoreParams(FCTMET_DES_PARAM&) override {}
        void SetFct(CFctBase* bloc) override { m_liste.push_back(bloc); }
        std::vector<CFctBase*>& m_liste;
    };
    void* m_handle = nullptr;
};
