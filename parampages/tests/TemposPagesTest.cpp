// The timing and counting pages: records loaded and stored with and
// without their windows, their enabling and their ranges.
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include "blocks/FctParamExplorer.h"
#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmParamFbdTempos.h"
#include "parampages/IhmParamSpin.h"
#include "parampages/ParamPages.h"
#include "platform/Notifier.h"

namespace {

// Takes the timing and counting pages from a record to their members, through their controls and
// back. LoadParams fills the members, EnsureInit sets up the controls, OnOK reads the controls
// back with their checks, and StoreParams writes the members to the record. An edit therefore
// reaches the record only if OnOK comes before StoreParams. The fixture records the messages of
// refused fields, and its two helpers cast a control without testing its type, so the id given
// must be that of a line edit or a radio button respectively.
class TemposTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
    static QLineEdit* Edit(CIhmPropPage& page, int id) { return static_cast<QLineEdit*>(page.GetDlgItem(id)); }
    static void Click(CIhmPropPage& page, int id) { static_cast<QRadioButton*>(page.GetDlgItem(id))->click(); }
    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(TemposTest, EveryTimingDialogHasItsPage)
{
    for (uint32_t id : {2017u, 1340u, 2021u, 2015u, 2022u, 2014u, 1300u}) {
        auto page = CreeParamPage(id);
        ASSERT_NE(page, nullptr) << id;
        // The cast to a reference throws if the page is of another class, which fails the test
        // instead of going on with a null pointer.
        EXPECT_EQ(dynamic_cast<CIhmPropPage&>(*page).GetTemplateId(), static_cast<int>(id));
    }
    EXPECT_EQ(CreeParamPage(9999), nullptr);
}

TEST_F(TemposTest, PagesNeverOpenedStoreWhatTheyLoaded)
{
    RecordBuilder b;
    b.Param("P1", 12).Param("P2", 1).Param("P3", 1).Param("P4_RECUP_COUPURE_SECT", 0);
    // 0xFFF0 is -16 as a signed 16 bit number. It has to be stored back as 0xFFF0 and not widened
    // to 0xFFFFFFF0, or the comparison below fails.
    b.Operande("O2R_VALEUR", 0xFFF0).Operande("O4R_VALEUR", 7).Operande("O6R_VALEUR", 9);
    for (uint32_t id : {2017u, 1340u, 2021u, 2015u, 2022u, 2014u, 1300u}) {
        auto page = CreeParamPage(id);
        auto copie = std::make_unique<FCTMET_DES_PARAM>(b.record);
        page->LoadParams(*copie);
        page->StoreParams(*copie);
        // The whole record is compared, name pointers and unused slots included, so a store may
        // neither rename nor add an entry.
        EXPECT_EQ(std::memcmp(copie.get(), &b.record, sizeof(FCTMET_DES_PARAM)), 0) << id;
    }
}

TEST_F(TemposTest, PulseWithAnUnknownEdgeKeepsIt)
{
    RecordBuilder b;
    // None of the three buttons stands for 4. With none checked, OK must leave the value as
    // loaded; only a click replaces it.
    b.Param("P1", 4);
    CIhmParamFbdPulse page;
    page.LoadParams(b.record);
    page.EnsureInit();
    for (int id : {CIhmParamFbdPulse::IDC_VERS_ARRET, CIhmParamFbdPulse::IDC_VERS_MARCHE, CIhmParamFbdPulse::IDC_LES_DEUX})
        EXPECT_FALSE(static_cast<QRadioButton*>(page.GetDlgItem(id))->isChecked());
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 4u);
    Click(page, CIhmParamFbdPulse::IDC_VERS_ARRET);
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 3u);
}

TEST_F(TemposTest, BlinkerEditsTheFieldOfItsChoiceAndContinuousKeepsTheOperand)
{
    RecordBuilder b;
    // Choice 2 is the duration, so the third operand, 70, goes to the duration field and the
    // number field is locked along with its spin.
    b.Param("P1", 2).Param("P2_RECUP_COUPURE_SECT", 1);
    b.Operande("O2R_PS1", 5).Operande("O4R_PS2", 6).Operande("O6R_PS3", 70);
    CIhmParamFbdFlicker page;
    page.LoadParams(b.record);
    page.EnsureInit();
    EXPECT_EQ(Edit(page, CIhmParamFbdFlicker::IDC_CHAMP_DUREE)->text(), "70");
    EXPECT_FALSE(Edit(page, CIhmParamFbdFlicker::IDC_CHAMP_DUREE)->isReadOnly());
    EXPECT_TRUE(Edit(page, CIhmParamFbdFlicker::IDC_CHAMP_NOMBRE)->isReadOnly());
    EXPECT_FALSE(page.GetDlgItem(CIhmParamFbdFlicker::IDC_SPIN_NOMBRE)->isEnabled());
    // A bad field puts the previous choice back.
    Edit(page, CIhmParamFbdFlicker::IDC_MARCHE)->setText("x");
    Click(page, CIhmParamFbdFlicker::IDC_NOMBRE);
    EXPECT_TRUE(static_cast<QRadioButton*>(page.GetDlgItem(CIhmParamFbdFlicker::IDC_DUREE))->isChecked());
    EXPECT_EQ(notes.calls.size(), 1u);
    // The field has to be valid again, because a change of choice checks the fields first and
    // would be refused as before.
    Edit(page, CIhmParamFbdFlicker::IDC_MARCHE)->setText("5");
    Click(page, CIhmParamFbdFlicker::IDC_CONTINU);
    EXPECT_TRUE(Edit(page, CIhmParamFbdFlicker::IDC_CHAMP_DUREE)->isReadOnly());
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.params[0].nValeur, 3u);
    // In continuous mode the third operand has no field open to editing, yet its 70 must survive
    // the store.
    EXPECT_EQ(b.record.pinsAux[2].nValeur, 70u);

    // Without the third operand, neither the choice nor the fields load.
    RecordBuilder sans;
    sans.Param("P1", 1).Operande("O2R_PS1", 5);
    CIhmParamFbdFlicker vide;
    vide.LoadParams(sans.record);
    // -1 means no choice, although the record does hold a P1.
    EXPECT_EQ(vide.m_nChoix, -1);
}

TEST_F(TemposTest, HourMeterRefusesSixtyMinutes)
{
    RecordBuilder b;
    b.Param("P1_RECUP_COUPURE_SECT", 1).Operande("O2R_PS1", 3).Operande("O4R_PS2", 30);
    CIhmParamFbdHourMeter page;
    page.LoadParams(b.record);
    page.EnsureInit();
    // The spin stops at the same limit that the typed text is checked against.
    EXPECT_EQ(dynamic_cast<CIhmParamSpin*>(page.GetDlgItem(8125))->GetMax(), 59);
    Edit(page, CIhmParamFbdHourMeter::IDC_MINUTES)->setText("60");
    EXPECT_FALSE(page.OnOK());
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(notes.calls[0].text, "Entrez un nombre entier compris entre 0 et 59.");
    Edit(page, CIhmParamFbdHourMeter::IDC_MINUTES)->setText("59");
    EXPECT_TRUE(page.OnOK());
    page.StoreParams(b.record);
    EXPECT_EQ(b.record.pinsAux[1].nValeur, 59u);
}

TEST_F(TemposTest, DelayReadsItsOperandsWithoutTheAbsenceTest)
{
    RecordBuilder b;
    b.Operande("O2R_PS1", 0xFFFF);
    CIhmParamFbdDelay page;
    page.LoadParams(b.record);
    // 0xFFFF read as signed is -1. Here it is taken as a value, where other pages would treat it
    // as absent and keep their field. The stop time is -1 too, with no operand for it in the
    // record.
    EXPECT_EQ(page.m_nMarche, -1);
    EXPECT_EQ(page.m_nArret, -1);
}

} // namespace
