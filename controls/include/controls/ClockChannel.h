#pragma once
// The record of one channel of the ladder clock, as the clock element, its
// parameter page and the week chart exchange it (a table of four).
#include "abi/Packing.h"

#include <cstdint>

#pragma pack(push, 1)
struct SCanalHorloge {
    uint8_t canal = 0;          // 2 x channel index, + 128 when the channel is weekly
    uint8_t jourOn = 0;         // date of the ON event (dated channels)
    uint8_t moisOn = 0;
    uint8_t jourOff = 0;        // date of the OFF event (dated channels)
    uint8_t moisOff = 0;
    uint8_t pad1[3] = {};
    uint32_t jours[7] = {};     // 1 = week day selected, Monday first
    uint8_t heureOn = 0;
    uint8_t heureOff = 0;
    uint8_t minuteOn = 0;
    uint8_t minuteOff = 0;
    uint8_t onPresent = 0;      // 1 when the program holds that event
    uint8_t offPresent = 0;
    uint8_t pad2[2] = {};
};
#pragma pack(pop)
QUARN_ASSERT_SIZE(SCanalHorloge, 44);
QUARN_ASSERT_OFFSET(SCanalHorloge, jours, 8);
QUARN_ASSERT_OFFSET(SCanalHorloge, heureOn, 36);
QUARN_ASSERT_OFFSET(SCanalHorloge, heureOff, 37);
QUARN_ASSERT_OFFSET(SCanalHorloge, minuteOn, 38);
QUARN_ASSERT_OFFSET(SCanalHorloge, minuteOff, 39);
QUARN_ASSERT_OFFSET(SCanalHorloge, onPresent, 40);

constexpr int NB_CANAUX_HORLOGE = 4;
