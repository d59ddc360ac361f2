/*
 * Loads texts by their id, fills in arguments and shows the result. The message functions all end
 * in MessageBoxStr, so whichever notifier is current at the time of the call receives them.
 */
#include "core/LangString.h"

#include "core/Ressources.h"

#include <optional>

std::string LoadLangString(uint32_t id)
{
    return g_Ressources.LoadString(id);
}

std::string FormatLangArgs(uint32_t id, std::initializer_list<platform::FormatArg> args)
{
    const std::string text = LoadLangString(id);
    // Gives nothing when the loaded text does not suit the arguments. The built-in text with the
    // same id is tried next, and if that is empty the loaded text is returned with its conversions
    // unfilled.
    if (std::optional<std::string> formatted = platform::FormatChecked(text, args))
        return std::move(*formatted);
    const std::string builtin = CBaseRessources::LoadStringRes(id);
    if (builtin.empty())
        return text;
    // The program's own text: its conversions are known to suit the callers,
    // and the formatter never reads past the arguments even where they do not.
    return platform::FormatArgs(builtin, args);
}

int MessageBoxStr(const std::string& text, unsigned style)
{
    return platform::CurrentNotifier().Show(text, style, 0);
}

int MessageBoxText(const char* text, unsigned style)
{
    // Building a std::string from a null pointer is undefined, so null is shown as an empty text.
    return MessageBoxStr(text ? text : "", style);
}

int MessageBoxLang(uint32_t id, unsigned style)
{
    return MessageBoxStr(LoadLangString(id), style);
}

int MessageBoxLangFormat(uint32_t id, const platform::FormatArg& value, unsigned style)
{
    return MessageBoxStr(FormatLangArgs(id, {value}), style);
}

int MessageBoxLangFormatWord(uint32_t id, uint16_t value, unsigned style)
{
    // Widened so that the formatter receives a 32-bit argument.
    return MessageBoxLangFormat(id, static_cast<uint32_t>(value), style);
}

int MessageBoxLangFormat2(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b, unsigned style)
{
    return MessageBoxStr(FormatLangArgs(id, {a, b}), style);
}

int ReportDllError(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b, unsigned style)
{
    return MessageBoxLangFormat2(id, a, b, style);
}

int MessageBoxLangFormat2b(uint32_t id, const platform::FormatArg& a, const platform::FormatArg& b, unsigned style)
{
    return MessageBoxLangFormat2(id, a, b, style);
}
