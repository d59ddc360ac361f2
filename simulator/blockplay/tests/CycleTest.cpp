// The firmware cycle: start-up, dry runs, errors, overrun, forcings, key
// intake, the display reset and the icon word.
#include <algorithm>

#include "SimFixture.h"

namespace quarn::sim::test {
namespace {

class CycleTest : public SimTest {};

TEST_F(CycleTest, startCycleWalksInitialListBeforeTheFirstPass)
{
    ListAsm init, prog;
    init.Fn(12, {Addr(Mots(0)), Imm16(1234)});
    prog.Fn(67, {Addr(Mots(0)), Addr(Mots(2))});
    Boot(prog, init);
    EXPECT_EQ(W(2), 1234);
}

TEST_F(CycleTest, startRequestWithoutValidProgramSetsRunOnly)
{
    ListAsm init, prog;
    init.Fn(12, {Addr(Mots(0)), Imm16(1234)});
    AddPassCounter(prog);
    sim->SetU8("IS156_TableConf2", 256, 0x54);
    Boot(prog, init);
    Advance(2);
    EXPECT_EQ(Etat() & 1, 1);
    EXPECT_EQ(W(0), 0);
    EXPECT_EQ(Passes(), 0);
}

TEST_F(CycleTest, dryCyclesRunNoProgramButKeepTheRotation)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    sim->SetU32("Coeff_Acceleration", 0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sim->Advance(), 1);
    EXPECT_EQ(Passes(), 1);
    EXPECT_EQ(sim->U8("Cycle_de_base"), (6 + 8) & 7);
    EXPECT_EQ(sim->U8("FlagSimuRunABlanc"), 0);
}

TEST_F(CycleTest, fatalErrorStopsTheModuleNextCycle)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    sim->SetU8("IS161_MotsInt", 3, 7);
    sim->SetU8("IS143_Out_1_8", 0, 0x0F);
    sim->SetU8("IS175_Erreur", 0, 0xB3);
    const int passes = Passes();
    Advance();
    EXPECT_EQ(Etat() & 0x0403, 0x0400); // RUN and forcing off, fatal stop
    EXPECT_EQ(sim->U8("IS165_Status"), 0x33);
    EXPECT_EQ(Erreur(), 0xB3);
    EXPECT_EQ(sim->U8("IS161_MotsInt", 3), 0);
    EXPECT_EQ(sim->U8("IS143_Out_1_8"), 0);
    EXPECT_EQ(Passes(), passes);
    EXPECT_NE(sim->U32("IS144_Icone") & (1u << 12), 0u); // error icon
}

TEST_F(CycleTest, cycleTimeOverrunByConfiguration)
{
    struct Case {
        uint8_t action;
        bool forcing;
        uint8_t error;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 115}, {2, false, 179}, {1, true, 0}, {3, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << int(c.action) << " forcing " << c.forcing);
        Reload();
        ListAsm prog;
        Boot(prog);
        EXPECT_EQ(Erreur(), 0); // the start cycles never raise it
        sim->SetU8("IS156_TableConf2", 212, c.action);
        if (c.forcing)
            sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 2));
        Advance();
        EXPECT_EQ(Erreur(), c.error);
    }
}

TEST_F(CycleTest, cycleTimeOutsideOneToNineIsNotWatched)
{
    ListAsm prog;
    Boot(prog);
    sim->SetU8("IS156_TableConf2", 212, 1);
    Advance(); // overrun seen with a cycle time of 1
    sim->SetU8("IS175_Erreur", 0, 0);
    sim->SetU16("IS156_TableConf2", 210, 10);
    Advance(2);
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(CycleTest, overrunAlarmIsAWarningAndOverrunErrorStops)
{
    ListAsm prog;
    Boot(prog);
    sim->SetU8("IS156_TableConf2", 212, 1);
    Advance(2);
    EXPECT_EQ(Erreur(), 115);
    EXPECT_EQ(Etat() & 0x0405, 0x0005); // still running, warning shown
    sim->SetU8("IS156_TableConf2", 212, 2);
    sim->SetU8("IS175_Erreur", 0, 0);
    Advance(2);
    EXPECT_EQ(Erreur(), 179);
    EXPECT_EQ(Etat() & 0x0401, 0x0400);
}

TEST_F(CycleTest, stopRequestClearsRunAndResetsTheDisplay)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    Advance();
    sim->SetU8("Curseur", 0, 5);
    sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 0x0008));
    const int passes = Passes();
    Advance();
    EXPECT_EQ(Passes(), passes + 1); // the pass of that cycle still runs
    EXPECT_EQ(Etat() & 1, 0);
    EXPECT_EQ(sim->U8("Curseur"), 0);
    Advance();
    EXPECT_EQ(Passes(), passes + 1);
}

TEST_F(CycleTest, clockPhaseBlanksTheScreen)
{
    ListAsm prog;
    Boot(prog);
    sim->SetBytes("IS144_Ecran", 0, std::vector<uint8_t>(72, 'X'));
    Advance();
    // The main screen is drawn anew over the blanked text: nothing of the
    // old text stays.
    const uint8_t* lcd = sim->Var("IS144_Ecran");
    EXPECT_EQ(std::count(lcd, lcd + 72, 'X'), 0);
}

TEST_F(CycleTest, forcingsApplyBeforeEveryFunctionAndAtTheEnd)
{
    // Function 1 clears bit 10, function 2 copies bit 10 to bit 11; a latched
    // forcing of bit 10 reaches function 2 and holds after the pass.
    ListAsm prog;
    prog.Fn(40, {Bit(10)}).Fn(65, {Bit(10), Bit(11)});
    Boot(prog);
    sim->SetBytes("ForceVerrouSimu", 0, {1, 0, 10, 0, 1, 0, 2, 0, 7, 0, 0x5A, 0});
    sim->SetU16("NbrForcageSimu", 0, 2);
    Advance();
    EXPECT_FALSE(B(11)); // forcing bit off: nothing forced
    EXPECT_EQ(sim->U8("IS161_Mots", 7), 0);
    sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 2));
    Advance();
    EXPECT_TRUE(B(11));
    EXPECT_TRUE(B(10));
    EXPECT_EQ(sim->U8("IS161_Mots", 7), 0x5A);
}

TEST_F(CycleTest, forcingTableIsReadWithinItsRoom)
{
    struct Case {
        std::vector<uint8_t> record;
        uint32_t bit;      // a bit to expect set, or 0
        uint32_t byte;     // a word-memory byte to expect, and its value
        uint8_t value;
    };
    const Case cases[] = {
        {{1, 0, 0x0F, 0x00, 1, 0}, 15, 0, 0},          // bit 15 set
        {{1, 0, 0x00, 0x10, 1, 0}, 0, 0, 0},           // bit 4096: beyond the bit memory, ignored
        {{2, 0, 0x05, 0x01, 0x33, 0}, 0, 5, 0x33},     // byte index 0x105: its low 8 bits
        {{3, 0, 0x01, 0x00, 1, 0}, 0, 0, 0},           // other kinds do nothing
    };
    for (const Case& c : cases) {
        Reload();
        Boot(ListAsm());
        sim->SetBytes("ForceVerrouSimu", 0, c.record);
        sim->SetU16("NbrForcageSimu", 0, 1);
        sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 2));
        Advance();
        if (c.bit != 0) {
            EXPECT_TRUE(B(c.bit));
        }
        if (c.byte != 0) {
            EXPECT_EQ(sim->U8("IS161_Mots", c.byte), c.value);
        }
    }
    // A count beyond the table's 256 entries reads only the table.
    sim->SetU16("NbrForcageSimu", 0, 60000);
    Advance();
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(CycleTest, emptyListAppliesForcingsOnceAndMomentaryOnesAreConsumed)
{
    Boot(ListAsm());
    sim->SetBytes("ForceFujSimu", 0, {2, 0, 9, 0, 0x44, 0, 1, 0, 20, 0, 1, 0});
    sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() | 2));
    Advance();
    EXPECT_EQ(sim->U8("IS161_Mots", 9), 0x44);
    EXPECT_TRUE(B(20));
    EXPECT_EQ(sim->U8("ForceFujSimu", 0), 0);
    EXPECT_EQ(sim->U8("ForceFujSimu", 6), 0);
}

TEST_F(CycleTest, heldKeyReachesTheMenusEveryFifthAdvance)
{
    Boot(ListAsm());
    // The cold start's cycles with RUN masked leave the display "stopped";
    // the first advance in RUN resets it, which also drops a pending key.
    Advance();
    sim->SetU8("IS147_ToucheSim", 0, 0x02);
    std::vector<uint8_t> seen;
    for (int i = 0; i < 12; ++i) {
        Advance();
        seen.push_back(sim->U8("Touches"));
    }
    const std::vector<uint8_t> expected = {2, 0x80, 0x80, 0x80, 0x80, 2, 0x80, 0x80, 0x80, 0x80, 2, 0x80};
    EXPECT_EQ(seen, expected);
    sim->SetU8("IS147_ToucheSim", 0, 0);
    Advance();
    EXPECT_EQ(sim->U8("Touches"), 0);
    EXPECT_EQ(sim->U8("IS147_ToucheFiltre"), 0);
}

TEST_F(CycleTest, iconWord)
{
    ListAsm prog;
    prog.Fn(51, {Bit(30)}).Fn(57, {Bit(31)}).Fn(56, {Bit(32)}).Fn(52, {Bit(33)});
    sim->SetU16("IS156_TableConf2", 206, 1234); // a password
    sim->SetU8("IS156_TableConf2", 204, 0x10);  // key-use icons on
    Boot(prog);
    Advance();
    const uint32_t icons = sim->U32("IS144_Icone");
    EXPECT_NE(icons & (1u << 25), 0u);
    EXPECT_NE(icons & (1u << 23), 0u);
    EXPECT_EQ(icons & (1u << 12), 0u);
    for (unsigned bit : {1u, 10u, 14u, 17u, 18u})
        EXPECT_NE(icons & (1u << bit), 0u) << bit;

    // Without the configuration nibble the key-use icons stay off.
    sim->SetU8("IS156_TableConf2", 204, 0x00);
    Advance();
    EXPECT_EQ(sim->U32("IS144_Icone") & ((1u << 1) | (1u << 10)), 0u);
}

TEST_F(CycleTest, keyUseIconsFollowAProgramWrittenWhileRunning)
{
    ListAsm prog;
    prog.Fn(51, {Bit(30)}).Fn(57, {Bit(31)});
    sim->SetU8("IS156_TableConf2", 204, 0x10);
    Boot(prog);
    Advance();
    EXPECT_NE(sim->U32("IS144_Icone") & (1u << 1), 0u);
    EXPECT_NE(sim->U32("IS144_Icone") & (1u << 10), 0u);
    // Key A gives way to a constant, key - stays: the next advance shows it.
    ListAsm changed;
    changed.Fn(39, {Bit(30)}).Fn(57, {Bit(31)});
    sim->SetProgram(changed.Bytes());
    Advance();
    EXPECT_EQ(sim->U32("IS144_Icone") & (1u << 1), 0u);
    EXPECT_NE(sim->U32("IS144_Icone") & (1u << 10), 0u);
}

TEST_F(CycleTest, keyBlocksSeeTheFrontKeysOnlyWhenTheZKeysAreOn)
{
    ListAsm prog;
    prog.Fn(51, {Bit(30)}).Fn(55, {Bit(31)}).Fn(54, {Bit(32)});
    Boot(prog);
    Advance(); // the display reset after the cold start
    sim->SetU8("IS147_ToucheSim", 0, 0x20 | 0x02);
    Advance();
    EXPECT_FALSE(B(30));
    sim->SetU8("EtatTouchesZ", 0, 1);
    Advance();
    EXPECT_TRUE(B(30));
    EXPECT_TRUE(B(31));
    EXPECT_FALSE(B(32));
    // ESC held keeps the other keys from the program and is read by its own
    // block.
    sim->SetU8("IS147_ToucheSim", 0, 0x20 | 0x01);
    Advance();
    EXPECT_FALSE(B(30));
    EXPECT_TRUE(B(32));
    sim->SetU8("IS147_ToucheSim", 0, 0);
    Advance();
    EXPECT_FALSE(B(32));
}

} // namespace
} // namespace quarn::sim::test
