// A project document monitored on the real FBD simulator: an input through a
// NOT gate to an output, compiled and written to the simulator, then watched
// by the document's monitoring thread for a few rounds.
#include "DocTestSupport.h"

#include <chrono>
#include <thread>

#include "DllSimulateurSupport.h"

namespace {

static_assert(sizeof(SImageProgramme) == IHM_TAILLE_IMAGE);

class MonitorSimulateurTest : public DocTest {
protected:
    static constexpr uint8_t kCode = 0x7C;

    void SetUp() override
    {
        DocTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(dlltest::ChargerSimulateurFbd(e));
        // The blocks take their definitions from the real logic model.
        FctServices().getDefFonction = [this](uint16_t type, SDefFonction* def) {
            return e.modeleLogique.GetDefFonction(type, def);
        };
        doc = std::make_unique<CIhmProjetDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        ASSERT_NO_FATAL_FAILURE(dlltest::DeclarerPetitModule(e, doc->GetModule()->GetDesc(), kCode));
    }
    void TearDown() override
    {
        doc.reset();
        e.modeleLogique.RemoveDescModule(kCode);
        for (uint16_t type : {35, 23, 38}) {
            std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(type));
            bloc->FreeDescriptor();
        }
        DocTest::TearDown();
    }

    // Adds a block to the document's graph and the same function to the
    // compiler's model.
    CFctBase* Bloc(uint16_t type, int& slot)
    {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc.get());
        auto def = std::make_unique<SDefFonction>();
        EXPECT_TRUE(e.modeleLogique.GetDefFonction(type, def.get()));
        slot = mb.Add(*def, bloc ? bloc->GetNumero() : 0);
        return bloc;
    }

    // Waits for the thread's next free-running cycle and gives it back.
    bool Tour()
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        for (int i = 0; i < 100 && m.CycleFait().load() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m.CycleFait().exchange(0) != 0;
    }

    CDllEnsemble e;
    CIhmCibleBibliotheques cible{e};
    std::unique_ptr<CIhmProjetDoc> doc;
    modelbuilder::ModelBuilder mb;
};

TEST_F(MonitorSimulateurTest, liveValuesOfTheSimulatorReachTheBlocksAndTheThreadStopsInTime)
{
    int entree = 0;
    int non = 0;
    int sortie = 0;
    ASSERT_NE(nullptr, Bloc(35, entree));
    CFctBase* blocNon = Bloc(23, non);
    ASSERT_NE(nullptr, blocNon);
    ASSERT_NE(nullptr, Bloc(38, sortie));
    mb.SetParam(entree, 0, 1);
    mb.SetParam(sortie, 0, 1);
    mb.Link(entree, 0, non, 0);
    mb.Link(non, 0, sortie, 0);
    mb.Model().entete.nbPeriodesBase = 1;

    auto* image = reinterpret_cast<SImageProgramme*>(doc->GetImage());
    SRapportRessources rapport{};
    uint32_t code = 0xFFFF;
    platform::Event compile(true);
    ASSERT_TRUE(e.compilateur.BeginCompile(2, &mb.Model(), kCode, 0, 0, image, &rapport, &code, &compile));
    ASSERT_TRUE(compile.Wait(60000));
    ASSERT_EQ(0u, code);
    // The compiled address of the NOT gate's output goes to its pin.
    SFctSortieRec* pin = blocNon->GetData()->sorties[0].pRec.get();
    ASSERT_NE(nullptr, pin);
    pin->nAdresse = mb.OutputLink(non, 0).identifiant;

    CDevQ2* module = doc->GetModule();
    uint32_t out = 0;
    uint8_t vitesse[5] = {1, 0, 0, 0, 1};
    ASSERT_TRUE(e.chargeur.SetVitesseSimu(PROGLOAD_CIBLE_SIMU_FBD, vitesse, &out));
    platform::Event ecrit(true);
    ASSERT_TRUE(e.chargeur.BeginWriteProgramme(PROGLOAD_CIBLE_SIMU_FBD, image, module, &out, &ecrit));
    ASSERT_TRUE(ecrit.Wait(60000));
    ASSERT_EQ(0u, out);
    platform::Event forcage(true);
    ASSERT_TRUE(e.chargeur.BeginStartForcage(PROGLOAD_CIBLE_SIMU_FBD, module, &out, &forcage));
    ASSERT_TRUE(forcage.Wait(60000));
    ASSERT_EQ(0u, out);

    CIhmMonitorThread& m = doc->GetMonitor();
    m.SetCible(&cible);
    ASSERT_TRUE(m.Start(IHM_SURVEILLANCE_SIMU_FBD, doc->GetGraphe()->GetTableEntete(), doc->GetValeursLive(), 1,
                        module, false));
    // The input at rest, then set, then at rest: the NOT's output follows
    // in the block's pin record.
    for (const uint8_t entreeModule : {0, 1, 0}) {
        SCOPED_TRACE(entreeModule);
        e.monitoring.GetImageEntrees()[0] = entreeModule;
        ASSERT_TRUE(Tour()); // a cycle that may have started before the change
        ASSERT_TRUE(Tour());
        ASSERT_TRUE(m.Lock(1000));
        EXPECT_EQ(uint32_t(entreeModule ^ 1), pin->nValeur);
        EXPECT_NE(uint32_t(ETAT_ITEM_NOUVEAU), pin->nEtat);
        m.Unlock();
    }
    EXPECT_TRUE(m.IsVivant());
    EXPECT_EQ(PROGLOAD_RUN, m.GetEtatRunStop());

    const auto t0 = std::chrono::steady_clock::now();
    m.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_FALSE(m.IsVivant());
    EXPECT_TRUE(e.chargeur.StopCibleVerif(PROGLOAD_CIBLE_SIMU_FBD, &out, module));
    EXPECT_TRUE(Messages().empty());
}

} // namespace
