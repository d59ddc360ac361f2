// The language file "Lang_<n>.ini": the input is the whole file. Every text
// the program uses as a format is read from it and formatted with the
// arguments its callers give, and the picture sections are looked up.
#include "FuzzSupport.h"

#include "core/LangString.h"
#include "core/Ressources.h"
#include "platform/Paths.h"

#include <vector>

namespace {

constexpr int kLangue = 7;

// A built-in text with conversions and arguments of the kinds they take.
struct Format {
    uint32_t id;
    std::vector<platform::FormatArg> args;
};
std::vector<Format> g_formats;

std::vector<platform::FormatArg> ArgumentsOf(std::string_view text)
{
    std::vector<platform::FormatArg> args;
    for (size_t i = text.find('%'); i != std::string_view::npos && i + 1 < text.size(); i = text.find('%', i)) {
        ++i;
        while (i < text.size() && std::string_view("-+ #0123456789.hlLqjzt").find(text[i]) != std::string_view::npos)
            ++i;
        if (i >= text.size())
            break;
        const char conv = text[i++];
        if (conv == 's')
            args.emplace_back("abc");
        else if (std::string_view("fFeEgGaA").find(conv) != std::string_view::npos)
            args.emplace_back(2.5);
        else if (std::string_view("diouxXc").find(conv) != std::string_view::npos)
            args.emplace_back(65);
    }
    return args;
}

std::string FormatWith(uint32_t id, const std::vector<platform::FormatArg>& a)
{
    switch (a.size()) {
    case 1: return FormatLangArgs(id, {a[0]});
    case 2: return FormatLangArgs(id, {a[0], a[1]});
    case 3: return FormatLangArgs(id, {a[0], a[1], a[2]});
    case 4: return FormatLangArgs(id, {a[0], a[1], a[2], a[3]});
    default: return FormatLangArgs(id, {a[0], a[1], a[2], a[3], a[4]});
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    platform::SetProgramFolder(fuzz::Scratch().string());
    g_Ressources.SetLangue(kLangue);
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const std::string text = CBaseRessources::LoadStringRes(id);
        std::vector<platform::FormatArg> args = ArgumentsOf(text);
        if (!args.empty() && args.size() <= 5)
            g_formats.push_back({id, std::move(args)});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(fuzz::Scratch() / ("Lang_" + std::to_string(kLangue) + ".ini"), data, size);
    // The language file is kept once read: set the language again for the new one.
    g_Ressources.SetLangue(kLangue);
    // A few formats chosen by the input, and the texts named in the input's
    // first bytes, so that each run reads the file a bounded number of times.
    const size_t first = size >= 2 ? (data[0] | data[1] << 8) : 0;
    for (size_t k = 0; k < 2 && !g_formats.empty(); ++k) {
        const Format& f = g_formats[(first + k * 97) % g_formats.size()];
        const std::string text = FormatWith(f.id, f.args);
        if (text.size() > size + 4096 + CBaseRessources::LoadStringRes(f.id).size() * 2 + 64)
            __builtin_trap(); // nothing beyond the arguments is ever written
    }
    (void)LoadLangString(static_cast<uint32_t>(first));
    (void)g_Ressources.LoadBitmap(static_cast<uint32_t>(first));
    (void)g_Ressources.LoadIcon(static_cast<uint32_t>(first));
    return 0;
}
