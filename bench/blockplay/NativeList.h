#pragma once
// Reading a function list for its straight-line native translation: the
// operands of an entry written as C++ constants over the translation's
// memory (NativeOps.h). Stops the generator with an error on an address
// outside the data areas, so that the list and its translation cannot part.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "abi/SimAddress.h"

namespace bench {

struct SListReader {
    const std::vector<uint8_t>& list;

    uint16_t U16(size_t at) const { return static_cast<uint16_t>(list[at] | list[at + 1] << 8); }
    uint32_t U32(size_t at) const
    {
        return uint32_t{list[at]} | uint32_t{list[at + 1]} << 8 | uint32_t{list[at + 2]} << 16
               | uint32_t{list[at + 3]} << 24;
    }
    // A bit operand: its number.
    std::string Bit(size_t at) const { return std::to_string(U16(at)); }
    // An address operand: the translation's memory at that address.
    std::string Addr(size_t at) const
    {
        const uint32_t a = U32(at);
        const struct {
            uint32_t base;
            const char* area;
        } areas[] = {{kSimBaseMots, "mots"}, {kSimBaseMotsInt, "motsInt"}, {kSimBaseParam, "param"}};
        for (const auto& area : areas)
            if (a >> 16 == area.base >> 16)
                return std::string("m.") + area.area + " + " + std::to_string(a - area.base);
        std::fprintf(stderr, "an address outside the data areas: %08x\n", a);
        std::exit(1);
    }
};

} // namespace bench
