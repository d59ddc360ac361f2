// rungplay.so running a 20-rung ladder program (inputs, timers, counters and
// output coils, evaluated through the rung grid) for one simulated hour per
// iteration; reports simulated seconds per wall-clock second. And the same
// program against its straight-line native translation (generated from the
// list, the rung table and the settings at build time): the same memory
// after every 12,000 cycles, and the ratio of their times, with every cycle
// of the simulator run and with its quiet cycles passed over, the program
// run as the machine code the simulator generates for it and interpreted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "NativeCheck.h"
#include "RungPlaySim.h"

namespace {

using quarn::fbdasm::SimModule;
using namespace bench;

constexpr uint32_t kCyclesCompared = 12000;

// The inputs of advance i.
uint8_t Inputs(uint32_t i) { return static_cast<uint8_t>(i * 37); }

void BM_OneSimulatedHour(benchmark::State& state)
{
    SimModule sim(QUARN_BIN_DIR, "rungplay", "RUNGPLAY");
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    Boot(sim);
    // 1000 steps of 10 ms per advance: 360 advances make an hour.
    sim.SetU32("Coeff_Acceleration", 0, 1000);
    for (auto _ : state) {
        for (uint32_t i = 0; i < 360; ++i) {
            sim.SetU8("IS135_In_1_8", 0, Inputs(i));
            sim.Advance();
        }
    }
    if (sim.U8("IS175_Erreur") != 0)
        state.SkipWithError("the program stopped with an error");
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneSimulatedHour)->Unit(benchmark::kMillisecond);

// Each iteration sets new inputs, then runs 12,000 cycles in the simulator
// (one advance) and as many passes of the native translation from the same
// memory, and checks that both leave the same memory. everyCycle: every
// cycle of the simulator runs (no quiet cycle is passed over), so that both
// do the same work; else the simulator passes over the quiet cycles, as it
// does for a user, while the translation still runs every one. generated:
// the simulator runs the program as the machine code it generates for it;
// else as its compiled list interpreted (QUARN_SIM_NO_CODEGEN).
void AgainstNativeTranslation(benchmark::State& state, bool everyCycle, bool generated)
{
    const auto loaded = LoadRungPlay(everyCycle, generated);
    SimModule& sim = *loaded;
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    Boot(sim);
    // The first cycle after the cold start is the program's start cycle,
    // which the translation of a running program leaves out.
    sim.Advance();
    sim.SetU32("Coeff_Acceleration", 0, kCyclesCompared);
    static native::Mem m;
    Copy(sim, m);
    native::Nanoseconds simulated{0}, translated{0};
    uint32_t advance = 0;
    native::CompareAdvances(state, sim, m, kCyclesCompared, [&] {
        m.in18 = Inputs(advance++);
        sim.SetU8("IS135_In_1_8", 0, m.in18);
    }, simulated, translated);
    if (state.error_occurred())
        return;
    if (sim.U8("IS175_Erreur") != 0)
        state.SkipWithError("the program stopped with an error");
    const double cycles = static_cast<double>(state.iterations()) * kCyclesCompared;
    state.counters["sim_ns_per_cycle"] = simulated.count() / cycles;
    state.counters["native_ns_per_cycle"] = translated.count() / cycles;
    state.counters["sim_over_native"] = simulated.count() / translated.count();
}
BENCHMARK_CAPTURE(AgainstNativeTranslation, every_cycle, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(AgainstNativeTranslation, every_cycle_interpreted, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(AgainstNativeTranslation, quiet_cycles_passed, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(AgainstNativeTranslation, quiet_cycles_passed_interpreted, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
