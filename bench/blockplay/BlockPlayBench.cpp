// blockplay.so running a 250-block program for one simulated hour per
// iteration; reports simulated seconds per wall-clock second and the
// wall-clock time per block of each program pass.
#include <benchmark/benchmark.h>

#include <chrono>

#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace {

using namespace quarn::fbdasm;

constexpr int kBlocks = 250;
constexpr int kAdvancesPerHour = 360;
constexpr int kStepsPerAdvance = 1000;

// 25 groups of 10 blocks: inputs, gates, a delay, a counter, arithmetic,
// compare, a flicker, an output.
ListAsm Program()
{
    ListAsm p;
    for (uint16_t g = 0; g < 25; ++g) {
        const uint16_t b = static_cast<uint16_t>(64 + 40 * g); // bits of the group
        const uint32_t w = 8u * g;                             // words of the group (4 words)
        const uint32_t prm = 16u * g;                          // parameters of the group
        p.Fn(35, {Bit(b), Addr(Param(prm))});
        p.Fn(50, {Bit(static_cast<uint16_t>(b + 1)), Addr(MotsInt(w))});
        p.Fn(2, {Bit(b), Bit(static_cast<uint16_t>(b + 1)), Bit(1), Bit(1), Bit(static_cast<uint16_t>(b + 2))});
        p.Fn(25, {Bit(b), Bit(static_cast<uint16_t>(b + 1)), Bit(0), Bit(0), Bit(static_cast<uint16_t>(b + 3))});
        p.Fn(6, {Bit(static_cast<uint16_t>(b + 3)), Bit(0), Bit(static_cast<uint16_t>(b + 4)), Addr(Mots(w)),
                 Addr(Mots(w + 2)), Addr(Param(prm + 4)), Addr(Param(prm + 6)), Bit(static_cast<uint16_t>(g)),
                 Addr(MotsInt(w + 1)), Addr(Param(prm))});
        p.Fn(30, {Bit(static_cast<uint16_t>(b + 1)), Bit(0), Bit(0), Bit(0), Addr(Param(prm + 8)),
                  Bit(static_cast<uint16_t>(b + 5)), Addr(Mots(w + 4)), Bit(static_cast<uint16_t>(100 + g)),
                  Bit(static_cast<uint16_t>(200 + g)), Addr(Param(prm))});
        p.Fn(80, {Bit(0), Addr(Mots(w + 4)), Addr(Mots(w)), Addr(Param(prm + 10)), Bit(static_cast<uint16_t>(b + 6)),
                  Addr(Mots(w + 6))});
        p.Fn(4, {Bit(1), Addr(Mots(w + 6)), Addr(Param(prm + 8)), Bit(static_cast<uint16_t>(b + 7)),
                 Addr(Param(prm + 12))});
        p.Fn(8, {Bit(static_cast<uint16_t>(b + 7)), Bit(static_cast<uint16_t>(b + 8)), Addr(Mots(200 + 0)),
                 Addr(Mots(202)), Addr(Mots(204)), Addr(Param(prm + 4)), Addr(Param(prm + 6)), Addr(Param(prm + 8)),
                 Bit(static_cast<uint16_t>(300 + g)), Addr(MotsInt(w + 2)), Addr(MotsInt(w + 3)),
                 Bit(static_cast<uint16_t>(400 + g)), Addr(Param(prm + 13))});
        p.Fn(38, {Bit(static_cast<uint16_t>(b + 8)), Addr(Param(prm))});
    }
    return p;
}

void BM_OneSimulatedHour(benchmark::State& state)
{
    SimModule sim(QUARN_BIN_DIR);
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    sim.SetU8("IS161_Bits", 0, 0x02); // bit 0 = 0, bit 1 = 1
    for (uint32_t g = 0; g < 25; ++g)
        sim.SetBytes("IS162_ParamNormal", 16 * g, {static_cast<uint8_t>(1 + g % 16), 0, 0, 0, 5, 0, 3, 0, 100, 0, 1, 0,
                                                   3, 0, 0, 0});
    sim.SetProgram(Program().Bytes());
    sim.SetU8("IS156_TableConf2", 212, 0);
    sim.SetU32("Coeff_Acceleration", 0, 1);
    sim.ColdStart();
    // 1000 steps of 10 ms per advance: 360 advances make an hour.
    sim.SetU32("Coeff_Acceleration", 0, kStepsPerAdvance);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kAdvancesPerHour; ++i)
            sim.Advance();
        sim.SetU8("IS135_In_1_8", 0, static_cast<uint8_t>(sim.U8("IS135_In_1_8") + 1));
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    if (sim.U8("IS175_Erreur") != 0 || (sim.U16("IS163_EtatQ2") & 1) == 0)
        state.SkipWithError("the program stopped with an error");
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Every step runs one program pass; the cycles around each advance run
    // none and are counted in the time, not in the blocks.
    const double blocks = static_cast<double>(state.iterations()) * kAdvancesPerHour * kStepsPerAdvance * kBlocks;
    state.counters["ns_per_block"] = elapsed.count() / blocks;
}
// The rate is simulated time per wall-clock second.
BENCHMARK(BM_OneSimulatedHour)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
