#pragma once
// The program model that the workshop hands to the compiler and that the
// decompiler fills back: in-process records holding native pointers, so their
// byte sizes are those of this build, not a stored format.
#include <cstdint>

#include "abi/ProgramImage.h"

inline constexpr int MODELE_NB_CONFIGURATIONS = 16;
inline constexpr int MODELE_NB_FONCTIONS = 256;
inline constexpr int COMPIL_NB_ENTREES = 20;
inline constexpr int COMPIL_NB_SORTIES = 20;
inline constexpr int COMPIL_NB_OPERANDES = 10;
inline constexpr int COMPIL_NB_PARAMS = 2048;
inline constexpr int COMPIL_NB_VAR_INTERNES = 10;
inline constexpr int COMPIL_NB_LIENS_MAX = 64;   // inputs one output or operand may feed
inline constexpr int COMPIL_TAILLE_LABEL = 48;

struct SLienSortie;
struct SLienOperande;

// Link record of an input.
struct SLienEntree {
    SLienSortie* sortie = nullptr;      // feeding output, or null
    SLienOperande* operande = nullptr;  // feeding operand, or null
    uint8_t octet8 = 0;
    uint8_t valide = 0;
    uint16_t identifiant = 0;           // written by the compiler
};

// Link record of an output.
struct SLienSortie {
    uint8_t nbLiens = 0;
    SLienEntree* liens[COMPIL_NB_LIENS_MAX] = {};
    uint8_t octet260 = 0;
    uint8_t valide = 0;
    uint16_t identifiant = 0;           // written by the compiler
    uint32_t val264 = 0;
    uint32_t val268 = 0;
};

// Link record of an operand: an output's, with the identifier and the value.
struct SLienOperande {
    uint8_t nbLiens = 0;
    SLienEntree* liens[COMPIL_NB_LIENS_MAX] = {};
    uint8_t octet260 = 0;
    uint8_t valide = 0;
    uint16_t mot262 = 0;
    uint16_t identifiant = 0;           // written by the compiler
    uint32_t valeur = 0;                // the definition's default until a value is known
    uint32_t val272 = 0;
    uint32_t val276 = 0;
};

// Value record of a parameter.
struct SLienParam {
    uint32_t valeur = 0;
    uint32_t val4 = 0;
    uint32_t val8 = 0;
    uint16_t identifiant = 0;           // written by the compiler
};

// One pin, operand or parameter of a block. The link points at an SLienEntree,
// SLienSortie, SLienOperande or SLienParam by the group the entry belongs to.
struct SEntreeCompil {
    char* label = nullptr;              // 48-byte text
    uint32_t typeDonnee = 0;
    uint8_t octet = 0;
    void* lien = nullptr;
};

// Exchange record of one function block.
struct SFctCompil {
    uint16_t numero = 0;                // the block's number in the diagram
    uint16_t typeId = 0;
    uint8_t nbEntrees = 0;
    uint8_t nbSorties = 0;
    uint8_t nbOperandes = 0;
    uint8_t reserve7 = 0;
    uint16_t nbParams = 0;
    uint16_t reserve10 = 0;
    SEntreeCompil entrees[COMPIL_NB_ENTREES];
    SEntreeCompil sorties[COMPIL_NB_SORTIES];
    SEntreeCompil operandes[COMPIL_NB_OPERANDES];
    SEntreeCompil params[COMPIL_NB_PARAMS];
    uint16_t idVarInternes[COMPIL_NB_VAR_INTERNES] = {}; // written by the compiler
    uint8_t codeGenA = 0;
    uint8_t codeGenB = 0;
    uint32_t rang = 0;                  // generation rank, written by the compiler
    uint8_t blocSortie = 0;             // output-block flag of the definition
    uint8_t valide = 0;                 // set by the chart check, cleared on a block in error
    uint8_t visite = 0;
    uint8_t erreur = 0;                 // set by the compiler on a block whose own links stop it (a
                                        // time-program modifier not fed by a time program)
    uint32_t reserve3612 = 0;
};

// The program model, owned by the caller.
struct SModeleProgramme {
    SEnteteProgramme entete{};
    SFctCompil* configurations[MODELE_NB_CONFIGURATIONS] = {}; // null-terminated
    SFctCompil* fonctions[MODELE_NB_FONCTIONS] = {};           // null entries are empty slots
};
