// Simulation and monitoring entered and left by the project document, against
// a compiler and a loader that record their commands and a scripted
// monitoring target: the order of the commands, the start-paused setting, a
// refused start, and the question on parameters changed during the run.
#include "DocTestSupport.h"
#include "DllTestSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "abi/ProgLoad.h"
#include "core/DllEnsemble.h"
#include "abi/ProgBuild.h"
#include "documents/IhmMonitorThread.h"
#include "documents/IhmTransfertServices.h"

namespace {

// A module (in RUN unless told otherwise) whose reads all succeed.
class ModuleEcrit : public IIhmCibleSurveillee {
public:
    bool LireEcran(int32_t, SEcranSupervision*, SValeursCible*, CDevQ2*) override { return true; }
    bool LireEtatCible(int32_t mode, uint32_t* etat, CDevQ2*) override
    {
        modes.push_back(mode);
        *etat = etatCible;
        return true;
    }
    bool Scruter(int32_t, bool, SBlocSupervise* const*, SValeursCible*, CDevQ2*) override { return true; }
    bool Avancer(int32_t) override { return true; }
    bool ArreterCible(int32_t) override { return true; }
    bool EcrireTouches(int32_t, uint8_t) override { return true; }
    std::vector<int32_t> modes;
    uint32_t etatCible = PROGLOAD_RUN;
};

class SupervisionCommandesTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        ASSERT_TRUE(ensemble.chargeur.Load(dlltest::Fake("fake_entrees.so")));
        etat = dlltest::EtatFake(ensemble.chargeur);
        ASSERT_NE(etat, nullptr);
        doc = MakeProjet();
        ASSERT_NE(doc, nullptr);
        doc->SetBibliotheques(&ensemble);
        doc->GetMonitor().SetCible(&module);
    }
    void TearDown() override
    {
        if (doc)
            doc->GetMonitor().Stop();
        doc.reset();
        ResetIhmTransfertServices();
        DocTest::TearDown();
    }

    // The loader's commands so far, each with its target.
    std::vector<std::pair<int32_t, int32_t>> Commandes() const
    {
        std::vector<std::pair<int32_t, int32_t>> c;
        for (int i = 0; i < etat->nbAppels && i < 256; ++i)
            c.emplace_back(etat->commandes[i], etat->cibles[i]);
        return c;
    }

    CDllEnsemble ensemble;
    SFakeEtat* etat = nullptr;
    ModuleEcrit module;
    std::unique_ptr<CIhmProjetDoc> doc;
};

using Cmd = std::pair<int32_t, int32_t>;

TEST_F(SupervisionCommandesTest, monitoringOpensForcingOnTheModuleAndLeavingClosesIt)
{
    // The block's live value is stale from an earlier run: a run that
    // changes nothing must not ask to keep it.
    CFctBase* bloc = doc->GetGraphe()->GetBloc(numeroDeux);
    ASSERT_NE(bloc, nullptr);
    bloc->GetData()->params[0].pValeur->mot[1] = 0;

    ASSERT_TRUE(doc->StartSupervision(doc->GetModule()));
    EXPECT_EQ(Commandes(), (std::vector<Cmd>{{PROGLOAD_CMD_OUVRIR_FORCAGE, PROGLOAD_CIBLE_MODULE}}));
    EXPECT_TRUE(doc->GetMonitor().IsVivant());
    // The thread watches the module, which runs.
    EXPECT_EQ(module.modes.front(), IHM_SURVEILLANCE_MODULE);
    EXPECT_EQ(doc->GetEtatCible(), PROGLOAD_RUN);
    EXPECT_EQ(bloc->GetParamMot2(0), 99u);

    ASSERT_TRUE(doc->StopSimulation(PROGLOAD_CIBLE_MODULE));
    EXPECT_EQ(Commandes(), (std::vector<Cmd>{{PROGLOAD_CMD_OUVRIR_FORCAGE, PROGLOAD_CIBLE_MODULE},
                               {PROGLOAD_CMD_FERMER_FORCAGE, PROGLOAD_CIBLE_MODULE}}));
    EXPECT_FALSE(doc->GetMonitor().IsVivant());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(doc->GetEtatCible(), IHM_ETAT_STOP);
}

TEST_F(SupervisionCommandesTest, aSimulationStartSendsItsCommandsInOrderThenRunsOrStopsByThePausedSetting)
{
    ASSERT_TRUE(ensemble.compilateur.Load(dlltest::Fake("fake_entrees.so")));
    IhmTransfertServices().rapportCompilation = [](CIhmProjetDoc&, const SIhmRapportCompilation&) {};
    constexpr int32_t fbd = PROGLOAD_CIBLE_SIMU_FBD;
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused" : "running");
        etat->nbAppels = 0;
        module.etatCible = pause ? IHM_ETAT_STOP : PROGLOAD_RUN;
        ASSERT_TRUE(doc->StartSimulation(pause, 1));
        // Compiled, the language asked then set, the program written, the
        // summer-time rule, the time step, forcing opened; then the plain
        // run, or the stop that holds the simulator through the first cycle
        // and again after it.
        std::vector<Cmd> attendu{{PROGBUILD_CMD_FBD, 0}, {PROGLOAD_CMD_ETAT_LANGUE, fbd},
            {PROGLOAD_CMD_SET_LANGUE, fbd}, {PROGLOAD_CMD_ECRIRE_PROGRAMME, fbd},
            {PROGLOAD_CMD_ECRIRE_HEURE_ETE, fbd}, {PROGLOAD_CMD_SET_PAS_SIMU, fbd}, {PROGLOAD_CMD_OUVRIR_FORCAGE, fbd}};
        if (pause) {
            attendu.push_back({PROGLOAD_CMD_STOP, fbd});
            attendu.push_back({PROGLOAD_CMD_STOP, fbd});
        } else
            attendu.push_back({PROGLOAD_CMD_RUN_V3, fbd});
        EXPECT_EQ(Commandes(), attendu);
        EXPECT_EQ(doc->GetEtatSimu(), pause ? 2 : 4);
        EXPECT_EQ(doc->GetEtatCible(), pause ? IHM_ETAT_STOP : PROGLOAD_RUN);
        EXPECT_EQ(doc->GetMonitor().IsFige(), pause);
        EXPECT_TRUE(doc->GetMonitor().IsVivant());
        ASSERT_TRUE(doc->StopSimulation(fbd));
        EXPECT_EQ(Commandes().back(), (Cmd{PROGLOAD_CMD_FERMER_FORCAGE, fbd}));
    }
    // A simulator without the workshop's language keeps its own and starts.
    etat->nbAppels = 0;
    etat->codeCommande[PROGLOAD_CMD_ETAT_LANGUE] = PROGLOAD_LANGUE_ABSENTE;
    ASSERT_TRUE(doc->StartSimulation(false, 1));
    const std::vector<Cmd> commandes = Commandes();
    EXPECT_EQ(std::count(commandes.begin(), commandes.end(), Cmd{PROGLOAD_CMD_SET_LANGUE, fbd}), 0);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(SupervisionCommandesTest, aParameterChangedDuringTheRunIsKeptWhenTheUserSaysSo)
{
    CFctBase* bloc = doc->GetGraphe()->GetBloc(numeroDeux);
    ASSERT_NE(bloc, nullptr);
    for (int reponse : {platform::IDNO, platform::IDYES}) {
        recorder.calls.clear();
        ASSERT_TRUE(doc->StartSupervision(doc->GetModule()));
        // The parameter page changed the running value.
        bloc->GetData()->params[0].pValeur->mot[1] = 7;
        bloc->GetData()->params[0].pValeur->mot[2] = FCT_ETAT_MODIFIE_LIVE;
        recorder.answers.push_back(reponse);
        ASSERT_TRUE(doc->StopSimulation(PROGLOAD_CIBLE_MODULE));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].find(dlltest::T("Les paramètres ont été modifiés.")), 0u);
        EXPECT_EQ(bloc->GetParamMot(0), reponse == platform::IDYES ? 7u : 99u);
        EXPECT_EQ(bloc->GetParamMot2(0), bloc->GetParamMot(0));
    }
}

TEST_F(SupervisionCommandesTest, aModuleThatRefusesMonitoringLeavesNothingStarted)
{
    etat->codeCommande[PROGLOAD_CMD_OUVRIR_FORCAGE] = 12;
    EXPECT_FALSE(doc->StartSupervision(doc->GetModule()));
    EXPECT_FALSE(doc->GetMonitor().IsVivant());
    EXPECT_EQ(Commandes(), (std::vector<Cmd>{{PROGLOAD_CMD_OUVRIR_FORCAGE, PROGLOAD_CIBLE_MODULE}}));
    // The loader's binding told the user why.
    EXPECT_EQ(Messages().size(), 1u);
}

} // namespace
