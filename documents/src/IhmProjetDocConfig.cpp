// The program configuration: the program header's texts, version, cycle and
// options, the title, the summer-time rule, the date format and the
// communication extension's link settings, edited as one undoable step.
#include <cstring>

#include "IhmTextes.h"
#include "blocks/FctGraphe.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"

namespace {

enum : uint32_t {
    IDS_UNDO_PROPRIETES = 39020,
    IDS_PERIODE_MODIFIEE = 36170,
};

// Header byte 204: bit 0 protected, bit 4 set when the second option is off.
constexpr uint8_t kProtege = 0x01;
constexpr uint8_t kSecondeOptionInactive = 0x10;
// The shift written once the rule has been set here.
constexpr uint8_t kDecalageHeureEte = 60;

std::string LireTexte(const uint8_t* octets, size_t n)
{
    return DevFixedText(reinterpret_cast<const char*>(octets), n);
}

// The whole field may hold text: a 24-character name has no NUL of its own.
void EcrireTexte(uint8_t* octets, size_t n, const std::string& texte)
{
    // The zero fill ends a shorter text with NULs and wipes the previous one. A longer text is
    // cut: 30 characters given for a 24-byte field keep the first 24.
    std::memset(octets, 0, n);
    std::memcpy(octets, texte.data(), std::min(n, texte.size()));
}

} // namespace

bool SIhmConfigProgramme::operator==(const SIhmConfigProgramme& o) const
{
    return nom == o.nom && texte == o.texte && versionMajeure == o.versionMajeure &&
           versionMineure == o.versionMineure && multiplicateur == o.multiplicateur && option212 == o.option212 &&
           option214 == o.option214 && protege == o.protege && secondeOption == o.secondeOption &&
           titre == o.titre && heureEteActive == o.heureEteActive && debutMois == o.debutMois &&
           debutSemaine == o.debutSemaine && finMois == o.finMois && finSemaine == o.finSemaine &&
           formatDate == o.formatDate && avecExtension == o.avecExtension &&
           std::memcmp(&extension, &o.extension, sizeof(extension)) == 0;
}

// The graph must exist. Without a header, the fields read from it keep the values the caller's
// config came with.
void CIhmProjetDoc::GetConfigProgramme(SIhmConfigProgramme& config) const
{
    if (const SFctEntete* entete = m_pGraphe->GetEntete()) {
        const uint8_t* o = entete->octets.data();
        config.nom = LireTexte(o + 160, 24);
        config.texte = LireTexte(o + 128, 32);
        config.versionMajeure = o[184];
        config.versionMineure = o[185];
        // Low byte first: 0x2C at 210 and 0x01 at 211 give 300.
        config.multiplicateur = static_cast<uint16_t>(o[210] | (o[211] << 8));
        config.option212 = o[212];
        config.option214 = o[214];
        config.protege = (o[204] & kProtege) != 0;
        // The stored bit is inverted: a byte of 0x11 reads as protected with the second option
        // off.
        config.secondeOption = (o[204] & kSecondeOptionInactive) == 0;
        config.formatDate = o[215];
    }
    config.titre = m_strTitre;
    // Reading starts at index 1 because index 0 holds the shift, which the configuration does not
    // carry.
    config.heureEteActive = m_HeureEte[1];
    config.debutMois = m_HeureEte[2];
    config.debutSemaine = m_HeureEte[3];
    config.finMois = m_HeureEte[4];
    config.finSemaine = m_HeureEte[5];
    const CDevExtension* extension = m_pModule ? m_pModule->GetExtension(2) : nullptr;
    config.avecExtension = extension != nullptr;
    if (extension) {
        config.extension = extension->GetLiaison();
    }
}

// Writes back what GetConfigProgramme reads, at the same offsets. The link settings reach only the
// extension object here; the caller runs UpdateEnteteModule afterwards to copy them into the
// header.
void CIhmProjetDoc::ApplyConfigProgramme(const SIhmConfigProgramme& config)
{
    if (SFctEntete* entete = m_pGraphe->GetEntete()) {
        uint8_t* o = entete->octets.data();
        EcrireTexte(o + 160, 24, config.nom);
        EcrireTexte(o + 128, 32, config.texte);
        o[184] = config.versionMajeure;
        o[185] = config.versionMineure;
        o[210] = static_cast<uint8_t>(config.multiplicateur);
        o[211] = static_cast<uint8_t>(config.multiplicateur >> 8);
        o[212] = config.option212;
        o[214] = config.option214;
        // The byte is rebuilt from these two options alone, its other bits becoming zero:
        // unprotected with the second option off gives 0x10.
        o[204] = static_cast<uint8_t>((config.protege ? kProtege : 0) |
                                      (config.secondeOption ? 0 : kSecondeOptionInactive));
    }
    m_strTitre = config.titre;
    SetFormatDate(config.formatDate);
    // When the module's m_bHorloge is false, all six bytes stay as they were, whatever the
    // configuration holds.
    if (m_pModule && m_pModule->m_bHorloge) {
        m_HeureEte = {kDecalageHeureEte, config.heureEteActive, config.debutMois,
                      config.debutSemaine, config.finMois, config.finSemaine};
    }
    // Both conditions matter: avecExtension tells that the configuration was filled from a real
    // extension, so its settings hold something to copy.
    if (CDevExtension* extension = m_pModule ? m_pModule->GetExtension(2) : nullptr;
        extension && config.avecExtension) {
        extension->GetLiaison() = config.extension;
    }
}

void CIhmProjetDoc::OnConfigurationProgramme()
{
    const auto& sheet = IhmDocServices().runConfigSheet;
    SIhmConfigProgramme avant;
    GetConfigProgramme(avant);
    SIhmConfigProgramme config = avant;
    // The sheet edits a copy. A missing hook, a refused sheet or an unchanged copy leaves the
    // document alone and adds no undo step.
    if (!sheet || !sheet(*this, config) || config == avant) {
        return;
    }
    // Taken before anything is applied, so that undo brings back the old values.
    SaveUndo(IDS_UNDO_PROPRIETES, false);
    // The message only informs: the new multiplier is applied whatever the answer.
    if (config.multiplicateur != avant.multiplicateur && m_nLangage == FCT_LANGAGE_FBD) {
        MessageBoxLang(IDS_PERIODE_MODIFIEE, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    ApplyConfigProgramme(config);
    // The extension's link settings travel in the program header too.
    UpdateEnteteModule();
    OnDocModifie(0);
}
