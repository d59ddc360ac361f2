// The simulated module's address map and its one translation function.
#include "SimMemory.h"

namespace quarn::sim {

namespace {

struct Area {
    uint32_t base;
    uint32_t size;
    uint8_t* host;
    SimAccess access;
};

const Area kAreas[] = {
    {kSimBaseMots, sizeof IS161_Mots, IS161_Mots, SimAccess::Data},
    {kSimBaseMotsInt, sizeof IS161_MotsInt, IS161_MotsInt, SimAccess::Data},
    {kSimBaseParam, sizeof IS162_ParamNormal, IS162_ParamNormal, SimAccess::Data},
    {kSimBaseProg, sizeof IS160_ProgNormal, IS160_ProgNormal, SimAccess::Data},
    {kSimBaseInit, sizeof IS166_InitNormal, IS166_InitNormal, SimAccess::Data},
    {kSimBaseBits, sizeof IS161_Bits, IS161_Bits, SimAccess::Data},
    {kSimBaseBitsInt, sizeof IS161_BitsInt, IS161_BitsInt, SimAccess::Data},
    {kSimBaseSlot, sizeof IS184_Slot, IS184_Slot, SimAccess::Data},
    {kSimBaseSlotEntries, sizeof SlotEntreesHote, reinterpret_cast<uint8_t*>(SlotEntreesHote),
     SimAccess::BusinessEntry},
};

} // namespace

uint8_t* SimResolve(SimAddr addr, uint32_t len, SimAccess access) noexcept
{
    for (const Area& a : kAreas) {
        if (addr.value < a.base || a.access != access)
            continue;
        const uint32_t off = addr.value - a.base;
        if (off <= a.size && len <= a.size - off)
            return a.host + off;
    }
    return nullptr;
}

} // namespace quarn::sim
