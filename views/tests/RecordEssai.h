#pragma once
// Crafting clipboard and drop records the way a hostile or damaged writer
// would: the records are found by their kind word and patched in place.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace record_essai {

inline uint32_t LireDWord(const QByteArray& octets, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(octets[at + i])) << (8 * i);
    return v;
}

inline void PoserDWord(QByteArray& octets, qsizetype at, uint32_t valeur)
{
    for (int i = 0; i < 4; ++i)
        octets[at + i] = char((valeur >> (8 * i)) & 0xFF);
}

inline void PoserWord(QByteArray& octets, qsizetype at, uint16_t valeur)
{
    octets[at] = char(valeur & 0xFF);
    octets[at + 1] = char(valeur >> 8);
}

// The offset of the n-th object record of that kind after the record's
// header, -1 when there is none.
inline qsizetype TrouverObjet(const QByteArray& octets, uint32_t kind, int n = 0, qsizetype depuis = 28)
{
    for (qsizetype at = depuis; at + 8 <= octets.size(); ++at)
        if (LireDWord(octets, at) == kind && n-- == 0)
            return at;
    return -1;
}

// Whether the record holds a graphic object (kind 0x4...) of that stored id.
inline bool EstGraphique(const QByteArray& octets, uint32_t id)
{
    for (qsizetype at = 28; at + 8 <= octets.size(); ++at)
        if ((LireDWord(octets, at) & 0xF0000000) == 0x40000000 && LireDWord(octets, at + 4) == id)
            return true;
    return false;
}

} // namespace record_essai
