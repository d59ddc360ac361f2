// The pages of the ladder timer, counters, comparators and memory coils:
// their records loaded and stored, the set point and volt conversions, the
// enabling of dependent fields and the counter comparator's links.
#include "FctTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "blocks/FctParamExplorer.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"
#include "parampages/IhmParamLdCompare.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/ParamPages.h"
#include "platform/Notifier.h"

namespace {

// Drives the ladder property pages along the route their sheet takes: LoadParams fills a page from
// a record, EnsureInit builds its controls, OnOK takes the edited fields and StoreParams writes
// the record. The stored values are checked as well as the displayed ones, since some are
// converted, clamped or inverted on the way. Combo boxes need their activated signal emitted by
// hand, because Qt sends it only for a user's choice. LdCompareCountTest adds a small graph, whose
// links the comparator page changes while it is still open.
class LdPagesTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        EnsureApp();
        // The services outlive a test, so they are reset both here and in TearDown; otherwise the
        // name list installed below would still be there for the next test.
        ResetLdServices();
        RegisterBlocsLd();
        // These two names become the inputs offered by the analog comparator page, which shows IB
        // as Ib.
        LdServices().listNomsS16 = [](IFctDocument*, std::vector<std::string>& noms) {
            noms = {"IB", "IC"};
            return true;
        };
    }
    void TearDown() override
    {
        ResetLdServices();
        FctTest::TearDown();
    }
    // The cast is unchecked: the caller must name the real class of the control behind id.
    template <class T = QWidget>
    static T* Item(CIhmPropPage& page, int id)
    {
        return static_cast<T*>(page.GetDlgItem(id));
    }
    static int32_t Valeur(const FCTMET_DES_PARAM& record, const char* nom)
    {
        // Names shaped like O2R are operands, found by prefix in pinsAux; the others are looked up
        // in params. The prefix is what counts, so O2R_PS1 finds the entry created as O2R_VALEUR
        // DE PRESELECTION.
        return nom[0] == 'O' && nom[2] == 'R' ? CFctParamExplorer::GetValeurPrefixe(nom, record.pinsAux)
                                              : CFctParamExplorer::GetValeur(nom, record.params);
    }

    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(LdPagesTest, TimerSetPointsReadAndWriteInTheirUnit)
{
    struct Cas {
        int unite;
        int valeur;
        const char* texte;
    };
    // For units 1, 2, 5 and 7 the stored number is the digits without their separator: 150 reads
    // 01.50, 015.0 or 0150. Units 3 and 4 split it by sixty: 150 = 2 * 60 + 30 gives 02:30. 9999
    // fills all four digits of unit 2.
    for (const Cas& c : {Cas{1, 150, "01.50"}, Cas{2, 150, "015.0"}, Cas{3, 150, "02:30"}, Cas{4, 150, "02:30"},
             Cas{5, 150, "0150"}, Cas{7, 150, "01.50"}, Cas{2, 9999, "999.9"}}) {
        EXPECT_EQ(CIhmParamLdTimer::FormatConsigne(c.unite, c.valeur), c.texte) << c.unite;
        EXPECT_EQ(CIhmParamLdTimer::LitConsigne(c.unite, c.texte), c.valeur) << c.unite;
    }
    // A text still holding blanks reads them as zeros.
    EXPECT_EQ(CIhmParamLdTimer::LitConsigne(1, "1_.5_"), 1050);
}

TEST_F(LdPagesTest, TimerFunctionEnablesTheSecondSetPointAndAUnitChangeZeroesBoth)
{
    RecordBuilder b;
    // Mode 9 is a function with two set points, so the second field starts enabled and the first
    // one's label reads tA.
    b.Param("P1_RECUP_COUPURE_SECT", 1).Param("P2_MODE", 9).Param("P3_LOCKIHM", 1);
    b.Operande("O2R_VALEUR CONSIGNE_T", 150).Operande("O4R_VALEUR CONSIGNE_T", 30).Operande("O6R_UNITE_CONSIGNE", 1);
    CIhmParamLdTimer page;
    page.LoadParams(b.record);
    page.EnsureInit();
    auto* a = Item<CIhmCtrlMaskEdit>(page, CIhmParamLdTimer::IDC_CONSIGNE_A);
    auto* second = Item<CIhmCtrlMaskEdit>(page, CIhmParamLdTimer::IDC_CONSIGNE_B);
    EXPECT_EQ(a->text(), "01.50");
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdTimer::IDC_LIBELLE_DUREE)->text(), "Durée tA");
    EXPECT_TRUE(Item<QCheckBox>(page, CIhmParamLdTimer::IDC_VERROU)->isChecked());
    // The box is the inverse of its parameter: 1 loads as unticked here, and 0 loads as ticked in
    // the counter test.
    EXPECT_FALSE(Item<QCheckBox>(page, CIhmParamLdTimer::IDC_RECUP)->isChecked());

    // click sends the button's signals as a user's click would, which lets the second field and
    // the label follow the new function.
    Item<QRadioButton>(page, CIhmParamLdTimer::IDC_FONCTION_1)->click();
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdTimer::IDC_LIBELLE_DUREE)->text(), "Durée");
    // OnOK has to precede StoreParams: it takes the typed fields into the page, and StoreParams
    // writes what the page holds.
    ASSERT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(Valeur(b.record, "P2_MODE"), 1);
    EXPECT_EQ(Valeur(b.record, "O4R_VALEUR CONSIGNE_T"), 30); // kept while greyed

    // The user types 02.75 and then picks the tenths unit: both reset.
    a->setText("02.75");
    ASSERT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(Valeur(b.record, "O2R_VALEUR CONSIGNE_T"), 275);
    auto* unites = Item<QComboBox>(page, CIhmParamLdTimer::IDC_UNITE);
    // The list counts from 0 and the units from 1, so index 1 is stored as unit 2.
    unites->setCurrentIndex(1);
    emit unites->activated(1);
    // The 275 is dropped rather than converted, and zero appears in the new unit's format, with
    // three digits before the point.
    EXPECT_EQ(a->text(), "000.0");
    EXPECT_EQ(second->text(), "000.0");
    ASSERT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(Valeur(b.record, "O2R_VALEUR CONSIGNE_T"), 0);
    EXPECT_EQ(Valeur(b.record, "O4R_VALEUR CONSIGNE_T"), 0);
    EXPECT_EQ(Valeur(b.record, "O6R_UNITE_CONSIGNE"), 2);
}

TEST_F(LdPagesTest, CounterDirectionOtherThanOneIsTheFirstChoice)
{
    RecordBuilder b;
    // 7 is neither of the two directions. The page shows the first choice for it, and once OK is
    // accepted the record holds 0 instead of 7.
    b.Param("P1_RECUP_COUPURE_SECT", 0).Param("P2_SENS_PRESELECTION", 7).Param("P3_LOCKIHM", 0);
    b.Operande("O2R_VALEUR DE PRESELECTION", 42);
    CIhmParamLdCounter page;
    page.LoadParams(b.record);
    page.EnsureInit();
    EXPECT_TRUE(Item<QRadioButton>(page, CIhmParamLdCounter::IDC_SENS_PRESELECTION)->isChecked());
    EXPECT_EQ(Item<QLineEdit>(page, CIhmParamLdCounter::IDC_VALEUR)->text(), "42");
    EXPECT_TRUE(Item<QCheckBox>(page, CIhmParamLdCounter::IDC_RECUP)->isChecked());
    // 40000 is out of range, so OnOK fails with exactly one message; the page stays usable and
    // takes 100 next.
    Item<QLineEdit>(page, CIhmParamLdCounter::IDC_VALEUR)->setText("40000");
    EXPECT_FALSE(page.OnOK());
    ASSERT_EQ(notes.calls.size(), 1u);
    Item<QLineEdit>(page, CIhmParamLdCounter::IDC_VALEUR)->setText("100");
    Item<QCheckBox>(page, CIhmParamLdCounter::IDC_VERROU)->setChecked(true);
    ASSERT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(Valeur(b.record, "P2_SENS_PRESELECTION"), 0);
    EXPECT_EQ(Valeur(b.record, "O2R_PS1"), 100);
    EXPECT_EQ(Valeur(b.record, "P3_LOCKIHM"), 1);
}

TEST_F(LdPagesTest, FastCounterPulseStartsAtOneAndAnUnsetCycleWritesNothing)
{
    RecordBuilder b;
    b.Param("P1", 0).Param("P2", 1).Param("P3", 0).Param("P4_RECUP_COUPURE_SECT", 1).Param("P5_LOCKIHM", 1);
    b.Operande("O2R_PS1", 12);
    CIhmParamLdHSCounter page;
    page.LoadParams(b.record);
    page.EnsureInit();
    auto* impulsion = Item<QLineEdit>(page, CIhmParamLdHSCounter::IDC_IMPULSION);
    EXPECT_EQ(impulsion->text(), "1");
    EXPECT_TRUE(impulsion->isReadOnly());
    EXPECT_TRUE(Item<QCheckBox>(page, CIhmParamLdHSCounter::IDC_VERROU)->isChecked());
    // The range starts at 1, in line with the 1 shown in the pulse field, which is read-only for
    // the values loaded above.
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdHSCounter::IDC_PLAGE_IMPULSION)->text(), "(1...32767)");

    RecordBuilder inconnu;
    inconnu.Param("P1", 5).Param("P2", 9).Param("P3", 4).Param("P5_LOCKIHM", 0);
    CIhmParamLdHSCounter vierge;
    // EnsureInit is left out on purpose: with no choice made, the unknown values 9 and 4 must come
    // back as they are. The counter page above, opened and confirmed, does replace an unknown
    // value.
    vierge.LoadParams(inconnu.record);
    vierge.StoreParams(inconnu.record);
    EXPECT_EQ(Valeur(inconnu.record, "P2"), 9);
    EXPECT_EQ(Valeur(inconnu.record, "P3"), 4);
}

TEST_F(LdPagesTest, PagesNeverOpenedStoreWhatTheyLoaded)
{
    RecordBuilder b;
    // One record carries the entries of all six pages, so each page also shows that it leaves the
    // entries of the others alone.
    b.Param("P1_TYPE_COMP", 7).Param("P2_ENTREE_ANAL_X1", 3).Param("P3_ENTREE_ANAL_X2", 255).Param("P4_POTARD", 1);
    b.Param("P2_MODE", 4).Param("P2_SENS_PRESELECTION", 1).Param("RECUP_COUPURE_SECT", 0).Param("P5_LOCKIHM", 1);
    b.Param("P1", 30).Param("P2", 1).Param("P3", 1);
    // 0xFFFE is -2 as a signed 16-bit number. A page that loads it as signed must store 16 bits
    // again, or the entry would become 0xFFFFFFFE and the comparison fail.
    b.Operande("O2R_X", 0xFFFE).Operande("O3R_Y", 7).Operande("O4R_H", 66).Operande("O5R_R", 129);
    b.Operande("O6R_UNITE_CONSIGNE", 3);
    for (uint32_t id : {2037u, 2038u, 2039u, 2040u, 2047u, 2052u}) {
        auto page = CreeParamPage(id);
        ASSERT_NE(page, nullptr) << id;
        // CreeParamPage returns the page through another interface; the cast to a reference throws
        // if the object is not also a CIhmPropPage.
        EXPECT_EQ(dynamic_cast<CIhmPropPage&>(*page).GetTemplateId(), static_cast<int>(id));
        auto copie = std::make_unique<FCTMET_DES_PARAM>(b.record);
        page->LoadParams(*copie);
        page->StoreParams(*copie);
        // Comparing the whole structure catches a change in any entry, not just in those the page
        // is known to use.
        EXPECT_EQ(std::memcmp(copie.get(), &b.record, sizeof(FCTMET_DES_PARAM)), 0) << id;
    }
}

TEST_F(LdPagesTest, AnalogComparatorShowsVoltsAndEnablesByOperatorAndSource)
{
    RecordBuilder b;
    // Sources are stored as numbers: 2 is Ib, 3 is Ic, and 255 stands for the reference value
    // instead of an input.
    b.Param("P1_TYPE_COMP", 7).Param("P2_ENTREE_ANAL_X1", 2).Param("P3_ENTREE_ANAL_X2", 255).Param("P4_POTARD", 0);
    b.Param("P5_LOCKIHM", 0);
    b.Operande("O4R_VALEUR_HYSTERESIS", 300).Operande("O5R_VALEUR_REF", 0);
    CIhmParamLdAnalog page;
    page.LoadParams(b.record);
    page.EnsureInit();
    auto* x1 = Item<QComboBox>(page, CIhmParamLdAnalog::IDC_SOURCE_1);
    auto* x2 = Item<QComboBox>(page, CIhmParamLdAnalog::IDC_SOURCE_2);
    ASSERT_EQ(x1->count(), 3);
    EXPECT_EQ(x1->currentText(), "Ib");
    EXPECT_EQ(x2->currentText(), "Valeur de Référence");
    auto* reference = Item<QLineEdit>(page, CIhmParamLdAnalog::IDC_REFERENCE);
    auto* hysteresis = Item<QLineEdit>(page, CIhmParamLdAnalog::IDC_HYSTERESIS);
    EXPECT_TRUE(reference->isEnabled());
    EXPECT_TRUE(hysteresis->isEnabled());
    EXPECT_EQ(hysteresis->text(), "9.9");
    // The operator buttons have consecutive ids starting from operator 1, so operator 7 is at + 6.
    EXPECT_EQ(Item<QPushButton>(page, CIhmParamLdAnalog::IDC_OPERATEUR_1 + 6)->isChecked(), true);

    reference->setText("5.0");
    // Typing is enough to update the page, without OK. 5.0 volts is held as 129, and 129 is
    // displayed as 5.0 again, so the text survives the round trip.
    EXPECT_EQ(page.m_nReference, 129);
    // The summary gives the formula with its symbols, then the same formula with the chosen input
    // and the volts.
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdAnalog::IDC_RESUME)->text(),
        "Val1 - H <= Val2 <= Val1 + H\n\nIb - 9.9 <= 5.0 <= Ib + 9.9");

    // Operator 1 is a plain comparison with no H in its formula, so the hysteresis field is
    // greyed.
    Item<QPushButton>(page, CIhmParamLdAnalog::IDC_OPERATEUR_1)->click();
    EXPECT_FALSE(hysteresis->isEnabled());
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdAnalog::IDC_RESUME)->text(), "Val1 > Val2\n\nIb > 5.0");
    // Index 2 is Ic, stored as 3. The reference field is greyed because neither side uses it now,
    // but its 129 is still written to the record.
    x2->setCurrentIndex(2);
    emit x2->activated(2);
    EXPECT_FALSE(reference->isEnabled());
    ASSERT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(Valeur(b.record, "P1_TYPE_COMP"), 1);
    EXPECT_EQ(Valeur(b.record, "P3_ENTREE_ANAL_X2"), 3);
    EXPECT_EQ(Valeur(b.record, "O5R_VALEUR_REF"), 129);
    EXPECT_EQ(Valeur(b.record, "O4R_VALEUR_HYSTERESIS"), 255); // 300 came in, kept as 9.9 V
    EXPECT_EQ(CFctLdCompare::FormatDixiemes(129), "5.0");
}

// Counter comparator: two counters of a graph and the element.
class LdCompareCountTest : public LdPagesTest {
protected:
    void SetUp() override
    {
        LdPagesTest::SetUp();
        // Output index 0 is O1R_SORTIE and index 1 is O3R, the 16-bit value; the comparator's
        // links go to index 1.
        Define(DefBuilder(152, "COUNTER").Entree("I1L").Sortie("O1R_SORTIE").Sortie("O3R", TYPE_DONNEE_S16)
                   .Aux("O2R_VALEUR DE PRESELECTION").Param("P3_LOCKIHM"));
        Define(DefBuilder(157, "COMPARE COUNT").Entree("I1").Entree("I2").Sortie("O1R_SORTIE")
                   .Aux("O2R_OFFSET_X").Aux("O3R_OFFSET_Y").Param("P1_TYPE_COMP", 1).Param("P2_LOCKIHM"));
        graphe.Init(&document);
        for (int k = 0; k < 2; ++k) {
            compteurs[k] = graphe.NewBloc(152, &document);
            // Numbers start at 0 while the page counts from 1: compteurs[0] is shown as C1 and
            // compteurs[1] as C2.
            compteurs[k]->SetNumero(CFctBase::MakeNumeroBlocLd('C', static_cast<uint8_t>(k)));
        }
        v1 = graphe.NewBloc(157, &document);
        v1->SetNumero(CFctBase::MakeNumeroBlocLd('V', 0));
        // Entry 0 starts linked to C2 and entry 1 free, which leaves the tests one link to remove
        // and one to create.
        RelieEntreeLd(*v1, 0, {compteurs[1], 1, FCT_GROUPE_SORTIE});
    }
    CFctGraphe graphe;
    CFctBase* compteurs[2] = {};
    CFctBase* v1 = nullptr;
};

TEST_F(LdCompareCountTest, ChoosingConstantUnlinksAtOnceAndCancelPutsTheLinkBack)
{
    CIhmParamLdCompareCount page;
    page.SetFct(v1);
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    v1->GetParams(*record);
    page.LoadParams(*record);
    page.EnsureInit();
    auto* cx = Item<QComboBox>(page, CIhmParamLdCompareCount::IDC_SOURCE_1);
    // The constant and the two counters. The position in the list matches what GetCompteurLie
    // returns: 1 for C1, 2 for C2.
    ASSERT_EQ(cx->count(), 3);
    EXPECT_EQ(cx->itemText(0), "Constante");
    EXPECT_EQ(cx->currentIndex(), 2);
    EXPECT_EQ(GetCompteurLie(*v1, 0, ListeCompteursLd(*v1)), 2);
    // The wording follows the link: the number is an offset added to a linked counter, or the
    // constant itself when nothing is linked, as for Y.
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdCompareCount::IDC_LIBELLE_OFFSET_X)->text(), "Valeur offset X");
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdCompareCount::IDC_LIBELLE_OFFSET_Y)->text(), "Valeur constante Y");

    cx->setCurrentIndex(0);
    emit cx->activated(0);
    // The link is checked from both ends: the entry is free, and the counter's output no longer
    // counts it.
    EXPECT_FALSE(v1->IsEntreeConnectee(0));
    EXPECT_EQ(compteurs[1]->GetSortie(1)->nLiens, 0);
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdCompareCount::IDC_LIBELLE_OFFSET_X)->text(), "Valeur constante X");
    // With both sides constant, each one is reduced to its number in the summary's last line.
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdCompareCount::IDC_RESUME)->text(), "\nCx + x > Cy + y\n\n0 > 0");

    // Cancelled: the link the element had is back.
    page.OnCancel();
    EXPECT_EQ(GetCompteurLie(*v1, 0, ListeCompteursLd(*v1)), 2);
    EXPECT_EQ(compteurs[1]->GetSortie(1)->nLiens, 1);
}

TEST_F(LdCompareCountTest, ACounterChosenIsLinkedAtOnceAndNegativeOffsetsKept)
{
    CIhmParamLdCompareCount page;
    page.SetFct(v1);
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    v1->GetParams(*record);
    page.LoadParams(*record);
    page.EnsureInit();
    auto* cy = Item<QComboBox>(page, CIhmParamLdCompareCount::IDC_SOURCE_2);
    // Taken after the page is opened, so that a rise can come only from the choice of the counter.
    const int avant = document.modified;
    cy->setCurrentIndex(1);
    emit cy->activated(1);
    EXPECT_GT(document.modified, avant);
    EXPECT_EQ(GetCompteurLie(*v1, 1, ListeCompteursLd(*v1)), 1);
    Item<QLineEdit>(page, CIhmParamLdCompareCount::IDC_OFFSET_X)->setText("-1");
    EXPECT_EQ(Item<QLabel>(page, CIhmParamLdCompareCount::IDC_RESUME)->text(),
        "\nCx + x > Cy + y\n\nC2 + -1 > C1 + 0");
    ASSERT_TRUE(page.OnOK());
    page.StoreParams(*record);
    // A stored offset of -1 is an offset like any other when read back.
    CIhmParamLdCompareCount relu;
    // A starting value other than -1: a load that took -1 for a missing entry would leave 5 here
    // and fail.
    relu.m_nOffsetX = 5;
    relu.LoadParams(*record);
    EXPECT_EQ(relu.m_nOffsetX, -1);
}

} // namespace
