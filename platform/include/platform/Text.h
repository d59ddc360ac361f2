#pragma once
// Text helpers: printf-style formatting in the C locale and the conversion
// between the single-byte Windows-1252 text kept below the user interface and
// the UTF-8 the user interface shows.
#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// Windows-1252 bytes to UTF-8. The five undefined bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control of the same value so nothing is lost.
std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 to Windows-1252; a character with no single-byte form becomes '?',
// an invalid UTF-8 sequence becomes '?' byte by byte.
std::string Utf8ToCp1252(std::string_view text);

} // namespace platform
