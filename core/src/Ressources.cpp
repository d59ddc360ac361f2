#include "core/Ressources.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "texts/BuiltinTexts.h"

#include <algorithm>

const std::string g_IniAbsent = "XXXXXXXXXX";
CBaseRessources g_Ressources;

namespace {

// Picture names are kept to a 260-character buffer: a value that fills it
// may have been cut and is not used.
constexpr size_t kPictureBuffer = 260;

std::string ApplyEscapes(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char next = value[++i];
        if (next == 'n' || next == 'N')
            out += '\n';
        else if (next == 't' || next == 'T')
            out += '\t';
        else
            out += '\\';
    }
    return out;
}

} // namespace

CBaseRessources::CBaseRessources() = default;
CBaseRessources::~CBaseRessources() = default;

void CBaseRessources::SetLangue(int n)
{
    const std::string directory = platform::ProgramFolder();
    std::lock_guard lock(m_mutex);
    m_directory = directory;
    m_path = directory + platform::Format("Lang_%d.ini", n);
}

std::string CBaseRessources::GetPath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

std::string CBaseRessources::GetDirectory() const
{
    std::lock_guard lock(m_mutex);
    return m_directory;
}

std::string CBaseRessources::LoadString(uint32_t id, size_t initialSize) const
{
    const std::string path = GetPath();
    if (!path.empty()) {
        if (std::optional<std::string> text = LoadIniString(id, initialSize, path))
            return std::move(*text);
    }
    return LoadStringRes(id);
}

std::string CBaseRessources::LoadStringRes(uint32_t id)
{
    if (const std::optional<std::string_view> text = texts::FindBuiltinText(id))
        return std::string(*text);
    return {};
}

std::optional<std::string> CBaseRessources::LoadIniString(uint32_t id, size_t initialSize, const std::string& path)
{
    const std::string key = platform::Format("%d", static_cast<int>(id));
    // A buffer of fewer than two characters could never show that a value fits.
    size_t size = std::max<size_t>(initialSize, 2);
    std::string value;
    for (;;) {
        value = platform::GetPrivateProfileString("CHAINES", key, g_IniAbsent, size, path);
        if (value.size() != size - 1)
            break;
        size *= 2;
    }
    if (value == g_IniAbsent)
        return std::nullopt;
    return ApplyEscapes(value);
}

std::string CBaseRessources::LoadPictureFile(const char* section, uint32_t id) const
{
    const std::string path = GetPath();
    if (path.empty())
        return {};
    const std::string value = platform::GetPrivateProfileString(section,
        platform::Format("%d", static_cast<int>(id)), g_IniAbsent, kPictureBuffer, path);
    if (value.size() == kPictureBuffer - 1 || value == g_IniAbsent || value.empty())
        return {};
    // The name is Windows-1252 text that may use either separator.
    std::string name = platform::Cp1252ToUtf8(value);
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string file = platform::ResolvePath(platform::JoinPath(GetDirectory(), name));
    return platform::FileExists(file) ? file : std::string();
}

std::string CBaseRessources::LoadBitmap(uint32_t id) const
{
    return LoadPictureFile("IMAGES", id);
}

std::string CBaseRessources::LoadIcon(uint32_t id) const
{
    return LoadPictureFile("ICONES", id);
}
