// Monitoring a module entered and left by the project document, against a
// loader that records its commands and a scripted monitoring target: the
// order of the loader's commands, a refused start, and the question on
// parameters changed during the run.
#include "DocTestSupport.h"
#include "DllTestSupport.h"

#include <chrono>
#include <thread>

#include "abi/ProgLoad.h"
#include "core/DllEnsemble.h"
#include "editors/IhmMonitorThread.h"

namespace {

// A module in RUN whose reads all succeed.
class ModuleEcrit : public IIhmCibleSurveillee {
public:
    bool LireEcran(int32_t, SEcranSupervision*, SValeursCible*, CDevQ2*) override { return true; }
    bool LireEtatCible(int32_t mode, uint32_t* etat, CDevQ2*) override
    {
        modes.push_back(mode);
        *etat = PROGLOAD_RUN;
        return true;
    }
    bool Scruter(int32_t, bool, SBlocSupervise* const*, SValeursCible*, CDevQ2*) override { return true; }
    bool Avancer(int32_t) override { return true; }
    bool ArreterCible(int32_t) override { return true; }
    std::vector<int32_t> modes;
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
