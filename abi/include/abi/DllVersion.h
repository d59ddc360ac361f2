#pragma once
// Version record that command 0 of every library entry fills.
#include <cstdint>

#include "abi/Packing.h"

#pragma pack(push, 1)
struct SDllVersion {
    uint16_t composant; // component number (41 logicdefs, 42 progbuild, ...)
    uint16_t majeur;
    uint16_t mineur;
};
#pragma pack(pop)

QUARN_ASSERT_SIZE(SDllVersion, 6);
QUARN_ASSERT_OFFSET(SDllVersion, composant, 0);
QUARN_ASSERT_OFFSET(SDllVersion, majeur, 2);
QUARN_ASSERT_OFFSET(SDllVersion, mineur, 4);
