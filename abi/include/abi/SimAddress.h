#pragma once
// The simulated module's 32-bit address space and its memory map record.
//
// Function lists, Index, PtrData1/PtrData2, TabDisplayActif and the business
// slots store 32-bit simulated addresses. Each area that such an address may
// name has a fixed base below; the firmware resolves every stored address
// through one translation over this table and refuses anything outside every
// area. Area k starts at k x 64 KB, so no area borders another: running off
// the end of one area never lands in the next.
#include <cstdint>

#include "abi/Packing.h"

inline constexpr uint32_t kSimBaseMots = 0x00010000;         // IS161_Mots (256)
inline constexpr uint32_t kSimBaseMotsInt = 0x00020000;      // IS161_MotsInt (256)
inline constexpr uint32_t kSimBaseParam = 0x00030000;        // IS162_ParamNormal (8192)
inline constexpr uint32_t kSimBaseProg = 0x00040000;         // IS160_ProgNormal (8192)
inline constexpr uint32_t kSimBaseInit = 0x00050000;         // IS166_InitNormal (16384)
inline constexpr uint32_t kSimBaseBits = 0x00060000;         // IS161_Bits (512)
inline constexpr uint32_t kSimBaseBitsInt = 0x00070000;      // IS161_BitsInt (256)
inline constexpr uint32_t kSimBaseSlot = 0x00080000;         // IS184_Slot (2080)
inline constexpr uint32_t kSimBaseSlotEntries = 0x00090000;  // SlotEntreesHote (8 cells of 8 bytes)
inline constexpr uint32_t kSimSlotEntryStride = 8;

#pragma pack(push, 1)
// One area of a memory map: operand width in bytes, base address, count.
struct SZoneMemoire {
    uint8_t largeur;
    uint8_t reserve1[3];
    uint32_t base;
    uint16_t nombre;
    uint8_t reserve2[2];
};

// Memory map of a target (CiblePC on the simulator paths).
struct SCarteMemoire {
    uint32_t ordreOctets;       // non-zero: low byte of a 16-bit value first
    uint8_t premierCodeMetier;  // first business code (240)
    uint8_t nombreSlotsMetier;  // business slot count
    uint16_t tailleSlot;
    uint16_t reserve;
    uint16_t capaciteForcage;   // latched forcing capacity
    SZoneMemoire zones[8];      // bits, bytes, internal bits, internal words, parameters,
                                // cyclic program, initial program, header page
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SZoneMemoire, 12);
QUARN_ASSERT_OFFSET(SZoneMemoire, base, 4);
QUARN_ASSERT_OFFSET(SZoneMemoire, nombre, 8);
QUARN_ASSERT_SIZE(SCarteMemoire, 108);
QUARN_ASSERT_OFFSET(SCarteMemoire, premierCodeMetier, 4);
QUARN_ASSERT_OFFSET(SCarteMemoire, nombreSlotsMetier, 5);
QUARN_ASSERT_OFFSET(SCarteMemoire, tailleSlot, 6);
QUARN_ASSERT_OFFSET(SCarteMemoire, capaciteForcage, 10);
QUARN_ASSERT_OFFSET(SCarteMemoire, zones, 12);
