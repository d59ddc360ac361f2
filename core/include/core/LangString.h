#pragma once
// User-visible texts by numeric identifier: the language text file first,
// then the built-in table. Texts are Windows-1252 bytes. The message boxes
// below all go through the notifier (platform::CurrentNotifier) with a help
// context of 0 and return the button pressed.
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// The text of id; empty when neither the language file nor the built-in
// table has it.
std::string LoadLangString(uint32_t id);

// The text of id used as a printf format with args. The language text is used
// only when its conversions take exactly these arguments (see
// platform::FormatChecked); otherwise the built-in text of id is used, and
// when there is none the language text is shown as it stands. Nothing beyond
// the arguments is ever read or written.
std::string FormatLangArgs(uint32_t id, std::initializer_list<platform::FormatArg> args);

template <class... Args>
std::string FormatLang(uint32_t id, const Args&... args)
{
    return FormatLangArgs(id, {platform::FormatArg(args)...});
}

int MessageBoxStr(const std::string& text, unsigned style = platform::MB_OK);
// A null text shows an empty box.
int MessageBoxText(const char* text, unsigned style = platform::MB_OK);
int MessageBoxLang(uint32_t id, unsigned style = platform::MB_OK);

// The text of id used as a printf format with one or two values, through
// FormatLangArgs.
int MessageBoxLangFormat(uint32_t id, const platform::FormatArg& value, unsigned style = platform::MB_OK);
// The same with a 16-bit value, widened without sign.
int MessageBoxLangFormatWord(uint32_t id, uint16_t value, unsigned style = platform::MB_OK);
int MessageBoxLangFormat2(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b,
    unsigned style = platform::MB_OK);
// How the library wrappers report a library's error.
int ReportDllError(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b,
    unsigned style = platform::MB_OK);
int MessageBoxLangFormat2b(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b,
    unsigned style = platform::MB_OK);
