/*
 * Gives a ladder connection its stored form, finds the bitmaps for variable letters and counts the
 * instances of each function type. A link record names its two ends by block number and pin, so it
 * holds no pointers and can be tied again after a load.
 */
#include "blocks/FctLien.h"

#include "blocks/FctGraphe.h"
#include "core/BaseBuffer.h"

CFctLien::CFctLien()
{
    m_nKind = OBJ_FCT_LIEN;
}

bool CFctLien::Serialize(CBaseBuffer& ar)
{
    CBaseObjet::Serialize(ar);
    if (ar.IsStoring()) {
        // Seven bytes follow the base data, and the read below must keep the same order and
        // widths. The link kind is cut to one byte.
        ar.WriteWord(m_nSource);
        ar.WriteByte(m_nPinSource);
        ar.WriteByte(static_cast<uint8_t>(m_nKindLien));
        ar.WriteWord(m_nDestination);
        ar.WriteByte(m_nEntree);
        return true;
    }
    uint8_t kind = 0;
    ar.ReadWord(m_nSource);
    ar.ReadByte(m_nPinSource);
    ar.ReadByte(kind);
    m_nKindLien = kind;
    ar.ReadWord(m_nDestination);
    ar.ReadByte(m_nEntree);
    return true;
}

void CFctGroupe::ForEachBloc(IFctVisiteur* visiteur)
{
    if (m_pGraphe != nullptr) {
        m_pGraphe->ForEachBlocType(visiteur, m_nType);
    }
}

uint32_t CFctGroupe::GetBitmapId(int colonne) const
{
    return GetBitmapLettre(m_nLettre, colonne);
}

uint32_t GetBitmapLettre(uint32_t lettre, int colonne)
{
    struct SLigne {
        uint32_t lettre;
        uint32_t ids[4];
    };
    static constexpr SLigne kTable[] = {
        {'I', {429, 426, 426, 427}}, {'Q', {430, 432, 432, 431}}, {'Z', {451, 453, 453, 452}},
        {'W', {457, 459, 459, 458}}, {'A', {439, 441, 441, 440}}, {'M', {448, 450, 450, 449}},
        {'T', {436, 438, 438, 437}}, {'C', {433, 435, 435, 434}}, {'K', {504, 506, 506, 505}},
        {'X', {442, 444, 444, 443}}, {'L', {454, 456, 456, 455}}, {'H', {445, 447, 447, 446}},
        {'V', {1050, 1051, 1051, 1050}},
    };
    // Checked before the table is indexed; 'Q' with column 3 gives 431, while column 4 or an
    // unlisted letter gives 460.
    if (colonne < 0 || colonne > 3) {
        return 460;
    }
    for (const SLigne& ligne : kTable) {
        if (ligne.lettre == lettre) {
            return ligne.ids[colonne];
        }
    }
    return 460;
}

CFctInfo::CFctInfo(uint16_t type) : m_nType(type)
{
}

int CFctInfo::AddInstance()
{
    // The instance is counted even when refused: with a maximum of 2, the third call returns 0 and
    // leaves the count at 3.
    ++m_nCount;
    if (m_nMode == FCT_INFO_LIBRE) {
        return 1;
    }
    if (m_nMode == FCT_INFO_LIMITE) {
        return m_nCount <= m_nMaximum ? 1 : 0;
    }
    return 0;
}

void CFctInfo::RemoveInstance()
{
    if (m_nCount > 0) {
        --m_nCount;
    }
}

void CFctInfo::Reset()
{
    m_nCount = 0;
    m_nMaximum = 0;
    m_Proprietes.clear();
}
