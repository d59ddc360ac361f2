// The project document's transfer commands without a module: the release of
// all forcing in edition, and the module password loop's refusals.
#include "DocTestSupport.h"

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
    auto doc = MakeProjet();
    ASSERT_NE(doc, nullptr);
    for (int reponse : {platform::IDNO, platform::IDYES}) {
        recorder.calls.clear();
        recorder.answers.push_back(reponse);
        doc->OnRelacherTout();
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].find("L'ensemble des donn"), 0u);
    }
    EXPECT_FALSE(doc->IsModified());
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
