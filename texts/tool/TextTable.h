#pragma once
// Reading of the text files ("id<TAB>text" lines, UTF-8, escapes \n \t \\,
// '#' comments) and writing of the C++ table built from them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textgen {

struct TextEntry {
    uint32_t id = 0;
    std::string text; // Windows-1252 bytes, escapes applied
    std::string file;
    int line = 0;
};

// Appends the texts of one file to entries and a "file:line: reason" line
// per fault to errors.
void ParseTextFile(const std::string& file, std::string_view content,
    std::vector<TextEntry>& entries, std::vector<std::string>& errors);

// Sorts entries by id and adds an error for every id given twice, naming
// both places.
void SortAndCheckIds(std::vector<TextEntry>& entries, std::vector<std::string>& errors);

// The C++ source of the table of sorted entries.
std::string GenerateTableSource(const std::vector<TextEntry>& entries);

} // namespace textgen
