#pragma once
// Exceptions of the archives. Thrown by value and caught by reference by the
// command that started the work; the message is built from the language
// texts when asked for.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

class CBaseException : public std::exception {
public:
    // Codes of the archives.
    enum : uint32_t {
        kPlusDePlace = 0,         // no room left in the block (write, skip)
        kPasDeMemoire = 1,        // no memory block attached
        kDonneesInattendues = 2,  // read past the end, or data that makes no sense
        kErreurFichier = 3,       // a system error of the file under a file archive
        kDejaSignale = 4,         // a record refused by its reader, which has told the user why
    };

    explicit CBaseException(uint32_t code = 0, std::string detail = {});

    uint32_t GetCode() const { return m_nCode; }
    // Extra words on what went wrong (an object kind, an identifier) for a
    // developer; never part of the user's message. Empty for the plain
    // archive errors.
    const std::string& GetDetail() const { return m_strDetail; }

    // The user's message (Windows-1252): the language text of the code
    // alone, whatever the detail.
    virtual std::string GetErrorMessage() const;
    // The same, cut to fit buffer (at most size - 1 characters and a NUL).
    // helpContext, when given, receives 0. Returns true.
    bool GetErrorMessage(char* buffer, size_t size, uint32_t* helpContext = nullptr) const;

    const char* what() const noexcept override;

protected:
    uint32_t m_nCode = 0;
    std::string m_strDetail;

private:
    mutable std::string m_strWhat;
};

// An error of the file under a file archive: a system call that failed (the
// errno is kept) or the end of the file reached in the middle of a value.
// Its code is kDonneesInattendues for the end of the file, so that callers
// treat a truncated file like a truncated memory block, else kErreurFichier.
class CBaseFileException : public CBaseException {
public:
    enum Cause : int {
        kNone = 0,
        kGeneric = 1,
        kEndOfFile = 14,
    };

    CBaseFileException() : CBaseException(kDonneesInattendues) {}
    CBaseFileException(Cause cause, int sysError, std::string fileName);

    Cause GetCause() const { return m_eCause; }
    int GetSysError() const { return m_nSysError; }
    const std::string& GetFileName() const { return m_strFileName; }

    // End of file: the archive's "unexpected data" text with the file name;
    // a system error: the file name and the system's reason.
    std::string GetErrorMessage() const override;
    using CBaseException::GetErrorMessage;

private:
    Cause m_eCause = kNone;
    int m_nSysError = 0;
    std::string m_strFileName;
};

// Text ids of the archive messages.
enum : uint32_t {
    IDS_BASE_ERR_PLUS_DE_PLACE = 37199,
    IDS_BASE_ERR_PAS_DE_MEMOIRE = 37200,
    IDS_BASE_ERR_DONNEES = 37201,
};

// Copies text into buffer, cut to size - 1 characters and a NUL.
void CopyToBuffer(const std::string& text, char* buffer, size_t size);
