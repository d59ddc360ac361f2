// One firmware cycle: start-up, error evaluation, key intake, program pass,
// the housekeeping phase, the cycle-time check and the end-of-cycle marks.
#include <algorithm>
#include <array>

#include "Clock.h"
#include "FbdBlocks.h"
#include "Firmware.h"
#include "Ops.h"
#include "SimMemory.h"

namespace quarn::sim {

SFirmwareState g_fw;

namespace {

constexpr uint16_t kForcingCapacity = 256;

void ApplyForcing(const uint8_t* rec)
{
    const uint16_t index = rd16(rec + 2);
    const uint8_t value = rec[4];
    switch (rec[0]) {
    case 1:
        // Bit numbers beyond the bit memory force nothing.
        if (index / 8 < sizeof IS161_Bits) {
            PutBitAt(IS161_Bits, index, value != 0);
        }
        break;
    case 2:
        IS161_Mots[index & 0xFF] = value;
        break;
    default:
        break;
    }
}

// Each segment byte turned one position on, looked up in the icon refresh
// of every accelerated cycle.
constexpr auto kTurnedSegment = [] {
    std::array<uint8_t, 256> turned{};
    for (unsigned seg = 0; seg < 256; ++seg)
        turned[seg] = TurnSegment(static_cast<uint8_t>(seg));
    return turned;
}();

// Key-use flags: which front-key codes the program uses.
uint8_t ScanKeyUseFlags(uint32_t& scanned)
{
    const uint8_t* len = g_fw.flavour->codes->len;
    uint8_t flags = 0;
    uint32_t pos = 0;
    scanned = 0;
    while (pos < sizeof IS160_ProgNormal) {
        const uint8_t code = IS160_ProgNormal[pos];
        scanned = pos + 1;
        // The end mark, or a code whose length the table does not know
        // (business functions step themselves), ends the scan.
        if (code == 0 || code > g_fw.flavour->maxCode || len[code] == 0)
            break;
        switch (code) {
        case 51: flags |= 1; break;
        case 57: flags |= 2; break;
        case 56: flags |= 4; break;
        case 52: flags |= 8; break;
        default: break;
        }
        pos += 3u + len[code];
    }
    return flags;
}

uint8_t KeyUseFlags()
{
    // While the Z keys are off no key is used, in either flavour: asked
    // first, it spares the flavour's call in nearly every cycle.
    if ((IS156_TableConf2[204] & 0xF0) == 0)
        return 0;
    if (g_fw.flavour->keyUseFlags != nullptr)
        return g_fw.flavour->keyUseFlags();
    if (!ProgramValid())
        return 0;
    // The icons ask every cycle of an accelerated advance: the flags are kept
    // with the list bytes the scan read, and scanned again when those change.
    static struct {
        bool valid = false;
        SAreaWatch watch;
        uint8_t flags = 0;
        uint32_t scanned = 0;
        uint8_t image[sizeof IS160_ProgNormal];
    } s_keys;
    if (!s_keys.valid
        || (s_keys.watch.MayHaveChanged() && std::memcmp(s_keys.image, IS160_ProgNormal, s_keys.scanned) != 0)) {
        s_keys.flags = ScanKeyUseFlags(s_keys.scanned);
        std::memcpy(s_keys.image, IS160_ProgNormal, s_keys.scanned);
        s_keys.valid = true;
    }
    s_keys.watch.Checked();
    return s_keys.flags;
}

uint32_t KeyUseIcons(uint8_t flags)
{
    // Asked in every cycle of an advance; most programs use no key.
    if (flags == 0)
        return 0;
    uint32_t icons = 0;
    if (flags & 1)
        icons |= 1u << 1;
    if (flags & 2)
        icons |= 1u << 10;
    if (flags & 4)
        icons |= 1u << 14;
    if (flags & 8)
        icons |= (1u << 17) | (1u << 18);
    return icons;
}

// The menus' and the flavour's icons added to icons, where the icons the
// menus gave are not kept for the present write epoch, or the display screen
// shows.
[[gnu::noinline]] uint32_t PanelIcons(uint32_t icons, bool run)
{
    const SFlavour& fl = *g_fw.flavour;
    if (g_fw.displayMode == 0) {
        // What the menus show (the line under the cursor, the main screen,
        // the flavour's own icons) changes only where the front panel runs:
        // at an entry call, the key intake and phases 0, 1 and 6, which all
        // move the write epoch. While the panel is quiet (the menus shown,
        // no screen of the flavour's own that follows the program) the
        // icons it gives are kept with that epoch, and the many cycles of
        // an accelerated advance ask nothing of it until the epoch moves.
        const bool quiet = fl.panelQuiet == nullptr || fl.panelQuiet();
        SPanelIcons& kept = g_fw.panelIcons;
        uint32_t panelIcons = 0;
        const uint8_t line = fl.currentLineFlags();
        if ((line & 1) && (line & 2))
            panelIcons |= (1u << 9) | (1u << 13);
        if ((line & 1) && (line & 4))
            panelIcons |= (1u << 0) | (1u << 21);
        if (fl.addIcons != nullptr && quiet)
            fl.addIcons(panelIcons);
        kept.icons = panelIcons;
        kept.onMainScreen = fl.onMainScreen();
        kept.epoch = quiet ? g_fw.writeEpoch : 0;
        icons |= panelIcons;
        if (kept.onMainScreen && run)
            icons |= KeyUseIcons(KeyUseFlags());
        if (fl.addIcons != nullptr && !quiet)
            fl.addIcons(icons);
    } else {
        if ((fl.displayIcons == nullptr || !fl.displayIcons(icons)) && run)
            icons |= KeyUseIcons(KeyUseFlags());
        if (fl.addIcons != nullptr)
            fl.addIcons(icons);
    }
    return icons;
}

void IconRefresh()
{
    uint32_t icons = rd32(IS144_Icone) & (1u << 16);
    // Bit 16 goes in the half second past the minute's 60,000th ms; nothing
    // here sets it, and it is nearly always clear.
    if (icons != 0) [[unlikely]] {
        const auto ms = static_cast<uint16_t>(rd16(milliseconde) - 60001u);
        if (ms < 499)
            icons = 0;
    }
    if (IS175_Erreur[0] & 0x3F)
        icons |= 1u << 12;
    if (rd16(IS156_TableConf2 + 206) != 0)
        icons |= 1u << 23;

    // In RUN the segment of the run icon turns on every other refresh, here
    // too without a branch: the branches of period two and twelve were
    // mispredicted often among the many of the program pass.
    const bool run = Running();
    g_fw.iconToggle = !g_fw.iconToggle;
    const uint8_t seg = IS144_RunSeg[0];
    const auto keep = static_cast<uint8_t>(-static_cast<int>(g_fw.iconToggle || !run));
    IS144_RunSeg[0] = static_cast<uint8_t>((seg & keep) | (kTurnedSegment[seg] & ~keep));

    // The icon refresh of nearly every cycle: the menus shown, their icons
    // kept for the present epoch (the panel quiet), nothing asked of them.
    const SPanelIcons& kept = g_fw.panelIcons;
    if (g_fw.displayMode == 0 && kept.epoch == g_fw.writeEpoch) [[likely]] {
        icons |= kept.icons;
        if (kept.onMainScreen && run)
            icons |= KeyUseIcons(KeyUseFlags());
    } else {
        icons = PanelIcons(icons, run);
    }
    icons |= 1u << 25;
    icons |= uint32_t{IS144_RunSeg[0] & 0x3Fu} << 3;
    wr32(IS144_Icone, icons);
}

void PhaseSix()
{
    if (g_fw.flavour->keepScreen == nullptr || !g_fw.flavour->keepScreen())
        std::memset(IS144_Ecran, ' ', sizeof IS144_Ecran);
    DC69_SelExt[0] = 0;
    const uint8_t* c = IS133_Horloge;
    if (!ClockPresent() || c[0] != 0 || c[1] != 0 || c[3] != 6)
        return;
    if (c[2] == 1)
        EtatSet(kEtatLongOperation);
    if (c[2] == 2 && IS133_EteHiver[0] == 2) {
        EtatSet(kEtatLongOperation);
        EvaluateSummerTime();
    }
    if (c[2] == 3 && IS133_EteHiver[0] == 1) {
        EtatSet(kEtatLongOperation);
        EvaluateSummerTime();
    }
}

// The check on the state word and control word as they stand; returns the
// control word it leaves.
uint32_t CycleTimeCheck(uint16_t etat, uint32_t ctrl)
{
    const uint8_t b = IS156_TableConf2[210];
    if (etat & kEtatRun) {
        // Only a cycle time of 1..9 tens of ms is watched; the overrun seen
        // here (the module's timer never counts: it stands at 255) is what
        // raises the configured error.
        if (b >= 1 && b <= 9 && !(etat & kEtatStopRequest)) {
            ctrl |= kCtrlOverrun;
            if (DC61_Timer[0] < b * 10)
                ctrl &= ~kCtrlOverrun;
            // Asked first: the configuration that asks for no error spares
            // the rest.
            const uint8_t error = IS156_TableConf2[212];
            if (error == 1 || error == 2) {
                uint32_t quiet = kCtrlStarting | kCtrlBit4;
                if (g_fw.flavour->ladder)
                    quiet |= kCtrlStarted;
                if ((ctrl & kCtrlOverrun) && !(ctrl & quiet)
                    && !(etat & (kEtatForcing | kEtatBit6 | kEtatLongOperation)))
                    IS175_Erreur[0] = error == 1 ? 115 : 179;
            }
        }
    } else if (DC61_Timer[0] < 10) {
        ctrl &= ~kCtrlOverrun;
    }
    return ctrl;
}

} // namespace

void ApplyForcings() noexcept
{
    const uint16_t count = std::min<uint16_t>(rd16(NbrForcageSimu), kForcingCapacity);
    for (uint16_t i = 0; i < count; ++i)
        ApplyForcing(ForceVerrouSimu + 6u * i);
    ApplyForcing(ForceFujSimu);
    ApplyForcing(ForceFujSimu + 6);
}

void ResetMemories(bool keepRetained) noexcept
{
    std::memset(IS161_BitsInt, 0, 256);
    std::memset(IS161_MotsInt, 0, 256);
    if (!keepRetained) {
        std::memset(IS161_Bits, 0, 256);
        std::memset(IS161_Mots, 0, 256);
    }
    IS143_Out_1_8[0] = IS143_Out_9_A[0] = IS143_Out_B_G[0] = 0;
    IS135_In_1_8[0] = IS135_In_9_G[0] = IS135_In_H_R[0] = 0;
    IS175_Erreur[0] = 0;
}

void ResetDisplay() noexcept
{
    Curseur[0] = No_FBD[0] = IS147_ToucheSim[0] = Compteur_FBD_Display[0] = 0;
    std::memset(IS144_Ecran, ' ', sizeof IS144_Ecran);
    g_fw.displayMode = 0;
    ChooseLanguage();
    g_fw.rememberedStopped = !Running();
    g_fw.flavour->openMainMenu();
    if (!g_fw.flavour->ladder)
        EtatSet(kEtatLongOperation);
}

void RunCycle() noexcept
{
    // 1. Start request: the initial list once, then RUN.
    if (Etat() & kEtatStartRequest) {
        SetCtrl(Ctrl() | kCtrlStarting);
        if (ProgramValid()) {
            wr32(Index, kSimBaseInit);
            RunList();
        }
        SetEtat(static_cast<uint16_t>((Etat() | kEtatRun) & ~kEtatStartRequest));
    }

    // 2. Error evaluation.
    const uint8_t err = IS175_Erreur[0];
    IS165_Status[0] = err & 0x3F;
    if (err & 0x80) {
        EtatClear(kEtatRun | kEtatForcing);
        ResetMemories(true);
        IS175_Erreur[0] = err;
        SetEtat(static_cast<uint16_t>((Etat() & ~kEtatWarning) | kEtatFatalStop));
    } else {
        SetEtat(static_cast<uint16_t>((Etat() & ~(kEtatFatalStop | kEtatWarning)) | (err & 0x40 ? kEtatWarning : 0)));
    }

    // 3. Extension link: nothing answers on the PC.
    DC69_SelExt[0] = 0;
    DC69_Erreur[0] = DC69_Erreur_X1[0];
    DC69_Erreur_X1[0] = DC69_Erreur[0];

    // 4. Key intake, once per time advance.
    if (g_fw.keyIntakePending) {
        g_fw.keyIntakePending = 0;
        KeyIntake();
        ProgramAreasMayChange();
    }

    // 5. Program pass.
    if (FlagSimuRunABlanc[0] == 0) {
        if (Running() && ProgramValid()) {
            wr32(Index, kSimBaseProg);
            if (g_fw.flavour->beforePass != nullptr)
                g_fw.flavour->beforePass();
            if (g_fw.displayMode == 1 && !g_fw.flavour->ladder) {
                Compteur_FBD_Display[0] = 0;
                g_fw.displayBlockCount = 0;
            }
            RunList();
            EtatClear(kEtatRetained);
            ForceFujSimu[0] = 0;
            ForceFujSimu[6] = 0;
        }
        if (Etat() & kEtatStopRequest)
            EtatClear(kEtatRun);
    }

    // 6. Housekeeping phase. The keys, menus and screens of phases 0, 1 and
    // 6 may edit the program.
    switch (Cycle_de_base[0] & 7) {
    case 0: KeyFilter(); ProgramAreasMayChange(); break;
    case 1: DisplayRefresh(); ProgramAreasMayChange(); break;
    case 6: PhaseSix(); ProgramAreasMayChange(); break;
    case 7: IconRefresh(); break;
    default: break;
    }

    // 7. Cycle-time check.
    const uint16_t etat = Etat();
    uint32_t ctrl = CycleTimeCheck(etat, Ctrl());

    // 8. End of cycle.
    SetEtat(etat & static_cast<uint16_t>(~kEtatLongOperation));
    Cycle_de_base[0] = static_cast<uint8_t>((Cycle_de_base[0] + 1) & 7);
    // Bit 4 and the started mark go; the starting mark becomes the started
    // one (the next bit up).
    static_assert(kCtrlStarted == kCtrlStarting << 1);
    const uint32_t started = (ctrl & kCtrlStarting) << 1;
    SetCtrl((ctrl & ~uint32_t{kCtrlBit4 | kCtrlStarted | kCtrlStarting}) | started);
}

} // namespace quarn::sim
