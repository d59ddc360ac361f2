// Accelerated advances that pass over quiet cycles against the same advances
// run cycle by cycle (QUARN_SIM_EVERY_CYCLE, read when the flavour library is
// loaded): a program driven by a time switch with weekly and dated events,
// with delays, a one-shot, counters, a flicker and an hour meter, simulated
// over a year and over the two days that change summer and winter time, must
// leave the same memory after every advance and at the end; and so must the
// ladder flavour with its own elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "abi/SharedVars.h"
#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace {

using namespace quarn::fbdasm;

struct SVar {
    const char* name;
    uint32_t room;
};

#define QUARN_YEAR_VAR(name, room) SVar{#name, room},
const SVar kVars[] = {QUARN_SHAREDVARS_USED(QUARN_YEAR_VAR)};
#undef QUARN_YEAR_VAR

constexpr uint32_t kSchedule = 0x100;

// Time switch at 8:00-8:05 on working days, 2:30-3:30 on Sundays (a time the
// spring change leaves out), on the first of each month for a minute, on
// Christmas every year and on 14 July 2001.
std::vector<uint8_t> Schedule()
{
    const std::vector<std::vector<uint8_t>> dated = {
        {0x40, 0, 12, 25, 10, 0}, {0x00, 0, 12, 25, 10, 2}, {0x40, 1, 7, 14, 12, 0},
        {0x00, 1, 7, 14, 12, 1},  {0x40, 0, 0, 1, 0, 0},    {0x00, 0, 0, 1, 0, 1},
    };
    const std::vector<std::vector<uint8_t>> weekly = {
        {0x40, 0x1F, 0x1F, 8, 0}, {0x00, 0x1F, 0x1F, 8, 5}, {0x40, 0x1F, 0x40, 2, 30}, {0x00, 0x1F, 0x40, 3, 30},
    };
    std::vector<uint8_t> s = {0, static_cast<uint8_t>(dated.size())};
    for (const auto& e : dated)
        s.insert(s.end(), e.begin(), e.end());
    s.push_back(static_cast<uint8_t>(weekly.size()));
    for (const auto& e : weekly)
        s.insert(s.end(), e.begin(), e.end());
    return s;
}

ListAsm Program()
{
    ListAsm p;
    p.Fn(29, {Bit(10), Addr(Param(kSchedule))});
    // On-delay 3 s, off-delay 2 s.
    p.Fn(6, {Bit(10), Bit(0), Bit(11), Addr(Mots(0)), Addr(Mots(2)), Addr(Mots(4)), Addr(Mots(6)), Bit(1),
             Addr(MotsInt(0)), Addr(Param(0x240))});
    // One-shot of 5 s on each switching on.
    p.Fn(24, {Bit(10), Bit(0), Bit(12), Addr(Mots(8)), Addr(Mots(10)), Bit(2), Addr(MotsInt(1)), Addr(Param(0x200))});
    p.Fn(30, {Bit(10), Bit(0), Bit(0), Bit(0), Addr(Mots(12)), Bit(13), Addr(Mots(14)), Bit(3), Bit(4),
              Addr(Param(0x240))});
    // Three flashes while the one-shot is on.
    p.Fn(8, {Bit(12), Bit(14), Addr(Mots(16)), Addr(Mots(18)), Addr(Mots(20)), Addr(Mots(22)), Addr(Mots(24)),
             Addr(Mots(26)), Bit(5), Addr(MotsInt(2)), Addr(MotsInt(3)), Bit(6), Addr(Param(0x210))});
    p.Fn(10, {Bit(11), Bit(0), Bit(15), Addr(Mots(28)), Addr(Mots(30)), Addr(Mots(32)), Addr(Mots(34)),
              Addr(MotsInt(4)), Addr(MotsInt(5)), Bit(7), Addr(Param(0x240))});
    // A 2 s pulse every third delayed switching on.
    p.Fn(5, {Bit(11), Bit(0), Bit(0), Bit(16), Addr(Mots(36)), Addr(Mots(38)), Addr(Mots(40)), Bit(8), Bit(9),
             Addr(MotsInt(6)), Addr(Param(0x220))});
    p.Fn(59, {Bit(17)});
    p.Fn(23, {Bit(0), Bit(18)});
    p.Fn(83, {Bit(11), Bit(0), Addr(Mots(14)), Addr(Mots(28)), Bit(19), Addr(Mots(50)), Addr(Mots(52)),
              Addr(Mots(54)), Addr(Mots(56)), Addr(Mots(58)), Addr(Mots(60)), Addr(Mots(62)), Bit(20),
              Addr(Param(0x240))});
    const uint16_t outs[] = {11, 12, 14, 16, 17};
    for (uint16_t k = 0; k < 5; ++k) {
        p.Fn(38, {Bit(outs[k]), Addr(Param(0x230 + 2u * k))});
    }
    return p;
}

// The ladder flavour runs the same list and, their execution bit set by a
// one-row rung table that names them, a time switch element driving timers
// of several modes and a counter.
constexpr uint16_t kElementBit = 24;
constexpr uint32_t kRungTable = 0x400;
ListAsm LadderProgram()
{
    const uint32_t table = Param(kRungTable);
    ListAsm p;
    p.Raw({159, 0, 0, static_cast<uint8_t>(table), static_cast<uint8_t>(table >> 8),
           static_cast<uint8_t>(table >> 16), static_cast<uint8_t>(table >> 24)});
    const ListAsm body = Program();
    for (uint8_t b : body.Unterminated())
        p.Raw({b});
    p.Fn(155, {Bit(kElementBit), Addr(Param(kSchedule))});
    const uint8_t modes[] = {1, 2, 3, 4, 6, 8, 9, 10};
    for (uint32_t k = 0; k < std::size(modes); ++k) {
        const uint32_t w = 64 + 16 * k;
        p.Fn(153, {Bit(kElementBit), Bit(0), Bit(static_cast<uint16_t>(32 + k)), Addr(Mots(w)), Addr(Mots(w + 2)),
                   Addr(Mots(w + 4)), Addr(Mots(w + 6)), Addr(Mots(w + 8)), Bit(static_cast<uint16_t>(48 + k)),
                   Addr(MotsInt(16 + k)), Addr(Mots(w + 10)), Bit(static_cast<uint16_t>(64 + k)),
                   Bit(static_cast<uint16_t>(80 + k)), Addr(Param(0x300 + 2 * k))});
    }
    p.Fn(152, {Bit(kElementBit), Bit(0), Bit(0), Bit(25), Addr(Mots(200)), Addr(Mots(202)), Bit(26),
               Addr(Param(0x320))});
    return p;
}

struct SCase {
    const char* name;
    uint8_t simuTime;  // step = simuTime x base ms
    uint16_t base;
    uint32_t stepsPerAdvance;
    uint32_t advances;
    std::vector<uint8_t> start; // clock bytes to start from, or empty for the cold start's
    int minSwitchings;
    bool ladder = false;
};

void PrintTo(const SCase& c, std::ostream* os) { *os << c.name; }

struct SRun {
    std::vector<uint64_t> hashes; // after every advance
    std::vector<std::vector<uint8_t>> clocks;
    std::vector<std::vector<uint8_t>> memory; // at the end, by variable
};

// The memory a cycle changes, after every advance (the whole memory is
// compared at the end).
const char* const kHashed[] = {"IS161_Bits", "IS161_BitsInt", "IS161_Mots", "IS161_MotsInt", "IS143_Out_1_8",
                               "IS143_Out_9_A", "IS133_Horloge", "IS133_EteHiver", "NanoHeureLocale",
                               "milliseconde", "IS144_Icone", "IS144_RunSeg", "IS163_EtatQ2", "DC27_Ctrl",
                               "IS175_Erreur", "IS203_CompteurRapide"};

uint64_t Hash(const SimModule& sim)
{
    uint64_t h = 1469598103934665603ull;
    for (const char* name : kHashed) {
        const SVar* v = std::find_if(std::begin(kVars), std::end(kVars),
                                     [name](const SVar& var) { return std::strcmp(var.name, name) == 0; });
        const uint8_t* p = sim.Var(name);
        for (uint32_t i = 0; i < v->room; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

SRun Simulate(const SCase& c, bool everyCycle)
{
    if (everyCycle)
        setenv("QUARN_SIM_EVERY_CYCLE", "1", 1);
    else
        unsetenv("QUARN_SIM_EVERY_CYCLE");
    SimModule sim(QUARN_BIN_DIR, c.ladder ? "rungplay" : "blockplay", c.ladder ? "RUNGPLAY" : "BLOCKPLAY");
    unsetenv("QUARN_SIM_EVERY_CYCLE");
    SRun run;
    EXPECT_TRUE(sim.Loaded()) << sim.Error();
    if (!sim.Loaded())
        return run;
    sim.SetU8("IS131_Eeprom", 28, 0x08); // a clock, with the automatic summer/winter change
    sim.SetU16("IS156_TableConf2", 210, c.base);
    sim.SetU8("IS156_TableConf2", 212, 0);
    sim.SetU8("SimuTime", 0, c.simuTime);
    sim.SetBytes("IS162_ParamNormal", kSchedule, Schedule());
    sim.SetBytes("IS162_ParamNormal", 0x200, {0});
    sim.SetBytes("IS162_ParamNormal", 0x210, {1});
    sim.SetBytes("IS162_ParamNormal", 0x220, {20, 0, 0, 1, 0});
    for (uint8_t k = 0; k < 5; ++k)
        sim.SetBytes("IS162_ParamNormal", 0x230 + 2u * k, {static_cast<uint8_t>(k + 1)});
    const std::vector<std::pair<uint32_t, int16_t>> words = {{4, 30}, {6, 20}, {10, 50}, {12, 3},
                                                              {22, 5}, {24, 5}, {26, 3}, {32, 1},
                                                              {34, 30}, {40, 3}};
    for (const auto& [off, v] : words)
        sim.SetU16("IS161_Mots", off, static_cast<uint16_t>(v));
    // Timers on the switch: 3 s, then 2 s more for the modes with two
    // delays, in tenths; a counter preset of 1000.
    for (uint32_t k = 0; k < 8; ++k) {
        const uint32_t w = 64 + 16 * k;
        sim.SetU16("IS161_Mots", w + 4, 30);
        sim.SetU16("IS161_Mots", w + 6, 20);
        sim.SetU16("IS161_Mots", w + 8, 2);
        const uint8_t modes[] = {1, 2, 3, 4, 6, 8, 9, 10};
        sim.SetBytes("IS162_ParamNormal", 0x300 + 2 * k, {0, modes[k]});
    }
    sim.SetU16("IS161_Mots", 202, 1000);
    sim.SetBytes("IS162_ParamNormal", kRungTable, {1, 4, kElementBit, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sim.SetProgram(c.ladder ? LadderProgram().Bytes() : Program().Bytes());
    sim.SetU32("Coeff_Acceleration", 0, 1);
    sim.ColdStart();
    if (!c.start.empty()) {
        sim.SetBytes("IS133_Horloge", 0, c.start);
        sim.Entry(3);
    }
    sim.SetU32("Coeff_Acceleration", 0, c.stepsPerAdvance);
    for (uint32_t i = 0; i < c.advances; ++i) {
        sim.Advance();
        run.hashes.push_back(Hash(sim));
        const uint8_t* clock = sim.Var("IS133_Horloge");
        run.clocks.emplace_back(clock, clock + 7);
    }
    for (const SVar& v : kVars) {
        const uint8_t* p = sim.Var(v.name);
        run.memory.emplace_back(p, p + v.room);
    }
    EXPECT_EQ(sim.U8("IS175_Erreur"), 0);
    return run;
}

std::string ClockText(const std::vector<uint8_t>& c)
{
    return std::to_string(2000 + c[6]) + "-" + std::to_string(c[5]) + "-" + std::to_string(c[4]) + " "
           + std::to_string(c[2]) + ":" + std::to_string(c[1]) + ":" + std::to_string(c[0]);
}

class QuietSkipTest : public ::testing::TestWithParam<SCase> {};

TEST_P(QuietSkipTest, PassingOverQuietCyclesLeavesTheMemoryOfEveryCycle)
{
    const SCase& c = GetParam();
    const SRun every = Simulate(c, true);
    const SRun skipping = Simulate(c, false);
    ASSERT_EQ(every.hashes.size(), c.advances);
    ASSERT_EQ(skipping.hashes.size(), c.advances);
    for (uint32_t i = 0; i < c.advances; ++i) {
        if (every.hashes[i] != skipping.hashes[i]) {
            ADD_FAILURE() << "memory differs after advance " << i << ", at " << ClockText(every.clocks[i]);
            break;
        }
    }
    for (size_t v = 0; v < every.memory.size(); ++v)
        EXPECT_EQ(every.memory[v], skipping.memory[v]) << kVars[v].name;
    // The program went through its events: the counter counted the
    // switchings on (every working day and every Sunday).
    size_t mots = 0;
    while (std::strcmp(kVars[mots].name, "IS161_Mots") != 0)
        ++mots;
    const int16_t count = static_cast<int16_t>(every.memory[mots][14] | every.memory[mots][15] << 8);
    EXPECT_GE(count, c.minSwitchings);
    if (c.ladder) {
        const int16_t counted = static_cast<int16_t>(every.memory[mots][200] | every.memory[mots][201] << 8);
        EXPECT_GE(counted, c.minSwitchings);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, QuietSkipTest,
    ::testing::Values(
        // A year in steps of 30 s, an hour per advance.
        SCase{"Year", 150, 200, 120, 24 * 365, {}, 261 + 52},
        // The Sundays of the spring and autumn changes, in steps of 100 ms,
        // ten minutes per advance, from Saturday 22:00 to Sunday 4:00.
        SCase{"Spring", 100, 1, 6000, 36, {0, 0, 22, 5, 24, 3, 1}, 1},
        SCase{"Autumn", 100, 1, 6000, 36, {0, 0, 22, 5, 27, 10, 1}, 1},
        // Advances that end off the hour carry the clock over the change.
        SCase{"SpringOffTheHour", 100, 1, 6000, 36, {3, 5, 22, 5, 24, 3, 1}, 1},
        // The same in the ladder flavour, with its timers and counter: the
        // first quarter of the year, then the two Sundays.
        SCase{"LadderQuarter", 150, 200, 120, 24 * 90, {}, 64 + 13, true},
        SCase{"LadderSpring", 100, 1, 6000, 36, {0, 0, 22, 5, 24, 3, 1}, 1, true},
        SCase{"LadderAutumn", 100, 1, 6000, 36, {0, 0, 22, 5, 27, 10, 1}, 1, true}),
    [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

} // namespace
