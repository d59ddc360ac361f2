#pragma once
// Reading of private profile files ("name=value" lines under "[section]"
// headers), with the rules the program's settings files rely on: section and
// key names compare without regard to ASCII case, names and values are
// trimmed of blanks and tabs, a value enclosed in matching single or double
// quotes loses them, the first occurrence of a section or key wins, and lines
// starting with ';' are comments. The file is Windows-1252 text and values
// come back as those bytes; a file starting with a UTF-8 byte-order mark is
// read as UTF-8 and converted. A missing or unreadable file reads as a file
// without keys.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// A profile file read once and kept: its values looked up by section and key
// with the rules above, without reading the file again. A missing or
// unreadable file has no keys.
class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(const std::string& path);
    // The value of key in section, trimmed and unquoted; nothing when absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

private:
    // Sections and their keys by lower-cased name.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> m_sections;
};

// The value of key in section, or def (trimmed of trailing blanks) when the
// key is absent; either way cut to at most size - 1 bytes, so a result of
// exactly size - 1 bytes tells that the value may have been cut. size 0
// gives an empty text.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
    std::string_view def, size_t size, const std::string& path);

// The value of key read as a decimal integer: leading blanks skipped, an
// optional sign, the digits up to the first other character; def when the
// key is absent, 0 when the value has no leading number.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
    const std::string& path);

} // namespace platform
