// The program started whole through its composition root, driven as a user
// drives it.
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

namespace {

enum : uint32_t { kNew = 57600, kOpen = 57601, kClose = 57602, kSaveAs = 57604 };

class ProgrammeDemarreTest : public ProgrammeTest {};

} // namespace

TEST_F(ProgrammeDemarreTest, fileNewOpensADocumentWindowAndCloseAsksToSaveItOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(App().IsStarted());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    EXPECT_TRUE(Run(kNew));
    IIhmProjetDoc* doc = Frame()->GetActiveProjetDoc();
    ASSERT_NE(doc, nullptr);
    int visibles = 0;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        visibles += fenetre->isVisible() ? 1 : 0;
    EXPECT_GE(visibles, 1);

    // A modified document asks before it closes; No closes it unsaved.
    dynamic_cast<CIhmProjetDocApp*>(doc)->Doc().SetModifiedFlag(true);
    AnswerMessage(platform::IDNO);
    EXPECT_TRUE(Run(kClose));
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
}

TEST_F(ProgrammeDemarreTest, aProjectSavedThroughTheFileDialogOpensAgainThroughIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run(kNew));
    const std::filesystem::path chemin = Folder() / "Q2User" / "essai.qy2";
    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kSaveAs));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(chemin));
    EXPECT_TRUE(Run(kClose));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);

    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kOpen));
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(Frame()->GetActiveProjetDoc()->GetPathName(), chemin.string());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
