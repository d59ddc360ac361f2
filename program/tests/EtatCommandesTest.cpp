// The command table in the running program: a document's commands are
// offered only while a document is open.
#include "ProgrammeTestSupport.h"

namespace {

constexpr uint32_t kFermer = 57602;
constexpr uint32_t kEnregistrer = 57603;
constexpr uint32_t kEnregistrerSous = 57604;

class EtatCommandesTest : public ProgrammeTest {};

} // namespace

TEST_F(EtatCommandesTest, CloseAndSaveAreOfferedOnlyWhileADocumentIsOpen)
{
    ASSERT_TRUE(Start());
    for (uint32_t id : {kFermer, kEnregistrer, kEnregistrerSous})
        EXPECT_FALSE(IsEnabled(id)) << id << " at start-up";
    // Clicking the greyed item does nothing.
    EXPECT_FALSE(Run(kFermer));

    ASSERT_NE(NewProject(), nullptr);
    for (uint32_t id : {kFermer, kEnregistrer, kEnregistrerSous})
        EXPECT_TRUE(IsEnabled(id)) << id << " with a document";

    ASSERT_TRUE(Run(kFermer));
    for (uint32_t id : {kFermer, kEnregistrer, kEnregistrerSous})
        EXPECT_FALSE(IsEnabled(id)) << id << " after the close";
}
