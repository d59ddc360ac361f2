/*
 * Gives the print settings their starting values and moves them to and from a CBaseBuffer.
 * Serialize holds both directions, and the fields follow one another by position alone, so a field
 * added, removed or moved in one half needs the same change in the other. The values of a print
 * job and the chosen printer are not part of the stream.
 */
#include "print/PrintInfo.h"

#include "core/BaseBuffer.h"

#include <cmath>
#include <cstring>

namespace {

// One centimetre.
constexpr double kMargeDefaut = 0.3937007874015748;

uint64_t BitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// The margins are zero in the class, so they are set here; a stored margin that loading refuses
// leaves this value in place.
CIhmPrintInfo::CIhmPrintInfo()
{
    m_nKind = OBJ_PRINT_INFO;
    m_Marges.fill(kMargeDefaut);
}

bool CIhmPrintInfo::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        ar.WriteDWord(m_nFeuillesSupervision);
        ar.WriteDWord(m_nFeuillesEdition);
        for (bool flag : {m_bImprimeEdition, m_bImprimeSupervision, m_bImprimeTableau, m_bFondEdition,
                 m_bFondSupervision})
            ar.WriteBool(flag);
        ar.WriteByte(m_nZoneEdition);
        ar.WriteByte(m_nZoneSupervision);
        ar.WriteBool(m_bTableauTout);
        ar.WriteByte(m_nChoixES);
        ar.WriteByte(m_nChoixTextes);
        ar.WriteByte(m_nChoixAutres);
        // Margins are the eight raw bytes of the double, least significant first.
        for (double marge : m_Marges) {
            const uint64_t bits = BitsOf(marge);
            ar.WriteDWord(static_cast<uint32_t>(bits));
            ar.WriteDWord(static_cast<uint32_t>(bits >> 32));
        }
        for (const std::string& texte : m_Textes)
            ar.WriteString(texte);
        return true;
    }
    // The base class is not called when loading, so the object keeps its own kind and identifier.
    // Fields are assigned as they are read: an exception partway leaves the earlier ones changed.
    ar.Skip(8);
    ar.ReadDWord(m_nFeuillesSupervision);
    ar.ReadDWord(m_nFeuillesEdition);
    for (bool* flag : {&m_bImprimeEdition, &m_bImprimeSupervision, &m_bImprimeTableau, &m_bFondEdition,
             &m_bFondSupervision})
        ar.ReadBool(*flag);
    ar.ReadByte(m_nZoneEdition);
    ar.ReadByte(m_nZoneSupervision);
    ar.ReadBool(m_bTableauTout);
    ar.ReadByte(m_nChoixES);
    ar.ReadByte(m_nChoixTextes);
    ar.ReadByte(m_nChoixAutres);
    for (double& marge : m_Marges) {
        uint32_t low = 0;
        uint32_t high = 0;
        ar.ReadDWord(low);
        ar.ReadDWord(high);
        // The high half is widened before the shift, which 32 bits could not hold. A margin of 1.0
        // is stored as 0, then 0x3FF00000.
        const uint64_t bits = (uint64_t(high) << 32) | low;
        double lue = 0;
        std::memcpy(&lue, &bits, sizeof lue);
        // A margin no page could have (not a number, negative, or wider
        // than kMargeMax inches) keeps the margin in force.
        if (std::isfinite(lue) && lue >= 0 && lue <= kMargeMax)
            marge = lue;
    }
    for (std::string& texte : m_Textes) {
        // Read into a local first, so a refused text is still consumed and the next one is read
        // from its own start.
        std::string lu;
        ar.ReadString(lu);
        if (lu.size() <= kTexteMax)
            texte = std::move(lu);
    }
    return true;
}
