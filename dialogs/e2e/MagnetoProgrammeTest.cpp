// The simulation recorder in the running program: a simulation started with
// a period runs, fast forward takes the simulated date to the period's end,
// and there the simulation stops with its message.
#include "FeuilleFbdEssai.h"

#include "dialogs/IhmWndMagneto.h"

#include "Settings.h"
#include "bars/Q2Button.h"
#include "core/LangString.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTimeEdit>
#include <QToolButton>

#include <mutex>

namespace {

enum : uint32_t { kSimulation = 32812, kEdition = 32811, kAfficherMagneto = 33001, kUndo = 57643,
                  kPopMode = 35094, kPauseRun = 32983, kRunModule = 32926, kStopModule = 32927,
                  kPopSimulation = 35165, kInitRun = 32982, kStop = 32986 };

class MagnetoProgrammeTest : public FeuilleFbdEssai {
protected:
    // A time switch's daily program of two events, in its parameter words 1
    // to 12.
    static void ProgrammerHorloge(CFctBase* bloc, const uint32_t (&mots)[13])
    {
        bloc->ResetParams();
        bloc->SetNbPlages(0, 2);
        for (int i = 1; i < 13; ++i)
            bloc->SetParamMot(i, mots[i]);
    }
    // A simulation with the period debut-fin at full speed, fast forwarded
    // to its end, where it stops with its message.
    void AvancerJusquaLaFin(CIhmWndMagneto* magneto, const QDateTime& debut, const QDateTime& fin)
    {
        magneto->GetPeriode()->setChecked(true);
        magneto->GetDateDebut()->setDate(debut.date());
        magneto->GetHeureDebut()->setTime(debut.time());
        magneto->GetDateFin()->setDate(fin.date());
        magneto->GetHeureFin()->setTime(fin.time());
        magneto->GetSlider()->SetValeur(CIhmMagnetoSlider::kMax);

        ASSERT_TRUE(Run(kSimulation));
        ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(messages.Textes());
        magneto->OnAvancePresse();
        // The program's refresh gives the simulator at most one advance of
        // 6,500 simulated seconds every tenth of a second: a day takes two
        // seconds or so, ten or more in the sanitizer build on a busy machine.
        ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); }, std::chrono::seconds(400)));
        magneto->OnAvanceRelache();
        EXPECT_EQ(messages.Textes()[0], LoadLangString(41222));
        const QDateTime atteinte = magneto->GetAffichage()->GetDate();
        EXPECT_GE(atteinte, fin);
        EXPECT_LT(atteinte, fin.addSecs(30));
    }
    // The program started with a new ladder project, the test's document:
    // the recorder, null when any of it failed.
    CIhmWndMagneto* NouveauLadder()
    {
        if (!Start() || NewProject({}, /*ladder=*/true) == nullptr)
            return nullptr;
        doc = dynamic_cast<CIhmProjetDoc*>(ProjetActif());
        return doc ? Magneto() : nullptr;
    }
    // The simulated module's clock, read through the recorder's binding.
    static QDateTime HorlogeSimulee()
    {
        std::lock_guard<std::mutex> garde(MagnetoPartage().verrou);
        uint8_t horloge[7] = {};
        if (!MagnetoPartage().simulateur || !MagnetoPartage().simulateur->LireHorloge(horloge))
            return {};
        return DateHorloge(horloge);
    }
    // Whether the simulator's first output of the block reads 1, read under
    // the monitoring thread's lock.
    bool SortieAUn(CFctBase* bloc)
    {
        return WaitFor([&] {
            CIhmMonitorThread& m = doc->GetMonitor();
            if (!m.Lock(platform::kInfinite))
                return false;
            const uint32_t v = bloc->GetSortie(0)->nValeur;
            m.Unlock();
            return v == 1;
        });
    }
};

TEST_F(MagnetoProgrammeTest, fastForwardTakesTheSimulatedDateToThePeriodsEndWhereSimulationStops)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(300, 100));
    entree->GetBloc()->SetParamMot(0, 1);
    sortie->GetBloc()->SetParamMot(0, 1);
    Lier(entree, sortie);
    CIhmWndMagneto* magneto = Magneto();
    ASSERT_NE(magneto, nullptr);
    auto* barre = qobject_cast<QDockWidget*>(magneto->parentWidget());
    ASSERT_NE(barre, nullptr);
    EXPECT_FALSE(barre->isVisible());

    // A period of ten simulated minutes.
    const QDateTime debut(QDate(2031, 3, 1), QTime(8, 0), Qt::UTC);
    magneto->GetPeriode()->setChecked(true);
    magneto->GetDateDebut()->setDate(debut.date());
    magneto->GetHeureDebut()->setTime(debut.time());
    magneto->GetDateFin()->setDate(debut.date());
    magneto->GetHeureFin()->setTime(debut.time().addSecs(600));
    magneto->GetSlider()->SetValeur(CIhmMagnetoSlider::kMax);

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation);
    EXPECT_TRUE(barre->isVisible());
    EXPECT_EQ(magneto->GetEtatCles(), CIhmWndMagneto::kCleEngage);
    EXPECT_FALSE(magneto->GetDateDebut()->isEnabled());
    // The simulated clock starts at the period's start.
    EXPECT_TRUE(WaitFor([&] {
        const QDateTime date = magneto->GetAffichage()->GetDate();
        return date >= debut && date < debut.addSecs(600);
    }));

    // Fast forward held: the date runs to the end, the simulation stops and
    // says so, and the period is switched off.
    magneto->OnAvancePresse();
    ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); }, std::chrono::seconds(60)));
    magneto->OnAvanceRelache();
    EXPECT_EQ(messages.Textes()[0], LoadLangString(41222));
    EXPECT_GE(magneto->GetAffichage()->GetDate(), debut.addSecs(600));
    EXPECT_FALSE(magneto->IsPeriode());
    EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuCibleArretee);

    // Back to edition: the recorder is reset and its bar hidden.
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(magneto->GetEtatCles(), CIhmWndMagneto::kCleRepos);
    EXPECT_FALSE(barre->isVisible());
    EXPECT_EQ(MagnetoPartage().engage.load(), 0);
}

// A ladder program's run with the recorder's keys: the simulated module
// starts at the period's start with the period switched off (not at the
// firmware's own date); the play/pause key's mark follows the run through
// the key and the menu's pause.
TEST_F(MagnetoProgrammeTest, theRunStartsAtThePeriodsStartAndThePlayKeyShowsTheRunsState)
{
    CIhmWndMagneto* magneto = NouveauLadder();
    ASSERT_NE(magneto, nullptr);
    CIhmMagnetoDisplayWnd* affichage = magneto->GetAffichage();
    const QDateTime debutVu(magneto->GetDateDebut()->date(), magneto->GetHeureDebut()->time(), Qt::UTC);

    ASSERT_TRUE(ChoisirMenu(kPopMode, kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(messages.Textes());
    // The period off: the module's clock starts at the period's start, not
    // at the firmware's own date.
    ASSERT_TRUE(WaitFor([&] { return affichage->GetDate() > debutVu; })) << affichage->Texte().toStdString();
    EXPECT_LT(affichage->GetDate(), debutVu.addSecs(60)) << affichage->Texte().toStdString();
    EXPECT_FALSE(magneto->IsPeriode());

    // The play/pause key pauses and resumes; the menu's pause too: the key
    // and the mark show the run's state after each.
    CIhmMagnetoButton* lecture = magneto->GetCle(CIhmWndMagneto::ID_LECTURE);
    const auto etatVu = [&](int etatSimu) {
        return WaitFor([&] {
            return doc->GetEtatSimu() == etatSimu && !doc->GetMonitor().CommandesEnAttente()
                   && affichage->GetEtat()
                          == (etatSimu == IIhmProjetDoc::kSimuPause ? CIhmMagnetoDisplayWnd::kPause
                                                                     : CIhmMagnetoDisplayWnd::kLecture)
                   && lecture->isChecked() == (etatSimu == IIhmProjetDoc::kSimuPause);
        });
    };
    QTest::mouseClick(lecture, Qt::LeftButton);
    EXPECT_TRUE(etatVu(IIhmProjetDoc::kSimuPause));
    QTest::mouseClick(lecture, Qt::LeftButton);
    EXPECT_TRUE(etatVu(IIhmProjetDoc::kSimuMarche));
    ASSERT_TRUE(Run(kPauseRun));
    EXPECT_TRUE(etatVu(IIhmProjetDoc::kSimuPause));
    ASSERT_TRUE(Run(kPauseRun));
    EXPECT_TRUE(etatVu(IIhmProjetDoc::kSimuMarche));

    ASSERT_TRUE(Run(kEdition));
}

// A ladder program's runs bounded by the recorder's period, all through the
// recorder's own widgets: the period ticked and shortened with the keys,
// the slider at its right edge, fast forward held on its key. The run goes
// to the period's end at full speed and stops there (not one advance of
// some 6,500 simulated seconds beyond), the module stopped, with 41222;
// ticked again, the period bounds the next run the same way, the display
// following the date from the period's start.
TEST_F(MagnetoProgrammeTest, aLadderRunStopsAtThePeriodsEndAndSoDoesTheNextRun)
{
    CIhmWndMagneto* magneto = NouveauLadder();
    ASSERT_NE(magneto, nullptr);
    CIhmMagnetoDisplayWnd* affichage = magneto->GetAffichage();
    const auto cliquer = [](QWidget* w, QPoint p = {}) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p.isNull() ? w->rect().center() : p);
    };

    ASSERT_TRUE(ChoisirMenu(kPopMode, kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(messages.Textes());
    // The period is set while the module is stopped.
    ASSERT_TRUE(ChoisirMenu(kPopSimulation, kStop));
    ASSERT_TRUE(WaitFor([&] { return magneto->GetEtatCles() == CIhmWndMagneto::kCleRepos; }));
    if (magneto->IsReduit()) {
        ASSERT_NO_FATAL_FAILURE(cliquer(magneto->GetCleReduire()));
    }
    QCheckBox* periode = magneto->GetPeriode();
    // The pickers and their labels are off until the box is ticked.
    auto* libelle = magneto->findChild<QLabel*>(QString::number(CIhmWndMagneto::IDC_LIBELLE_DEBUT));
    ASSERT_NE(libelle, nullptr);
    EXPECT_FALSE(libelle->isEnabled());
    ASSERT_NO_FATAL_FAILURE(cliquer(periode, QPoint(8, periode->height() / 2)));
    ASSERT_TRUE(magneto->IsPeriode());
    EXPECT_TRUE(libelle->isEnabled());
    // The start brought forward to a day before the end (a week at first),
    // with the Up key on the day of its date; the end as it opened.
    QDateEdit* dateDebut = magneto->GetDateDebut();
    QDateEdit* dateFin = magneto->GetDateFin();
    ASSERT_TRUE(dateDebut->isEnabled());
    ASSERT_NO_FATAL_FAILURE(cliquer(dateDebut->findChild<QLineEdit*>(), QPoint(6, dateDebut->height() / 2)));
    for (int i = 0; i < 7 && dateDebut->date().addDays(1) < dateFin->date(); ++i)
        QTest::keyClick(dateDebut, Qt::Key_Up);
    const QDateTime debut(magneto->GetDateDebut()->date(), magneto->GetHeureDebut()->time(), Qt::UTC);
    const QDateTime fin(dateFin->date(), magneto->GetHeureFin()->time(), Qt::UTC);
    ASSERT_LT(debut, fin);
    ASSERT_LE(debut.daysTo(fin), 7);
    // Full speed: the slider pressed at its right edge.
    CIhmMagnetoSlider* slider = magneto->GetSlider();
    ASSERT_NO_FATAL_FAILURE(cliquer(slider, QPoint(slider->width() - 1, slider->height() / 2)));
    ASSERT_EQ(slider->GetValeur(), uint32_t(CIhmMagnetoSlider::kMax));

    CIhmMagnetoButton* avance = magneto->GetCle(CIhmWndMagneto::ID_AVANCE);
    ASSERT_NE(avance, nullptr);
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        messages.calls.clear();
        ASSERT_TRUE(ChoisirMenu(kPopSimulation, kInitRun));
        ASSERT_TRUE(WaitFor([&] { return magneto->GetEtatCles() == CIhmWndMagneto::kCleEngage; }))
            << magneto->GetEtatCles() << " " << doc->GetEtatCible() << " " << ::testing::PrintToString(messages.Textes());
        EXPECT_FALSE(dateFin->isEnabled());
        EXPECT_FALSE(libelle->isEnabled());
        // The display follows the run from the period's start.
        QDateTime vue;
        ASSERT_TRUE(WaitFor([&] {
            vue = affichage->GetDate();
            return vue >= debut && vue < std::min(fin, debut.addSecs(600));
        })) << affichage->Texte().toStdString();
        ASSERT_TRUE(WaitFor([&] { return affichage->GetDate() > vue; })) << affichage->Texte().toStdString();
        // Fast forward held to the end.
        QTest::mousePress(avance, Qt::LeftButton, {}, avance->rect().center());
        ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); }, std::chrono::seconds(400)));
        QTest::mouseRelease(avance, Qt::LeftButton, {}, avance->rect().center());
        EXPECT_EQ(messages.Textes()[0], LoadLangString(41222));
        // Reached, not passed: the information icon.
        EXPECT_EQ(messages.calls[0].style & 0xF0u, unsigned(platform::MB_ICONINFORMATION));
        EXPECT_TRUE(WaitFor([&] { return doc->GetEtatCible() == IHM_ETAT_STOP; }));
        EXPECT_FALSE(magneto->IsPeriode());
        // Stopped at the end, within a few cycles of it.
        QDateTime atteinte;
        ASSERT_TRUE(WaitFor([&] {
            atteinte = affichage->GetDate();
            return atteinte >= fin;
        })) << affichage->Texte().toStdString();
        EXPECT_LT(atteinte, fin.addSecs(30)) << affichage->Texte().toStdString();
        // The simulated module's own clock, where it stopped.
        const QDateTime horloge = HorlogeSimulee();
        EXPECT_GE(horloge, fin);
        EXPECT_LT(horloge, fin.addSecs(30)) << horloge.toString().toStdString();
        // Ticked again for the next run, the period as it was.
        ASSERT_NO_FATAL_FAILURE(cliquer(periode, QPoint(8, periode->height() / 2)));
        ASSERT_TRUE(magneto->IsPeriode());
    }
    ASSERT_TRUE(Run(kEdition));
}

// Every run of a period starts at the period's start: also a run after a
// stop, while the stopped module's clock went on (the cursor the next run
// starts from stays where the stop put it, at the start, whatever that
// clock does meanwhile). Through the recorder's period box and the
// Simulation menu, the simulated module's clock read back.
TEST_F(MagnetoProgrammeTest, aRunAfterAStopStartsAtThePeriodsStartNotAtTheStoppedClock)
{
    CIhmWndMagneto* magneto = NouveauLadder();
    ASSERT_NE(magneto, nullptr);
    ASSERT_TRUE(ChoisirMenu(kPopMode, kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(messages.Textes());
    ASSERT_TRUE(ChoisirMenu(kPopSimulation, kStop));
    ASSERT_TRUE(WaitFor([&] { return magneto->GetEtatCles() == CIhmWndMagneto::kCleRepos; }));
    if (magneto->IsReduit()) {
        QTest::mouseClick(magneto->GetCleReduire(), Qt::LeftButton);
    }
    QCheckBox* periode = magneto->GetPeriode();
    QTest::mouseClick(periode, Qt::LeftButton, {}, QPoint(8, periode->height() / 2));
    ASSERT_TRUE(magneto->IsPeriode());
    const QDateTime debut = magneto->GetDebutPeriode();

    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        QElapsedTimer depuis;
        depuis.start();
        ASSERT_TRUE(ChoisirMenu(kPopSimulation, kInitRun));
        ASSERT_TRUE(WaitFor([&] { return magneto->GetEtatCles() == CIhmWndMagneto::kCleEngage; }))
            << magneto->GetEtatCles() << " " << ::testing::PrintToString(messages.Textes());
        // Running from the period's start: the module's clock has gone no
        // further than the time since Run (and a second or two of rounding).
        QDateTime horloge;
        ASSERT_TRUE(WaitFor([&] {
            horloge = HorlogeSimulee();
            return horloge.isValid() && horloge > debut;
        })) << horloge.toString().toStdString();
        EXPECT_LE(SecondesEntre(debut, horloge), depuis.elapsed() / 1000 + 2)
            << horloge.toString().toStdString() << " after " << depuis.elapsed() << " ms";
        EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());

        // Stopped, the module's clock goes on from the start, where the
        // stop put it back, for a few seconds.
        ASSERT_TRUE(ChoisirMenu(kPopSimulation, kStop));
        ASSERT_TRUE(WaitFor([&] { return magneto->GetEtatCles() == CIhmWndMagneto::kCleRepos; }));
        ASSERT_TRUE(WaitFor([&] { return SecondesEntre(debut, HorlogeSimulee()) >= 4; }))
            << HorlogeSimulee().toString().toStdString();
        EXPECT_EQ(magneto->GetCurseur()->GetDate(), debut);
    }
    ASSERT_TRUE(Run(kEdition));
}

// A simulation started paused runs its one cycle at the recorder's date: the
// module's screen shows that date, as the recorder does, not the date the
// simulator starts cold at.
TEST_F(MagnetoProgrammeTest, aSimulationStartedPausedShowsTheRecordersDateOnTheModulesScreen)
{
    Ouvrir();
    AppSettings().m_bSimuEnPause = true;
    CIhmWndMagneto* magneto = Magneto();
    ASSERT_NE(magneto, nullptr);
    // A date the cold start (Monday 1 January 2001) cannot show.
    magneto->GetDateDebut()->setDate(QDate(2031, 7, 17));
    magneto->GetHeureDebut()->setTime(QTime(14, 25));
    magneto->GetDateFin()->setDate(QDate(2031, 7, 20));
    const QDateTime debut = magneto->GetDebutPeriode();

    ASSERT_TRUE(ChoisirMenu(kPopMode, kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << ::testing::PrintToString(messages.Textes());
    ASSERT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuPause);
    const QDateTime horloge = HorlogeSimulee();
    EXPECT_GE(horloge, debut);
    EXPECT_LT(horloge, debut.addSecs(60)) << horloge.toString().toStdString();
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(WaitFor([&] { return Lcd().find("17 JUL 2031  14:25") != std::string::npos; })) << Lcd();
    EXPECT_EQ(magneto->GetAffichage()->GetDate().date(), debut.date());
    ASSERT_TRUE(Run(kEdition));
}

// Days of a time-switch program at the recorder's fast forward: the
// simulated date reaches the period's end, and the output follows the time
// switch there.
TEST_F(MagnetoProgrammeTest, fastForwardRunsDaysOfATimeSwitchProgramToThePeriodsEnd)
{
    Ouvrir();
    CGfxFonction* horloge = Bloc(29, CPoint(120, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(300, 100));
    sortie->GetBloc()->SetParamMot(0, 1);
    Lier(horloge, sortie);
    // Every day, on at 00:01 and off at 00:02.
    CFctBase* bloc = horloge->GetBloc();
    ProgrammerHorloge(bloc, {0, 0, 2, 1 + 64 + 128, 31, 127, 0, 1, 2 + 128, 31, 127, 0, 2});
    CIhmWndMagneto* magneto = Magneto();
    ASSERT_NE(magneto, nullptr);

    // Two days, ending half-way through the minute the switch is on.
    const QDateTime debut(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime fin(QDate(2031, 1, 3), QTime(0, 1, 30), Qt::UTC);
    ASSERT_NO_FATAL_FAILURE(AvancerJusquaLaFin(magneto, debut, fin));
    // The simulator's output at the end: the switch is on.
    EXPECT_TRUE(SortieAUn(bloc));
    ASSERT_TRUE(Run(kEdition));
}

#ifdef QUARN_FAKELIBS_DIR
// A time switch feeding a time-program modifier: the modifier works on the
// switch's own program memory, and the sample modifier programs it on at
// 00:04 and off at 00:06. Run by the recorder to 00:04:30, the output the
// switch drives is on, where the switch's own program (on at 00:01, off at
// 00:03) would have it off.
TEST_F(MagnetoProgrammeTest, aTimeSwitchFeedingAModifierSwitchesAtTheTimeTheModifierProgrammes)
{
    InstallerMetier("metier_modif.so", 350);
    // A module with a clock whose performance category the sample library
    // has an entry for.
    Ouvrir("Q2M10RAD");
    CGfxFonction* horloge = Bloc(29, CPoint(60, 96));
    CGfxFonction* modif = Bloc(350, CPoint(300, 240));
    CGfxFonction* sortie = Bloc(38, CPoint(300, 96));
    ASSERT_TRUE(horloge && modif && sortie);
    sortie->GetBloc()->SetParamMot(0, 1);
    ASSERT_NE(Lier(horloge, sortie), nullptr);
    ASSERT_NE(Lier(horloge, modif), nullptr);
    // Every day, on at 00:01 (event 0) and off at 00:03 (event 1).
    CFctBase* bloc = horloge->GetBloc();
    ProgrammerHorloge(bloc, {0, 0, 2, 64 + 128, 31, 127, 0, 1, 1 + 128, 31, 127, 0, 3});
    CIhmWndMagneto* magneto = Magneto();
    ASSERT_NE(magneto, nullptr);

    const QDateTime debut(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime fin(QDate(2031, 1, 1), QTime(0, 4, 30), Qt::UTC);
    ASSERT_NO_FATAL_FAILURE(AvancerJusquaLaFin(magneto, debut, fin));
    EXPECT_TRUE(SortieAUn(bloc));
    ASSERT_TRUE(Run(kEdition));
}
#endif

// A simulation the check refuses leaves the document in edition and the
// recorder at rest, its bar hidden; an undo then (which replaces the
// document's module) leaves the recorder's clock with nothing to read.
TEST_F(MagnetoProgrammeTest, aRefusedSimulationLeavesTheRecorderAtRestThroughAnUndo)
{
    Ouvrir();
    doc->SaveUndo(0, true);
    CGfxFonction* a = nullptr;
    CGfxFonction* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(EtapesHorsGrafcet(a, b));
    CIhmWndMagneto* magneto = Magneto();
    ASSERT_NE(magneto, nullptr);
    auto* barre = qobject_cast<QDockWidget*>(magneto->parentWidget());
    ASSERT_NE(barre, nullptr);

    ASSERT_TRUE(Run(kSimulation));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(messages.calls.empty());
    EXPECT_FALSE(barre->isVisible());
    EXPECT_EQ(magneto->GetEtatCles(), CIhmWndMagneto::kCleRepos);
    {
        std::lock_guard<std::mutex> garde(MagnetoPartage().verrou);
        EXPECT_EQ(MagnetoPartage().simulateur, nullptr);
    }

    const QDateTime affiche = magneto->GetAffichage()->GetDate();
    ASSERT_TRUE(Run(kUndo));
    EXPECT_TRUE(doc->GetGraphe()->GetBlocs().IsEmpty());
    // A few of the recorder's clock ticks go by, when its clock runs.
    QTimer* horloge = magneto->GetTimer(1);
    QObject temoin;
    int tops = 0;
    QObject::connect(horloge, &QTimer::timeout, &temoin, [&tops] { ++tops; });
    if (horloge->isActive()) {
        ASSERT_TRUE(WaitFor([&] { return tops >= 3; }));
    }
    ProcessEvents();
    EXPECT_EQ(magneto->GetAffichage()->GetDate(), affiche);
    EXPECT_FALSE(barre->isVisible());
}

// The recorder bar comes back where the last simulation left it, and its
// keys are the skinned buttons of the program's bars.
class MagnetoPlaceTest : public MagnetoProgrammeTest {
protected:
    void VerifierPlace()
    {
        CIhmWndMagneto* magneto = Magneto();
        ASSERT_NE(magneto, nullptr);
        auto* barre = qobject_cast<QDockWidget*>(magneto->parentWidget());
        ASSERT_NE(barre, nullptr);
        for (int id : {CIhmWndMagneto::ID_LECTURE, CIhmWndMagneto::ID_DEBUT, CIhmWndMagneto::ID_FIN,
                 CIhmWndMagneto::ID_AVANCE}) {
            CIhmMagnetoButton* cle = magneto->GetCle(id);
            ASSERT_NE(cle, nullptr) << id;
            EXPECT_FALSE(cle->GetFace(CIhmQ2Button::kNormal).isNull()) << id;
            EXPECT_FALSE(cle->GetForme().isEmpty()) << id;
            EXPECT_FALSE(cle->toolTip().isEmpty()) << id;
        }

        ASSERT_TRUE(Run(kSimulation));
        ASSERT_TRUE(barre->isVisible());
        ASSERT_TRUE(barre->isFloating());
        // Moved by the user, still inside the screen.
        const QPoint place = barre->pos() + QPoint(barre->x() > 23 ? -23 : 23, barre->y() > 17 ? -17 : 17);
        barre->move(place);
        ASSERT_TRUE(Run(kEdition));
        EXPECT_FALSE(barre->isVisible());
        ASSERT_TRUE(Run(kSimulation));
        EXPECT_TRUE(barre->isVisible());
        EXPECT_EQ(barre->pos(), place);
        ASSERT_TRUE(Run(kEdition));
    }
};

TEST_F(MagnetoPlaceTest, theRecorderBarKeepsItsPlaceFromOneSimulationToTheNext)
{
    Ouvrir();
    VerifierPlace();
}

TEST_F(MagnetoPlaceTest, theRecorderBarKeepsItsPlaceInALadderProjectToo)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    VerifierPlace();
}

} // namespace
