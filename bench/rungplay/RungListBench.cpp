// A cyclic list that builds its rung evaluation list in every pass (code
// 158) and evaluates the rungs a thousand times over (code 159), as a
// program image may hold it, with the rung table steady or changed in every
// pass by a timer whose millisecond snapshot lies on one of its cells.
// Reports the time per cycle, the machine code the simulator maps for it,
// and the same cycles interpreted (QUARN_SIM_NO_CODEGEN), the reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "NativeCheck.h"
#include "RungPlaySim.h"

namespace {

using quarn::fbdasm::SimModule;
using namespace bench;

constexpr unsigned kEvaluations = 1000;
constexpr uint32_t kCyclesPerAdvance = 100;

// The bytes of the process's anonymous executable mappings: the generated
// code.
double GeneratedCodeBytes()
{
    double total = 0;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return -1;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long from = 0, to = 0, inode = 0;
        char perms[8] = {};
        int path = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %lu %n", &from, &to, perms, &inode, &path) >= 4 && inode == 0
            && perms[2] == 'x' && (line[path] == '\0' || line[path] == '\n'))
            total += static_cast<double>(to - from);
    }
    std::fclose(maps);
    return total;
}

std::vector<uint8_t> RebuildingProgram(bool changing)
{
    std::vector<uint8_t> prog = {158, 1, 0};
    PushAddress(prog, Param(kTableAt));
    // The first evaluation numbered 0: the module finds the rung table after
    // it and sets the execution bits of its elements.
    for (unsigned k = 0; k < kEvaluations; ++k) {
        const unsigned n = k == 0 ? 0 : 1 + k;
        prog.insert(prog.end(), {159, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)});
        PushAddress(prog, Param(kTableAt));
    }
    // Row 5's first cell (its input contact): its low byte is the bit the
    // contact reads.
    const uint32_t snapshot = changing ? Param(kTableAt + 2 + 2 * (6 * 5)) : Mots(200);
    ListAsm p;
    p.Fn(153,
         {Bit(kTimer + 1), Bit(kTimer + 2), Bit(kTimer), Addr(Mots(0)), Addr(Mots(2)), Addr(Param(0x400)),
          Addr(Param(0x402)), Addr(Param(0x404)), Bit(0), Addr(snapshot), Addr(Mots(6)), Bit(16), Bit(32),
          Addr(Param(0x600))},
         Number('T', 0));
    const std::vector<uint8_t> rest = p.Bytes();
    prog.insert(prog.end(), rest.begin(), rest.end());
    return prog;
}

void RebuiltRungList(benchmark::State& state, bool changing, bool generated)
{
    const auto loaded = LoadRungPlay(true, generated);
    SimModule& sim = *loaded;
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    Boot(sim, RebuildingProgram(changing));
    sim.Advance();
    sim.SetU32("Coeff_Acceleration", 0, kCyclesPerAdvance);
    native::Nanoseconds spent{0};
    uint32_t advance = 0;
    for (auto _ : state) {
        sim.SetU8("IS135_In_1_8", 0, static_cast<uint8_t>(advance++ * 37));
        const native::Nanoseconds t0 = native::ThreadTime();
        sim.Advance();
        spent += native::ThreadTime() - t0;
    }
    if (sim.U8("IS175_Erreur") != 0)
        state.SkipWithError("the program stopped with an error");
    const double cycles = static_cast<double>(state.iterations()) * kCyclesPerAdvance;
    state.counters["ns_per_cycle"] = spent.count() / cycles;
    state.counters["code_bytes"] = GeneratedCodeBytes();
}
BENCHMARK_CAPTURE(RebuiltRungList, steady_table, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RebuiltRungList, steady_table_interpreted, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RebuiltRungList, changing_table, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RebuiltRungList, changing_table_interpreted, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
