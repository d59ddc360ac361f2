#pragma once
// Entry of the monitoring library and the supervised blocks it reads and
// writes: in-process records holding native pointers, filled by the program.
#include <cstdint>

#include "abi/DescModule.h"
#include "abi/DllVersion.h"
#include "abi/Packing.h"
#include "abi/ProgLoad.h"

inline constexpr uint16_t LIVEWATCH_COMPOSANT = 43;
inline constexpr uint16_t LIVEWATCH_VERSION_MAJEUR = 1;
inline constexpr uint16_t LIVEWATCH_VERSION_MINEUR = 2;
inline constexpr int LIVEWATCH_NB_BLOCS = 256;

enum LIVEWATCH_COMMANDE : int32_t {
    LIVEWATCH_CMD_VERSION = 0,
    LIVEWATCH_CMD_RIEN = 1,
    LIVEWATCH_CMD_ENVOYER_PARAMETRES = 2, // send the parameter items in state 3 (loader 16)
    LIVEWATCH_CMD_LIRE_PARAMETRES = 3,    // loader 15, decode the parameter items
    LIVEWATCH_CMD_SCRUTATION = 4,         // loader 17, decode live and parameter items
    LIVEWATCH_CMD_SCRUTATION_VIVANTS = 5, // loader 18, decode the live items
    LIVEWATCH_CMD_ECRAN = 6,              // loader 21, copy the screen
};

enum LIVEWATCH_RESULTAT : int32_t {
    LIVEWATCH_OK = 0,
    LIVEWATCH_ERR_LIAISON = 1,        // the loader answered 10
    LIVEWATCH_ERR_DECODAGE = 2,       // a value missing from the table, or an unknown type
    LIVEWATCH_ERR_CHARGEUR = 3,       // any other loader failure
    LIVEWATCH_ERR_BIBLIOTHEQUE = 4,   // no loader handle, or no PROGLOAD in it
    LIVEWATCH_CMD_INCONNUE = 5,
};

// States of a supervised item.
enum ETAT_ITEM : uint32_t {
    ETAT_ITEM_NOUVEAU = 0,
    ETAT_ITEM_CHANGE_PREMIER = 1,    // changed, first reading
    ETAT_ITEM_INCHANGE_PREMIER = 2,  // unchanged, first reading
    ETAT_ITEM_CHANGE = 3,            // changed (for a parameter: also a change made by the user)
    ETAT_ITEM_INCHANGE = 4,
};

// Holder of a live item (a block's output) and of a parameter item of the
// first kind (a third-group pin): address, value, state.
struct SValeurSupervisee {
    uint16_t adresse;   // bit number or byte offset (live), byte offset (parameter area)
    uint16_t reserve;
    uint32_t valeur;
    uint32_t etat;      // ETAT_ITEM
};

// Holder of a parameter item of the second kind (a parameter's value record
// from its live word): value, state, address.
struct SValeurParametre {
    uint32_t valeur;
    uint32_t etat;      // ETAT_ITEM
    uint16_t adresse;   // byte offset in the parameter area
    uint16_t reserve;
};

// One item: its operand type and its holder.
template <typename Holder>
struct SItemSupervise {
    uint32_t type;
    Holder* valeur;
};

// One supervised block: its three lists of items.
struct SBlocSupervise {
    uint32_t nbVivants = 0;
    SItemSupervise<SValeurSupervisee>* vivants = nullptr;
    uint32_t nbParams = 0;     // first kind
    SItemSupervise<SValeurSupervisee>* params = nullptr;
    uint32_t nbParamsCourts = 0; // second kind
    SItemSupervise<SValeurParametre>* paramsCourts = nullptr;
};

// The caller's screen record: the module screen and a change flag
// (3 when the last copy changed anything, 4 when not).
struct SEcranSupervision {
    SEcranModule ecran;
    uint32_t change;
};

QUARN_ASSERT_SIZE(SEcranSupervision, 84);
QUARN_ASSERT_OFFSET(SEcranSupervision, change, 80);

// (target, command, version record, table of 256 supervised blocks (null
//  entries skipped), screen record, value table, link settings, module
//  description, loader argument buffer of command 17, handles of logicdefs,
//  blockplay, rungplay, progload, seriallink)
using LiveWatchFn = int32_t (*)(int32_t cible, int32_t commande, SDllVersion* version,
                                SBlocSupervise* const* blocs, SEcranSupervision* ecran,
                                SValeursCible* valeurs, uint8_t* liaison,
                                const SDescModule* descModule, uint8_t* argument,
                                void* hLogicDefs, void* hBlockPlay, void* hRungPlay,
                                void* hProgLoad, void* hSerialLink) noexcept;

inline constexpr const char* LIVEWATCH_NOM_ENTREE = "LIVEWATCH";
