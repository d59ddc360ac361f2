#pragma once
// Helpers shared by the source files of the block root class.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "abi/DefFonction.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"

namespace fct_detail {

inline constexpr uint16_t kTypeDisplay = 7;
inline constexpr uint16_t kTypeTimeSwitch = 29;
inline constexpr uint16_t kTypeLdCompare = 151;
inline constexpr uint16_t kTypeLdTimer = 153;
inline constexpr uint16_t kTypeLdText = 154;
inline constexpr uint16_t kTypeLdHorloge = 155;
inline constexpr uint16_t kTypeLdCompareCount = 157;
inline constexpr uint16_t kTypeLdInTor = 161;
inline constexpr uint8_t kFormatActuel = 15;

inline bool IsTypeLadderCode(uint16_t type)
{
    return type >= 151 && type <= 174;
}

// "I%d%c" / "O%d%c": the number and the side letter, or nothing.
inline bool ScanPinName(const char* name, char prefix, int& numero, char& cote)
{
    if (name == nullptr || name[0] != prefix) {
        return false;
    }
    char format[8] = {prefix, '%', 'd', '%', 'c', 0};
    return std::sscanf(name, format, &numero, &cote) == 2;
}

inline void WriteLongString(CBaseBuffer& ar, const std::string& text)
{
    ar.WriteDWord(static_cast<uint32_t>(text.size()));
    ar.WriteBytes(text.c_str(), text.size() + 1);
}

// A length dword then that many bytes and a NUL; the length is checked
// against what remains.
inline std::string ReadLongString(CBaseBuffer& ar, uint32_t length)
{
    if (static_cast<uint64_t>(length) + 1 > ar.GetRemaining()) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "string length");
    }
    std::string text;
    ar.ReadFixedString(text, length);
    return text;
}

// A pin name: a length dword, then the name and its NUL when the length
// is not 0.
inline std::optional<std::string> ReadPinName(CBaseBuffer& ar)
{
    uint32_t length = 0;
    ar.ReadDWord(length);
    if (length == 0) {
        return std::nullopt;
    }
    return ReadLongString(ar, length);
}

inline void WritePinName(CBaseBuffer& ar, const std::optional<std::string>& name)
{
    if (!name || name->empty()) {
        ar.WriteDWord(0);
        return;
    }
    WriteLongString(ar, *name);
}

inline std::string CopyName(const char* descr)
{
    return descr ? std::string(descr, strnlen(descr, DEF_TAILLE_LABEL)) : std::string();
}


} // namespace fct_detail
