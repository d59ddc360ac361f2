// blockplay.so running a 250-block program for one simulated hour per
// iteration; reports simulated seconds per wall-clock second and the
// wall-clock time per block of each program pass. And the same program
// against its straight-line native translation (generated from the list at
// build time): the same memory after every 12,000 cycles, and the ratio of
// their times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "FbdBenchProgram.h"
#include "NativeCheck.h"
#include "fbdasm/SimModule.h"

namespace {

using quarn::fbdasm::SimModule;

constexpr int kAdvancesPerHour = 360;
constexpr int kStepsPerAdvance = 1000;
constexpr uint32_t kCyclesCompared = 12000;

using namespace bench;

// The module with the benchmark's program, cold-started.
void Boot(SimModule& sim)
{
    sim.SetU8("IS161_Bits", 0, 0x02); // bit 0 = 0, bit 1 = 1
    for (uint32_t g = 0; g < 25; ++g)
        sim.SetBytes("IS162_ParamNormal", 16 * g, GroupParams(g));
    sim.SetProgram(Program().Bytes());
    sim.SetU8("IS156_TableConf2", 212, 0);
    sim.SetU32("Coeff_Acceleration", 0, 1);
    sim.ColdStart();
}

void BM_OneSimulatedHour(benchmark::State& state)
{
    SimModule sim(QUARN_BIN_DIR);
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    Boot(sim);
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

// Each iteration runs 12,000 cycles in the simulator (one advance) and as
// many passes of the native translation from the same memory, and checks
// that both leave the same memory. Every cycle runs (no quiet cycle is passed
// over), so that both do the same work.
void BM_AgainstNativeTranslation(benchmark::State& state)
{
    setenv("QUARN_SIM_EVERY_CYCLE", "1", 1);
    SimModule sim(QUARN_BIN_DIR);
    unsetenv("QUARN_SIM_EVERY_CYCLE");
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    Boot(sim);
    sim.SetU32("Coeff_Acceleration", 0, kCyclesCompared);
    static native::Mem m;
    Copy(sim, m);
    native::Nanoseconds simulated{0}, translated{0};
    native::CompareAdvances(state, sim, m, kCyclesCompared, [] {}, simulated, translated);
    if (state.error_occurred())
        return;
    const double cycles = static_cast<double>(state.iterations()) * kCyclesCompared;
    state.counters["sim_ns_per_block"] = simulated.count() / cycles / kBlocks;
    state.counters["native_ns_per_block"] = translated.count() / cycles / kBlocks;
    state.counters["sim_over_native"] = simulated.count() / translated.count();
}
BENCHMARK(BM_AgainstNativeTranslation)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
