// rungplay.so running a 20-rung ladder program (inputs, timers, counters and
// output coils, evaluated through the rung grid) for one simulated hour per
// iteration; reports simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <vector>

#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace {

using namespace quarn::fbdasm;

constexpr uint32_t kTableAt = 0x1000;
constexpr uint16_t kInput = 2, kOutput = 10, kTimer = 30, kCounter = 60;

uint16_t Number(char letter, unsigned pos) { return static_cast<uint16_t>(((letter | 0x80u) << 8) | pos); }

std::vector<uint8_t> RungTable()
{
    const unsigned rows = 20;
    std::vector<uint16_t> cells(rows * 6, 0);
    for (unsigned r = 0; r < rows; ++r) {
        const unsigned k = r % 8;
        cells[r * 6 + 0] = static_cast<uint16_t>(kInput + k);
        cells[r * 6 + 1] = static_cast<uint16_t>((kTimer + 3 * k) | (r % 3 == 0 ? 0x400 : 0));
        for (unsigned c = 2; c < 5; ++c)
            cells[r * 6 + c] = 1;
        uint16_t coil;
        switch (r % 3) {
        case 0: coil = static_cast<uint16_t>(kOutput + 5 * (r % 4) + 1); break;
        case 1: coil = static_cast<uint16_t>(kTimer + 3 * k + 1); break;
        default: coil = static_cast<uint16_t>(kCounter + 4 * k + 1); break;
        }
        cells[r * 6 + 5] = coil;
        for (unsigned c = 0; c < 5; ++c)
            cells[r * 6 + c] |= 0x3000; // joined to the cell on the right
    }
    std::vector<uint8_t> t{static_cast<uint8_t>(rows), 4};
    for (uint16_t c : cells) {
        t.push_back(static_cast<uint8_t>(c & 0xFF));
        t.push_back(static_cast<uint8_t>(c >> 8));
    }
    t.insert(t.end(), {'I', 'i', 8, '1', kInput, 0, 0});
    t.insert(t.end(), {'Q', 0, 4, '1', kOutput, 0, 4, 250, 18, 'S', 'R'});
    t.insert(t.end(), {'T', 't', 8, '1', kTimer, 0, 2, 'T', 'R'});
    t.insert(t.end(), {'C', 'c', 8, '1', kCounter, 0, 3, 'C', 'D', 'R'});
    return t;
}

std::vector<uint8_t> Program()
{
    std::vector<uint8_t> prog = {159, 0, 0};
    const uint32_t at = Param(kTableAt);
    for (int i = 0; i < 4; ++i)
        prog.push_back(static_cast<uint8_t>(at >> (8 * i)));
    ListAsm p;
    for (uint16_t k = 0; k < 8; ++k) {
        const uint16_t in = static_cast<uint16_t>(kInput + k);
        p.Fn(161, {Bit(in), Addr(Param(16 * k))}, Number('I', k));
        const uint16_t t = static_cast<uint16_t>(kTimer + 3 * k);
        p.Fn(153,
             {Bit(static_cast<uint16_t>(t + 1)), Bit(static_cast<uint16_t>(t + 2)), Bit(t), Addr(Mots(16 * k)),
              Addr(Mots(16 * k + 2)), Addr(Param(0x400 + 8 * k)), Addr(Param(0x402 + 8 * k)),
              Addr(Param(0x404 + 8 * k)), Bit(k), Addr(Mots(16 * k + 4)), Addr(Mots(16 * k + 6)),
              Bit(static_cast<uint16_t>(16 + k)), Bit(static_cast<uint16_t>(32 + k)), Addr(Param(0x600 + 8 * k))},
             Number('T', k));
        const uint16_t c = static_cast<uint16_t>(kCounter + 4 * k);
        p.Fn(152,
             {Bit(static_cast<uint16_t>(c + 1)), Bit(static_cast<uint16_t>(c + 2)), Bit(static_cast<uint16_t>(c + 3)),
              Bit(c), Addr(Mots(16 * k + 8)), Addr(Param(0x500 + 2 * k)), Bit(static_cast<uint16_t>(48 + k)),
              Addr(Param(0x700 + 8 * k))},
             Number('C', k));
    }
    for (uint16_t q = 0; q < 4; ++q) {
        const uint16_t o = static_cast<uint16_t>(kOutput + 5 * q);
        p.Fn(166,
             {Bit(static_cast<uint16_t>(o + 1)), Bit(static_cast<uint16_t>(o + 2)), Bit(static_cast<uint16_t>(o + 3)),
              Bit(static_cast<uint16_t>(o + 4)), Bit(o), Bit(static_cast<uint16_t>(64 + q)),
              Addr(Mots(160 + q)), Addr(Param(0x800 + 8 * q))},
             Number('Q', q));
    }
    const std::vector<uint8_t> rest = p.Bytes();
    prog.insert(prog.end(), rest.begin(), rest.end());
    return prog;
}

void BM_OneSimulatedHour(benchmark::State& state)
{
    SimModule sim(QUARN_BIN_DIR, "rungplay", "RUNGPLAY");
    if (!sim.Loaded()) {
        state.SkipWithError(sim.Error().c_str());
        return;
    }
    sim.SetBytes("IS162_ParamNormal", kTableAt, RungTable());
    for (uint8_t k = 0; k < 8; ++k) {
        sim.SetBytes("IS162_ParamNormal", 16u * k, {static_cast<uint8_t>(k + 1)});
        sim.SetBytes("IS162_ParamNormal", 0x400u + 8 * k, {20, 0, 5, 0, 2, 0});   // PA, PB, base 0.1 s
        sim.SetBytes("IS162_ParamNormal", 0x600u + 8 * k, {1, static_cast<uint8_t>(1 + k % 11), 0});
        sim.SetBytes("IS162_ParamNormal", 0x500u + 2 * k, {static_cast<uint8_t>(10 + k), 0});
        sim.SetBytes("IS162_ParamNormal", 0x700u + 8 * k, {1, 0, 0});
    }
    for (uint8_t q = 0; q < 4; ++q)
        sim.SetBytes("IS162_ParamNormal", 0x800u + 8 * q, {1, static_cast<uint8_t>(q + 1)});
    std::vector<uint8_t> init = {158, 1, 0};
    const uint32_t at = Param(kTableAt);
    for (int i = 0; i < 4; ++i)
        init.push_back(static_cast<uint8_t>(at >> (8 * i)));
    init.push_back(0);
    sim.SetInit(init);
    sim.SetProgram(Program());
    sim.SetU8("IS156_TableConf2", 212, 0);
    sim.SetU8("IS156_Langues", 1, 2);
    sim.SetU32("Coeff_Acceleration", 0, 1);
    sim.ColdStart();
    // 1000 steps of 10 ms per advance: 360 advances make an hour.
    sim.SetU32("Coeff_Acceleration", 0, 1000);
    for (auto _ : state) {
        for (int i = 0; i < 360; ++i) {
            sim.SetU8("IS135_In_1_8", 0, static_cast<uint8_t>(i * 37));
            sim.Advance();
        }
    }
    if (sim.U8("IS175_Erreur") != 0)
        state.SkipWithError("the program stopped with an error");
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneSimulatedHour)->Unit(benchmark::kMillisecond);

} // namespace
