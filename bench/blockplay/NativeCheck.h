#pragma once
// The simulated module's memory against a native translation's: copied into
// it before the first pass, compared with it after each run of passes.
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

#include <benchmark/benchmark.h>

#include "NativeOps.h"
#include "fbdasm/SimModule.h"

namespace bench::native {

inline void Copy(const quarn::fbdasm::SimModule& sim, Mem& m)
{
    std::memcpy(m.bits, sim.Var("IS161_Bits"), sizeof m.bits);
    std::memcpy(m.bitsInt, sim.Var("IS161_BitsInt"), sizeof m.bitsInt);
    std::memcpy(m.mots, sim.Var("IS161_Mots"), sizeof m.mots);
    std::memcpy(m.motsInt, sim.Var("IS161_MotsInt"), sizeof m.motsInt);
    std::memcpy(m.param, sim.Var("IS162_ParamNormal"), sizeof m.param);
    m.in18 = sim.U8("IS135_In_1_8");
    m.in9G = sim.U8("IS135_In_9_G");
    m.out18 = sim.U8("IS143_Out_1_8");
    m.out9A = sim.U8("IS143_Out_9_A");
    m.ms = sim.U16("milliseconde");
    m.base = sim.U16("IS156_TableConf2", 210);
}

// Where the translation's memory first differs from the module's ("" when
// it does not).
inline std::string Difference(const quarn::fbdasm::SimModule& sim, const Mem& m)
{
    const struct {
        const char* name;
        const uint8_t* mine;
        size_t size;
    } areas[] = {{"IS161_Bits", m.bits, sizeof m.bits},
                 {"IS161_BitsInt", m.bitsInt, sizeof m.bitsInt},
                 {"IS161_Mots", m.mots, sizeof m.mots},
                 {"IS161_MotsInt", m.motsInt, sizeof m.motsInt},
                 {"IS143_Out_1_8", &m.out18, 1},
                 {"IS143_Out_9_A", &m.out9A, 1},
                 {"milliseconde", reinterpret_cast<const uint8_t*>(&m.ms), sizeof m.ms}};
    for (const auto& area : areas) {
        const uint8_t* theirs = sim.Var(area.name);
        for (size_t i = 0; i < area.size; ++i)
            if (area.mine[i] != theirs[i])
                return std::string(area.name) + " byte " + std::to_string(i) + ": " + std::to_string(theirs[i])
                       + " in the module, " + std::to_string(area.mine[i]) + " in the translation";
    }
    return {};
}

using Nanoseconds = std::chrono::duration<double, std::nano>;

// The processor time this thread has used: what a run of the module or of
// the translation costs, whatever else the machine runs meanwhile.
inline Nanoseconds ThreadTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return Nanoseconds(static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec));
}

// Each iteration of the benchmark sets its inputs in both (setInputs), then
// times one advance of the module (cycles cycles) and as many passes of the
// translation from the same memory, adding their processor times to the two
// sums. The benchmark stops at the first difference of memory.
template <class SetInputs>
void CompareAdvances(benchmark::State& state, quarn::fbdasm::SimModule& sim, Mem& m, uint32_t cycles,
                     SetInputs setInputs, Nanoseconds& simulated, Nanoseconds& translated)
{
    const auto stepMs = static_cast<uint16_t>(sim.U8("SimuTime") * m.base);
    for (auto _ : state) {
        setInputs();
        const Nanoseconds t0 = ThreadTime();
        sim.Advance();
        const Nanoseconds t1 = ThreadTime();
        for (uint32_t i = 0; i < cycles; ++i) {
            m.ms = static_cast<uint16_t>(m.ms + stepMs);
            Pass(m);
        }
        const Nanoseconds t2 = ThreadTime();
        benchmark::DoNotOptimize(m);
        simulated += t1 - t0;
        translated += t2 - t1;
        if (const std::string diff = Difference(sim, m); !diff.empty()) {
            state.SkipWithError(("the native translation left other memory than the simulator: " + diff).c_str());
            return;
        }
    }
}

} // namespace bench::native
