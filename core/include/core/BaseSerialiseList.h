#pragma once
// A stored list of object ids: how a manager writes which objects it holds,
// and how the loader learns it back.
#include <cstdint>
#include <vector>

#include "core/BaseObjet.h"

class CBaseGestObjet;

// Record: kind OBJ_SERIALISE_LIST, own id, owner id, a 16-bit count, then
// one id per object in list order (all little-endian dwords but the count).
class CBaseSerialiseList : public CBaseObjet {
public:
    // Writing form: refers to the manager's list without owning it.
    CBaseSerialiseList(const CBaseGestObjet* list, uint32_t ownerId);
    // Reading form: an empty list of stored ids.
    CBaseSerialiseList();

    // Storing: kind, own id, owner id, count, ids. Loading: owner id, count
    // and that many ids. A list of more than 65,535 objects cannot be stored
    // and throws. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // The loading half after kind and own id: owner id, count and that many
    // ids, which replace those in ids. Can throw CBaseException.
    static void ReadIds(CBaseBuffer& ar, uint32_t& ownerId, std::vector<uint32_t>& ids);

    uint32_t GetOwnerId() const { return m_nOwnerId; }
    size_t GetCount() const;
    // Reading form: the ids read. Writing form: empty.
    const std::vector<uint32_t>& GetStoredIds() const { return m_Ids; }
    // Writing form: the objects referred to, in order. Reading form: empty.
    std::vector<CBaseObjet*> GetObjets() const;

private:
    const CBaseGestObjet* m_pList = nullptr;
    std::vector<uint32_t> m_Ids;
    uint32_t m_nOwnerId = 0;
};
