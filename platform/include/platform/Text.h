#pragma once
// Text helpers: printf-style formatting in the C locale and the conversion
// between the single-byte Windows-1252 text kept below the user interface and
// the UTF-8 the user interface shows.
#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// One argument of FormatArgs: a number or a text, keeping its kind so that a
// format read at run time can never make the formatter misread it.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <std::signed_integral T>
    FormatArg(T value)
        : m_kind(Kind::Signed), m_signed(value), m_bytes(sizeof(T))
    {
    }
    template <std::unsigned_integral T>
    FormatArg(T value)
        : m_kind(Kind::Unsigned), m_unsigned(value), m_bytes(sizeof(T))
    {
    }
    FormatArg(double value) : m_kind(Kind::Real), m_real(value) {}
    // A null pointer reads as "(null)".
    FormatArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "(null)") {}
    FormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}

    Kind kind() const { return m_kind; }
    int64_t asSigned() const;
    // Negative values keep the bits of their own width, as printf shows them.
    uint64_t asUnsigned() const;
    double asReal() const;
    // The text, or the number written in decimal.
    std::string asText() const;

private:
    Kind m_kind;
    int64_t m_signed = 0;
    uint64_t m_unsigned = 0;
    double m_real = 0;
    std::string_view m_text;
    unsigned m_bytes = 8;
};

// printf-style formatting with typed arguments, which never reads or writes
// beyond them whatever the format holds (a text read from a file goes
// through FormatChecked first): every conversion takes the next argument and
// shows it in the form the conversion asks for, converting between numbers
// and texts when the kinds differ; a conversion without an argument shows
// nothing, "%n" writes nothing, an unknown or '*' conversion is copied as
// written, and widths and precisions are capped at 4096.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args)
{
    return FormatArgs(format, {FormatArg(args)...});
}

// The checked use of a format that comes from a file (a language or catalogue
// text): the text formatted only when its conversions take exactly the given
// arguments, in order and of their kinds ("%s" a text; "%d", "%i", "%u", "%o",
// "%x", "%X" and "%c" a whole number; "%f", "%e", "%g", "%a" and their capitals
// a real), with widths and precisions of at most kMaxCheckedWidth; nothing for
// any other text ("%n", "%p", '*', positional arguments, an unknown or
// incomplete conversion, one conversion too many or too few).
inline constexpr unsigned kMaxCheckedWidth = 255;
std::optional<std::string> FormatChecked(std::string_view format, std::initializer_list<FormatArg> args);

// FormatChecked, or the text as it stands when its conversions do not match.
template <class... Args>
std::string FormatTextOrShow(std::string_view format, const Args&... args)
{
    std::optional<std::string> text = FormatChecked(format, {FormatArg(args)...});
    return text ? std::move(*text) : std::string(format);
}

// Windows-1252 bytes to UTF-8. The five undefined bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control of the same value so nothing is lost.
std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 to Windows-1252; a character with no single-byte form becomes '?',
// an invalid UTF-8 sequence becomes '?' byte by byte.
std::string Utf8ToCp1252(std::string_view text);
// True when utf8 is valid UTF-8 and every character has a Windows-1252 byte.
bool IsCp1252Text(std::string_view utf8);

// ASCII case folding of one byte and case-insensitive equality of two texts.
char AsciiLower(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace platform
