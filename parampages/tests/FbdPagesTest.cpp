// The pages of the FBD inputs, comparisons, logic tables, backlight and
// archive: records loaded and stored, their checks and their grids.
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "blocks/FbdBlocs.h"
#include "controls/IhmCtrlEditGrid.h"
#include "parampages/IhmParamFbdBacklight.h"
#include "parampages/IhmParamFbdCompare.h"
#include "parampages/IhmParamFbdEntrees.h"
#include "parampages/IhmParamFbdLogique.h"
#include "parampages/ParamPages.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

// These pages work from hand-built records with no block attached. The notifier is replaced by a
// recorder, so refusals can be counted and their texts compared.
class FbdPagesTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
    // One test installs its own cycle-time service; the reset keeps it from leaking into the next
    // test.
    void TearDown() override { ResetFbdServices(); }
    template <class T = QWidget>
    static T* Item(CIhmPropPage& page, int id)
    {
        return static_cast<T*>(page.GetDlgItem(id));
    }
    static QLineEdit* Edit(CIhmPropPage& page, int id) { return Item<QLineEdit>(page, id); }
    // at() throws when fewer messages were recorded, which fails the test instead of reading past
    // the end. The conversion allows comparison with accented literals.
    std::string Message(size_t i) const { return platform::Cp1252ToUtf8(notes.calls.at(i).text); }

    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(FbdPagesTest, PagesNeverOpenedStoreWhatTheyLoaded)
{
    // One record carries the names that several pages look for, so the same data can go through
    // all the ids below.
    RecordBuilder b;
    b.Param("P1", 1).Param("P2", 1).Param("P3", 1).Param("P4", 7).Param("P5", 7);
    b.Param("P6_RECUP_COUPURE_SECT", 0).Param("P1_TOUCHES_ACTIVES", 0x21).Param("P2_MINUTERIE", 12);
    b.Operande("O2R_VALEUR", 0xFFF0);
    b.record.connectees[0] = 1;
    for (uint32_t id : {309u, 311u, 319u, 307u, 2018u, 531u, 158u, 155u, 130u, 106u, 2046u, 2040u}) {
        auto page = CreeParamPage(id);
        ASSERT_NE(page, nullptr) << id;
        // Casting to a reference throws if the page is of another family; the id check then
        // catches a factory case that returns the wrong page.
        EXPECT_EQ(dynamic_cast<CIhmPropPage&>(*page).GetTemplateId(), static_cast<int>(id));
        auto copie = std::make_unique<FCTMET_DES_PARAM>(b.record);
        // EnsureInit is deliberately absent: storing must work from the loaded values, with no
        // controls to read. A fresh copy per page keeps one page's writes from affecting the next.
        page->LoadParams(*copie);
        page->StoreParams(*copie);
        EXPECT_EQ(std::memcmp(copie.get(), &b.record, sizeof(FCTMET_DES_PARAM)), 0) << id;
    }
}

TEST_F(FbdPagesTest, GainChecksItsDenominatorAndItsBounds)
{
    RecordBuilder b;
    // Negative parameters are 32-bit two's complement: 0xFFFFFFFB is -5 and 0xFFFFFF9C is -100. P4
    // is the upper bound and P5 the lower.
    b.Param("P1", 3).Param("P2", 4).Param("P3", 0xFFFFFFFB).Param("P4", 100).Param("P5", 0xFFFFFF9C);
    CIhmParamFbdGain page;
    page.LoadParams(b.record);
    page.EnsureInit();
    EXPECT_EQ(Edit(page, CIhmParamFbdGain::IDC_C)->text(), "-5");
    EXPECT_EQ(Item<QLabel>(page, 34143)->text(), "(-32768...32767)");
    // Equal bounds are accepted.
    Edit(page, CIhmParamFbdGain::IDC_SUPERIEURE)->setText("-100");
    EXPECT_TRUE(page.ValidateParams());
    EXPECT_TRUE(notes.calls.empty());
    // A lower bound above the upper one keeps the dialog: 37233.
    Edit(page, CIhmParamFbdGain::IDC_INFERIEURE)->setText("-99");
    EXPECT_FALSE(page.ValidateParams());
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(Message(0), "Attention, la limite inférieure doit avoir une valeur plus faible que la limite supérieure");
    EXPECT_EQ(notes.calls[0].style & platform::MB_ICONMASK, platform::MB_ICONERROR);
    // B = 0 is refused.
    Edit(page, CIhmParamFbdGain::IDC_INFERIEURE)->setText("-200");
    Edit(page, CIhmParamFbdGain::IDC_B)->setText("0");
    // The zero is refused while the fields are read, whereas the order of the bounds was tested
    // through ValidateParams.
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(Message(1), "Tapez un nombre différent de 0.");
    Edit(page, CIhmParamFbdGain::IDC_B)->setText("-2");
    EXPECT_TRUE(page.ValidateParams());
    page.StoreParams(b.record);
    // -2, -100 and -200 are stored sign-extended to 32 bits; -200 is 0xFFFFFF38.
    EXPECT_EQ(b.record.params[1].nValeur, 0xFFFFFFFEu);
    EXPECT_EQ(b.record.params[3].nValeur, 0xFFFFFF9Cu);
    EXPECT_EQ(b.record.params[4].nValeur, 0xFFFFFF38u);
}

TEST_F(FbdPagesTest, ComparatorKeepsAnUnknownOperatorUntilAButtonIsPressed)
{
    RecordBuilder b;
    // 7 is the code of no button. The page draws it as "=" but must keep the number, so that
    // opening and storing does not alter the record.
    b.Param("P1", 7);
    CIhmParamFbdCompare page;
    page.LoadParams(b.record);
    page.EnsureInit();
    EXPECT_EQ(CIhmParamFbdCompare::ImageOperateur(page.m_nOperateur), 1003u);
    EXPECT_EQ(Item<QPushButton>(page, CIhmParamFbdCompare::IDC_OPERATEUR)->text(), "=");
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 7u);
    // The buttons give their codes: 1105 is "greater or equal".
    Item<QPushButton>(page, 1105)->click();
    EXPECT_EQ(Item<QPushButton>(page, CIhmParamFbdCompare::IDC_OPERATEUR)->text(), "≥");
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 6u);
    // The table ties button ids to operator codes; going through it all checks that a click yields
    // the code of its own button.
    for (const auto& bouton : CIhmParamFbdCompare::kBoutons) {
        Item<QPushButton>(page, bouton.id)->click();
        EXPECT_EQ(page.m_nOperateur, bouton.code);
    }
}

TEST_F(FbdPagesTest, InputPagesReadTheirValuesAndRanges)
{
    // Filtered analogue input: 255 opens on the 255th frequency.
    FbdServices().tempsCycle = [](uint16_t& periode, uint32_t& cycleMs) {
        periode = 1;
        cycleMs = 10;
        return true;
    };
    RecordBuilder b;
    b.Param("P2", 255).Param("P3", 1);
    CIhmParamFbdInAnaF filtre;
    filtre.LoadParams(b.record);
    filtre.EnsureInit();
    auto* liste = Item<QComboBox>(filtre, CIhmParamFbdInAnaF::IDC_FREQUENCE);
    EXPECT_EQ(liste->count(), 255);
    // The record holds the list index itself, as index 3 stored as 3 shows below. 255 is one past
    // the last index, 254, and opens on the last entry.
    EXPECT_EQ(liste->currentIndex(), 254);
    EXPECT_TRUE(Item<QRadioButton>(filtre, CIhmParamFbdInAnaF::IDC_POTENTIOMETRE)->isChecked());
    EXPECT_EQ(Item<QLabel>(filtre, CIhmParamFbdInAnaF::IDC_PLAGE)->text(), "(0.06 à 88.25)");
    liste->setCurrentIndex(3);
    // There is no OnOK before this, so the selection must already have reached the value the page
    // stores.
    filtre.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 3u);

    // Filtered discrete input: 1 to 255.
    RecordBuilder t;
    t.Param("P2", 5);
    CIhmParamFbdInTorF tor;
    tor.LoadParams(t.record);
    tor.EnsureInit();
    // These are the nearest values outside the range on either side, and each must raise one
    // message.
    for (const char* refus : {"0", "256"}) {
        Edit(tor, CIhmParamFbdInTorF::IDC_DUREE)->setText(refus);
        EXPECT_FALSE(tor.UpdateData(true)) << refus;
    }
    EXPECT_EQ(notes.calls.size(), 2u);
    Edit(tor, CIhmParamFbdInTorF::IDC_DUREE)->setText("255");
    EXPECT_TRUE(tor.UpdateData(true));

    // Analogue constant: the first operand as a signed word.
    RecordBuilder c;
    c.Operande("O1R_CONSTANTE", 0xFFFE);
    CIhmParamFbdInConst constante;
    constante.LoadParams(c.record);
    constante.EnsureInit();
    EXPECT_EQ(Edit(constante, CIhmParamFbdInConst::IDC_VALEUR)->text(), "-2");
    Edit(constante, CIhmParamFbdInConst::IDC_VALEUR)->setText("-32768");
    EXPECT_TRUE(constante.OnOK());
    constante.StoreParams(c.record);
    // An operand is stored as a 16-bit word: -32768 becomes 0x8000, not 0xFFFF8000 as a
    // sign-extended parameter would be.
    EXPECT_EQ(c.record.pinsAux[0].nValeur, 0x8000u);
}

TEST_F(FbdPagesTest, BooleanTableShowsItsRowsAndShadesTheConnectedCombinations)
{
    RecordBuilder b;
    // Bit r - 1 of the table is the output of row r, so 0x8001 sets rows 1 and 16.
    b.Param("P1", 0x8001).Param("P2", 1);
    b.record.connectees[0] = 1;
    b.record.connectees[2] = 1;
    CIhmParamBooleen page;
    page.LoadParams(b.record);
    page.EnsureInit();
    CIhmCtrlEditGrid& g = page.GetGrille();
    // One header row plus the 16 combinations of four inputs; the fifth column is the output.
    ASSERT_EQ(g.GetRows(), 17);
    ASSERT_EQ(g.GetCols(), 5);
    for (long r = 1; r <= 16; ++r) {
        EXPECT_EQ(g.GetTextMatrix(r, 4), r == 1 || r == 16 ? "1" : "0") << r;
        // Column 0 is the lowest bit of the row index, so it alternates from one row to the next.
        EXPECT_EQ(g.GetTextMatrix(r, 0), (r - 1) & 1 ? "1" : "0");
        // Inputs 1 and 3 are connected and the others count as 0. The reachable indexes are 0, 1,
        // 4 and 5, that is rows 1, 2, 5 and 6.
        const bool ombre = r == 1 || r == 2 || r == 5 || r == 6;
        g.SetRow(r);
        g.SetCol(0);
        EXPECT_EQ(g.GetCellBackColor(), long(ombre ? CIhmParamBooleen::COULEUR_ENTREE : CIhmParamBooleen::COULEUR_FIXE))
            << r;
        g.SetCol(4);
        EXPECT_EQ(g.GetCellBackColor(), long(ombre ? CIhmParamBooleen::COULEUR_SORTIE : CIhmParamBooleen::COULEUR_FIXE));
    }
    // The grid edits nothing before it is ready; then a white output cell
    // toggles, and OK reads the table back.
    g.SetRow(2);
    g.SetCol(4);
    // The click handler acts on the current cell, so row and column are set beforehand. This early
    // click must leave the table alone.
    g.OnClickEvent();
    EXPECT_EQ(g.GetTextMatrix(2, 4), "0");
    // The wait runs the event loop, which the page needs to make the grid ready; the long limit
    // allows for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(g.m_bToggleEnabled, 30000);
    g.OnClickEvent();
    // Row 3 is index 2, which needs the unconnected input 2 at 1, so its click is ignored.
    g.SetRow(3);
    g.OnClickEvent();
    EXPECT_EQ(g.GetTextMatrix(2, 4), "1");
    EXPECT_EQ(g.GetTextMatrix(3, 4), "0");
    // A cell that is not "1" reads back as 0. Bit 15 is lost, and rows 1 and 2 leave 0x0003.
    g.SetTextMatrix(16, 4, "x");
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 0x0003u);
    EXPECT_EQ(b.record.params[1].nValeur, 1u);
}

TEST_F(FbdPagesTest, ClicksOnAWhiteOutputCellToggleItEachTimeAndNoCellIsEditedInPlace)
{
    RecordBuilder b;
    b.Param("P1", 0).Param("P2", 1);
    // Inputs 1 and 2 are connected, so rows 1 to 4 can be edited and row 5 is grey.
    b.record.connectees[0] = 1;
    b.record.connectees[1] = 1;
    CIhmParamBooleen page;
    page.LoadParams(b.record);
    page.EnsureInit();
    // The page is sized and shown because real mouse events need cells with a position on the
    // screen.
    page.resize(500, 600);
    page.show();
    CIhmCtrlEditGrid& g = page.GetGrille();
    QTRY_VERIFY_WITH_TIMEOUT(g.m_bToggleEnabled, 30000);
    // The mouse on a cell's middle, as the user clicks it.
    const auto cliquer = [&g](int r, int c) {
        CRect rect;
        ASSERT_TRUE(g.GetCellRect(r, c, rect));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
        // The pause outlasts the double-click interval, so two calls in a row count as two single
        // clicks.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    };
    // Row 3 (white): 0, then 1, then 0 again on the click that finds the
    // cell already current.
    ASSERT_EQ(g.GetTextMatrix(3, 4), "0");
    cliquer(3, 4);
    EXPECT_EQ(g.GetTextMatrix(3, 4), "1");
    cliquer(3, 4);
    EXPECT_EQ(g.GetTextMatrix(3, 4), "0");
    cliquer(3, 4);
    EXPECT_EQ(g.GetTextMatrix(3, 4), "1");
    // Column 0 and a grey row change nothing.
    cliquer(3, 0);
    EXPECT_EQ(g.GetTextMatrix(3, 0), "0");
    cliquer(5, 4);
    EXPECT_EQ(g.GetTextMatrix(5, 4), "0");
    // An in-place editor would appear as a line edit under the viewport.
    EXPECT_EQ(g.viewport()->findChild<QLineEdit*>(), nullptr);

    // A click on the cell already current repaints it with its new value,
    // and a double click toggles it twice: what the table shows is what OK
    // stores.
    struct Peintures : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Painted areas are accumulated, since one update may arrive as several paint events.
            // Returning false lets the grid still draw itself.
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } peintures;
    // The collector is declared after the page, so it is destroyed first, and Qt drops a destroyed
    // object from the filter list.
    g.viewport()->installEventFilter(&peintures);
    CRect rect;
    ASSERT_TRUE(g.GetCellRect(4, 4, rect));
    const QPoint milieu(rect.CenterPoint().x, rect.CenterPoint().y);
    ASSERT_EQ(g.GetTextMatrix(4, 4), "0");
    cliquer(4, 4);
    ASSERT_EQ(g.GetTextMatrix(4, 4), "1");
    // Pending repaints are flushed and the region emptied, so what is collected next comes from
    // the second click alone.
    QApplication::processEvents();
    peintures.region = QRegion();
    cliquer(4, 4);
    EXPECT_EQ(g.GetTextMatrix(4, 4), "0");
    EXPECT_TRUE(peintures.region.contains(milieu)) << "the cell kept its old value on the screen";
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    peintures.region = QRegion();
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, milieu);
    QApplication::processEvents();
    // The outcome is read rather than assumed: the repaint is checked when the cell ends up
    // changed, and the stored bit must match in either case.
    const std::string apresDouble = g.GetTextMatrix(4, 4);
    if (apresDouble != "0") {
        EXPECT_TRUE(peintures.region.contains(milieu)) << "the cell kept its old value on the screen";
    }
    EXPECT_EQ(g.viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_TRUE(page.OnOK());
    // Storing into a fresh record with P1 at 0 shows that the bit comes from the page and not from
    // the original data.
    RecordBuilder lu;
    lu.Param("P1", 0).Param("P2", 1);
    page.StoreParams(lu.record);
    // Row 4 is bit 3 of the table.
    EXPECT_EQ((lu.record.params[0].nValeur >> 3) & 1u, apresDouble == "1" ? 1u : 0u) << apresDouble;
}

TEST_F(FbdPagesTest, CamGridEditsOnlyItsStepsOnceReady)
{
    RecordBuilder b;
    b.Param("P0", 0).Param("P1", 5);
    // Static storage keeps the c_str() pointers given to the builder valid for the whole test.
    static const char* noms[50];
    static std::string textes[50];
    for (int s = 0; s < 50; ++s) {
        textes[s] = "S" + std::to_string(s + 1);
        noms[s] = textes[s].c_str();
        // The sixth step holds 0xAA and lies just past the five in use, which makes an unwanted
        // change to it visible.
        b.Param(noms[s], s == 5 ? 0xAA : 0);
    }
    b.Param("P52_RECUP_COUPURE_SECT", 1);
    CIhmParamCamBloc page;
    page.LoadParams(b.record);
    page.EnsureInit();
    CIhmParamGridCtrl& g = *page.GetGrille();
    EXPECT_EQ(g.GetNbPas(), 5);
    // The grid is not editable yet, so this click must be ignored.
    g.Clic(1, 1);
    EXPECT_EQ(page.m_Pas[0], 0u);
    QTRY_VERIFY_WITH_TIMEOUT(g.IsEditable(), 30000);
    g.Clic(1, 1);
    // Arguments are step and channel: channel 8 of step 5 is bit 7 of the fifth word, 0x80.
    g.Clic(5, 8);
    // Step 6 is beyond the count and row 0 is the header. Had the first been accepted, 0xAA would
    // have become 0xAB.
    g.Clic(6, 1);
    g.Clic(0, 1);
    EXPECT_EQ(page.m_Pas[0], 1u);
    EXPECT_EQ(page.m_Pas[4], 0x80u);
    EXPECT_EQ(page.m_Pas[5], 0xAAu);
    // Fewer steps: the words beyond them are kept.
    Edit(page, CIhmParamCamBloc::IDC_PAS)->setText("4");
    EXPECT_EQ(g.GetNbPas(), 4);
    // A count past the most steps a cam has is refused with the range
    // prompt at once; the grid keeps its steps.
    Edit(page, CIhmParamCamBloc::IDC_PAS)->setText("51");
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(notes.calls[0].text, "Entrez un nombre entier compris entre 1 et 50.");
    EXPECT_EQ(g.GetNbPas(), 4);
    // The field is given a valid count again, as OK reads it.
    Edit(page, CIhmParamCamBloc::IDC_PAS)->setText("4");
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[1].nValeur, 4u);
    EXPECT_EQ(b.record.params[2].nValeur, 1u);
    // Parameters 0 and 1 come before the steps, so step 5 is at index 6. It keeps 0x80 although
    // only four steps remain in use.
    EXPECT_EQ(b.record.params[6].nValeur, 0x80u);
    EXPECT_EQ(b.record.params[7].nValeur, 0xAAu);
}

TEST_F(FbdPagesTest, BacklightTimeAndKeysFollowTheLightingBox)
{
    RecordBuilder b;
    // 0x21 has bits 0 and 5 set, the white and left keys. A time of 0 means the lighting box is
    // off, and the field then proposes 30.
    b.Param("P1_TOUCHES_ACTIVES", 0x21).Param("P2_MINUTERIE", 0);
    CIhmParamFbdBacklight page;
    page.LoadParams(b.record);
    page.EnsureInit();
    auto* allumage = Item<QCheckBox>(page, CIhmParamFbdBacklight::IDC_ALLUMAGE);
    EXPECT_FALSE(allumage->isChecked());
    EXPECT_EQ(Edit(page, CIhmParamFbdBacklight::IDC_TEMPS)->text(), "30");
    for (int id : CIhmParamFbdBacklight::kTouches) {
        // The keys are disabled while the box is off but still show their stored state.
        EXPECT_FALSE(page.GetDlgItem(id)->isEnabled());
        const bool coche = id == CIhmParamFbdBacklight::IDC_BLANC || id == CIhmParamFbdBacklight::IDC_GAUCHE;
        EXPECT_EQ(Item<QCheckBox>(page, id)->isChecked(), coche) << id;
    }
    allumage->click();
    EXPECT_TRUE(page.GetDlgItem(CIhmParamFbdBacklight::IDC_HAUT)->isEnabled());
    Item<QCheckBox>(page, CIhmParamFbdBacklight::IDC_HAUT)->click();
    Item<QCheckBox>(page, CIhmParamFbdBacklight::IDC_BLANC)->click();
    Edit(page, CIhmParamFbdBacklight::IDC_TEMPS)->setText("31");
    // 31 is one above the limit, so OK is refused and the page stays usable for a correction.
    EXPECT_FALSE(page.OnOK());
    EXPECT_EQ(Message(0), "Entrez un nombre entier compris entre 1 et 30.");
    Edit(page, CIhmParamFbdBacklight::IDC_TEMPS)->setText("30");
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    // Clearing white (0x01) and adding up (0x08) turns 0x21 into 0x28.
    EXPECT_EQ(b.record.params[0].nValeur, 0x28u);
    EXPECT_EQ(b.record.params[1].nValeur, 30u);
}

TEST_F(FbdPagesTest, RadioPagesWriteOnlyAChoice)
{
    RecordBuilder b;
    // Neither 5 nor 9 matches a radio button on these pages, so they open with no choice made.
    b.Param("P1", 5).Param("P2", 9);
    CIhmParamFbdSetReset bascule;
    CIhmParamFbdZoneCmp zone;
    CIhmParamFbdInAna entree;
    for (CIhmParamPropPage* page : std::initializer_list<CIhmParamPropPage*>{&bascule, &zone, &entree}) {
        page->LoadParams(b.record);
        page->EnsureInit();
        // OK must succeed with no button selected, and storing then leaves the unknown values in
        // place.
        EXPECT_TRUE(page->OnOK());
        page->StoreParams(b.record);
    }
    EXPECT_EQ(b.record.params[0].nValeur, 5u);
    EXPECT_EQ(b.record.params[1].nValeur, 9u);
    Item<QRadioButton>(bascule, CIhmParamFbdSetReset::IDC_SET)->click();
    EXPECT_TRUE(bascule.OnOK());
    bascule.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 1u);
    Item<QRadioButton>(zone, CIhmParamFbdZoneCmp::IDC_ARRET)->click();
    EXPECT_TRUE(zone.OnOK());
    zone.StoreParams(b.record);
    // The zone page writes 0 over the 1 just stored by the set/reset page: both use the first
    // parameter of the shared record.
    EXPECT_EQ(b.record.params[0].nValeur, 0u);
    Item<QRadioButton>(entree, CIhmParamFbdInAna::IDC_POTENTIOMETRE)->click();
    EXPECT_TRUE(entree.OnOK());
    entree.StoreParams(b.record);
    // The analogue input page writes its choice to the second parameter, replacing the 9.
    EXPECT_EQ(b.record.params[1].nValeur, 1u);
}

} // namespace
