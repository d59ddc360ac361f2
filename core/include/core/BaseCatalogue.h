#pragma once
// The tokenizer shared by the readers of the keyword text catalogues, and the
// exception that reports a catalogue error with its file and line.
#include <cstdint>
#include <memory>
#include <string>

#include "core/BaseException.h"
#include "core/BaseFile.h"

// A catalogue error. The message is built when asked for, from the language
// texts of its code, and prefixed with the file name (but for code 4).
class CBaseCatalogException : public CBaseException {
public:
    CBaseCatalogException(int code, int line, std::string text1, std::string text2, int maximum,
                          std::string fileName);

    int GetCodeErreur() const { return m_nCodeErreur; }
    int GetLigne() const { return m_nLigne; }
    const std::string& GetTexte1() const { return m_strTexte1; }
    const std::string& GetTexte2() const { return m_strTexte2; }
    int GetMaximum() const { return m_nMaximum; }
    const std::string& GetFileName() const { return m_strFileName; }

    std::string GetErrorMessage() const override;
    using CBaseException::GetErrorMessage;

private:
    int m_nCodeErreur;
    int m_nLigne;
    std::string m_strTexte1;
    std::string m_strTexte2;
    int m_nMaximum;
    std::string m_strFileName;
};

// Text ids of the catalogue errors.
enum : uint32_t {
    IDS_CATAL_CHAINE_INCORRECTE = 37158,
    IDS_CATAL_CHAINE_ATTENDUE = 37159,
    IDS_CATAL_LECTURE_MODULE = 37160,
    IDS_CATAL_LECTURE_PERF = 37161,
    IDS_CATAL_VERSION = 37166,
    IDS_CATAL_REFERENCE = 37219,
    IDS_CATAL_TROP_LONGUE = 37220,
    IDS_CATAL_VERSION_FICHIER = 37549,
    IDS_CATAL_INCONNUE = 38051,
};

// Reads meaningful lines of a catalogue file ('$' to '$' comments, possibly
// over several lines, and "//" to the end of the line removed; blanks
// trimmed; empty lines skipped), cuts them into tokens and reads the header
// line. Every problem is thrown as CBaseCatalogException. The comment state
// belongs to the reader and is reset with each file, so that a file ending
// inside a comment does not swallow the start of the next one.
class CBaseCatalogue {
public:
    CBaseCatalogue() = default;
    virtual ~CBaseCatalogue() = default;

    // Line number -1, token index -1, no file (the previous one is closed),
    // outside a comment.
    void Reset();
    // Opens path for reading as the catalogue file, after Reset. False with
    // error filled when it cannot be opened.
    bool Open(const std::string& path, CBaseFileException* error = nullptr);
    // Takes file as the catalogue file, after Reset.
    void SetFile(std::unique_ptr<CBaseFile> file);
    CBaseFile* GetFile() const { return m_pFile.get(); }

    // The next meaningful line. Returns whether another physical line
    // follows (false when the line returned is the file's last, or when the
    // file ended while lines were skipped). Can throw CBaseFileException.
    bool ReadLine(std::string& line);
    // The token is the text before the first blank or tab; line keeps the
    // rest after that separator, left-trimmed. Without a separator the token
    // is the whole line and line is unchanged. Returns whether a separator
    // was found.
    bool NextToken(std::string& line, std::string& token, bool upper);
    // NextToken; error 0 when its result differs from moreExpected.
    void ReadToken(std::string& line, std::string& token, bool moreExpected, bool upper);
    // The next token of the current line, upper-cased, must equal keyword
    // with the more-text result equal to moreExpected; else error 1.
    void ExpectKeyword(const std::string& keyword, bool moreExpected);
    // The next token of the current line as a "%d" number; a token that is
    // not a number gives 0.
    int32_t ReadInt(bool moreExpected);
    // Reads the header line "CATALOGUEQ2 DATE <date> VERSION <major>.<minor>"
    // (keywords in any case; the version must be the last token and be two
    // numbers of 0 to 65535, else error 0). Either pointer may be null.
    void ReadHeader(uint16_t* major, uint16_t* minor);

    [[noreturn]] void ThrowBadString(const std::string& text, int tokenIndex) const;
    [[noreturn]] void ThrowUnexpected(const std::string& read, const std::string& expected, int tokenIndex) const;
    [[noreturn]] void Throw(int code, const std::string& text1, const std::string& text2) const;
    [[noreturn]] void ThrowVersion() const;
    [[noreturn]] void ThrowTooLong(const std::string& text, int maximum) const;
    [[noreturn]] void ThrowFileVersion() const;

    std::string& GetLigneCourante() { return m_strLigne; }
    int GetTokenIndex() const { return m_nToken; }
    int GetNumeroLigne() const { return m_nLigne; }
    const std::string& GetDate() const { return m_strDate; }
    uint16_t GetVersionMajeure() const { return m_nVersionMajeure; }
    uint16_t GetVersionMineure() const { return m_nVersionMineure; }
    bool IsInComment() const { return m_bInComment; }

protected:
    std::string m_strLigne;          // the line being tokenized
    int m_nToken = -1;               // tokens taken from the current line, from -1
    int m_nLigne = -1;               // physical lines read, -1 before the first
    std::string m_strDate;           // the DATE value of the header
    uint16_t m_nVersionMajeure = 255; // kept by the derived readers
    uint16_t m_nVersionMineure = 255;

private:
    std::string FileName() const;

    std::unique_ptr<CBaseFile> m_pFile;
    bool m_bInComment = false;
};

// Upper-cases Windows-1252 text, accented letters included.
std::string UpperCp1252(std::string text);
