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
// Latched entries the loader keeps for the module.
inline constexpr uint16_t FORCAGE_CAPACITE_MODULE = 10;

// Table kinds of an entry.
enum : uint8_t { ENTREE_LIBRE = 0, ENTREE_BIT = 1, ENTREE_OCTET = 2 };

// Applies one forcing change for a target (0 the module, 1 and 2 the
// simulators). Returns 0, or 60 (bad object or operation), 61 (table full),
// 62 (forced object not found); on a failure nothing is changed.
int AppliquerForcage(const SForcage& changement, uint16_t& nombre, uint16_t capacite, uint8_t* verrou,
                     uint8_t* fugitif, const SCarteMemoire& carte, int cible);

// Module form of the forcing tables. Each latched entry becomes 3 bytes
// {address high with the kind in bits 5-7, address low, value}: a bit at area
// 0's base + index with 0xE0, a byte at area 1's base + index with 0x20, a
// free entry with no kind bits. `sortie` receives 3 x `capacite` bytes.
void CoderVerrouModule(const uint8_t* verrou, uint16_t capacite, const SCarteMemoire& carte, uint8_t* sortie);

// The fugitive record in 4 bytes {address high with kind bits, address low,
// first value, second value}: a bit with 0xE0 and its value in byte 3, a byte
// with 0x40 and its value in byte 3, a word as a byte with its two values in
// bytes 2 and 3; an empty record has no kind bits.
void CoderFugitifModule(const uint8_t* fugitif, const SCarteMemoire& carte, uint8_t sortie[4]);

} // namespace progload
