#pragma once
// Common base of the catalogue's and the project's devices (base module and
// extensions): an owning object list, a device type and the texts that
// describe the device to the user; and the coherence warning value type.
// Texts are Windows-1252 bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/BaseGestObjet.h"

// A fixed text field of a description record: its bytes up to the first NUL.
inline std::string DevFixedText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// Copies text into a fixed text field, always leaving room for the NUL.
inline void DevCopyFixed(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Copies bytes from to to (both included) of one description record onto
// another of the same kind.
template <class Desc>
void DevCopyRange(Desc& destination, const Desc& source, size_t from, size_t to)
{
    auto* d = reinterpret_cast<uint8_t*>(&destination);
    const auto* s = reinterpret_cast<const uint8_t*>(&source);
    std::memcpy(d + from, s + from, to - from + 1);
}

class CDevBase : public CBaseGestObjet {
public:
    CDevBase();
    ~CDevBase() override;

    uint32_t GetType() const { return m_nTypeDevice; }
    void SetType(uint32_t type) { m_nTypeDevice = type; }

    // Empties this list (deleting owned objects), takes the other's
    // auto-delete flag and device type, then all its texts.
    void CopyBase(const CDevBase& other);
    // CopyBase when other is a device; nothing otherwise.
    void Copy(CBaseObjet* other) override;
    // The texts of another device; the label only when withLabel is set.
    virtual void CopyTextes(const CDevBase& other, bool withLabel);

    const std::string& GetLibelle() const { return m_Libelle; }
    const std::string& GetCommentaire() const { return m_Commentaire; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetTexteEntrees() const { return m_TexteEntrees; }
    const std::string& GetTexteSorties() const { return m_TexteSorties; }
    void SetLibelle(std::string text) { m_Libelle = std::move(text); }
    void SetCommentaire(std::string text) { m_Commentaire = std::move(text); }
    void SetDescription(std::string text) { m_Description = std::move(text); }
    void SetTexteEntrees(std::string text) { m_TexteEntrees = std::move(text); }
    void SetTexteSorties(std::string text) { m_TexteSorties = std::move(text); }
    void SetCaracteristiques(std::string first, std::string second)
    {
        m_Caracteristique1 = std::move(first);
        m_Caracteristique2 = std::move(second);
    }

    // With the flag: both characteristic lines joined by " + " (or the
    // non-empty one alone); without: the description line.
    std::string GetCaracteristiques(bool flag) const;
    // The first characteristic line with the flag, else the second.
    const std::string& GetCaracteristique(bool flag) const;
    // The inputs part (entrees set) or the outputs part of the description
    // line ("6 ENTRÉES 4 SORTIES RELAIS"): the outputs part starts at the
    // line's second word that begins with a digit; a line without one is
    // all inputs.
    std::string GetTexteES(bool entrees) const;
    // True when the label, the first characteristic line or the description
    // line is empty.
    bool IsTextesIncomplets() const;
    // Line index (from 0) of the inputs text (inputs set) or of the outputs
    // text, trimmed; empty when there is no such line.
    std::string GetLigneES(bool inputs, int index) const;

    // The parameter summary shown in the module configuration picture.
    virtual std::string GetParamText() const;
    // Copies the catalogue fields from another device of the same class.
    virtual void CopyFrom(const CDevBase& /*other*/) {}
    // The device's 16-bit code and its name (catalogue reference).
    virtual uint16_t GetCode() const = 0;
    virtual std::string GetNom() const = 0;

protected:
    uint32_t m_nTypeDevice = 0;
    std::string m_Libelle;
    std::string m_Description;
    std::string m_TexteEntrees;
    std::string m_TexteSorties;
    std::string m_Caracteristique1;
    std::string m_Caracteristique2;
    std::string m_Commentaire;
};

// One coherence warning of the program: its message, a location (0xFFFF for
// none; for the ladder, column in the high byte and row in the low byte) and
// two bytes (element key and element number).
class CWarning {
public:
    CWarning() { Reset(); }
    virtual ~CWarning() = default;
    void Reset()
    {
        m_nPosition = 0xFFFF;
        m_nCle = 0;
        m_nNumero = 0;
    }

    std::string m_Message;
    uint16_t m_nPosition = 0xFFFF;
    uint8_t m_nCle = 0;
    uint8_t m_nNumero = 0;
};
