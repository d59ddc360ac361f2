// Passing over the cycles of an accelerated advance in which nothing can
// change but the time. A cycle is checked now and then: the module's memory
// is taken before it and compared after it. When the cycle changed nothing
// but the clocks, the icons' running segment and bytes that blocks rewrite
// with the time of each pass (fresh snapshots, the clock's second), and
// every entry of the cyclic list, as it now stands, is known to do the same
// in the passes to come (a delay that does not count, a time switch until
// the clock's minute changes), the cycles up to the next possible change are
// passed over in one step: the time moves on, the time bytes take the time
// of the last cycle passed over, the icons' segment turns as many times as
// those cycles would have turned it, and the next cycle runs as usual.
// Anything else (a block that counts, a business function, a list walked
// entry by entry, the FBD display screen) lets the cycles run one by one.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Clock.h"
#include "Firmware.h"
#include "Ops.h"
#include "SimMemory.h"

namespace quarn::sim {

namespace {

struct SRegion {
    uint8_t* host;
    uint32_t size;
};

// The memory a cycle may write, without the time itself, the icons (compared
// apart), the phase counter (always 0 after an accelerated cycle), the
// program areas (a compiled list never writes them) and the memory map.
std::vector<SRegion> Regions()
{
    static const char* const kApart[] = {"IS160_ProgNormal", "IS166_InitNormal", "IS133_Horloge",
                                         "IS133_HorlogeSave", "NanoHeureLocale", "milliseconde",
                                         "IS144_RunSeg", "IS144_Icone", "Cycle_de_base", "CiblePC"};
    std::vector<SRegion> regions;
    const auto add = [&regions](const char* name, uint8_t* host, uint32_t size) {
        for (const char* apart : kApart)
            if (std::strcmp(apart, name) == 0)
                return;
        regions.push_back({host, size});
    };
#define QUARN_QUIET_REGION(name, room) add(#name, name, room);
    QUARN_SHAREDVARS_USED(QUARN_QUIET_REGION)
#undef QUARN_QUIET_REGION
    return regions;
}

// The icons' bits that the running segment and the window of milliseconde
// leave alone.
constexpr uint32_t kSegmentIcons = 0x3Fu << 3;
constexpr uint32_t kIconBit16 = 1u << 16;

struct SQuietSkip {
    std::vector<SRegion> regions;
    std::vector<uint8_t> before;
    uint8_t fw[sizeof(SFirmwareState)];
    uint32_t icons = 0;
    uint32_t wait = 0;    // cycles before the next check
    uint32_t backoff = 0; // wait after a check that found no quiet
    SQuietNote note;
};

SQuietSkip& Skip()
{
    static SQuietSkip s = [] {
        SQuietSkip q;
        q.regions = Regions();
        uint32_t total = 0;
        for (const SRegion& r : q.regions)
            total += r.size;
        q.before.resize(total);
        return q;
    }();
    return s;
}

bool IsTimeByte(const SQuietNote& note, const uint8_t* p)
{
    return std::find(note.timeBytes, note.timeBytes + note.count, p) != note.timeBytes + note.count;
}

// What the pass just run wrote into a time byte of the given kind.
uint8_t TimeValue(SQuietNote::Kind kind)
{
    return kind == SQuietNote::Snapshot ? MsLow() : IS133_Horloge[0];
}

// Every time byte holds the time of the pass just run.
bool TimeBytesFresh(const SQuietNote& note)
{
    for (uint32_t i = 0; i < note.count; ++i)
        if (*note.timeBytes[i] != TimeValue(note.kinds[i]))
            return false;
    return true;
}

// The memory is as it was before the cycle, time bytes aside.
bool Unchanged(const SQuietSkip& s)
{
    const uint8_t* b = s.before.data();
    for (const SRegion& r : s.regions) {
        if (std::memcmp(b, r.host, r.size) != 0) {
            for (uint32_t i = 0; i < r.size; ++i)
                if (b[i] != r.host[i] && !IsTimeByte(s.note, r.host + i))
                    return false;
        }
        b += r.size;
    }
    if (((rd32(IS144_Icone) ^ s.icons) & ~kSegmentIcons) != 0)
        return false;
    // The library's own state, the icons' toggle aside (it turns every
    // cycle), and the menus' icons kept by the icon refresh (what it keeps
    // only spares asking the menus again).
    SFirmwareState& fw = g_fw;
    const bool toggle = fw.iconToggle;
    const SPanelIcons panelIcons = fw.panelIcons;
    SFirmwareState saved;
    std::memcpy(static_cast<void*>(&saved), s.fw, sizeof saved);
    fw.iconToggle = saved.iconToggle;
    fw.panelIcons = saved.panelIcons;
    const bool same = std::memcmp(static_cast<const void*>(&fw), s.fw, sizeof fw) == 0;
    fw.iconToggle = toggle;
    fw.panelIcons = panelIcons;
    return same;
}

constexpr uint64_t kMinute = 600000000; // 100-ns units
constexpr uint64_t kHour = 60 * kMinute;

} // namespace

bool QuietSkipWanted() noexcept
{
    // Every accelerated cycle can be run one by one instead, to compare.
    return std::getenv("QUARN_SIM_EVERY_CYCLE") == nullptr;
}

bool QuietCheckDue() noexcept
{
    if (!g_fw.skipQuiet)
        return false;
    SQuietSkip& s = Skip();
    if (s.wait > 0) {
        --s.wait;
        return false;
    }
    return true;
}

void QuietBeforeCycle() noexcept
{
    SQuietSkip& s = Skip();
    uint8_t* b = s.before.data();
    for (const SRegion& r : s.regions) {
        std::memcpy(b, r.host, r.size);
        b += r.size;
    }
    s.icons = rd32(IS144_Icone);
    std::memcpy(s.fw, static_cast<const void*>(&g_fw), sizeof s.fw);
    NoteQuietInNextPass(s.note);
}

uint32_t QuietCyclesAhead(uint32_t most, uint32_t stepMs) noexcept
{
    SQuietSkip& s = Skip();
    const bool runs = Running() && ProgramValid();
    const SFlavour& fl = *g_fw.flavour;
    bool quiet = g_fw.displayMode == 0 && (fl.panelQuiet == nullptr || fl.panelQuiet())
                 && (rd32(IS144_Icone) & kIconBit16) == 0;
    if (quiet && runs) {
        quiet = NoteQuietList(s.note);
    } else {
        s.note.count = 0;
        s.note.minuteClock = false;
    }
    quiet = quiet && TimeBytesFresh(s.note) && Unchanged(s);
    if (!quiet) {
        s.backoff = std::min<uint32_t>(s.backoff * 2 + 1, 255);
        s.wait = s.backoff;
        return 0;
    }
    s.backoff = s.wait = 0;
    uint64_t cycles = most;
    const uint64_t step = uint64_t{stepMs} * 10000;
    if (s.note.minuteClock && step != 0) {
        // The passes over stay within the clock's present minute.
        const uint64_t now = rd64(NanoHeureLocale);
        cycles = std::min(cycles, (kMinute - 1 - now % kMinute) / step);
    }
    if (ClockPresent() && step != 0) {
        // With the automatic summer/winter change, the passes over stay
        // within the clock's present hour: the turn of an hour may be a
        // change point, which the advance looks for at each step.
        const uint64_t now = rd64(NanoHeureLocale);
        cycles = std::min(cycles, (kHour - 1 - now % kHour) / step);
    }
    return static_cast<uint32_t>(cycles);
}

void PassQuietCycles(uint32_t cycles, uint32_t stepMs) noexcept
{
    if (cycles == 0)
        return;
    const uint64_t k = cycles;
    wr16(milliseconde, static_cast<uint16_t>(rd16(milliseconde) + k * stepMs));
    wr64(NanoHeureLocale, rd64(NanoHeureLocale) + k * stepMs * 10000);
    WriteClockAt(rd64(NanoHeureLocale));
    // The last cycle passed over wrote its time into the time bytes.
    const SQuietNote& note = Skip().note;
    for (uint32_t i = 0; i < note.count; ++i)
        *note.timeBytes[i] = TimeValue(note.kinds[i]);
    // Each cycle turns the icons' toggle; every second one turns the segment
    // in RUN. After one turn the segment only rotates among six positions.
    const bool toggle = g_fw.iconToggle;
    const uint64_t turns = Running() ? (toggle ? k / 2 + k % 2 : k / 2) : 0;
    g_fw.iconToggle = toggle != (k % 2 == 1);
    if (turns > 0) {
        uint8_t seg = TurnSegment(IS144_RunSeg[0]);
        for (uint64_t t = (turns - 1) % 6; t > 0; --t)
            seg = TurnSegment(seg);
        IS144_RunSeg[0] = seg;
    }
    // The cycles passed over set the icons as the last cycle did, with the
    // segment where it now stands.
    wr32(IS144_Icone, (rd32(IS144_Icone) & ~kSegmentIcons) | (uint32_t{IS144_RunSeg[0] & 0x3Fu} << 3));
}

} // namespace quarn::sim
