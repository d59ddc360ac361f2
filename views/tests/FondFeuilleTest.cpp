// The sheet's background picture in the running program: chosen through
// Options > Modifier le fond and its file dialog, drawn under the grid, kept
// in the project file (bytes and all, so that it survives the loss of its
// file), removed, hidden, each change one undo step; a file that is no
// picture changes nothing.
#include "FeuilleFbdEssai.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QImage>

#include <filesystem>
#include <fstream>

namespace {

enum : uint32_t {
    kUndo = 57643,
    kChoisir = 33115,
    kRetirer = 33116,
    kAfficher = 33117,
    kUndoFond = 39027,
};

class FondFeuilleTest : public FeuilleFbdEssai {
protected:
    void SetUp() override
    {
        FeuilleFbdEssai::SetUp();
        images = Folder() / "images";
        std::filesystem::create_directories(images);
        image = images / "fond.png";
        QImage motif(40, 30, QImage::Format_RGB32);
        motif.fill(QColor(0, 0, 255));
        ASSERT_TRUE(motif.save(QString::fromStdString(image.string()), "PNG"));
    }
    void Ouvrir()
    {
        FeuilleFbdEssai::Ouvrir();
        if (!HasFatalFailure())
            vue->resize(900, 700);
    }
    // The colour the sheet shows in the middle of its visible part, between
    // the dots, where no block stands.
    QRgb Milieu()
    {
        const CRect r = vue->GetGrilleFeuille().GetRect() & vue->GetClientRectLogique();
        const CPoint p((r.left + r.right) / 2 / 12 * 12 + 5, (r.top + r.bottom) / 2 / 12 * 12 + 5);
        const CPoint scroll = vue->GetScrollPos();
        const QImage rendu = vue->RendreImage();
        const QPoint q(p.x - scroll.x, p.y - scroll.y);
        EXPECT_TRUE(rendu.rect().contains(q));
        return rendu.pixel(q) & 0xFFFFFF;
    }

    std::filesystem::path images;
    std::filesystem::path image;
};

constexpr QRgb kBleu = 0x0000FF;
constexpr QRgb kBlanc = 0xFFFFFF;

} // namespace

TEST_F(FondFeuilleTest, APictureChosenIsDrawnUnderTheSheetSavedWithTheProjectAndUndone)
{
    Ouvrir();
    EXPECT_EQ(Milieu(), kBlanc);
    EXPECT_FALSE(IsEnabled(kRetirer));
    EXPECT_FALSE(IsEnabled(kAfficher));
    EXPECT_FALSE(Frame()->Commande(kAfficher)->isChecked());

    const int undo = doc->GetNbUndo();
    AnswerNextFileDialog(image);
    ASSERT_TRUE(Run(kChoisir));
    EXPECT_EQ(vue->GetGrilleFeuille().GetNomImage(), image.string());
    EXPECT_EQ(Milieu(), kBleu);
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), uint32_t(kUndoFond));
    EXPECT_TRUE(doc->IsModified());

    // Undone, the sheet is white again; chosen again for the file.
    ASSERT_TRUE(Run(kUndo));
    EXPECT_TRUE(vue->GetGrilleFeuille().GetNomImage().empty());
    EXPECT_EQ(Milieu(), kBlanc);
    AnswerNextFileDialog(image);
    ASSERT_TRUE(Run(kChoisir));
    EXPECT_EQ(Milieu(), kBleu);

    // Hidden and shown again, as a way of looking at the sheet: no undo
    // step for what the file does not keep.
    const int avant = doc->GetNbUndo();
    EXPECT_TRUE(Frame()->Commande(kAfficher)->isChecked());
    ASSERT_TRUE(Run(kAfficher));
    EXPECT_EQ(Milieu(), kBlanc);
    EXPECT_TRUE(IsEnabled(kAfficher)); // the update pass sets the check too
    EXPECT_FALSE(Frame()->Commande(kAfficher)->isChecked());
    ASSERT_TRUE(Run(kAfficher));
    EXPECT_EQ(Milieu(), kBleu);
    EXPECT_EQ(doc->GetNbUndo(), avant);

    // Saved and opened again: still there.
    const std::filesystem::path projet = Folder() / "Q2User" / "fond.qy2";
    ASSERT_TRUE(SaveCloseReopen(projet));
    Rattacher();
    EXPECT_EQ(vue->GetGrilleFeuille().GetNomImage(), image.string());
    EXPECT_EQ(Milieu(), kBleu);

    // Opened where the picture's file is not (another computer): the
    // project file brought its bytes.
    ASSERT_TRUE(Run(57602));
    std::filesystem::remove_all(images);
    AnswerNextFileDialog(projet);
    ASSERT_TRUE(Run(57601));
    Rattacher();
    EXPECT_EQ(Milieu(), kBleu);

    // Removed: one undo step; undone, it is back.
    ASSERT_TRUE(Run(kRetirer));
    EXPECT_EQ(Milieu(), kBlanc);
    EXPECT_EQ(doc->GetUndoLibelleId(), uint32_t(kUndoFond));
    EXPECT_FALSE(IsEnabled(kRetirer));
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Milieu(), kBleu);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FondFeuilleTest, AFileThatIsNoPictureIsRefusedAndChangesNothing)
{
    Ouvrir();
    AnswerNextFileDialog(image);
    ASSERT_TRUE(Run(kChoisir));
    const int undo = doc->GetNbUndo();

    const std::filesystem::path texte = images / "notes.png";
    std::ofstream(texte) << "pas une image";
    AnswerNextFileDialog(texte);
    ASSERT_TRUE(Run(kChoisir));
    ASSERT_EQ(messages.calls.size(), 1u);
    const std::string message = messages.Textes().front();
    const std::string modele = LoadLangString(37157);
    EXPECT_EQ(message.rfind(modele.substr(0, modele.find("%s")), 0), 0u) << message;
    EXPECT_NE(message.find(platform::Utf8ToCp1252(texte.string())), std::string::npos) << message;
    EXPECT_EQ(vue->GetGrilleFeuille().GetNomImage(), image.string());
    EXPECT_EQ(doc->GetNbUndo(), undo);
    EXPECT_EQ(Milieu(), kBleu);

    // A file dialog cancelled changes nothing either.
    AnswerNextDialog([](QDialog& dialogue) { dialogue.reject(); });
    ASSERT_TRUE(Run(kChoisir));
    EXPECT_EQ(doc->GetNbUndo(), undo);
}
