#pragma once
// The 20-rung ladder program of the simulator benchmarks (inputs, timers,
// counters and output coils, evaluated through the rung grid), its initial
// list and the parameters it starts from: shared by the benchmark and by the
// generator of its straight-line native translation.
#include <cstdint>
#include <utility>
#include <vector>

#include "fbdasm/FbdAsm.h"

namespace bench {

using namespace quarn::fbdasm;

constexpr uint32_t kTableAt = 0x1000;
constexpr uint16_t kInput = 2, kOutput = 10, kTimer = 30, kCounter = 60;
constexpr unsigned kRows = 20;

inline uint16_t Number(char letter, unsigned pos) { return static_cast<uint16_t>(((letter | 0x80u) << 8) | pos); }

// Row r: an input contact, a timer contact (negated every third row), three
// wires and a coil (an output, a timer command or a counter input).
inline std::vector<uint8_t> RungTable()
{
    std::vector<uint16_t> cells(kRows * 6, 0);
    for (unsigned r = 0; r < kRows; ++r) {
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
    std::vector<uint8_t> t{static_cast<uint8_t>(kRows), 4};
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

inline void PushAddress(std::vector<uint8_t>& bytes, uint32_t at)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(at >> (8 * i)));
}

// The cyclic list: the rung evaluation, then eight inputs, timers and
// counters and four output coils.
inline std::vector<uint8_t> Program()
{
    std::vector<uint8_t> prog = {159, 0, 0};
    PushAddress(prog, Param(kTableAt));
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

// The initial list: the rung evaluation list built from the table.
inline std::vector<uint8_t> InitList()
{
    std::vector<uint8_t> init = {158, 1, 0};
    PushAddress(init, Param(kTableAt));
    init.push_back(0);
    return init;
}

// The parameter area's contents, as (offset, bytes): the rung table, then
// each input's number, each timer's presets, time base and mode (1 to 8),
// each counter's preset and mode, and each output's number.
inline std::vector<std::pair<uint32_t, std::vector<uint8_t>>> Parameters()
{
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> p;
    p.emplace_back(kTableAt, RungTable());
    for (uint8_t k = 0; k < 8; ++k) {
        p.emplace_back(16u * k, std::vector<uint8_t>{static_cast<uint8_t>(k + 1)});
        p.emplace_back(0x400u + 8 * k, std::vector<uint8_t>{20, 0, 5, 0, 2, 0}); // PA, PB, base 0.1 s
        p.emplace_back(0x600u + 8 * k, std::vector<uint8_t>{1, static_cast<uint8_t>(1 + k % 11), 0});
        p.emplace_back(0x500u + 2 * k, std::vector<uint8_t>{static_cast<uint8_t>(10 + k), 0});
        p.emplace_back(0x700u + 8 * k, std::vector<uint8_t>{1, 0, 0});
    }
    for (uint8_t q = 0; q < 4; ++q)
        p.emplace_back(0x800u + 8 * q, std::vector<uint8_t>{1, static_cast<uint8_t>(q + 1)});
    return p;
}

} // namespace bench
