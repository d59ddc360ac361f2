#pragma once
// rungplay.so as the ladder benchmarks load it and start their programs.
#include <cstdlib>
#include <memory>
#include <vector>

#include "LadderBenchProgram.h"
#include "fbdasm/SimModule.h"

namespace bench {

// The simulator, its way of running chosen by the environment it reads when
// it loads. everyCycle: every cycle runs (no quiet cycle is passed over);
// generated: the program runs as the machine code the simulator generates
// for it, else as its compiled list interpreted (QUARN_SIM_NO_CODEGEN).
inline std::unique_ptr<quarn::fbdasm::SimModule> LoadRungPlay(bool everyCycle, bool generated)
{
    if (everyCycle)
        setenv("QUARN_SIM_EVERY_CYCLE", "1", 1);
    if (!generated)
        setenv("QUARN_SIM_NO_CODEGEN", "1", 1);
    auto sim = std::make_unique<quarn::fbdasm::SimModule>(QUARN_BIN_DIR, "rungplay", "RUNGPLAY");
    unsetenv("QUARN_SIM_EVERY_CYCLE");
    unsetenv("QUARN_SIM_NO_CODEGEN");
    return sim;
}

// The module with the benchmark's parameters and initial list and the given
// cyclic list, cold-started.
inline void Boot(quarn::fbdasm::SimModule& sim, const std::vector<uint8_t>& program = Program())
{
    for (const auto& [at, bytes] : Parameters())
        sim.SetBytes("IS162_ParamNormal", at, bytes);
    sim.SetInit(InitList());
    sim.SetProgram(program);
    sim.SetU8("IS156_TableConf2", 212, 0);
    sim.SetU8("IS156_Langues", 1, 2);
    sim.SetU32("Coeff_Acceleration", 0, 1);
    sim.ColdStart();
}

} // namespace bench
