// The waits on the module through the running program and a fake module on
// a pseudo-terminal: Escape on the wait dialog of a write asks, stops the
// write between two requests and leaves the module without a program; a
// module that does not answer leaves the window running and the project as
// it was, whatever command asked it.
#include "LatenceBoucle.h"
#include "ProgrammeTestSupport.h"

#include "abi/SerialLink.h"
#include "blocks/FctGraphe.h"
#include "dialogs/IhmDiagnostiqueSheet.h"
#include "dialogs/IhmDlgComConfig.h"
#include "dialogs/IhmDlgReglageHorloge.h"
#include "dialogs/IhmDlgTransfert.h"
#include "documents/IhmProjetDoc.h"
#include "frames/MainFrame.h"
#include "fakemodule/FakeModulePty.h"

#include <QMdiArea>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "ModuleBrancheEssai.h"

namespace {

namespace page = testsupport::page;
using testsupport::Fault;

enum : uint32_t {
    kHorloge = 32921,
    kDiagnostic = 32837,
    kEffacer = 33064,
    kRunModule = 32926,
    kStopModule = 32927,
    kFirmware = 32922,
    kLangueModule = 33087,
    kMonitoring = 32813,
    kFaceAvantMarche = 32954,
    kCommunication = 33085,
    kSimulation = 32812,
    kEdition = 32811,
};

class AttenteProgrammeTest : public ModuleBrancheTest {
protected:
    // A silent request costs this long; a loaded machine still answers well
    // within it.
    AttenteProgrammeTest() { ::setenv(SERIALLINK_TIMEOUT_ENV, "1000", 1); }
    ~AttenteProgrammeTest() override
    {
        ::unsetenv(SERIALLINK_TIMEOUT_ENV);
        ::unsetenv("QUARN_COMPILATEUR_PAUSE_MS");
        ::unsetenv("QUARN_COMPILATEUR_REEL");
    }

#ifdef QUARN_FAKELIBS_DIR
    // Before Start(): the program folder's compiler behind a pause of
    // pauseMs on every compilation.
    void CompilateurLent(int pauseMs)
    {
        namespace fs = std::filesystem;
        const fs::path compilateur = Folder() / "progbuild.so";
        ASSERT_TRUE(fs::is_symlink(compilateur));
        ::setenv("QUARN_COMPILATEUR_REEL", fs::read_symlink(compilateur).c_str(), 1);
        ::setenv("QUARN_COMPILATEUR_PAUSE_MS", std::to_string(pauseMs).c_str(), 1);
        fs::remove(compilateur);
        fs::create_symlink(fs::path(QUARN_FAKELIBS_DIR) / "compilateur_lent.so", compilateur);
    }
#endif

    // The index of the first request that writes the cyclic program.
    static size_t PremiereEcritureProgramme(const std::vector<testsupport::ModuleRequest>& requetes)
    {
        const auto it = std::find_if(requetes.begin(), requetes.end(), [](const testsupport::ModuleRequest& r) {
            return r.function == 16 && r.address == page::kCyclicProgram;
        });
        return static_cast<size_t>(it - requetes.begin());
    }
};

TEST_F(AttenteProgrammeTest, escapeOnAWritesWaitDialogStopsItCleanlyAndTheModuleTakesTheNextWrite)
{
    CIhmProjetDoc* projet = nullptr;
    std::string chemin;
    ASSERT_NO_FATAL_FAILURE(EcrireProjetSauve(projet, chemin));
    testsupport::FakeModule& module = pty->Module();
    ASSERT_TRUE(module.ProgramPresent());
    const size_t avantProgramme = PremiereEcritureProgramme(module.Requests());
    ASSERT_LT(avantProgramme, module.Requests().size());

    // The same write again, whose first request of the program area goes
    // unanswered: the worker waits on the line while the user presses
    // Escape on the wait dialog and confirms.
    module.ClearRequests();
    module.PushFaultAfter(avantProgramme, Fault::Silence);
    messages.calls.clear();
    splashs.clear();
    const bool modifie = projet->IsModified();
    const auto blocs = projet->GetGraphe()->GetBlocs().GetCount();
    bool echap = false;
    AnswerNextDialog<CIhmDlgOptionEcriture>([](CIhmDlgOptionEcriture& options) {
        options.Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
        options.accept();
    });
    AnswerMessage(platform::IDYES); // the program in the module is destroyed
    AnswerMessage(platform::IDYES); // stop the transfer
    std::function<void(QDialog&)> attendre = [&](QDialog& dialogue) {
        if (dynamic_cast<CIhmDlgAnim*>(&dialogue)) {
            AnswerNextDialog(attendre);
            return;
        }
        auto* attente = dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue);
        ASSERT_NE(attente, nullptr) << dialogue.metaObject()->className();
        QTest::keyClick(attente, Qt::Key_Escape);
        echap = true;
        // The dialog stays while the worker finishes its request.
        EXPECT_TRUE(attente->isVisible());
    };
    AnswerNextDialog(attendre);
    ASSERT_TRUE(Run(kPcModule));
    ProcessEvents();
    ForgetDialogAnswers();

    EXPECT_TRUE(echap);
    EXPECT_TRUE(Contient("Voulez-vous interrompre le transfert en cours ?")) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(Contient("Le transfert a été interrompu.")) << ::testing::PrintToString(Textes());
    // No link error is reported for the stop, and no success.
    EXPECT_FALSE(Contient("DC46_")) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(splashs.empty());
    // The module was erased before the program went and its header, the
    // mark of a whole program, never did: it holds no program, in STOP.
    EXPECT_FALSE(module.ProgramPresent());
    EXPECT_FALSE(module.Running());
    for (const testsupport::ModuleRequest& r : module.Requests())
        EXPECT_FALSE(r.function == 16 && r.address >= page::kHeader && r.address < page::kParametersEnd)
            << std::hex << r.address;
    EXPECT_EQ(projet->IsModified(), modifie);
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);

    // The link and the loader are free: the next write goes through.
    splashs.clear();
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    EXPECT_TRUE(module.ProgramPresent());
}

// The clock, the diagnostics and a write probe the module first, and a
// write then reads its identification: a module that does not answer costs
// the link's time-outs, during which the window's timers go on.
TEST_F(AttenteProgrammeTest, aProbeOfASilentModuleLeavesTheWindowRunning)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    ::setenv(SERIALLINK_TIMEOUT_ENV, "400", 1);
    for (const uint32_t commande : {uint32_t(kHorloge), uint32_t(kDiagnostic), uint32_t(kPcModule)}) {
        SCOPED_TRACE(commande);
        pty->Module().PushFault(Fault::Silence, 1000);
        messages.calls.clear();
        const SCommandeMesuree mesure = RunMesure(commande);
        ASSERT_TRUE(mesure.lancee);
        // Three attempts of 400 ms at least, and the timer ran all along:
        // no exchange of three attempts held the window.
        EXPECT_GE(mesure.duree, std::chrono::milliseconds(1100));
        EXPECT_GE(mesure.tops, 20);
        EXPECT_LT(mesure.ecart, std::chrono::milliseconds(800));
        EXPECT_TRUE(Contient("Le périphérique cible ne réagit pas.")) << ::testing::PrintToString(Textes());
        // No dialog of the command opened.
        pty = std::make_unique<testsupport::FakeModulePty>();
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    }
}

// The communication test on a line where no module answers, its wait given
// up with Escape: the exchange goes on through the line's time-outs, holding
// the loader. Mode > Simulation, which needs the loader, then waits for it
// with the window answering all along, and the simulation starts.
TEST_F(AttenteProgrammeTest, aSimulationAfterAGivenUpTestOfASilentLineWaitsWithTheWindowAnswering)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    pty->Module().PushFault(Fault::Silence, 1000000);
    bool abandonne = false;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& dialogue) {
        AnswerNextDialog<CIhmDlgAnim>([&](CIhmDlgAnim& attente) {
            QTest::keyClick(&attente, Qt::Key_Escape);
            abandonne = attente.IsAnnule();
        });
        QPushButton* tester = dialogue.GetBouton(CIhmDlgComConfig::IDC_TESTER);
        ASSERT_NE(tester, nullptr);
        QTest::mouseClick(tester, Qt::LeftButton, {}, tester->rect().center());
        QTest::keyClick(&dialogue, Qt::Key_Escape);
    });
    ASSERT_TRUE(Run(kCommunication));
    ForgetDialogAnswers();
    ASSERT_TRUE(abandonne);

    const SCommandeMesuree mesure = RunMesure(kSimulation);
    ASSERT_TRUE(mesure.lancee);
    EXPECT_LT(mesure.ecart, kLatenceMax) << mesure.tops << " ticks";
    EXPECT_EQ(projet->GetMode(), FCT_MODE_SIMULATION);
    ASSERT_TRUE(Run(kEdition));
}

// Every command that needs the module, with no module answering on the line:
// the user is told that the module does not react, the window answers all
// along (the loop never waits a quarter of a second), and the project stays
// open and as it was: the remote front panel closes nothing before the module
// has answered.
TEST_F(AttenteProgrammeTest, theModuleCommandsWithASilentModuleKeepTheWindowAnsweringAndTheProjectAsItWas)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    projet->SetModifiedFlag(true);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    IIhmProjetDoc* const actif = Frame()->GetActiveProjetDoc();
    const auto blocs = projet->GetGraphe()->GetBlocs().GetCount();
    const auto fenetres = Frame()->GetZoneMdi()->subWindowList();
    // Three attempts of this long at each exchange with the module.
    ::setenv(SERIALLINK_TIMEOUT_ENV, "400", 1);
    pty->Module().PushFault(Fault::Silence, 1000000);
    struct Cas {
        const char* nom;
        uint32_t commande;
    };
    const Cas cas[] = {
        {"remote front panel RUN", kFaceAvantMarche},
        {"erase", kEffacer},
        {"RUN", kRunModule},
        {"STOP", kStopModule},
        {"clock", kHorloge},
        {"diagnostics", kDiagnostic},
        {"PC > Module", kPcModule},
        {"Module > PC", kModulePc},
        {"compare", kComparer},
        {"firmware", kFirmware},
        {"module language", kLangueModule},
        {"monitoring", kMonitoring},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        messages.calls.clear();
        const size_t requetes = pty->Module().Requests().size();
        const SCommandeMesuree mesure = RunMesure(c.commande);
        ASSERT_TRUE(mesure.lancee);
        ForgetDialogAnswers();
        // The line was waited on (three attempts), and the loop answered
        // within a quarter of a second all along.
        EXPECT_GT(pty->Module().Requests().size(), requetes);
        EXPECT_GE(mesure.duree, std::chrono::milliseconds(1100));
        EXPECT_LT(mesure.ecart, kLatenceMax) << mesure.tops << " ticks";
        // Told once that the module does not react; asked nothing.
        EXPECT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(Textes());
        EXPECT_TRUE(Contient("Le périphérique cible ne réagit pas.")) << ::testing::PrintToString(Textes());
        // The project as it was, in edition, in its windows.
        EXPECT_EQ(Frame()->GetActiveProjetDoc(), actif);
        EXPECT_EQ(Projet(), projet);
        EXPECT_EQ(projet->GetMode(), FCT_MODE_EDITION);
        EXPECT_TRUE(projet->IsModified());
        EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);
        EXPECT_EQ(Frame()->GetZoneMdi()->subWindowList(), fenetres);
    }
}

// RUN on a module that answers waits half a second for the module to start
// before it reads the state back; the window answers meanwhile, and the
// start is told.
TEST_F(AttenteProgrammeTest, runOnAModuleThatAnswersKeepsTheWindowAnsweringWhileTheModuleStarts)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    pty->Module().SetProgramPresent(true);
    SuivreDialogues();
    messages.calls.clear();
    const SCommandeMesuree mesure = RunMesure(kRunModule);
    ASSERT_TRUE(mesure.lancee);
    ForgetDialogAnswers();
    EXPECT_TRUE(pty->Module().Running());
    EXPECT_EQ(splashs.size(), 1u);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    EXPECT_GE(mesure.duree, std::chrono::milliseconds(500));
    EXPECT_LT(mesure.ecart, kLatenceMax) << mesure.tops << " ticks";
}

#ifdef QUARN_FAKELIBS_DIR
// A compilation that lasts (the program folder's compiler behind a pause):
// the busy animation shows, offers no way to stop the compilation (Escape
// leaves it up) and closes by itself once the compiler is done; the window
// goes on meanwhile, and the report follows.
TEST_F(AttenteProgrammeTest, aLastingCompilationShowsTheAnimationWithoutCancelUntilTheCompilerIsDone)
{
    ASSERT_NO_FATAL_FAILURE(CompilateurLent(1500));
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    bool vue = false;
    bool bouton = true;
    bool resteApresEchap = false;
    QString resultat;
    AnswerNextDialog<CIhmDlgAnim>([&](CIhmDlgAnim& animation) {
        vue = animation.isVisible() && animation.isModal();
        bouton = animation.findChild<QPushButton*>() != nullptr;
        QTest::keyClick(&animation, Qt::Key_Escape);
        resteApresEchap = animation.isVisible();
    });
    AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
        resultat = rapport.GetResultat();
        rapport.accept();
    });
    const SCommandeMesuree mesure = RunMesure(kVerifier);
    ASSERT_TRUE(mesure.lancee);
    EXPECT_TRUE(vue);
    EXPECT_FALSE(bouton);
    EXPECT_TRUE(resteApresEchap);
    EXPECT_EQ(resultat, "COMPILATION RÉUSSIE.");
    EXPECT_GE(mesure.duree, std::chrono::milliseconds(1500));
    EXPECT_LT(mesure.ecart, kLatenceMax) << mesure.tops << " ticks";
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
}

// A program read back from the module and rebuilt is compiled to lay its
// blocks out: that compilation, when it lasts, waits as the others do, the
// window going on meanwhile.
TEST_F(AttenteProgrammeTest, aProgramRebuiltFromTheModuleIsCompiledWithTheWindowGoingOn)
{
    ASSERT_NO_FATAL_FAILURE(CompilateurLent(1500));
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    CLatenceBoucle latence;
    CIhmProjetDoc* relu = nullptr;
    ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
    const std::chrono::milliseconds ecart = latence.EcartMax();
    EXPECT_EQ(relu->GetGraphe()->GetBlocs().GetCount(), 3);
    EXPECT_LT(ecart, kLatenceMax) << latence.Tops() << " ticks";
}
#endif

} // namespace
