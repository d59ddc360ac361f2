// The page framework: record look-ups, the integer exchange, spins, the
// sheet's tabs, tab-leave checks and Escape.
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "blocks/FctFbdTimeSw.h"
#include "core/LangString.h"
#include "parampages/IhmParamCommun.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmParamSpin.h"
#include "parampages/IhmPropPage.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

// Tests the page framework in layers: look-ups in a bare record, then a page with one integer
// field, then a sheet holding several pages. The page tests share a fixture that creates the
// application object and records the messages a refused field gives. In the sample page,
// UpdateData(false) puts the value in the field and UpdateData(true) reads it back with its
// checks; initialisation has to come first, through EnsureInit or by the sheet opening the page.
// Language strings are in code page 1252, so the helper converts them before they are compared
// with Qt's tab titles.
QString Qt8(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

TEST(RecordLookups, RetainEntryIsInvertedAndAbsentWritesNothing)
{
    RecordBuilder b;
    b.Param("P1", 5).Param("P4_RECUP_COUPURE_SECT", 1).Param("P5_LOCKIHM", 1);
    // The result is the entry's index in the list, not the number in its name: P4 is at 1 and P5
    // at 2.
    EXPECT_EQ(FindParamRecupCoupure(b.record.params), 1);
    EXPECT_EQ(FindParamLockIhm(b.record.params), 2);
    // The stored word says the opposite of the answer: 1 reads as false, and setting 1 stores 0.
    EXPECT_FALSE(GetRecupCoupureSecteur(b.record.params));
    SetRecupCoupureSecteur(b.record.params, 1);
    EXPECT_EQ(b.record.params[1].nValeur, 0u);
    EXPECT_TRUE(GetRecupCoupureSecteur(b.record.params));
    SetRecupCoupureSecteur(b.record.params, 0);
    EXPECT_EQ(b.record.params[1].nValeur, 1u);

    RecordBuilder sans;
    sans.Param("P1", 5);
    EXPECT_EQ(FindParamRecupCoupure(sans.record.params), -1);
    EXPECT_FALSE(GetRecupCoupureSecteur(sans.record.params));
    SetRecupCoupureSecteur(sans.record.params, 1);
    EXPECT_EQ(sans.record.params[0].nValeur, 5u);
    // The builder's record starts zeroed, so a null name marks an unused slot. It must stay null:
    // the setter may not append an entry.
    EXPECT_EQ(sans.record.params[1].pCle, nullptr);
}

TEST(RecordLookups, OperandsAreFoundByPrefixAndReadSigned)
{
    RecordBuilder b;
    // The first name differs from the "O2R_PS1" asked for below and matches by its prefix alone.
    // Its value is read as 16 bits signed: 0xFFF6 is 65526, and 65526 - 65536 = -10.
    b.Operande("O2R_VALEUR DE PRESELECTION", 0xFFF6).Operande("O4R_PS2", 0xFFFF);
    int champ = 7;
    LoadOperande(b.record, "O2R_PS1", champ);
    EXPECT_EQ(champ, -10);
    // 65535 stands for "absent": the field keeps its value.
    champ = 7;
    LoadOperande(b.record, "O4R_PS2", champ);
    EXPECT_EQ(champ, 7);
    LoadOperande(b.record, "O6R_PS3", champ);
    EXPECT_EQ(champ, 7);
    StoreOperande(b.record, "O2R_PS1", 12);
    EXPECT_EQ(b.record.pinsAux[0].nValeur, 12u);
    // Names the record lacks are never written.
    StoreOperande(b.record, "O6R_PS3", 3);
    StoreParam(b.record, "P1", 3);
    EXPECT_EQ(b.record.pinsAux[2].pCle, nullptr);
    EXPECT_EQ(b.record.params[0].pCle, nullptr);

    RecordBuilder vide;
    // Slot 0 has no name, and the search ends at the first unnamed slot, so the entry in slot 1 is
    // not found.
    vide.record.pinsAux[1] = {"O2R_PS1", 4};
    LoadOperande(vide.record, "O2R_PS1", champ);
    EXPECT_EQ(champ, 7);
}

// A page with one integer field 0..100 and its spin.
class PageEntier : public CIhmParamPropPage {
public:
    PageEntier() : CIhmParamPropPage(1)
    {
        // The field is made before the spin, which is built on it.
        edit = Ctrl(10, new QLineEdit);
        Ctrl(11, new CIhmParamSpin(edit));
        Ctrl(12, new QLabel);
        ValideEnSortie({10});
    }
    void OnInitDialog() override
    {
        CIhmParamPropPage::OnInitDialog();
        InitSpin(11, 12, 0, 100);
        // Comes last, once the base class and the spin are set up, and overwrites whatever text
        // the field had with the value.
        UpdateData(false);
    }
    void DoDataExchange(CDataExchange& dx) override
    {
        // After a cancel, saving skips the field altogether, so text out of range no longer blocks
        // or gives a message.
        if (dx.m_bSaveAndValidate && m_bCancel)
            return;
        DDX_Entier(dx, 10, valeur, 0, 100);
    }
    QLineEdit* edit;
    // Inside the range and equal to none of the numbers typed in the tests, so an untouched value
    // can be told from a parsed one.
    int valeur = 42;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
    // Declared before the guard that refers to it, and so destroyed after it.
    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(PageTest, IntegerFieldTextIsCheckedAsTheFrameworkDoes)
{
    PageEntier page;
    page.EnsureInit();
    EXPECT_EQ(page.edit->text(), "42");
    struct Cas {
        const char* texte;
        bool accepte;
        int valeur;
    };
    // Blanks around the number are dropped and an empty field is accepted without touching the
    // value. Text that is not a plain number leaves the value alone too, but is refused, even "-0"
    // and "+0". 101 is a valid number: it is stored first and then refused by the range, hence 101
    // and not 42.
    for (const Cas& c : {Cas{"", true, 42}, Cas{" 12\t", true, 12}, Cas{"0", true, 0}, Cas{"12a", false, 42},
             Cas{"-", false, 42}, Cas{"-0", false, 42}, Cas{"+0", false, 42}, Cas{"101", false, 101}}) {
        // Reset for each case, since an accepted or out of range number stays in the member.
        page.valeur = 42;
        notes.calls.clear();
        page.edit->setText(c.texte);
        EXPECT_EQ(page.UpdateData(true), c.accepte) << c.texte;
        EXPECT_EQ(page.valeur, c.valeur) << c.texte;
        EXPECT_EQ(notes.calls.size(), c.accepte ? 0u : 1u) << c.texte;
    }
    page.edit->setText("101");
    notes.calls.clear();
    page.UpdateData(true);
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(notes.calls[0].text, "Entrez un nombre entier compris entre 0 et 100.");
    // Once cancelled, nothing is checked any more.
    page.OnCancel();
    notes.calls.clear();
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_TRUE(notes.calls.empty());
}

TEST_F(PageTest, SpinGetsItsRangeAccelerationAndLabel)
{
    PageEntier page;
    page.EnsureInit();
    auto* spin = dynamic_cast<CIhmParamSpin*>(page.GetDlgItem(11));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetMin(), 0);
    EXPECT_EQ(spin->GetMax(), 100);
    EXPECT_EQ(static_cast<QLabel*>(page.GetDlgItem(12))->text(), "(0...100)");
    // The step grows with the argument: 1, then 10, 100 and 500.
    EXPECT_EQ(spin->PasApres(0), 1);
    EXPECT_EQ(spin->PasApres(1000), 10);
    EXPECT_EQ(spin->PasApres(4500), 100);
    EXPECT_EQ(spin->PasApres(6000), 500);
    // The field starts at 42 and the accelerated step is held at the maximum, 100. The next call,
    // with no acceleration, goes down by 1 to 99.
    spin->Pas(1, 4000);
    EXPECT_EQ(page.edit->text(), "100");
    spin->Pas(-1);
    EXPECT_EQ(page.edit->text(), "99");
}

TEST_F(PageTest, SheetNamesItsTabsAndTheTimeSwitchSummary)
{
    CIhmParamCommun commun(nullptr);
    PageEntier p1;
    CIhmParamPropSheet sheet;
    CIhmCtrlColorPropertyPage* pages[] = {&commun, &p1};
    sheet.AddPages(pages, 2);
    sheet.OnInitDialog();
    CIhmCtrlColorTab* tab = sheet.GetTabControl();
    ASSERT_EQ(tab->count(), 2);
    EXPECT_EQ(tab->tabText(0), "Commentaires");
    EXPECT_EQ(tab->tabText(1), Qt8(LoadLangString(34005)));

    CIhmParamCommun commun2(nullptr);
    PageEntier a;
    CIhmParamPropPage resume(IDD_FCT_TIMESW_RESUME);
    CIhmParamPropSheet horloge;
    CIhmCtrlColorPropertyPage* pages2[] = {&commun2, &a, &resume};
    horloge.AddPages(pages2, 3);
    // Given before the sheet is initialised, this id changes the first tab's title from
    // "Commentaires" to "Commentaire".
    horloge.SetIdPremierOnglet(34001);
    horloge.OnInitDialog();
    EXPECT_EQ(horloge.GetTabControl()->tabText(0), "Commentaire");
    EXPECT_EQ(horloge.GetTabControl()->tabText(2), Qt8(LoadLangString(36178)));

    CIhmParamPropSheet cache;
    cache.SetShowTabs(false);
    cache.OnInitDialog();
    EXPECT_TRUE(cache.GetTabControl()->isHidden());
}

TEST_F(PageTest, BadFieldKeepsTheTabAndEscapeCancelsWithoutPrompt)
{
    CIhmParamCommun commun(nullptr);
    PageEntier p1;
    PageEntier p2;
    CIhmParamPropSheet sheet;
    CIhmCtrlColorPropertyPage* pages[] = {&commun, &p1, &p2};
    sheet.AddPages(pages, 3);
    sheet.OnInitDialog();
    sheet.show();
    sheet.GetTabControl()->setCurrentIndex(1);
    // The page must be initialised before text is typed, because its initialisation writes the
    // value into the field.
    ASSERT_TRUE(p1.IsInitialise());
    p1.edit->setText("500");
    notes.calls.clear();
    sheet.GetTabControl()->setCurrentIndex(2);
    // 500 is outside 0 to 100, so the sheet comes back to tab 1. One message only: the return must
    // not check the field a second time.
    EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 1);
    EXPECT_EQ(notes.calls.size(), 1u);
    // OK refuses too.
    notes.calls.clear();
    EXPECT_FALSE(sheet.Valide());
    EXPECT_EQ(notes.calls.size(), 1u);

    notes.calls.clear();
    // The field still holds 500, so a check before the cancel would show up as a message. The
    // cancel reaches every page, even p2, whose tab was refused.
    QTest::keyClick(p1.edit, Qt::Key_Escape);
    EXPECT_TRUE(notes.calls.empty());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(p1.IsCancel());
    EXPECT_TRUE(p2.IsCancel());
}

TEST_F(PageTest, ValuePageHidesTheTabs)
{
    CIhmValeurPropPage valeur(1);
    CIhmParamPropSheet sheet;
    CIhmCtrlColorPropertyPage* pages[] = {&valeur};
    sheet.AddPages(pages, 1);
    sheet.OnInitDialog();
    sheet.show();
    EXPECT_TRUE(valeur.IsInitialise());
    // Nothing here asked for hidden tabs: the value page alone brings that about, and it is still
    // initialised without a tab being chosen.
    EXPECT_EQ(sheet.GetShowTabs(), 0);
    EXPECT_TRUE(sheet.GetTabControl()->isHidden());
}

} // namespace
