#pragma once
// The few archive and object-list operations the device model uses, in one
// place: little-endian words and raw blocks through CBaseBuffer, the
// "unexpected data" error for a refused stream, and the objects of a list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseGestObjet.h"

// A stored device that does not read as expected.
[[noreturn]] inline void DevThrowDonnees()
{
    CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues);
}

inline uint8_t DevReadByte(CBaseBuffer& ar)
{
    uint8_t value = 0;
    ar.ReadByte(value);
    return value;
}

inline uint16_t DevReadWord(CBaseBuffer& ar)
{
    uint16_t value = 0;
    ar.ReadWord(value);
    return value;
}

inline uint32_t DevReadDWord(CBaseBuffer& ar)
{
    uint32_t value = 0;
    ar.ReadDWord(value);
    return value;
}

// The whole block or the "unexpected data" error.
inline void DevReadBytes(CBaseBuffer& ar, void* data, size_t size)
{
    if (ar.ReadBytes(data, size) != size) {
        DevThrowDonnees();
    }
}

inline std::vector<CBaseObjet*> DevObjets(const CBaseGestObjet& gest)
{
    std::vector<CBaseObjet*> objets;
    for (POSITION pos = gest.GetHeadPosition(); pos;) {
        objets.push_back(CBaseGestObjet::GetNext(pos));
    }
    return objets;
}
