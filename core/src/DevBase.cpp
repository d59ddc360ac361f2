/*
 * Keeps the descriptive texts of a device and copies them from one device to another. A device is
 * also a list of objects, so a full copy first empties that list, then takes over the ownership
 * flag, the device type and the texts. Copy filters the argument before CopyBase does the work,
 * and CopyTextes can be used alone when only the wording is shared. The text getters return the
 * stored strings or cut pieces out of them on demand.
 */
#include "core/DevBase.h"

#include "core/DevTextes.h"
#include "core/LangString.h"

CDevBase::CDevBase() = default;

CDevBase::~CDevBase() = default;

void CDevBase::CopyBase(const CDevBase& other)
{
    // The old flag must decide the fate of the old contents: owned objects are deleted, borrowed
    // ones only unlinked. Taking the other device's flag first could leak the former or delete the
    // latter.
    if (IsAutoDelete()) {
        DeleteAll();
    } else {
        RemoveAll();
    }
    SetAutoDelete(other.IsAutoDelete());
    m_nTypeDevice = other.m_nTypeDevice;
    CopyTextes(other, true);
}

void CDevBase::Copy(CBaseObjet* other)
{
    // Another kind of object, or null, leaves the device unchanged. The self test matters because
    // CopyBase empties the destination first.
    if (auto* device = dynamic_cast<CDevBase*>(other); device && device != this) {
        CopyBase(*device);
    }
}

void CDevBase::CopyTextes(const CDevBase& other, bool withLabel)
{
    if (withLabel) {
        m_Libelle = other.m_Libelle;
    }
    m_Description = other.m_Description;
    m_TexteEntrees = other.m_TexteEntrees;
    m_TexteSorties = other.m_TexteSorties;
    m_Caracteristique1 = other.m_Caracteristique1;
    m_Caracteristique2 = other.m_Caracteristique2;
    m_Commentaire = other.m_Commentaire;
}

// Without the flag the description is returned. With it, the two characteristics are joined by " +
// ", and an empty one is dropped together with the separator.
std::string CDevBase::GetCaracteristiques(bool flag) const
{
    if (!flag) {
        return m_Description;
    }
    if (m_Caracteristique1.empty()) {
        return m_Caracteristique2;
    }
    if (m_Caracteristique2.empty()) {
        return m_Caracteristique1;
    }
    return m_Caracteristique1 + " + " + m_Caracteristique2;
}

const std::string& CDevBase::GetCaracteristique(bool flag) const
{
    return flag ? m_Caracteristique1 : m_Caracteristique2;
}

// Cuts the description where the second word starting with a digit begins. "8 DI 4 DO" is cut at
// index 5, giving "8 DI" for the inputs and "4 DO" for the outputs. With fewer than two such words
// the inputs get the whole line and the outputs nothing.
std::string CDevBase::GetTexteES(bool entrees) const
{
    const std::string& ligne = m_Description;
    size_t coupure = std::string::npos;
    int nombres = 0;
    for (size_t i = 0; i < ligne.size(); ++i) {
        const bool debutMot = i == 0 || ligne[i - 1] == ' ';
        if (debutMot && ligne[i] >= '0' && ligne[i] <= '9' && ++nombres == 2) {
            coupure = i;
            break;
        }
    }
    const auto rogner = [](std::string texte) {
        while (!texte.empty() && texte.back() == ' ')
            texte.pop_back();
        return texte;
    };
    if (coupure == std::string::npos)
        return entrees ? ligne : std::string();
    return entrees ? rogner(ligne.substr(0, coupure)) : ligne.substr(coupure);
}

// The second characteristic may be empty; Load reports the devices for which this is true.
bool CDevBase::IsTextesIncomplets() const
{
    return m_Libelle.empty() || m_Caracteristique1.empty() || m_Description.empty();
}

// Lines count from 0 and come back trimmed. In "A\n B \nC", index 1 starts at offset 2, ends
// before offset 5 and gives "B". A negative index, an index past the end and a blank line all give
// an empty string.
std::string CDevBase::GetLigneES(bool inputs, int index) const
{
    const std::string& text = inputs ? m_TexteEntrees : m_TexteSorties;
    if (index < 0) {
        return {};
    }
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            return {};
        }
        start = nl + 1;
    }
    if (start >= text.size()) {
        return {};
    }
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos) {
        return {};
    }
    size_t b = line.find_last_not_of(" \t\r");
    return line.substr(a, b - a + 1);
}

std::string CDevBase::GetParamText() const
{
    return LoadLangString(TXT_PAS_DE_PARAMETRES);
}
