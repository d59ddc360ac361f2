/*
 * Checks the weekly and dated program held in the parameter words of block type 29: growing the
 * table, decoding it into a sorted list of events, showing it as text and editing it through two
 * pages. Programme writes raw words into the block, GetTaquets decodes them and Lignes turns the
 * events into comparable strings. The active document supplies the date format and records undo
 * steps, so several tests swap it or remove it. The table must be sized before its words are
 * written.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include "blocks/FctFbdTimeSw.h"
#include "blocks/FctPagesBlocs.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// Lets a test choose the date order: 0 gives day.month.year, 1 month.day.year and 2
// year.month.day.
class DocumentDate : public FakeDocument {
public:
    int GetFormatDate() const override { return format; }
    int format = 0;
};

class TimeSwTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        // The lambda hands out the fixture's own document, so a later change to doc.format or
        // doc.mode is seen at the next call.
        FctServices().documentActif = [this] { return &doc; };
        Define(DefBuilder(29, "TIME_SW")
                   .Sortie("O1R_SORTIE")
                   .Param("P1_LOCKIHM", 0, TYPE_DONNEE_BOOL)
                   .Param("P2", 0, TYPE_DONNEE_U8)
                   .Param("P3", 0, TYPE_DONNEE_U8));
        bloc.reset(dynamic_cast<CFctFbdTimeSw*>(CFctGraphe::CreateBlocData(29)));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use bloc without checking it.
        ASSERT_NE(bloc, nullptr);
    }
    void TearDown() override
    {
        // The block is destroyed here, before the base tear-down; left to the member destructors
        // it would go after it.
        bloc.reset();
        SetFctCreateurPage({});
        FctTest::TearDown();
    }
    // Writes a program: dated events of 6 words, periodic ones of 5.
    void Programme(const std::vector<std::array<uint32_t, 6>>& dates,
                   const std::vector<std::array<uint32_t, 5>>& periodes)
    {
        // Word 0 is left alone. Word 1 holds the number of dated events, their 6 words each
        // follow, then the number of periodic events and their 5 words each. With one of each, the
        // dated event fills words 2 to 7, the second count is word 8 and the periodic event fills
        // words 9 to 13.
        bloc->ResetParams();
        // Sizing comes before writing, because the event words lie beyond the three words left
        // after a reset.
        bloc->SetNbPlages(static_cast<int>(dates.size()), static_cast<int>(periodes.size()));
        int i = 1;
        bloc->SetParamMot(i++, static_cast<uint32_t>(dates.size()));
        for (const auto& d : dates) {
            for (uint32_t m : d) {
                bloc->SetParamMot(i++, m);
            }
        }
        bloc->SetParamMot(i++, static_cast<uint32_t>(periodes.size()));
        for (const auto& p : periodes) {
            for (uint32_t m : p) {
                bloc->SetParamMot(i++, m);
            }
        }
    }
    // Joins the five columns of each event with bars. Cells arrive in Cp1252 and are converted so
    // that they can be compared with UTF-8 literals.
    std::vector<std::string> Lignes(const CFctTaquets& liste)
    {
        std::vector<std::string> lignes;
        for (const auto& t : liste) {
            std::string ligne;
            for (int c = 0; c < 5; ++c) {
                std::string cellule;
                CFctFbdTimeSw::GetTexteColonne(*t, c, cellule);
                ligne += (c ? "|" : "") + cellule;
            }
            lignes.push_back(platform::Cp1252ToUtf8(ligne));
        }
        return lignes;
    }

    DocumentDate doc;
    std::unique_ptr<CFctFbdTimeSw> bloc;
};

TEST_F(TimeSwTest, EntriesGrowNamedAndResetFreesThem)
{
    SFctData* data = bloc->GetData();
    EXPECT_EQ(data->nMots, 3);
    bloc->SetNbPlages(1, 2);
    // One dated and two periodic events need 3 + 6 + 10 = 19 words, so the last index is 18 and
    // its generated key is P19.
    EXPECT_EQ(data->nMots, 3 + 6 + 10);
    EXPECT_STREQ(data->params[3].pCle, "P4");
    EXPECT_STREQ(data->params[18].pCle, "P19");
    EXPECT_EQ(data->params[18].nType, TYPE_DONNEE_U8);
    EXPECT_STREQ(data->params[2].pCle, "P3");
    bloc->ResetParams();
    EXPECT_EQ(data->nMots, 3);
    // Entries past the first three lose both value and key, so nothing may keep pointers to them
    // across a reset.
    EXPECT_EQ(data->params[3].pValeur, nullptr);
    EXPECT_EQ(data->params[3].pCle, nullptr);
    // Counts far past the table stay inside it.
    bloc->SetNbPlages(255, 255);
    // The request would need 3 + 1530 + 1275 = 2808 words; the size is cut at the table limit
    // instead of being refused.
    EXPECT_EQ(data->nMots, FCT_NB_PARAMS);

    // A block with no events still gives the heading row, so the box is never empty.
    auto vide = Make(29);
    std::string texte;
    vide->GetTexteParam(texte);
    EXPECT_EQ(platform::Cp1252ToUtf8(texte), "Numéro\tPassage à\tHoraire\tJour(s)\tSemaine(s)\n");
}

TEST_F(TimeSwTest, ProgramReadsSortedWithKindsStatesAndDroppedNumbers)
{
    int annee = 0;
    int mois = 0;
    int jour = 0;
    // Yearly and monthly events are completed from the current date when read, so the expected
    // year and month have to be taken from today.
    FctDateDuJour(annee, mois, jour);
    // A dated event is a code, year, month, day, hour and minute; the code is the number plus 64
    // for ON. A periodic one is a code, week mask, weekday mask, hour and minute; 128 plus the
    // number is OFF and 192 plus the number is ON. A zero year makes the event yearly, and a zero
    // year and month make it monthly. Numbers above 50 are dropped: 191 - 128 = 63.
    Programme({
                  {64 + 7, 4, 3, 7, 8, 30},  // date 07.03.2004, ON
                  {3, 0, 12, 25, 6, 0},      // every year on 25 December, OFF
                  {64 + 55, 1, 1, 1, 0, 0},  // number 55: dropped
                  {64 + 3, 0, 0, 15, 23, 59}, // every month on the 15th
              },
              {
                  {128 + 3, 1 | 4, 127, 12, 0}, // weeks 1 and 3, every day, OFF
                  {191, 31, 0, 1, 2},           // code below 192: OFF; number 63 dropped
                  {192 + 0, 31, 0, 5, 5},       // no weekday, ON
              });
    CFctTaquets liste;
    bloc->GetTaquets(liste);
    // Seven events go in, and numbers 55 and 63 are left out.
    ASSERT_EQ(liste.size(), 5u);
    auto it = liste.begin();
    EXPECT_EQ((*it)->nNumero, 0);
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_PERIODIQUE);
    ++it;
    // Same number: in the order read, dated first.
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_ANNUEL);
    // The year is kept in two digits, hence the remainder by 100.
    EXPECT_EQ((*it)->nAnnee, annee % 100);
    ++it;
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_MENSUEL);
    EXPECT_EQ((*it)->nMois, mois);
    EXPECT_EQ((*it)->nEtat, 1u);
    ++it;
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_PERIODIQUE);
    EXPECT_EQ((*it)->nEtat, 0u);
    ++it;
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_DATE);

    // The columns are number, state, time, day and weeks. Dated kinds show a dash for weeks, and a
    // periodic event with no weekday leaves the day column empty. Week mask 1 | 4 sets bits 0 and
    // 2, which read as weeks 1 and 3.
    EXPECT_EQ(Lignes(liste), (std::vector<std::string>{
                                 "00|ON|05:05||1,2,3,4,5",
                                 "03|OFF|06:00|Chaque année le 25 Décembre|-",
                                 "03|ON|23:59|Chaque mois le 15|-",
                                 "03|OFF|12:00|LUN,MAR,MER,JEU,VEN,SAM,DIM|1,3",
                                 "07|ON|08:30|07.03.2004|-",
                             }));
    // The same decoded list is shown again, so the format is applied when the text is made and is
    // not stored in the event.
    doc.format = 1;
    EXPECT_EQ(Lignes(liste).back(), "07|ON|08:30|03.07.2004|-");
    doc.format = 2;
    EXPECT_EQ(Lignes(liste).back(), "07|ON|08:30|2004.03.07|-");

    // Without a project the dated kinds show no day.
    FctServices().documentActif = [] { return static_cast<IFctDocument*>(nullptr); };
    EXPECT_EQ(Lignes(liste)[1], "03|OFF|06:00||-");
    // Periodic events need no date format and read the same without a document.
    EXPECT_EQ(Lignes(liste)[0], "00|ON|05:05||1,2,3,4,5");
}

// The year 2000 is stored as 0, the value that also marks an event without a year, so the two
// cannot be told apart once written.
TEST_F(TimeSwTest, DateInTheYear2000ReadsBackAsYearly)
{
    Programme({{64 + 1, 0, 3, 7, 0, 0}}, {});
    CFctTaquets liste;
    bloc->GetTaquets(liste);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste.front()->nGenre, FCT_TAQUET_ANNUEL);
    EXPECT_EQ(Lignes(liste)[0], "01|ON|00:00|Chaque année le 7 Mars|-");
}

TEST_F(TimeSwTest, CorruptCountsReadOnlyTheWordsInUse)
{
    Programme({{64 + 1, 4, 3, 7, 0, 0}}, {{192 + 2, 31, 1, 0, 0}});
    // D far too large: the words of the count and the periodic event read as
    // a second dated event, and reading stops at the last word in use.
    bloc->SetParamMot(1, 0xFFFFFFFF);
    CFctTaquets liste;
    bloc->GetTaquets(liste);
    EXPECT_EQ(liste.size(), 2u);

    Programme({{64 + 1, 4, 3, 7, 0, 0}}, {{192 + 2, 31, 1, 0, 0}});
    // Word 8 is the periodic count here. Reading takes the one event in words 9 to 13 and stops at
    // the end of the table, not after 1000 events.
    bloc->SetParamMot(8, 1000);
    liste.clear();
    bloc->GetTaquets(liste);
    EXPECT_EQ(liste.size(), 2u);
}

TEST_F(TimeSwTest, NewEventsAndInsertionOrder)
{
    // Valid event numbers run from 0 to 50; either side of that range gives no event.
    EXPECT_EQ(CFctFbdTimeSw::NewTaquet(-1), nullptr);
    EXPECT_EQ(CFctFbdTimeSw::NewTaquet(51), nullptr);
    auto t = CFctFbdTimeSw::NewTaquet(50);
    ASSERT_NE(t, nullptr);
    // New events start with all five weeks (31) and all seven weekdays (127) set, so they apply
    // until narrowed.
    EXPECT_EQ(t->nSemaines, 31);
    EXPECT_EQ(t->nJoursSemaine, 127);
    EXPECT_EQ(t->nGenre, FCT_TAQUET_PERIODIQUE);
    EXPECT_EQ(t->bPeriodique, 1u);
    EXPECT_EQ(t->nEtat, 1u);

    CFctTaquets liste;
    for (int n : {5, 2, 5, 9, 2}) {
        auto e = CFctFbdTimeSw::NewTaquet(n);
        // The minute is used as a stamp of insertion order, 0 to 4, so that events with equal
        // numbers can be told apart.
        e->nMinute = static_cast<uint8_t>(liste.size());
        CFctFbdTimeSw::InsertTaquet(std::move(e), liste);
    }
    std::vector<std::pair<int, int>> ordre;
    for (const auto& e : liste) {
        ordre.emplace_back(e->nNumero, e->nMinute);
    }
    // Equal numbers keep their insertion order: the 5 stamped 0 stays ahead of the 5 stamped 2.
    EXPECT_EQ(ordre, (std::vector<std::pair<int, int>>{{2, 1}, {2, 4}, {5, 0}, {5, 2}, {9, 3}}));
}

TEST_F(TimeSwTest, BoxIsTheProgramTable)
{
    // With no dated event the second count is word 2 and the event starts at word 3. Code 196 is
    // number 4 ON, and mask 1 gives both Monday and week 1.
    Programme({}, {{192 + 4, 1, 1, 7, 0}});
    std::string texte;
    bloc->GetTexteParam(texte);
    EXPECT_EQ(platform::Cp1252ToUtf8(texte),
              "Numéro\tPassage à\tHoraire\tJour(s)\tSemaine(s)\n04\tON\t07:00\tLUN\t1\n");
    FakeDcCompact dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    SFctRect attendu;
    CalcRectTableau(dc, texte, attendu, 1, false);
    EXPECT_EQ(rect, attendu);
    bloc->DrawParam(dc, rect);
    // One text per cell: the heading row and one event row of five columns each.
    EXPECT_EQ(dc.textes.size(), 10u);
}

// Pages as the page library would make them.
class PageResume : public IFctPageTimeSwResume {
public:
    void LoadParams(const FCTMET_DES_PARAM&) override {}
    void StoreParams(FCTMET_DES_PARAM&) override { journal->push_back("resume"); }
    void SetFct(CFctBase* b) override { bloc = b; }
    void SetMode(int m) override { mode = m; }
    // The sheet takes the parameter undo step only when this answers true.
    bool IsModified() const override { return modifie; }
    // Points to the test's vector and must be set before StoreParams, which uses it without a
    // check.
    std::vector<std::string>* journal = nullptr;
    CFctBase* bloc = nullptr;
    int mode = 0;
    bool modifie = false;
};

class PageEditeur : public IFctPageTimeSwEditeur {
public:
    void LoadParams(const FCTMET_DES_PARAM&) override {}
    void StoreParams(FCTMET_DES_PARAM&) override { journal->push_back("editeur"); }
    void SetResume(IFctPageTimeSwResume* r) override { resume = r; }
    std::vector<std::string>* journal = nullptr;
    IFctPageTimeSwResume* resume = nullptr;
};

TEST_F(TimeSwTest, SheetStoresThePagesAndTakesOneUndoStepOnlyForAChange)
{
    std::vector<std::string> journal;
    bool modifie = false;
    // The flag modifie is captured by reference and copied into each new summary page, so changing
    // it between two edits changes the second one only.
    SetFctCreateurPage([&](uint32_t id) -> std::unique_ptr<IFctParamPage> {
        if (id == IDD_FCT_TIMESW_EDITEUR) {
            auto p = std::make_unique<PageEditeur>();
            p->journal = &journal;
            return p;
        }
        if (id == IDD_FCT_TIMESW_RESUME) {
            auto p = std::make_unique<PageResume>();
            p->journal = &journal;
            p->modifie = modifie;
            return p;
        }
        return nullptr;
    });
    doc.mode = FCT_MODE_SIMULATION;
    bloc->SetDescriptions("Programmateur;Programmateur horaire", "", "");
    std::string titre;
    FctServices().runSheet = [&](CFctBase* b, SPagesParam& pages, const std::string& t, bool) {
        titre = t;
        EXPECT_EQ(pages.nPages, 2);
        auto* editeur = dynamic_cast<PageEditeur*>(pages.pages[0]);
        auto* resume = dynamic_cast<PageResume*>(pages.pages[1]);
        EXPECT_NE(editeur, nullptr);
        EXPECT_NE(resume, nullptr);
        // EXPECT_NE does not stop the lambda, so the pointers are tested before use.
        if (editeur && resume) {
            EXPECT_EQ(editeur->resume, resume);
            EXPECT_EQ(resume->bloc, b);
            EXPECT_EQ(resume->mode, FCT_MODE_SIMULATION);
        }
        return FCT_IDOK;
    };
    bloc->EditParam(0);
    EXPECT_EQ(titre, "Programmateur horaire");
    // The editor page stores before the summary page, in the same order as the page array.
    EXPECT_EQ(journal, (std::vector<std::string>{"editeur", "resume"}));
    // Only the sheet's own text-change step: no parameter undo, no end step with 0 after it.
    EXPECT_EQ(doc.undos, (std::vector<uint32_t>{39022}));
    EXPECT_EQ(doc.endSteps, (std::vector<int>{1}));

    modifie = true;
    doc.undos.clear();
    doc.endSteps.clear();
    journal.clear();
    bloc->EditParam(0);
    // A real change adds the parameter step 39021 after the text step, and the end step with 0
    // after the one with 1.
    EXPECT_EQ(doc.undos, (std::vector<uint32_t>{39022, 39021}));
    EXPECT_EQ(doc.endSteps, (std::vector<int>{1, 0}));

    // Without an active document no page stores anything.
    journal.clear();
    FCTMET_DES_PARAM record{};
    // ApplyParams is called directly with a page on the stack, which leaves out the sheet and its
    // own undo step.
    PageResume seule;
    seule.journal = &journal;
    SPagesParam pages;
    pages.pages[0] = &seule;
    pages.nPages = 1;
    FctServices().documentActif = [] { return static_cast<IFctDocument*>(nullptr); };
    bloc->ApplyParams(record, pages);
    EXPECT_TRUE(journal.empty());
}

} // namespace
