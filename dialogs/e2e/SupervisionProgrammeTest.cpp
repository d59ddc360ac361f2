// Mode > Monitoring through the running program against a fake module on a
// pseudo-terminal: the program written to the module is found identical,
// the module's screen reaches the front panel and its live values the
// blocks, a forcing goes to the module, and Mode > Edition closes it all.
#include "ModuleBrancheEssai.h"

#include "editviews/IhmFaceAvantView.h"

#include "bars/BarSimu.h"
#include "dialogs/IhmWndMagneto.h"

#include <QAction>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <future>
#include <thread>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812, kMonitoring = 32813 };

class SupervisionProgrammeTest : public ModuleBrancheTest {
protected:
    // The program written to the module, which then runs it.
    void Ecrire(CIhmProjetDoc& projet)
    {
        ASSERT_NO_FATAL_FAILURE(Programme(projet));
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet.GetModule()));
        ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
        attentes.clear();
        messages.calls.clear();
        pty->Module().SetRunning(true);
    }

    static CFctBase* BlocDeType(CIhmProjetDoc& projet, uint16_t type)
    {
        CBaseGestObjet& blocs = projet.GetGraphe()->GetBlocs();
        for (POSITION pos = blocs.GetHeadPosition(); pos != nullptr;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)); bloc && bloc->GetType() == type)
                return bloc;
        return nullptr;
    }

    uint32_t Valeur(CIhmProjetDoc& projet, CFctBase* bloc)
    {
        CIhmMonitorThread& m = projet.GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = bloc->GetSortie(0)->nValeur;
        m.Unlock();
        return v;
    }

    CIhmFaceAvantView* FaceAvant() const
    {
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (auto* face = fenetre->findChild<CIhmFaceAvantView*>())
                return face;
        return nullptr;
    }

    // A new project written to the module and monitored: the project and
    // the recorder's bar, hidden.
    void Surveille(CIhmProjetDoc*& projet, QDockWidget*& barre)
    {
        ASSERT_TRUE(Start());
        projet = NewProject();
        ASSERT_NE(projet, nullptr);
        ASSERT_NO_FATAL_FAILURE(Ecrire(*projet));
        ASSERT_NO_FATAL_FAILURE(Surveiller(*projet));
        ASSERT_NE(Magneto(), nullptr);
        barre = qobject_cast<QDockWidget*>(Magneto()->parentWidget());
        ASSERT_NE(barre, nullptr);
        EXPECT_FALSE(barre->isVisible());
    }

    // Edition, then Simulation: the recorder shows, centred on the main
    // window.
    void SimulerApres(CIhmProjetDoc& projet, QDockWidget& barre)
    {
        ForgetDialogAnswers();
        ASSERT_TRUE(Run(kEdition));
        ASSERT_TRUE(Run(kSimulation));
        ASSERT_EQ(projet.GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(Textes());
        ASSERT_TRUE(barre.isVisible());
        ProcessEvents();
        const QPoint ecart = barre.frameGeometry().center() - Frame()->frameGeometry().center();
        EXPECT_LE(ecart.manhattanLength(), 2) << ecart.x() << "," << ecart.y();
    }
};

TEST_F(SupervisionProgrammeTest, monitoringShowsTheModulesScreenAndLiveValuesAndEditionClosesIt)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Ecrire(*projet));
    // What the module shows and what its program computed: every bit of
    // its live image is on.
    const std::string ecran = "  MONITORING      ";
    std::vector<uint8_t> page(78, ' ');
    std::copy(ecran.begin(), ecran.end(), page.begin());
    pty->Module().SetMemory(testsupport::page::kScreen, page);
    pty->Module().SetMemory(testsupport::page::kLiveImage, std::vector<uint8_t>(64, 0xFF));

    SuivreDialogues();
    ASSERT_TRUE(Run(kMonitoring));
    ASSERT_EQ(projet->GetMode(), IIhmProjetDoc::kSupervision) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(Textes().empty()) << ::testing::PrintToString(Textes());
    EXPECT_EQ(attentes.back(), "Démarrage du mode monitoring en cours...\nVeuillez patienter !");
    EXPECT_TRUE(pty->Module().ForcingOn());
    EXPECT_TRUE(projet->GetMonitor().IsVivant());

    // The NOT's output is on, the module's screen on the front panel, and
    // the module's RUN on the document.
    CFctBase* non = BlocDeType(*projet, 23);
    ASSERT_NE(non, nullptr);
    EXPECT_TRUE(WaitFor([&] { return Valeur(*projet, non) == 1; }, std::chrono::seconds(30)));
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->parentWidget()->isVisible());
    EXPECT_TRUE(WaitFor([&] { return face->GetLigne(0) == ecran; }, std::chrono::seconds(30))) << face->GetLigne(0);
    EXPECT_TRUE(WaitFor([&] { return projet->GetEtatCible() == PROGLOAD_RUN; }, std::chrono::seconds(30)));

    // A forcing writes the pin records the monitoring thread writes: while
    // the thread's pass holds them, the forcing waits, and is dropped with
    // nothing changed when the pass does not end, the user told so.
    {
        std::promise<void> pris;
        std::promise<void> fin;
        std::thread passe([&] {
            CIhmMonitorThread& m = projet->GetMonitor();
            m.Lock(platform::kInfinite);
            pris.set_value();
            fin.get_future().wait();
            m.Unlock();
        });
        pris.get_future().wait();
        const uint32_t etat = non->GetSortie(0)->nEtat;
        EXPECT_EQ(non->ForcePin(0, FCT_GROUPE_SORTIE, 2, 0), 0);
        EXPECT_EQ(non->GetSortie(0)->nEtat, etat);
        fin.set_value();
        passe.join();
        ASSERT_EQ(Textes().size(), 1u);
        EXPECT_NE(Textes()[0].find("la modification n'a pas"), std::string::npos) << Textes()[0];
        messages.calls.clear();
    }

    // Forcing the output and holding it, then releasing it: both go to the
    // module's forcing pages.
    pty->Module().ClearRequests();
    EXPECT_EQ(non->ForcePin(0, FCT_GROUPE_SORTIE, 2, 0), 1);
    EXPECT_EQ(non->ForcePin(0, FCT_GROUPE_SORTIE, 3, 0), 1);
    int ecritures = 0;
    for (const testsupport::ModuleRequest& r : pty->Module().Requests())
        ecritures += r.function == 16 && (r.address == testsupport::page::kLatchedForcing
                                             || r.address == testsupport::page::kFugitiveForcing);
    EXPECT_GE(ecritures, 2);

    // Back to edition: forcing is closed on the module, the LCD blanked,
    // nothing asked.
    ForgetDialogAnswers();
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(projet->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(projet->GetMonitor().IsVivant());
    EXPECT_FALSE(pty->Module().ForcingOn());
    EXPECT_EQ(face->GetLigne(0), std::string(18, ' '));
    EXPECT_TRUE(Textes().empty()) << ::testing::PrintToString(Textes());
}

// In monitoring, the simulation bar's RUN and STOP keys show the module's
// state as soon as it changes, whether the bar's key or the module itself
// changed it, with no menu opened and the main window not in front.
TEST_F(SupervisionProgrammeTest, theBarsRunAndStopMarksFollowTheModuleWithNoMenuOpened)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Ecrire(*projet));
    ASSERT_NO_FATAL_FAILURE(Surveiller(*projet));
    auto* barre = qobject_cast<CIhmQ2ToolBar*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_SIMU));
    ASSERT_NE(barre, nullptr);
    auto* run = qobject_cast<QAbstractButton*>(barre->GetItem(CIhmQ2BarSimu::ID_RUN_MODULE));
    auto* stop = qobject_cast<QAbstractButton*>(barre->GetItem(CIhmQ2BarSimu::ID_STOP_MODULE));
    ASSERT_TRUE(run && stop);
    // Another window in front: the main window's idle pass of its commands
    // does not run.
    QWidget devant;
    devant.show();
    devant.activateWindow();
    QApplication::setActiveWindow(&devant);
    ASSERT_TRUE(WaitFor([&] { return !Frame()->isActiveWindow(); }));
    const auto marques = [&](bool enMarche) {
        return WaitFor([&] { return run->isChecked() == enMarche && stop->isChecked() == !enMarche; },
            std::chrono::seconds(10));
    };
    EXPECT_TRUE(marques(true));

    // The bar's STOP, then the module run again by its own keys.
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    ASSERT_TRUE(WaitFor([&] { return !pty->Module().Running(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(marques(false)) << run->isChecked() << stop->isChecked();
    pty->Module().SetRunning(true);
    EXPECT_TRUE(marques(true)) << run->isChecked() << stop->isChecked();
    EXPECT_TRUE(Textes().empty()) << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    ASSERT_TRUE(Run(kEdition));
}

// A monitoring session leaves no place of its own for the recorder, which
// it never showed: the next simulation opens the recorder in the place a
// first simulation gets, clear of the menu bar and of the main bar.
TEST_F(SupervisionProgrammeTest, theRecorderOfASimulationAfterMonitoringOpensCentredClearOfTheMenusAndTheKeys)
{
    CIhmProjetDoc* projet = nullptr;
    QDockWidget* barre = nullptr;
    ASSERT_NO_FATAL_FAILURE(Surveille(projet, barre));
    ASSERT_NO_FATAL_FAILURE(SimulerApres(*projet, *barre));
    const QRect recorder = barre->frameGeometry();
    for (QWidget* haut : {static_cast<QWidget*>(Frame()->menuBar()), static_cast<QWidget*>(Frame()->GetBarre(
                              CIhmMainFrame::ID_BARRE_PRINCIPALE))}) {
        const QRect place(haut->mapToGlobal(QPoint(0, 0)), haut->size());
        EXPECT_FALSE(recorder.intersects(place)) << haut->metaObject()->className();
    }
    // Centred on the main window, it leaves the keys of the front panel that
    // monitoring showed first in sight.
    ASSERT_EQ(Frame()->findChildren<CIhmFaceAvantView*>().size(), 1);
    EXPECT_EQ(TouchesSous(recorder), std::vector<uint8_t>{});
    ASSERT_TRUE(Run(kEdition));
}

// The front panel monitoring showed, moved by the user where the whole
// recorder opens: the next simulation's centred recorder takes its reduced
// form there, and the front panel stays where the user put it.
TEST_F(SupervisionProgrammeTest, aFrontPanelTheUserPutWhereTheRecorderOpensStaysAndTheRecorderIsReduced)
{
    CIhmProjetDoc* projet = nullptr;
    QDockWidget* barre = nullptr;
    ASSERT_NO_FATAL_FAILURE(Surveille(projet, barre));
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    auto* fenetre = qobject_cast<QMdiSubWindow*>(face->parentWidget()->parentWidget());
    ASSERT_NE(fenetre, nullptr);
    // The user drags it to the middle of the main window.
    const QPoint milieu = fenetre->parentWidget()->mapFromGlobal(Frame()->frameGeometry().center());
    fenetre->move(milieu - QPoint(fenetre->width() / 2, fenetre->height() / 2));
    ProcessEvents();
    const QPoint place = fenetre->pos();
    ASSERT_NO_FATAL_FAILURE(SimulerApres(*projet, *barre));
    EXPECT_TRUE(Magneto()->IsReduit());
    EXPECT_EQ(fenetre->pos(), place);
    ASSERT_TRUE(Run(kEdition));
}

// The module falls silent while it is monitored: the program returns to
// edition and says so once, though the monitoring rounds, the screen and
// state reads and the end of forcing all fail on the silent line; the next
// command the user starts tells its own failure.
TEST_F(SupervisionProgrammeTest, aModuleFallingSilentInMonitoringIsToldOnceAndTheNextCommandTellsItsOwn)
{
    // A silent line is given up quickly.
    ::setenv(SERIALLINK_TIMEOUT_ENV, "200", 1);
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Ecrire(*projet));
    ASSERT_NO_FATAL_FAILURE(Surveiller(*projet));

    pty->Module().PushFault(testsupport::Fault::Silence, 1000000);
    ASSERT_TRUE(WaitFor([&] { return projet->GetMode() == IIhmProjetDoc::kEdition; }, std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    ASSERT_TRUE(WaitFor([&] { return !projet->GetMonitor().IsVivant(); }));
    // The end of forcing ran on a worker behind the return to edition; a
    // second message would come within a moment.
    EXPECT_FALSE(WaitFor([&] { return Textes().size() > 1; }, std::chrono::seconds(1)));
    ASSERT_EQ(Textes().size(), 1u) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(Contient("(erreur n° DC4")) << Textes()[0];

    // Module > Réglage de l'horloge on the still silent module: its own failure.
    enum : uint32_t { kHorloge = 32921 };
    messages.calls.clear();
    ASSERT_TRUE(Run(kHorloge));
    ProcessEvents();
    EXPECT_EQ(Textes().size(), 1u) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(Contient("Le périphérique cible ne réagit pas.")) << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    ::unsetenv(SERIALLINK_TIMEOUT_ENV);
}

// The front panel of a monitored module: a key of the keyboard held down
// reaches the module pressed once and released once, whatever form its
// repeats take; while held, its key shows its sign sunk; the panel's window
// offers neither Size nor Close nor Maximise.
TEST_F(SupervisionProgrammeTest, aKeyHeldOnTheFrontPanelReachesTheModuleOnceAndShowsItsSign)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Ecrire(*projet));
    ASSERT_NO_FATAL_FAILURE(Surveiller(*projet));
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    auto* fenetre = qobject_cast<QMdiSubWindow*>(face->parentWidget()->parentWidget());
    ASSERT_NE(fenetre, nullptr);
    for (QAction* action : fenetre->systemMenu()->actions())
        EXPECT_FALSE(action->isVisible()
                     && (action->text() == QMdiSubWindow::tr("&Size") || action->text() == QMdiSubWindow::tr("Ma&ximize")
                         || action->shortcut() == QKeySequence(QKeySequence::Close)))
            << action->text().toStdString();

    const auto touches = [&] {
        std::vector<uint8_t> t;
        for (const testsupport::ModuleRequest& r : pty->Module().Requests())
            if (r.function == 0x10 && r.address == testsupport::page::kKey && !r.data.empty())
                t.push_back(r.data[0]);
        return t;
    };
    const auto envoyer = [face](QEvent::Type type, quint64 instant, bool repetition) {
        QKeyEvent evenement(type, Qt::Key_Right, Qt::NoModifier, QString(), repetition);
        evenement.setTimestamp(instant);
        QCoreApplication::sendEvent(face, &evenement);
    };
    // Every key state handed over has gone to the module, and a kept-back
    // release has had its time.
    const auto ecoule = [&] {
        QTest::qWait(150);
        EXPECT_TRUE(WaitFor([&] { return !projet->GetMonitor().TouchesEnAttente(); }));
    };
    pty->Module().ClearRequests();
    face->setFocus();
    envoyer(QEvent::KeyPress, 1000, false);
    ASSERT_TRUE(WaitFor([&] { return !touches().empty(); }));
    // The repeats: one marked, one press alone, one release and press at
    // one instant.
    envoyer(QEvent::KeyPress, 1030, true);
    envoyer(QEvent::KeyPress, 1060, false);
    envoyer(QEvent::KeyRelease, 1090, false);
    envoyer(QEvent::KeyPress, 1090, false);
    ecoule();
    EXPECT_EQ(touches(), std::vector<uint8_t>{FA_TOUCHE_DROITE});

    // Held, the key is sunk and its sign stands on it in white, drawn, not
    // a white block.
    ASSERT_EQ(face->GetZoom(), 0x0101);
    const QImage image = face->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cle = CIhmFaceAvantView::RectTouche(FA_TOUCHE_DROITE);
    QRect signe;
    int blancs = 0;
    for (int y = cle.top(); y <= cle.bottom(); ++y)
        for (int x = cle.left(); x <= cle.right(); ++x)
            if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200 && qBlue(image.pixel(x, y)) > 200) {
                ++blancs;
                signe |= QRect(x, y, 1, 1);
            }
    EXPECT_GE(blancs, 4) << "no sign on the pressed key";
    EXPECT_LT(blancs * 4, signe.width() * signe.height() * 3) << "the sign stands on a white block " << signe.width()
                                                              << "x" << signe.height();
    EXPECT_LT(qGray(image.pixel(cle.center() + QPoint(0, 10))), 128) << "the key is not sunk";

    envoyer(QEvent::KeyRelease, 2000, false);
    ecoule();
    EXPECT_EQ(touches(), (std::vector<uint8_t>{FA_TOUCHE_DROITE, 0}));
}

TEST_F(SupervisionProgrammeTest, aModuleWhoseProgramDiffersIsNotMonitored)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Ecrire(*projet));
    // The program changes after the write: the module no longer runs it.
    CFctBase* sortie = BlocDeType(*projet, 38);
    ASSERT_NE(sortie, nullptr);
    sortie->SetParamMot(0, 2);
    projet->SetImagePerimee(true);

    SuivreDialogues();
    AnswerMessage(platform::IDOK);
    ASSERT_TRUE(Run(kMonitoring));
    EXPECT_EQ(projet->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(projet->GetMonitor().IsVivant());
    EXPECT_FALSE(pty->Module().ForcingOn());
    ASSERT_EQ(Textes().size(), 1u);
    EXPECT_NE(Textes()[0].find("module"), std::string::npos) << Textes()[0];
    ForgetDialogAnswers();
}

} // namespace
