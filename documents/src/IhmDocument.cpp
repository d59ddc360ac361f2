/*
 * Keeps a document's path, title and modified mark, and carries a save from the choice of a path
 * to the call that writes it.
 */
#include "documents/IhmDocument.h"

#include "documents/IhmDocServices.h"

#include "platform/Text.h"

void CIhmDocument::SetPathName(const std::string& path)
{
    m_strPathName = path;
    const size_t slash = path.find_last_of('/');
    // The title is one of the document's texts (Windows-1252); the path is
    // the system's (UTF-8).
    m_strTitle = platform::Utf8ToCp1252(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool CIhmDocument::OnNewDocument()
{
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

std::string CIhmDocument::AskSavePath() const
{
    const auto& ask = IhmDocServices().askSavePath;
    return ask ? ask(*this) : std::string();
}

bool CIhmDocument::DoSave(const std::string& path)
{
    std::string target = path;
    if (target.empty()) {
        target = AskSavePath();
        if (target.empty()) {
            return false;
        }
    }
    if (!OnSaveDocument(target)) {
        return false;
    }
    // Reached after a successful write, so a failed save under a new name leaves path and title
    // alone.
    SetPathName(target);
    return true;
}

bool CIhmDocument::DoFileSave()
{
    // An empty path, as OnNewDocument leaves it, makes DoSave ask.
    return DoSave(m_strPathName);
}
