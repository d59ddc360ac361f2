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

// Key id of section "CHAINES", whole, with its escapes applied; nothing when
// absent or when it holds the absent marker.
std::optional<std::string> Texte(const platform::ProfileFile& fichier, uint32_t id)
{
    const std::optional<std::string> value = fichier.Find("CHAINES", platform::Format("%d", static_cast<int>(id)));
    if (!value || *value == g_IniAbsent)
        return std::nullopt;
    return ApplyEscapes(*value);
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
    m_fichier.reset();
}

std::shared_ptr<const platform::ProfileFile> CBaseRessources::Fichier() const
{
    // Read on the first text asked for, by whichever thread asks; the others
    // wait for it here, then share it.
    std::lock_guard lock(m_mutex);
    if (!m_fichier)
        m_fichier = m_path.empty() ? std::make_shared<const platform::ProfileFile>()
                                   : std::make_shared<const platform::ProfileFile>(m_path);
    return m_fichier;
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

std::string CBaseRessources::LoadString(uint32_t id) const
{
    if (std::optional<std::string> text = Texte(*Fichier(), id))
        return std::move(*text);
    return LoadStringRes(id);
}

std::string CBaseRessources::LoadStringRes(uint32_t id)
{
    if (const std::optional<std::string_view> text = texts::FindBuiltinText(id))
        return std::string(*text);
    return {};
}

std::optional<std::string> CBaseRessources::LoadIniString(uint32_t id, const std::string& path)
{
    return Texte(platform::ProfileFile(path), id);
}

std::string CBaseRessources::LoadPictureFile(const char* section, uint32_t id) const
{
    const std::optional<std::string> value = Fichier()->Find(section, platform::Format("%d", static_cast<int>(id)));
    if (!value || value->size() >= kPictureBuffer - 1 || *value == g_IniAbsent || value->empty())
        return {};
    // The name is Windows-1252 text that may use either separator.
    std::string name = platform::Cp1252ToUtf8(*value);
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
