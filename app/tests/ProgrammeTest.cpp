// The program started whole through its composition root, driven as a user
// drives it.
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "program/Services.h"

#include "blocks/FctServices.h"
#include "core/LangString.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "ladder/LdServices.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include <map>
#include <set>
#include <fstream>
#include <thread>

namespace {

// Command ids passed to Run, as the menus would send them.
enum : uint32_t { kNew = 57600, kOpen = 57601, kClose = 57602, kSaveAs = 57604 };

class ProgrammeDemarreTest : public ProgrammeTest {};

// The services whose real implementation is a dialog or a view not yet in
// the program, with what will install it. This list only shrinks: a service
// installed must leave it.
const std::map<std::string, std::string> kEnAttente = {
    {"IhmDocServices.linkLabels", "the FBD sheet view"},
    {"FctServices.readEnteteAncien", "the reader of the graph header of formats up to 14"},
    {"LdServices.texteLcd", "the ladder text page"},
    {"LdServices.lienTexteVariable", "the ladder text page"},
    {"IhmDocServices.importFile", "the import of previous-generation projects"},
    {"IhmDocServices.linkColours", "the preferences (default link colours)"},
    {"GfxDocument.plotBord", "the FBD sheet view"},
    {"GfxDocument.forcageSupervision", "the supervision view"},
    {"ModemPanneau", "the communication dialog"},
    {"DllChargeur.Progression", "the transfer wait dialog"},
};

} // namespace

// Checks the list both ways: a missing service must be pending, and a pending one must still be
// missing. Installing a service therefore fails this test until its entry is removed.
TEST_F(ProgrammeDemarreTest, everyServiceIsInstalledAtStartUpButThePendingOnes)
{
    ASSERT_TRUE(Start());
    std::set<std::string> vus;
    for (const SServiceProgramme& service : ServicesProgramme()) {
        vus.insert(service.nom);
        const bool attendu = kEnAttente.count(service.nom) != 0;
        if (!service.installe && !attendu)
            ADD_FAILURE() << service.nom << " is not installed at start-up";
        if (service.installe && attendu)
            ADD_FAILURE() << service.nom << " is installed now: take it off the pending list";
    }
    // Catches an entry whose name matches no service, such as one left behind by a renaming, which
    // the loop above would never meet.
    for (const auto& [nom, par] : kEnAttente)
        EXPECT_TRUE(vus.count(nom)) << nom << " (pending on " << par << ") is no service of the program";
}

TEST_F(ProgrammeDemarreTest, fileNewOpensADocumentWindowAndCloseAsksToSaveItOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(App().IsStarted());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // The module has to be settled before the New command runs.
    ChoisirModule();
    EXPECT_TRUE(Run(kNew));
    IIhmProjetDoc* doc = Frame()->GetActiveProjetDoc();
    ASSERT_NE(doc, nullptr);
    int visibles = 0;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        visibles += fenetre->isVisible() ? 1 : 0;
    EXPECT_GE(visibles, 1);

    // A modified document asks before it closes; No closes it unsaved.
    dynamic_cast<CIhmProjetDocApp*>(doc)->Doc().SetModifiedFlag(true);
    // The answer is set before the command, because the question comes up while Run is still
    // working.
    AnswerMessage(platform::IDNO);
    EXPECT_TRUE(Run(kClose));
    // Exactly one: a second question for the same close would make it two.
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
}

// A round trip through one path: save, close, then open again, with no message on the way.
TEST_F(ProgrammeDemarreTest, aProjectSavedThroughTheFileDialogOpensAgainThroughIt)
{
    ASSERT_TRUE(Start());
    ChoisirModule();
    ASSERT_TRUE(Run(kNew));
    const std::filesystem::path chemin = Folder() / "Q2User" / "essai.qy2";
    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kSaveAs));
    // The queued answer was used, so the save really went through the file dialog.
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(chemin));
    EXPECT_TRUE(Run(kClose));
    // With nothing left open, the document found after Open can only come from the file.
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);

    // Each answer serves one dialog, so the path is queued again for Open.
    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kOpen));
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(Frame()->GetActiveProjetDoc()->GetPathName(), chemin.string());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(ProgrammeDemarreTest, theModelsSeeTheActiveDocumentAndThePicturesOfTheProgramFolder)
{
    // The picture is put in place before the program starts. Its unequal sides, 5 by 3, would
    // reveal a swap of width and height.
    std::filesystem::create_directories(Folder() / "Images");
    QImage rouge(5, 3, QImage::Format_RGB32);
    rouge.fill(Qt::red);
    ASSERT_TRUE(rouge.save(QString::fromStdString((Folder() / "Images" / "4242.png").string())));
    ASSERT_TRUE(Start());

    // The active document is followed through its whole life: null before New, the project while
    // it is open, null again after Close.
    EXPECT_EQ(GetActiveFctDocument(), nullptr);
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(GetActiveFctDocument(), projet);
    EXPECT_EQ(GfxModeDocument(), projet->GetMode());
    // A new document is on the module chosen at New: the ladder checks get
    // its input names.
    std::vector<std::string> noms;
    EXPECT_TRUE(LdServices().listNomsS16(projet, noms));

    const GfxImage image = LoadBitmapResource(4242);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(5, 3));
    // An id without a picture file gives null rather than an empty image.
    EXPECT_EQ(LoadBitmapResource(4243), nullptr);
    int cx = 0, cy = 0;
    // The block services must find the same picture as the direct load above.
    EXPECT_TRUE(FctServices().bitmapSize(4242, cx, cy));
    EXPECT_EQ(cx, 5);

    EXPECT_TRUE(Run(kClose));
    EXPECT_EQ(GetActiveFctDocument(), nullptr);
}

TEST_F(ProgrammeDemarreTest, aWorkerThreadsMessageIsShownOnTheUserInterfaceThread)
{
    ASSERT_TRUE(Start());
    // Starts at 0, which is neither Yes nor No, so the value checked below must come from the
    // call.
    int reponse = 0;
    std::thread travail([&reponse] { reponse = MessageBoxStr("depuis le fil", platform::MB_YESNO); });
    // The join blocks the user-interface thread. If the worker waited for the box to be answered,
    // neither thread could go on. It also makes reponse ready to be read here.
    travail.join();
    // The worker went on with the default answer; the box comes once the
    // user-interface thread runs its events.
    EXPECT_EQ(reponse, platform::IDYES);
    ASSERT_TRUE(WaitFor([this] { return !messages.calls.empty(); }));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text, "depuis le fil");
    // Recorded for each message: whether it was shown on the user-interface thread.
    EXPECT_TRUE(messages.surThreadIhm[0]);
}

TEST_F(ProgrammeDemarreTest, aFileWithABadHeaderGivesOneMessageAndOpensNothing)
{
    const std::filesystem::path chemin = Folder() / "abime.qy2";
    // The length is given explicitly, so the control bytes are written as they are. The temporary
    // stream closes at the end of the statement, and the file is complete before Open reads it.
    std::ofstream(chemin, std::ios::binary) << std::string("QUARNWARE2\x01\x02\x03 pas un projet", 26);
    ASSERT_TRUE(Start());
    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kOpen));
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    // One failure, one message: the layers that pass the error on must not report it again.
    EXPECT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
}
