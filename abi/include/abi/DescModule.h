#pragma once
// Module and extension description blocks, filled from the module catalogue
// and registered with the logic model; fixed little-endian layouts.
#include <cstdint>

#include "abi/Packing.h"

inline constexpr int DESC_NB_GROUPES_ES = 20;
inline constexpr int DESC_NB_VALEURS_GROUPE = 8;

#pragma pack(push, 1)
// One input/output group of a module or extension (289 bytes).
struct SDescGroupeES {
    char nom[32];
    uint8_t nbValeurs;
    char valeurs[DESC_NB_VALEURS_GROUPE][32]; // e.g. "S16" for a 16-bit analogue input
};

// Count and element size of one memory kind.
struct SDescMemoire {
    uint32_t nombre;
    uint32_t tailleElement;
};

struct SDescModule {
    char designation[256];           // the module's label, written before every registration
    uint16_t code;                   // low byte: code byte; whole word: the logic model's key
    char nom[256];                   // catalogue reference
    uint8_t caracteristiques;
    uint8_t nbGroupesEntrees;
    uint32_t dispositionEntrees;     // 1 for "EN_BARETTE", else 0
    uint8_t nbGroupesSorties;
    uint8_t reserve1[3];
    uint32_t dispositionSorties;
    uint8_t compteurExtensions1;     // first-kind extension counter
    uint8_t compteurExtensions2;
    uint8_t reserve2;
    SDescGroupeES entrees[DESC_NB_GROUPES_ES];
    SDescGroupeES sorties[DESC_NB_GROUPES_ES];
    char textes[3][20][257];
    uint8_t nbExtensionsQ2Parallele; // "NOMBRE_EXTENSIONS_Q2_PARALLELE"
    uint8_t nbExtensionsParallele;   // "NOMBRE_EXTENSIONS_EN_PARALLELE"
    uint8_t versionLogiciel[3];
    uint8_t versionBoot[3];
    uint8_t versionModeAB[2];
    char texteMode[32];
    uint8_t versionModeCDE[3];
    SDescMemoire parametres;         // kind 0 "PARAMETRES"
    SDescMemoire viBit;              // kind 3 "DONNEES_VI_BIT"
    SDescMemoire viByte;             // kind 4 "DONNEES_VI_BYTE"
    SDescMemoire sortiesBit;         // kind 1 "DONNEES_SORTIES_SUR_BIT"
    SDescMemoire sortiesByte;        // kind 2 "DONNEES_SORTIES_SUR_BYTE"
    uint32_t programmeByte;          // kind 5 "PROGRAMME_BYTE"
    uint32_t programmeInitByte;      // kind 6 "PROGRAMME_INIT_BYTE"
    uint32_t tailleFlash;            // kind 9 "TAILLE_FLASH": page size of operand/parameter memory
    uint8_t nbSlotsMetier;           // kind 7 "NB_SLOTS_METIER"
    uint8_t reserve3[3];
    uint32_t littleEndian;           // kind 8 "LITTLE_ENDIAN"
    uint32_t cycleTotal;             // "CYCLE_TOTAL", ms
    uint8_t coefMax;                 // "COEF_MAX"
    uint8_t reserve4[3];
    uint32_t cycleNonDispo;          // "CYCLE_NON_DISPO"
    uint8_t categPerf;               // "CATEG_PERF": key of the module's performance record
    uint8_t reserve5[3];
};

struct SDescExtension {
    char designation[256];
    uint32_t typeCatalogue;          // 1 or 2; low byte is the logic model's first key
    uint8_t code;                    // second key; 2 marks the communication extension
    uint8_t reserve1;
    uint16_t caracteristiques;
    char nom[256];
    uint8_t nbGroupesEntrees;
    uint8_t reserve2[3];
    uint32_t dispositionEntrees;
    uint8_t nbGroupesSorties;
    uint8_t reserve3[3];
    uint32_t dispositionSorties;
    SDescGroupeES entrees[DESC_NB_GROUPES_ES];
    SDescGroupeES sorties[DESC_NB_GROUPES_ES];
    uint8_t versionMaterielle[2];
    uint8_t versionLogicielle[2];
    uint32_t cycleNonDispoLieXt;     // "CYCLE_NON_DISPO_LIE_XT"
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SDescGroupeES, 289);
QUARN_ASSERT_OFFSET(SDescGroupeES, nbValeurs, 32);
QUARN_ASSERT_OFFSET(SDescGroupeES, valeurs, 33);

QUARN_ASSERT_SIZE(SDescMemoire, 8);

QUARN_ASSERT_SIZE(SDescModule, 27632);
QUARN_ASSERT_OFFSET(SDescModule, code, 256);
QUARN_ASSERT_OFFSET(SDescModule, nom, 258);
QUARN_ASSERT_OFFSET(SDescModule, caracteristiques, 514);
QUARN_ASSERT_OFFSET(SDescModule, nbGroupesEntrees, 515);
QUARN_ASSERT_OFFSET(SDescModule, dispositionEntrees, 516);
QUARN_ASSERT_OFFSET(SDescModule, nbGroupesSorties, 520);
QUARN_ASSERT_OFFSET(SDescModule, dispositionSorties, 524);
QUARN_ASSERT_OFFSET(SDescModule, compteurExtensions1, 528);
QUARN_ASSERT_OFFSET(SDescModule, compteurExtensions2, 529);
QUARN_ASSERT_OFFSET(SDescModule, entrees, 531);
QUARN_ASSERT_OFFSET(SDescModule, sorties, 6311);
QUARN_ASSERT_OFFSET(SDescModule, textes, 12091);
QUARN_ASSERT_OFFSET(SDescModule, textes[1], 17231);
QUARN_ASSERT_OFFSET(SDescModule, textes[2], 22371);
QUARN_ASSERT_OFFSET(SDescModule, nbExtensionsQ2Parallele, 27511);
QUARN_ASSERT_OFFSET(SDescModule, nbExtensionsParallele, 27512);
QUARN_ASSERT_OFFSET(SDescModule, versionLogiciel, 27513);
QUARN_ASSERT_OFFSET(SDescModule, versionBoot, 27516);
QUARN_ASSERT_OFFSET(SDescModule, versionModeAB, 27519);
QUARN_ASSERT_OFFSET(SDescModule, texteMode, 27521);
QUARN_ASSERT_OFFSET(SDescModule, versionModeCDE, 27553);
QUARN_ASSERT_OFFSET(SDescModule, parametres, 27556);
QUARN_ASSERT_OFFSET(SDescModule, viBit, 27564);
QUARN_ASSERT_OFFSET(SDescModule, viByte, 27572);
QUARN_ASSERT_OFFSET(SDescModule, sortiesBit, 27580);
QUARN_ASSERT_OFFSET(SDescModule, sortiesByte, 27588);
QUARN_ASSERT_OFFSET(SDescModule, programmeByte, 27596);
QUARN_ASSERT_OFFSET(SDescModule, programmeInitByte, 27600);
QUARN_ASSERT_OFFSET(SDescModule, tailleFlash, 27604);
QUARN_ASSERT_OFFSET(SDescModule, nbSlotsMetier, 27608);
QUARN_ASSERT_OFFSET(SDescModule, littleEndian, 27612);
QUARN_ASSERT_OFFSET(SDescModule, cycleTotal, 27616);
QUARN_ASSERT_OFFSET(SDescModule, coefMax, 27620);
QUARN_ASSERT_OFFSET(SDescModule, cycleNonDispo, 27624);
QUARN_ASSERT_OFFSET(SDescModule, categPerf, 27628);

QUARN_ASSERT_SIZE(SDescExtension, 12104);
QUARN_ASSERT_OFFSET(SDescExtension, typeCatalogue, 256);
QUARN_ASSERT_OFFSET(SDescExtension, code, 260);
QUARN_ASSERT_OFFSET(SDescExtension, caracteristiques, 262);
QUARN_ASSERT_OFFSET(SDescExtension, nom, 264);
QUARN_ASSERT_OFFSET(SDescExtension, nbGroupesEntrees, 520);
QUARN_ASSERT_OFFSET(SDescExtension, dispositionEntrees, 524);
QUARN_ASSERT_OFFSET(SDescExtension, nbGroupesSorties, 528);
QUARN_ASSERT_OFFSET(SDescExtension, dispositionSorties, 532);
QUARN_ASSERT_OFFSET(SDescExtension, entrees, 536);
QUARN_ASSERT_OFFSET(SDescExtension, sorties, 6316);
QUARN_ASSERT_OFFSET(SDescExtension, versionMaterielle, 12096);
QUARN_ASSERT_OFFSET(SDescExtension, versionLogicielle, 12098);
QUARN_ASSERT_OFFSET(SDescExtension, cycleNonDispoLieXt, 12100);
