// FBD blocks that keep state between cycles. One advance is 10 ms, so a tenth
// of a second is ten advances.
#include "SimFixture.h"

namespace quarn::sim::test {
namespace {

class StatefulBlocksTest : public SimTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(Erreur(), 0);
        SimTest::TearDown();
    }
    // Advances until bit n reads `value`; the number of advances, or -1.
    int AdvanceUntil(uint32_t n, bool value, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            Advance();
            if (B(n) == value)
                return i;
        }
        return -1;
    }
};

TEST_F(StatefulBlocksTest, toggle)
{
    ListAsm prog;
    prog.Fn(1, {Bit(0), Bit(1), Bit(2), Bit(0)}); // in, reset, out, V memory
    SetB(0, true);
    Boot(prog);
    EXPECT_FALSE(B(2)); // high in the start cycle is no edge
    const struct {
        bool in, reset, out;
    } steps[] = {{false, false, false}, {true, false, true},  {true, false, true},
                 {false, false, true},  {true, false, false}, {true, true, false}};
    for (const auto& s : steps) {
        SetB(0, s.in);
        SetB(1, s.reset);
        Advance();
        EXPECT_EQ(B(2), s.out);
    }
}

TEST_F(StatefulBlocksTest, onDelay)
{
    ListAsm prog;
    prog.Fn(6, {Bit(0), Bit(1), Bit(2), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)), Bit(0),
                Addr(MotsInt(0)), Addr(Param(200))});
    SetW(4, 5); // on-delay 0.5 s
    SetW(6, 3); // off-delay 0.3 s
    Boot(prog);
    Advance(3);
    SetB(0, true);
    const int on = AdvanceUntil(2, true, 200);
    EXPECT_GE(on, 49);
    EXPECT_LE(on, 51);
    SetB(0, false);
    const int off = AdvanceUntil(2, false, 200);
    EXPECT_GE(off, 29);
    EXPECT_LE(off, 31);
    // A pulse shorter than the on-delay never switches on.
    SetB(0, true);
    Advance(20);
    SetB(0, false);
    EXPECT_EQ(AdvanceUntil(2, true, 100), -1);
    // Reset while on.
    SetB(0, true);
    AdvanceUntil(2, true, 100);
    SetB(1, true);
    Advance();
    EXPECT_FALSE(B(2));
    EXPECT_EQ(W(0), 0);
}

TEST_F(StatefulBlocksTest, oneShot)
{
    ListAsm prog;
    prog.Fn(24, {Bit(0), Bit(1), Bit(2), Addr(Mots(0)), Addr(Mots(2)), Bit(0), Addr(MotsInt(0)), Addr(Param(0))});
    prog.Fn(24, {Bit(0), Bit(1), Bit(3), Addr(Mots(4)), Addr(Mots(2)), Bit(1), Addr(MotsInt(1)), Addr(Param(1))});
    SetParam(0, {0, 1});
    SetW(2, 3); // 0.3 s
    Boot(prog);
    SetB(0, true);
    Advance();
    EXPECT_TRUE(B(2));
    EXPECT_TRUE(B(3));
    SetB(0, false); // mode 1 ends with the trigger
    Advance();
    EXPECT_FALSE(B(3));
    EXPECT_TRUE(B(2));
    const int end = AdvanceUntil(2, false, 100);
    EXPECT_GE(end, 28);
    EXPECT_LE(end, 30);
}

TEST_F(StatefulBlocksTest, presetCounter)
{
    // up, down, reset, out, value, pulse tenths, preset, V up, V down, snapshot, parameter
    ListAsm prog;
    prog.Fn(5, {Bit(0), Bit(1), Bit(2), Bit(3), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(0), Bit(1),
                Addr(MotsInt(0)), Addr(Param(0))});
    SetW(4, 3);
    SetParam(0, {0, 0, 0, 0, 1}); // pulse length 0, counting up, level output
    Boot(prog);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(B(3));
        SetB(0, true);
        Advance();
        SetB(0, false);
        Advance();
    }
    EXPECT_EQ(W(0), 3);
    // Target met: output set for the cycle, and with a pulse length of 0 it
    // ends in the same pass.
    SetB(2, true);
    Advance();
    EXPECT_EQ(W(0), 0);
    EXPECT_FALSE(B(3));
}

TEST_F(StatefulBlocksTest, presetCounterCountingDownStartsAtThePreset)
{
    ListAsm prog;
    prog.Fn(5, {Bit(0), Bit(1), Bit(2), Bit(3), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(0), Bit(1),
                Addr(MotsInt(0)), Addr(Param(0))});
    SetW(4, 2);
    SetParam(0, {5, 0, 1, 1, 1}); // pulse 0.5 s, counting down, pulse output
    Boot(prog);
    EXPECT_EQ(W(0), 2);
    for (int i = 0; i < 2; ++i) {
        SetB(1, true);
        Advance();
        SetB(1, false);
        Advance();
    }
    EXPECT_TRUE(B(3));
    EXPECT_EQ(W(0), 2); // reloaded
    const int end = AdvanceUntil(3, false, 100);
    EXPECT_GE(end, 45);
    EXPECT_LE(end, 60);
}

TEST_F(StatefulBlocksTest, upDownCounterSaturates)
{
    ListAsm prog;
    prog.Fn(30, {Bit(0), Bit(1), Bit(2), Bit(3), Addr(Mots(0)), Bit(4), Addr(Mots(2)), Bit(0), Bit(1),
                 Addr(Param(200))});
    SetW(0, 32767);
    Boot(prog);
    SetB(3, true); // load the preset
    Advance();
    EXPECT_EQ(W(2), 32767);
    EXPECT_TRUE(B(4));
    SetB(3, false);
    for (bool up : {true, false, true, false}) {
        SetB(0, up);
        Advance();
    }
    EXPECT_EQ(W(2), 32767);
    SetB(2, true);
    Advance();
    EXPECT_EQ(W(2), 0);
    EXPECT_FALSE(B(4));
    SetB(2, false);
    SetW(2, -32768);
    for (bool down : {true, false}) {
        SetB(1, down);
        Advance();
    }
    EXPECT_EQ(W(2), -32768);
}

TEST_F(StatefulBlocksTest, hourMeterCountsClockSeconds)
{
    ListAsm prog;
    prog.Fn(10, {Bit(0), Bit(1), Bit(2), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)),
                 Addr(MotsInt(0)), Addr(MotsInt(2)), Bit(0), Addr(Param(200))});
    SetW(6, 2); // preset 0 h 2 min
    Boot(prog);
    SetB(0, true);
    sim->SetU32("Coeff_Acceleration", 0, 100); // one second per advance
    Advance(121);
    EXPECT_EQ(W(0), 0);
    EXPECT_EQ(W(2), 2);
    EXPECT_TRUE(B(2));
    SetB(1, true);
    Advance();
    EXPECT_EQ(W(2), 0);
    EXPECT_FALSE(B(2));
}

TEST_F(StatefulBlocksTest, flickerWithPulseLimit)
{
    ListAsm prog;
    prog.Fn(8, {Bit(0), Bit(1), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)), Addr(Mots(8)),
                Addr(Mots(10)), Bit(0), Addr(MotsInt(0)), Addr(MotsInt(1)), Bit(1), Addr(Param(0))});
    SetW(6, 2);  // on 0.2 s
    SetW(8, 1);  // off 0.1 s
    SetW(10, 3); // three pulses
    SetParam(0, {1});
    Boot(prog);
    SetB(0, true);
    int rises = 0;
    bool last = false;
    for (int i = 0; i < 200; ++i) {
        Advance();
        if (B(1) && !last)
            ++rises;
        last = B(1);
    }
    EXPECT_EQ(rises, 3);
    EXPECT_TRUE(sim->BitOf("IS161_BitsInt", 1)); // finished
    SetB(0, false);
    Advance();
    EXPECT_FALSE(sim->BitOf("IS161_BitsInt", 1));
}

TEST_F(StatefulBlocksTest, camPositions)
{
    ListAsm prog;
    prog.Fn(82, {Bit(0), Bit(1), Bit(2), Bit(8), Bit(9), Bit(10), Bit(11), Bit(12), Bit(13), Bit(14), Bit(15),
                 Addr(Mots(0)), Bit(0), Bit(1), Addr(Param(0))});
    SetParam(0, {0, 3, 0x01, 0x02, 0x84});
    Boot(prog);
    EXPECT_EQ(W(0), 1);
    EXPECT_EQ(sim->U8("IS161_Bits", 1), 0x01);
    auto pulse = [&](uint32_t bit) {
        SetB(bit, true);
        Advance();
        SetB(bit, false);
        Advance();
    };
    pulse(0);
    EXPECT_EQ(W(0), 2);
    pulse(0);
    EXPECT_EQ(W(0), 3);
    EXPECT_EQ(sim->U8("IS161_Bits", 1), 0x84);
    pulse(0);
    EXPECT_EQ(W(0), 1);
    pulse(1);
    EXPECT_EQ(W(0), 3);
    SetB(2, true);
    Advance();
    EXPECT_EQ(W(0), 1);
}

TEST_F(StatefulBlocksTest, archiveStoresClockAndValues)
{
    ListAsm prog;
    prog.Fn(83, {Bit(0), Bit(1), Addr(Mots(0)), Addr(Mots(2)), Bit(2), Addr(Mots(10)), Addr(Mots(12)),
                 Addr(Mots(14)), Addr(Mots(16)), Addr(Mots(18)), Addr(Mots(20)), Addr(Mots(22)), Bit(0),
                 Addr(Param(200))});
    Boot(prog);
    sim->SetBytes("IS133_Horloge", 0, {5, 42, 17, 0, 9, 8, 26});
    ASSERT_EQ(sim->Entry(3), 0);
    SetW(0, -5);
    SetW(2, 1234);
    SetB(0, true);
    Advance();
    EXPECT_TRUE(B(2));
    EXPECT_EQ(W(10), 42);
    EXPECT_EQ(W(12), 17);
    EXPECT_EQ(W(14), 9);
    EXPECT_EQ(W(16), 8);
    EXPECT_EQ(W(18), 2026);
    EXPECT_EQ(W(20), -5);
    EXPECT_EQ(W(22), 1234);
    SetB(1, true);
    Advance();
    EXPECT_FALSE(B(2));
}

TEST_F(StatefulBlocksTest, filteredDiscreteInput)
{
    ListAsm prog;
    prog.Fn(36, {Bit(0), Addr(MotsInt(0)), Addr(Param(0))});
    SetParam(0, {3, 2}); // input 3, filter length 2
    Boot(prog);
    sim->SetU8("IS135_In_1_8", 0, 0x04);
    std::vector<bool> seen;
    for (int i = 0; i < 5; ++i) {
        Advance();
        sim->SetU8("IS135_In_1_8", 0, 0x04); // a cold start cleared it; keep it high
        seen.push_back(B(0));
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(StatefulBlocksTest, fastCounterRecord)
{
    ListAsm prog;
    prog.Fn(84, {Bit(0), Bit(1), Bit(2), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(MotsInt(0)),
                 Addr(Param(0))});
    SetW(4, 500);
    SetParam(0, {3, 0, 1, 1, 1});
    Boot(prog);
    const uint8_t* rec = sim->Var("IS203_CompteurRapide");
    EXPECT_EQ(rec[0] | rec[1] << 8, 500); // counting down from the preset
    EXPECT_EQ(rec[2] | rec[3] << 8, 500);
    EXPECT_EQ(rec[4], 1);
    EXPECT_EQ(rec[5], 1);
    // The record is loaded again in the cycle after the start; after that the
    // reached flag starts a pulse of 0.3 s.
    Advance();
    sim->SetU8("IS203_CompteurRapide", 6, 1);
    Advance();
    EXPECT_TRUE(B(2));
    EXPECT_EQ(rec[6], 0);
    const int end = AdvanceUntil(2, false, 100);
    EXPECT_GE(end, 29);
    EXPECT_LE(end, 40);
}

struct SwitchCase {
    std::vector<uint8_t> clock; // second, minute, hour, -, day, month, year - 2000
    bool expected;
};

TEST_F(StatefulBlocksTest, timeSwitchFollowsTheLatestEvent)
{
    // Dated: on at 00:00 on the 1st of every month; on at 08:30 on 29 February
    // of every year. Weekly: off at 12:00 every day of every week; on at 18:00
    // on Sundays of the fifth week (days 29-31).
    ListAsm prog;
    prog.Fn(29, {Bit(0), Addr(Param(0))});
    SetParam(0, {0, 2,
                 0x40, 0, 0, 1, 0, 0,
                 0x40, 0, 2, 29, 8, 30,
                 2,
                 0x00, 0x1F, 0x7F, 12, 0,
                 0x40, 0x10, 0x40, 18, 0});
    Boot(prog);
    EXPECT_TRUE(B(0)); // 2001-01-01 00:00: the first of the month, no earlier event
    const SwitchCase cases[] = {
        {{0, 59, 11, 0, 1, 1, 1}, true},    // before the first noon
        {{0, 0, 12, 0, 1, 1, 1}, false},    // noon
        {{0, 0, 0, 0, 1, 2, 1}, true},      // 1 February 00:00
        {{0, 0, 8, 0, 29, 2, 4}, false},    // 29 February 2004, 08:00: noon before
        {{0, 30, 8, 0, 29, 2, 4}, true},    // 08:30
        {{0, 0, 13, 0, 29, 2, 4}, false},   // after noon
        {{0, 0, 18, 0, 31, 10, 10}, true},  // Sunday 31 October 2010, 18:00 (fifth week)
        {{0, 0, 18, 0, 24, 10, 10}, false}, // Sunday 24 October: fourth week
        {{0, 59, 17, 0, 31, 10, 10}, false},
    };
    for (const SwitchCase& c : cases) {
        sim->SetBytes("IS133_Horloge", 0, c.clock);
        ASSERT_EQ(sim->Entry(3), 0);
        Advance();
        EXPECT_EQ(B(0), c.expected) << int(c.clock[4]) << "/" << int(c.clock[5]) << "/" << int(c.clock[6]) << " "
                                    << int(c.clock[2]) << ":" << int(c.clock[1]);
    }
}

TEST_F(StatefulBlocksTest, timeSwitchScheduleBeyondItsAreaStopsTheWalk)
{
    ListAsm prog;
    prog.Fn(29, {Bit(0), Addr(Param(8190))}).Fn(39, {Bit(5)});
    SetParam(8190, {0, 255}); // 255 dated events cannot fit in the last 2 bytes
    Boot(prog);
    EXPECT_EQ(Erreur(), 180);
    EXPECT_FALSE(B(5)); // nothing after the time switch runs
    sim->SetU8("IS175_Erreur", 0, 0); // keep the fixture's check quiet
}

} // namespace
} // namespace quarn::sim::test
