// A business block's parameters in the running program: a project holding a
// block of the sample library whose description lists a delay, a name, a
// mode and a direction is opened from its file; a double click on the block
// opens its page, the user edits each kind of parameter, OK, and the values
// are in the block, on its box and still there once the file is saved and
// opened again.
#include "FeuilleFbdEssai.h"

#include "dialogs/IhmDlgParam.h"
#include "parampages/IhmDlgParamMetier.h"
#include "parampages/IhmParamPropSheet.h"

#include "blocks/FctBase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

enum : uint32_t { kOuvrir = 57601, kFermer = 57602, kEnregistrer = 57603 };

class MetierParametresTest : public FeuilleFbdEssai {
protected:
    // A project on Q2M10RAD holding the business block 205, saved under that
    // name, closed and opened again: its block's box on the sheet.
    void OuvrirAvecMetier(const std::string& nom, CGfxFonction*& box)
    {
        InstallerMetier("metier_parametres.so", 205);
        Ouvrir("Q2M10RAD");
        vue->resize(800, 600);
        ASSERT_NE(Bloc(205, CPoint(200, 120)), nullptr);
        ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / nom));
        Rattacher();
        vue->resize(800, 600);
        box = BoxMetier();
        ASSERT_NE(box, nullptr) << "the opened project shows no business block";
    }
    // The box of the project's business block, null when the sheet has none.
    CGfxFonction* BoxMetier()
    {
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;) {
            CBaseObjet* objet = vue->GetGestVue().GetNext(pos);
            auto* box = objet && objet->GetKind() == OBJ_GFX_FONCTION ? static_cast<CGfxFonction*>(objet) : nullptr;
            if (box && box->GetBloc() && box->GetBloc()->GetType() == 205)
                return box;
        }
        return nullptr;
    }
    static void Choisir(CIhmDlgParamMetier& page, const QString& nom)
    {
        const auto items = page.GetListe()->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << nom.toStdString();
        QListWidget* liste = page.GetListe();
        const QRect r = liste->visualItemRect(items[0]);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(liste->currentItem(), items[0]);
    }
    static void Taper(QWidget* champ, const QString& texte)
    {
        auto* edit = qobject_cast<QLineEdit*>(champ);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texte);
    }
};

} // namespace

#ifdef QUARN_FAKELIBS_DIR
TEST_F(MetierParametresTest, ADoubleClickedBusinessBlockEditsItsParametersAndTheFileKeepsThem)
{
    CGfxFonction* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecMetier("reglages.qy2", box));
    CFctBase* bloc = box->GetBloc();

    bool ouvert = false;
    AnswerNextDialog<CIhmDlgParam>([&](CIhmDlgParam& dialogue) {
        ouvert = true;
        CIhmParamPropSheet& sheet = dialogue.GetSheet();
        CIhmDlgParamMetier* page = nullptr;
        for (int i = 0; i < sheet.GetPageCount() && !page; ++i)
            page = dynamic_cast<CIhmDlgParamMetier*>(sheet.GetPage(i));
        ASSERT_NE(page, nullptr) << "the dialog has no page of the block's parameters";
        // The dialog opens on the block's page.
        ASSERT_TRUE(page->isVisible());
        QStringList noms;
        for (int i = 0; i < page->GetListe()->count(); ++i)
            noms << page->GetListe()->item(i)->text();
        EXPECT_EQ(noms, (QStringList{"Delai", "Nom", "Mode", "Sens"}));

        // The delay, 0 to 12 s: 13 gives one range prompt when another
        // parameter is clicked, and the delay stays selected and edited.
        Choisir(*page, "Delai");
        QWidget* delai = page->GetDlgItem(CIhmDlgParamMetier::IDC_NOMBRE);
        Taper(delai, "13");
        QListWidget* liste = page->GetListe();
        const QListWidgetItem* mode = liste->findItems("Mode", Qt::MatchExactly).value(0);
        ASSERT_NE(mode, nullptr);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(mode).center());
        ProcessEvents();
        EXPECT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(liste->currentItem()->text(), "Delai");
        ASSERT_EQ(liste->selectedItems().size(), 1);
        EXPECT_EQ(liste->selectedItems()[0]->text(), "Delai");
        EXPECT_TRUE(delai->isVisible());
        messages.calls.clear();
        // Then 9; the name; the fourth mode of a drop-down list; each stored
        // as the next one is chosen.
        Taper(delai, "9");
        Choisir(*page, "Nom");
        Taper(page->GetDlgItem(CIhmDlgParamMetier::IDC_TEXTE), "PO");
        Choisir(*page, "Mode");
        auto* modes = static_cast<QComboBox*>(page->GetDlgItem(CIhmDlgParamMetier::IDC_LISTE_CHOIX));
        ASSERT_TRUE(modes->isVisible());
        ASSERT_EQ(modes->count(), 4);
        modes->setFocus();
        QTest::keyClick(modes, Qt::Key_End);
        EXPECT_EQ(modes->currentText(), "Test");
        QTest::mouseClick(dialogue.GetButton(1), Qt::LeftButton);
    });
    const QPoint centre = Client(box->GetRect().CenterPoint());
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(WaitFor([&] { return ouvert && PendingDialogAnswers() == 0; }));
    ASSERT_TRUE(ouvert) << "the double click opened no dialog";

    const auto verifier = [](CFctBase* b) {
        EXPECT_EQ((b->GetParam(0) >> 4) & 0xF, 9u);
        EXPECT_EQ(b->GetParam(1) & 0x3, 3u);
        EXPECT_EQ(b->GetParam(2), uint32_t('P'));
        EXPECT_EQ(b->GetParam(3), uint32_t('O'));
        EXPECT_EQ(b->GetParam(4), 0u);
        EXPECT_EQ(b->GetParam(5), 0u);
        std::string resume;
        b->GetTexteParam(resume);
        EXPECT_NE(resume.find("Delai : 9"), std::string::npos) << resume;
        EXPECT_NE(resume.find("Mode : Test"), std::string::npos) << resume;
    };
    verifier(bloc);
    EXPECT_TRUE(doc->IsModified());

    // File > Save, Close, and the file opened again.
    ASSERT_TRUE(Run(kEnregistrer) && Run(kFermer));
    AnswerNextFileDialog(Folder() / "Q2User" / "reglages.qy2");
    ASSERT_TRUE(Run(kOuvrir));
    Rattacher();
    box = BoxMetier();
    ASSERT_NE(box, nullptr);
    verifier(box->GetBloc());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
#endif

#ifdef QUARN_FAKELIBS_DIR
// A number field the user empties holds no number: leaving it for another
// parameter, or OK, is refused with the integer prompt and the field stays
// to be filled; the block keeps its value until a number is typed.
TEST_F(MetierParametresTest, AnEmptiedNumberFieldIsRefusedUntilANumberIsTyped)
{
    CGfxFonction* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecMetier("vide.qy2", box));
    CFctBase* bloc = box->GetBloc();
    const uint32_t avant = (bloc->GetParam(0) >> 4) & 0xF;
    ASSERT_NE(avant, 7u);

    const std::string prompt = "Entrez un nombre entier.";
    bool ouvert = false;
    bool resteOuvert = false;
    AnswerNextDialog<CIhmDlgParam>([&](CIhmDlgParam& dialogue) {
        ouvert = true;
        CIhmParamPropSheet& sheet = dialogue.GetSheet();
        CIhmDlgParamMetier* page = nullptr;
        for (int i = 0; i < sheet.GetPageCount() && !page; ++i)
            page = dynamic_cast<CIhmDlgParamMetier*>(sheet.GetPage(i));
        ASSERT_NE(page, nullptr);
        Choisir(*page, "Delai");
        auto* delai = qobject_cast<QLineEdit*>(page->GetDlgItem(CIhmDlgParamMetier::IDC_NOMBRE));
        ASSERT_NE(delai, nullptr);
        delai->setFocus();
        delai->selectAll();
        QTest::keyClick(delai, Qt::Key_Backspace);
        ASSERT_TRUE(delai->text().isEmpty());
        messages.calls.clear();

        // Another parameter clicked: refused, the delay stays chosen.
        QListWidget* liste = page->GetListe();
        const QListWidgetItem* mode = liste->findItems("Mode", Qt::MatchExactly).value(0);
        ASSERT_NE(mode, nullptr);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(mode).center());
        ProcessEvents();
        EXPECT_EQ(messages.Textes(), std::vector<std::string>{prompt});
        EXPECT_EQ(liste->currentItem()->text(), "Delai");
        EXPECT_TRUE(delai->isVisible());
        EXPECT_TRUE(delai->text().isEmpty());
        messages.calls.clear();

        // OK: refused, the dialog stays.
        QTest::mouseClick(dialogue.GetButton(1), Qt::LeftButton);
        ProcessEvents();
        EXPECT_EQ(messages.Textes(), std::vector<std::string>{prompt});
        resteOuvert = dialogue.isVisible();
        EXPECT_EQ((bloc->GetParam(0) >> 4) & 0xF, avant);
        messages.calls.clear();

        // A number typed, OK takes it.
        Taper(delai, "7");
        QTest::mouseClick(dialogue.GetButton(1), Qt::LeftButton);
    });
    const QPoint centre = Client(box->GetRect().CenterPoint());
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(WaitFor([&] { return ouvert && PendingDialogAnswers() == 0; }));
    EXPECT_TRUE(resteOuvert) << "OK closed the dialog over an empty number field";
    EXPECT_EQ((bloc->GetParam(0) >> 4) & 0xF, 7u);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
}
#endif
