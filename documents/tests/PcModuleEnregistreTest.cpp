// PC > Module and the compile loop of the project document against a loader
// and a compiler that record their commands: a module left in RUN gets no
// write, and a cycle too long for the module stops at its largest
// multiplier.
#include "DocTestSupport.h"
#include "DevMondeLogique.h"
#include "DllTestSupport.h"

#include <algorithm>
#include <cstring>

#include "abi/ProgBuild.h"
#include "abi/ProgLoad.h"
#include "core/DevCatalogue.h"
#include "core/DevModeleLogique.h"
#include "core/DllEnsemble.h"
#include "documents/IhmTransfertServices.h"

namespace {

class PcModuleEnregistreTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        DevMondeLogique& monde = DevMondeLogique::Get();
        ASSERT_EQ(monde.resultat, 1);
        SetDevCatalogue(&monde.catalogue);
        modeleAvant = g_pDevModeleLogique;
        g_pDevModeleLogique = monde.modele.get();
        ASSERT_TRUE(ensemble.chargeur.Load(dlltest::Fake("fake_entrees.so")));
        ASSERT_TRUE(ensemble.compilateur.Load(dlltest::Fake("fake_entrees_bis.so")));
        chargeur = dlltest::EtatFake(ensemble.chargeur);
        compilateur = dlltest::EtatFake(ensemble.compilateur);
        ASSERT_TRUE(chargeur && compilateur && chargeur != compilateur);

        auto* catalogue = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom("Q2M20RAD", OBJ_DEV_Q2));
        ASSERT_NE(catalogue, nullptr);
        ASSERT_EQ(catalogue->SetModeFonc(FCT_LANGAGE_FBD), 1);
        doc = std::make_unique<CIhmProjetDoc>();
        ASSERT_TRUE(doc->InitNewDocument(*catalogue, {}));
        doc->SetBibliotheques(&ensemble);
        doc->GetGraphe()->NewBloc(80, doc.get());

        // The module on the line is the project's, in FBD.
        chargeur->avecIdentification = 1;
        std::memcpy(chargeur->identification + 12, "Q2M20RAD", 8);
        chargeur->identification[29] = static_cast<uint8_t>(catalogue->GetCode());
        chargeur->identification[58] = FCT_LANGAGE_FBD;
        IhmTransfertServices().probeModule = [](bool) { return true; };
    }
    void TearDown() override
    {
        doc.reset();
        ResetIhmTransfertServices();
        SetDevCatalogue(nullptr);
        g_pDevModeleLogique = modeleAvant;
        DocTest::TearDown();
    }

    static std::vector<int32_t> Commandes(const SFakeEtat& etat)
    {
        return std::vector<int32_t>(etat.commandes, etat.commandes + std::min(etat.nbAppels.load(), 256));
    }

    IDevModeleLogique* modeleAvant = nullptr;
    CDllEnsemble ensemble;
    SFakeEtat* chargeur = nullptr;
    SFakeEtat* compilateur = nullptr;
    std::unique_ptr<CIhmProjetDoc> doc;
};

TEST_F(PcModuleEnregistreTest, aModuleLeftInRunGetsNothingButItsStateRead)
{
    chargeur->codeCommande[PROGLOAD_CMD_ETAT] = PROGLOAD_RUN;
    // "Voulez-vous arrêter le module ?" No.
    recorder.answers.push_back(platform::IDNO);
    EXPECT_FALSE(doc->OnTransfertPcModule());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].find(dlltest::T("Impossible d'écrire un programme dans le module quand il est en mode RUN.")),
              0u);
    // Identified once (the record gives the catalogue's module too), the
    // state read: no STOP, no erase, no write, nothing compiled.
    EXPECT_EQ(Commandes(*chargeur), (std::vector<int32_t>{PROGLOAD_CMD_IDENT, PROGLOAD_CMD_ETAT}));
    EXPECT_EQ(compilateur->nbAppels, 0);
}

TEST_F(PcModuleEnregistreTest, aCycleThatNeverFitsStopsAtTheModulesLargestMultiplier)
{
    SDescModule& desc = doc->GetModule()->GetDesc();
    desc.coefMax = 3;
    desc.cycleTotal = 10;
    // Half a second of computing where 10 ms are allowed: no multiplier of
    // the module is enough.
    compilateur->codeCommande[PROGBUILD_CMD_FBD] = IHM_COMPIL_CONSTATS;
    compilateur->avecRapport = 1;
    compilateur->rapport[16] = 500000;
    compilateur->rapport[17] = 10;
    struct Cas {
        uint8_t demander;  // header byte 212: ask before changing it
        int reponse;       // to 37037, when asked
        uint16_t attendu;
        int compilations;
        size_t questions;
    };
    for (const Cas& c : {Cas{0, 0, 3, 2, 0}, Cas{1, platform::IDYES, 3, 2, 1}, Cas{1, platform::IDNO, 1, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.demander) * 10 + c.reponse);
        uint8_t* entete = doc->GetGraphe()->GetEntete()->octets.data();
        entete[210] = 1;
        entete[211] = 0;
        entete[212] = c.demander;
        compilateur->nbAppels = 0;
        recorder.calls.clear();
        if (c.demander)
            recorder.answers.push_back(c.reponse);
        uint32_t code = 0;
        EXPECT_TRUE(doc->CompileProgramme(code, 0, true, 13));
        EXPECT_EQ(code, IHM_COMPIL_CONSTATS);
        EXPECT_EQ(entete[210] | entete[211] << 8, c.attendu);
        const std::vector<int32_t> appels = Commandes(*compilateur);
        EXPECT_EQ(std::count(appels.begin(), appels.end(), PROGBUILD_CMD_FBD), c.compilations);
        EXPECT_EQ(Messages().size(), c.questions);
        if (c.questions) {
            EXPECT_NE(Messages()[0].find("3 fois 10 ms"), std::string::npos) << Messages()[0];
        }
    }
}

} // namespace
