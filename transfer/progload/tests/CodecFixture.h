/*
 * Supplies what the codec needs besides the program itself: type definitions, a memory map and a
 * table of business functions. A test registers definitions with Add, and the codec looks them up
 * through Trouver. Each call of CarteSimu or CarteModule builds a fresh map, so a test may change
 * its copy. The two maps differ in byte order, area sizes and number of slots.
 */
#pragma once
// Hand-made definitions and memory maps for the codec's tests.
#include <map>
#include <vector>

#include "Codec.h"

namespace progload::test {

struct FakeDefs final : Definitions {
    std::map<uint16_t, SDefCodec> defs;
    // Null means an unknown type. A pointer found here stays valid while other ids are added,
    // since std::map does not move its nodes.
    const SDefCodec* Trouver(uint16_t id) override {
        auto it = defs.find(id);
        return it == defs.end() ? nullptr : &it->second;
    }
    // Adds a type: pin types per group, parameter types, raw-value flag.
    SDefCodec& Add(uint16_t id, std::vector<uint32_t> in, std::vector<uint32_t> out,
                   std::vector<uint32_t> third = {}, std::vector<uint32_t> vi = {},
                   std::vector<uint32_t> params = {}, bool raw = false) {
        SDefCodec d;
        d.nbEntrees = static_cast<uint8_t>(in.size());
        d.nbSorties = static_cast<uint8_t>(out.size());
        d.nbTroisieme = static_cast<uint8_t>(third.size());
        d.nbVarInternes = static_cast<uint8_t>(vi.size());
        d.nbParams = static_cast<uint16_t>(params.size());
        d.valeurBrute = raw;
        // std::copy does not check the room, so no list may be longer than its array.
        std::copy(in.begin(), in.end(), d.typesEntrees);
        std::copy(out.begin(), out.end(), d.typesSorties);
        std::copy(third.begin(), third.end(), d.typesTroisieme);
        std::copy(vi.begin(), vi.end(), d.typesVarInternes);
        d.typesParams = params;
        return defs[id] = d;
    }
};

// The simulated module's map: bit areas of 2-byte bit numbers, the other
// areas at 32-bit simulated addresses, low byte first.
inline SCarteMemoire CarteSimu() {
    SCarteMemoire c{};
    c.ordreOctets = 1;
    c.premierCodeMetier = 240;
    c.nombreSlotsMetier = 8;
    c.capaciteForcage = 256;
    // Each row gives address width, base and count, in the order of the ZONE_ indices. An
    // operand's offset is added to the base: offset 4 at base 0x30000 is 0x30004.
    const SZoneMemoire z[8] = {{2, {}, 0, 512, {}},      {4, {}, 0x10000, 256, {}},
                               {2, {}, 0, 256, {}},      {4, {}, 0x20000, 256, {}},
                               {4, {}, 0x30000, 8192, {}}, {0, {}, 0, 8192, {}},
                               {0, {}, 0, 16384, {}},    {0, {}, 0, 256, {}}};
    std::copy(std::begin(z), std::end(z), c.zones);
    return c;
}

// A module-like map: 16-bit addresses, high byte first.
inline SCarteMemoire CarteModule() {
    SCarteMemoire c{};
    c.ordreOctets = 0;
    c.premierCodeMetier = 240;
    c.nombreSlotsMetier = 4;
    c.capaciteForcage = 10;
    const SZoneMemoire z[8] = {{2, {}, 0, 256, {}},      {2, {}, 0x3000, 128, {}},
                               {2, {}, 0x100, 64, {}},   {2, {}, 0x3100, 64, {}},
                               {2, {}, 0x2A00, 1024, {}}, {2, {}, 0, 1024, {}},
                               {0, {}, 0, 2048, {}},     {0, {}, 0, 256, {}}};
    std::copy(std::begin(z), std::end(z), c.zones);
    return c;
}

// The position in the list is the slot number: {7, 201} puts function 201 in slot 1.
inline STableMetier Metiers(std::vector<uint16_t> ids) {
    STableMetier t;
    t.nbSlots = static_cast<uint8_t>(ids.size());
    std::copy(ids.begin(), ids.end(), t.ids);
    return t;
}

} // namespace progload::test
