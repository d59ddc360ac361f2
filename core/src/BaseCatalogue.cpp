// The catalogue tokenizer and its errors.
#include "core/BaseCatalogue.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// Reads a text catalogue line by line and cuts each line into tokens separated by spaces or tabs.
// Open or SetFile gives the file, ReadLine delivers the next line that still has text once
// comments are removed, and the token methods consume that line from the left. They also check
// whether more tokens should follow, and a mismatch throws CBaseCatalogException with the file
// name and line. The line and token counters are shared by all of them, so tokens must be read in
// order.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Spelled out because the library's isspace depends on the locale and is undefined for negative
// chars, which accented letters can be.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsSpace(text[b])) {
        ++b;
    }
    while (e > b && IsSpace(text[e - 1])) {
        --e;
    }
    return text.substr(b, e - b);
}

} // namespace

// Works on single bytes of code page 1252, independent of the locale; bytes without a capital
// there stay as they are.
std::string UpperCp1252(std::string text)
{
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z') {
            c = static_cast<char>(b - 0x20);
        } else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {
            c = static_cast<char>(b - 0x20);
        } else if (b == 0x9A || b == 0x9C || b == 0x9E) {
            c = static_cast<char>(b - 0x10);
        } else if (b == 0xFF) {
            c = static_cast<char>(0x9F);
        }
    }
    return text;
}

CBaseCatalogException::CBaseCatalogException(int code, int line, std::string text1, std::string text2,
                                             int maximum, std::string fileName)
    : CBaseException(static_cast<uint32_t>(code)),
      m_nCodeErreur(code),
      m_nLigne(line),
      m_strTexte1(std::move(text1)),
      m_strTexte2(std::move(text2)),
      m_nMaximum(maximum),
      m_strFileName(std::move(fileName))
{
}

std::string CBaseCatalogException::GetErrorMessage() const
{
    std::string message;
    // The reader counts lines from 0; whoever mends the file counts them
    // from 1, as an editor shows them.
    const int ligne = m_nLigne + 1;
    switch (m_nCodeErreur) {
    case 0:
        message = FormatLang(IDS_CATAL_CHAINE_INCORRECTE, ligne, m_strTexte1);
        break;
    case 1:
        message = FormatLang(IDS_CATAL_CHAINE_ATTENDUE, ligne, m_strTexte1, m_strTexte2);
        break;
    case 2:
        message = FormatLang(IDS_CATAL_LECTURE_MODULE, m_strTexte1);
        break;
    case 3:
        message = FormatLang(IDS_CATAL_LECTURE_PERF, m_strTexte1);
        break;
    case 4:
        // Returned as it is, without the file name that the other messages carry in front.
        return LoadLangString(IDS_CATAL_VERSION);
    case 5:
        message = FormatLang(IDS_CATAL_REFERENCE, m_strTexte2);
        break;
    case 6:
        message = FormatLang(IDS_CATAL_TROP_LONGUE, m_strTexte1, m_nMaximum);
        break;
    case 7:
        message = LoadLangString(IDS_CATAL_VERSION_FICHIER);
        break;
    // Also takes code -1, thrown when no token had yet been read from the line.
    default:
        message = LoadLangString(IDS_CATAL_INCONNUE);
        break;
    }
    return platform::Format("%s : %s", m_strFileName.c_str(), message.c_str());
}

void CBaseCatalogue::Reset()
{
    // ReadLine adds 1 before use, so the first line is number 0.
    m_nLigne = -1;
    m_nToken = -1;
    m_pFile.reset();
    m_bInComment = false;
}

bool CBaseCatalogue::Open(const std::string& path, CBaseFileException* error)
{
    // Done before opening, so a failed Open leaves no file attached, not even the previous one.
    Reset();
    auto file = std::make_unique<CBaseFile>(false);
    if (!file->Open(path, error)) {
        return false;
    }
    m_pFile = std::move(file);
    return true;
}

void CBaseCatalogue::SetFile(std::unique_ptr<CBaseFile> file)
{
    Reset();
    m_pFile = std::move(file);
}

std::string CBaseCatalogue::FileName() const
{
    return m_pFile ? m_pFile->GetFileName() : std::string();
}

// False means the file has no more lines, yet the last line may come with it: the caller must look
// at line as well. A $ comment may run over several lines; m_bInComment carries it from one to the
// next and across calls.
bool CBaseCatalogue::ReadLine(std::string& line)
{
    for (;;) {
        if (!m_pFile) {
            line.clear();
            m_nToken = -1;
            return false;
        }
        const bool more = m_pFile->ReadLine(line);
        ++m_nLigne;
        if (m_bInComment && line.find('$') == std::string::npos) {
            // Entirely inside a comment: left as read, and skipped.
            if (!more) {
                m_nToken = -1;
                return false;
            }
            continue;
        }
        // Removes each $ pair: "a $b$ c $d" loses "$b$", then everything from the last $, and
        // leaves the comment open for the next line.
        for (;;) {
            const size_t dollar = line.find('$');
            if (dollar == std::string::npos) {
                break;
            }
            if (m_bInComment) {
                // The first $ here closes a comment begun on an earlier line; what follows it is
                // scanned again.
                line.erase(0, dollar + 1);
                m_bInComment = false;
                continue;
            }
            const size_t closing = line.find('$', dollar + 1);
            if (closing != std::string::npos) {
                line.erase(dollar, closing - dollar + 1);
            } else {
                line.erase(dollar);
                m_bInComment = true;
                break;
            }
        }
        // Looked for after the $ comments are gone, so slashes inside one do not cut the line. A $
        // behind slashes still counts as a comment mark.
        const size_t slashes = line.find("//");
        if (slashes != std::string::npos) {
            line.erase(slashes);
        }
        line = Trim(line);
        if (line.empty()) {
            if (!more) {
                m_nToken = -1;
                return false;
            }
            continue;
        }
        // The first token of the new line then gets index 0.
        m_nToken = -1;
        return more;
    }
}

// Returns whether a separator followed the token. "VERSION 1.2" gives "VERSION" and true and
// leaves "1.2"; the next call gives "1.2" and false. The last token is not removed from line, so a
// further call would return it again.
bool CBaseCatalogue::NextToken(std::string& line, std::string& token, bool upper)
{
    size_t sep = 0;
    while (sep < line.size() && !IsBlank(line[sep])) {
        ++sep;
    }
    ++m_nToken;
    const bool found = sep < line.size();
    if (found) {
        token = line.substr(0, sep);
        size_t rest = sep + 1;
        while (rest < line.size() && IsSpace(line[rest])) {
            ++rest;
        }
        line.erase(0, rest);
    } else {
        token = line;
    }
    if (upper) {
        token = UpperCp1252(std::move(token));
    }
    return found;
}

void CBaseCatalogue::ReadToken(std::string& line, std::string& token, bool moreExpected, bool upper)
{
    // Throws both when tokens are missing and when there are too many.
    if (NextToken(line, token, upper) != moreExpected) {
        ThrowBadString(token, m_nToken);
    }
}

// The token is put in capitals before the comparison, so keyword must be given in capitals.
void CBaseCatalogue::ExpectKeyword(const std::string& keyword, bool moreExpected)
{
    std::string token;
    const bool more = NextToken(m_strLigne, token, true);
    if (token != keyword || more != moreExpected) {
        ThrowUnexpected(token, keyword, m_nToken);
    }
}

// Lenient: "12abc" gives 12 and text without leading digits gives 0. Values beyond 32 bits are
// held at the nearest limit.
int32_t CBaseCatalogue::ReadInt(bool moreExpected)
{
    std::string token;
    ReadToken(m_strLigne, token, moreExpected, true);
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    if (end == token.c_str()) {
        return 0;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int32_t>(value);
}

// Expects one line of the form CATALOGUEQ2 DATE x VERSION 1.2 with nothing after it. Either
// pointer may be null; both are written only once the version has passed its checks.
void CBaseCatalogue::ReadHeader(uint16_t* major, uint16_t* minor)
{
    m_nToken = -1;
    ReadLine(m_strLigne);
    ExpectKeyword("CATALOGUEQ2", true);
    ExpectKeyword("DATE", true);
    ReadToken(m_strLigne, m_strDate, true, true);
    ExpectKeyword("VERSION", true);
    std::string version;
    ReadToken(m_strLigne, version, false, true);
    int a = -1;
    int b = -1;
    char extra = 0;
    // The %c catches trailing text: "1.2" fills 2 fields, "1.2a" fills 3 and "1" only 1, so
    // exactly 2 is right.
    const int fields = std::sscanf(version.c_str(), "%d.%d%c", &a, &b, &extra);
    if (fields != 2 || a < 0 || a > 0xFFFF || b < 0 || b > 0xFFFF) {
        ThrowBadString(version, m_nToken);
    }
    if (major != nullptr) {
        *major = static_cast<uint16_t>(a);
    }
    if (minor != nullptr) {
        *minor = static_cast<uint16_t>(b);
    }
}

void CBaseCatalogue::ThrowBadString(const std::string& text, int tokenIndex) const
{
    throw CBaseCatalogException(tokenIndex == -1 ? -1 : 0, m_nLigne, text, {}, 0, FileName());
}

void CBaseCatalogue::ThrowUnexpected(const std::string& read, const std::string& expected, int tokenIndex) const
{
    throw CBaseCatalogException(tokenIndex == -1 ? -1 : 1, m_nLigne, read, expected, 0, FileName());
}

// Passes a maximum of 0, so a text that is too long must be reported through ThrowTooLong instead.
void CBaseCatalogue::Throw(int code, const std::string& text1, const std::string& text2) const
{
    throw CBaseCatalogException(code, m_nLigne, text1, text2, 0, FileName());
}

void CBaseCatalogue::ThrowVersion() const
{
    throw CBaseCatalogException(4, 0, {}, {}, 0, FileName());
}

void CBaseCatalogue::ThrowTooLong(const std::string& text, int maximum) const
{
    throw CBaseCatalogException(6, m_nLigne, text, {}, maximum, FileName());
}

void CBaseCatalogue::ThrowFileVersion() const
{
    throw CBaseCatalogException(7, 0, {}, {}, 0, FileName());
}
