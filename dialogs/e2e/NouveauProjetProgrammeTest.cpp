// A new project in the running program: File > New through the module
// choice, Edition > program configuration with Undo, then Save and Open.
#include "ProgrammeTestSupport.h"

#include "docs/ProjetDocApp.h"
#include "Language.h"
#include "Settings.h"
#include "frames/MainFrame.h"
#include "frames/EditFrame.h"
#include "bars/BarStatus.h"

#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlList.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "dialogs/IhmChoixModule.h"
#include "dialogs/IhmConfigProgSheet.h"
#include "dialogs/IhmDlgHelp.h"
#include "documents/IhmProjetDoc.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cstring>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// The numbers that Run, IsEnabled and Commande take to name a menu command. The module change,
// 32920, is not among them: the tests that need it declare it themselves.
enum : uint32_t {
    kNew = 57600,
    kOpen = 57601,
    kClose = 57602,
    kSaveAs = 57604,
    kUndo = 57643,
    kConfiguration = 32915,
};

// Adds two lookups to the program fixture. Each test starts the program itself with Start(),
// because some of them must place files or arm dialog answers before it.
class NouveauProjetProgrammeTest : public ProgrammeTest {
protected:
    // Null when no document is active, and also when the active one is not a CIhmProjetDocApp,
    // since the cast fails on both. The pointer belongs to the document open at that moment, so
    // the tests call this again after a close and open rather than keep the old one.
    CIhmProjetDoc* Projet() const
    {
        auto* doc = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return doc ? &doc->Doc() : nullptr;
    }
    // The first top-level row whose text in that column equals the whole string, or null. Given
    // null, setCurrentItem leaves the list with no current row, so a caller that must tell a
    // missing reference from a later failure has to check the result itself.
    static QTreeWidgetItem* Ligne(CIhmCtrlList* liste, const QString& texte, int colonne)
    {
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (liste->topLevelItem(i)->text(colonne) == texte)
                return liste->topLevelItem(i);
        return nullptr;
    }
};

// One project goes through its whole life here, and each stage relies on the state left by the one
// before: the undo must empty the history before the second configuration, and the document must
// be closed before the file is opened.
TEST_F(NouveauProjetProgrammeTest, aProjectOnTheChosenModuleIsConfiguredUndoneSavedAndOpenedAgain)
{
    ASSERT_TRUE(Start());

    // File > New: the second category, the 20-point module, the
    // communication extension, FBD, Finish.
    int pages = 0;
    // The answer is armed before Run(kNew), because the wizard is handled while that command is
    // still running. The lambda can therefore capture the test's locals by reference, and what it
    // writes to them can be checked once Run returns.
    AnswerNextDialog<CIhmChoixModule>([&](CIhmChoixModule& assistant) {
        EXPECT_EQ(assistant.GetBoutonsCategories().size(), 3u);
        QTest::mouseClick(assistant.GetBoutonsCategories()[1], Qt::LeftButton);
        CIhmCtrlList* liste = assistant.GetListeModules();
        // Each row carries its module as a void pointer in the user data of column 0, so the
        // module is recognised by GetNom and not by what the row displays. The pointer must be
        // cast back to CDevQ2, the type the tests rely on throughout.
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())->GetNom()
                == "Q2M20RAD")
                liste->setCurrentItem(liste->topLevelItem(i));
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
        // Counts only the page changes that reached the expected page: 1 is added if Next led to
        // page 2, and 1 more below if it led to page 3. The total of 2 checked after Run means
        // that both steps worked and that the lambda ran.
        pages += assistant.GetPage() == 2;
        // Column 1 of the extension lists holds the reference, hence the 1 handed to Ligne.
        assistant.GetListeCompatibles()->setCurrentItem(Ligne(assistant.GetListeCompatibles(), "Q2XCOM01", 1));
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_AJOUTER), Qt::LeftButton);
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
        pages += assistant.GetPage() == 3;
        // The pictures come from the program's picture store.
        EXPECT_FALSE(assistant.GetButton(CIhmChoixModule::IDC_FBD)->icon().isNull());
        EXPECT_FALSE(assistant.GetButton(CIhmChoixModule::IDC_LD)->icon().isNull());
        EXPECT_FALSE(assistant.GetBoutonsCategories()[0]->icon().isNull());
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_FBD), Qt::LeftButton);
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZFINISH), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kNew));
    EXPECT_EQ(pages, 2);
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    // Language 2 is the result of the FBD button; a ladder project gives 1. The module's mode
    // takes the same number.
    EXPECT_EQ(projet->GetLangage(), 2);
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_EQ(projet->GetModule()->GetModeFonc(), 2);
    ASSERT_NE(projet->GetModule()->GetExtension(2), nullptr);
    EXPECT_EQ(projet->GetModule()->GetExtension(2)->GetNom(), "Q2XCOM01");
    // Points straight into the header's bytes, so it is used only here, before the configuration
    // and the undo change the project.
    const uint8_t* entete = projet->GetGraphe()->GetEntete()->octets.data();
    // The reference is read as exactly 8 characters from byte 186, the length of "Q2M20RAD", so
    // the check does not depend on a terminator after it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entete + 186), 8), "Q2M20RAD");
    // Byte 200 follows the programming language: 2 for this FBD project, 1 in the ladder test
    // further down.
    EXPECT_EQ(entete[200], 2);
    EXPECT_EQ(entete[230], 2);
    EXPECT_EQ(Frame()->GetLabelMode()->text(), "MODE EDITION");
    EXPECT_FALSE(projet->IsModified());
    // The editing frame shows, titled after the document.
    bool titre = false;
    // One matching window is enough, and hidden ones do not count. Only the start of the window
    // title is compared, so anything the frame puts after the document's title does not matter.
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        titre = titre
            || (fenetre->isVisible() && fenetre->windowTitle().startsWith(QString::fromStdString(projet->GetTitle())));
    EXPECT_TRUE(titre);

    // Edition > program configuration: four tabs with the extension; the
    // project name and the comment change, OK.
    int onglets = 0;
    // An ASSERT inside a lambda leaves the lambda, not the test. If another dialog came up,
    // onglets would stay 0 and the check after Run would fail as well.
    AnswerNextDialog([&](QDialog& dialogue) {
        auto* sheet = dynamic_cast<CIhmConfigProgSheet*>(&dialogue);
        ASSERT_NE(sheet, nullptr);
        onglets = sheet->GetPageCount();
        sheet->m_Page1.m_pNom->setText("Pompe");
        sheet->m_Page1.m_pCommentaire->setPlainText("Station de pompage");
        sheet->accept();
    });
    // Read after the answer is armed but before the command runs, so it is still the title from
    // before the configuration. The undo is compared with it.
    const std::string titreAvant = projet->GetTitreModule();
    ASSERT_TRUE(Run(kConfiguration));
    EXPECT_EQ(onglets, 4);
    EXPECT_EQ(projet->GetTitre(), "Station de pompage");
    // The module's title starts with the project name followed by a line break: "Pompe" and the
    // break make the 6 characters compared. The comment typed in the sheet becomes the document's
    // title instead.
    EXPECT_EQ(projet->GetTitreModule().substr(0, 6), "Pompe\n");
    EXPECT_TRUE(projet->IsModified());
    // Edition shows the step's name; Undo brings the old title back.
    ASSERT_TRUE(IsEnabled(kUndo));
    EXPECT_TRUE(Frame()->Commande(kUndo)->text().contains(QString::fromUtf8("Propriétés")));
    ASSERT_TRUE(Run(kUndo));
    // A single Undo restores both titles and leaves nothing more to undo, so the two fields
    // changed in the sheet form one step.
    EXPECT_EQ(projet->GetTitreModule(), titreAvant);
    EXPECT_EQ(projet->GetTitre(), "");
    EXPECT_FALSE(IsEnabled(kUndo));

    // Configured again, saved, closed and opened: module, extension and
    // configuration are those of the file.
    AnswerNextDialog([&](QDialog& dialogue) {
        auto* sheet = dynamic_cast<CIhmConfigProgSheet*>(&dialogue);
        ASSERT_NE(sheet, nullptr);
        sheet->m_Page1.m_pCommentaire->setPlainText("Gardé");
        // The value 17 is followed through the file: after opening it must be in the extension's
        // link settings and in byte 235 of the header.
        sheet->m_PageExt.m_pAdresse->setValue(17);
        sheet->accept();
    });
    ASSERT_TRUE(Run(kConfiguration));
    const std::filesystem::path chemin = Folder() / "Q2User" / "pompe.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kSaveAs));
    ASSERT_TRUE(std::filesystem::exists(chemin));
    ASSERT_TRUE(Run(kClose));
    // With no active document left, the Projet() called after opening cannot return the project
    // that was just closed.
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);

    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    // The earlier pointer belonged to the closed document, so it is replaced before anything is
    // read through it.
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    ASSERT_NE(projet->GetModule()->GetExtension(2), nullptr);
    EXPECT_EQ(projet->GetModule()->GetExtension(2)->GetLiaison().adresse, 17);
    // The document keeps its texts in code page 1252, where the accented e is the single byte E9,
    // while the field of the sheet was filled from Unicode text. The comparison is therefore made
    // on the raw byte.
    EXPECT_EQ(projet->GetTitre(), "Gard\xE9");
    EXPECT_EQ(projet->GetGraphe()->GetEntete()->octets[235], 17);
    // The part after << is evaluated only when the check fails, which means that there is at least
    // one message; front() is thus never called on an empty list.
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(NouveauProjetProgrammeTest, enterAloneGoesThroughTheWizardToAProjectOfThePresetType)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    std::string module;
    int langage = 0;
    int pages = 0;
    AnswerNextDialog<CIhmChoixModule>([&](CIhmChoixModule& assistant) {
        // Nothing but Enter, on whatever has the focus, until it closes.
        for (int i = 0; i < 5 && assistant.isVisible(); ++i) {
            // Counts the Enter presses. The loop stops at 5, so a wizard that no longer advances
            // fails the visibility check below instead of hanging the test. Module and language
            // are read before each press, so the last values kept are those of the page that Enter
            // closed.
            ++pages;
            ASSERT_NE(assistant.GetModule(), nullptr) << "page " << assistant.GetPage();
            module = assistant.GetModule()->GetNom();
            langage = assistant.GetLangage();
            // The page of the programming type shows the preset one chosen.
            if (assistant.GetPage() == 3) {
                EXPECT_NE(langage, 0);
            }
            // The key goes to the widget that has the wizard's focus, as a user's key would. When
            // no widget has it, the dialog itself receives the key.
            QWidget* cible = assistant.focusWidget() ? assistant.focusWidget() : &assistant;
            QTest::keyClick(cible, Qt::Key_Return);
        }
        EXPECT_FALSE(assistant.isVisible());
    });
    ASSERT_TRUE(Run(kNew));
    // No answer left waiting means that the wizard really appeared and that the lambda was used.
    // Without this, the checks inside the lambda could be skipped unnoticed.
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr) << "the wizard ended with nothing after " << pages << " pages";
    EXPECT_EQ(projet->GetModule()->GetNom(), module);
    // The first module offers ladder: the type preset for it.
    const auto* catalogue = dynamic_cast<const CDevQ2*>(DevCatalogue().FindObjetByNom(module, OBJ_DEV_Q2));
    ASSERT_NE(catalogue, nullptr);
    // The expected language comes from the catalogue rather than from a fixed number: a module
    // that has mode 1 must give 1, ladder, and a module without it 2, FBD.
    EXPECT_EQ(langage, catalogue->FindModeFonc(1) ? 1 : 2);
    EXPECT_EQ(projet->GetLangage(), langage);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(NouveauProjetProgrammeTest, arrowsThenEnterGoThroughTheExtensionsPageToThePresetType)
{
    ASSERT_TRUE(Start());
    std::string module;
    std::vector<int> pages;
    AnswerNextDialog<CIhmChoixModule>([&](CIhmChoixModule& assistant) {
        // Down to the first module that takes extensions, then Enter alone:
        // the focus a page gives never lands where Enter would do anything
        // but go on.
        CIhmCtrlList* liste = assistant.GetListeModules();
        liste->setFocus();
        // Moves down until the current module accepts at least one extension. The number of rows
        // bounds the presses, and a null module ends the loop too; the two checks that follow tell
        // these cases from a module found.
        for (int i = 0; i < liste->topLevelItemCount() && assistant.GetModule()
             && assistant.GetModule()->CountExtensionsCompatibles() == 0; ++i)
            QTest::keyClick(liste, Qt::Key_Down);
        ASSERT_NE(assistant.GetModule(), nullptr);
        ASSERT_GT(assistant.GetModule()->CountExtensionsCompatibles(), 0);
        module = assistant.GetModule()->GetNom();
        for (int i = 0; i < 5 && assistant.isVisible(); ++i) {
            // The page is noted before each Enter, so the expected 1, 2, 3 means three presses
            // with one page gained by each. An Enter that landed on a button such as Add would
            // show the same page twice.
            pages.push_back(assistant.GetPage());
            QWidget* cible = assistant.focusWidget() ? assistant.focusWidget() : &assistant;
            QTest::keyClick(cible, Qt::Key_Return);
        }
        EXPECT_FALSE(assistant.isVisible());
    });
    ASSERT_TRUE(Run(kNew));
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetNom(), module);
    // Language 1, ladder, is what the wizard presets; nothing in this test clicks a language
    // button.
    EXPECT_EQ(projet->GetLangage(), 1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Cancelling still lets Run succeed, because the command itself was carried out. What must be
// missing is the result: no active project and no open document.
TEST_F(NouveauProjetProgrammeTest, cancellingTheModuleChoiceOpensNothing)
{
    ASSERT_TRUE(Start());
    AnswerNextDialog<CIhmChoixModule>([](CIhmChoixModule& assistant) { assistant.reject(); });
    ASSERT_TRUE(Run(kNew));
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(DocumentsOuverts().empty());
}

// The wizard's module list draws its grid lines; its extension lists,
// which ask for none, draw none.
TEST_F(NouveauProjetProgrammeTest, theWizardsModuleListDrawsGridLinesAndItsExtensionListsNone)
{
    ASSERT_TRUE(Start());
    // Both pairs start as false, false. The module list must turn its pair into true, true, which
    // also proves that the lambda ran and that the false pair of the extension list was measured
    // and not just left over.
    std::pair<bool, bool> modules, compatibles;
    AnswerNextDialog<CIhmChoixModule>([&](CIhmChoixModule& assistant) {
        QTest::mouseClick(assistant.GetBoutonsCategories()[1], Qt::LeftButton);
        CIhmCtrlList* liste = assistant.GetListeModules();
        modules = LignesDeGrille(*liste);
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())->GetNom()
                == "Q2M20RAD")
                liste->setCurrentItem(liste->topLevelItem(i));
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
        EXPECT_EQ(assistant.GetPage(), 2);
        compatibles = LignesDeGrille(*assistant.GetListeCompatibles());
        // The lists are measured, so the wizard is cancelled and no project is made.
        assistant.reject();
    });
    ASSERT_TRUE(Run(kNew));
    EXPECT_EQ(modules, std::pair(true, true));
    EXPECT_EQ(compatibles, std::pair(false, false));
}

// The control of that number on the wizard's page shown.
template <class Controle>
Controle* SurLaPage(CIhmChoixModule& assistant, int id)
{
    // Controls bear their number, written in decimal, as object name. The search starts from the
    // page shown and not from the dialog, where it could also return a control of a hidden page.
    // Null comes back when there is no page or no control of that type with that number.
    auto* pages = assistant.findChild<QStackedWidget*>();
    return pages && pages->currentWidget() ? pages->currentWidget()->findChild<Controle*>(QString::number(id))
                                           : nullptr;
}

TEST_F(NouveauProjetProgrammeTest, theWizardShowsTheModulesPictureThenItsSupplyAndTheLanguageChosenUnderBase)
{
    ASSERT_TRUE(Start());
    // The reference picture is loaded from the catalogue folder, independently of what the wizard
    // displays.
    const auto image = [this](const char* reference) {
        return QImage(QString::fromStdString((Folder() / "Q2Ctlg" / (std::string(reference) + ".PNG")).string()));
    };
    // Clicks the row as a user would instead of setting the current item. The rectangle of a row
    // is given in viewport coordinates, so the click has to go to the viewport and not to the
    // list. The result tells whether the wizard then took that module.
    const auto cliquerModule = [](CIhmChoixModule& assistant, const char* reference) {
        CIhmCtrlList* liste = assistant.GetListeModules();
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())->GetNom()
                == reference)
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                    liste->visualItemRect(liste->topLevelItem(i)).center());
        return assistant.GetModule() && assistant.GetModule()->GetNom() == reference;
    };
    std::vector<std::pair<std::string, QImage>> images;
    std::vector<std::vector<QString>> pages3;
    AnswerNextDialog<CIhmChoixModule>([&](CIhmChoixModule& assistant) {
        // A module with a screen (second category), then one without (first):
        // the extensions' page shows each one's own picture.
        for (const auto& [categorie, reference] : {std::pair{1, "Q2M20RAD"}, std::pair{0, "Q2M26RDN"}}) {
            // The first turn starts on page 1 and skips this. It ends on page 2, so the second
            // turn must go back before it can click another category.
            if (assistant.GetPage() != 1)
                QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZBACK), Qt::LeftButton);
            QTest::mouseClick(assistant.GetBoutonsCategories()[categorie], Qt::LeftButton);
            ASSERT_TRUE(cliquerModule(assistant, reference));
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
            ASSERT_EQ(assistant.GetPage(), 2) << reference;
            auto* photo = SurLaPage<QLabel>(assistant, CIhmChoixModule::IDC_IMAGE_MODULE);
            ASSERT_NE(photo, nullptr);
            EXPECT_TRUE(photo->isVisible());
            // Comparing two QImages takes their format into account, so both sides are brought to
            // RGB32 before they are compared. The picture is copied out here because the wizard is
            // gone when the comparison is made.
            images.emplace_back(reference, photo->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
        }
        // The communication extension, then the type's page: the base
        // module's summary carries its supply; its language is the one
        // chosen, ladder as preset, then FBD once clicked.
        CIhmCtrlList* compatibles = assistant.GetListeCompatibles();
        QTest::mouseClick(compatibles->viewport(), Qt::LeftButton, {},
            compatibles->visualItemRect(Ligne(compatibles, "Q2XCOM01", 1)).center());
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_AJOUTER), Qt::LeftButton);
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
        ASSERT_EQ(assistant.GetPage(), 3);
        // Reads seven texts from the page shown: five labels, the title of the group, and whether
        // the summary lies inside that group. A missing control gives "?", so the comparison at
        // the end fails with a readable list instead of a null access.
        const auto lire = [&] {
            std::vector<QString> textes;
            for (int id : {8333, 8339, 8328, 8335, 8336})
                textes.push_back(SurLaPage<QLabel>(assistant, id) ? SurLaPage<QLabel>(assistant, id)->text() : "?");
            auto* base = SurLaPage<QGroupBox>(assistant, 8338);
            textes.push_back(base ? base->title() : "?");
            // What stands under "Base" is the summary.
            textes.push_back(base && base->isAncestorOf(SurLaPage<QLabel>(assistant, 8339)) ? "dedans" : "dehors");
            return textes;
        };
        // The page is read once before the FBD click and once after it. Between the two expected
        // lists only the third text changes, from "Ladder" to "FBD".
        pages3.push_back(lire());
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_FBD), Qt::LeftButton);
        pages3.push_back(lire());
        QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZFINISH), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kNew));
    ASSERT_EQ(images.size(), 2u);
    for (const auto& [reference, montree] : images) {
        EXPECT_FALSE(montree.isNull()) << reference;
        // Each picture must equal the file of its own module, pixel for pixel.
        EXPECT_EQ(montree, image(reference.c_str()).convertToFormat(QImage::Format_RGB32)) << reference;
    }
    // The two pictures differ in size, so the first one left in place on the second visit could
    // not pass for the second.
    EXPECT_NE(images[0].second.size(), images[1].second.size());
    const auto* module = dynamic_cast<const CDevQ2*>(DevCatalogue().FindObjetByNom("Q2M26RDN", OBJ_DEV_Q2));
    ASSERT_NE(module, nullptr);
    // Catalogue texts are in code page 1252 and have to be converted to UTF-8 before Qt can
    // compare them with what the labels show.
    const QString type = QString::fromStdString(platform::Cp1252ToUtf8(module->GetLibelle()));
    const QString alimentation = QString::fromStdString(platform::Cp1252ToUtf8(module->GetCaracteristique(true)));
    const QString extension = "EXTENSION COMMUNICATION";
    EXPECT_EQ(pages3, (std::vector<std::vector<QString>>{
                          {type, alimentation, "Ladder", extension, QString::fromUtf8("Non sélectionné"), "Base",
                              "dedans"},
                          {type, alimentation, "FBD", extension, QString::fromUtf8("Non sélectionné"), "Base",
                              "dedans"}}));
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M26RDN");
    EXPECT_EQ(projet->GetLangage(), 2);
}

} // namespace

namespace {

// The same module change is made twice on one project, first refused and then accepted. The
// refusal has to leave no trace, otherwise the second half would not start from the same module
// and block.
TEST_F(NouveauProjetProgrammeTest, anotherModuleForTheOpenProjectListsTheBlocksItForbidsFirst)
{
    ASSERT_TRUE(Start());
    // Arms the answer to the next module choice without running any command. The category and the
    // name are captured by value because the inner lambda runs after this one has returned; the
    // name is a string literal, so the pointer stays valid.
    const auto choisir = [this](int categorie, const char* nom) {
        AnswerNextDialog<CIhmChoixModule>([categorie, nom](CIhmChoixModule& assistant) {
            // Goes back to page 1 from whatever page the wizard opens on, since the categories and
            // modules are chosen there.
            while (assistant.GetPage() != 1)
                assistant.Precedent();
            assistant.ChoisirCategorie(categorie);
            CIhmCtrlList* liste = assistant.GetListeModules();
            for (int i = 0; i < liste->topLevelItemCount(); ++i)
                if (static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())->GetNom()
                    == nom)
                    liste->setCurrentItem(liste->topLevelItem(i));
            // The language is set and the wizard finished directly, without passing through the
            // later pages: this test is about the list that follows the wizard.
            assistant.SetLangage(2);
            assistant.Terminer();
        });
    };
    choisir(1, "Q2M20RAD");
    ASSERT_TRUE(Run(kNew));
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    // A display block, which the small module does not have.
    ASSERT_NE(projet->GetGraphe()->NewBloc(7, projet), nullptr);
    // The block was added straight to the graph. Clearing the flag afterwards makes the IsModified
    // check after Cancel speak of the module choice alone.
    projet->SetModifiedFlag(false);

    // Module > module choice: the small module; the list of what it forbids
    // asks with OK and Cancel. Cancel: the project stays as it was.
    constexpr uint32_t kChoixModule = 32920;
    choisir(0, "Q2M10RDN");
    std::vector<int> lignes;
    // The second answer in the queue: choisir armed the one for the wizard, and this one serves
    // the list that comes after it. Both are used up, in that order, by the single Run below.
    AnswerNextDialog([&](QDialog& dialogue) {
        // The dialog's controls are found by their numbers: 1247 is the list, 1 is OK and 2 is
        // Cancel. Row counts are collected in a vector, so the expected {1} says both that the
        // list came up once and that it held one row, for the one block added.
        if (auto* liste = dialogue.findChild<QListWidget*>("1247"))
            lignes.push_back(liste->count());
        auto* ok = dialogue.findChild<QPushButton*>("1");
        auto* annuler = dialogue.findChild<QPushButton*>("2");
        ASSERT_TRUE(ok && annuler);
        EXPECT_TRUE(ok->isVisible());
        ASSERT_TRUE(annuler->isVisible());
        EXPECT_EQ(annuler->text().toStdString(), platform::Cp1252ToUtf8(LoadLangString(36016)));
        QTest::mouseClick(annuler, Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kChoixModule));
    EXPECT_EQ(lignes, std::vector<int>{1});
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), 1u);
    // A refused change must not even leave an undo step, or Undo would offer to take back
    // something that never happened.
    EXPECT_EQ(projet->GetNbUndo(), 0);
    EXPECT_FALSE(projet->IsModified());

    // Again, with OK: the block goes, the module changes, as one step.
    choisir(0, "Q2M10RDN");
    AnswerNextDialog([](QDialog& dialogue) {
        auto* ok = dialogue.findChild<QPushButton*>("1");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kChoixModule));
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M10RDN");
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), 0u);
    EXPECT_EQ(projet->GetUndoLibelleId(), 39019u);
    EXPECT_TRUE(projet->IsModified());
    // One Undo must bring back both the module and the block, which shows that removing the block
    // and changing the module were recorded together.
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), 1u);
}

} // namespace

namespace {

TEST_F(NouveauProjetProgrammeTest, theWelcomeDialogAtStartUpCreatesANewProgram)
{
    bool bienvenue = false;
    // Armed before Start(), because the welcome dialog appears while the program is starting. The
    // module choice it leads to gets its own answer further down, also before Start().
    AnswerNextDialog([&](QDialog& dialogue) {
        auto* debutant = dynamic_cast<CIhmDlgDebutant*>(&dialogue);
        ASSERT_NE(debutant, nullptr);
        bienvenue = true;
        EXPECT_FALSE(debutant->GetBouton(CIhmDlgDebutant::ID_NOUVEAU)->icon().isNull());
        // Ticking the box is what must turn the m_bBienvenue setting off, as checked at the end of
        // the test.
        debutant->GetPlusAfficher()->setChecked(true);
        QTest::mouseClick(debutant->GetBouton(CIhmDlgDebutant::ID_NOUVEAU), Qt::LeftButton);
    });
    ChoisirModule("Q2M10RAD", 1);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(bienvenue);
    // Waits for the project instead of expecting it at once, since it need not exist yet when
    // Start() returns.
    ASSERT_TRUE(WaitFor([this] { return Projet() != nullptr; }));
    EXPECT_EQ(Projet()->GetLangage(), 1);
    EXPECT_EQ(Projet()->GetModule()->GetNom(), "Q2M10RAD");
    EXPECT_EQ(Projet()->GetModule()->GetModeFonc(), 1);
    EXPECT_FALSE(AppSettings().m_bBienvenue);
}

} // namespace

namespace {

TEST_F(NouveauProjetProgrammeTest, aLadderProjectGetsTheRungGridAndElementsOfItsModule)
{
    ASSERT_TRUE(Start());
    // With true as second argument the project is made in ladder, so its language is 1 and its
    // graph has a rung grid to look for.
    CIhmProjetDoc* projet = NewProject("Q2M20RAD", true);
    ASSERT_NE(projet, nullptr);
    ASSERT_EQ(projet->GetLangage(), 1);
    auto* grille = dynamic_cast<CFctLdDispatcher*>(projet->GetGraphe()->FindLdDispatcher());
    ASSERT_NE(grille, nullptr);
    // The grid gets its 120 lines from the module. Another module can have fewer, which is the
    // case tested with 60 lines further down.
    EXPECT_EQ(grille->GetNbLignes(), 120);
    // The module's inputs and outputs are elements of the program.
    CFctBase* i1 = projet->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('I', 1));
    ASSERT_NE(i1, nullptr);
    EXPECT_EQ(i1->GetType(), 161);
    EXPECT_NE(projet->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('Q', 1)), nullptr);
    EXPECT_EQ(projet->GetGraphe()->GetEntete()->octets[200], 1);
}

} // namespace

namespace {

TEST_F(NouveauProjetProgrammeTest, aProjectOnAModuleTheCatalogueLacksAsksForOneInTheModuleList)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject("Q2M20RAD");
    ASSERT_NE(projet, nullptr);
    // Only the project's module is renamed, so that the saved file names a reference that the
    // catalogue cannot find. The new name has 8 characters like "Q2M20RAD", so it fits where the
    // old one stood.
    std::strcpy(projet->GetModule()->GetDesc().nom, "Q2ABSENT");
    const std::filesystem::path chemin = Folder() / "Q2User" / "absent.qy2";
    ASSERT_TRUE(SaveAsClose(chemin));

    // Opening it: the message, then the module list in which the user
    // picks the 12-point module.
    int lignes = 0;
    // Two answers are queued, first the file to open and then the module list that the unknown
    // reference brings up. The message shown between them is not answered here but counted
    // afterwards.
    AnswerNextFileDialog(chemin);
    AnswerNextDialog([&](QDialog& dialogue) {
        auto* choix = dynamic_cast<CIhmDlgListContExt*>(&dialogue);
        ASSERT_NE(choix, nullptr);
        lignes = choix->GetListe()->topLevelItemCount();
        // Its rows and columns are ruled.
        EXPECT_EQ(LignesDeGrille(*choix->GetListe()), std::pair(true, true));
        // Rows are matched on column 1, the reference. If none matched, the current row would stay
        // as it was, and the check of the module's name after opening would catch it.
        for (int i = 0; i < lignes; ++i)
            if (choix->GetListe()->topLevelItem(i)->text(1) == "Q2M12TDD")
                choix->GetListe()->setCurrentItem(choix->GetListe()->topLevelItem(i));
        choix->accept();
    });
    ASSERT_TRUE(Run(kOpen));
    EXPECT_GT(lignes, 6);
    // Exactly one message: the missing module must be reported, and reported only once.
    ASSERT_EQ(messages.calls.size(), 1u);
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M12TDD");
}

} // namespace

namespace {

TEST_F(NouveauProjetProgrammeTest, aLadderModuleWithFewerLinesAsksFirst)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject("Q2M20RAD", true);
    ASSERT_NE(projet, nullptr);
    // A module of the catalogue with 60 rung lines only.
    auto* petit = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom("Q2M12TDD", OBJ_DEV_Q2));
    ASSERT_NE(petit, nullptr);
    // The catalogue gives the grid's description as const. It is changed in the catalogue itself
    // and before the module choice runs, so that the change of module meets the limit of 60.
    auto* grille = const_cast<CDevRemarqBloc*>(petit->FindModeFonc(1)->FindRemarqBloc(LD_TYPE_DISPATCHER));
    ASSERT_NE(grille, nullptr);
    for (SPropVal& propriete : grille->m_PropVals)
        if (propriete.cle == PROP_MAXLIGNELD)
            propriete.valeur = 60;

    constexpr uint32_t kChoixModule = 32920;
    ChoisirModule("Q2M12TDD", 1);
    // Answers the warning with No. As with the dialogs, the answer has to be armed before the
    // command that triggers the message.
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kChoixModule));
    ASSERT_EQ(messages.calls.size(), 1u);
    // Only the opening word of the warning is compared; "Attention," with its comma is 10
    // characters long.
    EXPECT_EQ(messages.Textes()[0].substr(0, 10), "Attention,");
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_EQ(projet->GetNbUndo(), 0);

    // The first Run used up both answers, so the module choice and the message have to be armed
    // again, this time with Yes.
    ChoisirModule("Q2M12TDD", 1);
    AnswerMessage(platform::IDYES);
    ASSERT_TRUE(Run(kChoixModule));
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M12TDD");
    // The grid is looked up again after the change of module. Its 60 lines, against 120 before,
    // show that it follows the new module's limit.
    auto* nouvelle = dynamic_cast<CFctLdDispatcher*>(projet->GetGraphe()->FindLdDispatcher());
    ASSERT_NE(nouvelle, nullptr);
    EXPECT_EQ(nouvelle->GetNbLignes(), 60);
}

} // namespace

#ifdef QUARN_FAKELIBS_DIR
namespace {

// The module bar at the bottom of the editing frame names the module and
// each of its extensions, when the project is made and once it is opened
// again; a project without extension leaves both fields out.
TEST_F(NouveauProjetProgrammeTest, theModuleBarShowsTheModuleAndItsExtensionsReferences)
{
    ASSERT_TRUE(Start());
    // Makes a project on Q2M20RAD with just the extensions given, and returns the result of Run so
    // that the caller can assert on it. The list is copied into the answer, which therefore does
    // not depend on how long the caller's list lives.
    const auto nouveau = [this](std::vector<const char*> extensions) {
        AnswerNextDialog<CIhmChoixModule>([extensions](CIhmChoixModule& assistant) {
            ASSERT_TRUE(SelectionnerModule(assistant, "Q2M20RAD"));
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
            while (CIhmCtrlList* choisies = assistant.GetListeChoisies()) {
                if (choisies->topLevelItemCount() == 0)
                    break;
                // Removes the first chosen extension until none is left. Each removal moves the
                // next one to row 0, so no index has to be kept. Without this, extensions already
                // chosen when the wizard opens would be added to those asked for.
                choisies->setCurrentItem(choisies->topLevelItem(0));
                QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_SUPPRIMER), Qt::LeftButton);
            }
            for (const char* reference : extensions) {
                QTreeWidgetItem* ligne = Ligne(assistant.GetListeCompatibles(), reference, 1);
                ASSERT_NE(ligne, nullptr) << reference;
                assistant.GetListeCompatibles()->setCurrentItem(ligne);
                QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_AJOUTER), Qt::LeftButton);
            }
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_FBD), Qt::LeftButton);
            QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZFINISH), Qt::LeftButton);
        });
        return Run(kNew);
    };
    // The shown references of the visible editing frame's module bar.
    const auto references = [this] {
        // Collects only the fields that are visible, in the order module, first extension, second
        // extension. A project without extension thus gives a list of one text, and a field left
        // showing by mistake would make it longer.
        std::vector<QString> textes;
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (auto* cadre = dynamic_cast<CIhmEditFrame*>(fenetre->widget()); cadre && fenetre->isVisible())
                if (CIhmQ2BarStatus* barre = cadre->GetBarreStatus())
                    for (uint32_t id : {uint32_t(CIhmQ2BarStatus::ID_MODULE), uint32_t(CIhmQ2BarStatus::ID_EXTENSION1),
                             uint32_t(CIhmQ2BarStatus::ID_EXTENSION2)}) {
                        QWidget* bouton = barre->GetItem(id);
                        if (bouton && bouton->isVisible())
                            textes.push_back(barre->GetTexte(id));
                    }
        return textes;
    };
    const std::vector<QString> attendu{"Q2M20RAD", "Q2XCOM01", "Q2XE8T08"};
    ASSERT_TRUE(nouveau({"Q2XCOM01", "Q2XE8T08"}));
    // Checked before the bar is read, so that an extension missing from the project is not taken
    // for a fault of the bar.
    ASSERT_NE(Projet()->GetModule()->GetExtension(3), nullptr);
    EXPECT_EQ(references(), attendu);
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "extensions.qy2"));
    EXPECT_EQ(references(), attendu);

    ASSERT_TRUE(nouveau({}));
    EXPECT_EQ(references(), std::vector<QString>{"Q2M20RAD"});
}

TEST_F(NouveauProjetProgrammeTest, anExtensionWithABusinessFunctionGetsItsBlockAndFindsItAgainAfterOpening)
{
    // The library must be in place before Start(). The folder and the file both end in 00201, for
    // business function 201.
    const std::filesystem::path dossier = Folder() / "Q2DC1A" / "Q2DC1A00201";
    std::filesystem::create_directories(dossier);
    std::filesystem::copy_file(std::filesystem::path(QUARN_FAKELIBS_DIR) / "metier_201.so",
                               dossier / "Q2DC1A00201.so");
    ASSERT_TRUE(Start());
    // The relay extension carries business function 201 in this test.
    auto* relais = dynamic_cast<CDevExtension*>(DevCatalogue().FindObjetByNom("Q2XE8R08", OBJ_DEV_EXTENSION));
    ASSERT_NE(relais, nullptr);
    // The field holds the function's number less the number of the text language. If
    // GetLangueTextes() gave 1, the field would be 200, and adding the language back gives 201. It
    // is set in the catalogue before the wizard runs, so that the extension chosen there carries
    // it.
    relais->GetDesc().caracteristiques = static_cast<uint16_t>(201 - GetLangueTextes());

    AnswerNextDialog<CIhmChoixModule>([this](CIhmChoixModule& assistant) {
        ASSERT_TRUE(SelectionnerModule(assistant, "Q2M20RAD"));
        assistant.Suivant();
        assistant.GetListeCompatibles()->setCurrentItem(Ligne(assistant.GetListeCompatibles(), "Q2XE8R08", 1));
        assistant.Ajouter();
        assistant.SetLangage(2);
        assistant.Terminer();
    });
    ASSERT_TRUE(Run(kNew));
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    // The relay extension is in place 3 although it is the only one, while the communication
    // extension of the first test is in place 2: the place depends on the kind of extension, not
    // on the order of choice.
    const CDevExtension* extension = projet->GetModule()->GetExtension(3);
    ASSERT_NE(extension, nullptr);
    ASSERT_NE(extension->GetFctMetierExt(), nullptr);
    EXPECT_EQ(extension->GetFctMetierExt()->GetType(), 201);
    // Blocks that belong to extensions have a list of their own, apart from GetBlocs. One
    // extension with a function must give exactly one entry.
    EXPECT_EQ(projet->GetGraphe()->GetBlocsExt().GetCount(), 1u);

    const std::filesystem::path chemin = Folder() / "Q2User" / "metier.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    // Both the project and the extension are fetched again, since the earlier pointers led into
    // the document that was closed.
    extension = projet->GetModule()->GetExtension(3);
    ASSERT_NE(extension, nullptr);
    ASSERT_NE(extension->GetFctMetierExt(), nullptr);
    EXPECT_EQ(projet->GetGraphe()->GetBlocsExt().GetCount(), 1u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // File > New on the project, the same module without extension: the
    // business block of the extension leaves the program with it.
    AnswerNextDialog<CIhmChoixModule>([](CIhmChoixModule& assistant) {
        // Back to the first page, the same module, then its extensions.
        ASSERT_TRUE(SelectionnerModule(assistant, "Q2M20RAD"));
        assistant.Suivant();
        ASSERT_EQ(assistant.GetPage(), 2);
        // No extension chosen.
        while (CIhmCtrlList* choisies = assistant.GetListeChoisies()) {
            if (choisies->topLevelItemCount() == 0)
                break;
            // Takes row 0 each time, as the list shortens by one with each removal; the loop ends
            // when it is empty.
            choisies->setCurrentItem(choisies->topLevelItem(0));
            assistant.Supprimer();
        }
        assistant.Terminer();
    });
    ASSERT_TRUE(Run(kNew));
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetExtension(3), nullptr);
    // The block must go together with its extension, otherwise the program would keep a function
    // that no module part carries.
    EXPECT_EQ(projet->GetGraphe()->GetBlocsExt().GetCount(), 0u);
}

} // namespace
#endif

namespace {

// What a list of the module choice does not show whole: a column beyond the
// list's visible width, a heading or a text wider than its column (the
// style's margins around it included). Each named by the list, the column
// and the text.
std::vector<std::string> TextesCoupes(CIhmCtrlList& liste)
{
    // Lets pending layout and resize events take effect first; otherwise the widths measured could
    // be those from before the page was shown or filled.
    QCoreApplication::processEvents();
    std::vector<std::string> coupes;
    const QString nom = liste.objectName();
    const QFontMetrics police(liste.font());
    // The margin of a cell's text, counted on both sides. With a style margin of 2 it is 2 * (2 +
    // 1) = 6 pixels, so a text 95 pixels wide needs 101 and counts as cut in a column of 100.
    const int margeTexte = 2 * (liste.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &liste) + 1);
    const int margeTitre = 2 * liste.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, liste.header());
    const auto coupe = [&](int c, const QString& texte, const char* quoi) {
        coupes.push_back((nom + " column " + QString::number(c) + " " + quoi + " '" + texte + "'").toStdString());
    };
    // A scroll bar whose maximum is above 0 means that the columns together are wider than the
    // list.
    if (liste.horizontalScrollBar()->maximum() > 0)
        coupes.push_back(nom.toStdString() + " scrolls sideways");
    for (int c = 0; c < liste.columnCount(); ++c) {
        // A column counts as beyond the list when its right edge passes the viewport: one that
        // starts at 300 and is 120 wide ends at 420 and is reported in a viewport of 400. An edge
        // that falls exactly on the border is accepted.
        const int largeur = liste.header()->sectionSize(c);
        if (liste.header()->sectionViewportPosition(c) + largeur > liste.viewport()->width())
            coupe(c, liste.headerItem()->text(c), "beyond the list's width");
        // A heading may run over several lines. Each line is measured by itself, because the
        // widest one decides whether the column is wide enough.
        for (const QString& ligne : liste.headerItem()->text(c).split('\n'))
            if (police.horizontalAdvance(ligne) + margeTitre > largeur)
                coupe(c, ligne, "heading cut");
        for (int i = 0; i < liste.topLevelItemCount(); ++i)
            if (const QString texte = liste.topLevelItem(i)->text(c);
                police.horizontalAdvance(texte) + margeTexte > largeur)
                coupe(c, texte, "text cut");
    }
    return coupes;
}

// ctest runs this test again on a 1024 x 768 screen
// (program/tests/ecran-1024x768.json); a narrower screen cannot hold the
// columns and scrolls them.
TEST_F(NouveauProjetProgrammeTest, everyColumnTitleAndCatalogueTextShowsWholeInTheWizardAndTheModuleChange)
{
    ASSERT_TRUE(Start());
    if (QGuiApplication::primaryScreen()->size().width() < 1024)
        GTEST_SKIP() << "needs a screen 1024 pixels wide";
    // Every category's modules on the first page, then the extensions of the
    // module that takes most: the compatible ones, and two of them chosen.
    const auto verifier = [](CIhmChoixModule& assistant, const char* quand) {
        while (assistant.GetPage() != 1)
            assistant.Precedent();
        for (QPushButton* categorie : assistant.GetBoutonsCategories()) {
            QTest::mouseClick(categorie, Qt::LeftButton);
            // Comparing with an empty list, rather than testing empty(), makes a failure print
            // each text that is cut.
            EXPECT_EQ(TextesCoupes(*assistant.GetListeModules()), std::vector<std::string>{})
                << quand << ", category " << categorie->toolTip().toStdString();
        }
        ASSERT_TRUE(SelectionnerModule(assistant, "Q2M20RAD"));
        assistant.Suivant();
        ASSERT_EQ(assistant.GetPage(), 2);
        CIhmCtrlList* compatibles = assistant.GetListeCompatibles();
        EXPECT_EQ(TextesCoupes(*compatibles), std::vector<std::string>{}) << quand;
        for (const char* reference : {"Q2XCOM01", "Q2XE8T08"})
            for (int i = 0; i < compatibles->topLevelItemCount(); ++i)
                if (compatibles->topLevelItem(i)->text(1) == reference) {
                    // Adding an extension may change the list being walked through, so the loop
                    // reads the number of rows again at every turn instead of keeping it.
                    compatibles->setCurrentItem(compatibles->topLevelItem(i));
                    assistant.Ajouter();
                }
        EXPECT_EQ(assistant.GetListeChoisies()->topLevelItemCount(), 2) << quand;
        EXPECT_EQ(TextesCoupes(*assistant.GetListeChoisies()), std::vector<std::string>{}) << quand;
        // The dialog stays within the screen.
        EXPECT_TRUE(assistant.screen()->availableGeometry().contains(assistant.frameGeometry())) << quand;
    };

    // Capturing verifier by reference is enough here, because the answer is used during the Run
    // below, while verifier still exists.
    AnswerNextDialog<CIhmChoixModule>([&verifier](CIhmChoixModule& assistant) {
        verifier(assistant, "File > New");
        assistant.reject();
    });
    ASSERT_TRUE(Run(kNew));
    EXPECT_EQ(PendingDialogAnswers(), 0u);

    // The module change acts on an open project, so one is made first. It is on another module
    // than the one the checks select.
    ASSERT_NE(NewProject("Q2M10RAD", true), nullptr);
    constexpr uint32_t kChoixModule = 32920;
    AnswerNextDialog<CIhmChoixModule>([&verifier](CIhmChoixModule& assistant) {
        verifier(assistant, "module change");
        assistant.reject();
    });
    ASSERT_TRUE(Run(kChoixModule));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
}

} // namespace
