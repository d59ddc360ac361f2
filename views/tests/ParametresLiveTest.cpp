// A timer's mode changed on its parameter page while a ladder program runs
// in the simulator, in the running program: the new mode reaches the
// simulated module between two of its cycles and the program then runs in
// it; the run, step by step, is the one the simulator's interpreter gives
// (QUARN_SIM_NO_CODEGEN) where it runs the program as machine code. Every
// forcing released between two steps ("Relâcher tout") reaches it the same
// way. Where the system refuses the pages of the machine code, a program
// whose code was refused runs interpreted and its code is not written again
// until the program changes.
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"

#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "blocks/FctGraphe.h"
#include "dialogs/IhmDlgParam.h"
#include "documents/IhmMonitorThread.h"
#include "ladder/FctLdDispatcher.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/IhmParamPropSheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The system's answers to a request for executable pages: refused while
// g_refuserCode is set, and counted.
std::atomic<bool> g_refuserCode{false};
std::atomic<int> g_pagesDemandees{0};

} // namespace

// The simulator's libraries find this mprotect before the system's (the
// test program exports it): the code pages it is asked to make executable
// are refused on request, as a system that forbids them does.
extern "C" [[gnu::visibility("default")]] int mprotect(void* adresse, size_t longueur, int protection) noexcept
{
    using Systeme = int (*)(void*, size_t, int);
    static const auto systeme = reinterpret_cast<Systeme>(dlsym(RTLD_NEXT, "mprotect"));
    if ((protection & PROT_EXEC) != 0) {
        ++g_pagesDemandees;
        if (g_refuserCode) {
            errno = EACCES;
            return -1;
        }
    }
    return systeme(adresse, longueur, protection);
}

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812, kPauseRun = 32983, kUnPas = 1296, kRelacheTout = 32893 };

class ParametresLiveTest : public ProgrammeTest {
protected:
    CFctBase* Element(char lettre, int n) const
    {
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    QPoint Client(const CPoint& p) const
    {
        const CPoint s = vue->GetScrollPos();
        return QPoint(p.x - s.x, p.y - s.y);
    }
    // A wire drawn along a rung from column 1 to column 4.
    void Filer(int r) { TirerFilLd(*vue, r, 1, 4); }
    // The timer's sheet, its page filled by fill, then OK.
    void EditerTempo(const std::function<void(CIhmParamLdTimer&)>& fill)
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            ASSERT_NE(dlg, nullptr) << dialogue.metaObject()->className();
            auto* page = dynamic_cast<CIhmParamLdTimer*>(dlg->GetSheet().GetPage(1));
            ASSERT_NE(page, nullptr);
            vu = true;
            dlg->GetSheet().GetTabControl()->setCurrentIndex(1);
            fill(*page);
            dlg->GetButton(1)->click();
        });
        Element('T', 1)->EditParam(0);
        EXPECT_TRUE(vu);
        EXPECT_EQ(PendingDialogAnswers(), 0u);
    }
    template <class T>
    static T* Item(QWidget& page, int id)
    {
        return static_cast<T*>(dynamic_cast<CIhmPropPage&>(page).GetDlgItem(id));
    }
    // The timer's output and Q1's, read under the monitoring thread's lock.
    std::string Sorties()
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const std::string s = std::to_string(Element('T', 1)->GetSortie(0)->nValeur)
                              + std::to_string(Element('Q', 1)->GetSortie(0)->nValeur);
        m.Unlock();
        return s;
    }
    // One single step from the Simulation commands, run to its end.
    void Pas()
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        const uint32_t tours = m.GetTours();
        ASSERT_TRUE(Run(kUnPas));
        ASSERT_TRUE(WaitFor([&] { return !m.PasEnAttente() && !m.CommandesEnAttente() && m.GetTours() > tours; }));
        ProcessEvents();
    }

    // The program (I1 commands timer T1 in mode 1, 3 hundredths; T1 drives
    // Q1) run in the simulator with the machine code or the interpreter:
    // paused, I1 switched on, steps, the mode changed to 6 (on and off in
    // turn), more steps, Q1 held off by a forcing, steps, every forcing
    // released, more steps. The outputs after each step.
    std::vector<std::string> Parcours(bool machine)
    {
        std::vector<std::string> sorties;
        const size_t messagesAvant = messages.calls.size();
        if (!Simuler(machine))
            return sorties;
        for (int pas = 0; pas < 8; ++pas) {
            Pas();
            sorties.push_back(Sorties());
        }
        // Mode 6 chosen on the page while the run is held.
        EditerTempo([](CIhmParamLdTimer& page) {
            Item<QAbstractButton>(page, CIhmParamLdTimer::IDC_FONCTION_1 + 5)->click();
        });
        for (int pas = 0; pas < 16; ++pas) {
            Pas();
            sorties.push_back(Sorties());
        }
        // Q1 held off by a forcing, then every forcing released (I1's
        // switch too, turned on again): Q1 follows the timer again.
        EXPECT_EQ(Element('Q', 1)->ForcePin(0, FCT_GROUPE_SORTIE, 2, 0), 1);
        for (int pas = 0; pas < 3; ++pas) {
            Pas();
            sorties.push_back(Sorties());
        }
        AnswerMessage(platform::IDYES);
        EXPECT_TRUE(Run(kRelacheTout));
        const uint32_t etat = Element('Q', 1)->GetSortie(0)->nEtat;
        EXPECT_TRUE(etat == 3 || etat == 4) << etat;
        // I1, switched by hand, was released with the rest: switched on
        // again by a click on its contact.
        BasculerI1();
        for (int pas = 0; pas < 6; ++pas) {
            Pas();
            sorties.push_back(Sorties());
        }
        AnswerMessage(platform::IDNO);
        EXPECT_TRUE(Run(kEdition));
        // Only the two questions: release everything, and whether the
        // changed values become the initial ones.
        EXPECT_LE(messages.calls.size() - messagesAvant, 2u) << messages.Textes().back();
        return sorties;
    }

    // The program built, started in the simulator (the machine code or the
    // interpreter) and held, with I1 switched on by a click on its contact.
    bool Simuler(bool machine)
    {
        if (!machine)
            setenv("QUARN_SIM_NO_CODEGEN", "1", 1);
        const bool demarre = Start();
        unsetenv("QUARN_SIM_NO_CODEGEN");
        EXPECT_TRUE(demarre);
        if (!demarre || NewProject({}, /*ladder=*/true) == nullptr)
            return false;
        PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc);
        if (!doc)
            return false;
        Frame()->GetZoneMdi()->activeSubWindow()->resize(1200, 800);
        ProcessEvents();
        vue->RendreImage();
        DeposerElementLd(*cadre, *vue, Element('I', 1), 0, 0);
        DeposerElementLd(*cadre, *vue, Element('T', 1), LD_COLONNE_BOBINE, 0);
        Filer(0);
        DeposerElementLd(*cadre, *vue, Element('T', 1), 0, 1);
        DeposerElementLd(*cadre, *vue, Element('Q', 1), LD_COLONNE_BOBINE, 1);
        Filer(1);
        std::vector<SIhmResultatCheck> resultats;
        EXPECT_TRUE(doc->CheckLiensLd(resultats)) << resultats.size();
        EditerTempo([](CIhmParamLdTimer& page) {
            Item<QAbstractButton>(page, CIhmParamLdTimer::IDC_FONCTION_1)->click();
            auto* unites = Item<QComboBox>(page, CIhmParamLdTimer::IDC_UNITE);
            unites->setCurrentIndex(0);
            emit unites->activated(0);
            Item<QLineEdit>(page, CIhmParamLdTimer::IDC_CONSIGNE_A)->setText("00.03");
        });

        EXPECT_TRUE(Run(kSimulation));
        EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation)
            << (messages.calls.empty() ? "" : messages.Textes().front());
        if (doc->GetMode() != IIhmProjetDoc::kSimulation)
            return false;
        CIhmMonitorThread& m = doc->GetMonitor();
        EXPECT_TRUE(Run(kPauseRun));
        EXPECT_TRUE(WaitFor([&] { return m.IsFige() && !m.CommandesEnAttente(); }));
        BasculerI1();
        return true;
    }

    // I1 switched by a click on its contact.
    void BasculerI1()
    {
        const CRect& contact = vue->GetObjet(0, 0)->GetRect();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
                          Client(CPoint((contact.left + contact.right) / 2, contact.top + contact.Height() / 4)));
        ProcessEvents();
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
};

TEST_F(ParametresLiveTest, ATimersModeChangedOnItsPageDuringTheRunReachesTheModuleAndRunsAsInterpreted)
{
    const std::vector<std::string> machine = Parcours(true);
    ASSERT_EQ(machine.size(), 33u);
    // The program once more, in a fresh start of the program, interpreted.
    TearDown();
    SetUp();
    const std::vector<std::string> interprete = Parcours(false);
    EXPECT_EQ(machine, interprete);
    // Mode 1: the output comes on and stays on while I1 is on.
    EXPECT_EQ(machine[7], "11");
    // Mode 6: on and off in turn.
    const std::vector<std::string> apres(machine.begin() + 8, machine.begin() + 24);
    EXPECT_NE(std::find(apres.begin(), apres.end(), "00"), apres.end());
    EXPECT_NE(std::find(apres.begin(), apres.end(), "11"), apres.end());
    // Q1 held off while the timer goes on and off, then released: it
    // follows the timer again.
    for (size_t k = 24; k < 27; ++k)
        EXPECT_EQ(machine[k][1], '0') << ::testing::PrintToString(machine);
    const std::vector<std::string> relache(machine.begin() + 27, machine.end());
    EXPECT_NE(std::find(relache.begin(), relache.end(), "11"), relache.end()) << ::testing::PrintToString(machine);
}

// A parameter changed while the monitoring thread keeps the live values
// busy (a pass longer than a second) is not lost without a word: the user
// is told, and the run goes on with the value it had.
TEST_F(ParametresLiveTest, AParameterChangeTheBusyRunCannotTakeIsToldAndChangesNothing)
{
    ASSERT_TRUE(Simuler(true));
    for (int pas = 0; pas < 8; ++pas)
        Pas();
    ASSERT_EQ(Sorties(), "11");
    CIhmMonitorThread& m = doc->GetMonitor();
    // The pass holds the lock until the page has been answered, however
    // long the page takes to open on a slow machine.
    std::atomic<bool> tenu{false};
    std::atomic<bool> repondu{false};
    std::thread passeLongue([&] {
        m.Lock(platform::kInfinite);
        tenu = true;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!repondu && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m.Unlock();
    });
    while (!tenu)
        std::this_thread::yield();
    messages.calls.clear();
    EditerTempo([](CIhmParamLdTimer& page) {
        Item<QAbstractButton>(page, CIhmParamLdTimer::IDC_FONCTION_1 + 5)->click();
    });
    repondu = true;
    passeLongue.join();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes()[0].find("la modification n'a pas"), std::string::npos) << messages.Textes()[0];
    // Still mode 1: the output stays on while I1 is on.
    for (int pas = 0; pas < 8; ++pas) {
        Pas();
        EXPECT_EQ(Sorties(), "11") << pas;
    }
    AnswerMessage(platform::IDNO);
    EXPECT_TRUE(Run(kEdition));
}

// Pages refused: the program runs interpreted, and its machine code is
// written again only for a program whose code was not refused before.
TEST_F(ParametresLiveTest, ProgramsWhoseCodeWasRefusedRunInterpretedAndAreNotWrittenAgainUntilTheyChange)
{
    g_refuserCode = true;
    struct Remettre {
        ~Remettre() { g_refuserCode = false; }
    } remettre;
    ASSERT_TRUE(Simuler(true));
    for (int pas = 0; pas < 8; ++pas)
        Pas();
    // Mode 1: the output comes on and stays on while I1 is on.
    EXPECT_EQ(Sorties(), "11");
    // The timer's mode is part of what the code is written from. The pages
    // asked for so far, after the mode is chosen on the page and a few
    // steps.
    const auto mode = [&](int fonction) {
        EditerTempo([fonction](CIhmParamLdTimer& page) {
            Item<QAbstractButton>(page, CIhmParamLdTimer::IDC_FONCTION_1 + fonction - 1)->click();
        });
        for (int pas = 0; pas < 6; ++pas)
            Pas();
        return static_cast<int>(g_pagesDemandees);
    };
    const int avant = g_pagesDemandees;
    const int mode6 = mode(6);
    EXPECT_GT(mode6, avant) << "a changed program gets its code written";
    const int mode2 = mode(2);
    EXPECT_GT(mode2, mode6) << "a changed program gets its code written";
    // Back to programs whose code was refused as they stand: not written
    // again.
    EXPECT_EQ(mode(6), mode2);
    EXPECT_EQ(mode(2), mode2);
    // A program not met before gets its code written again.
    EXPECT_GT(mode(3), mode2);
    AnswerMessage(platform::IDNO);
    EXPECT_TRUE(Run(kEdition));
}

} // namespace
