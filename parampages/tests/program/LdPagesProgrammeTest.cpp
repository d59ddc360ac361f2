// The time switch and the ladder elements in the running program: blocks
// put in project documents open their parameter sheets as the program opens
// them, a user fills the pages, and the blocks keep what was entered.
#include "ProgrammeTestSupport.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlClockGrid.h"
#include "controls/IhmCtrlList.h"
#include "blocks/FctParamExplorer.h"
#include "dialogs/IhmChoixModule.h"
#include "dialogs/IhmDlgParam.h"
#include "parampages/IhmParamFbdTimeSw.h"
#include "parampages/IhmParamLdCompare.h"
#include "parampages/IhmParamSpin.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/IhmParamLdHorloge.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmValeurLd.h"

namespace {

enum : uint32_t { kNew = 57600, kSimulation = 32812, kEdition = 32811 };

class LdPagesProgrammeTest : public ProgrammeTest {
protected:
    // File > New on the first module of the second category, in ladder or
    // in FBD; the new project's document.
    CIhmProjetDoc* Nouveau(bool ladder)
    {
        AnswerNextDialog<CIhmChoixModule>([ladder](CIhmChoixModule& assistant) {
            assistant.ChoisirCategorie(1);
            assistant.SetLangage(ladder ? IIhmProjetDoc::kLangageLd : IIhmProjetDoc::kLangageFbd);
            assistant.Terminer();
        });
        if (!Run(kNew))
            return nullptr;
        auto* app = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return app != nullptr ? &app->Doc() : nullptr;
    }
    static CFctBase* Element(CIhmProjetDoc& doc, uint16_t type, char lettre)
    {
        CFctBase* bloc = doc.GetGraphe()->NewBloc(type, &doc);
        if (bloc != nullptr && lettre != 0)
            bloc->SetNumero(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(lettre), 0));
        return bloc;
    }
    // The element's sheet, filled by fill on its page of the given class.
    template <class Page>
    void Edite(CFctBase& bloc, std::function<void(CIhmDlgParam&, Page&)> fill)
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* param = dynamic_cast<CIhmDlgParam*>(&dialogue);
            ASSERT_NE(param, nullptr);
            CIhmDlgParam& dlg = *param;
            auto* page = dynamic_cast<Page*>(dlg.GetSheet().GetPage(1));
            ASSERT_NE(page, nullptr);
            vu = true;
            dlg.GetSheet().GetTabControl()->setCurrentIndex(1);
            fill(dlg, *page);
            if (dlg.isVisible())
                dlg.GetButton(1)->click();
        });
        bloc.EditParam(0);
        EXPECT_TRUE(vu);
        EXPECT_EQ(PendingDialogAnswers(), 0u);
    }
    // A new ladder project's first timer, its sheet open on the timer page
    // and filled by fill; t1 is the timer.
    void EditeNouveauTimer(CFctBase*& t1, std::function<void(CIhmDlgParam&, CIhmParamLdTimer&)> fill)
    {
        ASSERT_TRUE(Start());
        CIhmProjetDoc* doc = Nouveau(true);
        ASSERT_NE(doc, nullptr);
        t1 = Element(*doc, 153, 'T');
        ASSERT_NE(t1, nullptr);
        Edite<CIhmParamLdTimer>(*t1, [&fill](CIhmDlgParam& dlg, CIhmParamLdTimer& page) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
            fill(dlg, page);
        });
    }
    template <class T>
    static T* Item(QWidget& page, int id)
    {
        return static_cast<T*>(dynamic_cast<CIhmPropPage&>(page).GetDlgItem(id));
    }
    static int32_t Valeur(CFctBase& bloc, const char* nom)
    {
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc.GetParams(*record);
        return nom[0] == 'O' && nom[2] == 'R' ? CFctParamExplorer::GetValeurPrefixe(nom, record->pinsAux)
                                              : CFctParamExplorer::GetValeur(nom, record->params);
    }
    static std::vector<uint32_t> Mots(const CFctBase& bloc, int premier, int n)
    {
        std::vector<uint32_t> mots;
        for (int i = premier; i < premier + n; ++i)
            mots.push_back(bloc.GetParamMot(i));
        return mots;
    }
};

TEST_F(LdPagesProgrammeTest, aTimeSwitchEventEnteredInItsSheetIsProgrammedInTheBlock)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(false);
    ASSERT_NE(doc, nullptr);
    CFctBase* bloc = Element(*doc, 29, 0);
    ASSERT_NE(bloc, nullptr);
    Edite<CIhmParamFbdTimeSwJour>(*bloc, [](CIhmDlgParam& dlg, CIhmParamFbdTimeSwJour& editeur) {
        QTabBar* onglets = dlg.GetSheet().GetTabControl();
        ASSERT_EQ(onglets->count(), 3);
        EXPECT_EQ(onglets->tabText(2), "Résumé");
        Item<QPushButton>(editeur, CIhmParamFbdTimeSwJour::IDC_NOUVEAU)->click();
        Item<QLineEdit>(editeur, CIhmParamFbdTimeSwJour::IDC_JOUR)->setText("14");
        Item<QLineEdit>(editeur, CIhmParamFbdTimeSwJour::IDC_MOIS)->setText("7");
        Item<QRadioButton>(editeur, CIhmParamFbdTimeSwJour::IDC_ANNUEL)->click();
        Item<QLineEdit>(editeur, CIhmParamFbdTimeSwJour::IDC_HEURE)->setText("8");
        Item<QLineEdit>(editeur, CIhmParamFbdTimeSwJour::IDC_MINUTE)->setText("30");
        Item<QRadioButton>(editeur, CIhmParamFbdTimeSwJour::IDC_MARCHE)->click();
        // The summary lists it; its number is typed over as 03.
        onglets->setCurrentIndex(2);
        auto* resume = dynamic_cast<CIhmParamFbdTimeSwitch*>(dlg.GetSheet().GetPage(2));
        ASSERT_NE(resume, nullptr);
        QTreeWidgetItem* ligne = resume->GetListe()->topLevelItem(0);
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->text(3), "Chaque année le 14 Juillet");
        ligne->setText(0, "03");
        EXPECT_EQ(ligne->text(0), "03");
        // A double click on the row brings the event back in the editor.
        emit resume->GetListe()->itemDoubleClicked(ligne, 0);
        EXPECT_EQ(onglets->currentIndex(), 1);
        EXPECT_EQ(Item<QComboBox>(editeur, CIhmParamFbdTimeSwJour::IDC_COMBO)->currentText(), "03");
        EXPECT_EQ(Item<QLineEdit>(editeur, CIhmParamFbdTimeSwJour::IDC_JOUR)->text(), "14");
    });
    EXPECT_EQ(bloc->GetParamMot(1), 1u);
    EXPECT_EQ(Mots(*bloc, 2, 6), (std::vector<uint32_t>{67, 0, 7, 14, 8, 30}));
    EXPECT_EQ(bloc->GetParamMot(8), 0u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The summary was first shown empty; an every-day event added afterwards
// still shows its whole list of days.
TEST_F(LdPagesProgrammeTest, anEventAddedAfterTheSummaryWasSeenShowsAllItsDays)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(false);
    ASSERT_NE(doc, nullptr);
    CFctBase* bloc = Element(*doc, 29, 0);
    ASSERT_NE(bloc, nullptr);
    Edite<CIhmParamFbdTimeSwJour>(*bloc, [](CIhmDlgParam& dlg, CIhmParamFbdTimeSwJour& editeur) {
        QTabBar* onglets = dlg.GetSheet().GetTabControl();
        const auto onglet = [onglets](int i) {
            QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(i).center());
            ASSERT_EQ(onglets->currentIndex(), i);
        };
        onglet(2);
        auto* resume = dynamic_cast<CIhmParamFbdTimeSwitch*>(dlg.GetSheet().GetPage(2));
        ASSERT_NE(resume, nullptr);
        ASSERT_EQ(resume->GetListe()->topLevelItemCount(), 0);
        onglet(1);
        QTest::mouseClick(Item<QPushButton>(editeur, CIhmParamFbdTimeSwJour::IDC_NOUVEAU), Qt::LeftButton);
        onglet(2);
        QTreeWidget* liste = resume->GetListe();
        QTreeWidgetItem* ligne = liste->topLevelItem(0);
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->text(3), "LUN,MAR,MER,JEU,VEN,SAM,DIM");
        for (int c = 0; c < liste->columnCount(); ++c)
            EXPECT_GE(liste->columnWidth(c), static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(c)) << c;
    });
}

// The timer's arrows step its first delay by the chosen unit's step, never
// below zero nor beyond what the unit shows.
TEST_F(LdPagesProgrammeTest, theTimerArrowsStepTheDelayInItsUnit)
{
    CFctBase* t1 = nullptr;
    ASSERT_NO_FATAL_FAILURE(EditeNouveauTimer(t1, [](CIhmDlgParam&, CIhmParamLdTimer& page) {
        auto* spin = Item<CIhmParamSpin>(page, CIhmParamLdTimer::IDC_SPIN);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetMin(), 0);
        EXPECT_EQ(spin->GetMax(), 32767);
        const QList<QToolButton*> fleches = spin->findChildren<QToolButton*>();
        ASSERT_EQ(fleches.size(), 2);
        const auto clics = [&](int fleche, int n) {
            for (int i = 0; i < n; ++i)
                QTest::mouseClick(fleches[fleche], Qt::LeftButton);
        };
        auto* duree = Item<QLineEdit>(page, CIhmParamLdTimer::IDC_CONSIGNE_A);
        auto* unites = Item<QComboBox>(page, CIhmParamLdTimer::IDC_UNITE);
        ASSERT_EQ(unites->currentText(), " S");
        EXPECT_EQ(duree->text(), "000.0");
        clics(0, 3);
        EXPECT_EQ(duree->text(), "000.3");
        clics(1, 5);
        EXPECT_EQ(duree->text(), "000.0");
        // Hours and minutes: the step is a minute, 99:59 the most.
        unites->setFocus();
        QTest::keyClick(unites, Qt::Key_Down);
        QTest::keyClick(unites, Qt::Key_Down);
        ASSERT_EQ(unites->currentText(), " H : M");
        EXPECT_EQ(duree->text(), "00:00");
        QTest::mouseClick(duree, Qt::LeftButton, {}, QPoint(2, duree->height() / 2));
        QTest::keyClicks(duree, "0159");
        EXPECT_EQ(duree->text(), "01:59");
        clics(0, 1);
        EXPECT_EQ(duree->text(), "02:00");
        duree->setText("99:58");
        clics(0, 2);
        EXPECT_EQ(duree->text(), "99:59");
    }));
    EXPECT_EQ(Valeur(*t1, "O2R"), 99 * 60 + 59);
    EXPECT_EQ(Valeur(*t1, "O6R"), 4);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Another unit leaves the focus in the first delay, ready for its digits:
// typed at once, they fill it from its first place.
TEST_F(LdPagesProgrammeTest, digitsTypedRightAfterAUnitChangeFillTheDelay)
{
    CFctBase* t1 = nullptr;
    ASSERT_NO_FATAL_FAILURE(EditeNouveauTimer(t1, [](CIhmDlgParam& dlg, CIhmParamLdTimer& page) {
        auto* duree = Item<QLineEdit>(page, CIhmParamLdTimer::IDC_CONSIGNE_A);
        auto* unites = Item<QComboBox>(page, CIhmParamLdTimer::IDC_UNITE);
        unites->setFocus();
        QTest::keyClick(unites, Qt::Key_Down);
        ASSERT_EQ(unites->currentText(), " M : S");
        EXPECT_EQ(dlg.focusWidget(), duree);
        QTest::keyClicks(dlg.focusWidget(), "0230");
        EXPECT_EQ(duree->text(), "02:30");
        unites->setFocus();
        QTest::keyClick(unites, Qt::Key_Down);
        ASSERT_EQ(unites->currentText(), " H : M");
        EXPECT_EQ(duree->text(), "00:00");
        QTest::keyClicks(dlg.focusWidget(), "0115");
        EXPECT_EQ(duree->text(), "01:15");
    }));
    EXPECT_EQ(Valeur(*t1, "O2R"), 75);
    EXPECT_EQ(Valeur(*t1, "O6R"), 4);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdPagesProgrammeTest, ladderClockTimerAndComparatorPagesStoreWhatTheUserEnters)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetLangage(), IIhmProjetDoc::kLangageLd);

    // Clock: channel A weekly, Monday and Friday, 07:30 to 18:00; the other
    // channels are left incomplete and the user goes on.
    CFctBase* h1 = Element(*doc, 155, 'H');
    ASSERT_NE(h1, nullptr);
    AnswerMessage(platform::IDYES);
    Edite<CIhmParamLdHorloge>(*h1, [](CIhmDlgParam&, CIhmParamLdHorloge& page) {
        const CIhmParamLdHorloge::SIdsCanal& a = CIhmParamLdHorloge::s_Ids[0];
        Item<QCheckBox>(page, a.lundi)->click();
        Item<QCheckBox>(page, a.lundi + 4)->click();
        Item<QLineEdit>(page, a.on)->setText("07:30");
        Item<QLineEdit>(page, a.off)->setText("18:00");
    });
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes()[0].find("Canal B:ev\xE9nement ON incomplet."), std::string::npos);
    EXPECT_EQ(Mots(*h1, 1, 2), (std::vector<uint32_t>{0, 8}));
    EXPECT_EQ(Mots(*h1, 3, 10), (std::vector<uint32_t>{192, 31, 17, 7, 30, 129, 31, 17, 18, 0}));

    // Timer: one and a half seconds in the hundredths unit.
    CFctBase* t1 = Element(*doc, 153, 'T');
    ASSERT_NE(t1, nullptr);
    Edite<CIhmParamLdTimer>(*t1, [](CIhmDlgParam&, CIhmParamLdTimer& page) {
        auto* unites = Item<QComboBox>(page, CIhmParamLdTimer::IDC_UNITE);
        unites->setCurrentIndex(0);
        emit unites->activated(0);
        Item<QLineEdit>(page, CIhmParamLdTimer::IDC_CONSIGNE_A)->setText("01.50");
    });
    EXPECT_EQ(Valeur(*t1, "O2R"), 150);
    EXPECT_EQ(Valeur(*t1, "O6R"), 1);

    // Analog comparator: a reference of 5.0 V.
    CFctBase* a1 = Element(*doc, 151, 'A');
    ASSERT_NE(a1, nullptr);
    Edite<CIhmParamLdAnalog>(*a1, [](CIhmDlgParam&, CIhmParamLdAnalog& page) {
        Item<QLineEdit>(page, CIhmParamLdAnalog::IDC_REFERENCE)->setText("5.0");
    });
    EXPECT_EQ(Valeur(*a1, "O5R"), 129);
    EXPECT_EQ(messages.calls.size(), 1u);
}

// A comparator dropped on a module without analog inputs: its first value
// is no input of the module, so it is the reference value, as the element's
// texts say; the page shows it so, and keeps it.
TEST_F(LdPagesProgrammeTest, aNewComparatorOnAModuleWithoutAnalogInputsShowsTheReferenceAsItsFirstValue)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = NewProject("Q2M20RAD", true);
    ASSERT_NE(doc, nullptr);
    CFctBase* a1 = Element(*doc, 151, 'A');
    ASSERT_NE(a1, nullptr);
    ASSERT_EQ(Valeur(*a1, "P1_TYPE_COMP"), 1);
    ASSERT_LT(Valeur(*a1, "P2_ENTREE_ANAL_X1"), 255);
    Edite<CIhmParamLdAnalog>(*a1, [](CIhmDlgParam&, CIhmParamLdAnalog& page) {
        auto* valeur1 = Item<QComboBox>(page, CIhmParamLdAnalog::IDC_SOURCE_1);
        EXPECT_EQ(valeur1->currentData().toInt(), 255);
        EXPECT_EQ(valeur1->currentText(), QString::fromUtf8("Valeur de Référence"));
        EXPECT_TRUE(Item<QLineEdit>(page, CIhmParamLdAnalog::IDC_REFERENCE)->isEnabled());
        const QString resume = Item<QLabel>(page, CIhmParamLdAnalog::IDC_RESUME)->text();
        EXPECT_TRUE(resume.contains("0.0 > 0.0")) << resume.toStdString();
    });
    EXPECT_EQ(Valeur(*a1, "P2_ENTREE_ANAL_X1"), 255);
}

// The week chart under the clock's channels follows the day boxes and the
// weekly/dated choice as they are clicked, not only the typed hours.
TEST_F(LdPagesProgrammeTest, theClockWeekChartFollowsTheDaysAndTheChannelKindAsTheyAreClicked)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(true);
    ASSERT_NE(doc, nullptr);
    CFctBase* h1 = Element(*doc, 155, 'H');
    ASSERT_NE(h1, nullptr);
    AnswerMessage(platform::IDYES);
    Edite<CIhmParamLdHorloge>(*h1, [](CIhmDlgParam&, CIhmParamLdHorloge& page) {
        const CIhmParamLdHorloge::SIdsCanal& a = CIhmParamLdHorloge::s_Ids[0];
        auto* graphe = Item<CIhmCtrlClockGrid>(page, CIhmParamLdHorloge::IDC_GRILLE);
        Item<QLineEdit>(page, a.on)->setText("08:00");
        Item<QLineEdit>(page, a.off)->setText("12:00");
        EXPECT_TRUE(graphe->GetSwitchPoints().empty());

        using P = SClockSwitchPoint;
        const QPoint rond(8, 8); // on the round button, where a radio takes the click
        QTest::mouseClick(Item<QCheckBox>(page, a.lundi + 2), Qt::LeftButton);
        EXPECT_EQ(graphe->GetSwitchPoints(), (std::vector<P>{{3, 8, 0, 1}, {3, 12, 0, 0}}));
        // A dated channel has no week days: its hidden boxes draw nothing.
        QTest::mouseClick(Item<QRadioButton>(page, a.date), Qt::LeftButton, {}, rond);
        EXPECT_TRUE(graphe->GetSwitchPoints().empty());
        QTest::mouseClick(Item<QRadioButton>(page, a.hebdo), Qt::LeftButton, {}, rond);
        EXPECT_EQ(graphe->GetSwitchPoints().size(), 2u);
        QTest::mouseClick(Item<QCheckBox>(page, a.lundi + 2), Qt::LeftButton);
        EXPECT_TRUE(graphe->GetSwitchPoints().empty());
        QTest::mouseClick(Item<QCheckBox>(page, a.lundi), Qt::LeftButton);
        EXPECT_EQ(graphe->GetSwitchPoints(), (std::vector<P>{{1, 8, 0, 1}, {1, 12, 0, 0}}));
    });
    EXPECT_EQ(Mots(*h1, 3, 5), (std::vector<uint32_t>{192, 31, 1, 8, 0}));
}

TEST_F(LdPagesProgrammeTest, eachLadderElementOpensItsOwnPage)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(true);
    ASSERT_NE(doc, nullptr);
    // Element type, letter, and the dialog of the page after the comment page.
    struct Cas {
        uint16_t type;
        char lettre;
        int dialogue;
    };
    for (const Cas& c : {Cas{151, 'A', 2039}, Cas{152, 'C', 2037}, Cas{153, 'T', 2038}, Cas{155, 'H', 416},
             Cas{156, 'M', 2040}, Cas{157, 'V', 2047}, Cas{166, 'Q', 2040}, Cas{173, 'K', 2052}}) {
        SCOPED_TRACE(c.type);
        CFctBase* bloc = Element(*doc, c.type, c.lettre);
        ASSERT_NE(bloc, nullptr);
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(dlg->GetSheet().GetPageCount(), 2);
            EXPECT_EQ(dlg->GetSheet().GetPage(1)->GetTemplateId(), c.dialogue);
            EXPECT_EQ(dlg->GetSheet().GetTabControl()->tabText(1), "Paramètres");
            // The memory bits and coils have the ladder retain page.
            if (c.dialogue == CIhmParamLdMem::IDD) {
                EXPECT_NE(dynamic_cast<CIhmParamLdMem*>(dlg->GetSheet().GetPage(1)), nullptr);
            }
            // The sheet opens centred at the size it shows (the clock's is
            // wider than a default window): on a screen that can hold it,
            // wholly on it, its buttons within reach.
            const QRect ecran = dialogue.screen()->geometry();
            const QRect cadre = dialogue.frameGeometry();
            EXPECT_TRUE(ecran.contains(cadre.topLeft()));
            if (cadre.width() <= ecran.width() && cadre.height() <= ecran.height()) {
                EXPECT_TRUE(ecran.contains(cadre)) << cadre.x() << "," << cadre.y() << " " << cadre.width() << "x"
                                                   << cadre.height();
                EXPECT_LE(std::abs(cadre.center().x() - ecran.center().x()), 1);
            }
            vu = true;
            dlg->reject();
        });
        bloc->EditParam(0);
        EXPECT_TRUE(vu);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The counter comparator's page opens with the button of the stored
// operator pressed, as a click leaves it, and the others raised.
TEST_F(LdPagesProgrammeTest, theCounterComparatorOpensWithItsOperatorsButtonPressed)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(true);
    ASSERT_NE(doc, nullptr);
    CFctBase* v1 = Element(*doc, 157, 'V');
    ASSERT_NE(v1, nullptr);
    constexpr int kSuperieurOuEgal = CIhmParamLdComparePage::IDC_OPERATEUR_1 + 1;
    Edite<CIhmParamLdCompareCount>(*v1, [](CIhmDlgParam&, CIhmParamLdCompareCount& page) {
        QTest::mouseClick(Item<QPushButton>(page, kSuperieurOuEgal), Qt::LeftButton);
    });
    ASSERT_EQ(Valeur(*v1, "P1_TYPE_COMP"), 2);
    Edite<CIhmParamLdCompareCount>(*v1, [this](CIhmDlgParam&, CIhmParamLdCompareCount& page) {
        ProcessEvents();
        const auto gris = [&page](int id) {
            const QImage image = Item<QPushButton>(page, id)->grab().toImage();
            double somme = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    somme += qGray(image.pixel(x, y));
            return somme / std::max(1, image.width() * image.height());
        };
        ASSERT_TRUE(Item<QPushButton>(page, kSuperieurOuEgal)->isChecked());
        for (int k = 0; k < 6; ++k) {
            const int id = CIhmParamLdComparePage::IDC_OPERATEUR_1 + k;
            if (id != kSuperieurOuEgal) {
                EXPECT_LT(gris(kSuperieurOuEgal) + 30, gris(id)) << k;
            }
        }
    });
}

TEST_F(LdPagesProgrammeTest, aCoilKeepsTheRetainChosenOnItsPageAndCancelLeavesIt)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = Nouveau(true);
    ASSERT_NE(doc, nullptr);
    CFctBase* q1 = Element(*doc, 166, 'Q');
    ASSERT_NE(q1, nullptr);
    // The box as stored, turned over, then turned back and cancelled.
    bool avant = false;
    Edite<CIhmParamLdMem>(*q1, [&](CIhmDlgParam&, CIhmParamLdMem& page) {
        auto* boite = Item<QCheckBox>(page, CIhmParamLdMem::IDC_RECUP);
        avant = boite->isChecked();
        boite->click();
    });
    for (bool annuler : {true, false})
        Edite<CIhmParamLdMem>(*q1, [&](CIhmDlgParam& dlg, CIhmParamLdMem& page) {
            auto* boite = Item<QCheckBox>(page, CIhmParamLdMem::IDC_RECUP);
            EXPECT_EQ(boite->isChecked(), !avant) << annuler;
            boite->click();
            if (annuler)
                dlg.GetButton(2)->click();
        });
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdPagesProgrammeTest, inSimulationTheCounterAndTimerOpenTheirLiveValuePagesAlone)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* doc = NewProject("", true);
    ASSERT_NE(doc, nullptr);
    CFctBase* c1 = Element(*doc, 152, 'C');
    CFctBase* t1 = Element(*doc, 153, 'T');
    ASSERT_TRUE(c1 && t1);
    // In edition there is no value page.
    c1->EditValeur();
    EXPECT_EQ(PendingDialogAnswers(), 0u);

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    struct Cas {
        CFctBase* bloc;
        int dialogue;
    };
    for (const Cas& c : {Cas{c1, CIhmValeurLdCounter::IDD}, Cas{t1, CIhmValeurLdTimer::IDD}}) {
        SCOPED_TRACE(c.dialogue);
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(dlg->GetSheet().GetPageCount(), 1);
            EXPECT_EQ(dlg->GetSheet().GetPage(0)->GetTemplateId(), c.dialogue);
            // A value page alone: no tabs.
            EXPECT_FALSE(dlg->GetSheet().GetTabControl()->isVisible());
            vu = true;
            dlg->GetButton(1)->click();
        });
        c.bloc->EditValeur();
        EXPECT_TRUE(vu);
    }
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    ForgetDialogAnswers();
}

} // namespace
