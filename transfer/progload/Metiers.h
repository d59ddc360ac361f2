#pragma once
// Placement of a program's business functions in the module's slots: which
// functions stay where they are, which slots are erased, where each missing
// function goes. Writing the plan to the module belongs to the module path.
#include <cstdint>
#include <vector>

#include "Codec.h"

namespace progload {

inline constexpr uint16_t SLOT_LIBRE = 0;
inline constexpr uint16_t SLOT_SUITE = 0xFFFF;  // continuation of the function in the slot before

// One function given slots.
struct SPlacementMetier {
    int fonction = 0;       // index in the business table
    int debut = 0;          // first slot
    int nombre = 0;         // slots
    bool existant = false;  // already in the module there: nothing to write
};

struct SPlanMetiers {
    bool toutEffacer = false;          // made from an empty module
    std::vector<bool> effacer;         // per slot
    std::vector<SPlacementMetier> placements;
};

// Plans the placement of the functions of a business table (byte 0 the count,
// 7,944-byte entries from byte 4: u16 id, flag byte, u16 code size) in the
// module slots described by `module` (slot count, size and ids). Returns 0
// when the module's functions can stay, 51 when every slot must be erased
// first, 50 when the functions do not fit (each entry's flag byte then says
// 1 for a function left without slots, 0 otherwise).
int PlanifierMetiers(const STableMetier& module, uint8_t* table, SPlanMetiers& plan);

} // namespace progload
