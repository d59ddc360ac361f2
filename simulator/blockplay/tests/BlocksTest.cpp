// The FBD function codes without memory of their own: gates, compare, gain,
// arithmetic, moves, SFC steps, inputs and outputs.
#include "SimFixture.h"

namespace quarn::sim::test {
namespace {

class BlocksTest : public SimTest {
protected:
    // Every list here is well formed: the walk must never have stopped.
    void TearDown() override
    {
        EXPECT_EQ(Erreur(), 0);
        SimTest::TearDown();
    }
    void SetBits(unsigned first, unsigned count, unsigned value)
    {
        for (unsigned k = 0; k < count; ++k)
            SetB(first + k, (value >> k) & 1);
    }
};

TEST_F(BlocksTest, logicGates)
{
    ListAsm prog;
    for (uint8_t code : {2, 21, 22, 25})
        prog.Fn(code, {Bit(0), Bit(1), Bit(2), Bit(3), Bit(static_cast<uint16_t>(10 + code))});
    prog.Fn(23, {Bit(0), Bit(40)}).Fn(31, {Bit(0), Bit(1), Bit(41)});
    Boot(prog);
    for (unsigned in = 0; in < 16; ++in) {
        SCOPED_TRACE(in);
        SetBits(0, 4, in);
        Advance();
        EXPECT_EQ(B(12), in == 15);           // AND
        EXPECT_EQ(B(31), in != 15);           // NAND
        EXPECT_EQ(B(32), in == 0);            // NOR
        EXPECT_EQ(B(35), in != 0);            // OR
        EXPECT_EQ(B(40), !(in & 1));          // NOT
        EXPECT_EQ(B(41), (in & 1) != ((in >> 1) & 1)); // XOR
    }
}

TEST_F(BlocksTest, booleanTable)
{
    ListAsm prog;
    prog.Fn(3, {Bit(0), Bit(1), Bit(2), Bit(3), Bit(10), Addr(Param(0))});
    prog.Fn(3, {Bit(0), Bit(1), Bit(2), Bit(3), Bit(11), Addr(Param(4))});
    SetParam(0, {0xC3, 0xA5, 1});
    SetParam(4, {0xC3, 0xA5, 0});
    Boot(prog);
    for (unsigned in = 0; in < 16; ++in) {
        SetBits(0, 4, in);
        Advance();
        const bool t = (0xA5C3 >> in) & 1;
        EXPECT_EQ(B(10), t) << in;
        EXPECT_EQ(B(11), !t) << in;
    }
}

TEST_F(BlocksTest, compareByOperator)
{
    ListAsm prog;
    for (uint8_t op = 0; op < 8; ++op) {
        prog.Fn(4, {Bit(0), Addr(Mots(0)), Addr(Mots(2)), Bit(static_cast<uint16_t>(20 + op)), Addr(Param(op))});
        SetParam(op, {op});
    }
    Boot(prog);
    SetB(0, true);
    struct Case {
        int16_t a, b;
        uint8_t expected; // bit op set when operator op is true
    };
    // Operators: 0 always 0, 1 =, 2 <, 3 >, 4 !=, 5 <=, 6 >=, 7 (other non-zero) always 1.
    const Case cases[] = {
        {3, 5, 0b10110100},
        {5, 3, 0b11011000},
        {-4, -4, 0b11100010},
        {-32768, 32767, 0b10110100},
    };
    for (const Case& c : cases) {
        SetW(0, c.a);
        SetW(2, c.b);
        Advance();
        for (unsigned op = 0; op < 8; ++op)
            EXPECT_EQ(B(20 + op), (c.expected >> op) & 1) << c.a << " op " << op << " " << c.b;
    }
    // Disabled: results kept.
    SetB(0, false);
    SetW(0, 5);
    SetW(2, 3);
    Advance();
    EXPECT_TRUE(B(22)); // still "3 < 5" from the last enabled pass
}

TEST_F(BlocksTest, gain)
{
    ListAsm prog;
    prog.Fn(9, {Bit(0), Addr(Mots(0)), Addr(Mots(2)), Addr(Param(0))});
    Boot(prog);
    auto params = [&](int16_t num, int16_t den, int16_t off, int16_t high, int16_t low) {
        std::vector<uint8_t> p;
        for (int16_t v : {num, den, off, high, low}) {
            p.push_back(static_cast<uint8_t>(v));
            p.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
        SetParam(0, p);
    };
    struct Case {
        int16_t x, num, den, off, high, low, y;
    };
    const Case cases[] = {
        {100, 3, 2, 10, 1000, -1000, 160},
        {-7, 1, 2, 0, 1000, -1000, -3},     // truncating division
        {1000, 3, 1, 0, 2000, -2000, 2000}, // high limit
        {-1000, 3, 1, 0, 2000, -2000, -2000},
        {32767, 32767, 1, 0, 32767, -32768, 32767}, // the 32-bit product is limited
    };
    SetB(0, true);
    for (const Case& c : cases) {
        params(c.num, c.den, c.off, c.high, c.low);
        SetW(0, c.x);
        Advance();
        EXPECT_EQ(W(2), c.y) << c.x;
    }
    // A zero divisor keeps the output and does not stop the module.
    params(3, 0, 10, 1000, -1000);
    SetW(2, 77);
    Advance();
    EXPECT_EQ(W(2), 77);
    EXPECT_EQ(Erreur(), 0);
    // Disabled: output kept.
    params(1, 1, 0, 1000, -1000);
    SetB(0, false);
    Advance();
    EXPECT_EQ(W(2), 77);
}

TEST_F(BlocksTest, addSubtractAndMultiplyDivide)
{
    ListAsm prog;
    prog.Fn(80, {Bit(0), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(10), Addr(Mots(6))});
    prog.Fn(81, {Bit(1), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(11), Addr(Mots(8))});
    Boot(prog);
    struct Case {
        bool inhibit;
        int16_t w2, w6, w10;
        int16_t sum;
        bool sumOver;
        int16_t prod;
        bool prodOver;
    };
    const Case cases[] = {
        {false, 10000, 30000, 0, -25536, true, 0, true},      // divisor 0
        {false, 7, 5, 2, 10, false, 17, false},               // 5 + 7 - 2; 5 x 7 / 2
        {false, -300, 200, -3, -97, false, 20000, false},
        {false, 300, 200, 1, 499, false, -5536, true},        // 60000 does not fit
        {false, -32768, -1, 1, 32766, true, -32768, true},      // -32770 wraps; 32768 does not fit
        {true, 1, 1, 1, 0, true, 0, true},                    // inhibited
    };
    for (const Case& c : cases) {
        SetB(0, c.inhibit);
        SetB(1, c.inhibit);
        SetW(0, c.w2);
        SetW(2, c.w6);
        SetW(4, c.w10);
        Advance();
        EXPECT_EQ(W(6), c.sum) << c.w6 << "+" << c.w2 << "-" << c.w10;
        EXPECT_EQ(B(10), c.sumOver) << c.w6 << "+" << c.w2 << "-" << c.w10;
        EXPECT_EQ(W(8), c.prod) << c.w6 << "x" << c.w2 << "/" << c.w10;
        EXPECT_EQ(B(11), c.prodOver) << c.w6 << "x" << c.w2 << "/" << c.w10;
    }
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(BlocksTest, triggerSetResetZoneAndMultiplexer)
{
    ListAsm prog;
    prog.Fn(27, {Bit(0), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(10)});
    prog.Fn(28, {Bit(1), Bit(2), Bit(11), Addr(Param(0))});
    prog.Fn(28, {Bit(1), Bit(2), Bit(12), Addr(Param(1))});
    prog.Fn(32, {Bit(0), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(13), Addr(Param(2))});
    prog.Fn(32, {Bit(0), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(14), Addr(Param(3))});
    prog.Fn(58, {Bit(3), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(10))});
    SetParam(0, {1, 0, 1, 0});
    Boot(prog);
    SetB(0, true);

    // Trigger: thresholds T1 = W2(Mots 2), T2 = W6(Mots 4); x = Mots 0.
    struct Trig {
        int16_t x, t1, t2;
        bool expected;
    };
    const Trig trig[] = {
        {50, 10, 20, true}, {15, 10, 20, true}, {10, 10, 20, false}, {15, 10, 20, false},
        {20, 10, 20, true}, {5, 20, 10, true},  {15, 20, 10, true},  {20, 20, 10, false},
        {7, 7, 7, true},    {8, 7, 7, false},
    };
    for (const Trig& t : trig) {
        SetW(0, t.x);
        SetW(2, t.t1);
        SetW(4, t.t2);
        Advance();
        EXPECT_EQ(B(10), t.expected) << t.x << " " << t.t1 << " " << t.t2;
    }

    // Set/reset: set wins for parameter 1, reset wins otherwise; kept without inputs.
    struct Sr {
        bool s, r, setWins, resetWins;
    };
    const Sr sr[] = {{true, false, true, true}, {false, false, true, true}, {true, true, true, false},
                     {false, true, false, false}, {false, false, false, false}};
    for (const Sr& c : sr) {
        SetB(1, c.s);
        SetB(2, c.r);
        Advance();
        EXPECT_EQ(B(11), c.setWins) << c.s << c.r;
        EXPECT_EQ(B(12), c.resetWins) << c.s << c.r;
    }

    // Zone: low = Mots 2, high = Mots 4; parameter 1 inside, 0 outside.
    SetW(2, -5);
    SetW(4, 5);
    for (int16_t x : {-6, -5, 0, 5, 6}) {
        SetW(0, x);
        Advance();
        const bool inside = x >= -5 && x <= 5;
        EXPECT_EQ(B(13), inside) << x;
        EXPECT_EQ(B(14), !inside) << x;
    }

    // Multiplexer.
    SetW(0, 111);
    SetW(2, 222);
    SetB(3, false);
    Advance();
    EXPECT_EQ(W(10), 111);
    SetB(3, true);
    Advance();
    EXPECT_EQ(W(10), 222);
}

TEST_F(BlocksTest, edgePulseByMode)
{
    ListAsm prog;
    for (uint8_t mode : {1, 2, 3})
        prog.Fn(26, {Bit(0), Bit(static_cast<uint16_t>(10 + mode)), Bit(mode), Addr(Param(mode))});
    SetParam(1, {1, 2, 3});
    SetB(0, true); // high already in the start cycle: no edge there
    Boot(prog);
    EXPECT_FALSE(B(11));
    const struct {
        bool in;
        bool both, rising, falling;
    } steps[] = {{true, false, false, false}, {false, true, false, true}, {false, false, false, false},
                 {true, true, true, false},   {true, false, false, false}};
    for (const auto& s : steps) {
        SetB(0, s.in);
        Advance();
        EXPECT_EQ(B(11), s.both);
        EXPECT_EQ(B(12), s.rising);
        EXPECT_EQ(B(13), s.falling);
    }
}

TEST_F(BlocksTest, sfcSteps)
{
    ListAsm prog;
    prog.Fn(42, {Bit(0), Bit(1), Bit(2), Bit(3), Bit(20), Bit(21), Bit(22)});   // R T A1 A2 X fired rst
    prog.Fn(43, {Bit(1), Bit(2), Bit(3), Bit(0), Bit(30), Bit(31)});            // T A1 A2 R X fired
    prog.Fn(44, {Bit(1), Bit(2), Bit(3), Bit(0), Bit(40), Bit(41)});
    prog.Fn(45, {Bit(1), Bit(4), Bit(2), Bit(3), Bit(0), Bit(50), Bit(51), Bit(52)});
    prog.Fn(46, {Bit(1), Bit(2), Bit(3), Bit(4), Bit(60)});
    prog.Fn(47, {Bit(1), Bit(2), Bit(61), Bit(62)});
    Boot(prog);

    // Reset: 42 and 43 activate, 44 and 45 clear.
    SetBits(0, 5, 0b00001);
    Advance();
    EXPECT_TRUE(B(20));
    EXPECT_TRUE(B(22));
    EXPECT_TRUE(B(30));
    EXPECT_FALSE(B(40));
    EXPECT_FALSE(B(50));

    // Active step, transition true: fires and deactivates.
    SetBits(0, 5, 0b00010); // T (bit 1) only
    Advance();
    EXPECT_FALSE(B(20));
    EXPECT_TRUE(B(21));
    EXPECT_FALSE(B(22));
    EXPECT_FALSE(B(30));
    EXPECT_TRUE(B(31));
    EXPECT_TRUE(B(60));
    EXPECT_TRUE(B(61));
    EXPECT_TRUE(B(62));

    // Inactive, activation A1 without transition: becomes active, no fire.
    SetBits(0, 5, 0b00100);
    Advance();
    EXPECT_TRUE(B(20));
    EXPECT_FALSE(B(21));
    EXPECT_TRUE(B(40));
    EXPECT_FALSE(B(41));
    EXPECT_TRUE(B(50));

    // Active, nothing: stays active.
    SetBits(0, 5, 0);
    Advance();
    EXPECT_TRUE(B(40));
    EXPECT_TRUE(B(50));
    EXPECT_FALSE(B(60));

    // OR divergence: the second transition fires its own branch.
    SetBits(0, 5, 0b10000);
    Advance();
    EXPECT_FALSE(B(50));
    EXPECT_FALSE(B(51));
    EXPECT_TRUE(B(52));
}

TEST_F(BlocksTest, sfcAndConvergence)
{
    ListAsm prog;
    // T, branch 1 (B2, B4), branch 2 (B6, B8), reset, outputs, memories.
    prog.Fn(48, {Bit(0), Bit(1), Bit(2), Bit(3), Bit(4), Bit(5), Bit(10), Bit(11), Bit(12), Bit(0), Bit(1)});
    Boot(prog);
    SetB(1, true); // branch 1 reached, transition not yet true
    Advance();
    EXPECT_TRUE(B(10));
    EXPECT_FALSE(B(11));
    EXPECT_FALSE(B(12));
    SetB(1, false);
    SetB(3, true); // branch 2 reached; branch 1 remembered
    Advance();
    EXPECT_TRUE(B(10));
    EXPECT_TRUE(B(11));
    EXPECT_FALSE(B(12));
    SetB(3, false);
    SetB(0, true); // transition: fires, branches cleared
    Advance();
    EXPECT_TRUE(B(12));
    EXPECT_FALSE(B(10));
    EXPECT_FALSE(B(11));
    SetB(0, false);
    SetB(1, true);
    SetB(5, true); // reset wins
    Advance();
    EXPECT_FALSE(B(10));
    EXPECT_FALSE(B(12));
}

TEST_F(BlocksTest, movesAndRetainGuard)
{
    ListAsm prog;
    prog.Fn(12, {Addr(Mots(0)), Imm16(-2)});
    prog.Fn(16, {Addr(Mots(2)), Addr(Param(0)), Imm16(300)});   // guard byte 0: retained
    prog.Fn(64, {Addr(Mots(4)), Addr(Param(1)), Imm16(400)});   // guard byte 1: always
    prog.Fn(69, {Addr(Mots(8)), Imm32(-100000)});
    prog.Fn(14, {Addr(MotsInt(0)), Imm8(9)});
    prog.Fn(15, {Bit(5), Addr(Param(0)), Imm8(1)});
    prog.Fn(67, {Addr(Mots(0)), Addr(Mots(12))});
    prog.Fn(65, {Bit(5), Bit(6)});
    SetParam(0, {0, 1});
    Boot(prog);
    EXPECT_EQ(W(0), -2);
    EXPECT_EQ(W(2), 300);
    EXPECT_EQ(W(4), 400);
    EXPECT_EQ(sim->U32("IS161_Mots", 8), static_cast<uint32_t>(-100000));
    EXPECT_EQ(sim->U8("IS161_MotsInt", 0), 9);
    EXPECT_TRUE(B(6));
    EXPECT_EQ(W(12), -2);

    // With retained values valid, a guard byte of 0 keeps the value.
    SetW(2, 1);
    SetW(4, 1);
    SetB(5, false);
    sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 0x20));
    Advance();
    EXPECT_EQ(W(2), 1);
    EXPECT_EQ(W(4), 400);
    EXPECT_FALSE(B(5));
    EXPECT_EQ(Etat() & 0x20, 0); // cleared after the pass
}

TEST_F(BlocksTest, wordAndBits)
{
    ListAsm prog;
    prog.Fn(85, {Addr(Mots(0)), Bit(100), Bit(101), Bit(102), Bit(103), Bit(104), Bit(105), Bit(106), Bit(107),
                 Bit(108), Bit(109), Bit(110), Bit(111), Bit(112), Bit(113), Bit(114), Bit(115)});
    prog.Fn(86, {Bit(100), Bit(101), Bit(102), Bit(103), Bit(104), Bit(105), Bit(106), Bit(107), Bit(108),
                 Bit(109), Bit(110), Bit(111), Bit(112), Bit(113), Bit(114), Bit(115), Addr(Mots(2))});
    Boot(prog);
    for (int16_t v : {0, 1, -1, 0x1234, -32768, 0x5AA5}) {
        SetW(0, v);
        Advance();
        EXPECT_EQ(W(2), v);
        for (unsigned k = 0; k < 16; ++k)
            EXPECT_EQ(B(100 + k), (static_cast<uint16_t>(v) >> k) & 1);
    }
}

TEST_F(BlocksTest, analogueInputs)
{
    ListAsm prog;
    prog.Fn(33, {Addr(Mots(0)), Addr(Param(0))});
    prog.Fn(33, {Addr(Mots(2)), Addr(Param(1))});
    prog.Fn(34, {Addr(Mots(4)), Addr(MotsInt(0)), Addr(Param(2))});
    SetParam(0, {11, 12, 3, 128});
    Boot(prog);
    sim->SetU8("AnaIn", 11, 200);
    sim->SetU8("AnaIn", 12, 99);
    sim->SetU8("AnaIn", 3, 100);
    Advance();
    EXPECT_EQ(W(0), 200);
    EXPECT_EQ(W(2), 0); // channel 12 is not an input
    // The filter moves half-way (coefficient 128) towards each new value.
    EXPECT_EQ(W(4), 50);
    Advance();
    EXPECT_EQ(W(4), 75);
    sim->SetU8("AnaIn", 3, 0);
    Advance();
    EXPECT_EQ(W(4), 37);
}

TEST_F(BlocksTest, filteredAnalogueTakesTheRawValueInTheStartCycle)
{
    ListAsm prog;
    prog.Fn(34, {Addr(Mots(4)), Addr(MotsInt(0)), Addr(Param(2))});
    SetParam(2, {3, 128});
    Boot(prog);
    sim->SetU8("AnaIn", 3, 100);
    // A second cold start: the start cycle takes the raw value.
    sim->SetU8("IS156_TableConf2", 212, 0);
    sim->SetU8("AnaIn", 3, 100);
    ASSERT_EQ(sim->ColdStart(), 0); // the cold start clears the analogue inputs
    EXPECT_EQ(W(4), 0);
    sim->SetU8("AnaIn", 3, 100);
    Advance();
    EXPECT_EQ(W(4), 50);
}

TEST_F(BlocksTest, discreteInputsAndOutputs)
{
    ListAsm prog;
    // Inputs 1, 8, 9, 16 and an extension input (0x61: bit 0 of the second kind).
    const uint8_t numbers[] = {1, 8, 9, 16, 0x61, 0x6A, 0, 40};
    for (unsigned i = 0; i < std::size(numbers); ++i) {
        prog.Fn(35, {Bit(static_cast<uint16_t>(20 + i)), Addr(Param(i))});
        prog.Fn(38, {Bit(static_cast<uint16_t>(20 + i)), Addr(Param(i))});
    }
    SetParam(0, std::vector<uint8_t>(std::begin(numbers), std::end(numbers)));
    Boot(prog);
    SetB(26, true);
    SetB(27, true); // numbers 0 and 40 name nothing: left alone
    sim->SetU8("IS135_In_1_8", 0, 0x81);
    sim->SetU8("IS135_In_9_G", 0, 0x80);
    sim->SetU8("IS172_XcIn", 0, 0x01);
    sim->SetU8("IS172_XcIn", 1, 0x02);
    Advance();
    EXPECT_TRUE(B(20));
    EXPECT_TRUE(B(21));
    EXPECT_FALSE(B(22));
    EXPECT_TRUE(B(23));
    EXPECT_TRUE(B(24));
    EXPECT_TRUE(B(25)); // 0x6A: bit 9, in the second byte of the extension inputs
    EXPECT_TRUE(B(26));
    EXPECT_TRUE(B(27));
    EXPECT_EQ(sim->U8("IS143_Out_1_8"), 0x81);
    EXPECT_EQ(sim->U8("IS143_Out_9_A"), 0x80);
    EXPECT_EQ(sim->U8("IS173_XcOut", 0), 0x01);
    EXPECT_EQ(sim->U8("IS173_XcOut", 1), 0x02);
}

TEST_F(BlocksTest, extensionWordsAndModuleState)
{
    ListAsm prog;
    prog.Fn(60, {Addr(Mots(0)), Addr(Param(0))});
    prog.Fn(60, {Addr(Mots(2)), Addr(Param(1))});
    prog.Fn(61, {Addr(Mots(4)), Addr(Param(2))});
    prog.Fn(62, {Bit(10), Bit(11), Bit(12), Bit(13), Bit(14), Bit(15), Addr(Mots(6))});
    SetParam(0, {0x41, 0x40, 0x4F});
    Boot(prog);
    EXPECT_TRUE(B(13));  // start cycle with retained values not valid
    EXPECT_FALSE(B(14));
    sim->SetBytes("IS136_XdIn", 0, {0x11, 0x22, 0x33});
    SetW(4, 0x1234);
    const bool toggle = B(15);
    Advance();
    EXPECT_EQ(W(0), 0x2233); // input 1: bytes 1 and 2
    EXPECT_EQ(W(2), 0x0011); // byte -1 lies outside the input image: 0
    EXPECT_EQ(sim->U8("IS171_XdOut", 30), 0x12);
    EXPECT_EQ(sim->U8("IS171_XdOut", 31), 0x34);
    EXPECT_NE(B(15), toggle);
    EXPECT_FALSE(B(13));
    Advance();
    EXPECT_EQ(B(15), toggle);
}

TEST_F(BlocksTest, secondClockInvertsEveryFiftyCycles)
{
    ListAsm prog;
    prog.Fn(50, {Bit(0), Addr(MotsInt(0))});
    Boot(prog); // first pass: counter 1
    std::vector<int> flips;
    bool last = B(0);
    for (int pass = 2; pass <= 160; ++pass) {
        Advance();
        if (B(0) != last)
            flips.push_back(pass);
        last = B(0);
    }
    EXPECT_EQ(flips, (std::vector<int>{51, 101, 151}));
}

TEST_F(BlocksTest, summerTimeBit)
{
    ListAsm prog;
    prog.Fn(59, {Bit(0)});
    Boot(prog);
    sim->SetU8("IS133_EteHiver", 0, 1);
    Advance();
    EXPECT_TRUE(B(0));
    sim->SetU8("IS133_EteHiver", 0, 2);
    Advance();
    EXPECT_FALSE(B(0));
}

} // namespace
} // namespace quarn::sim::test
