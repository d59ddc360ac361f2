// Archive exceptions and their messages.
#include "core/BaseException.h"

#include <cstring>

#include "core/LangString.h"

void CopyToBuffer(const std::string& text, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) {
        return;
    }
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

CBaseException::CBaseException(uint32_t code, std::string detail)
    : m_nCode(code), m_strDetail(std::move(detail))
{
}

std::string CBaseException::GetErrorMessage() const
{
    std::string text;
    switch (m_nCode) {
    case kPlusDePlace:
        text = LoadLangString(IDS_BASE_ERR_PLUS_DE_PLACE);
        break;
    case kPasDeMemoire:
        text = LoadLangString(IDS_BASE_ERR_PAS_DE_MEMOIRE);
        break;
    case kDonneesInattendues:
        text = LoadLangString(IDS_BASE_ERR_DONNEES);
        break;
    default:
        break;
    }
    // The detail is the thrower's own words, in no language file: it stays
    // out of what the user reads.
    return text;
}

bool CBaseException::GetErrorMessage(char* buffer, size_t size, uint32_t* helpContext) const
{
    if (helpContext != nullptr) {
        *helpContext = 0;
    }
    CopyToBuffer(GetErrorMessage(), buffer, size);
    return true;
}

const char* CBaseException::what() const noexcept
{
    try {
        m_strWhat = GetErrorMessage();
    } catch (...) {
        m_strWhat.clear();
    }
    return m_strWhat.c_str();
}

CBaseFileException::CBaseFileException(Cause cause, int sysError, std::string fileName)
    : CBaseException(cause == kEndOfFile ? kDonneesInattendues : kErreurFichier),
      m_eCause(cause),
      m_nSysError(sysError),
      m_strFileName(std::move(fileName))
{
}

std::string CBaseFileException::GetErrorMessage() const
{
    std::string reason;
    if (m_eCause == kEndOfFile || m_nSysError == 0) {
        reason = CBaseException::GetErrorMessage();
    } else {
        reason = std::strerror(m_nSysError);
    }
    return m_strFileName.empty() ? reason : m_strFileName + " : " + reason;
}
