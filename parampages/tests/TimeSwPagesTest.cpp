// The time switch pages: events written into the block's words, numbers
// given and refused, dates checked, the summary sorted, and the undo step
// taken only for a change.
#include "FctTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>

#include "blocks/FctFbdTimeSw.h"
#include "controls/IhmCtrlList.h"
#include "parampages/IhmParamFbdTimeSw.h"
#include "platform/Notifier.h"

namespace {

// Runs the time switch's two pages, the event editor and the summary, against a block built from a
// definition made for the test. The summary holds the events; the editor changes one of them at a
// time and reaches them through the summary, so the two are linked before they are loaded. OnOK
// moves the editor's fields into the current event, and the summary's StoreParams writes the
// events into the block's words. ApplyParams does the storing for both pages and takes the undo
// step. Writing depends on the mode, which Ouvre sets to edition.
class TimeSwPagesTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        EnsureApp();
        // The definition comes before the block, which is created by its type number, 29. Its
        // three parameters are the words of a block without events: the lock and two counts.
        Define(DefBuilder(29, "TIME_SW")
                   .Sortie("O1R_SORTIE")
                   .Param("P1_LOCKIHM", 0, TYPE_DONNEE_BOOL)
                   .Param("P2", 0, TYPE_DONNEE_U8)
                   .Param("P3", 0, TYPE_DONNEE_U8));
        bloc.reset(dynamic_cast<CFctFbdTimeSw*>(CFctGraphe::CreateBlocData(29)));
        ASSERT_NE(bloc, nullptr);
    }
    void TearDown() override
    {
        // Released here because members are destroyed only after TearDown, when the base class has
        // already cleaned up.
        bloc.reset();
        FctTest::TearDown();
    }
    // The two pages linked and loaded as the block's sheet has them.
    void Ouvre()
    {
        resume = std::make_unique<CIhmParamFbdTimeSwitch>();
        editeur = std::make_unique<CIhmParamFbdTimeSwJour>();
        resume->SetFct(bloc.get());
        resume->SetMode(FCT_MODE_EDITION);
        editeur->SetResume(resume.get());
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc->GetParams(*record);
        // Editor first, then summary, the order the pages also have when the block applies them.
        editeur->LoadParams(*record);
        resume->LoadParams(*record);
    }
    void Stocke()
    {
        // The record is only there for the call: the summary writes straight into the block, and
        // the tests read the block's words.
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        resume->StoreParams(*record);
    }
    std::vector<uint32_t> Mots(int premier, int n) const
    {
        std::vector<uint32_t> mots;
        for (int i = premier; i < premier + n; ++i)
            mots.push_back(bloc->GetParamMot(i));
        return mots;
    }
    std::vector<std::string> Colonne(int c) const
    {
        // Follows the order of the rows shown, so it also tells how the list is sorted.
        std::vector<std::string> textes;
        CIhmCtrlList* liste = resume->GetListe();
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            textes.push_back(liste->topLevelItem(i)->text(c).toStdString());
        return textes;
    }

    std::unique_ptr<CFctFbdTimeSw> bloc;
    std::unique_ptr<CIhmParamFbdTimeSwitch> resume;
    std::unique_ptr<CIhmParamFbdTimeSwJour> editeur;
    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(TimeSwPagesTest, EventsAreWrittenDatedFirstAndReadBackByKind)
{
    Ouvre();
    Stocke();
    // Without events both counts are still written, as zeros.
    EXPECT_EQ(Mots(1, 2), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(bloc->GetNbParamMots(), 3);

    // The periodic event is added first on purpose: it must nevertheless be stored after the dated
    // ones.
    CIhmParamFbdTimeSwTaquet* periodique = resume->AddTaquet(5);
    periodique->nEtat = 0;
    periodique->nJoursSemaine = 31;
    periodique->nHeure = 6;
    periodique->nMinute = 15;
    CIhmParamFbdTimeSwTaquet* annuel = resume->AddTaquet(3);
    *annuel = {3, 0, 26, 14, 7, 0, 0, 8, 30, FCT_TAQUET_ANNUEL, 1};
    CIhmParamFbdTimeSwTaquet* mensuel = resume->AddTaquet(4);
    *mensuel = {4, 0, 26, 9, 11, 0, 0, 12, 0, FCT_TAQUET_MENSUEL, 0};
    Stocke();
    // Three fixed words, six for each dated event and five for each periodic one: 3 + 12 + 5 = 20.
    EXPECT_EQ(bloc->GetNbParamMots(), 3 + 6 * 2 + 5);
    EXPECT_EQ(bloc->GetParamMot(1), 2u);
    // The first word of an event is its number plus 64 when its state is on: 64 + 3 = 67, and
    // plain 4 for the one that is off. Year, month, day, hour and minute follow. A yearly event is
    // stored with year 0, and a monthly one with year and month 0, whatever the event itself
    // holds.
    EXPECT_EQ(Mots(2, 12), (std::vector<uint32_t>{67, 0, 7, 14, 8, 30, 4, 0, 0, 9, 12, 0}));
    // The second count comes right after the dated events: 2 + 6 * 2 = 14.
    EXPECT_EQ(bloc->GetParamMot(14), 1u);
    // A periodic event adds 128 to its number: 128 + 5 = 133, with no 64 since it is off.
    EXPECT_EQ(Mots(15, 5), (std::vector<uint32_t>{133, 31, 31, 6, 15}));

    int annee = 0;
    int mois = 0;
    int jour = 0;
    // The zeros for year and month tell the kind when reading back, and are replaced by today's
    // year and month.
    FctDateDuJour(annee, mois, jour);
    CFctTaquets relus;
    bloc->GetTaquets(relus);
    ASSERT_EQ(relus.size(), 3u);
    auto it = relus.begin();
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_ANNUEL);
    EXPECT_EQ((*it)->nAnnee, annee % 100);
    ++it;
    EXPECT_EQ((*it)->nGenre, FCT_TAQUET_MENSUEL);
    EXPECT_EQ((*it)->nMois, mois);
}

TEST_F(TimeSwPagesTest, NumbersAreFreeOrRefused)
{
    Ouvre();
    resume->EnsureInit();
    // Takes all 51 numbers, 0 to 50, so that a new event finds none free.
    for (int n = 0; n <= 50; ++n)
        resume->AddTaquet(n);
    editeur->EnsureInit();
    editeur->Nouveau();
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(notes.calls[0].text, "Le nombre maximum de cycle est atteint.");
    // Leaves 7 as the only free number, which the new event must then take.
    resume->RemoveTaquet(resume->FindTaquet(7));
    editeur->Nouveau();
    ASSERT_NE(resume->FindTaquet(7), nullptr);
    EXPECT_EQ(editeur->GetCourant(), resume->FindTaquet(7));
    EXPECT_EQ(static_cast<QComboBox*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_COMBO))->currentText(), "07");

    // Renumbering row 03 to 04 (taken) or to 60 (out of range) changes nothing.
    QTreeWidgetItem* ligne = resume->GetListe()->topLevelItem(3);
    // The leading T is allowed in either case, so this is number 4.
    resume->Renumerote(ligne, "t04");
    // The message is compared in code page 1252, where E9 and E0 are the accented letters.
    EXPECT_EQ(notes.calls.back().text, "Le num\xE9ro 04 est d\xE9j\xE0 utilis\xE9.");
    resume->Renumerote(ligne, "60");
    EXPECT_EQ(notes.calls.back().text, "Entrez un nombre entier compris entre 0 et 50.");
    EXPECT_NE(resume->FindTaquet(3), nullptr);
    EXPECT_EQ(ligne->text(0), "03");

    struct Cas {
        const char* texte;
        bool ok;
        int numero;
    };
    // An empty text counts as 0, but a T needs digits after it. At most two digits are taken, and
    // the number must lie in 0 to 50.
    for (const Cas& c : {Cas{"", true, 0}, Cas{"T5", true, 5}, Cas{"t50", true, 50}, Cas{"51", false, 0},
             Cas{"T", false, 0}, Cas{"123", false, 0}, Cas{"4a", false, 0}}) {
        int numero = 0;
        EXPECT_EQ(CIhmParamFbdTimeSwitch::ParseNumero(c.texte, numero), c.ok) << c.texte;
        // The number is compared only when the text is accepted; after a refusal its content has
        // no meaning.
        if (c.ok) {
            EXPECT_EQ(numero, c.numero) << c.texte;
        }
    }
}

TEST_F(TimeSwPagesTest, DatesAreCheckedByKind)
{
    Ouvre();
    CIhmParamFbdTimeSwTaquet* taquet = resume->AddTaquet(1);
    *taquet = {1, 0, 24, 29, 2, 31, 127, 0, 0, FCT_TAQUET_DATE, 1};
    editeur->EnsureInit();
    ASSERT_EQ(editeur->GetCourant(), taquet);
    EXPECT_TRUE(editeur->OnOK());
    auto* annee = static_cast<QLineEdit*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_ANNEE));
    // 29 February exists in 2024 but not in 2023.
    annee->setText("23");
    EXPECT_FALSE(editeur->OnOK());
    EXPECT_EQ(notes.calls.back().text, "Veuillez saisir une date valide.");
    // A dated event in the year 2000 would come back as a yearly one.
    annee->setText("0");
    EXPECT_FALSE(editeur->OnOK());
    // A yearly 29 February holds whatever the current year.
    static_cast<QRadioButton*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_ANNUEL))->click();
    EXPECT_TRUE(editeur->OnOK());
    EXPECT_EQ(taquet->nGenre, FCT_TAQUET_ANNUEL);
    EXPECT_EQ(taquet->bPeriodique, 0u);
}

TEST_F(TimeSwPagesTest, TheCalendarShowsTheEventsDateAndGivesItTheDayChosen)
{
    Ouvre();
    CIhmParamFbdTimeSwTaquet* taquet = resume->AddTaquet(2);
    *taquet = {2, 0, 24, 29, 2, 31, 127, 6, 0, FCT_TAQUET_DATE, 1};
    editeur->show();
    editeur->MontreCalendrier();
    QCalendarWidget* calendrier = editeur->GetCalendrier();
    EXPECT_TRUE(calendrier->isVisible());
    // The event holds a two digit year, so 24 is shown as 2024, and 2031 is stored below as 31.
    EXPECT_EQ(calendrier->selectedDate(), QDate(2024, 2, 29));
    calendrier->setSelectedDate(QDate(2031, 12, 25));
    editeur->PrendCalendrier();
    EXPECT_FALSE(calendrier->isVisible());
    EXPECT_EQ(static_cast<QLineEdit*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_ANNEE))->text(), "31");
    // The chosen day goes into the event at once as well as into the fields, without a call to
    // OnOK.
    EXPECT_EQ(taquet->nAnnee, 31);
    EXPECT_EQ(taquet->nMois, 12);
    EXPECT_EQ(taquet->nJour, 25);
}

TEST_F(TimeSwPagesTest, ANewEventTakesTheKindAndStateClicked)
{
    Ouvre();
    editeur->show();
    static_cast<QPushButton*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_NOUVEAU))->click();
    CIhmParamFbdTimeSwTaquet* taquet = editeur->GetCourant();
    ASSERT_NE(taquet, nullptr);
    // A new event starts as periodic and on.
    EXPECT_EQ(taquet->nGenre, FCT_TAQUET_PERIODIQUE);
    EXPECT_EQ(taquet->nEtat, 1u);
    auto* annuel = static_cast<QRadioButton*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_ANNUEL));
    annuel->click();
    // Clicking the state already chosen keeps it, and the kind stays chosen.
    static_cast<QRadioButton*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_MARCHE))->click();
    EXPECT_EQ(taquet->nEtat, 1u);
    static_cast<QRadioButton*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_ARRET))->click();
    EXPECT_EQ(taquet->nEtat, 0u);
    // Kind and state are separate choices: a click on a state must not uncheck the kind.
    EXPECT_TRUE(annuel->isChecked());
    EXPECT_EQ(taquet->nGenre, FCT_TAQUET_ANNUEL);
    EXPECT_EQ(taquet->bPeriodique, 0u);
}

TEST_F(TimeSwPagesTest, AnEventRenumberedInTheSummaryStaysTheOneEdited)
{
    Ouvre();
    CIhmParamFbdTimeSwTaquet* taquet = resume->AddTaquet(1);
    // A second event gives the editor something else to fall back on, should it lose the first.
    resume->AddTaquet(4);
    editeur->show();
    ASSERT_EQ(editeur->GetCourant(), taquet);
    editeur->hide();
    resume->show();
    resume->Renumerote(resume->GetListe()->topLevelItem(0), "9");
    editeur->show();
    // The editor holds on to the event itself and not to its number, which has gone from 1 to 9
    // while it was hidden.
    EXPECT_EQ(editeur->GetCourant(), taquet);
    EXPECT_EQ(static_cast<QComboBox*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_COMBO))->currentText(), "09");
    EXPECT_TRUE(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_EFFACER)->isEnabled());
}

TEST_F(TimeSwPagesTest, OutsideEditionEventsAreShownAndNothingIsWritten)
{
    // No dated event and one periodic, so the second count is in word 2 and the event in words 3
    // to 7. Its first word, 197, is 128 + 64 + 5: periodic, on, number 5.
    bloc->SetNbPlages(0, 1);
    for (int i = 0; i < 6; ++i)
        bloc->SetParamMot(2 + i, std::array<uint32_t, 6>{1, 197, 31, 127, 8, 0}[i]);
    document.mode = FCT_MODE_SIMULATION;
    Ouvre();
    // Has to follow Ouvre, which puts the summary in edition mode.
    resume->SetMode(FCT_MODE_SIMULATION);
    editeur->show();
    EXPECT_NE(editeur->GetCourant(), nullptr);
    EXPECT_FALSE(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_NOUVEAU)->isEnabled());
    EXPECT_FALSE(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_HEURE)->isEnabled());
    // The list of numbers stays usable, so that events can still be looked at.
    EXPECT_TRUE(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_COMBO)->isEnabled());
    // If this event were stored, the count would be 2 and the block would have 3 + 5 * 2 = 13
    // words instead of 8.
    resume->AddTaquet(9);
    Stocke();
    EXPECT_EQ(bloc->GetParamMot(2), 1u);
    EXPECT_EQ(bloc->GetNbParamMots(), 8);
}

TEST_F(TimeSwPagesTest, FirstHeaderClickSortsDescendingThenAscending)
{
    Ouvre();
    // Added out of order, and with hours that do not follow the numbers, so that the order by
    // number and the order by time differ.
    for (auto [n, h] : {std::pair{2, 9}, std::pair{0, 7}, std::pair{1, 23}}) {
        CIhmParamFbdTimeSwTaquet* t = resume->AddTaquet(n);
        t->nHeure = static_cast<uint8_t>(h);
    }
    // Opened as its tab opens: the header is shown with its headings.
    resume->show();
    EXPECT_FALSE(resume->GetListe()->isHeaderHidden());
    EXPECT_EQ(resume->GetListe()->headerItem()->text(0), "Numéro");
    EXPECT_EQ(Colonne(0), (std::vector<std::string>{"00", "01", "02"}));
    resume->Trie(2);
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"23:00", "09:00", "07:00"}));
    // The same column again reverses the order.
    resume->Trie(2);
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"07:00", "09:00", "23:00"}));
}

TEST_F(TimeSwPagesTest, OnlyAChangedEventTakesAnUndoStep)
{
    bloc->SetNbPlages(0, 1);
    bloc->SetParamMot(1, 0);
    bloc->SetParamMot(2, 1);
    for (int i = 0; i < 5; ++i)
        bloc->SetParamMot(3 + i, std::array<uint32_t, 5>{192 + 2, 31, 127, 8, 0}[i]);
    // The first pass types the minute the block already has and must leave no undo step; the
    // second changes it to 45.
    for (int minute : {0, 45}) {
        Ouvre();
        editeur->EnsureInit();
        static_cast<QLineEdit*>(editeur->GetDlgItem(CIhmParamFbdTimeSwJour::IDC_MINUTE))->setText(QString::number(minute));
        ASSERT_TRUE(editeur->OnOK());
        SPagesParam pages;
        // The editor comes before the summary.
        pages.pages[0] = editeur.get();
        pages.pages[1] = resume.get();
        pages.nPages = 2;
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc->ApplyParams(*record, pages);
    }
    // One entry for the two passes together, which only the changed minute can have caused.
    EXPECT_EQ(document.undos, (std::vector<uint32_t>{39021}));
    // The event starts at word 3 and its minute is the last of five words, hence word 7.
    EXPECT_EQ(bloc->GetParamMot(7), 45u);
}

} // namespace
