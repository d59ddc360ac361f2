#pragma once
// The pictures a business-function library hands over with its bitmap
// table: each handle of the table is the address of one record below (0: no
// picture), which stays valid while the library is loaded. The bytes are a
// picture file in a common format (PNG), which the workshop decodes.
#include <cstdint>

struct SImageMetier {
    uint32_t taille = 0;             // bytes at octets
    const uint8_t* octets = nullptr;
};
