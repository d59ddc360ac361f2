/*
 * Cuts fields and entries out of delimited text, reads numbers strictly, tests paths and formats
 * dates. The functions share no state and work on their arguments alone, so they can be called in
 * any order. Input that doesn't fit gives an empty string, false or no value; the entry look-up
 * instead hands back the whole text when its key is not found.
 */
#include "core/UiUtils.h"

#include "platform/Text.h"

namespace {

bool IsWordSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\n';
}

} // namespace

// Fields count from 0: with "a;b;c", ';' and k = 1, start moves to 2 and the result is "b". A
// missing field and an empty one both give an empty string, so the caller can't tell them apart.
std::string ExtractField(std::string_view text, char separator, int k, bool trim)
{
    if (k < 0)
        return {};
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        const size_t found = text.find(separator, start);
        if (found == std::string_view::npos)
            return {};
        start = found + 1;
    }
    const size_t end = text.find(separator, start);
    std::string_view field = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (trim) {
        const size_t first = field.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos)
            return {};
        field = field.substr(first, field.find_last_not_of(" \t\r\n") - first + 1);
    }
    return std::string(field);
}

std::string ExtractEntry(std::string_view text, std::string_view key)
{
    if (text.empty())
        return {};
    // The key is searched without its first underscore and what follows: "AB_12" looks for "AB".
    // The entry returned starts at the key itself and stops before the next ';'.
    key = key.substr(0, key.find('_'));
    const size_t at = text.find(key);
    if (at == std::string_view::npos)
        return std::string(text);
    const size_t end = text.find(';', at + key.size());
    return std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

bool HasWholeWord(std::string_view text, std::string_view word)
{
    if (word.empty())
        return false;
    // The search resumes one character further, not after the match, so overlapping occurrences
    // are tried too.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t after = at + word.size();
        if ((at == 0 || IsWordSeparator(text[at - 1])) && (after == text.size() || IsWordSeparator(text[after])))
            return true;
    }
    return false;
}

std::optional<int64_t> ScanNumber(std::string_view text, std::string_view format)
{
    if (format.size() < 2 || format.front() != '%')
        return std::nullopt;
    // Just two things are read from the format: a final 'd' allows negative values, and an 's'
    // anywhere selects the 16-bit range.
    const bool isSigned = format.back() == 'd';
    const bool is16 = format.find('s') != std::string_view::npos;

    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);

    size_t pos = 0;
    bool negative = false;
    if (text[pos] == '-' || text[pos] == '+') {
        negative = text[pos] == '-';
        if (negative && !isSigned)
            return std::nullopt;
        ++pos;
    }
    if (pos == text.size() || text[pos] < '0' || text[pos] > '9')
        return std::nullopt;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        // Checked after each digit, so the 64-bit accumulator can't overflow however long the text
        // is. It is also the upper bound for unsigned formats.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Zero must start with the digit itself: "0" and "000" pass, "+0" and "-0" don't.
    if (value == 0 && text.front() != '0')
        return std::nullopt;
    if (is16) {
        if (value < -32768 || value > 32767)
            return std::nullopt;
    } else if (isSigned) {
        if (value < -2147483648LL || value > 2147483647LL)
            return std::nullopt;
    }
    return value;
}

bool IsAbsolutePath(std::string_view path)
{
    // The double separators must be tested before the single backslash, which counts as relative.
    if (path.starts_with("\\\\") || path.starts_with("//"))
        return true;
    if (path.starts_with(".\\") || path.starts_with("..\\") || path.starts_with("./") || path.starts_with("../")
        || path.starts_with("\\"))
        return false;
    if (path.starts_with("/"))
        return true;
    return path.find(":\\") != std::string_view::npos;
}

std::string StripFileName(std::string_view path)
{
    // The last separator is kept, so a file name can be appended directly.
    const size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string FormatDateTime(int code, const DateTimeParts& when)
{
    std::string date;
    // An unlisted code leaves the date empty and gives the time alone. The widths are minimums: a
    // year of 2024 is printed whole under %02d.
    switch (code) {
    case 0:
        date = platform::Format("%02d/%02d/%02d ", when.day, when.month, when.year);
        break;
    case 1:
        date = platform::Format("%02d/%02d/%02d ", when.month, when.day, when.year);
        break;
    case 2:
        date = platform::Format("%04d/%02d/%02d ", when.year, when.month, when.day);
        break;
    default:
        break;
    }
    return date + platform::Format("%02d:%02d:%02d", when.hour, when.minute, when.second);
}
