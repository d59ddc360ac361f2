#include "core/LangString.h"

#include "core/Ressources.h"

namespace {

// The first buffer size of a text read from the language file.
constexpr size_t kInitialTextSize = 80;

} // namespace

std::string LoadLangString(uint32_t id)
{
    return g_Ressources.LoadString(id, kInitialTextSize);
}

int MessageBoxStr(const std::string& text, unsigned style)
{
    return platform::CurrentNotifier().Show(text, style, 0);
}

int MessageBoxText(const char* text, unsigned style)
{
    return MessageBoxStr(text ? text : "", style);
}

int MessageBoxLang(uint32_t id, unsigned style)
{
    return MessageBoxStr(LoadLangString(id), style);
}

int MessageBoxLangFormat(uint32_t id, const platform::FormatArg& value, unsigned style)
{
    return MessageBoxStr(platform::FormatArgs(LoadLangString(id), {value}), style);
}

int MessageBoxLangFormatWord(uint32_t id, uint16_t value, unsigned style)
{
    return MessageBoxLangFormat(id, static_cast<uint32_t>(value), style);
}

int MessageBoxLangFormat2(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b, unsigned style)
{
    return MessageBoxStr(platform::FormatArgs(LoadLangString(id), {a, b}), style);
}

int ReportDllError(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b, unsigned style)
{
    return MessageBoxLangFormat2(id, a, b, style);
}

int MessageBoxLangFormat2b(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b, unsigned style)
{
    return MessageBoxLangFormat2(id, a, b, style);
}
