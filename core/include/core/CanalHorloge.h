#pragma once
// One channel of the ladder clock's program as the clock element, its
// parameter page and the week chart exchange it (a table of four).
#include "abi/Packing.h"

#include <cstdint>

#pragma pack(push, 1)
struct SCanalHorloge {
    uint8_t nCanal = 0;   // 2 x channel index, + 128 when the channel is weekly
    uint8_t nJourOn = 0;  // date of the ON event (dated channels), 0 = not given
    uint8_t nMoisOn = 0;
    uint8_t nJourOff = 0; // date of the OFF event (dated channels), 0 = not given
    uint8_t nMoisOff = 0;
    uint8_t pad1[3] = {};
    uint32_t jours[7] = {}; // 1 = week day selected, Monday first
    uint8_t nHeureOn = 0;
    uint8_t nHeureOff = 0;
    uint8_t nMinuteOn = 0;
    uint8_t nMinuteOff = 0;
    uint8_t bOn = 0;  // 1 when the ON event is complete (and stored)
    uint8_t bOff = 0; // 1 when the OFF event is complete (and stored)
    uint8_t pad2[2] = {};
};
#pragma pack(pop)
QUARN_ASSERT_SIZE(SCanalHorloge, 44);
QUARN_ASSERT_OFFSET(SCanalHorloge, jours, 8);
QUARN_ASSERT_OFFSET(SCanalHorloge, nHeureOn, 36);
QUARN_ASSERT_OFFSET(SCanalHorloge, nHeureOff, 37);
QUARN_ASSERT_OFFSET(SCanalHorloge, nMinuteOn, 38);
QUARN_ASSERT_OFFSET(SCanalHorloge, nMinuteOff, 39);
QUARN_ASSERT_OFFSET(SCanalHorloge, bOn, 40);
QUARN_ASSERT_OFFSET(SCanalHorloge, bOff, 41);

inline constexpr int NB_CANAUX_HORLOGE = 4;
