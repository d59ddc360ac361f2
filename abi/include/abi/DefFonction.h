#pragma once
// Function-type definition record: one function type of the module's logic,
// exchanged whole (126,348 bytes, little-endian) between the logic model, the
// compiler, the decompiler, the loader and the block classes.
#include <cstdint>

#include "abi/Packing.h"

inline constexpr int DEF_NB_MAX_ENTREES = 20;
inline constexpr int DEF_NB_MAX_SORTIES = 20;
inline constexpr int DEF_NB_MAX_OPERANDES = 10;
inline constexpr int DEF_NB_MAX_PARAMS = 2048;
inline constexpr int DEF_NB_MAX_VAR_INTERNES = 10;
inline constexpr int DEF_TAILLE_NOM = 26;
inline constexpr int DEF_TAILLE_LABEL = 48;
inline constexpr int DEF_TAILLE_LABEL_VI = 12;

// Link input number that marks an output or internal variable as not declared.
inline constexpr uint16_t DEF_SORTIE_NON_DECLAREE = 255;

// Data-type codes of pins, operands, parameters and internal variables.
enum TYPE_DONNEE : uint32_t {
    TYPE_DONNEE_BOOL = 1,   // boolean parameter (one bit)
    TYPE_DONNEE_LOGIQUE = 2, // logic signal (one bit)
    TYPE_DONNEE_JETON = 3,  // step token of sequential charts (one bit)
    TYPE_DONNEE_4 = 4,
    TYPE_DONNEE_S16 = 5,
    TYPE_DONNEE_6 = 6,
    TYPE_DONNEE_U8 = 7,     // one-byte counter or time base
    TYPE_DONNEE_U16 = 8,
    TYPE_DONNEE_U32 = 9,
    TYPE_DONNEE_10 = 10,
    TYPE_DONNEE_11 = 11,
    TYPE_DONNEE_12 = 12,
    TYPE_DONNEE_13 = 13,
    TYPE_DONNEE_14 = 14,
};

// Size in bytes of an initial value of the given data type; 0 for an invalid code.
constexpr int TailleTypeDonnee(uint32_t code) noexcept {
    switch (code) {
    case 1: case 2: case 3: case 4: case 7: case 13: case 14: return 1;
    case 5: case 8: case 10: return 2;
    case 6: case 9: case 11: case 12: return 4;
    default: return 0;
    }
}

#pragma pack(push, 1)
// Input, operand and parameter record.
struct SDefPin {
    char label[DEF_TAILLE_LABEL];
    uint32_t typeDonnee;
    uint32_t borne;  // lower bound or second value
    uint32_t valeur; // input: value when unconnected; operand/parameter: default
};

// Output record.
struct SDefSortie {
    char label[DEF_TAILLE_LABEL];
    uint32_t typeDonnee;
    uint32_t reserve;
    uint32_t valeurInit;
    uint16_t numParamRecup; // 1-based parameter saying whether the value survives a power cut; 0 none
    uint16_t numEntreeLien; // 1-based input the declaration is linked to; 0 none, 255 not declared
};

// Internal-variable record.
struct SDefVarInterne {
    char label[DEF_TAILLE_LABEL_VI];
    uint32_t typeDonnee;
    uint32_t reserve;
    uint32_t valeurInit;
    uint8_t numParamRecup;
    uint8_t reserve2;
    uint8_t numEntreeLien;
    uint8_t reserve3;
};

struct SDefFonction {
    char nom[DEF_TAILLE_NOM];
    uint16_t typeId;
    uint8_t valeurInit; // 1 when the type carries one constant initial value
    uint8_t nbEntrees;
    uint8_t nbSorties;
    uint8_t nbOperandes;
    uint16_t nbParams;
    uint8_t nbVarInternes;
    uint8_t reserve;
    SDefPin entrees[DEF_NB_MAX_ENTREES];
    SDefSortie sorties[DEF_NB_MAX_SORTIES];
    SDefPin operandes[DEF_NB_MAX_OPERANDES];
    SDefPin params[DEF_NB_MAX_PARAMS];
    SDefVarInterne varInternes[DEF_NB_MAX_VAR_INTERNES];
    uint8_t integre;     // 1 in every built-in record
    uint8_t codeGenA;
    uint8_t codeGenB;
    char bibliotheque[32]; // implementing library: "Q2DC51", "Q2DC55" or "TOUS"
    uint8_t octetsBlocs[3];
    char classeES[32];   // "TOR", "S16", "PWM", "BUSINTS16" or "NON_CONNECTEE"
    uint8_t blocSortie;  // 1 for the types that end a chain and drive something outside
    uint8_t reserve2;
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SDefPin, 60);
QUARN_ASSERT_OFFSET(SDefPin, typeDonnee, 48);
QUARN_ASSERT_OFFSET(SDefPin, borne, 52);
QUARN_ASSERT_OFFSET(SDefPin, valeur, 56);

QUARN_ASSERT_SIZE(SDefSortie, 64);
QUARN_ASSERT_OFFSET(SDefSortie, typeDonnee, 48);
QUARN_ASSERT_OFFSET(SDefSortie, reserve, 52);
QUARN_ASSERT_OFFSET(SDefSortie, valeurInit, 56);
QUARN_ASSERT_OFFSET(SDefSortie, numParamRecup, 60);
QUARN_ASSERT_OFFSET(SDefSortie, numEntreeLien, 62);

QUARN_ASSERT_SIZE(SDefVarInterne, 28);
QUARN_ASSERT_OFFSET(SDefVarInterne, typeDonnee, 12);
QUARN_ASSERT_OFFSET(SDefVarInterne, reserve, 16);
QUARN_ASSERT_OFFSET(SDefVarInterne, valeurInit, 20);
QUARN_ASSERT_OFFSET(SDefVarInterne, numParamRecup, 24);
QUARN_ASSERT_OFFSET(SDefVarInterne, reserve2, 25);
QUARN_ASSERT_OFFSET(SDefVarInterne, numEntreeLien, 26);
QUARN_ASSERT_OFFSET(SDefVarInterne, reserve3, 27);

QUARN_ASSERT_SIZE(SDefFonction, 126348);
QUARN_ASSERT_OFFSET(SDefFonction, nom, 0);
QUARN_ASSERT_OFFSET(SDefFonction, typeId, 26);
QUARN_ASSERT_OFFSET(SDefFonction, valeurInit, 28);
QUARN_ASSERT_OFFSET(SDefFonction, nbEntrees, 29);
QUARN_ASSERT_OFFSET(SDefFonction, nbSorties, 30);
QUARN_ASSERT_OFFSET(SDefFonction, nbOperandes, 31);
QUARN_ASSERT_OFFSET(SDefFonction, nbParams, 32);
QUARN_ASSERT_OFFSET(SDefFonction, nbVarInternes, 34);
QUARN_ASSERT_OFFSET(SDefFonction, reserve, 35);
QUARN_ASSERT_OFFSET(SDefFonction, entrees, 36);
QUARN_ASSERT_OFFSET(SDefFonction, sorties, 1236);
QUARN_ASSERT_OFFSET(SDefFonction, operandes, 2516);
QUARN_ASSERT_OFFSET(SDefFonction, params, 3116);
QUARN_ASSERT_OFFSET(SDefFonction, varInternes, 125996);
QUARN_ASSERT_OFFSET(SDefFonction, integre, 126276);
QUARN_ASSERT_OFFSET(SDefFonction, codeGenA, 126277);
QUARN_ASSERT_OFFSET(SDefFonction, codeGenB, 126278);
QUARN_ASSERT_OFFSET(SDefFonction, bibliotheque, 126279);
QUARN_ASSERT_OFFSET(SDefFonction, octetsBlocs, 126311);
QUARN_ASSERT_OFFSET(SDefFonction, classeES, 126314);
QUARN_ASSERT_OFFSET(SDefFonction, blocSortie, 126346);
QUARN_ASSERT_OFFSET(SDefFonction, reserve2, 126347);
