// The simulated module's firmware running an arbitrary program, as the
// simulator runs a program a user sends it. The first input byte tells how
// many cycles to run. FBD flavour: the rest is the cyclic function list.
// Ladder flavour (FUZZ_FIRMWARE_LADDER): a 16-bit length, that many bytes of
// rung table written into the parameter area, then the elements of the
// cyclic list that follow the rung grid's own entry.
#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<quarn::fbdasm::SimModule> g_sim;
constexpr size_t kZoneProgramme = 8192;

#ifdef FUZZ_FIRMWARE_LADDER
constexpr const char* kSaveur = "rungplay";
constexpr const char* kEntree = "RUNGPLAY";
// Where the rung table lies in the parameter area, and the room it has.
constexpr uint32_t kTable = 0x1000;
constexpr size_t kTableMax = 0x1000;

// One list entry: code, block number, and the 32-bit operand.
void Entree(std::vector<uint8_t>& liste, uint8_t code, uint16_t numero, uint32_t operande)
{
    liste.insert(liste.end(), {code, uint8_t(numero & 0xFF), uint8_t(numero >> 8), uint8_t(operande),
                                 uint8_t(operande >> 8), uint8_t(operande >> 16), uint8_t(operande >> 24)});
}
#else
constexpr const char* kSaveur = "blockplay";
constexpr const char* kEntree = "BLOCKPLAY";
#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_sim = std::make_unique<quarn::fbdasm::SimModule>(QUARN_BIN_DIR, kSaveur, kEntree);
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
    ++data;
    --size;
#ifdef FUZZ_FIRMWARE_LADDER
    if (size < 2)
        return 0;
    const size_t longueur = std::min<size_t>(size_t(data[0] | data[1] << 8) % (kTableMax + 1), size - 2);
    // The whole room of the table, so that nothing of an earlier input stays.
    std::vector<uint8_t> table(kTableMax, 0);
    std::copy(data + 2, data + 2 + longueur, table.begin());
    g_sim->SetBytes("IS162_ParamNormal", kTable, table);
    data += 2 + longueur;
    size -= 2 + longueur;
    std::vector<uint8_t> init;
    Entree(init, 158, 1, quarn::fbdasm::Param(kTable));
    init.push_back(0);
    std::vector<uint8_t> programme;
    Entree(programme, 159, 0, quarn::fbdasm::Param(kTable));
    programme.insert(programme.end(), data, data + std::min(size, kZoneProgramme - programme.size() - 1));
    programme.push_back(0);
    g_sim->SetInit(init);
    g_sim->SetU8("IS156_Langues", 1, 2);
#else
    std::vector<uint8_t> programme(data, data + std::min(size, kZoneProgramme - 1));
    programme.push_back(0); // the list's end mark
    g_sim->SetInit({0});
#endif
    g_sim->SetProgram(programme);
    g_sim->SetU32("Coeff_Acceleration", 0, 1);
    g_sim->SetU8("IS156_TableConf2", 212, 0);
    if (g_sim->ColdStart() != 0)
        return 0;
    for (int k = 0; k < cycles; ++k)
        g_sim->Advance();
    return 0;
}
