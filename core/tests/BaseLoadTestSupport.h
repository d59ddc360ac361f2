#pragma once
// Helpers of the object-stream tests: writing a stream through the size pass
// and a real pass, and deleting whatever a load left alive.
#include <functional>
#include <vector>

#include "BaseTestSupport.h"

namespace basetest {

// Writes through the size pass, then into a block of exactly that size; the
// real pass must fill it exactly.
inline std::vector<uint8_t> StoreStream(const std::function<void(CBaseBuffer&)>& write,
                                        uint32_t medium = MEDIUM_PRESSE_PAPIER)
{
    CBaseBufferTaille size(medium);
    write(size);
    std::vector<uint8_t> bytes(size.GetTaille());
    CBaseBuffer ar(true, medium);
    ar.SetBuffer(bytes.data(), bytes.size());
    write(ar);
    EXPECT_EQ(ar.GetOffset(), size.GetTaille()) << "size pass and real pass differ";
    EXPECT_TRUE(ar.IsEnd());
    return bytes;
}

// Deletes every object born after firstNewId - 1 (subscriber lists go with
// the objects they belong to). Managers made by the loader do not own.
inline void DeleteObjectsFrom(uint32_t firstNewId)
{
    std::vector<uint32_t> ids;
    g_MapObjets.ForEachEntry([&](uint32_t id, CBaseObjet*) {
        if (id >= firstNewId) {
            ids.push_back(id);
        }
    });
    for (uint32_t id : ids) {
        CBaseObjet* object = FindObjet(id);
        if (object != nullptr && dynamic_cast<CBaseListAbonne*>(object) == nullptr) {
            delete object;
        }
    }
}

// A view manager of the open document.
class CFakeVue : public CBaseGestObjet {
public:
    explicit CFakeVue(uint32_t kind) : CBaseGestObjet(false) { m_nKind = kind; }
    void AfterLoad(CBaseBuffer&) override { Journal().push_back("afterload vue"); }
};

class CFakeDocument : public CBaseDocContext {
public:
    CBaseObjet* GetLiveObjet(uint32_t kind) override
    {
        for (CBaseObjet* live : lives) {
            if (live->GetKind() == kind) {
                return live;
            }
        }
        return nullptr;
    }
    std::vector<CBaseObjet*> lives;
};

} // namespace basetest
