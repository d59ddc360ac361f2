// The function-list walk: dispatches each entry to its handler or business
// slot and stops the module on a list it cannot run. The cyclic list runs
// through its compiled form (CompiledList.cpp), which hands over to this
// walk where it cannot go on itself.
#include <cstdlib>

#include "Firmware.h"
#include "Ops.h"

namespace quarn::sim {

namespace {

constexpr uint8_t kFirstBusinessCode = 240;

// Calls business slot k; false when the slot names no entry.
bool CallBusiness(unsigned slot)
{
    if (slot >= kSimSlotCount)
        return false;
    const SimAddr cell{rd32(IS184_Slot + slot * kSimSlotSize)};
    // The slot holds the simulated address of a host entry cell; it must name
    // exactly one whole cell.
    if ((cell.value - kSimBaseSlotEntries) % kSimSlotEntryStride != 0)
        return false;
    const uint8_t* p = SimResolve(cell, sizeof(SimBusinessFn), SimAccess::BusinessEntry);
    if (p == nullptr || cell.value < kSimBaseSlotEntries)
        return false;
    SimBusinessFn fn;
    std::memcpy(&fn, p, sizeof fn);
    if (fn == nullptr)
        return false;
    fn();
    return true;
}

} // namespace

void StopWalk() noexcept
{
    IS175_Erreur[0] = kErrorBadList;
}

bool CompiledWalkWanted() noexcept
{
    // Every list can be walked with its checks on each entry instead, to
    // compare the two walks.
    return std::getenv("QUARN_SIM_CHECKED_WALK") == nullptr;
}

void WalkChecked() noexcept
{
    // Its handlers and business functions may write into the program areas.
    ProgramAreasMayChange();
    const SCodeTable& codes = *g_fw.flavour->codes;
    for (;;) {
        const uint32_t at = rd32(Index);
        const uint8_t* head = SimResolve(SimAddr{at}, 1);
        if (head == nullptr)
            return StopWalk(); // ran off its area without an end mark
        const uint8_t code = *head;
        if (code == 0) {
            if (Etat() & kEtatForcing)
                ApplyForcings();
            return;
        }
        if (Etat() & kEtatForcing)
            ApplyForcings();
        if (SimResolve(SimAddr{at}, 3) == nullptr)
            return StopWalk(); // truncated entry header
        const uint32_t operands = at + 3;
        wr32(Index, operands);

        if (code >= kFirstBusinessCode) {
            if (!CallBusiness(code - kFirstBusinessCode))
                return StopWalk();
            // A business function steps Index over its own operands; it may
            // never step backwards, or the walk would not end.
            if (rd32(Index) < operands)
                return StopWalk();
        } else {
            const Handler h = code <= g_fw.flavour->maxCode ? codes.checked[code] : nullptr;
            if (h == nullptr)
                return StopWalk();
            const uint8_t len = codes.len[code];
            const uint8_t* bytes = SimResolve(SimAddr{operands}, len);
            if (bytes == nullptr)
                return StopWalk(); // operands cut off by the end of the area
            Ops o(bytes, len, SimAddr{operands});
            h(o);
            wr32(Index, operands + len);
        }
        if (g_fw.listFault)
            return StopWalk();
    }
}

void RunList() noexcept
{
    g_fw.listFault = false;
    if (g_fw.compiledWalk && rd32(Index) == kSimBaseProg)
        RunCompiledList();
    else
        WalkChecked();
}

} // namespace quarn::sim
