// Parameter sheets of the ladder elements: which page each class shows and
// how the clock and the text element apply a sheet.
#include <gtest/gtest.h>

#include <memory>

#include "FctTestSupport.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"

namespace {

// Stands in for any parameter page and counts the calls made on it. It derives from the clock's
// page interface so that the same class also serves the clock, and modifie lets a test choose
// whether the page reports changes.
class FakePage : public IFctParamLdHorloge {
public:
    explicit FakePage(int dialogue) : m_dialogue(dialogue) {}
    void LoadParams(const FCTMET_DES_PARAM&) override { ++loads; }
    void StoreParams(FCTMET_DES_PARAM&) override { ++stores; }
    void SetFct(CFctBase* bloc) override { fct = bloc; }
    bool IsModified() const override { return modifie; }

    int m_dialogue;
    int loads = 0;
    int stores = 0;
    bool modifie = false;
    CFctBase* fct = nullptr;
};

// Replaces page creation and the sheet itself, so EditParam runs without a window and the tests
// can see what would have been shown.
class LdSheetsTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        ResetLdServices();
        RegisterBlocsLd();
        // The hook captures the fixture, so it must not outlive it; TearDown resets the ladder
        // services first.
        LdServices().creePage = [this](int dialogue, CFctBase*) -> std::unique_ptr<IFctParamPage> {
            auto page = std::make_unique<FakePage>(dialogue);
            derniere = page.get();
            return page;
        };
        // Copies what it needs out of the page during the call, because the page belongs to the
        // caller and may be gone afterwards. Cancel is answered, so nothing is confirmed through
        // the sheet.
        FctServices().runSheet = [this](CFctBase*, SPagesParam& pages, const std::string&, bool commune) {
            EXPECT_TRUE(commune);
            nPages = pages.nPages;
            dialogue = pages.nPages > 0 ? dynamic_cast<FakePage*>(pages.pages[0])->m_dialogue : 0;
            fct = pages.nPages > 0 ? dynamic_cast<FakePage*>(pages.pages[0])->fct : nullptr;
            return FCT_IDCANCEL;
        };
    }
    void TearDown() override
    {
        ResetLdServices();
        FctTest::TearDown();
    }

    FakePage* derniere = nullptr;
    int nPages = -1;
    int dialogue = -1;
    CFctBase* fct = nullptr;
};

// The liee column tells whether the page must have been handed its block through SetFct; where it
// is false, the page's pointer has to stay null.
TEST_F(LdSheetsTest, EachClassShowsItsOwnPage)
{
    struct Cas {
        uint16_t type;
        int dialogue; // 0: the common page alone
        bool liee;
    };
    const Cas table[] = {
        {151, 2039, false}, {152, 2037, true}, {153, 2038, true}, {154, 436, true}, {155, 416, true},
        {156, 2040, true}, {157, 2047, false}, {161, 0, false}, {162, 0, false}, {166, 2040, true},
        {167, 0, false}, {168, 0, false}, {173, 2052, false},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.type);
        Define(DefBuilder(c.type));
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBlocData(c.type));
        // Reset for each class, so a sheet that never runs shows up as -1 instead of the previous
        // result.
        nPages = -1;
        bloc->EditParam(0);
        EXPECT_EQ(nPages, c.dialogue != 0 ? 1 : 0);
        if (c.dialogue != 0) {
            EXPECT_EQ(dialogue, c.dialogue);
            EXPECT_EQ(fct, c.liee ? bloc.get() : nullptr);
        }
    }
}

// An unmodified page must leave no trace: no undo entry and no store. Once modified, it gives
// exactly one undo entry, one store and one closed step.
TEST_F(LdSheetsTest, ClockAppliesItsPageInOneUndoStep)
{
    Define(DefBuilder(155).Sortie("O1R_SORTIE").Param("P1_LOCKIHM").Param("P2").Param("P3"));
    std::unique_ptr<CFctBase> h1(CFctGraphe::CreateBlocData(155));
    FakePage page(416);
    SPagesParam pages;
    pages.pages[0] = &page;
    pages.nPages = 1;
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    h1->ApplyParams(*record, pages);
    EXPECT_TRUE(document.undos.empty());
    EXPECT_EQ(page.stores, 0);

    page.modifie = true;
    h1->ApplyParams(*record, pages);
    EXPECT_EQ(document.undos, std::vector<uint32_t>{39021});
    EXPECT_EQ(page.stores, 1);
    EXPECT_EQ(document.endSteps, std::vector<int>{0});
}

// Even a record that differs from the block must be ignored: it offers 65 for P2, and the block
// keeps its 32.
TEST_F(LdSheetsTest, TextElementAppliesNothing)
{
    Define(DefBuilder(154).Param("P1_DESCR_CHAINE", 16).Param("P2", 32));
    std::unique_ptr<CFctBase> x1(CFctGraphe::CreateBlocData(154));
    FakePage page(436);
    SPagesParam pages;
    pages.pages[0] = &page;
    pages.nPages = 1;
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    // Takes the block's own key, so the entry matches a real parameter and is not passed over
    // merely for being unknown.
    record->params[1].pCle = x1->GetData()->params[1].pCle;
    record->params[1].nValeur = 65;
    x1->ApplyParams(*record, pages);
    EXPECT_EQ(page.stores, 0);
    EXPECT_EQ(x1->GetParamMot(1), 32u);
}

} // namespace
