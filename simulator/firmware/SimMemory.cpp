// The simulated module's address map and its one translation function.
#include "SimMemory.h"

#include <iterator>

namespace quarn::sim {

namespace {

struct Area {
    uint32_t base;
    uint32_t size;
    uint8_t* host;
    SimAccess access;
};

// In address order, one per 64 KB slot from slot 1.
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

static_assert(kSimBaseMots == 1u << 16 && kSimBaseMotsInt == 2u << 16 && kSimBaseParam == 3u << 16
              && kSimBaseProg == 4u << 16 && kSimBaseInit == 5u << 16 && kSimBaseBits == 6u << 16
              && kSimBaseBitsInt == 7u << 16 && kSimBaseSlot == 8u << 16 && kSimBaseSlotEntries == 9u << 16,
              "area k of the address map starts at k x 64 KB");

} // namespace

uint8_t* SimResolve(SimAddr addr, uint32_t len, SimAccess access) noexcept
{
    // Every area starts on its own 64 KB boundary: the high half of the
    // address picks the only area it can lie in.
    const uint32_t slot = addr.value >> 16;
    if (slot == 0 || slot > std::size(kAreas))
        return nullptr;
    const Area& a = kAreas[slot - 1];
    const uint32_t off = addr.value - a.base;
    if (a.access != access || off > a.size || len > a.size - off)
        return nullptr;
    return a.host + off;
}

} // namespace quarn::sim
