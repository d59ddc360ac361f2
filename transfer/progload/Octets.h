/*
 * Builds and splits values byte by byte, so the result depends neither on the host's byte order
 * nor on the buffer's alignment: bytes 34 12 read as 0x1234.
 */
#pragma once
// Little-endian (PC order) 16- and 32-bit values in byte buffers.
#include <cstdint>

namespace progload {

inline uint16_t Lire16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Lire32(const uint8_t* p) {
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted as an int
    // would reach the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Ecrire16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Ecrire32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}

} // namespace progload
