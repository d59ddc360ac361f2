// The ladder element handlers over hand-assembled function lists, and the
// error state of a list the ladder firmware cannot run.
#include <cstdlib>
#include <vector>

#include "RungFixture.h"

using quarn::fbdasm::Imm16;
using quarn::fbdasm::Imm32;

namespace quarn::sim::test {
namespace {

class LadderHandlerTest : public RungTest {};

TEST_F(LadderHandlerTest, versionRecordOfTheLadderFlavour)
{
    SDllVersion v{};
    EXPECT_EQ(sim->Entry(0, &v), 0);
    EXPECT_EQ(v.composant, 74);
    EXPECT_EQ(v.majeur, 1);
    EXPECT_EQ(v.mineur, 10);
}

TEST_F(LadderHandlerTest, analogueComparatorOperatorsChannelsAndHysteresis)
{
    // out B100, x1 -> word 0, x2 -> word 2, hysteresis word 4, reference word 6.
    ListAsm prog;
    prog.Fn(151, {Bit(100), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)), Addr(Param(0))});
    BootBare(prog);
    struct Case {
        uint8_t op, c1, c2, ana0, ana1;
        int16_t ref, h;
        bool before, out;
        int16_t x1, x2;
    };
    const Case cases[] = {
        {3, 0xFF, 0xFF, 0, 0, 50, 0, false, true, 50, 50},   // the reference with itself
        {1, 0xFF, 0xFF, 0, 0, 50, 0, true, false, 50, 50},
        {7, 0xFF, 0xFF, 0, 0, 50, 0, false, true, 50, 50},
        {1, 2, 0xFF, 80, 0, 50, 0, false, true, 80, 50},     // channel 2 is AnaIn byte 0
        {6, 2, 3, 10, 20, 0, 0, false, true, 10, 20},
        {3, 14, 0xFF, 99, 0, 0, 0, false, true, 0, 0},       // channel 14 reads 0
        {7, 2, 0xFF, 50, 0, 53, 3, false, true, 50, 53},     // inside the window
        {7, 2, 0xFF, 50, 0, 54, 3, true, false, 50, 54},
        {0, 0xFF, 0xFF, 0, 0, 1, 0, true, true, 1, 1},       // unknown operator keeps the output
        {8, 0xFF, 0xFF, 0, 0, 1, 0, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SetParam(0, {c.op, c.c1, c.c2});
        sim->SetU8("AnaIn", 0, c.ana0);
        sim->SetU8("AnaIn", 1, c.ana1);
        SetW(6, c.ref);
        SetW(4, c.h);
        SetB(100, c.before);
        Advance();
        EXPECT_EQ(B(100), c.out) << "op " << int(c.op) << " c1 " << int(c.c1);
        EXPECT_EQ(W(0), c.x1);
        EXPECT_EQ(W(2), c.x2);
    }
}

TEST_F(LadderHandlerTest, counterComparatorComparesUnsignedSums)
{
    ListAsm prog;
    prog.Fn(157, {Addr(Mots(0)), Addr(Mots(2)), Bit(100), Addr(Mots(4)), Addr(Mots(6)), Addr(Param(0))});
    BootBare(prog);
    SetW(0, -1);
    SetW(4, 0);
    SetW(2, 5);
    SetW(6, 0);
    const struct {
        uint8_t op;
        bool before, out;
    } cases[] = {{1, false, true}, {6, true, false}, {2, false, true}, {4, false, true},
                 {3, true, false}, {0, true, true}, {7, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        SetParam(0, {c.op});
        SetB(100, c.before);
        Advance();
        EXPECT_EQ(B(100), c.out) << "op " << int(c.op);
    }
}

class CoilTest : public LadderHandlerTest {
protected:
    // Coil B11, impulse B12, set B13, reset B14, state B10, mode in word byte 20.
    void BootCoil(uint8_t outputCode)
    {
        ListAsm prog;
        prog.Fn(166, {Bit(11), Bit(12), Bit(13), Bit(14), Bit(10), Bit(5), Addr(Mots(20)), Addr(Param(0))});
        SetParam(0, {1, static_cast<uint8_t>(outputCode + 1)});
        BootBare(prog);
    }
    uint8_t Mode() const { return sim->U8("IS161_Mots", 20); }
    bool Q1() const { return sim->U8("IS143_Out_1_8") & 1; }
};

TEST_F(CoilTest, impulseInputMakesAnImpulseRelay)
{
    BootCoil(0);
    SetB(12, true);
    Advance();
    EXPECT_TRUE(B(10));
    EXPECT_TRUE(Q1());
    EXPECT_EQ(Mode(), 3);
    Advance(); // held: no new edge
    EXPECT_TRUE(Q1());
    SetB(12, false);
    Advance();
    EXPECT_TRUE(Q1());
    SetB(12, true);
    Advance();
    EXPECT_FALSE(Q1());
    EXPECT_FALSE(B(10));
}

TEST_F(CoilTest, coilInputFollowsAndResetWinsOverSet)
{
    BootCoil(0);
    SetB(11, true);
    Advance();
    EXPECT_TRUE(Q1());
    EXPECT_EQ(Mode(), 2);
    SetB(11, false);
    Advance();
    EXPECT_FALSE(Q1());
    SetB(13, true);
    Advance();
    EXPECT_TRUE(Q1());
    EXPECT_EQ(Mode(), 4);
    SetB(14, true);
    Advance();
    EXPECT_FALSE(Q1());
    EXPECT_EQ(Mode(), 0);
}

TEST_F(CoilTest, outputCodesOfTheExtensionAndOfNoOutput)
{
    BootCoil(0x61);
    SetB(11, true);
    Advance();
    EXPECT_EQ(sim->U8("IS173_XcOut"), 0x02);
    EXPECT_FALSE(Q1());

    Reload();
    // (A library kept loaded keeps its memory: start from clear outputs.)
    sim->SetU8("IS173_XcOut", 0, 0);
    BootCoil(0x21);
    SetB(11, true);
    Advance();
    EXPECT_TRUE(B(10)); // the state still follows
    EXPECT_EQ(Mode(), 2);
    EXPECT_EQ(sim->U8("IS143_Out_1_8"), 0);
    EXPECT_EQ(sim->U8("IS173_XcOut"), 0);
}

TEST_F(LadderHandlerTest, internalMemoryUsesFiveConsecutiveBits)
{
    // N = 51: state bit 50, coil 51, impulse 52, set 53, reset 54.
    ListAsm prog;
    prog.Fn(156, {Bit(51), Imm16(0), Imm32(0), Bit(50), Bit(5), Addr(Mots(20)), Addr(Param(0))});
    BootBare(prog);
    SetB(51, true);
    Advance();
    EXPECT_TRUE(B(50));
    SetB(51, false);
    Advance();
    EXPECT_FALSE(B(50));
    SetB(53, true);
    Advance();
    EXPECT_TRUE(B(50));
    SetB(54, true);
    Advance();
    EXPECT_FALSE(B(50));
    EXPECT_EQ(sim->U8("IS143_Out_1_8"), 0); // it drives no output
}

class CounterTest : public LadderHandlerTest {
protected:
    // Count B41, direction B42, reset B43, output B40, value word 0, preset word 2.
    void BootCounter(uint8_t mode, int16_t preset)
    {
        ListAsm prog;
        prog.Fn(152, {Bit(41), Bit(42), Bit(43), Bit(40), Addr(Mots(0)), Addr(Mots(2)), Bit(6), Addr(Param(0))});
        BootBare(prog);
        SetParam(0, {1, mode});
        SetW(2, preset);
    }
    void Pulse()
    {
        SetB(41, true);
        Advance();
        SetB(41, false);
        Advance();
    }
};

TEST_F(CounterTest, countsUpToThePresetAndResets)
{
    BootCounter(0, 3);
    Pulse();
    Pulse();
    EXPECT_FALSE(B(40));
    Pulse();
    EXPECT_TRUE(B(40));
    EXPECT_EQ(W(0), 3);
    SetB(43, true);
    Advance();
    EXPECT_EQ(W(0), 0);
    EXPECT_FALSE(B(40));
    SetW(2, 0); // a preset of 0 or less: the reset value already meets it
    Advance();
    EXPECT_TRUE(B(40));
}

TEST_F(CounterTest, downModeStopsAtZero)
{
    BootCounter(1, 2);
    SetW(0, 0);
    SetB(42, true);
    Pulse();
    EXPECT_EQ(W(0), 0);
    EXPECT_TRUE(B(40));
    SetB(43, true); // a reset reloads the preset
    Advance();
    EXPECT_EQ(W(0), 2);
    EXPECT_FALSE(B(40));
}

TEST_F(CounterTest, clearExecutionBitSkipsTheElement)
{
    BootCounter(0, 3);
    sim->SetBytes("IS161_Bits_Exec", 0, std::vector<uint8_t>(60, 0));
    Pulse();
    Pulse();
    EXPECT_EQ(W(0), 0);
}

// The execution bits change while the program runs (a rung edited on the
// panel, a program sent): the element stops and starts again with them.
TEST_F(CounterTest, executionBitChangedWhileRunningIsSeenByTheNextCycle)
{
    BootCounter(0, 5);
    Pulse();
    ASSERT_EQ(W(0), 1);
    sim->SetBytes("IS161_Bits_Exec", 0, std::vector<uint8_t>(60, 0));
    Pulse();
    EXPECT_EQ(W(0), 1);
    sim->SetBytes("IS161_Bits_Exec", 0, std::vector<uint8_t>(60, 0xFF));
    Pulse();
    EXPECT_EQ(W(0), 2);
}

class TimerTest : public LadderHandlerTest {
protected:
    // Command B31, reset B32, output B30; A word 0, B word 2, PA word 4, PB
    // word 6, base word 8, snapshot byte 10, sub-count word 12.
    void BootTimer(uint8_t mode, uint8_t base, int16_t pa, int16_t pb = 0)
    {
        ListAsm prog;
        prog.Fn(153, {Bit(31), Bit(32), Bit(30), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)),
                      Addr(Mots(8)), Bit(7), Addr(Mots(10)), Addr(Mots(12)), Bit(8), Bit(9), Addr(Param(0))});
        BootBare(prog);
        SetParam(0, {1, mode});
        SetW(4, pa);
        SetW(6, pb);
        SetW(8, base);
    }
};

TEST_F(TimerTest, onDelayCountsTenthsWhileTheCommandHolds)
{
    // Each advance is 10 ms; a step of base 2 needs more than 100 ms after
    // the snapshot, which then moves by 100 ms: 30 steps take 3 s and 10 ms.
    BootTimer(1, 2, 30);
    SetB(31, true);
    Advance(295);
    EXPECT_FALSE(B(30));
    EXPECT_GE(W(0), 28);
    Advance(10);
    EXPECT_TRUE(B(30));
    EXPECT_EQ(W(0), 30);
    SetB(31, false);
    Advance();
    EXPECT_FALSE(B(30));
    EXPECT_EQ(W(0), 0);
}

TEST_F(TimerTest, pulseOnRisingEdgeEndsAtThePreset)
{
    BootTimer(4, 2, 3);
    SetB(31, true);
    Advance();
    EXPECT_TRUE(B(30));
    SetB(31, false);
    Advance(30);
    EXPECT_TRUE(B(30));
    Advance(10);
    EXPECT_FALSE(B(30));
    SetB(32, true); // reset
    Advance();
    EXPECT_EQ(W(0), 0);
}

TEST_F(TimerTest, hourBaseCountsIntervalsInTheSubCount)
{
    BootTimer(1, 5, 1);
    SetB(31, true);
    Advance(50); // intervals of more than 200 ms
    EXPECT_EQ(W(0), 0);
    EXPECT_EQ(W(12), 2);
    EXPECT_FALSE(B(30));
}

// The compiled list runs each timer in the form of its mode: a mode changed
// while the program runs is followed from the next advance on.
TEST_F(TimerTest, modeChangedWhileRunningIsFollowed)
{
    BootTimer(5, 2, 3); // off while the command holds
    SetB(31, true);
    Advance();
    EXPECT_FALSE(B(30));
    SetParam(0, {1, 3}); // on while the command holds
    Advance();
    EXPECT_TRUE(B(30));
    SetParam(0, {1, 5});
    Advance();
    EXPECT_FALSE(B(30));
}

// A program whose own operands write a timer's mode (here a counter's value
// word lies on the mode byte, counting 0 to 12 over and over, one count
// every two cycles): within an advance of many cycles the timer follows
// every mode, as the walk that checks each entry does.
TEST_F(TimerTest, aModeTheProgramWritesIsFollowedWithinAnAdvance)
{
    const auto run = [this](bool checked) {
        if (checked)
            setenv("QUARN_SIM_CHECKED_WALK", "1", 1);
        Reload();
        unsetenv("QUARN_SIM_CHECKED_WALK");
        ListAsm prog;
        prog.Fn(23, {Bit(50), Bit(50)}); // bit 50 toggles every cycle
        prog.Fn(152, {Bit(50), Bit(51), Bit(52), Bit(52), Addr(Param(1)), Addr(Mots(20)), Bit(10), Addr(Param(16))});
        prog.Fn(153, {Bit(31), Bit(32), Bit(30), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)),
                      Addr(Mots(8)), Bit(7), Addr(Mots(10)), Addr(Mots(12)), Bit(8), Bit(9), Addr(Param(0))});
        BootBare(prog);
        SetParam(0, {1, 1, 0});
        SetParam(16, {1, 0});
        SetW(4, 3);
        SetW(6, 2);
        SetW(8, 2);
        SetW(20, 12);
        SetB(31, true);
        sim->SetU32("Coeff_Acceleration", 0, 40);
        std::vector<std::vector<uint8_t>> seen;
        for (int i = 0; i < 6; ++i) {
            SetB(31, i % 3 != 2);
            Advance();
            seen.emplace_back(sim->Var("IS161_Mots"), sim->Var("IS161_Mots") + 32);
            seen.emplace_back(sim->Var("IS161_Bits"), sim->Var("IS161_Bits") + 8);
            seen.emplace_back(sim->Var("IS162_ParamNormal"), sim->Var("IS162_ParamNormal") + 3);
        }
        return seen;
    };
    const auto compiled = run(false);
    const auto checked = run(true);
    EXPECT_EQ(compiled, checked);
}

TEST_F(TimerTest, tenMillisecondBaseAddsWholeUnits)
{
    BootTimer(1, 1, 20);
    SetB(31, true);
    Advance(25);
    EXPECT_TRUE(B(30));
    EXPECT_EQ(W(0), 20);
}

TEST_F(LadderHandlerTest, zKeyContactNeedsTheKeysSettingAndNoEsc)
{
    ListAsm prog;
    prog.Fn(162, {Bit(60), Addr(Param(0))});
    BootBare(prog);
    SetParam(0, {0x08});
    const struct {
        uint8_t conf204, key;
        bool out;
    } cases[] = {{0x10, 0x08, true}, {0x0F, 0x08, false}, {0x10, 0x09, false}, {0x10, 0x10, false}};
    for (const auto& c : cases) {
        sim->SetU8("IS156_TableConf2", 204, c.conf204);
        sim->SetU8("IS147_ToucheSim", 0, c.key);
        Advance();
        // The status screen gives the arrow keys to the program.
        EXPECT_EQ(sim->U8("EtatTouchesZ"), 1);
        EXPECT_EQ(B(60), c.out) << int(c.conf204) << " " << int(c.key);
        sim->SetU8("IS147_ToucheSim", 0, 0);
        Advance();
    }
}

TEST_F(LadderHandlerTest, fastCounterIsALadderCode)
{
    // Code 173 (26 operand bytes) runs the high-speed counter; the code after
    // it is reached.
    ListAsm prog;
    prog.Fn(173, {Bit(80), Bit(81), Bit(82), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)),
                  Addr(Param(0))});
    prog.Fn(39, {Bit(90)});
    SetParam(0, {10, 0, 0, 0, 1, 0});
    BootBare(prog);
    SetW(4, 7); // preset
    Advance(2);
    EXPECT_EQ(Erreur(), 0);
    EXPECT_TRUE(B(90));
    EXPECT_EQ(sim->U16("IS203_CompteurRapide", 2), 7);
}

TEST_F(LadderHandlerTest, listsTheLadderFirmwareCannotRunStopTheModule)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> list;
    };
    std::vector<Case> cases = {
        {"code without handler", {160, 1, 0, 0, 0, 0, 0, 0}},
        {"code above the ladder range", {174, 1, 0, 0}},
        {"code 200", {200, 1, 0}},
        {"parameter outside every area", ListAsm().Fn(151, {Bit(100), Addr(Mots(0)), Addr(Mots(2)),
                                                            Addr(Mots(4)), Addr(Mots(6)), Addr(0x7FFFFFF0)})
                                              .Bytes()},
        {"rung grid outside every area", ListAsm().Fn(158, {Addr(0xFFFFFF00)}).Bytes()},
    };
    // An entry cut off by the end of the cyclic area.
    std::vector<uint8_t> full;
    while (full.size() + 5 <= 8192 - 7)
        full.insert(full.end(), {39, 1, 0, 20, 0});
    full.resize(8192 - 7, 0);
    full.insert(full.end(), {153, 1, 0, 0, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reload();
        sim->SetU8("IS175_Erreur", 0, 0);
        sim->SetProgram(c.list);
        sim->SetInit({0});
        sim->SetU32("Coeff_Acceleration", 0, 1);
        sim->SetU8("IS156_TableConf2", 212, 0);
        ASSERT_EQ(sim->ColdStart(), 0);
        sim->SetBytes("IS161_Bits_Exec", 0, std::vector<uint8_t>(60, 0xFF));
        Advance(2);
        EXPECT_EQ(Erreur(), 180);
    }
    Reload();
    sim->SetU8("IS175_Erreur", 0, 0);
    sim->SetBytes("IS160_ProgNormal", 0, full);
    sim->SetU32("Coeff_Acceleration", 0, 1);
    ASSERT_EQ(sim->ColdStart(), 0);
    Advance(2);
    EXPECT_EQ(Erreur(), 180);
}

} // namespace
} // namespace quarn::sim::test
