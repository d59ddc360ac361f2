// The ladder clock page: channels written as switching events, read back,
// checked on OK, and the time fields completed as they are typed.
#include "FctTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "controls/IhmCtrlMaskEdit.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"
#include "parampages/IhmParamLdHorloge.h"
#include "platform/Notifier.h"

namespace {

// Checks the ladder clock page against a real clock block: four channels of switching times go
// into the block's parameter words and come back unchanged, and the page's questions, refusals and
// typed completions are compared with what they should give. Each test starts from a fresh block
// whose ranges were set by InitPlages. Ouvre hands the page the block and its record and then
// builds the controls, so it comes before any access to a control. Messages land in notes, which
// also holds the prepared answers.
class LdHorlogePageTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        EnsureApp();
        RegisterBlocsLd();
        Define(DefBuilder(155, "LD_HORLOGE").Sortie("O1R_SORTIE").Param("P1_LOCKIHM").Param("P2").Param("P3"));
        // The cast gives null if id 155 creates another class; the ASSERT then ends SetUp before
        // InitPlages is reached.
        horloge.reset(dynamic_cast<CFctLdHorloge*>(CFctGraphe::CreateBlocData(155)));
        ASSERT_NE(horloge, nullptr);
        horloge->InitPlages();
    }
    void TearDown() override
    {
        // The block goes before the base fixture is torn down, in the reverse order of SetUp.
        horloge.reset();
        FctTest::TearDown();
    }
    std::vector<uint32_t> Mots(int premier, int n) const
    {
        std::vector<uint32_t> mots;
        for (int i = premier; i < premier + n; ++i)
            mots.push_back(horloge->GetParamMot(i));
        return mots;
    }
    // Opens the page on the clock as its sheet does.
    void Ouvre(CIhmParamLdHorloge& page)
    {
        page.SetFct(horloge.get());
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        horloge->GetParams(*record);
        page.LoadParams(*record);
        page.EnsureInit();
    }
    // The cast is unchecked, so id must be one of the on or off time fields of s_Ids.
    CIhmCtrlMaskEdit* Heure(CIhmParamLdHorloge& page, int id) const
    {
        return static_cast<CIhmCtrlMaskEdit*>(page.GetDlgItem(id));
    }

    std::unique_ptr<CFctLdHorloge> horloge;
    platform::RecordingNotifier notes;
    // Declared after notes because it refers to it: members are destroyed in reverse order, so the
    // guard goes first.
    platform::ScopedNotifier garde{notes};
};

TEST_F(LdHorlogePageTest, ChannelsAreWrittenAsEventPairsDatedFirstAndReadBack)
{
    SCanalHorloge canaux[4];
    horloge->GetPlages(canaux, 4);
    // A: weekly Monday and Friday, 07:30 to 18:00.
    canaux[0].nCanal = 128;
    // Day 0 is Monday and day 4 Friday; they become 1 + 16 = 17 in the day word of both weekly
    // events.
    canaux[0].jours[0] = canaux[0].jours[4] = 1;
    canaux[0].nHeureOn = 7;
    canaux[0].nMinuteOn = 30;
    canaux[0].nHeureOff = 18;
    // B: dated, 1 May 06:00 to 30 September 22:00.
    canaux[1] = SCanalHorloge{};
    canaux[1].nCanal = 2;
    canaux[1].nJourOn = 1;
    canaux[1].nMoisOn = 5;
    canaux[1].nJourOff = 30;
    canaux[1].nMoisOff = 9;
    canaux[1].nHeureOn = 6;
    canaux[1].nHeureOff = 22;
    canaux[1].bOn = canaux[1].bOff = 1;
    CIhmParamLdHorloge::StoreHorlogeCanaux(*horloge, canaux);

    // Three single words, two dated events of six words and six weekly events of five make 45. B
    // alone is dated; A, C and D each store a weekly ON and OFF.
    EXPECT_EQ(horloge->GetNbParamMots(), 3 + 6 * 2 + 5 * 6);
    EXPECT_EQ(horloge->GetParamMot(1), 2u);
    // An event's first word is the channel number plus 64 for ON or plus 1 for OFF: B gives 66 and
    // 3. Month, day, hour and minute end the event, so 5, 1, 6, 0 is 1 May at 06:00.
    EXPECT_EQ(Mots(2, 12), (std::vector<uint32_t>{66, 0, 5, 1, 6, 0, 3, 0, 9, 30, 22, 0}));
    // The weekly count follows the dated events, so its index depends on them: 2 + 2 * 6 = 14
    // here.
    EXPECT_EQ(horloge->GetParamMot(14), 6u);
    EXPECT_EQ(Mots(15, 10), (std::vector<uint32_t>{192, 31, 17, 7, 30, 129, 31, 17, 18, 0}));

    SCanalHorloge relus[4];
    horloge->GetPlages(relus, 4);
    for (int c = 0; c < 2; ++c)
        EXPECT_FALSE(CIhmParamLdHorloge::IsCanalModifie(relus[c], canaux[c])) << c;
}

TEST_F(LdHorlogePageTest, ANewClockConfirmedWarnsOfEveryChannelAndStoresEightWeeklyEvents)
{
    CIhmParamLdHorloge page;
    Ouvre(page);
    EXPECT_EQ(Heure(page, CIhmParamLdHorloge::s_Ids[3].off)->text(), "00:00");
    // isVisibleTo tells whether a control would show along with its page; isVisible would be
    // false, since this page is never shown.
    EXPECT_TRUE(page.GetDlgItem(CIhmParamLdHorloge::s_Ids[2].lundi)->isVisibleTo(&page));
    EXPECT_FALSE(page.GetDlgItem(CIhmParamLdHorloge::s_Ids[2].jourOn)->isVisibleTo(&page));

    notes.answers = {platform::IDNO};
    EXPECT_FALSE(page.ValidateParams());
    ASSERT_EQ(notes.calls.size(), 1u);
    const std::string& liste = notes.calls[0].text;
    // The message is single-byte text, hence the one byte E9 for the accented letter.
    EXPECT_NE(liste.find("Canal A:ev\xE9nement ON incomplet.\nCanal A:ev\xE9nement OFF incomplet.\n"), std::string::npos);
    EXPECT_NE(liste.find("Canal D:ev\xE9nement OFF incomplet.\n\nVoulez continuer ?"), std::string::npos);
    EXPECT_EQ(notes.calls[0].style, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));

    notes.answers = {platform::IDYES};
    EXPECT_TRUE(page.ValidateParams());
    // Nothing was changed: no undo step for it.
    EXPECT_FALSE(page.IsModified());
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    page.StoreParams(*record);
    EXPECT_EQ(horloge->GetParamMot(1), 0u);
    // With no dated event the weekly count moves up to word 2, and the total is 3 + 8 * 5 = 43.
    EXPECT_EQ(horloge->GetParamMot(2), 8u);
    EXPECT_EQ(horloge->GetNbParamMots(), 43);
}

TEST_F(LdHorlogePageTest, AnHourPast23IsRefusedWithTheFocusOnItsField)
{
    CIhmParamLdHorloge page;
    Ouvre(page);
    page.show();
    page.activateWindow();
    // hasFocus is true only in the active window, so the last check depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    CIhmCtrlMaskEdit* on = Heure(page, CIhmParamLdHorloge::s_Ids[1].on);
    on->setText("25:00");
    EXPECT_FALSE(page.ValidateParams());
    // A single message: the refusal comes before the question about incomplete events that a new
    // clock raises.
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(notes.calls[0].text, "Le nombre d'heures doit \xEAtre compris entre 0 et 23");
    EXPECT_TRUE(on->hasFocus());
}

TEST_F(LdHorlogePageTest, OneDigitTypedCompletesTheTimeAndOnlyARealChangeCounts)
{
    // Channel A weekly on Tuesday with both events complete.
    SCanalHorloge canaux[4];
    horloge->GetPlages(canaux, 4);
    canaux[0].jours[1] = 1;
    canaux[0].bOn = canaux[0].bOff = 1;
    canaux[0].nHeureOff = 5;
    CIhmParamLdHorloge::StoreHorlogeCanaux(*horloge, canaux);

    CIhmParamLdHorloge page;
    Ouvre(page);
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_FALSE(page.IsModified());
    CIhmCtrlMaskEdit* on = Heure(page, CIhmParamLdHorloge::s_Ids[0].on);
    on->setText("__:__");
    on->setCursorPosition(0);
    // One digit in the tens place is completed to 10:00 and reaches m_Canaux at once, without
    // waiting for OK.
    QTest::keyClick(on, Qt::Key_1);
    EXPECT_EQ(on->text(), "10:00");
    EXPECT_EQ(page.m_Canaux[0].nHeureOn, 10);
    EXPECT_TRUE(page.IsModified());

    // In simulation the page shows the channels and changes nothing.
    document.mode = FCT_MODE_SIMULATION;
    CIhmParamLdHorloge simulation;
    Ouvre(simulation);
    EXPECT_FALSE(simulation.GetDlgItem(CIhmParamLdHorloge::s_Ids[0].on)->isEnabled());
    EXPECT_TRUE(simulation.GetDlgItem(CIhmParamLdHorloge::IDC_VERROU)->isEnabled());
    // The lock box can still be ticked in simulation, yet doing so must not mark the page as
    // modified.
    static_cast<QCheckBox*>(simulation.GetDlgItem(CIhmParamLdHorloge::IDC_VERROU))->setChecked(true);
    EXPECT_TRUE(simulation.ValidateParams());
    EXPECT_FALSE(simulation.IsModified());
}

TEST_F(LdHorlogePageTest, TheFourChannelsSideBySideFitACommonScreenWithTheSheetsButtons)
{
    // The sheet adds its tabs and its OK / Annuler column (about 200 pixels)
    // to the page: on a 1366-pixel-wide screen the page may take 1100.
    CIhmParamLdHorloge page;
    Ouvre(page);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_LE(page.sizeHint().width(), 1100);
    EXPECT_LE(page.minimumSizeHint().width(), 1100);
    // Every day box of every channel is still there to click.
    for (const auto& ids : CIhmParamLdHorloge::s_Ids)
        for (int d = 0; d < 7; ++d)
            EXPECT_TRUE(page.GetDlgItem(ids.lundi + d)->isVisible());
}

} // namespace
