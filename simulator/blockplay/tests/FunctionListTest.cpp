// The function-list walk: end marks, unknown codes, bad operands and truncated
// lists stop the module with error 180 and never touch memory outside the
// simulated areas; business codes call their slots.
#include "SimFixture.h"

#include <cstring>

#include "abi/SharedVars.h"

namespace quarn::sim::test {
namespace {

class FunctionListTest : public SimTest {
protected:
    // The walk stopped with error 180, the fatal stop follows at the next cycle.
    void ExpectStopped()
    {
        EXPECT_EQ(Erreur(), 180);
        Advance();
        EXPECT_EQ(Etat() & 0x0401, 0x0400);
        EXPECT_EQ(sim->U8("IS165_Status"), 180 & 0x3F);
    }
};

TEST_F(FunctionListTest, codesWithoutHandlerStopTheWalk)
{
    for (int code : {87, 88, 150, 239, 71, 72, 75, 76, 77, 78, 240, 247, 248, 255}) {
        SCOPED_TRACE(code);
        Reload();
        ListAsm prog;
        prog.Fn(39, {Bit(1)}).Raw({static_cast<uint8_t>(code), 1, 0, 0, 0, 0, 0}).Fn(39, {Bit(2)});
        Boot(prog);
        EXPECT_TRUE(B(1));
        EXPECT_FALSE(B(2)); // nothing after the bad entry runs
        ExpectStopped();
    }
}

// The compiled walk keeps every entry with its operands: a list that fills
// its whole area with the shortest entries still runs to its last one.
TEST_F(FunctionListTest, listFilledWithShortEntriesRunsToItsEnd)
{
    ListAsm prog;
    const uint32_t entries = (8192 - 1) / 5; // code, block number, two operand bytes; end mark
    for (uint32_t i = 0; i + 1 < entries; ++i)
        prog.Fn(39, {Bit(1 + i % 64)});
    prog.Fn(39, {Bit(100)});
    ASSERT_EQ(prog.Bytes().size(), 5 * entries + 1);
    Boot(prog);
    Advance(3);
    EXPECT_TRUE(B(1));
    EXPECT_TRUE(B(64));
    EXPECT_TRUE(B(100));
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(FunctionListTest, pwmOutputIsSteppedOver)
{
    ListAsm prog;
    prog.Fn(37, {Bit(1), Bit(2), Addr(Param(0))}).Fn(39, {Bit(3)});
    Boot(prog);
    EXPECT_TRUE(B(3));
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(FunctionListTest, operandsOutsideEveryAreaStopTheWalk)
{
    const uint32_t bad[] = {
        0,                                   // null
        0xFFFFFFFF,                          // top of the address space
        kSimBaseMots + 255,                  // a word straddling the end of its area
        kSimBaseMots + 256,                  // just past the area
        kSimBaseSlotEntries,                 // host entry cells are not data
        kSimBaseProg - 2,                    // just below an area
    };
    for (uint32_t a : bad) {
        SCOPED_TRACE(a);
        Reload();
        ListAsm prog;
        prog.Fn(12, {Addr(a), Imm16(0x1234)}).Fn(39, {Bit(2)});
        Boot(prog);
        EXPECT_FALSE(B(2));
        EXPECT_EQ(sim->U8("IS161_Mots", 255), 0); // half of a straddling word is not written either
        ExpectStopped();
    }
}

// The cyclic list runs from a form compiled when it changes: operands,
// codes and immediates written over a running list between two advances are
// used by the next cycle, also in the cycles of an accelerated advance.
TEST_F(FunctionListTest, listRewrittenWhileRunningIsUsedByTheNextCycle)
{
    ListAsm before;
    before.Fn(12, {Addr(Mots(0)), Imm16(0x1234)}).Fn(39, {Bit(1)}).Fn(23, {Bit(3), Bit(4)});
    Boot(before);
    sim->SetU32("Coeff_Acceleration", 0, 50);
    Advance();
    EXPECT_EQ(W(0), 0x1234);
    EXPECT_TRUE(B(1));
    EXPECT_TRUE(B(4));

    // Another word and value, another bit in another byte, another code.
    ListAsm after;
    after.Fn(12, {Addr(Mots(2)), Imm16(0x0567)}).Fn(39, {Bit(13)}).Fn(65, {Bit(3), Bit(4)});
    ASSERT_EQ(after.Bytes().size(), before.Bytes().size());
    sim->SetProgram(after.Bytes());
    SetW(0, 0);
    SetB(1, false);
    Advance();
    EXPECT_EQ(W(0), 0);
    EXPECT_EQ(W(2), 0x0567);
    EXPECT_FALSE(B(1));
    EXPECT_TRUE(B(13));
    EXPECT_FALSE(B(4));

    // A damaged entry written over it stops the module at its next cycle.
    sim->SetU8("IS160_ProgNormal", 3, 0xFF); // the word now straddles the end of its area
    SetW(2, 0);
    Advance();
    EXPECT_EQ(W(2), 0);
    EXPECT_EQ(Erreur(), 180);
}

TEST_F(FunctionListTest, bitNumbersBeyondTheirMemoryStopTheWalk)
{
    struct Case {
        uint8_t code;
        uint16_t bit;
    };
    // Bit memory: 512 bytes = 4096 bits; internal bits: 256 bytes = 2048 bits.
    for (const Case& c : {Case{39, 4096}, Case{39, 0xFFFF}, Case{13, 2048}}) {
        Reload();
        ListAsm prog;
        if (c.code == 13)
            prog.Fn(13, {Bit(c.bit), Imm8(1)});
        else
            prog.Fn(c.code, {Bit(c.bit)});
        Boot(prog);
        ExpectStopped();
    }
    Reload();
    ListAsm ok;
    ok.Fn(39, {Bit(4095)}).Fn(13, {Bit(2047), Imm8(1)});
    Boot(ok);
    EXPECT_TRUE(B(4095));
    EXPECT_TRUE(V(2047));
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(FunctionListTest, listWithoutEndMarkStopsAtTheEndOfItsArea)
{
    // 2 x 6 + 1636 x 5 bytes fill the 8192-byte area exactly.
    ListAsm prog;
    prog.Fn(11, {Bit(1), Imm8(1)}).Fn(11, {Bit(2), Imm8(1)});
    for (int i = 0; i < 1636; ++i)
        prog.Fn(39, {Bit(3)});
    ASSERT_EQ(prog.Unterminated().size(), 8192u);
    sim->SetU32("Coeff_Acceleration", 0, 1);
    sim->SetU8("IS156_TableConf2", 212, 0);
    sim->SetProgram(prog.Unterminated());
    ASSERT_EQ(sim->ColdStart(), 0);
    EXPECT_TRUE(B(3));
    ExpectStopped();
}

TEST_F(FunctionListTest, entryCutOffByTheEndOfItsArea)
{
    // An add/subtract entry (3 + 20 bytes) of which only `kept` bytes fit
    // before the end of the area: a cut header or cut operands.
    ListAsm add;
    add.Fn(80, {Bit(1), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Bit(2), Addr(Mots(6))});
    for (size_t kept : {1u, 2u, 3u, 10u, 22u}) {
        SCOPED_TRACE(kept);
        Reload();
        // Fill the rest with 6-byte and 5-byte entries.
        const size_t fill = 8192 - kept;
        size_t six = 0;
        while ((fill - 6 * six) % 5 != 0)
            ++six;
        ListAsm prog;
        for (size_t i = 0; i < six; ++i)
            prog.Fn(11, {Bit(3), Imm8(1)});
        for (size_t i = 0; i < (fill - 6 * six) / 5; ++i)
            prog.Fn(39, {Bit(4)});
        std::vector<uint8_t> bytes = prog.Unterminated();
        bytes.insert(bytes.end(), add.Unterminated().begin(), add.Unterminated().begin() + kept);
        ASSERT_EQ(bytes.size(), 8192u);
        sim->SetU32("Coeff_Acceleration", 0, 1);
        sim->SetU8("IS156_TableConf2", 212, 0);
        sim->SetProgram(bytes);
        ASSERT_EQ(sim->ColdStart(), 0);
        EXPECT_TRUE(B(4));
        ExpectStopped();
    }
}

// Fake business function: copies the inverse of its bit operand at offset 0 to
// its bit operand at offset 2 through the accessors, then steps over them.
SimAccessor g_litBit, g_ecritBit, g_incIndex;
uint8_t* g_ptrData1;
uint8_t* g_ptrData2;
int g_calls;

void InvertBusiness()
{
    ++g_calls;
    g_ptrData1[0] = 0;
    g_litBit();
    const uint8_t v = g_ptrData1[0];
    g_ptrData1[0] = 2;
    g_ptrData2[0] = v ? 0 : 1;
    g_ecritBit();
    g_ptrData1[0] = 4;
    g_incIndex();
}

class BusinessTest : public FunctionListTest {
protected:
    void SetUp() override
    {
        FunctionListTest::SetUp();
        g_litBit = reinterpret_cast<SimAccessor>(sim->FlavourSymbol("lit_bit_metier"));
        g_ecritBit = reinterpret_cast<SimAccessor>(sim->FlavourSymbol("ecrit_bit_metier"));
        g_incIndex = reinterpret_cast<SimAccessor>(sim->FlavourSymbol("IncIndex_metier"));
        g_ptrData1 = sim->Var("PtrData1");
        g_ptrData2 = sim->Var("PtrData2");
        g_calls = 0;
        ASSERT_NE(g_litBit, nullptr);
        ASSERT_NE(g_ecritBit, nullptr);
        ASSERT_NE(g_incIndex, nullptr);
    }
    void Install(unsigned slot, SimBusinessFn fn, uint32_t cellAddress)
    {
        auto* cells = reinterpret_cast<SimBusinessFn*>(sim->Var("SlotEntreesHote"));
        cells[slot] = fn;
        sim->SetU32("IS184_Slot", slot * kSimSlotSize, cellAddress);
    }
};

TEST_F(BusinessTest, businessCodeCallsItsSlot)
{
    Install(3, InvertBusiness, kSimBaseSlotEntries + 3 * kSimSlotEntryStride);
    ListAsm prog;
    prog.Fn(243, {Bit(5), Bit(6)}).Fn(39, {Bit(7)});
    Boot(prog);
    EXPECT_EQ(g_calls, 1);
    EXPECT_TRUE(B(6));
    EXPECT_TRUE(B(7)); // the walk went on after the business entry
    SetB(5, true);
    Advance();
    EXPECT_FALSE(B(6));
    EXPECT_EQ(Erreur(), 0);
}

TEST_F(BusinessTest, badSlotEntriesStopTheWalk)
{
    struct Case {
        SimBusinessFn fn;
        uint32_t cell;
    };
    const Case cases[] = {
        {InvertBusiness, 0},                                    // no address
        {nullptr, kSimBaseSlotEntries},                         // empty cell
        {InvertBusiness, kSimBaseSlotEntries + 4},              // inside a cell
        {InvertBusiness, kSimBaseSlotEntries + 8 * kSimSlotEntryStride}, // past the table
        {InvertBusiness, kSimBaseMots},                         // a data area
    };
    for (const Case& c : cases) {
        Reload();
        SetUp();
        Install(0, c.fn, c.cell);
        ListAsm prog;
        prog.Fn(240, {Bit(5), Bit(6)});
        Boot(prog);
        EXPECT_EQ(g_calls, 0);
        ExpectStopped();
    }
}

TEST_F(BusinessTest, businessFunctionThatStepsBackStopsTheWalk)
{
    // It leaves Index where the walk put it minus one: the walk would never end.
    static uint8_t* index;
    index = sim->Var("Index");
    Install(1, [] {
        ++g_calls;
        uint32_t v;
        std::memcpy(&v, index, 4);
        --v;
        std::memcpy(index, &v, 4);
    }, kSimBaseSlotEntries + kSimSlotEntryStride);
    ListAsm prog;
    prog.Fn(241, {});
    Boot(prog);
    EXPECT_EQ(g_calls, 1);
    ExpectStopped();
}

TEST_F(BusinessTest, operandWritesCannotReachTheHostEntryCells)
{
    Install(0, InvertBusiness, kSimBaseSlotEntries);
    ListAsm prog;
    prog.Fn(69, {Addr(kSimBaseSlotEntries), Imm32(0x41414141)});
    Boot(prog);
    auto* cells = reinterpret_cast<SimBusinessFn*>(sim->Var("SlotEntreesHote"));
    EXPECT_EQ(cells[0], &InvertBusiness);
    ExpectStopped();
}

} // namespace
} // namespace quarn::sim::test
