// The bars of the running program at the sizes users meet: a main window
// of four fifths of a 1400 x 1000 screen and a 1024 x 768 window, for an FBD
// and a ladder program, in edition and in simulation. Every button, box and
// caption of every bar shows whole inside its bar and its window, and no bar
// hides buttons behind its overflow arrow; the ladder column titles show
// whole over the rungs, and so do the titles of stacked docks. On a
// 1024 x 768 screen a window that fills it holds all of it.
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"
#include "bars/BarMain.h"
#include "bars/BarSimu.h"
#include "bars/BarStatus.h"
#include "documents/IhmProjetDoc.h"
#include "bars/Q2ToolBar.h"
#include "Settings.h"
#include "TextesPeints.h"

#include "editviews/IhmLdEditView.h"
#include "frames/MainFrame.h"
#include "gdi/Dc.h"
#include "graphics/GfxLdFond.h"
#include "ladder/FctLdDispatcher.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSimulation = 32812;
constexpr uint32_t kEdition = 32811;
constexpr uint32_t kMosaique = 57651;
constexpr uint32_t kIdsPopFenetre = 35108;
constexpr uint32_t kIdsPopMode = 35094;

// What shows cut in the bars of the window: each fault named by its bar
// and its item.
std::vector<std::string> ElementsCoupes(QWidget& fenetre)
{
    std::vector<std::string> coupes;
    for (QToolBar* barre : fenetre.findChildren<QToolBar*>()) {
        if (!barre->isVisibleTo(&fenetre) || barre->isFloating())
            continue;
        const std::string nom = barre->windowTitle().toStdString() + " (" + barre->objectName().toStdString() + ")";
        QWidget* hote = barre->parentWidget();
        if (hote && !hote->rect().contains(QRect(barre->mapTo(hote, QPoint(0, 0)), barre->size())))
            coupes.push_back(nom + ": outside its window");
        for (auto* extension : barre->findChildren<QToolButton*>("qt_toolbar_ext_button"))
            if (extension->isVisibleTo(&fenetre))
                coupes.push_back(nom + ": overflow arrow shown");
        for (QWidget* element : barre->findChildren<QWidget*>()) {
            const bool controle = qobject_cast<QAbstractButton*>(element) || qobject_cast<QComboBox*>(element)
                || qobject_cast<QAbstractSpinBox*>(element) || qobject_cast<QLabel*>(element);
            if (!controle || !element->isVisibleTo(&fenetre) || element->objectName() == "qt_toolbar_ext_button")
                continue;
            const QRect place(element->mapTo(barre, QPoint(0, 0)), element->size());
            if (!barre->rect().contains(place))
                coupes.push_back(nom + ": " + element->metaObject()->className() + " '"
                    + element->toolTip().toStdString() + element->objectName().toStdString() + "' cut");
        }
    }
    return coupes;
}

// The tab bars of stacked docks that cut or scroll their titles.
std::vector<std::string> OngletsCoupes(QWidget& fenetre)
{
    std::vector<std::string> coupes;
    for (QTabBar* onglets : fenetre.findChildren<QTabBar*>())
        if (onglets->isVisibleTo(&fenetre) && onglets->sizeHint().width() > onglets->width())
            for (int i = 0; i < onglets->count(); ++i)
                coupes.push_back(onglets->tabText(i).toStdString() + " in a tab bar of "
                    + std::to_string(onglets->width()) + " pixels that needs "
                    + std::to_string(onglets->sizeHint().width()));
    return coupes;
}

// The docked bars too narrow for their caption beside their title buttons,
// or for the buttons they hold.
std::vector<std::string> DocksEtroits(QWidget& fenetre)
{
    std::vector<std::string> etroits;
    for (QDockWidget* dock : fenetre.findChildren<QDockWidget*>()) {
        // A dock stacked behind another's tab is put outside the window.
        if (!dock->isVisibleTo(&fenetre) || dock->isFloating()
            || !QRect(dock->mapTo(&fenetre, QPoint(0, 0)), dock->size()).intersects(fenetre.rect()))
            continue;
        const std::string nom = dock->windowTitle().toStdString() + " (" + dock->objectName().toStdString() + ")";
        const QStyle* style = dock->style();
        int besoin = dock->fontMetrics().horizontalAdvance(dock->windowTitle())
            + 2 * style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock)
            + 2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, dock);
        for (auto* bouton : dock->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (bouton->isVisibleTo(dock))
                besoin += bouton->width();
        if (dock->width() < besoin)
            etroits.push_back(nom + ": " + std::to_string(dock->width()) + " pixels for a caption that needs "
                + std::to_string(besoin));
        if (QWidget* contenu = dock->widget())
            for (QAbstractButton* bouton : contenu->findChildren<QAbstractButton*>())
                if (bouton->isVisibleTo(contenu)
                    && !dock->rect().contains(QRect(bouton->mapTo(dock, QPoint(0, 0)), bouton->size())))
                    etroits.push_back(nom + ": button '" + bouton->objectName().toStdString() + "' cut");
    }
    return etroits;
}

// The ladder column titles that the header band over the visible rungs
// does not draw whole.
std::vector<std::string> TitresCoupes(QWidget& fenetre)
{
    std::vector<std::string> coupes;
    for (CIhmLdEditView* vue : fenetre.findChildren<CIhmLdEditView*>()) {
        if (!vue->isVisibleTo(&fenetre))
            continue;
        CTextesPeints bande;
        {
            QPainter painter(&bande);
            CDC dc(painter);
            vue->GetFond().DrawEnTete(dc);
        }
        for (int c = 0; c < GFX_LD_NB_COLONNES; ++c) {
            const QString titre = QString::fromLatin1(vue->GetFond().GetTitreColonne(c).c_str());
            if (!bande.Contient(titre))
                coupes.push_back(titre.toStdString() + " in a column of "
                    + std::to_string(vue->GetFond().GetLargeurColonne(c)) + " pixels");
        }
    }
    return coupes;
}

class BarresTailleTest : public ProgrammeTest,
                         public ::testing::WithParamInterface<std::tuple<bool, QSize>> {
};

TEST_P(BarresTailleTest, EveryBarShowsWholeInEditionAndSimulation)
{
    const auto [ladder, taille] = GetParam();
    ASSERT_TRUE(Start());
    CIhmMainFrame* cadre = Frame();
    cadre->resize(taille);
    cadre->show();
    ProcessEvents();
    // Without a document.
    EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{});

    ASSERT_NE(NewProject({}, ladder), nullptr);
    if (QMdiSubWindow* fenetre = cadre->GetZoneMdi()->activeSubWindow())
        fenetre->showMaximized();
    ProcessEvents();
    EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{}) << "edition";

    EXPECT_EQ(TitresCoupes(*cadre), std::vector<std::string>{}) << "edition";
    EXPECT_EQ(OngletsCoupes(*cadre), std::vector<std::string>{}) << "edition";

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{}) << "simulation";
    EXPECT_EQ(TitresCoupes(*cadre), std::vector<std::string>{}) << "simulation";
    EXPECT_EQ(OngletsCoupes(*cadre), std::vector<std::string>{}) << "simulation";
    ASSERT_TRUE(Run(kEdition));
}

INSTANTIATE_TEST_SUITE_P(Tailles, BarresTailleTest,
    ::testing::Combine(::testing::Bool(), ::testing::Values(QSize(1120, 800), QSize(1024, 768))),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Ladder" : "Fbd") + "_"
            + std::to_string(std::get<1>(info.param).width());
    });

// A ladder project with the refresh period shown (the simulation bar then
// takes a row of its own, which edition gives back) and bars of buttons in
// simulation: the group bar and the status bar along the frame's bottom
// keep their height, in sight within the document area, after each change
// of mode through the main bar's mode buttons.
class BarresBasTest : public ProgrammeTest, public ::testing::WithParamInterface<QSize> {
};

TEST_P(BarresBasTest, TheLadderFramesBottomBarsKeepTheirHeightThroughModeChanges)
{
    const std::filesystem::path projet = Folder() / "ladder.qy2";
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "ladder.qy2", projet);
    ASSERT_TRUE(Start({QString::fromStdString(projet.string())}));
    AppSettings().m_bAffichePeriode = true;
    CIhmMainFrame* cadre = Frame();
    cadre->resize(GetParam());
    cadre->show();
    CIhmLdEditFrame* ld = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*cadre->GetZoneMdi(), ld, vue, doc));
    cadre->GetZoneMdi()->activeSubWindow()->showMaximized();
    auto* principale = qobject_cast<CIhmQ2BarMain*>(cadre->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(principale, nullptr);
    QWidget* zone = cadre->GetZoneMdi()->viewport();
    const auto entiere = [&](QToolBar* barre) -> std::string {
        if (!barre || !barre->isVisibleTo(ld))
            return "hidden";
        const QRect place(barre->mapTo(zone, QPoint(0, 0)), barre->size());
        if (barre->height() < CIhmQ2BarStatus::kHauteur || !zone->rect().contains(place))
            return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + std::to_string(place.width())
                + "x" + std::to_string(place.height()) + " in an area of " + std::to_string(zone->width()) + "x"
                + std::to_string(zone->height());
        return "whole";
    };
    const auto verifier = [&](const std::string& quand) {
        ProcessEvents();
        EXPECT_EQ(entiere(ld->GetBarreStatus()), "whole") << "status bar, " << quand;
        if (doc->GetMode() == IIhmProjetDoc::kEdition) {
            EXPECT_EQ(entiere(ld->GetBarreGroupes()), "whole") << "group bar, " << quand;
        }
    };
    verifier("opened");
    for (int tour = 1; tour <= 2; ++tour) {
        const std::string n = " " + std::to_string(tour);
        QTest::mouseClick(principale->GetItem(CIhmQ2BarMain::ID_SIMULATION), Qt::LeftButton);
        ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(messages.Textes());
        verifier("simulation" + n);
        QTest::mouseClick(principale->GetItem(CIhmQ2BarMain::ID_EDITION), Qt::LeftButton);
        ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
        verifier("edition" + n);
    }
}

INSTANTIATE_TEST_SUITE_P(Tailles, BarresBasTest, ::testing::Values(QSize(1120, 800), QSize(1024, 768)),
    [](const auto& info) { return std::to_string(info.param.width()); });

// ctest runs this test again on a 1024 x 768 screen (program/tests/ecran-1024x768.json);
// on any other screen it has nothing to show.
class PetitEcranTest : public ProgrammeTest {
};

TEST_F(PetitEcranTest, AWindowFillingTheScreenHoldsALadderFrameWithItsBarsAndTitles)
{
    ASSERT_TRUE(Start());
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (ecran->size() != QSize(1024, 768))
        GTEST_SKIP() << "needs a 1024 x 768 screen";
    CIhmMainFrame* cadre = Frame();
    ProcessEvents();
    EXPECT_TRUE(ecran->availableGeometry().contains(cadre->frameGeometry()));
    // The simulation bar with its sentence and both numbers.
    AppSettings().m_bAffichePeriode = true;

    for (const bool ladder : {true, false}) {
        ASSERT_NE(NewProject({}, ladder), nullptr);
        ProcessEvents();
        EXPECT_TRUE(ecran->availableGeometry().contains(cadre->frameGeometry())) << "ladder " << ladder;
        EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{}) << "ladder " << ladder;
        EXPECT_EQ(TitresCoupes(*cadre), std::vector<std::string>{}) << "ladder " << ladder;
        EXPECT_EQ(OngletsCoupes(*cadre), std::vector<std::string>{}) << "ladder " << ladder;
        const QRect fenetre = cadre->frameGeometry();
        ASSERT_TRUE(Run(kSimulation));
        ProcessEvents();
        EXPECT_EQ(cadre->frameGeometry(), fenetre) << "simulation, ladder " << ladder;
        EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{}) << "simulation, ladder " << ladder;
        EXPECT_EQ(TitresCoupes(*cadre), std::vector<std::string>{}) << "simulation, ladder " << ladder;
        EXPECT_EQ(OngletsCoupes(*cadre), std::vector<std::string>{}) << "simulation, ladder " << ladder;
        // A narrower window runs the bars' items in more rows, every one
        // still within its bar.
        cadre->resize(700, cadre->height());
        ProcessEvents();
        EXPECT_EQ(cadre->width(), 700) << "ladder " << ladder;
        EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{}) << "700 pixels wide, ladder " << ladder;
        auto* simu = qobject_cast<CIhmQ2ToolBar*>(cadre->GetBarre(CIhmMainFrame::ID_BARRE_SIMU));
        ASSERT_NE(simu, nullptr);
        EXPECT_GT(simu->GetRangees(), 1);
        ASSERT_TRUE(Run(kEdition));
        cadre->setGeometry(cadre->geometry().adjusted(0, 0, fenetre.width() - cadre->frameGeometry().width(), 0));
        ProcessEvents();
        EXPECT_TRUE(ecran->availableGeometry().contains(cadre->frameGeometry())) << "edition, ladder " << ladder;
    }
}

// Fenêtre > Mosaïque in a ladder simulation sets the rungs' window and the
// front panel, which keeps its size, side by side: the main window keeps its
// size and stays on the screen, and the area scrolls to what its tiles
// cannot hold.
TEST_F(PetitEcranTest, TilingTheWindowsOfALadderSimulationKeepsTheMainWindowOnTheScreen)
{
    ASSERT_TRUE(Start());
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (ecran->size() != QSize(1024, 768))
        GTEST_SKIP() << "needs a 1024 x 768 screen";
    CIhmMainFrame* cadre = Frame();
    ASSERT_NE(NewProject({}, true), nullptr);
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    const QRect fenetre = cadre->frameGeometry();
    ASSERT_TRUE(ecran->availableGeometry().contains(fenetre));
    ASSERT_GE(cadre->GetZoneMdi()->subWindowList().size(), 2);
    ASSERT_TRUE(ChoisirMenu(kIdsPopFenetre, kMosaique));
    ProcessEvents();
    EXPECT_EQ(cadre->frameGeometry(), fenetre);
    for (QMdiSubWindow* document : cadre->GetZoneMdi()->subWindowList())
        EXPECT_FALSE(document->isMaximized()) << document->windowTitle().toStdString();
}

// A ladder project opened again, through File > Ouvrir and through the list of
// recent files, in a window of each size: the element bars beside the rungs
// take the room their captions and buttons need, as in a new project, in
// edition, in simulation and after a visit to each view.
class DocksRouvertsTest : public ProgrammeTest, public ::testing::WithParamInterface<QSize> {
};

TEST_P(DocksRouvertsTest, TheBarsOfAReopenedLadderProjectShowTheirCaptionsWhole)
{
    constexpr uint32_t kOuvrir = 57601;
    constexpr uint32_t kFermer = 57602;
    constexpr uint32_t kEnregistrerSous = 57604;
    constexpr uint32_t kRecent1 = 57616;
    constexpr uint32_t kIdsPopFichier = 35092;
    ASSERT_TRUE(Start());
    CIhmMainFrame* cadre = Frame();
    cadre->resize(GetParam());
    cadre->show();
    ASSERT_NE(NewProject({}, true), nullptr);
    // A contact and a coil: the simulation has bars of buttons too.
    CIhmLdEditFrame* ld = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*cadre->GetZoneMdi(), ld, vue, doc));
    ProcessEvents();
    for (const auto& [lettre, colonne] : {std::pair('I', 0), std::pair('Q', int(LD_COLONNE_BOBINE))})
        ASSERT_NO_FATAL_FAILURE(DeposerElementLd(
            *ld, *vue, doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), 0)), colonne, 0));
    const std::filesystem::path chemin = Folder() / "Q2User" / "barres.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(ChoisirMenu(kIdsPopFichier, kEnregistrerSous));
    const auto verifier = [&](const std::string& quand) {
        ProcessEvents();
        ASSERT_NE(cadre->GetZoneMdi()->activeSubWindow(), nullptr) << quand;
        cadre->GetZoneMdi()->activeSubWindow()->showMaximized();
        ProcessEvents();
        EXPECT_EQ(DocksEtroits(*cadre), std::vector<std::string>{}) << quand;
        EXPECT_EQ(OngletsCoupes(*cadre), std::vector<std::string>{}) << quand;
        EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{}) << quand;
    };
    verifier("new");
    for (const uint32_t ouverture : {kOuvrir, kRecent1, kOuvrir}) {
        ASSERT_TRUE(ChoisirMenu(kIdsPopFichier, kFermer));
        ASSERT_EQ(cadre->GetZoneMdi()->activeSubWindow(), nullptr);
        if (ouverture == kOuvrir)
            AnswerNextFileDialog(chemin);
        ASSERT_TRUE(ChoisirMenu(kIdsPopFichier, ouverture));
        const std::string quand = ouverture == kOuvrir ? "opened" : "opened from the recent list";
        verifier(quand);
        ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
        verifier(quand + ", simulation");
        ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kEdition));
        verifier(quand + ", edition again");
        for (const uint32_t vue : {33113u, 33114u, 32918u}) {
            ASSERT_TRUE(Run(vue));
            verifier(quand + ", view " + std::to_string(vue));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tailles, DocksRouvertsTest, ::testing::Values(QSize(1400, 1000), QSize(1024, 768)),
    [](const auto& info) { return std::to_string(info.param.width()); });

// A new ladder project in the main window as the tests keep it (four fifths
// of the screen, the whole of a 1024 x 768 one) on a 1024 x 768 or a
// 1400 x 1000 screen (ctest runs it on both, program/tests/ecran-*.json):
// the tabs of the bars stacked beside the rungs (the coherence and search
// bars; the element bars show only in a run) show their titles whole after a
// simulation and back, again after a second one, and after the
// project is saved, closed and opened again.
class OngletsApresSimulationTest : public ProgrammeTest {
};

TEST_F(OngletsApresSimulationTest, TheStackedBarsKeepTheirTabTitlesWholeThroughSimulationAndReopen)
{
    ASSERT_TRUE(Start());
    const QSize ecran = QGuiApplication::primaryScreen()->size();
    if (ecran.width() < 1024 || ecran.height() < 768)
        GTEST_SKIP() << "needs a screen of 1024 x 768 or more";
    CIhmMainFrame* cadre = Frame();
    ASSERT_NE(NewProject("Q2M12TDD", true), nullptr);
    ProcessEvents();
    const auto onglets = [&](const std::string& quand) {
        ProcessEvents();
        std::vector<std::string> titres;
        for (QTabBar* barre : cadre->findChildren<QTabBar*>())
            if (barre->isVisibleTo(cadre))
                for (int i = 0; i < barre->count(); ++i)
                    titres.push_back(barre->tabText(i).toStdString());
        EXPECT_NE(std::find(titres.begin(), titres.end(), "Cohérence du programme"), titres.end())
            << quand << ::testing::PrintToString(titres);
        EXPECT_EQ(OngletsCoupes(*cadre), std::vector<std::string>{}) << quand;
    };
    onglets("new");
    for (int fois = 1; fois <= 2; ++fois) {
        ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
        ProcessEvents();
        ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kEdition));
        onglets("back from simulation " + std::to_string(fois));
    }
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "onglets.qy2"));
    onglets("reopened");
    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
    ProcessEvents();
    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kEdition));
    onglets("reopened, back from simulation");
}

// Mode > Simulation, chosen in the menu bar, in a window too narrow for the
// main bar and the simulation bar side by side: the simulation bar takes a
// row of its own below the main bar, where the dock area squeezed it beside
// the main bar to its widest slot, in more rows than it needs (3 at 800
// pixels, 5 at 640); the top of the window is as tall as its bars, every item
// shows whole, and a click on Pause reaches the simulator. Back in edition the
// top is as it was; in a window wide enough the two bars share a row.
class BarreSimuRangeeTest : public ProgrammeTest,
                            public ::testing::WithParamInterface<std::tuple<int, bool, int, int>> {
};

TEST_P(BarreSimuRangeeTest, TheSimulationBarTakesARowOfItsOwnWhenBothBarsDoNotFitSideBySide)
{
    const auto [largeur, periode, rangeesPrincipale, rangeesSimu] = GetParam();
    ASSERT_TRUE(Start());
    AppSettings().m_bAffichePeriode = periode;
    CIhmMainFrame* cadre = Frame();
    cadre->show();
    CIhmProjetDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    auto* principale = qobject_cast<CIhmQ2ToolBar*>(cadre->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    auto* simu = qobject_cast<CIhmQ2ToolBar*>(cadre->GetBarre(CIhmMainFrame::ID_BARRE_SIMU));
    ASSERT_NE(principale, nullptr);
    ASSERT_NE(simu, nullptr);
    // The top of the window ends with its lowest bar.
    const auto basDesBarres = [cadre] {
        int bas = cadre->menuBar()->geometry().bottom();
        for (QToolBar* barre : cadre->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (barre->isVisible() && cadre->toolBarArea(barre) == Qt::TopToolBarArea)
                bas = std::max(bas, barre->geometry().bottom());
        return bas;
    };
    cadre->resize(largeur, cadre->height());
    ProcessEvents();
    ASSERT_EQ(cadre->width(), largeur);
    const int hauteurEdition = cadre->GetZoneMdi()->y();
    EXPECT_EQ(hauteurEdition, basDesBarres() + 1);

    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
    ProcessEvents();
    EXPECT_EQ(principale->GetRangees(), rangeesPrincipale);
    EXPECT_EQ(simu->GetRangees(), rangeesSimu);
    EXPECT_EQ(simu->x(), 0);
    EXPECT_GT(simu->y(), principale->geometry().bottom());
    EXPECT_EQ(cadre->GetZoneMdi()->y(), basDesBarres() + 1);
    EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{});
    auto* pause = qobject_cast<CIhmQ2Button*>(simu->GetItem(CIhmQ2BarSimu::ID_PAUSE));
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->isVisibleTo(cadre));
    QTest::mouseClick(pause, Qt::LeftButton, {}, pause->GetForme().boundingRect().center());
    ProcessEvents();
    EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuPause);

    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kEdition));
    ProcessEvents();
    EXPECT_EQ(cadre->GetZoneMdi()->y(), hauteurEdition);

    cadre->resize(1500, cadre->height());
    ProcessEvents();
    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
    ProcessEvents();
    EXPECT_EQ(simu->y(), principale->y()) << "1500 pixels wide";
    EXPECT_EQ(simu->GetRangees(), 1);
    EXPECT_EQ(principale->GetRangees(), 1);
    EXPECT_EQ(ElementsCoupes(*cadre), std::vector<std::string>{});
    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kEdition));
}

// The width of the window, the refresh period shown or not, and the rows that
// the main bar and the simulation bar take.
INSTANTIATE_TEST_SUITE_P(Largeurs, BarreSimuRangeeTest,
    ::testing::Values(std::make_tuple(800, false, 1, 1), std::make_tuple(640, false, 2, 1),
        std::make_tuple(800, true, 1, 1), std::make_tuple(640, true, 2, 2)),
    [](const auto& info) {
        return std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Periode" : "");
    });

} // namespace
