// Stored id lists.
#include "core/BaseSerialiseList.h"

#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"

// An object built this way writes the identifiers of a live list. The pointer is borrowed, so the
// list must outlive this object; the default constructor leaves the object to be filled by
// Serialize from a buffer.
CBaseSerialiseList::CBaseSerialiseList(const CBaseGestObjet* list, uint32_t ownerId)
    : m_pList(list), m_nOwnerId(ownerId)
{
    m_nKind = OBJ_SERIALISE_LIST;
}

CBaseSerialiseList::CBaseSerialiseList()
{
    m_nKind = OBJ_SERIALISE_LIST;
}

size_t CBaseSerialiseList::GetCount() const
{
    return m_pList ? m_pList->GetCount() : m_Ids.size();
}

// Objects come from the live list only. After a load there are just identifiers, so the result is
// empty even when GetCount is not 0.
std::vector<CBaseObjet*> CBaseSerialiseList::GetObjets() const
{
    std::vector<CBaseObjet*> out;
    if (m_pList != nullptr) {
        for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
            out.push_back(CBaseGestObjet::GetNext(pos));
        }
    }
    return out;
}

bool CBaseSerialiseList::Serialize(CBaseBuffer& ar)
{
    CBaseObjet::Serialize(ar);
    if (ar.IsStoring()) {
        const size_t count = GetCount();
        // The count is stored in 16 bits: 65536 would be written as 0 and the identifiers after it
        // would be misread.
        if (count > 0xFFFF) {
            CBaseBuffer::ThrowError(CBaseException::kPlusDePlace, "plus de 65535 objets");
        }
        ar.WriteDWord(m_nOwnerId);
        ar.WriteWord(static_cast<uint16_t>(count));
        if (m_pList != nullptr) {
            for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
                ar.WriteDWord(CBaseGestObjet::GetNext(pos)->GetId());
            }
        } else {
            for (uint32_t id : m_Ids) {
                ar.WriteDWord(id);
            }
        }
    } else {
        ReadIds(ar, m_nOwnerId, m_Ids);
    }
    return true;
}

// Takes the fields in the order Serialize writes them: owner, 16-bit count, identifiers. A change
// to one side must be made to the other. Whatever ids held before is dropped.
void CBaseSerialiseList::ReadIds(CBaseBuffer& ar, uint32_t& ownerId, std::vector<uint32_t>& ids)
{
    ar.ReadDWord(ownerId);
    uint16_t count = 0;
    ar.ReadWord(count);
    ids.clear();
    ids.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        ar.ReadDWord(id);
        ids.push_back(id);
    }
}
