// The simulated module's firmware running an arbitrary program: the input is
// the cyclic function list written into the program area (the first byte
// tells how many cycles to run), cold-started and run as the simulator runs
// a program a user sends it.
#include "fbdasm/SimModule.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<quarn::fbdasm::SimModule> g_sim;
constexpr size_t kZoneProgramme = 8192;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_sim = std::make_unique<quarn::fbdasm::SimModule>(QUARN_BIN_DIR);
    if (!g_sim->Loaded()) {
        std::fprintf(stderr, "firmware: %s\n", g_sim->Error().c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int cycles = 1 + data[0] % 8;
    std::vector<uint8_t> programme(data + 1, data + std::min(size, kZoneProgramme));
    programme.push_back(0); // the list's end mark
    g_sim->SetProgram(programme);
    g_sim->SetInit({0});
    g_sim->SetU32("Coeff_Acceleration", 0, 1);
    g_sim->SetU8("IS156_TableConf2", 212, 0);
    if (g_sim->ColdStart() != 0)
        return 0;
    for (int k = 0; k < cycles; ++k)
        g_sim->Advance();
    return 0;
}
