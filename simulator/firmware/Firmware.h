#pragma once
// The firmware core shared by both flavours of the simulated module: the
// entry's cold start and time advance, the firmware cycle, the function-list
// walk and the library-local state. A flavour supplies its code table and its
// front-panel screens through SFlavour.
#include <cstdint>

#include "abi/DllVersion.h"

namespace quarn::sim {

class Ops;
using Handler = void (*)(Ops&);
struct SCodeTable;

// What differs between the FBD and the ladder firmware.
struct SFlavour {
    SDllVersion version;
    uint8_t maxCode;              // highest built-in code (86 FBD, 173 ladder)
    const SCodeTable* codes;      // handlers, operand lengths and layouts of codes 0-255
    bool ladder;                  // ladder cycle differences
    // Front panel screens (the key intake and filter are shared).
    void (*menuKey)(uint8_t key, uint16_t step);   // the menu engine handles a filtered key
    void (*screenRefresh)();                       // draw the current screen (phase 1)
    void (*openMainMenu)();                        // part of the display reset
    uint8_t (*currentLineFlags)();                 // flags of the menu line under the cursor
    bool (*onMainScreen)();                        // the main status screen is current
    void (*afterColdStart)();                      // flavour's last cold-start step, or null
    bool (*keepScreen)();                          // phase 6 leaves the LCD text, or null
    uint8_t (*keyUseFlags)();                      // key-use flags with the Z keys on, or null (FBD rule)
    void (*addIcons)(uint32_t& icons);             // flavour's icon bits, or null
    void (*beforePass)();                          // run before each program pass, or null
    // The icons of the FBD display screen (display mode not 0) added to
    // icons; false when the screen sets none, the key-use icons then apply
    // in RUN. Null in the ladder flavour.
    bool (*displayIcons)(uint32_t& icons);
    // Whether the flavour's own panel state leaves accelerated cycles free
    // of any change of its own, or null (the FBD rule: the menus shown).
    bool (*panelQuiet)();
};

// The icons the menus gave, kept while the front panel is quiet (see the
// icon refresh).
struct SPanelIcons {
    uint32_t epoch = 0; // the write epoch they were taken at; 0: nothing kept
    uint32_t icons = 0;
    bool onMainScreen = false;
};

// Library-local state (each flavour library has its own copy).
struct SFirmwareState {
    const SFlavour* flavour = nullptr;
    uint32_t keyIntakePending = 0;
    uint32_t displayMode = 0;      // 0 menus, 1..3 the FBD display screen
    uint32_t displayBlockCount = 0;
    uint16_t displayLines[96] = {};
    uint32_t displayLineCount = 0;
    bool programHasDisplay = false;
    bool iconToggle = false;
    bool rememberedStopped = true;
    uint8_t language = 1;          // language slot of the texts in use
    bool listFault = false;        // an operand or address of the current walk is bad
    bool compiledWalk = true;      // the cyclic list runs through its compiled form
    bool skipQuiet = true;         // accelerated cycles that change nothing are passed over
    bool generatedCode = true;     // compiled forms run as machine code where it can be generated
    // Moves on whenever the program areas (the function lists, the rung
    // evaluation list) may have been written: see SAreaWatch.
    uint32_t writeEpoch = 1;
    // Moves on whenever a form that the cyclic list's machine code writes
    // out within its own code (the rung evaluation) is compiled again: that
    // code is then written again before the list next runs.
    uint32_t writtenFormsGeneration = 0;
    // Passes of the cyclic list so far: a form compiled again in the pass
    // right after its last compile has not settled, and gets its machine
    // code only once a pass has left it as it was.
    uint32_t listPass = 0;
    SPanelIcons panelIcons;
    // Key filter.
    uint8_t heldKey = 0;
    uint8_t repeatCount = 0;
    uint16_t valueStep = 1;
    bool newKey = false;
    uint8_t blinkCount = 0;
    bool blink = false;
};

extern SFirmwareState g_fw;

// The program areas may have been written: at each entry call (the loader,
// the workshop and the tests write between calls), by the front panel, by a
// list walked entry by entry (its handlers and business functions may write
// anywhere) and by the stored-data and rung-list writes. Nothing else writes
// them: the entries of a compiled list never name a program area.
inline void ProgramAreasMayChange() noexcept
{
    // 0 stands for a watch that has checked nothing.
    if (++g_fw.writeEpoch == 0)
        g_fw.writeEpoch = 1;
}

// What a form compiled from a program area uses to know when to compare that
// area with the bytes it was compiled from: only after a possible write, so
// that the cycles of an accelerated advance, which run nothing but the
// program and the icons, compare nothing.
struct SAreaWatch {
    uint32_t epoch = 0;
    bool MayHaveChanged() const noexcept { return epoch != g_fw.writeEpoch; }
    void Checked() noexcept { epoch = g_fw.writeEpoch; }
};

// Called by a flavour library when it is attached: remembers the flavour and
// publishes the memory map in CiblePC.
void FirmwareAttach(const SFlavour& flavour) noexcept;

// The library entry shared by both flavours.
int32_t FirmwareEntry(int32_t command, SDllVersion* version) noexcept;

void ColdStart() noexcept;
int32_t TimeAdvance() noexcept;
void RunCycle() noexcept;
void ApplyForcings() noexcept;
void ResetMemories(bool keepRetained) noexcept;
void ResetDisplay() noexcept;
// Walks the list at Index: the cyclic list through its compiled form, any
// other with every entry checked as it comes.
void RunList() noexcept;
// The checked walk from Index, and the stop of a walk with the list error.
void WalkChecked() noexcept;
void StopWalk() noexcept;
// Whether the cyclic list may run compiled (it always may, unless the
// environment asks for the checked walk of every list).
bool CompiledWalkWanted() noexcept;
// The cyclic list through its compiled form (CompiledList.cpp).
void RunCompiledList() noexcept;
// Drops the compiled form, so that the next walk compiles the list again.
void ForgetCompiledList() noexcept;

// Passing over quiet accelerated cycles (QuietSkip.cpp). Whether the next
// cycle is to be checked; the memory taken before it; after it, how many of
// the `most` cycles that follow may be passed over (0 when the cycle changed
// something or a later one may); and the pass over them.
struct SQuietNote;
bool QuietSkipWanted() noexcept;
bool QuietCheckDue() noexcept;
void QuietBeforeCycle() noexcept;
uint32_t QuietCyclesAhead(uint32_t most, uint32_t stepMs) noexcept;
void PassQuietCycles(uint32_t cycles, uint32_t stepMs) noexcept;
// Has the next pass of the compiled cyclic list fill the note, each entry's
// rule asked just before the entry runs.
void NoteQuietInNextPass(SQuietNote& note) noexcept;
// Whether the pass just run filled the note from every entry of the compiled
// cyclic list, each giving certainty for the passes to come; false when one
// of them, or the list, gives none.
bool NoteQuietList(SQuietNote& note) noexcept;

// One turn of the running segment: shifted left, brought back into its six
// positions with bit 0 set when it leaves them. Without a branch: it turns
// on every other cycle, among the many branches of the program pass.
constexpr uint8_t TurnSegment(uint8_t seg) noexcept
{
    const auto shifted = static_cast<uint8_t>(seg << 1);
    return static_cast<uint8_t>((shifted & 0x3F) | ((shifted & 0xC0) != 0 ? 1 : 0));
}

// Front panel steps run by the cycle.
void KeyIntake() noexcept;
void KeyFilter() noexcept;
void DisplayRefresh() noexcept;
void ChooseLanguage() noexcept;

// Error number of a function list the walk cannot run.
inline constexpr uint8_t kErrorBadList = 180;

} // namespace quarn::sim
