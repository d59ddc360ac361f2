// The ladder front panel through its keys: first screen, status screen, main
// and configuration menus, settings screens, the rung screen in both forms,
// the rung editor, the element parameter screens and the text display.
#include <array>

#include "RungFixture.h"

using quarn::fbdasm::Imm16;

namespace quarn::sim::test {
namespace {

constexpr uint16_t kWire = 1;
constexpr uint16_t kQ1Coil = 11;
constexpr uint16_t kT1Command = 31;

class LadderPanelTest : public RungTest {
protected:
    // Row 0: I1 and four wires to the coil of Q1; row 1: I2 to the command
    // coil of T1; rows 2-5 empty.
    static Grid StandardGrid()
    {
        Grid g(6);
        g.Put(0, 0, InputItem(0));
        for (unsigned c = 1; c < 5; ++c)
            g.Put(0, c, kWire).Put(1, c, kWire);
        g.Put(0, 5, kQ1Coil).Put(1, 0, InputItem(1)).Put(1, 5, kT1Command);
        return g;
    }
    // The timer T1 with its presets in the parameter area: PA at 0x100, PB at
    // 0x102, time base at 0x104 (0.1 s), parameter record at 0x200 (mode 1).
    static ListAsm TimerElement()
    {
        ListAsm l;
        l.Fn(153,
             {Bit(31), Bit(32), Bit(30), Addr(Mots(0)), Addr(Mots(2)), Addr(Param(0x100)), Addr(Param(0x102)),
              Addr(Param(0x104)), Bit(7), Addr(Mots(10)), Addr(Mots(12)), Bit(8), Bit(9), Addr(Param(0x200))},
             ElementNumber('T', 0));
        return l;
    }
    void BootStandard(int language = 1)
    {
        SetParam(0x100, {50, 0, 0, 0, 2, 0});
        SetParam(0x200, {1, 1, 0});
        Boot(StandardGrid().Table(StandardFamilies()), TimerElement(), language);
        Advance(2);
    }
    std::string Shown(unsigned l, unsigned pos, uint8_t hidden)
    {
        for (int i = 0; i < 14 && static_cast<uint8_t>(Line(l)[pos]) == hidden; ++i)
            Advance();
        return Line(l);
    }
    static std::string Pad(std::string s)
    {
        s.resize(18, ' ');
        return s;
    }
    // An analogue comparator A1 (items 50-51 in its own family), alone in the
    // list, on a grid row of its own: its hysteresis and reference words at
    // 0x110 and 0x112 and its record (operator, channels, lock) at 0x210.
    void BootAnalogue(const std::vector<uint8_t>& words, const std::vector<uint8_t>& record)
    {
        std::vector<Family> fams = StandardFamilies();
        fams.push_back({'A', 'a', 2, '1', 50, {}});
        Grid g = StandardGrid();
        g.Put(2, 0, 50).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire).Put(2, 5, kQ1Coil);
        ListAsm elements;
        elements.Fn(151, {Bit(50), Addr(Mots(0)), Addr(Mots(2)), Addr(Param(0x110)), Addr(Param(0x112)),
                          Addr(Param(0x210))},
                    ElementNumber('A', 0));
        SetParam(0x110, words);
        SetParam(0x210, record);
        Boot(g.Table(fams), elements);
    }
    // From the status screen in STOP: the main menu's line n, confirmed.
    void MainMenuLine(unsigned n)
    {
        Press(kOk);
        for (unsigned i = 0; i < n; ++i)
            Press(kMinus);
        Press(kOk);
    }
};

TEST_F(LadderPanelTest, firstScreenIsTheLanguageMenuWhenNoLanguageIsInUse)
{
    Boot(StandardGrid().Table(StandardFamilies()), TimerElement(), -1);
    Advance(2);
    EXPECT_EQ(Line(0), Pad(">ENGLISH"));
    Press(kMinus);
    Press(kOk);
    EXPECT_EQ(sim->U8("IS156_Langues", 0), 2);
    EXPECT_EQ(Line(1), Pad("         RUN  LD"));
}

TEST_F(LadderPanelTest, inputFromTheWorkshopEditsTheRungsDirectly)
{
    // With the workshop's input flag the module stays stopped, the first
    // screen is the rung editor and every refresh writes the grid back.
    sim->SetU8("FlagSaisieQuarn", 0, 1);
    BootStandard();
    EXPECT_FALSE(Etat() & 1);
    EXPECT_EQ(Shown(0, 0, 215), std::string("I1-------------\xFAQ1"));
    Press(kMinus);
    Press(kMinus);
    Press(kB);
    Press(kB);
    Press(kEsc | kA);
    EXPECT_EQ(TableCell(2, 0) & 0x3FF, kWire);
    Press(kOk); // OK stays on the editor
    EXPECT_EQ(Shown(0, 0, 215), std::string("I1-------------\xFAQ1"));
}

TEST_F(LadderPanelTest, statusScreenAndMainMenusInTwoLanguages)
{
    BootStandard();
    EXPECT_EQ(Line(1), Pad("         RUN  LD"));
    EXPECT_EQ(Line(2), Pad("")); // no clock: no date and time
    Press(kOk);
    EXPECT_EQ(Line(0), Pad(">MONITORING"));
    EXPECT_EQ(Line(1), Pad(" PARAMETER"));
    EXPECT_EQ(Line(3), Pad(" VERSION").substr(0, 17) + "\x1B");
    Press(kEsc);
    Stop();
    EXPECT_EQ(Line(1), Pad("         STOP LD"));
    Press(kOk);
    EXPECT_EQ(Line(0), Pad(">PROGRAMMING"));

    Reload();
    sim->SetU8("IS156_Langues", 1, 1);
    BootStandard(0); // French
    Stop();
    Press(kOk);
    EXPECT_EQ(Line(0), Pad(">PROGRAMMATION"));
    EXPECT_EQ(Line(1), Pad(" PARAMETRE"));
    for (int i = 0; i < 4; ++i)
        Press(kMinus);
    EXPECT_EQ(Line(3), Pad(">EFFACER PROG").substr(0, 17) + "\x1B");
    EXPECT_EQ(Line(0)[17], '\x1A'); // lines above and below the four shown
}

TEST_F(LadderPanelTest, zKeysSettingWritesTheHighNibble)
{
    const struct {
        uint8_t before;
        uint8_t move; // 0: the choice stays on the stored setting
        uint8_t after;
    } cases[] = {{0x05, kPlus, 0x15}, {0x25, 0, 0x05}, {0x15, kMinus, 0x05}};
    for (const auto& c : cases) {
        Reload();
        sim->SetU8("IS156_TableConf2", 204, c.before);
        BootStandard();
        Stop();
        MainMenuLine(3); // CONFIGURATION: four lines without a clock
        EXPECT_EQ(Line(2), Pad(" Zx KEYS"));
        EXPECT_EQ(Line(3), Pad(" CYCLE & WATCHDOG"));
        Press(kMinus);
        Press(kMinus);
        Press(kOk);
        EXPECT_EQ(Line(0), Pad("Zx = KEYS?"));
        if (c.move != 0)
            Press(c.move);
        Press(kOk);
        EXPECT_EQ(sim->U8("IS156_TableConf2", 204), c.after);
    }
}

TEST_F(LadderPanelTest, configurationMenuEndsWithModbusForTheLinkExtension)
{
    sim->SetU8("IS131_Eeprom", 70, 2);
    sim->SetU8("IS131_Eeprom", 28, 0x08); // with a clock: six lines and the seventh
    BootStandard();
    Stop();
    MainMenuLine(3);
    for (int i = 0; i < 6; ++i)
        Press(kMinus);
    EXPECT_EQ(Line(3), Pad(">INIT. MODBUS"));
    EXPECT_EQ(Line(2), Pad(" CYCLE & WATCHDOG"));
}

TEST_F(LadderPanelTest, protectedLinesAskForThePassword)
{
    sim->SetU16("IS156_TableConf2", 206, 3);
    BootStandard();
    Stop();
    MainMenuLine(6); // VERSION is not protected
    EXPECT_EQ(Line(0).substr(0, 8), "HARDWARE");
    Press(kOk); // back in the menu, on VERSION
    for (int i = 0; i < 6; ++i)
        Press(kPlus);
    Press(kOk); // PROGRAMMING is
    EXPECT_EQ(Line(0), Pad("PASSWORD"));
    Press(kA);
    Press(kA);
    Press(kA);
    Press(kOk);
    // The right password opens the rung screen and keeps the password.
    EXPECT_EQ(sim->U16("IS156_TableConf2", 206), 3);
    EXPECT_EQ(Shown(0, 0, 215), std::string("I1-------------\xFAQ1"));
}

TEST_F(LadderPanelTest, inRunParameterIsProtectedAndRunStopIsNot)
{
    sim->SetU16("IS156_TableConf2", 206, 3);
    BootStandard();
    MainMenuLine(2);
    EXPECT_EQ(Line(0), Pad("RUN / STOP"));
    Press(kEsc);
    Press(kPlus);
    Press(kOk); // PARAMETER
    EXPECT_EQ(Line(0), Pad("PASSWORD"));
    Press(kEsc); // no entry: back in the menu, nothing granted
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("PASSWORD"));
}

TEST_F(LadderPanelTest, clearProgEmptiesTheRungsAndResetsTheSettings)
{
    sim->SetBytes("IS156_TableConf2", 206, {2, 0, 0x77, 0x66, 5, 0, 2, 0x44, 1});
    BootStandard();
    sim->SetU8("IS156_TableConf2", 212, 2);
    Stop();
    MainMenuLine(4); // protected: the password first
    EXPECT_EQ(Line(0), Pad("PASSWORD"));
    Press(kA);
    Press(kA);
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("CLEAR PROG"));
    EXPECT_EQ(Line(2), Pad(">NO"));
    Press(kPlus);
    Press(kOk);
    for (unsigned r = 0; r < 6; ++r)
        for (unsigned c = 0; c < 6; ++c)
            EXPECT_EQ(TableCell(r, c), 0) << r << "," << c;
    EXPECT_EQ(sim->U8("IS162_ParamNormal", kTableAt + 1), 4); // the records stay
    EXPECT_EQ(sim->U8("IS162_ParamNormal", kTableAt + 2 + 72), 'I');
    const uint8_t* conf = sim->Var("IS156_TableConf2");
    EXPECT_EQ(std::vector<uint8_t>(conf + 206, conf + 215),
              (std::vector<uint8_t>{0, 0, 0x77, 0x66, 1, 0, 0, 0x44, 2}));
}

TEST_F(LadderPanelTest, monitoringShowsTheLiveStates)
{
    BootStandard();
    SetB(InputItem(0), true);
    Advance();
    MainMenuLine(0); // MONITORING in RUN
    const std::string l0 = Shown(0, 0, 215);
    EXPECT_EQ(l0, std::string("I\x81-------------\xFAQ\x81"));
    EXPECT_EQ(Line(1), std::string("I2-------------TT1"));
    EXPECT_EQ(Line(2), Pad("LINE  3"));
    // The rung screen keeps its text through the clock phase, and OK leaves it.
    Press(kOk);
    EXPECT_EQ(Line(1), Pad("         RUN  LD"));
}

TEST_F(LadderPanelTest, editorDrawsWiresAndWritesTheGridBackOnConfirmation)
{
    BootStandard();
    Stop();
    MainMenuLine(0); // PROGRAMMING
    EXPECT_EQ(Shown(0, 0, 215).substr(0, 3), "I1-");
    // The cursor's own line carries no label in the editing form.
    EXPECT_EQ(Line(2), Pad("LINE  3"));
    Press(kMinus);
    Press(kMinus); // line 2: an empty row
    Press(kB);
    Press(kB); // junction of cell 0
    Press(kEsc | kA);
    EXPECT_EQ(CopyCell(2, 0) & 0x3FF, kWire);
    Press(kEsc | kB);
    EXPECT_EQ(CopyCell(2, 1) & 0x3FF, kWire);
    EXPECT_EQ(TableCell(2, 0), 0); // only the working copy so far
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("CONFIRM CHANGES ?"));
    Press(kOk); // YES
    EXPECT_EQ(TableCell(2, 0) & 0x3FF, kWire);
    EXPECT_EQ(TableCell(2, 1) & 0x3FF, kWire);
    EXPECT_EQ(Line(0), Pad(">PROGRAMMING"));
}

TEST_F(LadderPanelTest, editorNegatesAContactAndStepsItsNumber)
{
    BootStandard();
    Stop();
    MainMenuLine(0);
    Press(kEsc | kPlus); // letter of I1: i1
    EXPECT_EQ(CopyCell(0, 0) & 0x7FF, InputItem(0) | 0x400);
    Press(kB); // number position
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(0, 0) & 0x7FF, InputItem(1) | 0x400);
    EXPECT_EQ(Shown(0, 0, 215).substr(0, 2), "i2");
}

TEST_F(LadderPanelTest, editorDeletesARowAfterConfirmation)
{
    BootStandard();
    Stop();
    MainMenuLine(0);
    for (int i = 0; i < 3; ++i)
        Press(kMinus);
    Press(kB);
    Press(kB);
    Press(kEsc | kA); // a wire in row 3
    EXPECT_EQ(CopyCell(3, 0) & 0x3FF, kWire);
    Press(kPlus); // the empty junction of row 2: ESC and OK asks to delete the row
    Press(kEsc | kOk);
    EXPECT_EQ(Line(0), Pad("CONFIRM CHANGES ?"));
    Press(kOk); // YES: the rows below move up
    EXPECT_EQ(CopyCell(2, 0) & 0x3FF, kWire);
    EXPECT_EQ(CopyCell(3, 0), 0);
    Press(kPlus);
    Press(kPlus);
    Press(kA);
    Press(kA); // on the letter of I1: ESC and OK erases the cell
    Press(kEsc | kOk);
    EXPECT_EQ(CopyCell(0, 0) & 0x3FF, 0);
}

TEST_F(LadderPanelTest, timerPresetChangedFromTheParameterScreen)
{
    BootStandard();
    Stop();
    MainMenuLine(1); // PARAMETER: the first element with a screen, T1
    // The table's cells: the rung picture of type 1 at column 4 beside the
    // coils T1 and R1, the type at line 0 column 14, the base at line 1
    // column 15; line 3 the lock mark (unlocked), "A=" and preset A at
    // column 3, "B=" at column 10. Not retained (retain byte 1): no mark.
    EXPECT_EQ(Shown(0, 14, ' '), "T1  \xC4\xC1\xC3\xC3\xC3\xC3L\xC4  A   "); // type 1
    EXPECT_EQ(Line(1), "T1  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4   S  ");      // base 2: tenths
    EXPECT_EQ(Line(2), "R1  \xC4\x13\x12\xC3\xC3\xC3L\xC4      ");
    EXPECT_EQ(Line(3), "\x8A" "A=005.0  B=000.0 ");
    Press(kMinus);
    Press(kMinus); // preset A
    Press(kA);
    Press(kA);
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("CONFIRM CHANGES ?"));
    Press(kOk); // YES
    EXPECT_EQ(sim->U16("IS162_ParamNormal", 0x100), 52);
    EXPECT_EQ(Shown(3, 3, ' '), "\x8A" "A=005.2  B=000.0 ");
    // Another time base shown: the presets take its form at once.
    Press(kPlus);
    Press(kA); // "M:S"
    EXPECT_EQ(Shown(1, 15, ' ').substr(15), "M:S");
    EXPECT_EQ(Line(3), "\x8A" "A=00:52  B=00:00 ");
    Press(kB); // back to "S": nothing to store
    EXPECT_EQ(Line(3), "\x8A" "A=005.2  B=000.0 ");
    // OK without a change leaves the screen.
    Press(kOk);
    EXPECT_EQ(Line(1), Pad(">PARAMETER"));
}

TEST_F(LadderPanelTest, textCursorAndElementLineIcons)
{
    BootStandard();
    sim->SetU8("IS144_LenCur", 0, 3);
    sim->SetU8("IS144_PosCur", 0, 0x80 | 20);
    bool blockShown = false;
    for (int i = 0; i < 10 && !blockShown; ++i) {
        Advance();
        blockShown = Line(1).substr(2, 3) == "\x80\x80\x80";
    }
    EXPECT_TRUE(blockShown);
    sim->SetU8("IS144_LenCur", 0, 0);
    Stop();
    MainMenuLine(1);
    Press(kPlus); // the element line
    Advance();
    EXPECT_EQ(sim->U32("IS144_Icone") & 0x208801u, 0x208801u);
}

TEST_F(LadderPanelTest, runFormShowsTheTimersCurrentValue)
{
    BootStandard();
    SetB(InputItem(1), true); // I2 drives the command coil of T1
    Advance(100);
    MainMenuLine(1);
    // "TIMER" and "t=" with the value in tenths of a second, "ddd.d", in
    // the picture's place.
    EXPECT_EQ(Line(0).substr(0, 9), "T1  TIMER");
    auto tenths = [](const std::string& l) { return std::stoi(l.substr(6, 3)) * 10 + (l[10] - '0'); };
    const std::string l1 = Line(1);
    EXPECT_EQ(l1.substr(0, 6), "T1  t=");
    EXPECT_EQ(l1[9], '.');
    EXPECT_EQ(l1.substr(11), "    S  ");
    const int before = tenths(l1);
    EXPECT_GE(before, 8);
    Advance(50);
    EXPECT_GT(tenths(Line(1)), before);
    // Value B with "VB=" below it, still 0 while A runs.
    EXPECT_EQ(Line(2), Pad("R1  VB=000.0"));
}

TEST_F(LadderPanelTest, runFormOfTheAnalogueComparatorShowsItsCurrentValues)
{
    // A1 compares channel 2 (x1, AnaIn byte 0) with the reference (x2 "R").
    BootAnalogue({0, 0, 102, 0}, {3, 2, 255, 0, 0});
    sim->SetU8("AnaIn", 0, 255);
    Advance(2);
    MainMenuLine(1);
    // The current values after "=" at the end of lines 2 and 3.
    EXPECT_EQ(Shown(0, 15, ' '), "A1  ANALOG     3 \x8A");
    EXPECT_EQ(Line(1), Pad("   x1=x2"));
    EXPECT_EQ(Line(2), " R=3.9  x1=Ib =9.9");
    EXPECT_EQ(Line(3), " H=0.0  x2=R  =3.9");
}

TEST_F(LadderPanelTest, zKeyContactInUseLightsItsKeyIcon)
{
    // Z2 (the second Z key) in the grid, its contact element in the list.
    std::vector<Family> fams = StandardFamilies();
    fams.push_back({'Z', 'z', 4, '1', 100, {}});
    Grid g = StandardGrid();
    g.Put(2, 0, 101).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire).Put(2, 5, kQ1Coil);
    ListAsm elements;
    elements.Fn(162, {Bit(101), Addr(Param(0x220))}, ElementNumber('Z', 1));
    SetParam(0x220, {0x10});
    sim->SetU8("IS156_TableConf2", 204, 0x10);
    Boot(g.Table(fams), elements);
    Advance(3);
    const uint32_t icons = sim->U32("IS144_Icone");
    EXPECT_TRUE(icons & (1u << 10)) << std::hex << icons;
    EXPECT_FALSE(icons & (1u << 1));
    // The arrow key reaches the contact on the status screen.
    sim->SetU8("IS147_ToucheSim", 0, 0x10);
    Advance();
    EXPECT_TRUE(B(101));
}

TEST_F(LadderPanelTest, zKeyIconGoesOutWhenTheProgramRewritesItsFamilyWithinAnAdvance)
{
    // As above, and a one-second clock that, once it turns after 50 cycles,
    // has a multiplexer write 0 over the letters of the Z family record: the
    // contact is then no longer in use, and the cycles of the same advance
    // show it, with no entry call between them.
    std::vector<Family> fams = StandardFamilies();
    fams.push_back({'Z', 'z', 4, '1', 100, {}});
    Grid g = StandardGrid();
    g.Put(2, 0, 101).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire).Put(2, 5, kQ1Coil);
    const std::vector<uint8_t> table = g.Table(fams);
    const uint32_t zRecord = kTableAt + static_cast<uint32_t>(table.size()) - 7;
    ListAsm elements;
    elements.Fn(162, {Bit(101), Addr(Param(0x220))}, ElementNumber('Z', 1));
    elements.Fn(50, {Bit(150), Addr(Mots(0x20))}, 0x0101);
    elements.Fn(58, {Bit(150), Addr(Mots(0x10)), Addr(Mots(0x12)), Addr(Param(zRecord))}, 0x0102);
    SetParam(0x220, {0x10});
    sim->SetU8("IS156_TableConf2", 204, 0x10);
    Boot(table, elements);
    sim->SetBytes("IS161_Mots", 0x10, {'Z', 'z', 0, 0});
    Advance(3);
    ASSERT_EQ(sim->U8("IS162_ParamNormal", zRecord), 'Z');
    EXPECT_TRUE(sim->U32("IS144_Icone") & (1u << 10));
    sim->SetU32("Coeff_Acceleration", 0, 60);
    Advance();
    ASSERT_TRUE(B(150));
    ASSERT_EQ(sim->U8("IS162_ParamNormal", zRecord), 0);
    EXPECT_FALSE(sim->U32("IS144_Icone") & (1u << 10)) << std::hex << sim->U32("IS144_Icone");
}

TEST_F(LadderPanelTest, clockProgramsInTheirWeeklyAndDatedForms)
{
    std::vector<Family> fams = StandardFamilies();
    fams.push_back({'H', 'h', 4, '1', 120, {}});
    Grid g = StandardGrid();
    g.Put(2, 0, 120).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire).Put(2, 5, kQ1Coil);
    ListAsm elements;
    elements.Fn(155, {Bit(120), Addr(Param(0x240))}, ElementNumber('H', 0));
    // Program B: a dated pair, 1 June 08:00 to 31 August 20:00; program A:
    // a weekly pair, Monday to Friday 08:00 to 17:30.
    SetParam(0x240, {0, 2, 0x42, 0, 6, 1, 8, 0, 0x02, 0, 8, 31, 20, 0,
                     2, 0x40, 0, 0x1F, 8, 0, 0x00, 0, 0x1F, 17, 30});
    Boot(g.Table(fams), elements);
    Advance(2);
    Stop();
    MainMenuLine(1);
    // The program, its form and the lock on line 0; the day marks; "ON"
    // and "OFF" at "H:M".
    EXPECT_EQ(Shown(0, 3, ' '), "H1 A D/W         \x8A");
    EXPECT_EQ(Line(1), Pad("    01234--"));
    EXPECT_EQ(Line(2), Pad("ON  08:00"));
    EXPECT_EQ(Line(3), Pad("OFF 17:30"));
    Press(kMinus); // the day marks, on Monday
    // Only the day under the cursor blinks.
    bool monday = false;
    bool others = true;
    for (int i = 0; i < 14; ++i) {
        Advance();
        monday = monday || Line(1)[4] == ' ';
        others = others && Line(1).substr(5, 6) == "1234--";
    }
    EXPECT_TRUE(monday);
    EXPECT_TRUE(others);
    for (int i = 0; i < 5; ++i)
        Press(kMinus); // on to Saturday
    Press(kA);
    Press(kOk);
    Press(kOk); // YES
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x240 + 17), 0x3F);
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x240 + 22), 0x3F);
    // Program B shows its dated pair: back through the day marks to the
    // program line.
    for (int i = 0; i < 6; ++i)
        Press(kPlus);
    Press(kA);
    EXPECT_EQ(Shown(0, 3, ' '), "H1 B D/M         \x8A");
    EXPECT_EQ(Line(1), Pad("BEG01/06 END31/08"));
    EXPECT_EQ(Line(2), Pad("ON  08:00"));
    EXPECT_EQ(Line(3), Pad("OFF 20:00"));
}

TEST_F(LadderPanelTest, analogueValuesAreShownOnTheZeroTo99Scale)
{
    BootAnalogue({0, 0, 0, 0}, {3, 255, 2, 0, 0});
    Advance(2);
    Stop();
    MainMenuLine(1);
    EXPECT_EQ(Shown(0, 15, ' '), "A1  ANALOG     3 \x8A");
    EXPECT_EQ(Line(1), Pad("   x1=x2"));
    Press(kMinus); // reference value: 0 -> 1
    Press(kA);
    Press(kMinus); // x1's channel, then the hysteresis: 0 -> 99 (lowering wraps)
    Press(kMinus);
    Press(kB);
    EXPECT_EQ(Line(2), Pad(" R=0.1  x1=R"));
    EXPECT_EQ(Shown(3, 3, ' '), Pad(" H=9.9  x2=Ib"));
    Press(kOk);
    Press(kOk); // YES
    EXPECT_EQ(sim->U16("IS162_ParamNormal", 0x112), 3);   // 1 on the 0-99 scale
    EXPECT_EQ(sim->U16("IS162_ParamNormal", 0x110), 255); // 99
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x211), 255);  // channels unchanged
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x212), 2);
}

TEST_F(LadderPanelTest, modbusSettingsOfTheLinkExtension)
{
    sim->SetU8("IS131_Eeprom", 70, 2);
    sim->SetBytes("IS156_TableConf2", 233, {0x00, 0x11, 0x01, 0x00, 0xFA, 0, 0, 0});
    BootStandard();
    Stop();
    MainMenuLine(3);
    for (int i = 0; i < 4; ++i)
        Press(kMinus);
    Press(kOk); // INIT. MODBUS, the fifth line of the short form
    EXPECT_EQ(Shown(0, 11, ' '), Pad("WIRE     = 2"));
    EXPECT_EQ(Line(1), Pad("FORMAT   = RTU"));
    EXPECT_EQ(Line(2), Pad("BAUDS    = 19200"));
    EXPECT_EQ(Line(3), Pad("PARITY   = EVEN").substr(0, 17) + "\x1B");
    Press(kMinus);
    Press(kA); // ASCII
    Press(kMinus);
    Press(kA); // 28800
    Press(kOk);
    const uint8_t* conf = sim->Var("IS156_TableConf2");
    EXPECT_EQ(std::vector<uint8_t>(conf + 233, conf + 241),
              (std::vector<uint8_t>{0x10, 2, 1, 0, 0xFA, 0, 0, 0}));
}

TEST_F(LadderPanelTest, textElementOpensTheTextDisplayOnTheStatusScreen)
{
    ListAsm elements = TimerElement();
    elements.Fn(154, {Bit(70), Bit(71), Addr(Mots(40)), Addr(Mots(42)), Addr(Mots(44)), Addr(Mots(46)),
                      Addr(Mots(48)), Addr(Mots(50)), Addr(Mots(52)), Addr(Mots(54)), Imm16(0), Addr(Param(0x300))},
                ElementNumber('X', 0));
    std::vector<uint8_t> desc(86, 0);
    desc[0] = 16;
    const std::string text = "HELLO LADDER      LINE TWO";
    std::fill(desc.begin() + 1, desc.begin() + 73, ' ');
    std::copy(text.begin(), text.end(), desc.begin() + 1);
    SetParam(0x300, desc);
    SetParam(0x100, {50, 0, 0, 0, 2, 0});
    Boot(StandardGrid().Table(StandardFamilies()), elements);
    Advance(2);
    SetB(70, true);
    Advance(4);
    EXPECT_EQ(Line(0), "HELLO LADDER      ");
    EXPECT_EQ(Line(1), Pad("LINE TWO"));
    SetB(71, true); // released: the status screen returns
    Advance(4);
    EXPECT_EQ(Line(1), Pad("         RUN  LD"));
}

TEST_F(LadderPanelTest, textFieldEditedFromTheKeys)
{
    ListAsm elements = TimerElement();
    elements.Fn(154, {Bit(70), Bit(71), Addr(Mots(40)), Addr(Mots(42)), Addr(Mots(44)), Addr(Mots(46)),
                      Addr(Mots(48)), Addr(Mots(50)), Addr(Mots(52)), Addr(Mots(54)), Imm16(0), Addr(Param(0x300))},
                ElementNumber('X', 0));
    std::vector<uint8_t> desc(86, ' ');
    desc[0] = 16;
    const std::string text = "VALUE";
    std::copy(text.begin(), text.end(), desc.begin() + 1);
    desc[73] = 0x88; // an editable word at screen position 24
    desc[74] = 24;
    desc[75] = 0;
    for (unsigned k = 76; k < 86; ++k)
        desc[k] = 0;
    SetParam(0x300, desc);
    SetParam(0x100, {50, 0, 0, 0, 2, 0});
    Boot(StandardGrid().Table(StandardFamilies()), elements);
    SetW(40, 120);
    SetB(70, true);
    Advance(6);
    EXPECT_EQ(Line(1), Pad("       00120"));
    Press(kEsc | kB); // field editing
    EXPECT_EQ(sim->U8("EtatTouchesZ"), 0);
    Press(kA);
    Press(kA);
    EXPECT_EQ(W(40), 120); // not stored before OK
    Press(kOk);
    EXPECT_EQ(W(40), 122);
    EXPECT_EQ(sim->U8("EtatTouchesZ"), 1);
    EXPECT_EQ(Line(1), Pad("       00122"));
}

// A text element X1 whose item k (1-4) shows value word 40 + 4(k-1) with
// format word 42 + 4(k-1); items: {description byte, position, format byte}.
class LadderTextTest : public LadderPanelTest {
protected:
    void BootText(const std::vector<std::array<uint8_t, 3>>& items)
    {
        ListAsm elements = TimerElement();
        elements.Fn(154, {Bit(70), Bit(71), Addr(Mots(40)), Addr(Mots(42)), Addr(Mots(44)), Addr(Mots(46)),
                          Addr(Mots(48)), Addr(Mots(50)), Addr(Mots(52)), Addr(Mots(54)), Imm16(0),
                          Addr(Param(0x300))},
                    ElementNumber('X', 0));
        std::vector<uint8_t> desc(86, 0);
        desc[0] = 16;
        std::fill(desc.begin() + 1, desc.begin() + 73, ' ');
        for (size_t k = 0; k < items.size(); ++k)
            std::copy(items[k].begin(), items[k].end(), desc.begin() + 73 + 3 * static_cast<long>(k));
        SetParam(0x300, desc);
        SetParam(0x100, {50, 0, 0, 0, 2, 0});
        Boot(StandardGrid().Table(StandardFamilies()), elements);
        SetB(70, true);
        Advance(6);
    }
};

TEST_F(LadderTextTest, timeDateAndDriftFieldsEditTheClock)
{
    // The time, the date and the drift, changeable; an analogue input on 0-99.
    BootText({{0x81, 18, 0}, {0x82, 36, 0}, {0x84, 54, 0}, {0x20, 63, 0}});
    SetW(52, 255);
    Advance();
    EXPECT_EQ(Line(1), Pad("00:00"));
    EXPECT_EQ(Line(2), Pad("01/01/01"));
    EXPECT_EQ(Line(3), Pad("+00      9.9V"));
    Press(kEsc | kB); // field editing: the hour first
    Press(kB);
    EXPECT_EQ(sim->U8("IS133_Horloge", 2), 0); // not stored while edited
    Press(kMinus);                              // leaving the field stores it
    EXPECT_EQ(sim->U8("IS133_Horloge", 2), 23);
    Press(kMinus); // the day
    Press(kA);
    Press(kOk);
    EXPECT_EQ(sim->U8("IS133_Horloge", 4), 2);
    EXPECT_EQ(sim->U8("EtatTouchesZ"), 1);
    Press(kEsc | kB);
    for (int i = 0; i < 5; ++i)
        Press(kMinus); // minute, day, month, year, drift
    Press(kB);
    Press(kOk);
    EXPECT_EQ(static_cast<int8_t>(sim->U8("IS133_Derive")), -1);
    Advance();
    EXPECT_EQ(Line(3).substr(0, 3), "-01");
    EXPECT_EQ(Line(1), Pad("23:00"));
}

TEST_F(LadderTextTest, wordFieldsFollowTheirFormat)
{
    // A timer value with base 3 (minutes and seconds) and a value in volts.
    BootText({{0x88, 18, 4}, {0x88, 36, 14}, {0x08, 54, 8}});
    SetW(40, 125);
    SetW(42, 3);
    SetW(44, 255);
    SetW(48, 40);
    Advance();
    EXPECT_EQ(Line(1), Pad("02:05M:S"));
    EXPECT_EQ(Line(2), Pad("9.9V"));
    EXPECT_EQ(Line(3), Pad("00040"));
    Press(kEsc | kB);
    Press(kA);
    Press(kMinus); // stores the timer value, then the volts
    EXPECT_EQ(W(40), 126);
    Press(kB);
    Press(kOk);
    EXPECT_EQ(W(44), 253); // 9.8 V stored on the 0-255 scale
    EXPECT_EQ(Line(2), Pad("9.8V"));
    // The third field is not changeable: the cursor skips it.
    Press(kEsc | kB);
    Press(kMinus);
    Press(kMinus);
    Press(kA);
    Press(kOk);
    EXPECT_EQ(W(48), 40);
    EXPECT_EQ(W(40), 127);
}

TEST_F(LadderPanelTest, parameterScreensShowLockAndRetainMarksAndRungPictures)
{
    // T1 locked and retained (retain byte 0): both marks.
    SetParam(0x100, {50, 0, 0, 0, 2, 0});
    SetParam(0x200, {0, 1, 1});
    Boot(StandardGrid().Table(StandardFamilies()), TimerElement());
    Advance(2);
    Stop();
    MainMenuLine(1);
    EXPECT_EQ(Line(0)[17], '\x07');
    EXPECT_EQ(Line(3)[0], '\x8B');
    // The picture follows the type being edited: type 2 draws rows 111-113.
    Press(kA);
    EXPECT_EQ(Line(0).substr(4, 8), "\xC4L\xC4\xC4\xC4\xC4\xC4\xC4");
    EXPECT_EQ(Line(2).substr(4, 8), "\xC4\xC4\x13\x12\xC3\xC3L\xC4");
    EXPECT_EQ(Shown(0, 14, ' ')[14], 'a');
    Press(kOk);
    Press(kOk); // YES: type 2 stored
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x201), 2);
    // The RUN form shows no picture.
    Press(kOk);
    Press(kEsc);
    Press(kEsc);
    sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 1u));
    Advance(2);
    MainMenuLine(1);
    EXPECT_EQ(Line(2), Pad("R1  VB=000.0"));
}

TEST_F(LadderPanelTest, counterScreenShowsItsPictureAndRetainMark)
{
    Grid g = StandardGrid();
    g.Put(2, 0, InputItem(2)).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire);
    g.Put(2, 5, static_cast<uint16_t>(CounterItem(0) + 1));
    ListAsm elements;
    elements.Fn(152, {Bit(41), Bit(42), Bit(43), Bit(40), Addr(Mots(20)), Addr(Param(0x120)), Bit(10),
                      Addr(Param(0x220))},
                ElementNumber('C', 0));
    SetParam(0x120, {5, 0});
    SetParam(0x220, {1, 0, 0}); // not retained
    Boot(g.Table(StandardFamilies()), elements);
    Advance(2);
    Stop();
    MainMenuLine(1);
    // The picture at column 4 beside the coils C1 and R1; not retained: no
    // mark at the end of line 0; line 3: lock, "DC", "T:", the direction,
    // "P= " and the preset.
    EXPECT_EQ(Line(0), "C1  \xC4L\xC4L\xC4L\xC4L\xC4\xC4    ");
    EXPECT_EQ(Line(1), "C1  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4    ");
    EXPECT_EQ(Line(2), "R1  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1L\xC4    ");
    EXPECT_EQ(Shown(3, 6, ' '), "\x8A" "DC\xDET:TO  P= 00005");
}

TEST_F(LadderPanelTest, fastCounterScreenShowsTheImpulseOnlyWhenRepetitive)
{
    std::vector<Family> fams = StandardFamilies();
    fams.push_back({'K', 'k', 1, '1', 60, {'C', 'R'}});
    Grid g = StandardGrid();
    g.Put(2, 0, InputItem(2)).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire).Put(2, 5, 61);
    ListAsm elements;
    elements.Fn(173, {Bit(60), Bit(61), Bit(62), Addr(Mots(20)), Addr(Mots(22)), Addr(Mots(24)), Addr(Mots(26)),
                      Addr(Param(0x130))},
                ElementNumber('K', 0));
    // Impulse 10, counting up to the preset, unique, not retained, unlocked.
    SetParam(0x130, {10, 0, 0, 0, 1, 0});
    Boot(g.Table(fams), elements);
    SetW(24, 5);
    Advance(2);
    Stop();
    MainMenuLine(1);
    EXPECT_EQ(Line(0), Pad("K1  FAST COUNT"));
    // Unique: no impulse count.
    EXPECT_EQ(Shown(1, 0, ' '), Pad("UNIQUE"));
    EXPECT_EQ(Line(2), Pad("        P= 00005"));
    EXPECT_EQ(Line(3), Pad("\x8A" "DC\xDET:TO"));
    // Made repetitive on the screen: the impulse count comes in at once.
    Press(kA);
    EXPECT_EQ(Shown(1, 0, ' '), Pad("REPETITIVE"));
    EXPECT_EQ(Line(2), Pad("I=00010 P= 00005"));
    Press(kOk);
    EXPECT_EQ(Line(0), Pad("CONFIRM CHANGES ?"));
    Press(kOk); // YES
    EXPECT_EQ(sim->U8("IS162_ParamNormal", 0x133), 1);
    EXPECT_EQ(Line(2).substr(0, 8), "I=00010 ");
}

} // namespace
} // namespace quarn::sim::test
