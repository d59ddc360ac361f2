/*
 * Reads INI-style settings files with the lookup rules of the Windows profile functions. A file is
 * parsed once into sections of lower-cased keys, and lookups trim and lower-case their arguments
 * in the same way, so both sides must change together. The two free functions parse the file
 * afresh on each call, so they see edits at once; for many lookups, keep one parsed object.
 */
#include "platform/Profile.h"

#include "platform/Text.h"

#include <climits>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A file that cannot be opened reads as empty, so lookups in it fall back to their defaults.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a text starting with the UTF-8 byte order mark is converted; without it the bytes are
    // taken as they stand. The mark must go, or it would hide a '[' at the start of the first
    // line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text = Utf8ToCp1252(std::string_view(text).substr(3));
    return text;
}

// Lower-cased ASCII, the form names are kept in.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

} // namespace

ProfileFile::ProfileFile(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    std::string_view rest = text;
    // The keys of the section being read; none before the first header, and
    // none in a section whose name came before (only its first one counts).
    std::unordered_map<std::string, std::string>* keys = nullptr;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline is taken whole and empties rest, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For "[Main]" close is 5, so 4 characters are taken. Without a ']' the name runs to
            // the end of the line.
            const std::string name = Lower(Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            const auto [section, added] = m_sections.try_emplace(name);
            keys = added ? &section->second : nullptr;
            continue;
        }
        if (keys == nullptr)
            continue;
        const size_t equal = line.find('=');
        if (equal == std::string_view::npos)
            continue;
        std::string_view value = Trim(line.substr(equal + 1));
        // Trimming comes before the quotes are removed, so blanks inside them survive. One
        // matching pair goes; a single quote character is left alone.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The first occurrence of a key wins.
        keys->try_emplace(Lower(Trim(line.substr(0, equal))), value);
    }
}

// A key present without a value gives an empty string, which callers can tell from nullopt.
std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const
{
    const auto keys = m_sections.find(Lower(Trim(section)));
    if (keys == m_sections.end())
        return std::nullopt;
    const auto value = keys->second.find(Lower(Trim(key)));
    if (value == keys->second.end())
        return std::nullopt;
    return value->second;
}

// The size counts a terminating zero, as in a C buffer: 4 returns at most 3 characters. The
// default applies only when the key is absent, not when its value is empty, and loses its trailing
// spaces.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
    std::string_view def, size_t size, const std::string& path)
{
    if (size == 0)
        return {};
    std::optional<std::string> value = ProfileFile(path).Find(section, key);
    if (!value) {
        const size_t last = def.find_last_not_of(' ');
        value = std::string(last == std::string_view::npos ? std::string_view() : def.substr(0, last + 1));
    }
    if (value->size() > size - 1)
        value->resize(size - 1);
    return *value;
}

// The default is used only for an absent key; a value without leading digits gives 0. Reading
// stops at the first other character, so "12abc" gives 12.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
    const std::string& path)
{
    const std::optional<std::string> value = ProfileFile(path).Find(section, key);
    if (!value)
        return def;
    std::string_view text = *value;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        // The cap keeps number from overflowing on long digit runs. 4294967295 and anything above
        // it end up as -1 after the wrap below.
        if (number > static_cast<long long>(UINT_MAX))
            number = static_cast<long long>(UINT_MAX);
    }
    // The value wraps to 32 bits as the settings files expect of large numbers.
    const auto bits = static_cast<uint32_t>(negative ? -number : number);
    return static_cast<int>(bits);
}

} // namespace platform
