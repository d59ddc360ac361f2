#pragma once
// Entries of the logic-model library: commands, result codes and signatures.
// The program and the libraries bind them by name with dlsym.
#include <cstdint>

#include "abi/DefFonction.h"
#include "abi/DescModule.h"
#include "abi/DllVersion.h"
#include "abi/Performances.h"

inline constexpr uint16_t LOGICDEFS_COMPOSANT = 41;
inline constexpr uint16_t LOGICDEFS_VERSION_MAJEUR = 1;
inline constexpr uint16_t LOGICDEFS_VERSION_MINEUR = 5;

inline constexpr int LOGICDEFS_CAPACITE_DEFINITIONS = 512;
inline constexpr int LOGICDEFS_CAPACITE_MODULES = 256;
inline constexpr int LOGICDEFS_CAPACITE_EXTENSIONS = 256;
inline constexpr int LOGICDEFS_CAPACITE_PERFORMANCES = 256;
inline constexpr uint16_t LOGICDEFS_PREMIER_ID_UTILISATEUR = 200;
inline constexpr int LOGICDEFS_NB_DEFINITIONS_INTEGREES = 101;

enum LOGICDEFS_COMMANDE : uint32_t {
    LOGICDEFS_CMD_VERSION = 0,
    LOGICDEFS_CMD_RIEN = 1,
    LOGICDEFS_CMD_AJOUT_DEF = 2,
    LOGICDEFS_CMD_RETRAIT_DEF = 3,
    LOGICDEFS_CMD_LECTURE_DEF = 4,
    LOGICDEFS_CMD_AJOUT_MODULE = 5,
    LOGICDEFS_CMD_RETRAIT_MODULE = 6,
    LOGICDEFS_CMD_LECTURE_MODULE = 7,
    LOGICDEFS_CMD_AJOUT_EXTENSION = 8,
    LOGICDEFS_CMD_RETRAIT_EXTENSION = 9,
    LOGICDEFS_CMD_LECTURE_EXTENSION = 10,
    LOGICDEFS_CMD_AJOUT_PERF = 11,
    LOGICDEFS_CMD_RETRAIT_PERF = 12,
    LOGICDEFS_CMD_PERF_13 = 13, // not served: answers LOGICDEFS_REFUS
    LOGICDEFS_CMD_LECTURE_PERF = 14,
};

enum LOGICDEFS_RESULTAT : uint32_t {
    LOGICDEFS_OK = 0,
    LOGICDEFS_DEF_INCONNUE = 1,           // definition not found
    LOGICDEFS_PERF_ENTREE_INCONNUE = 3,   // performance entry (or its record) not found on fetch
    LOGICDEFS_REFUS = 4,                  // refused, table empty or full, bad argument, unknown command
    LOGICDEFS_MODULE_INCONNU = 6,
    LOGICDEFS_EXTENSION_INCONNUE = 7,
    LOGICDEFS_PERF_INCONNUE = 8,          // performance record not found on removal
};

// (command, version record, address of the 16-bit type id, definition record)
using LogicDefsModeleLogiqueFn = uint32_t (*)(uint32_t commande, SDllVersion* version,
                                              const uint16_t* typeId, SDefFonction* def) noexcept;
// (command, version record, address of the code byte, module description)
using LogicDefsModeleQ2Fn = uint32_t (*)(uint32_t commande, SDllVersion* version,
                                         const uint8_t* code, SDescModule* desc) noexcept;
// (command, version record, address of key byte A, address of key byte B, extension description)
using LogicDefsModeleXFn = uint32_t (*)(uint32_t commande, SDllVersion* version,
                                        const uint8_t* cleA, const uint8_t* cleB,
                                        SDescExtension* desc) noexcept;
// (command, version record, address of the 16-bit sub-key, address of the key byte,
//  address of the 32-bit record size, performance record, 44-byte result entry)
using LogicDefsModelePerfFn = uint32_t (*)(uint32_t commande, SDllVersion* version,
                                           const uint16_t* sousCle, const uint8_t* cle,
                                           const uint32_t* taille, SPerformances* perf,
                                           SPerformanceEntree* resultat) noexcept;

inline constexpr const char* LOGICDEFS_NOM_MODELE_LOGIQUE = "LOGICDEFS_MODELE_LOGIQUE";
inline constexpr const char* LOGICDEFS_NOM_MODELE_Q2 = "LOGICDEFS_MODELE_Q2";
inline constexpr const char* LOGICDEFS_NOM_MODELE_X = "LOGICDEFS_MODELE_X";
inline constexpr const char* LOGICDEFS_NOM_MODELE_PERF = "LOGICDEFS_MODELE_PERF";

extern "C" {
uint32_t LOGICDEFS_MODELE_LOGIQUE(uint32_t commande, SDllVersion* version, const uint16_t* typeId,
                                  SDefFonction* def) noexcept;
uint32_t LOGICDEFS_MODELE_Q2(uint32_t commande, SDllVersion* version, const uint8_t* code,
                             SDescModule* desc) noexcept;
uint32_t LOGICDEFS_MODELE_X(uint32_t commande, SDllVersion* version, const uint8_t* cleA,
                            const uint8_t* cleB, SDescExtension* desc) noexcept;
uint32_t LOGICDEFS_MODELE_PERF(uint32_t commande, SDllVersion* version, const uint16_t* sousCle,
                               const uint8_t* cle, const uint32_t* taille, SPerformances* perf,
                               SPerformanceEntree* resultat) noexcept;
}
