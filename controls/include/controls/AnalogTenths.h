#pragma once
// Analogue values are kept as raw bytes 0..255 and shown in tenths of a
// volt 0..99.
#include <cstdint>

// x x 99 / 255: 0..99 tenths.
constexpr int ConvertOctetVersDixiemes(uint8_t x) { return int(x) * 99 / 255; }

// t x 255 / 99, plus 1 when converting that byte back does not give t;
// tenths outside 0..99 are first brought into it.
constexpr uint8_t ConvertDixiemesVersOctet(int t)
{
    if (t < 0)
        t = 0;
    if (t > 99)
        t = 99;
    int b = t * 255 / 99;
    if (ConvertOctetVersDixiemes(uint8_t(b)) != t && b < 255)
        ++b;
    return uint8_t(b);
}
