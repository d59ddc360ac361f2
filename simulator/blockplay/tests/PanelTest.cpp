// The FBD front panel driven through its keys: the main screen, the menus in
// two languages, settings written from the screens and the FBD display screen.
#include <string>

#include "SimFixture.h"

namespace quarn::sim::test {
namespace {

enum Key : uint8_t { kEsc = 0x01, kOk = 0x02, kB = 0x04, kPlus = 0x08, kMinus = 0x10, kA = 0x20 };

class PanelTest : public SimTest {
protected:
    void BootWith(const ListAsm& prog = ListAsm(), int language = -1)
    {
        if (language >= 0)
            sim->SetU8("IS156_Langues", static_cast<uint32_t>(language), 2);
        Boot(prog);
        Advance(2);
    }
    void Press(uint8_t key)
    {
        sim->SetU8("IS147_ToucheSim", 0, key);
        Advance();
        sim->SetU8("IS147_ToucheSim", 0, 0);
        Advance();
    }
    void Hold(uint8_t key, int advances)
    {
        sim->SetU8("IS147_ToucheSim", 0, key);
        Advance(advances);
        sim->SetU8("IS147_ToucheSim", 0, 0);
        Advance();
    }
    void Stop()
    {
        sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() & ~1u));
        Advance(2);
    }
    std::string Line(unsigned l) const
    {
        const uint8_t* lcd = sim->Var("IS144_Ecran");
        return std::string(reinterpret_cast<const char*>(lcd + 18 * l), 18);
    }
    // Line l at a refresh where its blinking field at `pos` is shown.
    std::string Shown(unsigned l, unsigned pos)
    {
        for (int i = 0; i < 14 && Line(l)[pos] == ' '; ++i)
            Advance();
        return Line(l);
    }
    static std::string Pad(std::string s)
    {
        s.resize(18, ' ');
        return s;
    }
};

TEST_F(PanelTest, mainScreenShowsDateTimeStateAndInputs)
{
    sim->SetU8("IS131_Eeprom", 23, 4); // four inputs, two outputs
    sim->SetU8("IS131_Eeprom", 24, 2);
    BootWith();
    sim->SetU8("IS135_In_1_8", 0, 0x02);
    Advance();
    EXPECT_EQ(Line(0), std::string("MON     1\x82") + "34" + "      ");
    EXPECT_EQ(Line(1), "01 JAN 2001  00:00");
    EXPECT_EQ(Line(2), Pad("RUN"));
    EXPECT_EQ(Line(3), Pad("12"));
}

TEST_F(PanelTest, mainMenuInEnglishAndFrench)
{
    BootWith();
    Press(kOk);
    EXPECT_EQ(Line(0), Pad(">PARAMETERS"));
    EXPECT_EQ(Line(1), Pad(" RUN / STOP"));
    EXPECT_EQ(Line(3), Pad(" LANGUAGE") .substr(0, 17) + "\x1B"); // more lines below
    Press(kMinus);
    EXPECT_EQ(Line(0), Pad(" PARAMETERS"));
    EXPECT_EQ(Line(1), Pad(">RUN / STOP"));

    Reload();
    BootWith(ListAsm(), 0); // slot 0 holds the French texts
    Press(kOk);
    EXPECT_EQ(Line(0), Pad(">PARAMETRES"));
    Press(kEsc);
    EXPECT_EQ(Line(2), Pad("RUN"));
}

TEST_F(PanelTest, languageScreenPutsTheChosenLanguageInUse)
{
    BootWith();
    Press(kOk);
    for (int i = 0; i < 3; ++i)
        Press(kMinus);
    Press(kOk); // LANGUAGE
    EXPECT_EQ(Line(0), Pad(">ENGLISH"));
    EXPECT_EQ(Line(1), Pad(" FRANCAIS"));
    Press(kMinus);
    Press(kOk);
    EXPECT_EQ(sim->U8("IS156_Langues", 0), 2);
    EXPECT_EQ(Line(0), Pad(">PARAMETRES"));
    // Back in the language list the language in use is under the cursor.
    for (int i = 0; i < 3; ++i)
        Press(kMinus);
    Press(kOk);
    EXPECT_EQ(Line(1), Pad(">FRANCAIS"));
}

TEST_F(PanelTest, runStopScreenStopsTheModuleAndTheMainScreenReturns)
{
    BootWith();
    Press(kOk);
    Press(kMinus);
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("RUN / STOP"));
    EXPECT_EQ(Line(1), Pad(" RUN"));
    EXPECT_EQ(Line(2), Pad(">STOP"));
    Press(kOk);
    EXPECT_FALSE(Etat() & 1);
    EXPECT_EQ(Line(2), Pad("STOP"));
    // And started again from the STOP form of the menu.
    Press(kOk);
    Press(kMinus);
    Press(kOk);
    EXPECT_EQ(Line(2), Pad(">RUN"));
    Press(kOk);
    EXPECT_TRUE(Etat() & 1);
}

TEST_F(PanelTest, cycleAndWatchdogAreWrittenOnlyWhileStopped)
{
    BootWith();
    Stop();
    Press(kOk);
    Press(kMinus);
    Press(kMinus);
    Press(kOk); // CONFIGURATION: without a clock, three lines
    EXPECT_EQ(Line(0), Pad(">PASSWORD"));
    EXPECT_EQ(Line(2), Pad(" CYCLE & WATCHDOG"));
    EXPECT_EQ(Line(3), Pad(""));
    Press(kMinus);
    Press(kMinus);
    Press(kOk);
    Press(kA); // cycle 1 -> 2
    Press(kMinus);
    Press(kA); // INACTIVE -> ALARM
    EXPECT_EQ(Shown(0, 9), "CYCLE    02 x10mS ");
    Press(kPlus);
    EXPECT_EQ(Shown(2, 1), Pad(" ALARM"));
    Press(kOk);
    EXPECT_EQ(sim->U16("IS156_TableConf2", 210), 2);
    EXPECT_EQ(sim->U8("IS156_TableConf2", 212), 1);
}

TEST_F(PanelTest, heldKeyStepsTheValueFasterAfterFiveRepeats)
{
    BootWith();
    Stop();
    Press(kOk);
    Press(kMinus);
    Press(kMinus);
    Press(kOk);
    Press(kOk); // PASSWORD, value line
    // One press, then a repeat every fifth advance: four steps of 1, then 10.
    Hold(kA, 1 + 5 * 5);
    const std::string l = Shown(1, 12);
    EXPECT_EQ(l.substr(12, 4), "0015") << l;
    Press(kOk); // stored while stopped
    EXPECT_EQ(sim->U16("IS156_TableConf2", 206), 15);
}

TEST_F(PanelTest, fiveWrongPasswordsLockTheScreenForThirtyMinutes)
{
    sim->SetU16("IS156_TableConf2", 206, 7);
    BootWith();
    Stop();
    Press(kOk);
    Press(kMinus);
    Press(kMinus);
    Press(kOk);
    Press(kOk); // PASSWORD
    Press(kA);  // 0001: wrong
    for (int i = 0; i < 5; ++i)
        Press(kOk);
    EXPECT_EQ(sim->U8("IS185_Atelier"), 5);
    Advance();
    EXPECT_EQ(Line(3), Pad(">>> 30 MINUTES"));
    // Ten seconds per advance: the lock-out ends after thirty minutes.
    sim->SetU32("Coeff_Acceleration", 0, 1000);
    Advance(60);
    EXPECT_EQ(Line(3), Pad(">>> 20 MINUTES"));
    Advance(125);
    EXPECT_EQ(sim->U8("IS185_Atelier"), 0);
    EXPECT_EQ(sim->U16("IS156_TableConf2", 206), 7);
}

TEST_F(PanelTest, clockAndSummerTimeScreensWriteTheClockSettings)
{
    sim->SetU8("IS131_Eeprom", 28, 0x08); // a module with a clock
    BootWith();
    Stop();
    Press(kOk);
    Press(kMinus);
    Press(kMinus);
    Press(kOk); // CONFIGURATION: five lines with the clock
    Press(kMinus);
    Press(kMinus);
    Press(kOk); // CHANGE D/H
    Press(kA);  // day 1 -> 2
    Press(kOk);
    Advance(3);
    EXPECT_EQ(sim->U8("IS133_Horloge", 4), 2);
    EXPECT_EQ(sim->U8("IS133_Horloge", 3), 1); // Tuesday
    // The clock set in the menu reached the local time at the end of that
    // advance: day 146098 since 1601 is 2 January 2001.
    EXPECT_EQ(sim->U64("NanoHeureLocale") / (86400ull * 10'000'000), 146098u);
    Press(kMinus);
    Press(kMinus);
    Press(kMinus);
    Press(kOk); // CHANGE SUMM/WINT: EUROPE -> NO
    Press(kB);
    Press(kOk);
    const uint8_t* h = sim->Var("IS133_HeureEte");
    EXPECT_EQ(std::vector<uint8_t>(h, h + 6), (std::vector<uint8_t>{60, 0, 3, 5, 10, 5}));
}

TEST_F(PanelTest, memoryCartridgeScreenFollowsItsState)
{
    BootWith();
    Stop();
    Press(kOk);
    for (int i = 0; i < 3; ++i)
        Press(kMinus);
    Press(kOk); // TRANSFER: a cold start leaves the cartridge state at 0x20
    EXPECT_EQ(Line(0), Pad("TRANSFER"));
    EXPECT_EQ(Line(1), Pad(">MODULE > MEMORY"));
    EXPECT_EQ(Line(2), Pad(" MEMORY > MODULE"));
    Press(kOk);
    EXPECT_EQ(sim->U8("IS180_Cartouche"), 0x90);
    sim->SetU8("IS180_Cartouche", 0, 0x05); // back in the menu: no cartridge now
    for (int i = 0; i < 3; ++i)
        Press(kMinus);
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("MEMORY"));
    EXPECT_EQ(Line(1), Pad("MISSING"));
}

TEST_F(PanelTest, versionScreenStepsThroughTheExtensions)
{
    sim->SetBytes("IS131_Eeprom", 20, {1, 2, 3});
    sim->SetU8("IS131_Eeprom", 70, 2);
    const std::string name = "LINKMODULE";
    sim->SetBytes("IS131_Eeprom", 71, std::vector<uint8_t>(name.begin(), name.end()));
    sim->SetBytes("IS131_Eeprom", 83, {4, 5});
    BootWith();
    Press(kOk);
    Press(kMinus);
    Press(kMinus);
    Press(kOk); // VERSION (RUN form)
    EXPECT_EQ(Line(0), "HARDWARE     0012 ");
    EXPECT_EQ(Line(1), "FIRMWARE     0203 ");
    Press(kMinus);
    EXPECT_EQ(Line(0), Pad("EXT 1"));
    EXPECT_EQ(Line(1), Pad("LINKMODULE"));
    EXPECT_EQ(Line(2), "FIRMWARE     0405 ");
    Press(kMinus); // no second extension: back to the module
    EXPECT_EQ(Line(0), "HARDWARE     0012 ");
}

TEST_F(PanelTest, faultScreenShowsAndClearsTheError)
{
    BootWith();
    sim->SetU8("IS175_Erreur", 0, 0x45);
    Advance();
    Press(kOk);
    for (int i = 0; i < 4; ++i)
        Press(kMinus);
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("FAULT"));
    EXPECT_EQ(Line(1), Pad("ERROR     005"));
    Press(kOk);
    EXPECT_EQ(sim->U8("IS175_Erreur"), 0);
}

TEST_F(PanelTest, camPatternEditedBitByBit)
{
    ListAsm prog;
    prog.Fn(82, {Bit(20), Bit(21), Bit(22), Bit(30), Bit(31), Bit(32), Bit(33), Bit(34), Bit(35), Bit(36), Bit(37),
                 Addr(Mots(0)), Bit(5), Bit(6), Addr(Param(0))});
    SetParam(0, {0, 3, 0x01, 0x02, 0x04});
    BootWith(prog);
    Press(kOk);
    Press(kOk); // PARAMETERS
    EXPECT_EQ(Shown(0, 3), Pad("No 001"));
    EXPECT_EQ(Line(1), Pad("CAM BLOC"));
    EXPECT_EQ(Line(2), Pad("STEP= 01"));
    Press(kMinus);
    Press(kMinus); // output 1 of step 1, at the bottom of the scrolled list
    EXPECT_EQ(Shown(3, 2), Pad("1 ON").substr(0, 17) + "\x1B");
    EXPECT_EQ(Line(0), Pad("CAM BLOC").substr(0, 17) + "\x1A");
    Press(kA);
    Advance(2);
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 2), 0x00);
    Press(kPlus);
    Press(kA); // step 2
    Press(kMinus);
    Press(kMinus);
    EXPECT_EQ(Shown(3, 2), Pad("2 ON").substr(0, 17) + "\x1B");
    EXPECT_EQ(Line(2), Pad("1 OFF"));
}

TEST_F(PanelTest, timeSwitchEventsEditedFieldByField)
{
    ListAsm prog;
    prog.Fn(29, {Bit(20), Addr(Param(0x40))});
    // One dated event {on, 2005, March, 14, 08:30}, one weekly event.
    SetParam(0x40, {0, 1, 0x40, 5, 3, 14, 8, 30, 1, 0x00, 0x1F, 0x7F, 18, 0});
    BootWith(prog);
    Press(kOk);
    Press(kOk);
    EXPECT_EQ(Line(1), Pad("TIME PROG"));
    EXPECT_EQ(Line(2), Pad("N= 01"));
    EXPECT_EQ(Line(3), Pad(" ON").substr(0, 17) + "\x1B");
    Press(kMinus);
    Press(kMinus);
    Press(kMinus); // the year
    Press(kA);
    Advance(2);
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x43), 6);
    // The second event is the weekly one.
    Press(kPlus);
    Press(kPlus);
    Press(kA);
    Press(kMinus);
    Press(kMinus); // the week mask
    Press(kB);
    Advance(2);
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x40 + 10), 0x1E);
}

TEST_F(PanelTest, fbdDisplayScreenRegistersAtMostThirtyTwoBlocks)
{
    // Forty enabled display blocks of three lines each: the table of active
    // blocks holds the first 32 and nothing is written past it.
    ListAsm prog;
    for (int i = 0; i < 40; ++i)
        prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(0))});
    SetParam(0, {2, 0, 0});
    SetB(20, true);
    BootWith(prog);
    Press(kEsc | kOk);
    Advance(2);
    EXPECT_EQ(sim->U8("Compteur_FBD_Display"), 32);
    for (uint32_t k : {0u, 31u})
        EXPECT_EQ(sim->U32("TabDisplayActif", 4 * k), kSimBaseProg + 15 * k + 3) << k;
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(PanelTest, fbdDisplayBlockWhoseDescriptionLiesOutsideMemoryStopsTheWalk)
{
    // Shown on the display screen, the block reads its description: an
    // address outside every area stops the walk at that block.
    ListAsm prog;
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(0xFFFFFFF0)}).Fn(39, {Bit(5)});
    SetB(20, true);
    BootWith(prog);
    EXPECT_TRUE(B(5));
    EXPECT_EQ(Erreur(), 0);
    Press(kEsc | kOk);
    EXPECT_EQ(Erreur(), 180);
    EXPECT_EQ(sim->U32("Index"), kSimBaseProg + 3 + 12); // just past the display block's operands
    sim->SetU8("IS175_Erreur", 0, 0); // keep the fixture's check quiet
}

TEST_F(PanelTest, fbdDisplayScreenShowsTheRegisteredBlocks)
{
    ListAsm prog;
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(0))});
    SetParam(0, {8, 0, 0});
    BootWith(prog);
    Press(kEsc | kOk);
    EXPECT_EQ(Line(0), Pad("NO FBD DISPLAY"));
    SetB(20, true);
    SetW(0, 1234);
    Advance(2);
    EXPECT_EQ(Line(0), Pad("FBD: 01"));
    EXPECT_EQ(Line(1), Pad("+01234"));
    Press(kEsc | kOk);
    EXPECT_EQ(Line(2), Pad("RUN"));
}

TEST_F(PanelTest, fbdDisplayNumberEditedWithinItsLimitsAndStoredOnOk)
{
    // A changeable number (kind 0x88) limited to 0..200 on word 0, then a
    // number the keys may not change on word 2.
    ListAsm prog;
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(0))});
    prog.Fn(7, {Bit(20), Addr(Mots(2)), Bit(3), Addr(Param(16))});
    SetParam(0, {0x88, 0, 0, 0, 0, 200, 0, 0});
    SetParam(16, {0x08, 0, 0, 0, 0x80, 0xFF, 0x7F, 0});
    SetB(20, true);
    SetW(0, 10);
    SetW(2, 7);
    BootWith(prog);
    Press(kEsc | kOk);
    Advance(2);
    Press(kA);
    Press(kA);
    EXPECT_EQ(W(0), 10); // nothing written before OK
    EXPECT_EQ(Shown(1, 1), Pad("+00012"));
    Press(kOk);
    EXPECT_EQ(W(0), 12);
    // Lowering beneath the lower limit gives the upper one.
    for (int i = 0; i < 13; ++i)
        Press(kB);
    Press(kOk);
    EXPECT_EQ(W(0), 200);
    // The next block's value cannot be changed from the keys.
    Press(kMinus);
    EXPECT_EQ(Line(0), Pad("FBD: 02"));
    Press(kA);
    Press(kOk);
    EXPECT_EQ(W(2), 7);
    EXPECT_EQ(Line(1), Pad("+00007"));
    // In program-input form the keys leave the values alone.
    Press(kPlus);
    Press(kEsc | kB);
    Press(kA);
    Press(kOk);
    EXPECT_EQ(W(0), 200);
}

TEST_F(PanelTest, fbdDisplayScreenIconsTellEditableFieldsAndKeysGivenToTheProgram)
{
    // A number the keys may change, then one they may not.
    ListAsm prog;
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(0))});
    prog.Fn(7, {Bit(20), Addr(Mots(2)), Bit(3), Addr(Param(16))});
    prog.Fn(51, {Bit(30)});
    SetParam(0, {0x88, 0, 0, 0, 0, 200, 0, 0});
    SetParam(16, {0x08, 0, 0, 0, 0x80, 0xFF, 0x7F, 0});
    SetB(20, true);
    sim->SetU8("IS156_TableConf2", 204, 0x10); // key-use icons on
    BootWith(prog);
    Press(kEsc | kOk);
    Advance(2);
    constexpr uint32_t kEdition = (1u << 0) | (1u << 9) | (1u << 13) | (1u << 21);
    constexpr uint32_t kTouches = (1u << 17) | (1u << 19) | (1u << 20) | (1u << 22);
    const auto icones = [&] { return sim->U32("IS144_Icone") & (kEdition | kTouches | (1u << 1)); };
    // A field the keys change: the editing icons.
    EXPECT_EQ(icones(), kEdition);
    // One they may not change: nothing but the program's key-use icons.
    Press(kMinus);
    EXPECT_EQ(icones(), 1u << 1);
    // The keys given to the program: the key icons, 20 for a fixed field,
    // 22 for a field the keys could change.
    Press(kEsc | kB);
    EXPECT_EQ(icones(), (1u << 17) | (1u << 19) | (1u << 20));
    Press(kEsc | kB);
    Press(kPlus);
    Press(kEsc | kB);
    EXPECT_EQ(icones(), (1u << 17) | (1u << 19) | (1u << 22));
    // Back on the main screen the menu rules apply again.
    Press(kEsc | kOk);
    EXPECT_EQ(icones() & kEdition, 0u);
}

TEST_F(PanelTest, fbdDisplayClockFieldsEditTheClockAndTheDrift)
{
    // The time (two fields), the date (three) and the drift (one), all changeable.
    ListAsm prog;
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(0))});
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(8))});
    prog.Fn(7, {Bit(20), Addr(Mots(0)), Bit(3), Addr(Param(16))});
    SetParam(0, {0x81});
    SetParam(8, {0x82});
    SetParam(16, {0x84});
    SetB(20, true);
    BootWith(prog);
    Press(kEsc | kOk);
    Advance(2);
    EXPECT_EQ(Shown(1, 0), Pad("00:00"));
    Press(kB); // the hour wraps to 23
    Press(kOk);
    EXPECT_EQ(sim->U8("IS133_Horloge", 2), 23);
    Press(kMinus); // the minute
    Press(kA);
    Press(kA);
    Press(kMinus); // leaving the field stores it
    EXPECT_EQ(sim->U8("IS133_Horloge", 1), 2);
    EXPECT_EQ(Line(0), Pad("FBD: 02"));
    // The day is limited by the month: 1 January lowered gives the 31st.
    Press(kB);
    Press(kOk);
    EXPECT_EQ(sim->U8("IS133_Horloge", 4), 31);
    EXPECT_EQ(sim->U8("IS133_Horloge", 3), 2); // 31 January 2001 is a Wednesday
    Press(kMinus);
    Press(kMinus); // the year
    Press(kA);
    Press(kOk);
    EXPECT_EQ(sim->U8("IS133_Horloge", 6), 2);
    Press(kMinus); // the drift, -31..31
    Press(kB);
    Press(kB);
    Press(kOk);
    EXPECT_EQ(static_cast<int8_t>(sim->U8("IS133_Derive")), -2);
    EXPECT_EQ(Shown(1, 0), Pad("-02"));
}

} // namespace
} // namespace quarn::sim::test
