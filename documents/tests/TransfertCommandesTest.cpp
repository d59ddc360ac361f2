// The project document's transfer commands without a module: the release of
// all forcing in edition, and the module password loop's refusals.
#include "DocTestSupport.h"
#include "DllTestSupport.h"

#include "abi/ProgLoad.h"
#include "core/DllEnsemble.h"
#include "documents/IhmTransfertServices.h"

namespace {

class TransfertCommandesTest : public DocTest {
protected:
    void TearDown() override
    {
        ResetIhmTransfertServices();
        DocTest::TearDown();
    }
};

TEST_F(TransfertCommandesTest, releaseAllInEditionAsksThenDoesNothing)
{
    // The loader records what reaches it.
    CDllEnsemble ensemble;
    ASSERT_TRUE(ensemble.chargeur.Load(dlltest::Fake("fake_entrees.so")));
    SFakeEtat* chargeur = dlltest::EtatFake(ensemble.chargeur);
    ASSERT_NE(chargeur, nullptr);
    auto doc = MakeProjet();
    ASSERT_NE(doc, nullptr);
    doc->SetBibliotheques(&ensemble);
    for (int reponse : {platform::IDNO, platform::IDYES}) {
        recorder.calls.clear();
        recorder.answers.push_back(reponse);
        doc->OnRelacherTout();
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].find("L'ensemble des donn"), 0u);
        EXPECT_EQ(chargeur->nbAppels, 0) << "answered " << reponse;
    }
    EXPECT_FALSE(doc->IsModified());

    // In simulation the same answer sends the release to the simulator.
    doc->SetMode(FCT_MODE_SIMULATION);
    recorder.answers.push_back(platform::IDYES);
    doc->OnRelacherTout();
    ASSERT_EQ(chargeur->nbAppels, 1);
    EXPECT_EQ(chargeur->commandes[0], PROGLOAD_CMD_FORCAGE);
    doc->SetMode(FCT_MODE_EDITION);
}

TEST_F(TransfertCommandesTest, withoutItsHooksACommandStopsBeforeTheModule)
{
    auto doc = MakeProjet();
    ASSERT_NE(doc, nullptr);
    // No probe installed: nothing is asked of the module, nothing shown.
    EXPECT_FALSE(doc->OnTransfertPcModule());
    EXPECT_TRUE(Messages().empty());
}

} // namespace
