#pragma once
// Entry of the decompiler library: rebuilds a program model from a module
// program image, allocating every record it hands back through the caller.
#include <cstddef>
#include <cstdint>

#include "abi/DllVersion.h"
#include "abi/ProgramImage.h"
#include "abi/ProgramModel.h"

inline constexpr uint16_t PROGPARSE_COMPOSANT = 45;
inline constexpr uint16_t PROGPARSE_VERSION_MAJEUR = 1;
inline constexpr uint16_t PROGPARSE_VERSION_MINEUR = 1;

enum PROGPARSE_COMMANDE : int32_t {
    PROGPARSE_CMD_VERSION = 0,
    PROGPARSE_CMD_RIEN = 1,
    PROGPARSE_CMD_DECOMPILER = 2,
};

enum PROGPARSE_RESULTAT : int32_t {
    PROGPARSE_OK = 0,
    PROGPARSE_APPEL_INVALIDE = 1,       // unknown command, or a record or callback missing
    PROGPARSE_ERR_ALLOCATION = 2,       // the allocation callback gave no block
    PROGPARSE_ERR_MODELE_LOGIQUE = 10,  // no logic-model entry, or a type without a usable
                                        // definition (the detail word holds the type id)
    PROGPARSE_ERR_GRAPHE = 50,          // links, parameters or configuration blocks do not fit
    PROGPARSE_ERR_BINAIRE = 60,         // no image, or a block table too long
    PROGPARSE_ERR_CONFIG_NULLE = 70,    // a configuration block whose kind parameter is 0
};

// Called for every record the decompiler creates (block records, labels of
// 48 bytes, link and value records, and its own scratch buffers). The block
// must be aligned as one from malloc; null means that no memory is left.
using ProgParseAllocFn = void* (*)(size_t taille);
// Releases a block of the allocation callback.
using ProgParseFreeFn = void (*)(void* bloc);

// (command, version record, program model, image, logicdefs handle, address of
//  the 16-bit error detail, allocation callback, release callback)
//
// Command 2 fills the model's function list with one record per block of the
// image's block table, slot k for block k, and copies the header. Every record
// it creates is reachable from the model, on success and on failure alike:
// each input, output, operand and parameter entry owns its label and its link
// or value record (null in the unused slots), the block owns its entries, and
// links between records never own what they point at. The caller releases
// them all once it is done with the model. Configuration blocks stay the
// caller's: only the values of their parameters are written.
using ProgParseFn = int32_t (*)(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                                const SImageProgramme* image, void* logicdefs, uint16_t* detail,
                                ProgParseAllocFn allouer, ProgParseFreeFn liberer) noexcept;

inline constexpr const char* PROGPARSE_NOM_ENTREE = "PROGPARSE";

extern "C" int32_t PROGPARSE(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                             const SImageProgramme* image, void* logicdefs, uint16_t* detail,
                             ProgParseAllocFn allouer, ProgParseFreeFn liberer) noexcept;
