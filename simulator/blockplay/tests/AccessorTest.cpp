// Business-function accessors, called as a business function calls them:
// through the flavour library's exports, relative to Index.
#include "SimFixture.h"

#include <cstring>

#include "abi/SharedVars.h"

namespace quarn::sim::test {
namespace {

// Each test loads PtrData1 with an operand's offset from Index, and PtrData2 with a value or
// second offset where one is needed, then runs an accessor by name. Readers put their result back
// into PtrData1, so the offset must be set again before the next call.
class AccessorTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        Boot(ListAsm());
        // An entry at the start of the program area; its operands from byte 3.
        sim->SetBytes("IS160_ProgNormal", 0,
                      {250, 1, 0,
                       0x0D, 0x00,                                     // +0 bit 13
                       0x00, 0x00, 0x00, 0x00,                          // +2 filled below
                       0x0D, 0x00,                                     // +6 bit 13
                       0x00, 0x00, 0x00, 0x00});                        // +8 filled below
        sim->SetU32("IS160_ProgNormal", 3 + 2, Mots(10));
        sim->SetU32("IS160_ProgNormal", 3 + 8, Param(100));
        // Skips the three leading bytes, so offsets 0, 2, 6 and 8 reach the two bit numbers and
        // the two addresses.
        sim->SetU32("Index", 0, kSimBaseProg + 3);
    }
    void Call(const char* name)
    {
        auto fn = reinterpret_cast<SimAccessor>(sim->FlavourSymbol(name));
        // A missing export ends only Call, before the null pointer is used; the test body carries
        // on, marked as failed.
        ASSERT_NE(fn, nullptr) << name;
        fn();
    }
};

TEST_F(AccessorTest, bitReadersAndWriters)
{
    // Bit 13 is byte 13 / 8 = 1, mask 1 << 5 = 0x20.
    sim->SetU8("IS161_Bits", 1, 0x20);
    sim->SetU32("PtrData1", 0, 0xABCD0000);
    Call("lit_bit_metier");
    EXPECT_EQ(sim->U32("PtrData1"), 0xABCD0001u); // only the low byte replaced
    sim->SetU32("PtrData1", 0, 6);
    sim->SetU32("PtrData2", 0, 0x0100); // low byte 0
    Call("ecrit_bit_metier");
    EXPECT_EQ(sim->U8("IS161_Bits", 1), 0x00);
    sim->SetU32("PtrData2", 0, 1);
    Call("ecrit_bit_var_metier");
    EXPECT_EQ(sim->U8("IS161_BitsInt", 1), 0x20);
    sim->SetU32("PtrData1", 0, 0);
    Call("lit_bit_var_metier");
    EXPECT_EQ(sim->U8("PtrData1"), 1);
}

TEST_F(AccessorTest, wordByteAndParameterAccess)
{
    sim->SetU32("PtrData1", 0, 0x77770002);
    SetW(10, -1234);
    Call("lit_s16_metier");
    // -1234 is 0xFB2E, so the whole variable becomes 0x7777FB2E: a word read leaves the upper half
    // alone.
    EXPECT_EQ(sim->U32("PtrData1"), 0x77770000u | static_cast<uint16_t>(-1234));
    sim->SetU32("PtrData1", 0, 2);
    // Only the low word, 0x0BB8 = 3000, is stored.
    sim->SetU32("PtrData2", 0, 0xFFFF0BB8);
    Call("ecrit_s16_metier");
    EXPECT_EQ(W(10), 3000);
    sim->SetU32("PtrData2", 0, 0x42);
    Call("ecrit_u8_var_metier");
    EXPECT_EQ(sim->U8("IS161_Mots", 10), 0x42);
    sim->SetU32("PtrData1", 0, 2);
    Call("lit_u8_var_metier");
    EXPECT_EQ(sim->U8("PtrData1"), 0x42);

    SetParam(100, {9, 8, 0x34, 0x12});
    sim->SetU32("PtrData1", 0, 8);
    // PtrData2 is a byte offset from the address in the operand: 100 + 2 holds 0x34, 0x12, read
    // low byte first as 0x1234.
    sim->SetU32("PtrData2", 0, 2);
    Call("lit_s16_par_metier");
    EXPECT_EQ(sim->U16("PtrData1"), 0x1234);
    sim->SetU32("PtrData1", 0, 8);
    sim->SetU32("PtrData2", 0, 1);
    Call("lit_u8_par_metier");
    EXPECT_EQ(sim->U8("PtrData1"), 8);
}

TEST_F(AccessorTest, incIndexUsesTheLowByte)
{
    sim->SetU32("PtrData1", 0, 0x1234);
    Call("IncIndex_metier");
    EXPECT_EQ(sim->U32("Index"), kSimBaseProg + 3 + 0x34);
}

TEST_F(AccessorTest, copyBetweenSimulatedAddresses)
{
    for (uint32_t i = 0; i < 256; ++i)
        sim->SetU8("IS162_ParamNormal", 1000 + i, static_cast<uint8_t>(i));
    sim->SetU32("PtrData1", 0, Param(1000));
    sim->SetU32("PtrData2", 0, Mots(0));
    sim->SetU8("Nbr", 0, 0); // 0 copies 256 bytes
    Call("DC53_LoadFlashByte_Metier");
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(sim->U8("IS161_Mots", i), i);

    // A copy that would leave its area, or reach the host entry cells, copies nothing.
    const uint32_t destinations[] = {Mots(1), kSimBaseSlotEntries, 0x12345678};
    // Mots(1) is one byte too far for 256 bytes. Even a copy cut short at the area's end would
    // overwrite byte 255 with Param(254), so the 255 left by the first copy shows that nothing was
    // written.
    for (uint32_t dst : destinations) {
        std::memset(sim->Var("IS161_MotsInt"), 0, 256);
        sim->SetU32("PtrData1", 0, Param(0));
        sim->SetU32("PtrData2", 0, dst);
        sim->SetU8("Nbr", 0, 0);
        Call("DC53_LoadFlashByte_Metier");
        EXPECT_EQ(sim->U8("IS161_Mots", 255), 255) << dst;
    }
    auto* cells = reinterpret_cast<SimBusinessFn*>(sim->Var("SlotEntreesHote"));
    EXPECT_EQ(cells[0], nullptr);
}

TEST_F(AccessorTest, operandsOutsideEveryAreaReadZero)
{
    // The operand itself can still be read, but the address it holds lies in no area.
    sim->SetU32("IS160_ProgNormal", 3 + 2, 0xDEAD0000);
    sim->SetU32("PtrData1", 0, 2);
    Call("lit_s16_metier");
    EXPECT_EQ(sim->U16("PtrData1"), 0);
    sim->SetU32("Index", 0, 0xFFFFFFF0); // Index itself outside
    // 0xFFFFFFF0 + 0x10 wraps to 0 in 32 bits, which must not resolve either. The non-zero start
    // value shows that the 0 is really written.
    sim->SetU32("PtrData1", 0, 0x10);
    Call("lit_bit_metier");
    EXPECT_EQ(sim->U8("PtrData1"), 0);
}

TEST_F(AccessorTest, timerExportIsTheSharedVariable)
{
    // Comparing addresses, not values, proves that both names reach the same storage.
    EXPECT_EQ(sim->FlavourSymbol("DC61_Timer"), static_cast<void*>(sim->Var("DC61_Timer")));
}

} // namespace
} // namespace quarn::sim::test
