#pragma once
// Fakes of the FBD block classes' tests: a drawing surface with fixed text
// metrics that records what is drawn, and a fixture that also resets the
// page and cycle-time hooks and records the sheets that are opened.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FctTestSupport.h"
#include "blocks/FbdBlocs.h"
#include "blocks/FctParamBox.h"
#include "platform/Text.h"

// Characters 7 wide and lines 13 high, tab stops every 8 characters.
class FakeDc : public IFctDc {
public:
    struct Texte {
        std::string texte;
        SFctRect rect;
    };
    struct Bitmap {
        uint32_t id;
        int x;
        int y;
    };

    int DrawText(const std::string& texte, SFctRect& rect, uint32_t flags) override
    {
        int colonnes = 0;
        int plusLarge = 0;
        int lignes = 1;
        for (char c : texte) {
            if (c == '\n') {
                ++lignes;
                colonnes = 0;
                continue;
            }
            colonnes = c == '\t' && (flags & FCT_DT_EXPANDTABS) ? (colonnes / 8 + 1) * 8 : colonnes + 1;
            plusLarge = std::max(plusLarge, colonnes);
        }
        if (flags & FCT_DT_CALCRECT) {
            rect.right = rect.left + plusLarge * 7;
            rect.bottom = rect.top + lignes * 13;
        } else {
            textes.push_back({texte, rect});
        }
        return lignes * 13;
    }
    bool GetBitmapSize(uint32_t id, int& cx, int& cy) override
    {
        const auto it = tailles.find(id);
        if (it == tailles.end()) {
            return false;
        }
        cx = it->second.first;
        cy = it->second.second;
        return true;
    }
    void DrawBitmap(uint32_t id, int x, int y) override { bitmaps.push_back({id, x, y}); }
    void MoveTo(int x, int y) override { position = {x, y, x, y}; }
    void LineTo(int x, int y) override
    {
        traits.push_back({position.left, position.top, x, y});
        position = {x, y, x, y};
    }

    std::map<uint32_t, std::pair<int, int>> tailles{
        {IDB_FCT_REMANENT, {13, 13}}, {IDB_FCT_NON_REMANENT, {13, 13}}, {733, {72, 52}}, {735, {72, 52}}};
    std::vector<Texte> textes;
    std::vector<Bitmap> bitmaps;
    std::vector<SFctRect> traits;
    SFctRect position;
};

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
        FbdServices().createPage = [this](uint32_t dialogue) -> std::unique_ptr<IFctParamPage> {
            dialogues.push_back(dialogue);
            return std::make_unique<Page>(this);
        };
    }
    void TearDown() override
    {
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
