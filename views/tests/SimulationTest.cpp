// Mode > Simulation in the running program: a NOT-gate program drawn on the
// sheet is compiled, loaded into the FBD simulator and run; the live values
// reach the sheet's blocks, pause and single step hold and advance the run,
// and leaving brings the document back to edition.
#include "FeuilleFbdEssai.h"
#include "LatenceBoucle.h"

#include "editviews/IhmEditView.h"
#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"

#include "docs/ProjetDocApp.h"
#include "bars/BarMain.h"
#include "bars/BarStatus.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"

#include "abi/ProgLoad.h"
#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgParam.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"
#include "parampages/IhmParamFbdTempos.h"
#include "parampages/IhmParamPropSheet.h"

#include <QMdiArea>
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QTest>

#include <chrono>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812, kPauseRun = 32983, kUnPas = 1296, kRunModule = 32926,
                  kStopModule = 32927, kReprendre = 32984, kUnPasMenu = 32985, kMaintien = 32891 };

class SimulationTest : public FeuilleFbdEssai {};

} // namespace

TEST_F(SimulationTest, ANotGateRunsInTheSimulatorAndItsOutputIsOnOnTheSheet)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(true);

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuMarche);
    EXPECT_TRUE(doc->GetMonitor().IsVivant());
    EXPECT_TRUE(messages.calls.empty());
    // The input is off: the NOT's output, and the output block, are on.
    CFctBase* blocNon = non->GetBloc();
    ASSERT_NE(blocNon, nullptr);
    EXPECT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    EXPECT_TRUE(IsEnabled(kPauseRun));
    // The status bar offers the recorder's button during the simulation.
    CIhmQ2BarStatus* etat = cadre->GetBarreStatus();
    ASSERT_NE(etat, nullptr);
    auto* magneto = qobject_cast<QAbstractButton*>(etat->GetItem(CIhmQ2BarStatus::ID_MAGNETO));
    ASSERT_NE(magneto, nullptr);
    EXPECT_TRUE(magneto->isVisibleTo(etat));
    // It stands pressed while the recorder shows: its clicks hide and show
    // the recorder, and the recorder closed by its own box releases it.
    auto* enregistreur = Frame()->findChild<QDockWidget*>("59628");
    ASSERT_NE(enregistreur, nullptr);
    EXPECT_TRUE(enregistreur->isVisible());
    EXPECT_TRUE(magneto->isChecked());
    QTest::mouseClick(magneto, Qt::LeftButton, {}, magneto->rect().center());
    EXPECT_FALSE(enregistreur->isVisible());
    EXPECT_FALSE(magneto->isChecked());
    QTest::mouseClick(magneto, Qt::LeftButton, {}, magneto->rect().center());
    EXPECT_TRUE(enregistreur->isVisible());
    EXPECT_TRUE(magneto->isChecked());
    enregistreur->close();
    EXPECT_TRUE(WaitFor([&] { return !magneto->isChecked(); }));
    QTest::mouseClick(magneto, Qt::LeftButton, {}, magneto->rect().center());
    EXPECT_TRUE(enregistreur->isVisible());

    // The front panel shows with the simulated module's LCD; a click on OK
    // is sent to the simulator, whose menu then changes the LCD.
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    // In its own frame, inside the MDI window that bears its title.
    ASSERT_NE(qobject_cast<CIhmFaceAvantFrame*>(face->parentWidget()), nullptr);
    QWidget* fenetreFace = face->parentWidget()->parentWidget();
    EXPECT_TRUE(fenetreFace->isVisible());
    EXPECT_EQ(fenetreFace->windowTitle(), "Face Avant");
    ASSERT_TRUE(WaitFor([&] { return Lcd().find_first_not_of(" |") != std::string::npos; })) << Lcd();
    const std::string avant = Lcd();
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center();
    QTest::mousePress(face, Qt::LeftButton, {}, ok);
    EXPECT_EQ(face->GetDernierEnvoi(), FA_TOUCHE_OK);
    QTest::mouseRelease(face, Qt::LeftButton, {}, ok);
    EXPECT_EQ(face->GetDernierEnvoi(), 0);
    EXPECT_TRUE(WaitFor([&] { return Lcd() != avant; })) << avant;
    EXPECT_FALSE(face->Rendre().isNull());

    // Pause freezes the cycles; a single step runs one.
    ASSERT_TRUE(Run(kPauseRun));
    EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuPause);
    EXPECT_TRUE(doc->GetMonitor().IsFige());
    const uint32_t passes = doc->GetMonitor().GetCompteur();
    ASSERT_TRUE(Run(kUnPas));
    EXPECT_TRUE(WaitFor([&] { return doc->GetMonitor().GetCompteur() > passes; }));
    EXPECT_TRUE(doc->GetMonitor().IsFige());
    EXPECT_TRUE(doc->GetMonitor().IsVivant());
    ASSERT_TRUE(Run(kPauseRun));
    EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuMarche);
    EXPECT_TRUE(messages.calls.empty());

    // Back to edition: the thread ends and the live values go; no parameter
    // was changed during the run, so nothing is asked.
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(doc->GetMonitor().IsVivant());
    EXPECT_FALSE(magneto->isVisibleTo(etat));
    EXPECT_EQ(blocNon->GetSortie(0)->nValeur, 0u);
    EXPECT_FALSE(fenetreFace->isVisible());
    EXPECT_EQ(Lcd().find_first_not_of(" |"), std::string::npos);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A module whose code byte announces mixed inputs but whose description
// gives none as analogue (its six inputs are all discrete): the simulated
// main screen shows all six, none taken for an analogue input.
TEST_F(SimulationTest, TheMainScreenShowsEveryDiscreteInputOfTheModule)
{
    Ouvrir("Q2M10RAD");
    ProgrammeNon(true);
    ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_NE(FaceAvant(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return FaceAvant()->GetLigne(0).substr(8, 6) == "123456"; })) << Lcd();
    EXPECT_EQ(FaceAvant()->GetLigne(0).substr(14, 2), "  ") << Lcd();
    ASSERT_TRUE(Run(kEdition));
}

// Pause, single steps and run chosen in the Simulation menu: the window
// answers within a quarter of a second all along, each step runs one cycle
// of the program on the simulated module, and the run goes on afterwards.
TEST_F(SimulationTest, PauseStepsAndRunFromTheMenuKeepTheWindowAnsweringAndStepOneCycleEach)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(true);
    CLatenceBoucle latence;
    ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_LT(latence.EcartMax(), kLatenceMax) << latence.EcartBrut().count() << " ms by the clock";
    CFctBase* blocNon = non->GetBloc();
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    CIhmMonitorThread& thread = doc->GetMonitor();
    latence.Reprendre();

    // Paused: the rounds freeze at once, and the simulated module stops.
    ASSERT_TRUE(ChoisirMenu(IDS_POP_SIMULATION, kPauseRun));
    EXPECT_LT(latence.EcartMax(), kLatenceMax);
    EXPECT_TRUE(thread.IsFige());
    ASSERT_TRUE(WaitFor([&] { return doc->GetEtatCible() == IHM_ETAT_STOP; }));

    // The input held on while paused: the gate's output does not follow
    // until a step runs the program once.
    Cliquer(PinDe(entree, GFX_PIN_SORTIE));
    AnswerNextDialog<CIhmDlgForcagePermanent>([](CIhmDlgForcagePermanent& dialogue) {
        dialogue.GetRadios()->button(1)->click();
        dialogue.accept();
    });
    ASSERT_TRUE(Run(kMaintien));
    EXPECT_EQ(Valeur(blocNon, 0), 1u);
    for (int pas = 0; pas < 3; ++pas) {
        SCOPED_TRACE(pas);
        latence.Reprendre();
        const uint32_t tours = thread.GetTours();
        ASSERT_TRUE(ChoisirMenu(IDS_POP_SIMULATION, kUnPasMenu));
        EXPECT_LT(latence.EcartMax(), kLatenceMax) << latence.EcartBrut().count() << " ms by the clock";
        // The simulated module runs again, for one cycle.
        ASSERT_TRUE(WaitFor([&] { return !thread.PasEnAttente() && doc->GetEtatCible() == PROGLOAD_RUN; }));
        EXPECT_EQ(thread.GetTours(), tours + 1);
        EXPECT_EQ(Valeur(blocNon, 0), 0u);
        EXPECT_TRUE(thread.IsFige());
        EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuPause);
        EXPECT_LT(latence.EcartMax(), kLatenceMax) << latence.EcartBrut().count() << " ms by the clock";
    }

    // Run: the rounds go on.
    latence.Reprendre();
    ASSERT_TRUE(ChoisirMenu(IDS_POP_SIMULATION, kReprendre));
    EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuMarche);
    ASSERT_TRUE(WaitForRounds(*doc, 3));
    EXPECT_EQ(doc->GetEtatCible(), PROGLOAD_RUN);
    EXPECT_LT(latence.EcartMax(), kLatenceMax) << latence.EcartBrut().count() << " ms by the clock";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(SimulationTest, StopAndRunModuleStopAndRestartTheSimulatedModule)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(false);
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    CFctBase* blocNon = non->GetBloc();
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    QAction* run = Frame()->Commande(kRunModule);
    QAction* stop = Frame()->Commande(kStopModule);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_TRUE(run->isChecked());
    EXPECT_FALSE(stop->isChecked());
    // The main bar's link animation turns while the simulated module runs.
    auto* barre = qobject_cast<CIhmQ2BarMain*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(barre, nullptr);
    CIhmAnimationComm* animation = barre->GetAnimation();
    const auto tourne = [&](bool enCours) {
        return WaitFor([&] {
            ProcessEvents();
            return animation->IsEnCours() == enCours;
        });
    };
    EXPECT_TRUE(tourne(true));

    // STOP: the simulated module stops, and the marks and the animation
    // follow it.
    ASSERT_TRUE(Run(kStopModule));
    EXPECT_TRUE(WaitFor([&] {
        ProcessEvents();
        return doc->GetEtatCible() == IHM_ETAT_STOP && stop->isChecked();
    }));
    EXPECT_FALSE(run->isChecked());
    EXPECT_TRUE(tourne(false));
    EXPECT_EQ(animation->GetImage(), 0);
    // RUN starts it again, its program from the start.
    ASSERT_TRUE(Run(kRunModule));
    EXPECT_TRUE(WaitFor([&] {
        ProcessEvents();
        return doc->GetEtatCible() == PROGLOAD_RUN && run->isChecked();
    }));
    EXPECT_TRUE(tourne(true));
    EXPECT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    // Paused, neither can be used, and the animation stands still.
    ASSERT_TRUE(Run(kPauseRun));
    EXPECT_FALSE(IsEnabled(kRunModule));
    EXPECT_FALSE(IsEnabled(kStopModule));
    EXPECT_TRUE(tourne(false));
    ASSERT_TRUE(Run(kPauseRun));
    EXPECT_TRUE(tourne(true));
    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(animation->IsEnCours());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(SimulationTest, TheFrontPanelKeysMakeTheKeyByte)
{
    Ouvrir();
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation);
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    // The right button on SHIFT presses SHIFT and OK together.
    const QPoint shift = CIhmFaceAvantView::RectTouche(FA_TOUCHE_SHIFT).center();
    QTest::mousePress(face, Qt::RightButton, {}, shift);
    EXPECT_EQ(face->GetDernierEnvoi(), 0x03);
    QTest::mouseRelease(face, Qt::RightButton, {}, shift);
    EXPECT_EQ(face->GetDernierEnvoi(), 0);
    // Shift held and Up pressed: 0x09; an auto-repeat sends nothing more.
    QKeyEvent shiftBas(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(face, &shiftBas);
    QKeyEvent haut(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    QCoreApplication::sendEvent(face, &haut);
    EXPECT_EQ(face->GetDernierEnvoi(), 0x09);
    QKeyEvent hautRelache(QEvent::KeyRelease, Qt::Key_Up, Qt::ShiftModifier);
    QCoreApplication::sendEvent(face, &hautRelache);
    EXPECT_EQ(face->GetDernierEnvoi(), 0x01);
    QKeyEvent repetition(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier, QString(), true);
    QCoreApplication::sendEvent(face, &repetition);
    EXPECT_EQ(face->GetDernierEnvoi(), 0x01);
    EXPECT_EQ(BitToucheClavier(Qt::Key_A), 0);
    ASSERT_TRUE(Run(kEdition));
}

// Over a key that reaches the simulator the cursor is the hand of picture
// 305, pressing (306) while a button holds the key; elsewhere the arrow.
TEST_F(SimulationTest, TheFrontPanelsCursorIsAHandOverAKeyPressingWhileItIsHeld)
{
    Ouvrir();
    ASSERT_TRUE(Run(kSimulation));
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    const auto curseur = [face](uint32_t id) {
        const GfxImage image = LoadBitmapResource(id);
        return image && face->testAttribute(Qt::WA_SetCursor) && face->cursor().shape() == Qt::BitmapCursor
            && face->cursor().pixmap().toImage() == QPixmap::fromImage(*image).toImage();
    };
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center();
    const QPoint shift = CIhmFaceAvantView::RectTouche(FA_TOUCHE_SHIFT).center();
    const QPoint haut = CIhmFaceAvantView::RectTouche(FA_TOUCHE_HAUT).center();
    QTest::mouseMove(face, ok);
    EXPECT_TRUE(curseur(305));
    QTest::mousePress(face, Qt::LeftButton, {}, ok);
    EXPECT_TRUE(curseur(306));
    QTest::mouseRelease(face, Qt::LeftButton, {}, ok);
    EXPECT_TRUE(curseur(305));
    QTest::mouseMove(face, QPoint(4, 4));
    EXPECT_EQ(face->cursor().shape(), Qt::ArrowCursor);
    // The right button presses SHIFT and OK over those keys only.
    QTest::mousePress(face, Qt::RightButton, {}, haut);
    EXPECT_FALSE(curseur(306));
    QTest::mouseRelease(face, Qt::RightButton, {}, haut);
    QTest::mousePress(face, Qt::RightButton, {}, shift);
    EXPECT_TRUE(curseur(306));
    QTest::mouseRelease(face, Qt::RightButton, {}, shift);
    EXPECT_TRUE(curseur(305));
    EXPECT_EQ(face->GetDernierEnvoi(), 0);
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(SimulationTest, TheFrontPanelZoomsWithItsFrameAndKeys)
{
    Ouvrir();
    ASSERT_TRUE(Run(kSimulation));
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    auto* fenetre = qobject_cast<QMdiSubWindow*>(face->parentWidget()->parentWidget());
    ASSERT_NE(fenetre, nullptr);
    Frame()->GetZoneMdi()->setActiveSubWindow(fenetre);
    ProcessEvents();
    // Activated, the panel gives the main frame its view kind.
    EXPECT_EQ(Frame()->GetKindVueActive(), IIhmMainFrame::kVueFaceAvant);
    // It cannot be maximised, resized or closed from its window.
    EXPECT_FALSE(fenetre->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(fenetre->minimumSize(), fenetre->maximumSize());
    for (QAction* action : fenetre->systemMenu()->actions())
        EXPECT_FALSE(action->isVisible() && action->shortcut() == QKeySequence(QKeySequence::Close));
    EXPECT_FALSE(fenetre->close());
    const QSize normale = face->size();
    // 150 % through the Zoom menu: the face and its frame grow by half, and
    // a key is hit where the larger picture shows it.
    ASSERT_TRUE(Run(32947));
    EXPECT_EQ(face->size(), QSize(normale.width() * 3 / 2, normale.height() * 3 / 2));
    EXPECT_EQ(fenetre->size(), face->size().grownBy(fenetre->contentsMargins()));
    EXPECT_EQ(face->Rendre().size(), face->size());
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center() * 3 / 2;
    QTest::mousePress(face, Qt::LeftButton, {}, ok);
    EXPECT_EQ(face->GetDernierEnvoi(), FA_TOUCHE_OK);
    QTest::mouseRelease(face, Qt::LeftButton, {}, ok);
    // 50 %, and back to 100 %.
    ASSERT_TRUE(Run(32952));
    EXPECT_EQ(face->size(), QSize(normale.width() / 2, normale.height() / 2));
    ASSERT_TRUE(Run(32949));
    EXPECT_EQ(face->size(), normale);
    // The panel offers no other zoom.
    EXPECT_FALSE(IsEnabled(32948));
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(SimulationTest, TheFrontPanelsIconRowIsTheIconBarSwitchedByTheModulesIconWord)
{
    Ouvrir();
    ASSERT_TRUE(Run(kSimulation));
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    const CGfxIconeBar& barre = face->GetBarreIcones();
    ASSERT_EQ(barre.GetNbIcones(), 25u);
    // The module's menu, entered with its OK key, lights some icons; the
    // bar shows exactly those.
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center();
    QTest::mousePress(face, Qt::LeftButton, {}, ok);
    QTest::mouseRelease(face, Qt::LeftButton, {}, ok);
    ASSERT_TRUE(WaitFor([&] { return (face->GetIcones() & 0x1FFFFFF) != 0; })) << std::hex << face->GetIcones();
    const uint32_t icones = face->GetIcones();
    uint32_t allume = 32;
    for (uint32_t i = 0; i < 25; ++i) {
        EXPECT_EQ(barre.GetEtat(i), (icones >> i) & 1) << "icon " << i;
        if ((icones >> i & 1) && allume == 32)
            allume = i;
    }
    ASSERT_LT(allume, 25u) << std::hex << icones;
    // Its picture is drawn in its place in the row, and is gone once the
    // display is blanked on the way back to edition.
    const auto sombres = [&] {
        const QImage image = face->Rendre();
        const CRect r = barre.GetRectLogique();
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                n += qGray(image.pixel(x, y)) < 60;
        return n;
    };
    EXPECT_GT(sombres(), 20);
    // The row stands on its white strip, not on the display's glass.
    {
        const QImage image = face->Rendre();
        const CRect r = barre.GetRectLogique();
        int blancs = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                blancs += image.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_GT(blancs, (r.right - r.left) * (r.bottom - r.top) / 2);
    }
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(barre.GetEtat(allume), 0u);
    EXPECT_EQ(sombres(), 0);
}

TEST_F(SimulationTest, TheEscKeyBlockReadsOneWhileEscIsHeldWithTheKeysGivenToTheProgram)
{
    Ouvrir();
    // The ESC key block driving the first output, beside a display block
    // (always enabled) that gives the display screen something to show.
    ASSERT_NE(Bloc(7, CPoint(120, 240)), nullptr);
    CGfxFonction* esc = Bloc(54, CPoint(120, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(320, 100));
    ASSERT_TRUE(esc && sortie);
    sortie->GetBloc()->SetParamMot(0, 1);
    ASSERT_NE(Lier(esc, sortie), nullptr);
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    CFctBase* bloc = esc->GetBloc();
    // Keys pressed together on the keyboard (Shift is ESC, Return OK, Right
    // B), held until the module took them and two more cycles ran (fewer
    // than its key repeat), then released likewise.
    const auto prises = [&] {
        ASSERT_TRUE(WaitFor([&] { return !doc->GetMonitor().TouchesEnAttente(); }));
        ASSERT_TRUE(WaitForRounds(*doc, 2));
    };
    const auto appuyer = [&](std::initializer_list<Qt::Key> touches) {
        for (Qt::Key t : touches) {
            QKeyEvent bas(QEvent::KeyPress, t, Qt::NoModifier);
            QCoreApplication::sendEvent(face, &bas);
        }
        prises();
    };
    const auto relacher = [&](std::initializer_list<Qt::Key> touches) {
        for (Qt::Key t : touches) {
            QKeyEvent haut(QEvent::KeyRelease, t, Qt::NoModifier);
            QCoreApplication::sendEvent(face, &haut);
        }
        prises();
    };

    // On the menus the keys are the menus': ESC held leaves the block at 0.
    appuyer({Qt::Key_Shift});
    EXPECT_EQ(Valeur(bloc, 0), 0u);
    relacher({Qt::Key_Shift});
    // ESC and OK open the display screen; ESC and B give it the keys as
    // program inputs; ESC held then reads 1 until it is released.
    appuyer({Qt::Key_Shift, Qt::Key_Return});
    relacher({Qt::Key_Return, Qt::Key_Shift});
    appuyer({Qt::Key_Shift, Qt::Key_Right});
    relacher({Qt::Key_Right, Qt::Key_Shift});
    appuyer({Qt::Key_Shift});
    EXPECT_TRUE(WaitFor([&] { return Valeur(bloc, 0) == 1; })) << Lcd();
    relacher({Qt::Key_Shift});
    EXPECT_TRUE(WaitFor([&] { return Valeur(bloc, 0) == 0; }));
    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Keys tapped while the run is held back (no cycle between a press and its
// release, as on a busy machine) still reach the simulated module: the
// monitoring thread holds each press for the next cycle. A click on OK
// opens the module's menu; Down on the keyboard then moves its cursor.
TEST_F(SimulationTest, KeysTappedWhileTheRunIsHeldBackStillReachTheModule)
{
    Ouvrir();
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    CIhmMonitorThread& thread = doc->GetMonitor();
    ASSERT_TRUE(WaitFor([&] { return face->GetLigne(2).rfind("RUN", 0) == 0; })) << Lcd();

    thread.SetFige(true);
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center();
    QTest::mousePress(face, Qt::LeftButton, {}, ok);
    QTest::mouseRelease(face, Qt::LeftButton, {}, ok);
    ProcessEvents();
    EXPECT_TRUE(thread.TouchesEnAttente());
    EXPECT_EQ(face->GetLigne(2).rfind("RUN", 0), 0u) << Lcd();
    thread.SetFige(false);
    ASSERT_TRUE(WaitFor([&] { return face->GetLigne(0).rfind(">PARAMETERS", 0) == 0; })) << Lcd();

    thread.SetFige(true);
    QTest::keyPress(face, Qt::Key_Down);
    QTest::keyRelease(face, Qt::Key_Down);
    thread.SetFige(false);
    ASSERT_TRUE(WaitFor([&] { return face->GetLigne(1).rfind(">RUN / STOP", 0) == 0; })) << Lcd();
    EXPECT_EQ(face->GetLigne(0).rfind(" PARAMETERS", 0), 0u) << Lcd();
    // Each tap was taken once: a single line down.
    ASSERT_TRUE(WaitFor([&] { return !thread.TouchesEnAttente(); }));
    ASSERT_TRUE(WaitForRounds(*doc, 3));
    EXPECT_EQ(face->GetLigne(1).rfind(">RUN / STOP", 0), 0u) << Lcd();
    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// After a run, the supervision sheet lies minimised under the maximised
// editor: the window popup lists the document's windows, the active one
// checked, and choosing the sheet brings it up maximised like the editor.
TEST_F(SimulationTest, TheWindowPopupListsTheSupervisionSheetAndBringsItUp)
{
    Ouvrir();
    ProgrammeNon(false);
    QMdiSubWindow* editeur = Frame()->GetZoneMdi()->activeSubWindow();
    ASSERT_NE(editeur, nullptr);
    editeur->showMaximized();
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_TRUE(Run(kEdition));
    QMdiSubWindow* supervision = nullptr;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        if (fenetre->windowTitle() == "Supervision")
            supervision = fenetre;
    ASSERT_NE(supervision, nullptr);
    ASSERT_TRUE(supervision->isMinimized());

    QMenuBar* barre = Frame()->menuBar();
    QMenu* popup = PopupParTexte(*barre, IDS_POP_FENETRE);
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(popup->menuAction()).center());
    ASSERT_TRUE(WaitFor([popup] { return popup->isVisible(); }));
    QAction* choix = nullptr;
    QStringList titres;
    for (QAction* action : popup->actions())
        if (action->property("fenetre").isValid() && !action->isSeparator()) {
            titres << action->text();
            if (action->text().endsWith("Supervision"))
                choix = action;
            if (action->text().contains(editeur->windowTitle())) {
                EXPECT_TRUE(action->isChecked());
            }
        }
    ASSERT_NE(choix, nullptr) << titres.join(", ").toStdString();
    EXPECT_TRUE(titres.front().startsWith("&1 "));
    EXPECT_FALSE(choix->isChecked());
    const QPoint centre = popup->actionGeometry(choix).center();
    QTest::mouseMove(popup, centre);
    QTest::mouseClick(popup, Qt::LeftButton, {}, centre);
    ProcessEvents();
    EXPECT_EQ(Frame()->GetZoneMdi()->activeSubWindow(), supervision);
    EXPECT_FALSE(supervision->isMinimized());
    EXPECT_TRUE(supervision->isMaximized());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

namespace {

// A timer's delay changed on its page during a run is a change the user is
// asked to keep on leaving the run: Yes keeps it as the program's delay, No
// gives the program its delay of before; a run in which nothing changed
// leaves without a word.
class DelaiChangeEnSimulationTest : public FeuilleFbdEssai {
protected:
    // The timer's sheet opened by a double click on its box; its "Retard
    // MARCHE" field read into lu and, when saisie is given, typed over and
    // the sheet closed with OK (else with Cancel).
    void EditerDelai(CGfxFonction* box, const char* saisie, std::string& lu)
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            ASSERT_NE(dlg, nullptr) << dialogue.metaObject()->className();
            auto* page = dynamic_cast<CIhmParamFbdDelay*>(dlg->GetSheet().GetPage(1));
            ASSERT_NE(page, nullptr);
            vu = true;
            dlg->GetSheet().GetTabControl()->setCurrentIndex(1);
            ProcessEvents();
            auto* champ = static_cast<QLineEdit*>(page->GetDlgItem(CIhmParamFbdDelay::IDC_MARCHE));
            ASSERT_NE(champ, nullptr);
            lu = champ->text().toStdString();
            if (saisie == nullptr) {
                QTest::mouseClick(dlg->GetButton(2), Qt::LeftButton);
                return;
            }
            QTest::mouseClick(champ, Qt::LeftButton);
            QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(champ, saisie);
            QTest::mouseClick(dlg->GetButton(1), Qt::LeftButton);
            EXPECT_FALSE(dlg->isVisible());
        });
        DoubleCliquer(box);
        EXPECT_TRUE(vu);
        EXPECT_EQ(PendingDialogAnswers(), 0u);
    }
    std::string Delai(CGfxFonction* box)
    {
        std::string lu;
        EditerDelai(box, nullptr, lu);
        return lu;
    }
    void Simuler()
    {
        ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kSimulation));
        ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
        const uint32_t passes = doc->GetMonitor().GetCompteur();
        ASSERT_TRUE(WaitFor([&] { return doc->GetMonitor().GetCompteur() > passes + 2; }));
    }
    // The delay the running module holds, as the monitoring reads it back.
    uint32_t DelaiVivant(CFctBase* bloc)
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = bloc->GetPinAux(0)->nValeur & 0xFFFF;
        m.Unlock();
        return v;
    }
    static bool EstQuestionGarder(const std::string& texte)
    {
        return texte.find("Voulez-vous utiliser les nouvelles valeurs") != std::string::npos;
    }
};

} // namespace

TEST_F(DelaiChangeEnSimulationTest, YesKeepsTheDelayChangedDuringTheRunAndNoGivesTheOldOneBack)
{
    Ouvrir();
    const auto p = ProgrammeNon(false);
    CGfxFonction* tempo = Bloc(6, CPoint(400, 100));
    ASSERT_NE(tempo, nullptr);
    Lier(p.non, tempo);
    CFctBase* bloc = tempo->GetBloc();
    std::string lu;
    EditerDelai(tempo, "5", lu);
    EXPECT_EQ(bloc->GetPinAux(0)->nValeurEdit, 5u);

    // A run in which nothing is changed: no question.
    Simuler();
    EXPECT_TRUE(WaitFor([&] { return DelaiVivant(bloc) == 5; })) << DelaiVivant(bloc);
    ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kEdition));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // 50 typed during the run reaches the module; Yes keeps it.
    Simuler();
    EditerDelai(tempo, "50", lu);
    EXPECT_EQ(lu, "5");
    EXPECT_TRUE(WaitFor([&] { return DelaiVivant(bloc) == 50; })) << DelaiVivant(bloc);
    doc->SetModifiedFlag(false);
    AnswerMessage(platform::IDYES);
    ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kEdition));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(EstQuestionGarder(messages.Textes()[0])) << messages.Textes()[0];
    EXPECT_EQ(Delai(tempo), "50");
    EXPECT_TRUE(doc->IsModified());
    messages.calls.clear();

    // 70 typed during the next run; No gives 50 back, the next run starts
    // with it.
    Simuler();
    EXPECT_TRUE(WaitFor([&] { return DelaiVivant(bloc) == 50; })) << DelaiVivant(bloc);
    EditerDelai(tempo, "70", lu);
    EXPECT_EQ(lu, "50");
    EXPECT_TRUE(WaitFor([&] { return DelaiVivant(bloc) == 70; })) << DelaiVivant(bloc);
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kEdition));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(EstQuestionGarder(messages.Textes()[0])) << messages.Textes()[0];
    EXPECT_EQ(Delai(tempo), "50");
    messages.calls.clear();
    Simuler();
    EXPECT_TRUE(WaitFor([&] { return DelaiVivant(bloc) == 50; })) << DelaiVivant(bloc);
    EXPECT_EQ(Delai(tempo), "50");
    ASSERT_TRUE(ChoisirMenu(IDS_POP_MODE, kEdition));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
