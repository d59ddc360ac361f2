#pragma once
// The program's own texts (French), compiled in from the texts/fr/*.txt files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace texts {

// The built-in text of id as Windows-1252 bytes, or nothing when the table
// has no text of that id.
std::optional<std::string_view> FindBuiltinText(uint32_t id);

// How many texts the table holds.
size_t BuiltinTextCount();

} // namespace texts
