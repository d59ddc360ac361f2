#pragma once
// Fakes of the FBD block classes' tests: a fixture that also resets the
// page and cycle-time hooks and records the sheets that are opened (the
// drawing surface is FakeDc of FctFakeDC.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FctFakeDC.h"
#include "FctTestSupport.h"
#include "blocks/FbdBlocs.h"
#include "blocks/FctPagesBlocs.h"
#include "blocks/FctParamBox.h"
#include "platform/Text.h"

// A sheet opened by a block: its page count, title and the dialogs built.
struct SheetRecord {
    int nPages = -1;
    std::string titre;
};

class FbdTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        ResetFbdServices();
        FctServices().runSheet = [this](CFctBase*, SPagesParam& pages, const std::string& titre, bool) {
            sheets.push_back({pages.nPages, titre});
            return FCT_IDCANCEL;
        };
        SetFctCreateurPage([this](uint32_t dialogue) -> std::unique_ptr<IFctParamPage> {
            dialogues.push_back(dialogue);
            return std::make_unique<Page>(this);
        });
    }
    void TearDown() override
    {
        SetFctCreateurPage({});
        ResetFbdServices();
        FctTest::TearDown();
    }

    // A page that records the block it is given.
    struct Page : IFctParamPage {
        explicit Page(FbdTest* t) : test(t) {}
        void LoadParams(const FCTMET_DES_PARAM&) override {}
        void StoreParams(FCTMET_DES_PARAM&) override {}
        void SetFct(CFctBase* bloc) override { test->pagesFct.push_back(bloc); }
        FbdTest* test;
    };

    // Sets parameter i in both value sets: edition and running values.
    static void SetParam(CFctBase& bloc, int i, uint32_t edition, uint32_t live)
    {
        bloc.SetParamMot(i, edition);
        bloc.GetData()->params[i].pValeur->mot[1] = live;
    }
    static void SetParam(CFctBase& bloc, int i, uint32_t valeur) { SetParam(bloc, i, valeur, valeur); }
    static void SetAux(CFctBase& bloc, int i, uint32_t valeur)
    {
        bloc.GetPinAux(i)->nValeurEdit = valeur;
        bloc.GetPinAux(i)->nValeur = valeur;
    }
    static std::string Texte(CFctBase& bloc)
    {
        std::string texte;
        bloc.GetTexteParam(texte);
        return platform::Cp1252ToUtf8(texte);
    }

    std::vector<SheetRecord> sheets;
    std::vector<uint32_t> dialogues;
    std::vector<CFctBase*> pagesFct;
};

// What a block class fixes: its category word, block picture, picture
// choices and whether the two states of each choice differ.
struct SClasseFbd {
    uint16_t type;
    uint32_t mode;
    uint32_t bitmapBloc;
    int nbChoix;
    bool etatsDiff;
};

// Checks the factory's class of each type against its expected constants;
// isClasse tells whether the factory built the class that is named.
inline void CheckClasses(const std::vector<SClasseFbd>& attendus,
                         const std::function<bool(uint16_t, CFctBase*)>& isClasse)
{
    for (const auto& a : attendus) {
        SCOPED_TRACE(a.type);
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(a.type));
        ASSERT_NE(bloc, nullptr);
        EXPECT_TRUE(isClasse(a.type, bloc.get()));
        EXPECT_EQ(bloc->GetType(), a.type);
        EXPECT_EQ(bloc->GetModeType(), a.mode);
        EXPECT_EQ(bloc->GetBitmap(), a.bitmapBloc);
        EXPECT_EQ(bloc->GetNbEntreesBitmap(), a.mode == FCT_MODE_TYPE_FONCTION ? 0 : a.nbChoix);
        EXPECT_EQ(bloc->GetBitmapEntree(0), a.bitmapBloc);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(bloc->GetBitmapEntree(i) != 0, i < a.nbChoix) << i;
            EXPECT_EQ(bloc->IsBitmapEntreeSortieDiff(i), a.etatsDiff && i < a.nbChoix) << i;
        }
    }
}
