#pragma once
// Entry of the loader library and the records it exchanges with the program
// and the monitoring library: command and result codes, the twenty call
// arguments, the value lists, the value table, the forcing change, the module
// screen and the clock record.
#include <cstdint>

#include "abi/DescModule.h"
#include "abi/DllVersion.h"
#include "abi/Packing.h"
#include "abi/ProgramImage.h"
#include "abi/SimAddress.h"

inline constexpr uint16_t PROGLOAD_COMPOSANT = 46;
inline constexpr uint16_t PROGLOAD_VERSION_MAJEUR = 1;
inline constexpr uint16_t PROGLOAD_VERSION_MINEUR = 15;

// Targets of a loader call.
enum PROGLOAD_CIBLE : int32_t {
    PROGLOAD_CIBLE_MODULE = 0,      // the module on the serial link (any value but 1 and 2)
    PROGLOAD_CIBLE_SIMU_FBD = 1,    // blockplay
    PROGLOAD_CIBLE_SIMU_LADDER = 2, // rungplay
};

enum PROGLOAD_COMMANDE : int32_t {
    PROGLOAD_CMD_VERSION = 0,
    PROGLOAD_CMD_ETAT = 1,
    PROGLOAD_CMD_IDENT = 2,
    PROGLOAD_CMD_PROTECTION = 3,
    PROGLOAD_CMD_MOT_DE_PASSE = 4,
    PROGLOAD_CMD_COMPARER = 5,
    PROGLOAD_CMD_LIRE_PROGRAMME = 6,
    PROGLOAD_CMD_RECOMPARER = 7,
    PROGLOAD_CMD_EFFACER = 8,
    PROGLOAD_CMD_ECRIRE_PROGRAMME = 9,
    PROGLOAD_CMD_LISTER_METIERS = 10,
    PROGLOAD_CMD_PLANIFIER_METIERS = 11,
    PROGLOAD_CMD_CHARGER_METIERS = 12,
    PROGLOAD_CMD_OUVRIR_FORCAGE = 13,
    PROGLOAD_CMD_FERMER_FORCAGE = 14,
    PROGLOAD_CMD_LIRE_PARAMETRES = 15,
    PROGLOAD_CMD_ECRIRE_PARAMETRES = 16,
    PROGLOAD_CMD_SCRUTATION = 17,
    PROGLOAD_CMD_SCRUTATION_SANS_PARAM = 18,
    PROGLOAD_CMD_FORCAGE = 19,
    PROGLOAD_CMD_TOUCHE = 20,
    PROGLOAD_CMD_ECRAN = 21,
    PROGLOAD_CMD_BLOC_BRUT = 22,
    PROGLOAD_CMD_RUN = 23,
    PROGLOAD_CMD_RUN_V2 = 24,
    PROGLOAD_CMD_RUN_V3 = 25,
    PROGLOAD_CMD_STOP = 26,
    PROGLOAD_CMD_LIRE_HORLOGE = 27,
    PROGLOAD_CMD_ECRIRE_HORLOGE = 28,
    PROGLOAD_CMD_LIRE_COMM = 29,
    PROGLOAD_CMD_ECRIRE_COMM = 30,
    PROGLOAD_CMD_LIRE_ENTETE = 31,
    PROGLOAD_CMD_SET_PAS_SIMU = 32,
    PROGLOAD_CMD_GET_PAS_SIMU = 33,
    PROGLOAD_CMD_SET_VITESSE_SIMU = 34,
    PROGLOAD_CMD_GET_VITESSE_SIMU = 35,
    PROGLOAD_CMD_EFFACER_SLOTS = 36,
    PROGLOAD_CMD_LIRE_SLOTS = 37,
    PROGLOAD_CMD_EFFACER_METIER = 38,
    PROGLOAD_CMD_MODELE = 39,
    PROGLOAD_CMD_SET_LANGUE = 40,
    PROGLOAD_CMD_ETAT_LANGUE = 41,
    PROGLOAD_CMD_DEBUT_SAISIE = 42,
    PROGLOAD_CMD_FIN_SAISIE = 43,
    PROGLOAD_CMD_SONDE = 44,
    PROGLOAD_CMD_VERSION_BOOT = 45,
    PROGLOAD_CMD_ECRIRE_HEURE_ETE = 46,
    PROGLOAD_CMD_ECRIRE_DERIVE = 47,
    PROGLOAD_CMD_DERNIERE = 47,
};

enum PROGLOAD_RESULTAT : int32_t {
    PROGLOAD_OK = 0,
    PROGLOAD_ERR_LIAISON = 10,          // the serial link failed
    PROGLOAD_NON_TRAITE = 11,           // command not handled on this path
    PROGLOAD_INTERDIT = 12,             // no permission, forcing not open, or the module in RUN
    PROGLOAD_HORS_PLAGE = 14,           // command number out of range
    PROGLOAD_ERR_DONNEES = 15,          // conversion, address out of range, record missing
    PROGLOAD_ERR_BIBLIOTHEQUE = 16,     // a library handle or export is missing
    PROGLOAD_SANS_PROGRAMME = 17,
    PROGLOAD_ERR_LIAISON_2 = 18,
    PROGLOAD_INTERROMPU = 19,           // PROGLOAD_ARRETABLE only: stopped between two requests when asked
    PROGLOAD_SANS_CODE = 20,
    PROGLOAD_RUN = 21,
    PROGLOAD_STOP = 22,
    PROGLOAD_EN_ERREUR = 23,
    PROGLOAD_SANS_MOT_DE_PASSE = 30,
    PROGLOAD_AVEC_MOT_DE_PASSE = 31,
    PROGLOAD_VERROUILLE = 33,
    PROGLOAD_MAUVAIS_MOT_DE_PASSE_1 = 34, // 35, 36, 37 for 2, 3, 4 failed tries
    PROGLOAD_IDENTIQUES = 40,
    PROGLOAD_PARAMETRES_DIFFERENTS = 41,
    PROGLOAD_PROGRAMME_DIFFERENT = 42,
    PROGLOAD_METIERS_NE_TIENNENT_PAS = 50,
    PROGLOAD_METIERS_APRES_EFFACEMENT = 51,
    PROGLOAD_METIER_SANS_SLOT = 52,
    PROGLOAD_FORCAGE_INVALIDE = 60,
    PROGLOAD_FORCAGE_PLEIN = 61,
    PROGLOAD_FORCAGE_INTROUVABLE = 62,
    PROGLOAD_LANGUE_ABSENTE = 70,
    PROGLOAD_LANGUE_INACTIVE = 72,
    PROGLOAD_ERR_EXTENSION = 74,
};

// Operand types that are bits (live width 0).
constexpr bool EstTypeBit(uint32_t type) noexcept { return type >= 1 && type <= 3; }

// Width in bytes of a parameter value of the given type: 2 or 4 for the word
// types, 1 for every other type of 1..14, 0 outside.
constexpr uint32_t LargeurParametre(uint32_t type) noexcept {
    switch (type) {
    case 5: case 8: case 10: return 2;
    case 6: case 9: case 11: case 12: return 4;
    default: return type >= 1 && type <= 14 ? 1 : 0;
    }
}

// Width in bytes of a live value of the given type; 0 marks a bit.
constexpr uint32_t LargeurVivante(uint32_t type) noexcept {
    switch (type) {
    case 4: case 7: case 13: case 14: return 1;
    case 5: case 8: case 10: return 2;
    case 6: case 9: case 11: case 12: return 4;
    default: return 0;
    }
}

inline constexpr int LISTE_CAPACITE = 8192;
inline constexpr int VALEURS_NB_BITS = 512;
inline constexpr int VALEURS_NB_MOTS = 256;
inline constexpr int VALEURS_NB_PARAMS = 8192;

#pragma pack(push, 1)
// One typed value at an address (a bit number, or a byte offset in its area).
struct SVariable {
    uint32_t type;
    uint16_t adresse;
    uint16_t reserve;
    uint32_t valeur;
};

// A list of typed values: the live bit and word lists, the parameter list, a
// parameter change list, and the image's parameter block (same bytes).
struct SListeVariables {
    uint16_t nombre;
    uint16_t reserve;
    SVariable entrees[LISTE_CAPACITE];
};

// The value table of one monitoring pass: a slot holds a value when its valid
// byte is 1. Bit slots are indexed by bit number, word slots by byte offset in
// the byte memory, parameter slots by byte offset in the parameter area.
struct SValeursCible {
    uint32_t bits[VALEURS_NB_BITS];
    uint8_t bitsValides[VALEURS_NB_BITS];
    uint32_t mots[VALEURS_NB_MOTS];
    uint8_t motsValides[VALEURS_NB_MOTS];
    uint32_t params[VALEURS_NB_PARAMS];
    uint8_t paramsValides[VALEURS_NB_PARAMS];
};

// One forcing change.
enum FORCAGE_OBJET : uint8_t { FORCAGE_BIT = 0, FORCAGE_OCTET = 1, FORCAGE_MOT = 2 };
enum FORCAGE_OPERATION : uint8_t {
    FORCAGE_FUGITIF = 1,
    FORCAGE_VERROUILLER = 2,
    FORCAGE_LIBERER = 3,
    FORCAGE_LIBERER_TOUT = 4,
};
struct SForcage {
    uint8_t objet;      // FORCAGE_OBJET
    uint8_t operation;  // FORCAGE_OPERATION
    uint8_t indexHaut;  // object index, high byte first
    uint8_t indexBas;
    uint8_t valeurHaut; // a word's high byte
    uint8_t valeurBas;  // a bit's or a byte's value, a word's low byte
};

// The module screen: four lines of 18 LCD codes, cursor, blink byte, icons.
struct SEcranModule {
    uint8_t texte[72];
    uint8_t curseur;
    uint8_t clignotement;
    uint8_t reserve[2];
    uint32_t icones;
};

// The module clock, its summer-time rule and its drift correction.
struct SHorlogeModule {
    uint8_t horloge[7];
    uint8_t heureEte[6];
    uint8_t derive;
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SVariable, 12);
QUARN_ASSERT_OFFSET(SVariable, adresse, 4);
QUARN_ASSERT_OFFSET(SVariable, valeur, 8);
QUARN_ASSERT_SIZE(SListeVariables, 4 + 12 * LISTE_CAPACITE);
QUARN_ASSERT_OFFSET(SListeVariables, entrees, 4);
QUARN_ASSERT_SIZE(SValeursCible, 44800);
QUARN_ASSERT_OFFSET(SValeursCible, bitsValides, 0x0800);
QUARN_ASSERT_OFFSET(SValeursCible, mots, 0x0A00);
QUARN_ASSERT_OFFSET(SValeursCible, motsValides, 0x0E00);
QUARN_ASSERT_OFFSET(SValeursCible, params, 0x0F00);
QUARN_ASSERT_OFFSET(SValeursCible, paramsValides, 0x8F00);
QUARN_ASSERT_SIZE(SForcage, 6);
QUARN_ASSERT_SIZE(SEcranModule, 80);
QUARN_ASSERT_OFFSET(SEcranModule, curseur, 72);
QUARN_ASSERT_OFFSET(SEcranModule, clignotement, 73);
QUARN_ASSERT_OFFSET(SEcranModule, icones, 76);
QUARN_ASSERT_SIZE(SHorlogeModule, 14);
QUARN_ASSERT_OFFSET(SHorlogeModule, heureEte, 7);
QUARN_ASSERT_OFFSET(SHorlogeModule, derive, 13);

// The image's parameter block (count word and table) has the list's layout.
static_assert(sizeof(SListeVariables) == sizeof(uint32_t) + sizeof(SEntreeParametre) * IMAGE_NB_PARAMS);

// Business-function table of a program (argument 6): byte 0 the number of
// functions, then from byte 4 one entry of this size per function.
inline constexpr uint32_t TABLE_METIER_TAILLE_ENTREE = 7944;

// Progress of a block transfer, called after each request of a block that
// takes several, in a command that announces its total: (total bytes, bytes
// done so far, attempt 1-3). Never called with a total of 0.
using ProgressionChargeur = void (*)(uint32_t total, uint32_t fait, uint32_t essai);

// The stop question of PROGLOAD_ARRETABLE, asked before each request of a
// command that announces its total: non-zero stops the command there
// (nothing more is sent, the port is still closed) with PROGLOAD_INTERROMPU.
// PROGLOAD itself never asks it and never answers PROGLOAD_INTERROMPU.
using ArretChargeur = int32_t (*)(void);

// The twenty arguments of every loader call, in call order. A command leaves
// the ones it does not use null.
struct SArgsChargeur {
    int32_t cible = 0;                          // 1 FBD simulator, 2 ladder simulator, else the module
    int32_t commande = 0;                       // 0..47
    uint8_t* argument = nullptr;                // small byte buffer of the command (in and/or out)
    SDllVersion* version = nullptr;             // command 0
    SImageProgramme* image = nullptr;           // 5-7, 9, 31
    uint8_t* tableMetiers = nullptr;            // business-function table (11, 12; 11 sets its flag bytes)
    uint8_t* tableSlots = nullptr;              // business-slot list (10)
    const uint8_t* blocBrut = nullptr;          // raw block: u32 count, then the data (22)
    SEcranModule* ecran = nullptr;              // 21
    SValeursCible* valeurs = nullptr;           // 15, 17, 18
    const SListeVariables* modifications = nullptr; // parameter changes (16)
    uint8_t* copieEntete = nullptr;             // 128-byte header copy (6)
    SHorlogeModule* horloge = nullptr;          // 27, 28, 46, 47
    uint8_t* liaison = nullptr;                 // link settings record (module commands)
    const SDescModule* descModule = nullptr;    // module description, or null
    ProgressionChargeur progression = nullptr;  // or null
    void* hLogicDefs = nullptr;
    void* hBlockPlay = nullptr;
    void* hRungPlay = nullptr;
    void* hSerialLink = nullptr;
    // Not a loader argument: the stop question that the program's own wrapper
    // hands to PROGLOAD_ARRETABLE for a transfer the user may stop, or null.
    ArretChargeur arret = nullptr;
};

using ProgLoadFn = int32_t (*)(int32_t cible, int32_t commande, uint8_t* argument,
                               SDllVersion* version, SImageProgramme* image,
                               uint8_t* tableMetiers, uint8_t* tableSlots,
                               const uint8_t* blocBrut, SEcranModule* ecran,
                               SValeursCible* valeurs, const SListeVariables* modifications,
                               uint8_t* copieEntete, SHorlogeModule* horloge, uint8_t* liaison,
                               const SDescModule* descModule, ProgressionChargeur progression,
                               void* hLogicDefs, void* hBlockPlay, void* hRungPlay,
                               void* hSerialLink) noexcept;

// PROGLOAD_ARRETABLE: PROGLOAD's twenty arguments, then the stop question
// (or null: the call is then exactly a PROGLOAD call). An addition of this
// loader for its own program, which stops a transfer between two requests at
// the user's request; a caller that wants no stop never calls it.
using ProgLoadArretableFn = int32_t (*)(int32_t cible, int32_t commande, uint8_t* argument,
                                        SDllVersion* version, SImageProgramme* image,
                                        uint8_t* tableMetiers, uint8_t* tableSlots,
                                        const uint8_t* blocBrut, SEcranModule* ecran,
                                        SValeursCible* valeurs, const SListeVariables* modifications,
                                        uint8_t* copieEntete, SHorlogeModule* horloge,
                                        uint8_t* liaison, const SDescModule* descModule,
                                        ProgressionChargeur progression, void* hLogicDefs,
                                        void* hBlockPlay, void* hRungPlay, void* hSerialLink,
                                        ArretChargeur arret) noexcept;

inline constexpr const char* PROGLOAD_NOM_ENTREE = "PROGLOAD";
inline constexpr const char* PROGLOAD_NOM_ENTREE_ARRETABLE = "PROGLOAD_ARRETABLE";

// Calls the loader entry with the arguments of a record, in their order (the
// record's stop question is not a PROGLOAD argument).
inline int32_t AppelerChargeur(ProgLoadFn fn, const SArgsChargeur& a) noexcept {
    return fn(a.cible, a.commande, a.argument, a.version, a.image, a.tableMetiers, a.tableSlots,
              a.blocBrut, a.ecran, a.valeurs, a.modifications, a.copieEntete, a.horloge,
              a.liaison, a.descModule, a.progression, a.hLogicDefs, a.hBlockPlay, a.hRungPlay,
              a.hSerialLink);
}

// The same through PROGLOAD_ARRETABLE, with the record's stop question.
inline int32_t AppelerChargeurArretable(ProgLoadArretableFn fn, const SArgsChargeur& a) noexcept {
    return fn(a.cible, a.commande, a.argument, a.version, a.image, a.tableMetiers, a.tableSlots,
              a.blocBrut, a.ecran, a.valeurs, a.modifications, a.copieEntete, a.horloge,
              a.liaison, a.descModule, a.progression, a.hLogicDefs, a.hBlockPlay, a.hRungPlay,
              a.hSerialLink, a.arret);
}
