// The business-function page over the description of a sample library:
// the list's order, the editor each kind of parameter gets and the bits
// each one writes.
#include "FctTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/DllMetier.h"
#include "parampages/IhmDlgParamMetier.h"
#include "parampages/ParamPages.h"
#include "platform/Notifier.h"

namespace {

// Runs the business-function page on a description read from a sample library and on a hand-made
// record. Page creates the page, gives it the description, then the record, and only then builds
// the controls. Choosing another item in the list commits the editor of the previous one, so the
// tests move with Choisit and call OnOK just for the last item. StoreParams then writes everything
// back to the record b, where single bits are checked.
class MetierPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
#ifndef QUARN_FAKELIBS_DIR
        // The skip returns from SetUp, so the record below is not filled and the test body does
        // not run.
        GTEST_SKIP() << "sample business libraries not built";
#else
        ASSERT_TRUE(dll.Load(std::string(QUARN_FAKELIBS_DIR) + "/metier_parametres.so"));
        description.assign(DC1A_TAILLE_DESCRIPTION, 0);
        ASSERT_TRUE(dll.GetDescription(description.data()));
#endif
        b.Param("P1", 0xA5A5A5A5).Param("P2", 0xFFFFFFFE).Param("P3", 'A').Param("P4", 'B').Param("P5", 0);
        b.Param("P6", 0).Param("P7", 77).Operande("O1R_SENS", 2);
    }
    // Runs after a skipped SetUp too, when no library was loaded.
    void TearDown() override { dll.Unload(); }

    // The page of the dialog id, given the description and the record.
    std::unique_ptr<CIhmDlgParamMetier> Page()
    {
        std::unique_ptr<IFctParamPage> p = CreeParamPage(IDD_FCT_PARAM_METIER);
        auto* metier = dynamic_cast<CIhmDlgParamMetier*>(p.get());
        EXPECT_NE(metier, nullptr);
        // Ownership moves to page: p lets go of the object so that it is not deleted twice.
        p.release();
        std::unique_ptr<CIhmDlgParamMetier> page(metier);
        page->SetDescription(description.data());
        page->LoadParams(b.record);
        page->EnsureInit();
        return page;
    }
    static void Choisit(CIhmDlgParamMetier& page, const QString& texte)
    {
        const auto items = page.GetListe()->findItems(texte, Qt::MatchExactly);
        // Exactly one match is required. On failure the ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_EQ(items.size(), 1);
        page.GetListe()->setCurrentItem(items[0]);
    }
    template <class T = QWidget>
    static T* Item(CIhmDlgParamMetier& page, int id)
    {
        return static_cast<T*>(page.GetDlgItem(id));
    }

    CDllMetier dll;
    std::vector<uint8_t> description;
    RecordBuilder b;
    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(MetierPageTest, ParametersAreListedByTheirNumbers)
{
    auto page = Page();
    QStringList noms;
    for (int i = 0; i < page->GetListe()->count(); ++i)
        noms << page->GetListe()->item(i)->text();
    // The order is not that of the record: Nom begins at P3 yet precedes Mode, which sits in P2.
    EXPECT_EQ(noms, (QStringList{"Delai", "Nom", "Mode", "Sens"}));
    EXPECT_EQ(ParseParamNumber("PA12_X"), 12);
    // The number is kept on one byte, so 300 becomes 44. A name without digits gives 0.
    EXPECT_EQ(ParseParamNumber("PA300"), 300 & 0xFF);
    EXPECT_EQ(ParseParamNumber("X"), 0);
    // No item is chosen yet, so no editor is displayed. isHidden is used because the page itself
    // is never shown.
    for (int id : {CIhmDlgParamMetier::IDC_NOMBRE, CIhmDlgParamMetier::IDC_TEXTE, CIhmDlgParamMetier::IDC_LISTE_CHOIX,
             CIhmDlgParamMetier::IDC_CHOIX_1})
        EXPECT_TRUE(Item(*page, id)->isHidden());
}

TEST_F(MetierPageTest, ANumberChangesOnlyItsBitsAndKeepsItsItemWhenOutOfRange)
{
    auto page = Page();
    Choisit(*page, "Delai");
    auto* nombre = Item<QLineEdit>(*page, CIhmDlgParamMetier::IDC_NOMBRE);
    EXPECT_FALSE(nombre->isHidden());
    // Delai occupies bits 5 to 8 of P1, counted from 1: the second hexadecimal digit of A5A5A5A5,
    // which is A, or 10.
    EXPECT_EQ(nombre->text(), "10");
    EXPECT_FALSE(Item(*page, CIhmDlgParamMetier::IDC_UNITE)->isHidden());
    // 13 would fit in four bits but exceeds the limit set for the parameter. The move to Nom is
    // undone and one message is given.
    nombre->setText("13");
    Choisit(*page, "Nom");
    EXPECT_EQ(page->GetListe()->currentItem()->text(), "Delai");
    ASSERT_EQ(notes.calls.size(), 1u);
    nombre->setText("3");
    Choisit(*page, "Nom");
    EXPECT_EQ(page->GetListe()->currentItem()->text(), "Nom");
    page->StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 0xA5A5A535u);
    // The bit field table, whole words included.
    EXPECT_EQ(LitChampBits(0xA5A5A5A5, 5, 4), 0xAu);
    // A start bit of 0 means the whole word, whatever the length.
    EXPECT_EQ(LitChampBits(0x80000001, 0, 7), 0x80000001u);
    // A field running past the word is cut at its end: from bit 32, only the top bit is left to
    // clear.
    EXPECT_EQ(EcritChampBits(0xFFFFFFFF, 32, 32, 0), 0x7FFFFFFFu);
    EXPECT_EQ(EcritChampBits(0, 1, 32, 0x12345678), 0x12345678u);
    // A field that starts beyond the word reads nothing and writes nothing.
    EXPECT_EQ(LitChampBits(0xFFFFFFFF, 40, 4), 0u);
    EXPECT_EQ(EcritChampBits(0x1234, 200, 8, 0xFF), 0x1234u);
}

TEST_F(MetierPageTest, ChoicesAndTextsEditTheirEntries)
{
    auto page = Page();
    // Four modes: a drop-down list, on the value of bits 1 and 2 of P2.
    Choisit(*page, "Mode");
    auto* liste = Item<QComboBox>(*page, CIhmDlgParamMetier::IDC_LISTE_CHOIX);
    EXPECT_FALSE(liste->isHidden());
    EXPECT_TRUE(Item(*page, CIhmDlgParamMetier::IDC_CHOIX_1)->isHidden());
    EXPECT_EQ(liste->count(), 4);
    EXPECT_EQ(liste->currentText(), "Auto");
    // Index 1 replaces the value 2 in the two lowest bits: 0xFFFFFFFE ends in 10, the result
    // 0xFFFFFFFD in 01, and the other bits stay set.
    liste->setCurrentIndex(1);
    // Two directions: radio buttons, on the operand.
    Choisit(*page, "Sens");
    EXPECT_TRUE(liste->isHidden());
    EXPECT_TRUE(Item<QRadioButton>(*page, CIhmDlgParamMetier::IDC_CHOIX_2)->isChecked());
    EXPECT_TRUE(Item(*page, CIhmDlgParamMetier::IDC_CHOIX_3)->isHidden());
    Item<QRadioButton>(*page, CIhmDlgParamMetier::IDC_CHOIX_1)->click();
    // The name: its characters from P3, zeros after a shorter text.
    Choisit(*page, "Nom");
    auto* texte = Item<QLineEdit>(*page, CIhmDlgParamMetier::IDC_TEXTE);
    // Reading stops at the zero in P5, although the name may take four characters, P3 to P6.
    EXPECT_EQ(texte->text(), "AB");
    EXPECT_EQ(texte->maxLength(), 4);
    texte->setText("XYZ");
    EXPECT_TRUE(page->OnOK());
    page->StoreParams(b.record);
    EXPECT_EQ(b.record.params[1].nValeur, 0xFFFFFFFDu);
    EXPECT_EQ(b.record.pinsAux[0].nValeur, 1u);
    EXPECT_EQ(b.record.params[2].nValeur, uint32_t('X'));
    EXPECT_EQ(b.record.params[4].nValeur, uint32_t('Z'));
    EXPECT_EQ(b.record.params[5].nValeur, 0u);
    // P7 comes right after the name's last entry and must keep its 77.
    EXPECT_EQ(b.record.params[6].nValeur, 77u);
}

TEST_F(MetierPageTest, AHostileDescriptionStaysWithinItsRecords)
{
    // Filled with 0xFF, the description has no zero to end a name and each count in it is as large
    // as it can be, so the reader's own limits must apply.
    description.assign(DC1A_TAILLE_DESCRIPTION, 0xFF);
    const std::vector<SParamMetier> params = LitDescriptionMetier(description.data());
    ASSERT_EQ(params.size(), 60u);
    for (const SParamMetier& p : params) {
        EXPECT_LE(p.nom.size(), 32u);
        EXPECT_LE(p.choix.size(), 8u);
        // index counts from 1, hence the - 1: a text has to end within the record's parameters.
        EXPECT_LE(p.index - 1 + p.nbCaracteres, FCTMET_NB_PARAMS);
    }
    auto page = Page();
    // Each row is selected in turn so that the editors are opened and committed on these extreme
    // values too.
    for (int i = 0; i < page->GetListe()->count(); ++i)
        page->GetListe()->setCurrentRow(i);
    page->StoreParams(b.record);
}

TEST_F(MetierPageTest, AParameterForEditionOnlyIsGreyedInSimulation)
{
    FakeDocument document;
    document.mode = FCT_MODE_SIMULATION;
    // The page learns the mode from the active document. The lambda holds a reference to the local
    // document, so the service must be reset before the test returns.
    FctServices().documentActif = [&document] { return &document; };
    auto page = Page();
    Choisit(*page, "Sens");
    EXPECT_FALSE(Item(*page, CIhmDlgParamMetier::IDC_CHOIX_1)->isEnabled());
    Choisit(*page, "Delai");
    // Greying depends on the parameter: Delai stays editable in the same simulation.
    EXPECT_TRUE(Item(*page, CIhmDlgParamMetier::IDC_NOMBRE)->isEnabled());
    ResetFctServices();
}

} // namespace
