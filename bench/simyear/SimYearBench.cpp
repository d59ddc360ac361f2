// blockplay.so running a 250-block program driven by time switches (weekly
// and dated events, the summer/winter changes on) at the recorder's highest
// acceleration: 65,000 steps of 10 ms per advance. Reports the wall-clock
// time of a simulated year with quiet cycles passed over, and of a simulated
// day cycle by cycle with the year it stands for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace {

using namespace quarn::fbdasm;

constexpr uint32_t kGroups = 25;
constexpr uint32_t kAcceleration = 65000;
constexpr double kStepS = 0.01;

// Group g: a time switch on working days from (6 + g % 12):00 for ten
// minutes, on Sundays at 2:30 for an hour, on Christmas morning.
std::vector<uint8_t> Schedule(uint32_t g)
{
    const auto h = static_cast<uint8_t>(6 + g % 12);
    return {0, 2, 0x40, 0, 12, 25, 9, 0, 0x00, 0, 12, 25, 11, 0, 4, 0x40, 0x1F, 0x1F, h, 0, 0x00, 0x1F, 0x1F, h,
            10, 0x40, 0x1F, 0x40, 2, 30, 0x00, 0x1F, 0x40, 3, 30};
}

// 25 groups of 10 blocks: a time switch, an on-delay, a one-shot, an
// up/down counter of the switchings, an addition, a compare, an AND, a
// preset counter, the summer-time bit and an output.
std::vector<uint8_t> Program()
{
    ListAsm p;
    for (uint32_t g = 0; g < kGroups; ++g) {
        const auto b = static_cast<uint16_t>(16 + 16 * g); // bits of the group
        const auto bit = [b](int k) { return Bit(static_cast<uint16_t>(b + k)); };
        const uint32_t w = 10 * g;    // words of the group
        const uint32_t i = 10 * g;    // internal bytes of the group
        const uint32_t prm = 64 * g;  // parameters of the group
        p.Fn(29, {bit(0), Addr(Param(prm))});
        p.Fn(6, {bit(0), Bit(0), bit(1), Addr(MotsInt(i)), Addr(MotsInt(i + 2)), Addr(Param(prm + 40)),
                 Addr(Param(prm + 42)), bit(8), Addr(MotsInt(i + 6)), Addr(Param(prm + 44))});
        p.Fn(24, {bit(0), Bit(0), bit(2), Addr(MotsInt(i + 4)), Addr(Param(prm + 46)), bit(9),
                  Addr(MotsInt(i + 7)), Addr(Param(prm + 48))});
        p.Fn(30, {bit(0), Bit(0), Bit(0), Bit(0), Addr(Param(prm + 50)), bit(3), Addr(Mots(w)), bit(10), bit(11),
                  Addr(Param(prm + 44))});
        p.Fn(80, {Bit(0), Addr(Mots(w)), Addr(Param(prm + 52)), Addr(Param(prm + 54)), bit(12),
                  Addr(Mots(w + 2))});
        p.Fn(4, {Bit(1), Addr(Mots(w + 2)), Addr(Param(prm + 56)), bit(4), Addr(Param(prm + 58))});
        p.Fn(2, {bit(1), bit(4), Bit(1), Bit(1), bit(5)});
        p.Fn(5, {bit(1), Bit(0), Bit(0), bit(6), Addr(Mots(w + 4)), Addr(Mots(w + 6)), Addr(Param(prm + 50)),
                 bit(13), bit(14), Addr(MotsInt(i + 8)), Addr(Param(prm + 60))});
        p.Fn(59, {bit(7)});
        p.Fn(38, {bit(5), Addr(Param(prm + 62))});
    }
    return p.Bytes();
}

std::unique_ptr<SimModule> Boot(bool everyCycle)
{
    if (everyCycle)
        setenv("QUARN_SIM_EVERY_CYCLE", "1", 1);
    auto sim = std::make_unique<SimModule>(QUARN_BIN_DIR);
    unsetenv("QUARN_SIM_EVERY_CYCLE");
    if (!sim->Loaded())
        return sim;
    sim->SetU8("IS131_Eeprom", 28, 0x08);
    sim->SetU8("IS156_TableConf2", 212, 0);
    sim->SetU8("IS161_Bits", 0, 0x02); // bit 0 = 0, bit 1 = 1
    for (uint32_t g = 0; g < kGroups; ++g) {
        const uint32_t prm = 64 * g;
        sim->SetBytes("IS162_ParamNormal", prm, Schedule(g));
        // Delays 2 s and 1 s, one-shot 1 s, counter preset 3, add 5 - 0,
        // compare >= 7, a 2-tenth pulse, output g % 8 + 1.
        sim->SetBytes("IS162_ParamNormal", prm + 40,
                      {20, 0, 10, 0, 0, 0, 10, 0, 0, 0, 3, 0, 5, 0, 0, 0, 7, 0, 5, 0, 2, 0, 0, 1, 0, 0});
        sim->SetBytes("IS162_ParamNormal", prm + 62, {static_cast<uint8_t>(g % 8 + 1)});
    }
    sim->SetProgram(Program());
    sim->SetU32("Coeff_Acceleration", 0, 1);
    sim->ColdStart();
    sim->SetU32("Coeff_Acceleration", 0, kAcceleration);
    return sim;
}

void Simulate(benchmark::State& state, bool everyCycle, double seconds, const char* counter)
{
    const auto advances = static_cast<uint64_t>(seconds / (kStepS * kAcceleration));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SimModule> sim = Boot(everyCycle);
        if (!sim->Loaded()) {
            state.SkipWithError(sim->Error().c_str());
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (uint64_t a = 0; a < advances; ++a)
            sim->Advance();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (sim->U8("IS175_Erreur") != 0) {
            state.SkipWithError("the program stopped with an error");
            return;
        }
        state.PauseTiming();
        sim.reset();
        state.ResumeTiming();
    }
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters[counter] = perRun * (365.0 * 86400.0 / seconds) / 60.0;
    state.counters["simulated_s_per_s"] = seconds / perRun;
}

void BM_SimulatedYearPassingOverQuietCycles(benchmark::State& state)
{
    Simulate(state, false, 365.0 * 86400.0, "year_minutes");
}
BENCHMARK(BM_SimulatedYearPassingOverQuietCycles)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A day cycle by cycle: the minutes a year would take without passing over.
void BM_SimulatedDayEveryCycle(benchmark::State& state)
{
    Simulate(state, true, 86400.0, "year_minutes");
}
BENCHMARK(BM_SimulatedDayEveryCycle)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
