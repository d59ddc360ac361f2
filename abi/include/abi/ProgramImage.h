#pragma once
// The module program image that the compiler writes, the loader sends and the
// decompiler reads back, and the resource report of a compilation: fixed
// little-endian layouts.
#include <cstdint>

#include "abi/Packing.h"

inline constexpr int IMAGE_TAILLE_ENTETE = 260;
inline constexpr int IMAGE_MOTS_ZONE1 = 16384;   // initialisation table, 32-bit words
inline constexpr int IMAGE_MOTS_ZONE2 = 8192;    // block table, 32-bit words
inline constexpr int IMAGE_NB_PARAMS = 8192;     // parameter-table entries
inline constexpr uint8_t IMAGE_MARQUE_PROGRAMME = 0x55;
// Bit 15 of an area-2 input word: the input is fed by an operand.
inline constexpr uint32_t IMAGE_BIT_OPERANDE = 0x8000;

#pragma pack(push, 1)
// Program header, the same 260 bytes in the program model and in the image.
struct SEnteteProgramme {
    char chemin[128];            // program path, upper case, set before a write to the module
    char texte128[32];
    char texte160[24];
    uint8_t octet184;
    uint8_t octet185;
    char texte186[8];
    uint8_t octets194[11];
    uint8_t octet205;            // not carried by the compiler
    uint16_t motDePasse;         // 1-9999, 0 when not protected
    uint16_t mot208;
    uint16_t nbPeriodesBase;     // base periods per execution cycle
    uint8_t watchdog;            // 0 inactive, 1 alarm, 2 error
    uint8_t octet213;
    uint8_t filtreEntrees;       // 1 fast, 2 slow
    uint8_t formatDate;          // 0 d/m/y, 1 m/d/y, 2 y/m/d
    uint16_t tailleZone2;        // resource counters written after a compilation for a module
    uint16_t tailleZone1;
    uint16_t compteurParams;
    uint16_t compteurSortiesBit;
    uint16_t compteurSortiesMot;
    uint16_t compteurViBit;
    uint16_t compteurViMot;
    uint8_t octets230[3];
    uint8_t reglagesExt1[8];     // settings of a first-kind extension
    uint8_t octets241[3];
    uint8_t reglagesExt2[8];     // settings of a second-kind extension
    uint8_t octets252[4];
    uint8_t marqueProgramme;     // 0x55 when a program is present
    uint8_t reserve257[3];       // not carried by the compiler
};

// One parameter-table entry.
struct SEntreeParametre {
    uint32_t typeDonnee;
    uint32_t identifiant;        // 16-bit identifier, upper half 0
    uint32_t valeur;             // 1, 2 or 4 value bytes, little-endian
};

struct SImageProgramme {
    SEnteteProgramme entete;
    uint32_t zone1[IMAGE_MOTS_ZONE1];   // initialisation table, ended by a 0 type word
    uint32_t zone2[IMAGE_MOTS_ZONE2];   // block table, ended by a 0 type word
    uint32_t nbParams;                  // 16-bit count of used entries
    SEntreeParametre params[IMAGE_NB_PARAMS];
};

// One resource of the report: conflict class, used and available figures.
struct STripletRessource {
    uint32_t classe;
    uint32_t utilise;
    uint32_t disponible;
};

struct SRapportRessources {
    STripletRessource parametres;   // operand and parameter memory
    STripletRessource memoireBit;
    STripletRessource memoireMot;
    STripletRessource programme;
    STripletRessource slotsMetier;
    STripletRessource temps;        // execution time
    uint32_t periodeBase;           // the module's base period, ms
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SEnteteProgramme, 260);
QUARN_ASSERT_OFFSET(SEnteteProgramme, texte128, 128);
QUARN_ASSERT_OFFSET(SEnteteProgramme, texte160, 160);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octet184, 184);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octet185, 185);
QUARN_ASSERT_OFFSET(SEnteteProgramme, texte186, 186);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octets194, 194);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octet205, 205);
QUARN_ASSERT_OFFSET(SEnteteProgramme, motDePasse, 206);
QUARN_ASSERT_OFFSET(SEnteteProgramme, mot208, 208);
QUARN_ASSERT_OFFSET(SEnteteProgramme, nbPeriodesBase, 210);
QUARN_ASSERT_OFFSET(SEnteteProgramme, watchdog, 212);
QUARN_ASSERT_OFFSET(SEnteteProgramme, filtreEntrees, 214);
QUARN_ASSERT_OFFSET(SEnteteProgramme, formatDate, 215);
QUARN_ASSERT_OFFSET(SEnteteProgramme, tailleZone2, 216);
QUARN_ASSERT_OFFSET(SEnteteProgramme, tailleZone1, 218);
QUARN_ASSERT_OFFSET(SEnteteProgramme, compteurParams, 220);
QUARN_ASSERT_OFFSET(SEnteteProgramme, compteurSortiesBit, 222);
QUARN_ASSERT_OFFSET(SEnteteProgramme, compteurSortiesMot, 224);
QUARN_ASSERT_OFFSET(SEnteteProgramme, compteurViBit, 226);
QUARN_ASSERT_OFFSET(SEnteteProgramme, compteurViMot, 228);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octets230, 230);
QUARN_ASSERT_OFFSET(SEnteteProgramme, reglagesExt1, 233);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octets241, 241);
QUARN_ASSERT_OFFSET(SEnteteProgramme, reglagesExt2, 244);
QUARN_ASSERT_OFFSET(SEnteteProgramme, octets252, 252);
QUARN_ASSERT_OFFSET(SEnteteProgramme, marqueProgramme, 256);
QUARN_ASSERT_OFFSET(SEnteteProgramme, reserve257, 257);

QUARN_ASSERT_SIZE(SEntreeParametre, 12);
QUARN_ASSERT_OFFSET(SEntreeParametre, identifiant, 4);
QUARN_ASSERT_OFFSET(SEntreeParametre, valeur, 8);

QUARN_ASSERT_SIZE(SImageProgramme, 196872);
QUARN_ASSERT_OFFSET(SImageProgramme, zone1, 260);
QUARN_ASSERT_OFFSET(SImageProgramme, zone2, 65796);
QUARN_ASSERT_OFFSET(SImageProgramme, nbParams, 98564);
QUARN_ASSERT_OFFSET(SImageProgramme, params, 98568);

QUARN_ASSERT_SIZE(STripletRessource, 12);
QUARN_ASSERT_SIZE(SRapportRessources, 76);
QUARN_ASSERT_OFFSET(SRapportRessources, memoireBit, 12);
QUARN_ASSERT_OFFSET(SRapportRessources, memoireMot, 24);
QUARN_ASSERT_OFFSET(SRapportRessources, programme, 36);
QUARN_ASSERT_OFFSET(SRapportRessources, slotsMetier, 48);
QUARN_ASSERT_OFFSET(SRapportRessources, temps, 60);
QUARN_ASSERT_OFFSET(SRapportRessources, periodeBase, 72);

// Conflict class of a resource: 2 when used equals available; otherwise, with
// c = |available - used| and d = available / c rounded up, 1 (2 when d > 10)
// under capacity, 4 (3 when d >= 10) over capacity. 0 means not computed.
constexpr uint32_t ClasseRessource(uint32_t disponible, uint32_t utilise) noexcept {
    if (disponible == utilise)
        return 2;
    const uint64_t c = disponible > utilise ? disponible - utilise : utilise - disponible;
    const uint64_t d = (uint64_t(disponible) + c - 1) / c;
    if (utilise < disponible)
        return d > 10 ? 2 : 1;
    return d < 10 ? 4 : 3;
}

// Classes 0 (no figure), 3 and 4 are conflicts.
constexpr bool EstConflitRessource(uint32_t classe) noexcept {
    return classe == 0 || classe == 3 || classe == 4;
}
