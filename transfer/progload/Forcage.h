#pragma once
// The forcing tables: a latched table of 6-byte entries with its count, and
// one fugitive record that holds a pending momentary forcing.
//
// Latched entry: {kind (0 free, 1 bit, 2 byte), spare, u16 index (little-endian),
// value, spare}. Fugitive record: two such halves, the second used by a word.
#include <cstdint>

#include "abi/ProgLoad.h"

namespace progload {

inline constexpr uint32_t FORCAGE_TAILLE_ENTREE = 6;
inline constexpr uint32_t FORCAGE_TAILLE_FUGITIF = 12;

// Table kinds of an entry.
enum : uint8_t { ENTREE_LIBRE = 0, ENTREE_BIT = 1, ENTREE_OCTET = 2 };

// Applies one forcing change for a target (0 the module, 1 and 2 the
// simulators). Returns 0, or 60 (bad object or operation), 61 (table full),
// 62 (forced object not found); on a failure nothing is changed.
int AppliquerForcage(const SForcage& changement, uint16_t& nombre, uint16_t capacite, uint8_t* verrou,
                     uint8_t* fugitif, const SCarteMemoire& carte, int cible);

} // namespace progload
