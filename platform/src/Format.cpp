/*
 * Turns printf-style formats into std::string and compares ASCII text without regard to case. The
 * variadic entry point hands its arguments to the va_list one, which switches the calling thread
 * to the C locale while it formats, so a decimal comma set by the user interface does not reach
 * the output.
 */
#include "platform/Text.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace platform {

namespace {

// Numbers are always written in the C locale, whatever locale the user
// interface has set for the process.
class CLocaleScope {
public:
    CLocaleScope()
    {
        // uselocale affects the calling thread only. A null m_previous tells the destructor that
        // there is nothing to restore.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        m_previous = cLocale ? uselocale(cLocale) : locale_t(0);
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace

std::string FormatV(const char* format, va_list args)
{
    CLocaleScope cLocale;
    char small[256];
    va_list copy;
    // The measuring pass uses up its va_list, and a text of 256 bytes or more needs a second pass
    // over args.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return out;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

} // namespace platform
