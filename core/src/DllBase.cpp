// Library wrapper base: loading by path, entry checks and version text.
#include "core/DllBase.h"

#include "core/LangString.h"
#include "platform/Text.h"

// Succeeds without loading anything; the derived wrappers load through LoadDll and then bind their
// entries.
bool CDllBase::Load(const std::string&)
{
    return true;
}

void CDllBase::Unload()
{
    if (m_hModule) {
        platform::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

bool CDllBase::ReadVersion(SDllVersion*)
{
    return true;
}

// A null entry means the library cannot serve: it is unloaded here, so one failed check also drops
// the handle for later calls. The message can still name m_Path, because Unload leaves it in
// place.
bool CDllBase::CheckEntry(const void* entry, uint32_t messageId)
{
    if (entry) {
        return true;
    }
    if (m_bReportErrors) {
        MessageBoxLangFormat2(DLL_MSG_ENTREE_MANQUANTE, m_Path, LoadLangString(messageId), platform::MB_ICONERROR);
    }
    Unload();
    return false;
}

void CDllBase::GetVersionText(std::string& text) const
{
    text = platform::Format("%d.%d", int(m_nVersionMajeur), int(m_nVersionMineur));
}

bool CDllBase::LoadDll(const std::string& path)
{
    // The new library is opened before the old one is let go, so a failed load leaves the previous
    // handle and path as they were.
    platform::ModuleHandle module = platform::LoadLibrary(path);
    if (!module) {
        if (m_bReportErrors) {
            MessageBoxLangFormat(DLL_MSG_CHARGEMENT, path, platform::MB_OK);
        }
        return false;
    }
    // A wrapper loaded twice keeps one reference to its library.
    Unload();
    m_hModule = module;
    m_Path = path;
    return true;
}

void CDllBase::SetVersion(const SDllVersion* version)
{
    if (version) {
        m_nVersionMajeur = version->majeur;
        m_nVersionMineur = version->mineur;
    }
}

void CDllBase::GetFileName(std::string& name) const
{
    const size_t slash = m_Path.rfind('/');
    name = slash == std::string::npos ? m_Path : m_Path.substr(slash + 1);
}

void CDllBase::GetFolder(std::string& folder) const
{
    // The slash stays in the result, so folder and file name join back into the path:
    // "/opt/a/b.so" gives "/opt/a/" and "b.so". Without a slash the folder is empty.
    const size_t slash = m_Path.rfind('/');
    folder = slash == std::string::npos ? std::string() : m_Path.substr(0, slash + 1);
}

std::string DllErrorText(const std::string& codeText, uint32_t detailId)
{
    if (detailId == 0) {
        return codeText;
    }
    return codeText + "\n\n" + LoadLangString(detailId);
}
