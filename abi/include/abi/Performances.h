#pragma once
// Performance record of one module category: per function type, its
// business-function slot use and execution time.
#include <cstdint>

#include "abi/Packing.h"

inline constexpr int PERF_NB_ENTREES = 256;

#pragma pack(push, 1)
struct SPerformanceEntree {
    uint16_t typeId;        // sub-key: the function type id
    uint8_t version[2];
    char nom[32];
    uint8_t version3[3];
    uint8_t nbSlotsMetier;  // business-function slots used
    uint32_t tempsExecution;
};

struct SPerformances {
    uint8_t categorie;      // the record's key byte
    uint8_t reserve[3];
    uint32_t nbEntrees;     // entries in use
    SPerformanceEntree entrees[PERF_NB_ENTREES];
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SPerformanceEntree, 44);
QUARN_ASSERT_OFFSET(SPerformanceEntree, version, 2);
QUARN_ASSERT_OFFSET(SPerformanceEntree, nom, 4);
QUARN_ASSERT_OFFSET(SPerformanceEntree, version3, 36);
QUARN_ASSERT_OFFSET(SPerformanceEntree, nbSlotsMetier, 39);
QUARN_ASSERT_OFFSET(SPerformanceEntree, tempsExecution, 40);

QUARN_ASSERT_SIZE(SPerformances, 11272);
QUARN_ASSERT_OFFSET(SPerformances, categorie, 0);
QUARN_ASSERT_OFFSET(SPerformances, nbEntrees, 4);
QUARN_ASSERT_OFFSET(SPerformances, entrees, 8);
