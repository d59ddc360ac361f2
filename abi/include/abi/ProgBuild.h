#pragma once
// Entry of the compiler library: turns a program model into a module program
// image and a resource report.
#include <cstdint>

#include "abi/DllVersion.h"
#include "abi/ProgramImage.h"
#include "abi/ProgramModel.h"

inline constexpr uint16_t PROGBUILD_COMPOSANT = 42;
inline constexpr uint16_t PROGBUILD_VERSION_MAJEUR = 1;
inline constexpr uint16_t PROGBUILD_VERSION_MINEUR = 6;

enum PROGBUILD_COMMANDE : int32_t {
    PROGBUILD_CMD_VERSION = 0,
    PROGBUILD_CMD_RIEN = 1,
    PROGBUILD_CMD_FBD = 2,
    PROGBUILD_CMD_LADDER = 3,
};

// Result codes. 70-79 are warnings and 90 a resource conflict: the image is
// complete. Every other non-zero code leaves the caller's image untouched.
enum PROGBUILD_RESULTAT : int32_t {
    PROGBUILD_OK = 0,
    PROGBUILD_APPEL_INVALIDE = 1,         // unknown command, or a record missing
    PROGBUILD_ERR_MODELE_LOGIQUE = 10,    // no handle, entry missing, or a definition fetch failed
    PROGBUILD_ERR_MODULE = 20,            // module entry missing, description not found or unusable
    PROGBUILD_ERR_EXTENSION = 21,
    PROGBUILD_ERR_PERF = 30,
    PROGBUILD_ERR_PREDECESSEUR = 50,      // a link whose feeding block is not in the program
    PROGBUILD_PROGRAMME_VIDE = 51,        // internal
    PROGBUILD_ERR_MODIF_TIME_PROG = 52,
    PROGBUILD_ERR_HORS_GRAFCET = 60,
    PROGBUILD_ERR_DEUX_ETAPES_RAZ = 61,
    PROGBUILD_AVERT_PLUSIEURS = 70,
    PROGBUILD_AVERT_DIVERGENCE = 71,
    PROGBUILD_AVERT_JETONS = 72,
    PROGBUILD_ERR_TYPE_DONNEE = 80,
    PROGBUILD_ERR_TYPE_RESERVE = 81,
    PROGBUILD_ERR_RANG = 82,
    PROGBUILD_ERR_INSTRUCTION = 83,
    PROGBUILD_ERR_CAPACITE = 84,
    PROGBUILD_ERR_SANS_DISPATCHEUR = 85,
    PROGBUILD_ERR_SECTIONS = 86,
    PROGBUILD_CONFLIT_RESSOURCES = 90,
};

// (command, version record or null, program model, address of the 16-bit module
//  code, address of the first extension's code byte or null, of the second's or
//  null, reserved, image, report, ladder character table, logicdefs handle)
using ProgBuildFn = int32_t (*)(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                                const uint16_t* codeModule, const uint8_t* codeExt1,
                                const uint8_t* codeExt2, intptr_t reserve,
                                SImageProgramme* image, SRapportRessources* rapport,
                                const uint32_t* tableCaracteres, void* logicdefs) noexcept;

inline constexpr const char* PROGBUILD_NOM_ENTREE = "PROGBUILD";

extern "C" int32_t PROGBUILD(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                             const uint16_t* codeModule, const uint8_t* codeExt1,
                             const uint8_t* codeExt2, intptr_t reserve, SImageProgramme* image,
                             SRapportRessources* rapport, const uint32_t* tableCaracteres,
                             void* logicdefs) noexcept;
