#include "TextTable.h"

#include "platform/Text.h"

#include <algorithm>

namespace textgen {

namespace {

std::string Where(const std::string& file, int line)
{
    return file + ":" + std::to_string(line) + ": ";
}

} // namespace

void ParseTextFile(const std::string& file, std::string_view content,
    std::vector<TextEntry>& entries, std::vector<std::string>& errors)
{
    int lineNumber = 0;
    size_t pos = 0;
    if (content.starts_with("\xEF\xBB\xBF"))
        pos = 3;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = Where(file, lineNumber);

        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            errors.push_back(where + "expected a decimal id, a TAB and the text");
            continue;
        }
        const std::string_view idText = line.substr(0, tab);
        uint64_t id = 0;
        bool idOk = !idText.empty() && idText.size() <= 10;
        for (const char c : idText) {
            idOk = idOk && c >= '0' && c <= '9';
            id = id * 10 + static_cast<unsigned>(c - '0');
        }
        if (!idOk || id > 0xFFFFFFFFu) {
            errors.push_back(where + "the id \"" + std::string(idText) + "\" is not a 32-bit decimal number");
            continue;
        }

        const std::string_view raw = line.substr(tab + 1);
        std::string utf8;
        bool ok = true;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\0') {
                errors.push_back(where + "NUL byte in the text");
                ok = false;
                break;
            }
            if (raw[i] != '\\') {
                utf8 += raw[i];
                continue;
            }
            const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 'n')
                utf8 += '\n';
            else if (next == 't')
                utf8 += '\t';
            else if (next == '\\')
                utf8 += '\\';
            else {
                errors.push_back(where + "unknown escape (only \\n, \\t and \\\\ are allowed)");
                ok = false;
                break;
            }
            ++i;
        }
        if (!ok)
            continue;
        if (!platform::IsCp1252Text(utf8)) {
            errors.push_back(where + "the text is not UTF-8 or holds a character without a Windows-1252 byte");
            continue;
        }
        entries.push_back({static_cast<uint32_t>(id), platform::Utf8ToCp1252(utf8), file, lineNumber});
    }
}

void SortAndCheckIds(std::vector<TextEntry>& entries, std::vector<std::string>& errors)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const TextEntry& a, const TextEntry& b) { return a.id < b.id; });
    for (size_t i = 1; i < entries.size(); ++i) {
        const TextEntry& first = entries[i - 1];
        const TextEntry& again = entries[i];
        if (first.id == again.id)
            errors.push_back(Where(again.file, again.line) + "duplicate id " + std::to_string(again.id)
                + ", already given at " + first.file + ":" + std::to_string(first.line));
    }
}

std::string GenerateTableSource(const std::vector<TextEntry>& entries)
{
    std::string out =
        "// Generated from texts/fr/*.txt by quarn_textgen; do not edit.\n"
        "#include \"TextTableEntry.h\"\n\n"
        "namespace texts::detail {\n\n";
    if (entries.empty()) {
        // An array cannot be empty: one unreachable entry keeps the symbol.
        out += "const TextTableEntry kBuiltinTexts[] = {{0, \"\", 0}};\n"
               "const size_t kBuiltinTextCount = 0;\n\n} // namespace texts::detail\n";
        return out;
    }
    out += "const TextTableEntry kBuiltinTexts[] = {\n";
    for (const TextEntry& entry : entries) {
        out += "    {" + std::to_string(entry.id) + "u, \"";
        for (const char c : entry.text) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
                out += c;
            } else {
                // Octal escapes take at most three digits, so a following
                // digit cannot join them.
                const char digits[] = {'\\', static_cast<char>('0' + (b >> 6)),
                    static_cast<char>('0' + ((b >> 3) & 7)), static_cast<char>('0' + (b & 7)), '\0'};
                out += digits;
            }
        }
        out += "\", " + std::to_string(entry.text.size()) + "},\n";
    }
    out += "};\n"
           "const size_t kBuiltinTextCount = " + std::to_string(entries.size()) + ";\n\n"
           "} // namespace texts::detail\n";
    return out;
}

} // namespace textgen
