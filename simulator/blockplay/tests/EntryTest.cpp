// The simulator entry: version, cold start and simulated time.
#include "SimFixture.h"

#include <cstring>

#include "abi/SimAddress.h"

namespace quarn::sim::test {
namespace {

// File time (100 ns since 1601) of a UTC calendar second since 1970.
constexpr uint64_t FileTime(int64_t unixSeconds) { return (unixSeconds + 11644473600LL) * 10000000ULL; }

class EntryTest : public SimTest {};

TEST_F(EntryTest, versionAndUnknownCommands)
{
    SDllVersion v{};
    EXPECT_EQ(sim->Entry(0, &v), 0);
    EXPECT_EQ(v.composant, 44);
    EXPECT_EQ(v.majeur, 1);
    EXPECT_EQ(v.mineur, 11);
    for (int cmd : {4, 5, 100, -1})
        EXPECT_EQ(sim->Entry(cmd), 1) << cmd;
}

TEST_F(EntryTest, memoryMapPublishedOnLoad)
{
    SCarteMemoire map;
    std::memcpy(&map, sim->Var("CiblePC"), sizeof map);
    EXPECT_EQ(map.ordreOctets, 1u);
    EXPECT_EQ(map.premierCodeMetier, 240);
    EXPECT_EQ(map.nombreSlotsMetier, 8); // the slots IS184_Slot really holds
    EXPECT_EQ(map.tailleSlot, 0);
    EXPECT_EQ(map.reserve, 253);
    EXPECT_EQ(map.capaciteForcage, 256);
    struct Zone {
        uint8_t width;
        uint32_t base;
        uint16_t count;
    };
    const Zone zones[8] = {{2, 0, 512},
                           {4, kSimBaseMots, 256},
                           {2, 0, 256},
                           {4, kSimBaseMotsInt, 256},
                           {4, kSimBaseParam, 8192},
                           {0, 0, 8192},
                           {0, 0, 16384},
                           {0, 0, 256}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(map.zones[i].largeur, zones[i].width) << i;
        EXPECT_EQ(map.zones[i].base, zones[i].base) << i;
        EXPECT_EQ(map.zones[i].nombre, zones[i].count) << i;
    }
}

TEST_F(EntryTest, freshlyLoadedMemoryIsFreshForEveryTest)
{
    // The fixture reloads the libraries; a value left by an earlier module
    // must not survive (tests depend on this isolation).
    EXPECT_EQ(sim->U8("IS175_Erreur"), 0);
    EXPECT_EQ(sim->U32("Coeff_Acceleration"), 0u);
    sim->SetU8("IS175_Erreur", 0, 77);
    Reload();
    EXPECT_EQ(sim->U8("IS175_Erreur"), 0);
}

TEST_F(EntryTest, coldStartSetsClockStateAndRunsOnePass)
{
    ListAsm prog;
    AddPassCounter(prog);
    sim->SetU8("IS143_Out_1_8", 0, 0xFF);
    sim->SetU8("IS135_In_1_8", 0, 0xFF);
    sim->SetU8("AnaIn", 11, 9);
    sim->SetU8("AnaIn", 12, 9);
    Boot(prog);

    const uint8_t* clock = sim->Var("IS133_Horloge");
    EXPECT_EQ(std::vector<uint8_t>(clock, clock + 7), (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(sim->U64("NanoHeureLocale"), FileTime(978307200)); // 2001-01-01 00:00:00
    EXPECT_EQ(sim->U8("IS143_Out_1_8"), 0);
    EXPECT_EQ(sim->U8("IS135_In_1_8"), 0);
    EXPECT_EQ(sim->U8("AnaIn", 11), 0);
    EXPECT_EQ(sim->U8("AnaIn", 12), 9); // only the first 12 bytes
    EXPECT_EQ(sim->U8("IS180_Cartouche"), 32);
    EXPECT_EQ(sim->U8("DC61_Timer"), 255);
    EXPECT_EQ(sim->U8("Cycle_de_base"), 6); // one cycle, then five
    EXPECT_EQ(Etat() & 0x02FF, 0x0081);      // RUN and cold-start mark; start request taken
    EXPECT_EQ(Passes(), 1);                  // the start cycle runs the program once
    EXPECT_EQ(sim->U32("DC27_Ctrl") & 3, 2u); // the start has just been done
}

TEST_F(EntryTest, coldStartWithInputInProgressStaysStopped)
{
    ListAsm prog;
    AddPassCounter(prog);
    sim->SetU8("FlagSaisieQuarn", 0, 1);
    Boot(prog);
    EXPECT_EQ(Etat() & 0x0FFF, 0x0080);
    Advance(3);
    EXPECT_EQ(Passes(), 0);
    EXPECT_EQ(Etat() & 1, 0);
}

TEST_F(EntryTest, advanceMovesTimeByOneStepAndRunsOnePass)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    const uint64_t t0 = sim->U64("NanoHeureLocale");
    const uint16_t ms0 = sim->U16("milliseconde");
    const uint8_t phase = sim->U8("Cycle_de_base");
    Advance();
    EXPECT_EQ(sim->U64("NanoHeureLocale") - t0, 100000u);
    EXPECT_EQ(static_cast<uint16_t>(sim->U16("milliseconde") - ms0), 10);
    EXPECT_EQ(Passes(), 2);
    // 2 + 1 + 5 cycles bring the rotation back where it was.
    EXPECT_EQ(sim->U8("Cycle_de_base"), phase);
}

TEST_F(EntryTest, stepLengthIsSimuTimeTimesBaseCycle)
{
    ListAsm prog;
    Boot(prog);
    sim->SetU8("SimuTime", 0, 20);
    sim->SetU16("IS156_TableConf2", 210, 3);
    const uint64_t t0 = sim->U64("NanoHeureLocale");
    const uint16_t ms0 = sim->U16("milliseconde");
    Advance();
    EXPECT_EQ(sim->U64("NanoHeureLocale") - t0, 600000u);
    EXPECT_EQ(static_cast<uint16_t>(sim->U16("milliseconde") - ms0), 60);
}

TEST_F(EntryTest, acceleratedAdvanceRunsIntermediateCyclesInIconPhase)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    sim->SetU32("Coeff_Acceleration", 0, 3);
    sim->SetU8("NbrCycleSimu", 0, 2);
    sim->SetU8("IS144_RunSeg", 0, 1);
    const uint64_t t0 = sim->U64("NanoHeureLocale");
    const uint8_t phase = sim->U8("Cycle_de_base");
    Advance();
    EXPECT_EQ(Passes(), 1 + 6);
    EXPECT_EQ(sim->U64("NanoHeureLocale") - t0, 600000u);
    EXPECT_EQ(sim->U8("Cycle_de_base"), phase);
    // Five intermediate icon cycles plus the one of the rotation: the RUN
    // segment moves on every second one, three positions.
    EXPECT_EQ(sim->U8("IS144_RunSeg"), 0x08);
    EXPECT_EQ(sim->U32("IS144_Icone") >> 3 & 0x3F, 0x08u);
    // From the sixth position it comes back to the first.
    sim->SetU8("IS144_RunSeg", 0, 0x20);
    Advance();
    EXPECT_EQ(sim->U8("IS144_RunSeg"), 0x04);
}

TEST_F(EntryTest, zeroAccelerationReturnsOneAfterTwoDryCycles)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    sim->SetU32("Coeff_Acceleration", 0, 0);
    const uint64_t t0 = sim->U64("NanoHeureLocale");
    const uint8_t phase = sim->U8("Cycle_de_base");
    sim->SetU8("IS147_ToucheSim", 0, 0x02);
    EXPECT_EQ(sim->Advance(), 1);
    EXPECT_EQ(Passes(), 1);
    EXPECT_EQ(sim->U64("NanoHeureLocale"), t0);
    EXPECT_EQ(sim->U8("Cycle_de_base"), (phase + 2) & 7);
    EXPECT_EQ(sim->U8("IS147_Touche"), 0x02); // the key was still taken
}

TEST_F(EntryTest, zeroCyclesPerStepCountsAsOne)
{
    ListAsm prog;
    AddPassCounter(prog);
    Boot(prog);
    sim->SetU8("NbrCycleSimu", 0, 0);
    Advance();
    EXPECT_EQ(Passes(), 2);
}

TEST_F(EntryTest, millisecondCounterWraps)
{
    ListAsm prog;
    Boot(prog);
    sim->SetU16("milliseconde", 0, 65530);
    Advance();
    EXPECT_EQ(sim->U16("milliseconde"), 4);
}

TEST_F(EntryTest, timeFromClockBytes)
{
    ListAsm prog;
    Boot(prog);
    // 2024-02-29 13:14:15 (year byte 24); the weekday byte is not used.
    sim->SetBytes("IS133_Horloge", 0, {15, 14, 13, 0, 29, 2, 24});
    EXPECT_EQ(sim->Entry(3), 0);
    EXPECT_EQ(sim->U64("NanoHeureLocale"), FileTime(1709212455));
    EXPECT_EQ(sim->U8("IS133_EteHiver"), 2); // worked out again: winter, no shift
    EXPECT_EQ(sim->U8("IS133_Horloge", 2), 13);

    // An impossible date leaves the time as it was.
    sim->SetBytes("IS133_Horloge", 0, {0, 0, 0, 0, 30, 2, 24});
    EXPECT_EQ(sim->Entry(3), 0);
    EXPECT_EQ(sim->U64("NanoHeureLocale"), FileTime(1709212455));
}

} // namespace
} // namespace quarn::sim::test
