// The monitoring thread over a scripted target: the cycle handshake with the
// user interface, single steps, the last cycle before a STOP, failed reads
// and the stop bound.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "blocks/FctBase.h"
#include "documents/IhmMonitorThread.h"

namespace {

// Records every call; a call kind can be made to fail.
class CibleEcrite : public IIhmCibleSurveillee {
public:
    bool LireEcran(int32_t, SEcranSupervision* ecran, SValeursCible*, CDevQ2*) override
    {
        ecran->change = 3;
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

    std::string echec;

private:
    bool Note(const char* nom)
    {
        std::lock_guard<std::mutex> l(m);
        appels.emplace_back(nom);
        return echec != nom;
    }
    std::mutex m;
    std::vector<std::string> appels;
    uint32_t valeur = 0;
};

void Attendre(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class MonitorThreadTest : public ::testing::Test {
protected:
    void TearDown() override { thread.Stop(); }

    CibleEcrite cible;
    CIhmMonitorThread thread{&cible};
    std::unique_ptr<SValeursCible> valeurs = std::make_unique<SValeursCible>();
};

TEST_F(MonitorThreadTest, anUnacknowledgedCycleBlocksTheNextWhileStateReadsGoOn)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_MODULE, nullptr, valeurs.get(), 1, nullptr, false));
    Attendre(650);
    // The first cycle of the thread and one free-running cycle, both full
    // on the module (pass 0 is a multiple of the full period).
    EXPECT_EQ(2, cible.Compte("complet"));
    EXPECT_EQ(0, cible.Compte("rapide"));
    EXPECT_EQ(1, thread.CycleFait().load());
    EXPECT_GE(cible.Compte("ecran"), 3);
    EXPECT_EQ(1, cible.Compte("etat"));
    EXPECT_EQ(21, thread.GetEtatRunStop());
    EXPECT_EQ(3u, thread.GetEcran().change);

    // Acknowledged: the next free-running cycle on the module is abridged.
    thread.CycleFait() = 0;
    Attendre(250);
    EXPECT_EQ(1, cible.Compte("rapide"));
    EXPECT_EQ(1, thread.CycleFait().load());
}

TEST_F(MonitorThreadTest, threeStepsWhilePausedAreThreeFullCycles)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_FBD, nullptr, valeurs.get(), 1, nullptr, true));
    Attendre(250);
    EXPECT_EQ(1, cible.Compte("complet")); // the thread's first cycle only
    thread.RunSteps(3);
    EXPECT_EQ(4, cible.Compte("complet"));
    EXPECT_EQ(1, thread.CycleFait().load());
    Attendre(250);
    EXPECT_EQ(4, cible.Compte("complet"));

    // A stopped simulated module only ticks the simulator.
    thread.SetArrete(true);
    thread.RunSteps(2);
    EXPECT_EQ(2, cible.Compte("avance"));
    EXPECT_EQ(4, cible.Compte("complet"));
}

TEST_F(MonitorThreadTest, aStopRequestRunsOneLastCycleThenStopsTheTarget)
{
    ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_SIMU_FBD, nullptr, valeurs.get(), 1, nullptr, false));
    Attendre(150);
    ASSERT_EQ(1, thread.CycleFait().load());
    thread.SetArrete(true);
    thread.DemandeArret() = 1;
    Attendre(450);
    EXPECT_EQ(2, thread.DemandeArret().load());
    // The last cycle reads values even from a stopped module, then STOP.
    ASSERT_EQ(1, cible.Compte("stop"));
    EXPECT_EQ(3, cible.Compte("complet"));
    EXPECT_EQ(0, cible.Compte("avance"));
    EXPECT_TRUE(thread.IsArrete());
    // The pass counter stays while the request is not taken back.
    const uint32_t passes = thread.GetCompteur();
    Attendre(250);
    EXPECT_EQ(passes, thread.GetCompteur());
    thread.DemandeArret() = 0;
    Attendre(250);
    EXPECT_GT(thread.GetCompteur(), passes);
}

TEST_F(MonitorThreadTest, aFailedReadEndsTheThreadAndStopReturnsAtOnce)
{
    for (const char* echec : {"ecran", "etat", "rapide"}) {
        SCOPED_TRACE(echec);
        cible.echec = echec;
        ASSERT_TRUE(thread.Start(IHM_SURVEILLANCE_MODULE, nullptr, valeurs.get(), 1, nullptr, false));
        if (std::string(echec) == "rapide") {
            Attendre(150);
            thread.CycleFait() = 0;
        }
        Attendre(450);
        EXPECT_FALSE(thread.IsVivant());
        const auto t0 = std::chrono::steady_clock::now();
        thread.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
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
    Attendre(150);
    ASSERT_TRUE(thread.Lock(1000));
    EXPECT_EQ(2u, data.sorties[0].pRec->nValeur);
    EXPECT_EQ(uint32_t(ETAT_ITEM_CHANGE), data.sorties[0].pRec->nEtat);
    EXPECT_EQ(1, CIhmMonitorThread::GetProfondeurVerrou());
    thread.Unlock();

    thread.SetFige(true);
    Attendre(150);
    const size_t n = cible.Appels().size();
    thread.CycleFait() = 0;
    Attendre(250);
    EXPECT_EQ(n, cible.Appels().size());
}

TEST(MonitorThreadStop, aThreadNeverStartedStopsAtOnce)
{
    CibleEcrite cible;
    CIhmMonitorThread thread(&cible);
    const auto t0 = std::chrono::steady_clock::now();
    thread.Stop();
    thread.RunSteps(2);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_TRUE(cible.Appels().empty());
}

} // namespace
