// The program's life from its command line to its end, driven as a user
// drives it: Quitter from the welcome dialog and from the menu, a project
// named by a relative path, a print from the command line.
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "Settings.h"
#include "bars/BarMain.h"
#include "docs/ProjetDocApp.h"
#include "print/PrintInfo.h"
#include "frames/MainFrame.h"

#include "dialogs/IhmDlgHelp.h"
#include "documents/IhmProjetDoc.h"
#include "platform/Text.h"

#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

enum : uint32_t { kEnregistrer = 57603, kFermer = 57602, kRecent1 = 57616, kQuitter = 57665 };

// A saved FBD project of the sources.
fs::path ProjetFbd()
{
    return fs::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2";
}

class QuitterBienvenueTest : public ProgrammeTest, public ::testing::WithParamInterface<int> {};

// Quitter in the welcome dialog, clicked, pressed with the keys or double
// clicked, ends start-up: no window is left, the exit code is 0 and the
// settings are written as at any end.
TEST_P(QuitterBienvenueTest, endsTheProgramWithNoWindowLeft)
{
    bool vu = false;
    AnswerNextDialog<CIhmDlgDebutant>([&vu, this](CIhmDlgDebutant& dialogue) {
        vu = true;
        QPushButton* quitter = dialogue.GetBouton(CIhmDlgDebutant::ID_QUITTER);
        ASSERT_NE(quitter, nullptr);
        switch (GetParam()) {
        case 0:
            QTest::mouseClick(quitter, Qt::LeftButton, {}, quitter->rect().center());
            break;
        case 1:
            quitter->setFocus();
            QTest::keyClick(quitter, Qt::Key_Space);
            break;
        default:
            // A double click: a press and a release, then the second press
            // as the system reports it, and its release.
            QTest::mouseClick(quitter, Qt::LeftButton, {}, quitter->rect().center());
            QTest::mouseDClick(quitter, Qt::LeftButton, {}, quitter->rect().center());
            break;
        }
    });
    EXPECT_FALSE(Start());
    EXPECT_TRUE(vu);
    EXPECT_EQ(App().GetExitCode(), 0);
    EXPECT_TRUE(App().IsStarted());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    // The window's place is kept for the next start.
    ASSERT_TRUE(AppSettings().m_Placement);
    const QRect place = Frame()->normalGeometry().isValid() ? Frame()->normalGeometry() : Frame()->geometry();
    EXPECT_EQ(AppSettings().m_Placement->left, place.left());
    EXPECT_EQ(AppSettings().m_Placement->top, place.top());
    EXPECT_EQ(AppSettings().m_Placement->right, place.left() + place.width());
    EXPECT_EQ(AppSettings().m_Placement->bottom, place.top() + place.height());
    EXPECT_GT(place.width(), 0);
}

INSTANTIATE_TEST_SUITE_P(ClicToucheDoubleClic, QuitterBienvenueTest, ::testing::Values(0, 1, 2));

class CycleDeVieTest : public ProgrammeTest {};

// Started with no document, the main bar shows its zoom box empty and
// greyed, as after the last document is closed.
TEST_F(CycleDeVieTest, withNoDocumentTheZoomBoxStandsEmptyAndGreyed)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    auto* principale = qobject_cast<CIhmQ2BarMain*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(principale, nullptr);
    Frame()->show();
    ProcessEvents();
    QComboBox* zoom = principale->GetZoom();
    EXPECT_TRUE(zoom->isVisibleTo(principale));
    EXPECT_GT(zoom->width(), 0);
    EXPECT_EQ(zoom->count(), 0);
    EXPECT_FALSE(zoom->isEnabled());
}

// Fichier > Quitter with a changed project asks to save it; Cancel keeps the
// program and its project, No closes the project and the main window (the
// program then ends).
TEST_F(CycleDeVieTest, quitterAsksToSaveAndCancelKeepsTheProgram)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    projet->SetModifiedFlag(true);

    AnswerMessage(platform::IDCANCEL);
    ASSERT_TRUE(Run(kQuitter));
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(DocumentsOuverts().size(), 1u);

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kQuitter));
    EXPECT_EQ(messages.calls.size(), 2u);
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_FALSE(Frame()->isMinimized());
    EXPECT_TRUE(DocumentsOuverts().empty());
}

// A project named by a relative path on the command line is opened by its
// whole path: start-up moves the current folder to the working folder, yet
// the recent entry opens it again and a save writes it in place.
TEST_F(CycleDeVieTest, aRelativePathOnTheCommandLineOpensAndSavesInPlace)
{
    const fs::path dossier = Folder() / "projets";
    fs::create_directories(dossier / "sous");
    const fs::path fichier = dossier / "fbd.qy2";
    fs::copy_file(ProjetFbd(), fichier);
    const fs::path ici = fs::current_path();
    fs::current_path(dossier / "sous");
    const bool demarre = Start({"../fbd.qy2"});
    fs::current_path(ici);
    ASSERT_TRUE(demarre);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    IIhmProjetDoc* doc = Frame()->GetActiveProjetDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), fichier.string());
    ASSERT_FALSE(FichiersRecents().empty());
    EXPECT_EQ(FichiersRecents().front(), fichier.string());

    // Saved where it was read.
    const auto avant = fs::last_write_time(fichier);
    fs::last_write_time(fichier, avant - std::chrono::hours(1));
    dynamic_cast<CIhmProjetDocApp*>(doc)->Doc().SetModifiedFlag(true);
    ASSERT_TRUE(Run(kEnregistrer));
    EXPECT_GT(fs::last_write_time(fichier), avant - std::chrono::hours(1));
    EXPECT_FALSE(fs::exists(fs::path(AppSettings().m_strDossierUtilisateur) / ".." / "fbd.qy2"));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // The recent entry opens it again.
    ASSERT_TRUE(Run(kFermer));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    ASSERT_TRUE(Run(kRecent1));
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(Frame()->GetActiveProjetDoc()->GetPathName(), fichier.string());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// "/p" with no printer tells the user that nothing was printed; the program
// ends with exit code 1.
TEST_F(CycleDeVieTest, aPrintWithNoPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    const fs::path fichier = Folder() / "fbd.qy2";
    fs::copy_file(ProjetFbd(), fichier);
    EXPECT_FALSE(Start({"/p", QString::fromStdString(fichier.string())}));
    EXPECT_EQ(App().GetExitCode(), 1);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(platform::Cp1252ToUtf8(messages.calls.front().text),
        "Rien n'a été imprimé : aucune imprimante n'est installée ni choisie.\nChoisissez une imprimante, ou un "
        "fichier PDF, avec la commande Imprimer du menu Fichier.");
}

// The printer chosen in an earlier run (a PDF file here) is kept in the
// profile: "/p" prints on it.
TEST_F(CycleDeVieTest, aPrintOnTheCommandLineUsesThePrinterChosenInAnEarlierRun)
{
    const fs::path pdf = Folder() / "sortie.pdf";
    {
        QPrinter choisie(QPrinter::HighResolution);
        choisie.setOutputFormat(QPrinter::PdfFormat);
        choisie.setOutputFileName(QString::fromStdString(pdf.string()));
        CIhmPrintInfo run;
        run.RetenirImprimante(choisie);
    }
    const fs::path fichier = Folder() / "fbd.qy2";
    fs::copy_file(ProjetFbd(), fichier);
    EXPECT_FALSE(Start({"/p", QString::fromStdString(fichier.string())}));
    EXPECT_EQ(App().GetExitCode(), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
}

} // namespace
