// The monitoring thread over a scripted target: the cycle handshake with the
// user interface, single steps, the last cycle before a STOP, failed reads,
// the stop bound, and the front panel's keys held for the target's rounds.
// Every wait is on what the thread did (its calls, passes and rounds), never
// on a guess of how long it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "blocks/FctBase.h"
#include "documents/IhmMonitorThread.h"

namespace {

// Records every call; a call kind can be made to fail, and the screen read
// can be held at a gate.
class CibleEcrite : public IIhmCibleSurveillee {
public:
    bool LireEcran(int32_t, SEcranSupervision* ecran, SValeursCible*, CDevQ2*) override
    {
        ecran->change = 3;
        {
            std::unique_lock<std::mutex> l(m);
            ++attentes;
            change.notify_all();
            change.wait(l, [this] { return ouvert; });
            --attentes;
        }
        return Note("ecran");
    }
    bool LireEtatCible(int32_t, uint32_t* etat, CDevQ2*) override
    {
        *etat = 21;
        return Note("etat");
    }
    bool Scruter(int32_t, bool complet, SBlocSupervise* const* blocs, SValeursCible*, CDevQ2*) override
    {
        // The live value of every supervised output counts the cycles.
        std::lock_guard<std::mutex> l(m);
        ++valeur;
        for (int i = 0; i < LIVEWATCH_NB_BLOCS; ++i) {
            if (blocs[i] != nullptr) {
                for (uint32_t k = 0; k < blocs[i]->nbVivants; ++k) {
                    blocs[i]->vivants[k].valeur->valeur = valeur;
                    blocs[i]->vivants[k].valeur->etat = ETAT_ITEM_CHANGE;
                }
            }
        }
        appels.push_back(complet ? "complet" : "rapide");
        return echec != appels.back();
    }
    bool Avancer(int32_t) override { return Note("avance"); }
    bool ArreterCible(int32_t) override { return Note("stop"); }
    bool EcrireTouches(int32_t, uint8_t touches) override { return Note("touche " + std::to_string(touches)); }

    int Compte(const std::string& nom)
    {
        std::lock_guard<std::mutex> l(m);
        int n = 0;
        for (const auto& a : appels) {
            n += a == nom ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Appels()
    {
        std::lock_guard<std::mutex> l(m);
        return appels;
    }
    // The calls other than the screen and state reads, in order.
    std::vector<std::string> Tours()
    {
        std::vector<std::string> t;
        for (const std::string& a : Appels()) {
            if (a != "ecran" && a != "etat") {
                t.push_back(a);
            }
        }
        return t;
    }
    // Closes the gate and returns once the thread waits at it, in a pass.
    void Retenir()
    {
        std::unique_lock<std::mutex> l(m);
        ouvert = false;
        change.wait(l, [this] { return attentes > 0; });
    }
    void Ouvrir()
    {
        std::lock_guard<std::mutex> l(m);
        ouvert = true;
        change.notify_all();
    }

    // The call that fails from now on.
    void Echouer(const std::string& nom)
    {
        std::lock_guard<std::mutex> l(m);
        echec = nom;
    }

private:
    bool Note(const std::string& nom)
    {
        std::lock_guard<std::mutex> l(m);
        appels.push_back(nom);
        return echec != nom;
    }
    std::mutex m;
    std::string echec;
    std::condition_variable change;
    bool ouvert = true;
    int attentes = 0;
    std::vector<std::string> appels;
    uint32_t valeur = 0;
};

// Waits until the condition holds; the bound only keeps a broken thread
// from hanging the test.
bool Jusqua(const std::function<bool()>& condition)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > fin) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class MonitorThreadTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        cible.Ouvrir();
        thread.Stop();
    }
    // Lets the thread make n more passes.
    bool Passes(uint32_t n)
    {
        const uint32_t depart = thread.GetCompteur();
        return Jusqua([&] { return thread.GetCompteur() >= depart + n; });
    }

    CibleEcrite cible;
    CIhmMonitorThread thread{&cible};
    std::unique_ptr<SValeursCible> valeurs = std::make_unique<SValeursCible>();
};

TEST_F(MonitorThreadTest, anUnacknowledgedCycleBlocksTheNextWhileStateReadsGoOn)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_MODULE, nullptr, valeurs.get(), 1, nullptr, false));
    ASSERT_TRUE(Jusqua([&] { return cible.Compte("ecran") >= 3; }));
    // The first cycle of the thread and one free-running cycle, both full
    // on the module (pass 0 is a multiple of the full period).
    EXPECT_EQ(2, cible.Compte("complet"));
    EXPECT_EQ(0, cible.Compte("rapide"));
    EXPECT_EQ(1, thread.CycleFait().load());
    EXPECT_GE(cible.Compte("etat"), 1);
    EXPECT_EQ(21, thread.GetEtatRunStop());
    EXPECT_EQ(3u, thread.GetEcran().change);

    // Acknowledged: the next free-running cycle on the module is abridged.
    thread.CycleFait() = 0;
    ASSERT_TRUE(Jusqua([&] { return thread.CycleFait().load() == 1; }));
    EXPECT_EQ(3, cible.Compte("rapide") + cible.Compte("complet"));
    if (thread.GetCompteur() < 40) {
        EXPECT_EQ(1, cible.Compte("rapide"));
    }
    ASSERT_TRUE(Passes(2));
    EXPECT_EQ(3, cible.Compte("rapide") + cible.Compte("complet"));
}

TEST_F(MonitorThreadTest, threeStepsWhilePausedAreThreeFullCycles)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_FBD, nullptr, valeurs.get(), 1, nullptr, true));
    ASSERT_TRUE(Passes(2));
    EXPECT_EQ(1, cible.Compte("complet")); // the thread's first cycle only
    thread.RunSteps(3);
    EXPECT_EQ(4, cible.Compte("complet"));
    EXPECT_EQ(1, thread.CycleFait().load());
    ASSERT_TRUE(Passes(2));
    EXPECT_EQ(4, cible.Compte("complet"));
    EXPECT_EQ(4u, thread.GetTours());

    // A stopped simulated module only ticks the simulator.
    thread.SetArrete(true);
    thread.RunSteps(2);
    EXPECT_EQ(2, cible.Compte("avance"));
    EXPECT_EQ(4, cible.Compte("complet"));
    EXPECT_EQ(6u, thread.GetTours());
}

// The commands of the target and the single steps that the user interface
// hands over run at once, in their order, frozen or not, however long the
// pass: the thread is woken, and nobody waits for it.
TEST_F(MonitorThreadTest, commandsAndStepsRunAtOnceInOrderEvenFrozenAndWithAPassLongerThanTheWait)
{
    // Passes of two minutes: longer than any wait of this test.
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_FBD, nullptr, valeurs.get(), 1200, nullptr, false));
    ASSERT_TRUE(Jusqua([&] { return thread.CycleFait().load() == 1; }));
    thread.SetFige(true);
    std::mutex m;
    std::vector<std::pair<bool, int32_t>> fins;
    const auto noter = [&](bool reussie, int32_t etat) {
        std::lock_guard<std::mutex> l(m);
        fins.emplace_back(reussie, etat);
    };
    const auto nombre = [&] {
        std::lock_guard<std::mutex> l(m);
        return fins.size();
    };

    // A STOP, then a step: the command first, the state read after it, then
    // the step's cycle and the screen it leaves.
    const auto avant = cible.Appels().size();
    ASSERT_TRUE(thread.Commander([&] { return cible.ArreterCible(1); }, 0, noter));
    thread.AjouterPas();
    ASSERT_TRUE(Jusqua([&] { return nombre() == 1 && !thread.PasEnAttente(); }));
    const std::vector<std::string> appels = cible.Appels();
    const std::vector<std::string> suite(appels.begin() + static_cast<long>(avant), appels.end());
    ASSERT_GE(suite.size(), 4u) << ::testing::PrintToString(suite);
    EXPECT_EQ(std::vector<std::string>(suite.begin(), suite.begin() + 2), (std::vector<std::string>{"stop", "etat"}));
    EXPECT_EQ(suite.back(), "ecran") << ::testing::PrintToString(suite);
    EXPECT_EQ(std::count(suite.begin(), suite.end(), "complet"), 1) << ::testing::PrintToString(suite);
    EXPECT_EQ(fins[0], std::make_pair(true, int32_t(21)));
    EXPECT_TRUE(thread.IsFige());

    // A command that fails is told so, with the state read; one whose state
    // is read again later waits for it while later ones wait their turn.
    const int etats = cible.Compte("etat");
    ASSERT_TRUE(thread.Commander([] { return false; }, 0, noter));
    ASSERT_TRUE(thread.Commander([&] { return cible.ArreterCible(1); }, 50, noter));
    ASSERT_TRUE(thread.Commander({}, 0, noter));
    ASSERT_TRUE(Jusqua([&] { return nombre() == 4; }));
    EXPECT_EQ(fins[1], std::make_pair(false, int32_t(21)));
    EXPECT_EQ(fins[2], std::make_pair(true, int32_t(21)));
    EXPECT_EQ(cible.Compte("etat"), etats + 4);

    // Stop wakes the thread from its pause too; an ended thread takes no
    // command.
    thread.Stop();
    EXPECT_FALSE(thread.IsVivant());
    EXPECT_FALSE(thread.Commander({}, 0, noter));
}

TEST_F(MonitorThreadTest, aStopRequestRunsOneLastCycleThenStopsTheTarget)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_FBD, nullptr, valeurs.get(), 1, nullptr, false));
    ASSERT_TRUE(Jusqua([&] { return thread.CycleFait().load() == 1; }));
    thread.SetArrete(true);
    thread.DemandeArret() = 1;
    ASSERT_TRUE(Jusqua([&] { return thread.DemandeArret().load() == 2; }));
    // The last cycle reads values even from a stopped module, then STOP.
    ASSERT_TRUE(Jusqua([&] { return cible.Compte("stop") == 1; }));
    EXPECT_EQ(3, cible.Compte("complet"));
    EXPECT_EQ(0, cible.Compte("avance"));
    EXPECT_TRUE(thread.IsArrete());
    // The pass counter stays while the request is not taken back, though
    // the passes go on reading the screen.
    const uint32_t passes = thread.GetCompteur();
    const int ecrans = cible.Compte("ecran");
    ASSERT_TRUE(Jusqua([&] { return cible.Compte("ecran") >= ecrans + 2; }));
    EXPECT_EQ(passes, thread.GetCompteur());
    thread.DemandeArret() = 0;
    EXPECT_TRUE(Jusqua([&] { return thread.GetCompteur() > passes; }));
}

TEST_F(MonitorThreadTest, aFailedReadEndsTheThreadAndStopReturnsAtOnce)
{
    for (const char* echec : {"ecran", "etat", "rapide"}) {
        SCOPED_TRACE(echec);
        cible.Echouer(echec);
        ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_MODULE, nullptr, valeurs.get(), 1, nullptr, false));
        if (std::string(echec) == "rapide") {
            ASSERT_TRUE(Jusqua([&] { return thread.CycleFait().load() == 1 || !thread.IsVivant(); }));
            thread.CycleFait() = 0;
        }
        ASSERT_TRUE(Jusqua([&] { return !thread.IsVivant(); }));
        // An ended thread is not waited for: Stop does not take its bound.
        const auto t0 = std::chrono::steady_clock::now();
        thread.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    }
}

TEST_F(MonitorThreadTest, liveValuesReachTheBlocksPinsAndAFrozenThreadWaits)
{
    SFctData data;
    data.nSorties = 2;
    data.sorties[0].nType = 2;
    data.sorties[0].pRec = std::make_unique<SFctSortieRec>();
    data.sorties[0].pRec->nAdresse = 7;
    data.sorties[1].nType = 2; // no record: not supervised
    std::vector<SFctData*> table(256, nullptr);
    table[5] = &data;
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_FBD, table.data(), valeurs.get(), 1, nullptr, false));
    ASSERT_TRUE(Jusqua([&] { return thread.CycleFait().load() == 1; }));
    ASSERT_TRUE(thread.Lock(60000));
    EXPECT_EQ(2u, data.sorties[0].pRec->nValeur);
    EXPECT_EQ(uint32_t(ETAT_ITEM_CHANGE), data.sorties[0].pRec->nEtat);
    EXPECT_EQ(1, CIhmMonitorThread::GetProfondeurVerrou());
    thread.Unlock();

    // Frozen during a pass: that pass ends, and no other call follows, even
    // with the cycle acknowledged.
    cible.Retenir();
    const uint32_t passes = thread.GetCompteur();
    thread.SetFige(true);
    cible.Ouvrir();
    ASSERT_TRUE(Jusqua([&] { return thread.GetCompteur() == passes + 1; }));
    const size_t n = cible.Appels().size();
    thread.CycleFait() = 0;
    // Two pauses more: the thread has looked at its state once at least
    // since the pass ended.
    const uint32_t pauses = thread.GetPauses();
    ASSERT_TRUE(Jusqua([&] { return thread.GetPauses() >= pauses + 2; }));
    EXPECT_EQ(n, cible.Appels().size());
    EXPECT_EQ(passes + 1, thread.GetCompteur());
}

// Keys tapped while no round runs (a paused simulation) reach the simulator
// one state per time advance, in order: the press before one advance, the
// release before the next.
TEST_F(MonitorThreadTest, aKeyTappedWhileTheSimulatorIsHeldBackIsSeenPressedByOneAdvance)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_LADDER, nullptr, valeurs.get(), 1, nullptr, true));
    ASSERT_TRUE(Passes(1));
    thread.PresserTouches(0x08);
    thread.PresserTouches(0x00);
    EXPECT_TRUE(thread.TouchesEnAttente());
    ASSERT_TRUE(Passes(2));
    EXPECT_EQ(cible.Tours(), (std::vector<std::string>{"complet"})) << "nothing written while no advance runs";

    thread.RunSteps(1);
    EXPECT_EQ(cible.Tours(), (std::vector<std::string>{"complet", "touche 8", "complet"}));
    EXPECT_TRUE(thread.TouchesEnAttente());
    thread.RunSteps(2);
    EXPECT_EQ(cible.Tours(), (std::vector<std::string>{"complet", "touche 8", "complet", "touche 0", "complet", "complet"}));
    EXPECT_FALSE(thread.TouchesEnAttente());

    const auto ecrites = [&] {
        std::vector<std::string> t;
        for (const std::string& a : cible.Tours())
            if (a.rfind("touche", 0) == 0)
                t.push_back(a);
        return t;
    };
    const auto passer = [&] {
        for (int i = 0; i < 16 && thread.TouchesEnAttente(); ++i)
            thread.RunSteps(1);
        return !thread.TouchesEnAttente();
    };

    // Two taps of one key stay two: the release between them is held too.
    for (uint8_t t : {0x10, 0x00, 0x10, 0x00})
        thread.PresserTouches(t);
    ASSERT_TRUE(passer());
    EXPECT_EQ(ecrites(), (std::vector<std::string>{"touche 8", "touche 0", "touche 16", "touche 0", "touche 16", "touche 0"}));
    // SHIFT pressed, then UP beside it before any advance: one state; and
    // the releases likewise.
    for (uint8_t t : {0x01, 0x09, 0x01, 0x00})
        thread.PresserTouches(t);
    ASSERT_TRUE(passer());
    EXPECT_EQ(ecrites(), (std::vector<std::string>{"touche 8", "touche 0", "touche 16", "touche 0", "touche 16", "touche 0",
                                                   "touche 9", "touche 0"}));
    // One key going as another comes: the change is one state.
    for (uint8_t t : {0x10, 0x04, 0x00})
        thread.PresserTouches(t);
    ASSERT_TRUE(passer());
    const std::vector<std::string> toutes = ecrites();
    EXPECT_EQ(std::vector<std::string>(toutes.end() - 3, toutes.end()),
              (std::vector<std::string>{"touche 16", "touche 4", "touche 0"}));

    // A state asked to be held for three advances is written once and
    // kept for three.
    thread.PresserTouches(0x02, 3);
    thread.PresserTouches(0x00);
    const size_t avant = cible.Tours().size();
    thread.RunSteps(4);
    const std::vector<std::string> tours = cible.Tours();
    EXPECT_EQ(std::vector<std::string>(tours.begin() + static_cast<long>(avant), tours.end()),
              (std::vector<std::string>{"touche 2", "complet", "complet", "complet", "touche 0", "complet"}));
}

// The module's keys are written at the start of a pass and held through it,
// whether or not the user interface takes the cycles (a remote front panel
// watches only the screen); a key byte the module refuses ends the thread.
TEST_F(MonitorThreadTest, theModulesKeysAreHeldForAPassAndAFailedWriteEndsTheThread)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_MODULE, nullptr, valeurs.get(), 1, nullptr, false, true));
    // Held at the screen read of a pass: the tap comes in the middle of it.
    cible.Retenir();
    thread.PresserTouches(0x04);
    thread.PresserTouches(0x00);
    cible.Ouvrir();
    ASSERT_TRUE(Jusqua([&] { return !thread.TouchesEnAttente(); }));
    std::vector<std::string> suite;
    for (const std::string& a : cible.Appels())
        if (a == "ecran" || a.rfind("touche", 0) == 0)
            suite.push_back(a);
    ASSERT_GE(suite.size(), 4u);
    const auto presse = std::find(suite.begin(), suite.end(), "touche 4");
    ASSERT_NE(presse, suite.end());
    ASSERT_LT(presse + 2, suite.end());
    EXPECT_EQ(*(presse + 1), "ecran") << "the press is held through a pass";
    EXPECT_EQ(*(presse + 2), "touche 0");

    cible.Echouer("touche 32");
    thread.PresserTouches(0x20);
    EXPECT_TRUE(Jusqua([&] { return !thread.IsVivant(); }));
}

TEST(MonitorThreadStop, aThreadNeverStartedStopsAtOnce)
{
    CibleEcrite cible;
    CIhmMonitorThread thread(&cible);
    const auto t0 = std::chrono::steady_clock::now();
    thread.Stop();
    thread.RunSteps(2);
    // Not the stop's bound of 10 s: nothing was waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_TRUE(cible.Appels().empty());
}

} // namespace
