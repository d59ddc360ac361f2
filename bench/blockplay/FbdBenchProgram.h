#pragma once
// The 250-block FBD program of the simulator benchmarks, and the module
// memory it starts from: shared by the benchmark and by the generator of its
// straight-line native translation.
#include <cstdint>
#include <vector>

#include "fbdasm/FbdAsm.h"

namespace bench {

using namespace quarn::fbdasm;

constexpr int kBlocks = 250;

// 25 groups of 10 blocks: inputs, gates, a delay, a counter, arithmetic,
// compare, a flicker, an output.
inline ListAsm Program()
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

// Parameters of each group: input 1 + g % 16, delays 5 and 3 tenths, a
// counter preset of 100, compare operator 1, a flicker mode of 3.
inline std::vector<uint8_t> GroupParams(uint32_t g)
{
    return {static_cast<uint8_t>(1 + g % 16), 0, 0, 0, 5, 0, 3, 0, 100, 0, 1, 0, 3, 0, 0, 0};
}

} // namespace bench
