// The module choice wizard on the shipped catalogue: its navigation table,
// the category buttons and the module list, the extension rules and the
// choice read after Finish.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/IhmCtrlList.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "dialogs/IhmChoixModule.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

namespace {

// The catalogue is loaded once and shared by the tests of the suite, so a test that alters
// catalogue data works on a copy of its own. GoogleTest builds a new fixture object for each test,
// which gives each one an empty message record.
class ChoixModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureApp();
        platform::SetProgramFolder(QUARN_BIN_DIR);
        // Messages of the load go to this local recorder, which ends with the function, and never
        // reach the record a test examines.
        platform::RecordingNotifier messages;
        platform::ScopedNotifier scoped(messages);
        // The pointer is stored before Load is checked: a failed ASSERT returns from here at once,
        // and TearDownTestSuite still has the catalogue to delete.
        catalogue = new CDevCatalogue;
        ASSERT_EQ(catalogue->Load({}, nullptr), 1);
    }
    static void TearDownTestSuite()
    {
        delete catalogue;
        catalogue = nullptr;
        platform::SetProgramFolder({});
    }
    void SetUp() override { SetDevCatalogue(catalogue); }
    void TearDown() override { SetDevCatalogue(nullptr); }

    // The cast gives null when the object found is not a CDevQ2, which is why tests assert on the
    // pointers before they use them.
    static CDevQ2* Module(const char* nom) { return dynamic_cast<CDevQ2*>(catalogue->FindObjetByNom(nom, OBJ_DEV_Q2)); }
    static CDevExtension* Extension(const char* nom)
    {
        return dynamic_cast<CDevExtension*>(catalogue->FindObjetByNom(nom, OBJ_DEV_EXTENSION));
    }
    // The first row whose text in the given column is exactly the reference, or null when no row
    // has it.
    static QTreeWidgetItem* Ligne(CIhmCtrlList* liste, const QString& reference, int colonne)
    {
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (liste->topLevelItem(i)->text(colonne) == reference)
                return liste->topLevelItem(i);
        return nullptr;
    }
    static QStringList Colonne(CIhmCtrlList* liste, int colonne)
    {
        QStringList textes;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            textes << liste->topLevelItem(i)->text(colonne);
        return textes;
    }

    static CDevCatalogue* catalogue;
    platform::RecordingNotifier messages;
    // Declared after messages, so it is destroyed first and the recorder outlives its use as the
    // notifier.
    platform::ScopedNotifier scoped{messages};
};

CDevCatalogue* ChoixModuleTest::catalogue = nullptr;

// Pages are numbered from 1 and a next page of 0 means that the wizard finishes. Page 2 is passed
// over for a module without extensions, page 3 for one with a single mode.
TEST_F(ChoixModuleTest, theNavigationTableFollowsWhatTheModuleOffers)
{
    CDevQ2* avecExtensions = Module("Q2M20RAD");
    CDevQ2* sansExtension = Module("Q2M10RDN");
    ASSERT_TRUE(avecExtensions && sansExtension);
    // The expectations below rest on these properties of the catalogue; if its data changes, the
    // test stops here instead of failing on page numbers.
    ASSERT_GT(avecExtensions->CountExtensionsCompatibles(), 0);
    ASSERT_EQ(sansExtension->CountExtensionsCompatibles(), 0);
    ASSERT_EQ(avecExtensions->GetModesFonc().size(), 2u);

    // Opening: no project, page 1; both modes, page 3.
    EXPECT_EQ(CIhmChoixModule::PageInitiale(nullptr), 1);
    EXPECT_EQ(CIhmChoixModule::PageInitiale(avecExtensions), 3);

    // A module with one mode only and no extension: Next on page 1 finishes.
    CDevQ2 unMode;
    unMode.AddModeFonc(2);
    // A project's module does not by itself open page 3: with one mode there is no language to
    // choose, so the wizard starts on page 1.
    EXPECT_EQ(CIhmChoixModule::PageInitiale(&unMode), 1);
    EXPECT_EQ(CIhmChoixModule::PageSuivante(1, &unMode), 0);
    EXPECT_EQ(CIhmChoixModule::PageSuivante(1, sansExtension), 3);
    EXPECT_EQ(CIhmChoixModule::PageSuivante(1, avecExtensions), 2);
    EXPECT_EQ(CIhmChoixModule::PageSuivante(2, avecExtensions), 3);
    EXPECT_EQ(CIhmChoixModule::PageSuivante(2, &unMode), 0);
    EXPECT_EQ(CIhmChoixModule::PageSuivante(3, avecExtensions), 0);
    // No module: Next stays where it is.
    EXPECT_EQ(CIhmChoixModule::PageSuivante(1, nullptr), 1);
    EXPECT_EQ(CIhmChoixModule::PagePrecedente(2, avecExtensions), 1);
    EXPECT_EQ(CIhmChoixModule::PagePrecedente(3, avecExtensions), 2);
    // Back skips the same page as Next did: 1 to 3 going forward without extensions, 3 to 1 coming
    // back.
    EXPECT_EQ(CIhmChoixModule::PagePrecedente(3, sansExtension), 1);
}

// PeutAjouter receives the extensions already chosen, the candidate and the module. The accepted
// cases come first, so that each refusal after them can be put down to what was changed.
TEST_F(ChoixModuleTest, aFourthExtensionASecondOfOneTypeAndAnIncompatibleOneAreRefused)
{
    const CDevQ2* module = Module("Q2M20RAD");
    const CDevExtension* com = Extension("Q2XCOM01");
    const CDevExtension* es1 = Extension("Q2XE8R08");
    const CDevExtension* es2 = Extension("Q2XE8T08");
    ASSERT_TRUE(module && com && es1 && es2);
    // Two different types are needed here, or the rule of one extension per type would refuse es1
    // beside com.
    ASSERT_NE(com->GetTypeCatalogue(), es1->GetTypeCatalogue());
    EXPECT_TRUE(CIhmChoixModule::PeutAjouter({}, *com, module));
    EXPECT_TRUE(CIhmChoixModule::PeutAjouter({com}, *es1, module));
    // One extension per type.
    EXPECT_FALSE(CIhmChoixModule::PeutAjouter({com, es1}, *es2, module));
    // At most three, whatever their types.
    CDevExtension autre;
    autre.GetDesc().typeCatalogue = 7;
    // The chosen list is written by hand: es1 and es2 stand in it together, a pair refused just
    // above, which brings it to three.
    EXPECT_FALSE(CIhmChoixModule::PeutAjouter({com, es1, es2}, autre, nullptr));
    // Only what the module accepts.
    EXPECT_FALSE(CIhmChoixModule::PeutAjouter({}, *com, Module("Q2M10RDN")));
}

// Goes through the three pages with mouse clicks, starting without a project, and reads the result
// after the wizard has closed. The counts and names are those of the shipped catalogue.
TEST_F(ChoixModuleTest, aUserPicksACategoryAModuleAnExtensionAndTheLanguage)
{
    CIhmChoixModule assistant(nullptr, nullptr, nullptr, 0);
    // The wizard has to be shown: in a window not shown no button is visible, and the checks that
    // Finish and Back are hidden would pass whatever the page.
    assistant.show();
    EXPECT_EQ(assistant.GetPage(), 1);
    // The shipped catalogue's three categories, each with its picture.
    ASSERT_EQ(assistant.GetBoutonsCategories().size(), 3u);
    EXPECT_TRUE(messages.calls.empty());
    // The first category is pressed at once: its modules are offered.
    EXPECT_TRUE(assistant.GetBoutonsCategories()[0]->isChecked());
    EXPECT_GT(assistant.GetListeModules()->topLevelItemCount(), 0);
    EXPECT_TRUE(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT)->isEnabled());
    EXPECT_FALSE(assistant.GetButton(CIhmChoixModule::ID_WIZFINISH)->isVisible());
    EXPECT_FALSE(assistant.GetButton(CIhmChoixModule::ID_WIZBACK)->isVisible());

    QTest::mouseClick(assistant.GetBoutonsCategories()[1], Qt::LeftButton);
    EXPECT_TRUE(assistant.GetBoutonsCategories()[1]->isChecked());
    CIhmCtrlList* liste = assistant.GetListeModules();
    EXPECT_EQ(liste->columnCount(), 8);
    EXPECT_EQ(liste->topLevelItemCount(), 6);
    // Row 0 is chosen at once.
    EXPECT_NE(assistant.GetModule(), nullptr);
    EXPECT_TRUE(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT)->isEnabled());

    const CDevQ2* module = Module("Q2M20RAD");
    // Column 7 carries the module's label, by which the row is found; column 6 lists its modes.
    QTreeWidgetItem* ligne = Ligne(liste, QString::fromStdString(module->GetLibelle()), 7);
    ASSERT_NE(ligne, nullptr);
    liste->setCurrentItem(ligne);
    EXPECT_EQ(assistant.GetModule(), module);
    EXPECT_EQ(ligne->text(6), "LD/FBD");
    // A module offering the ladder mode presets ladder.
    EXPECT_EQ(assistant.GetLangage(), 1);

    QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
    ASSERT_EQ(assistant.GetPage(), 2);
    CIhmCtrlList* compatibles = assistant.GetListeCompatibles();
    ASSERT_GT(compatibles->topLevelItemCount(), 1);
    QTreeWidgetItem* com = Ligne(compatibles, "Q2XCOM01", 1);
    ASSERT_NE(com, nullptr);
    compatibles->setCurrentItem(com);
    QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_AJOUTER), Qt::LeftButton);
    EXPECT_EQ(assistant.GetListeChoisies()->topLevelItemCount(), 1);
    // The same again: refused, Add greyed.
    compatibles->setCurrentItem(com);
    EXPECT_FALSE(assistant.GetButton(CIhmChoixModule::IDC_AJOUTER)->isEnabled());
    // A greyed button takes no click, so the method is called directly to check that it refuses
    // the duplicate by itself.
    assistant.Ajouter();
    EXPECT_EQ(assistant.GetListeChoisies()->topLevelItemCount(), 1);

    QTest::mouseClick(assistant.GetButton(CIhmChoixModule::ID_WIZNEXT), Qt::LeftButton);
    ASSERT_EQ(assistant.GetPage(), 3);
    QTest::mouseClick(assistant.GetButton(CIhmChoixModule::IDC_FBD), Qt::LeftButton);
    EXPECT_EQ(assistant.GetLangage(), 2);
    // The label chooses too; a double click on a picture finishes.
    QTest::mouseClick(assistant.findChild<QLabel*>("8314"), Qt::LeftButton);
    EXPECT_EQ(assistant.GetLangage(), 1);
    // The label has just set ladder (1), so the mode 2 read below shows that the double click
    // chose FBD as well as closing the wizard.
    QTest::mouseDClick(assistant.GetButton(CIhmChoixModule::IDC_FBD), Qt::LeftButton);
    EXPECT_EQ(assistant.result(), QDialog::Accepted);
    EXPECT_EQ(assistant.GetModule()->GetModeFonc(), 2);
    ASSERT_EQ(assistant.GetExtensions().size(), 1u);
    EXPECT_EQ(assistant.GetExtensions()[0]->GetNom(), "Q2XCOM01");
    EXPECT_EQ(assistant.GetExtensions()[0]->GetType(), 2u);
}

// Starts as for an existing project, with a module, one extension and language 2, then goes back
// and picks a module that does not take the extension.
TEST_F(ChoixModuleTest, changingTheModuleDropsTheExtensionsItRefuses)
{
    CDevQ2* module = Module("Q2M20RAD");
    CBaseGestObjet extensions(true);
    CDevExtension::CopyExtensions({Extension("Q2XCOM01")}, extensions);
    CIhmChoixModule assistant(nullptr, module, &extensions, 2);
    // Both modes: the wizard opens on page 3, preset to FBD.
    EXPECT_EQ(assistant.GetPage(), 3);
    EXPECT_EQ(assistant.GetLangage(), 2);
    ASSERT_EQ(assistant.GetExtensions().size(), 1u);

    // Two steps back, 3 to 2 and 2 to 1, as this module has extensions and page 2 is not skipped.
    assistant.Precedent();
    assistant.Precedent();
    ASSERT_EQ(assistant.GetPage(), 1);
    CIhmCtrlList* liste = assistant.GetListeModules();
    QTreeWidgetItem* petit = Ligne(liste, QString::fromStdString(Module("Q2M10RAD")->GetLibelle()), 7);
    ASSERT_NE(petit, nullptr);
    liste->setCurrentItem(petit);
    // Without this the test would prove nothing: a module that accepted the extension would have
    // no reason to drop it.
    ASSERT_FALSE(assistant.GetModule()->IsExtensionCompatible(*Extension("Q2XCOM01")));
    // The extensions are looked at after Next leaves page 1, not as soon as the row changes.
    assistant.Suivant();
    EXPECT_TRUE(assistant.GetExtensions().empty());
}

// A click on a heading sorts the list by that column's texts, byte by byte
// (numbers too: "16" before "6"), and the next click reverses it; the module
// chosen stays chosen, and so does page 3's type.
TEST_F(ChoixModuleTest, aClickOnAHeadingSortsAsTextAndTheNextReverses)
{
    // As text "12" comes before "8" because '1' is below '8', where as numbers it would come
    // after. The last argument is true for ascending order; false turns the sign round.
    EXPECT_LT(CIhmChoixModule::ComparerTextes("12", "8", true), 0);
    EXPECT_GT(CIhmChoixModule::ComparerTextes("12", "8", false), 0);
    EXPECT_EQ(CIhmChoixModule::ComparerTextes("a", "a", false), 0);

    CIhmChoixModule assistant(nullptr, nullptr, nullptr, 0);
    assistant.resize(900, 600);
    assistant.show();
    // The clicks below are aimed with the header's geometry, so the window must be laid out and on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&assistant));
    CIhmCtrlList* liste = assistant.GetListeModules();
    // The expected order is worked out apart from the wizard, on the UTF-8 bytes of the texts.
    // Rows with equal texts cannot be told apart in one column, so their order among themselves
    // does not matter.
    const auto parTexte = [](QStringList textes, bool croissant) {
        std::stable_sort(textes.begin(), textes.end(), [&](const QString& a, const QString& b) {
            return croissant ? a.toStdString() < b.toStdString() : b.toStdString() < a.toStdString();
        });
        return textes;
    };
    // Clicks the middle of the heading, away from its edges, where a press would start resizing
    // the column. The event goes to the header's viewport, the widget that receives the mouse and
    // whose coordinates the section position uses.
    const auto cliquer = [&](int colonne) {
        QHeaderView* entete = liste->header();
        const QPoint centre(entete->sectionViewportPosition(colonne) + entete->sectionSize(colonne) / 2,
                            entete->height() / 2);
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, centre);
    };
    for (int categorie = 0; categorie < int(assistant.GetBoutonsCategories().size()); ++categorie) {
        QTest::mouseClick(assistant.GetBoutonsCategories()[size_t(categorie)], Qt::LeftButton);
        // With fewer than two rows no order can be seen.
        if (liste->topLevelItemCount() < 2)
            continue;
        SCOPED_TRACE(categorie);
        // The last row chosen.
        liste->setCurrentItem(liste->topLevelItem(liste->topLevelItemCount() - 1));
        CDevQ2* choisi = assistant.GetModule();
        ASSERT_NE(choisi, nullptr);
        const int langage = assistant.GetLangage();
        // The digital inputs ("6", "16"...) and the reference.
        for (int colonne : {1, 7}) {
            const QStringList avant = Colonne(liste, colonne);
            cliquer(colonne);
            EXPECT_EQ(Colonne(liste, colonne), parTexte(avant, true)) << colonne;
            cliquer(colonne);
            EXPECT_EQ(Colonne(liste, colonne), parTexte(avant, false)) << colonne;
            EXPECT_EQ(assistant.GetModule(), choisi);
            // Exactly one row is selected and it shows the chosen module's label: the selection
            // has moved with its row and not stayed at a position.
            ASSERT_EQ(liste->selectedItems().size(), 1);
            EXPECT_EQ(liste->selectedItems().front()->text(7), QString::fromStdString(choisi->GetLibelle()));
            EXPECT_EQ(assistant.GetLangage(), langage);
        }
    }
}

// Uses a catalogue of its own because it changes a group's picture name, which would spoil the
// shared one for the other tests.
TEST_F(ChoixModuleTest, aMissingCategoryPictureIsToldAndLeavesItsButtonOut)
{
    CDevCatalogue copie;
    platform::RecordingNotifier chargement;
    {
        // Messages of this load are recorded apart. When the block ends the fixture's recorder is
        // in force again, so the single message counted below comes from the wizard.
        platform::ScopedNotifier scoped2(chargement);
        ASSERT_EQ(copie.Load({}, nullptr), 1);
    }
    copie.GetGroupes().front()->m_Texte1 = "ABSENTE.PNG";
    SetDevCatalogue(&copie);
    // Declared after copie, so the wizard is destroyed before the catalogue it shows.
    CIhmChoixModule assistant(nullptr, nullptr, nullptr, 0);
    // Two of the three categories remain; the missing picture costs its own button and does not
    // stop the wizard from opening.
    EXPECT_EQ(assistant.GetBoutonsCategories().size(), 2u);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text, "Impossible de charger le fichier image ABSENTE.PNG.");
}

} // namespace
