// The screens shared by both front panels.
#include "PanelScreens.h"

#include <algorithm>
#include <iterator>

#include "Clock.h"
#include "Firmware.h"
#include "SimMemory.h"

namespace quarn::sim::panel {

using namespace menu;

// BuildScreens copies these row numbers into the screen items, so they must be filled in before it
// runs. LanguageRoutine, VersionPage and PasswordRoutine read them again at run time.
SRows g_rows;

SScreen g_runStop, g_language, g_fault, g_version, g_password, g_cycleWatchdog, g_clock, g_summer, g_filter,
    g_erase, g_modbus;

namespace {

// Zero means that no password is set; PasswordRoutine and PasswordTimer both depend on that.
uint16_t Password() { return rd16(IS156_TableConf2 + 206); }

// --- RUN / STOP -------------------------------------------------------------
SItem g_runStopItems[3];
int RunStopRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    if (event == 0) {
        SetBufU16(2, Running() ? 0 : 1);
        SetBufU16(4, Running() ? 1 : 0);
        g_menu.line = 2;
    } else if (event == 1 && line == 2) {
        if (Running()) {
            EtatClear(kEtatRun);
            ResetMemories(true);
        } else {
            EtatSet(kEtatRun | kEtatStartRequest);
        }
    }
    return 0;
}

// --- Language ---------------------------------------------------------------
SItem g_languageItems[6];
// The slot behind each line shown, valid for the first g_languageCount entries. Confirming needs
// it because slots left out of the menu shift the lines.
uint8_t g_languageSlots[6];
uint8_t g_languageCount = 0;

// Slots in menu order: English, French, German, Italian, Spanish, Portuguese.
constexpr uint8_t kSlotByMenuOrder[6] = {1, 0, 2, 4, 3, 5};

int LanguageRoutine(uint8_t event, uint8_t line, const SScreen* self)
{
    if (event == 0) {
        g_languageCount = 0;
        for (uint8_t k = 0; k < 6; ++k) {
            const uint8_t slot = kSlotByMenuOrder[k];
            if (IS156_Langues[slot] == 0)
                continue;
            if (IS156_Langues[slot] == 2)
                g_menu.line = g_languageCount;
            g_languageSlots[g_languageCount] = slot;
            g_languageItems[g_languageCount] =
                Text(g_languageCount, 1, static_cast<uint16_t>(g_rows.languageNames + k), kSel);
            ++g_languageCount;
        }
        // BuildScreens sets this screen up with no lines and no items, so the real counts have to
        // be written into it here.
        const_cast<SScreen*>(self)->lineCount = g_languageCount;
        const_cast<SScreen*>(self)->itemCount = g_languageCount;
    } else if (event == 1 && line < g_languageCount) {
        // The old choice goes back to 1 before the new one is set. Since ChooseLanguage takes the
        // first slot holding 2, a leftover 2 in a lower slot would win over the new choice.
        for (uint8_t s = 0; s < 10; ++s)
            if (IS156_Langues[s] == 2)
                IS156_Langues[s] = 1;
        IS156_Langues[g_languageSlots[line]] = 2;
        EtatSet(kEtatLongOperation);
        ChooseLanguage();
    }
    return 0;
}

// --- Fault ------------------------------------------------------------------
SItem g_faultItems[4];
int FaultRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    if (event == 0 || event == 2)
        SetBufU16(2, IS175_Erreur[0] & 0x3F);
    if (event == 1 && line == 2)
        IS175_Erreur[0] = 0;
    return 0;
}

// --- Version ----------------------------------------------------------------
// Page 0 the module; pages 1 and 2 the first and second extension when
// present (bytes 70 and 85 of the EEPROM image); + and - step through them.
SItem g_versionItems[6];
uint8_t g_versionPage = 0;

// Rewrites the shared item array and the counts for the current page, so g_versionPage must be set
// before the call. Numbers are joined from two bytes: on an extension page, 1 and 23 give 123.
void VersionPage(const SScreen* self)
{
    auto* s = const_cast<SScreen*>(self);
    const uint8_t* e = IS131_Eeprom;
    const SRows& r = g_rows;
    if (g_versionPage == 0) {
        g_versionItems[0] = Text(0, 0, r.hardware);
        g_versionItems[1] = Number(0, 13, 2, 4, 0, 9999);
        g_versionItems[2] = Text(1, 0, r.firmware);
        g_versionItems[3] = Number(1, 13, 4, 4, 0, 9999);
        g_versionItems[4] = Text(2, 0, r.functions);
        g_versionItems[5] = Number(2, 13, 6, 4, 0, 9999);
        SetBufU16(2, static_cast<uint16_t>(10 * e[20] + e[21]));
        SetBufU16(4, static_cast<uint16_t>(100 * e[21] + e[22]));
        SetBufU16(6, static_cast<uint16_t>(100 * e[54] + e[55]));
        s->lineCount = 3;
        s->itemCount = 6;
        return;
    }
    const bool first = g_versionPage == 1;
    g_versionItems[0] = Text(0, 0, r.ext);
    g_versionItems[1] = Number(0, 4, 2, 1, 0, 9);
    // This item points into the EEPROM image itself, at byte 71 or 86, so the name is not copied
    // and follows the image.
    g_versionItems[2] = SItem{kInline, 0, 1, 0, 10, 0, 0, 0, 0, 0,
                              reinterpret_cast<const char*>(IS131_Eeprom + (first ? 71 : 86))};
    g_versionItems[3] = Text(2, 0, r.firmware);
    g_versionItems[4] = Number(2, 13, 4, 4, 0, 9999);
    SetBufU16(2, g_versionPage);
    SetBufU16(4, static_cast<uint16_t>(first ? 100 * e[83] + e[84] : 100 * e[98] + e[99]));
    s->lineCount = 3;
    s->itemCount = 5;
}

int VersionRoutine(uint8_t event, uint8_t key, const SScreen* self)
{
    if (event == 0)
        g_versionPage = 0;
    if (event == 3 && (key == kPlus || key == kMinus)) {
        const bool present[3] = {true, IS131_Eeprom[70] != 0, IS131_Eeprom[85] != 0};
        // Minus tries the following pages and plus the preceding ones, passing over absent
        // extensions. From page 0 with only the second extension present, minus tries 1, then
        // takes 2. Three tries cover all three pages, and page 0 is always present, so the search
        // always finds one.
        for (int i = 1; i <= 3; ++i) {
            const int p = (g_versionPage + (key == kMinus ? i : 3 - i)) % 3;
            if (present[p]) {
                g_versionPage = static_cast<uint8_t>(p);
                break;
            }
        }
        VersionPage(self);
        return 1;
    }
    if (event == 0 || event == 2)
        VersionPage(self);
    return 0;
}

// --- Password and its lock-out ----------------------------------------------
SItem g_passwordItems[6];
// The "5" shown on the password screen and the 4 that PasswordTimer compares with are written out
// separately and must change together with this.
constexpr uint8_t kMaxWrong = 5;
constexpr uint32_t kLockOutMinutes = 30;

// Timekeeping of the lock-out, advanced by PasswordTimer alone. The count of wrong entries itself
// is in IS185_Atelier; previousCount is its value at the last call, which lets the timer notice
// the step from 4 to 5.
struct LockOut {
    uint16_t lastMs = 0;
    uint32_t elapsed = 0;     // ms within the current minute
    uint32_t minutes = 0;     // minutes counted
    uint8_t previousCount = 0;
    bool running = false;
} g_lock;

bool ShowLockOut() { return g_lock.running; }

// The buffer holds the entered number at 2, the number of the current attempt at 4 and the minutes
// left at 6. Two wrong entries show attempt 3, and the display stops at 5; after 12 minutes of
// lock-out, 18 are left. Entry is ignored while the lock-out runs.
int PasswordRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    if (event == 0) {
        SetBufU16(2, 0);
        g_menu.line = 1;
    }
    if (event == 0 || event == 2) {
        SetBufU16(4, static_cast<uint16_t>(IS185_Atelier[0] < kMaxWrong ? IS185_Atelier[0] + 1 : kMaxWrong));
        SetBufU16(6, static_cast<uint16_t>(kLockOutMinutes - std::min(g_lock.minutes, kLockOutMinutes)));
        if (event == 2 && ShowLockOut()) {
            // The lock-out form: ">>>", the minutes left, "MINUTES".
            PutText(54, g_menu.text(g_rows.arrows));
            PutNumber(58, BufU16(6), 2);
            PutText(61, g_menu.text(g_rows.minutes));
        }
    }
    if (event != 1 || line != 1 || ShowLockOut())
        return 0;
    const uint16_t entered = BufU16(2);
    const uint16_t pw = Password();
    // Without a password, a number other than 0 becomes the new one, provided the module is
    // stopped. The hook is not called in this case.
    if (pw == 0) {
        if (entered != 0 && !Running()) {
            wr16(IS156_TableConf2 + 206, entered);
            EtatSet(kEtatLongOperation);
        }
        return 0;
    }
    if (entered == pw) {
        // Outside a prompt, entering the right password on a stopped module removes it. Under a
        // prompt, or while running, it stays set and the entry only clears the count and reports
        // success.
        if (!g_passwordPrompt && !Running()) {
            wr16(IS156_TableConf2 + 206, 0);
            EtatSet(kEtatLongOperation);
        }
        IS185_Atelier[0] = 0;
        if (g_passwordHook)
            g_passwordHook(true);
        return 0;
    }
    // Only the count is raised here. The lock-out starts when PasswordTimer next sees that it has
    // passed 4.
    IS185_Atelier[0] = static_cast<uint8_t>(IS185_Atelier[0] + 1);
    EtatSet(kEtatLongOperation);
    if (g_passwordHook)
        g_passwordHook(false);
    return 1; // another attempt on the same screen
}

// --- Cycle and watchdog -------------------------------------------------------
SItem g_cycleItems[5];
int CycleRoutine(uint8_t event, uint8_t, const SScreen*)
{
    if (event == 0) {
        SetBufU16(2, rd16(IS156_TableConf2 + 210));
        SetBufU16(4, IS156_TableConf2[212]);
    } else if (event == 1 && !Running()) {
        const uint16_t cycle = BufU16(2);
        const uint8_t action = static_cast<uint8_t>(BufU16(4));
        // Settings that were not changed are not written and set no long-operation bit. In RUN the
        // whole confirmation is ignored.
        if (cycle != rd16(IS156_TableConf2 + 210) || action != IS156_TableConf2[212]) {
            wr16(IS156_TableConf2 + 210, cycle);
            IS156_TableConf2[212] = action;
            EtatSet(kEtatLongOperation);
        }
    }
    return 0;
}

// --- Clock -------------------------------------------------------------------
SItem g_clockItems[9];
int ClockRoutine(uint8_t event, uint8_t, const SScreen*)
{
    uint8_t* c = IS133_Horloge;
    if (event == 0) {
        SetBufU16(2, c[4]);
        SetBufU16(4, c[5]);
        SetBufU16(6, static_cast<uint16_t>(2000 + c[6]));
        SetBufU16(8, c[2]);
        SetBufU16(10, c[1]);
        // Sign-extended so that the signed item can show it: -5 is stored as 0xFB and loaded as
        // 0xFFFB. Narrowing it on confirmation gives 0xFB back.
        SetBufU16(12, static_cast<uint16_t>(static_cast<int8_t>(IS133_Derive[0])));
    } else if (event == 1) {
        c[4] = static_cast<uint8_t>(BufU16(2));
        c[5] = static_cast<uint8_t>(BufU16(4));
        c[6] = static_cast<uint8_t>(BufU16(6) - 2000);
        c[2] = static_cast<uint8_t>(BufU16(8));
        c[1] = static_cast<uint8_t>(BufU16(10));
        c[0] = 0;
        AfterClockSet();
        const auto drift = static_cast<uint8_t>(static_cast<int8_t>(BufU16(12)));
        if (drift != IS133_Derive[0]) {
            IS133_Derive[0] = drift;
            EtatSet(kEtatLongOperation);
        }
    }
    return 0;
}

// --- Summer / winter -----------------------------------------------------------
SItem g_summerItems[5];
// Choice 4 is the one whose four date bytes are edited, from offsets 4 to 10; under choices 0 to 3
// the stored bytes are kept. A stored choice above 4 is shown as 4.
int SummerRoutine(uint8_t event, uint8_t, const SScreen*)
{
    uint8_t* h = IS133_HeureEte;
    if (event == 0) {
        SetBufU16(2, h[1] <= 4 ? h[1] : 4);
        for (unsigned k = 0; k < 4; ++k)
            SetBufU16(static_cast<uint8_t>(4 + 2 * k), h[2 + k]);
    } else if (event == 1) {
        uint8_t next[6] = {60, static_cast<uint8_t>(BufU16(2)), h[2], h[3], h[4], h[5]};
        if (next[1] == 4)
            for (unsigned k = 0; k < 4; ++k)
                next[2 + k] = static_cast<uint8_t>(BufU16(static_cast<uint8_t>(4 + 2 * k)));
        // Byte 0 takes part in the comparison, so a stored value other than 60 counts as a change
        // even when nothing was edited.
        if (std::memcmp(next, h, 6) != 0) {
            std::memcpy(h, next, 6);
            EtatSet(kEtatLongOperation);
            AfterClockSet();
        }
    }
    return 0;
}

// --- Filter: the two-choice setting --------------------------------------------
SItem g_filterItems[4];
int FilterRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    const uint8_t stored = IS156_TableConf2[214] == 2 ? 2 : 1;
    if (event == 0)
        g_menu.line = stored;
    else if (event == 1 && (line == 1 || line == 2) && !Running() && line != IS156_TableConf2[214]) {
        IS156_TableConf2[214] = line;
        EtatSet(kEtatLongOperation);
    } else if (event == 2) {
        // A screen line is 18 cells wide, and the mark goes to column 16 of the stored choice's
        // line: choice 2 with the top line at 0 gives 18 * 2 + 16 = 52.
        PutChar(18u * (stored - g_menu.top) + 16, 217);
    }
    return 0;
}

// --- Program erase -------------------------------------------------------------
SItem g_eraseItems[4];
int EraseRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    if (event == 0)
        g_menu.line = 2;
    else if (event == 1 && line == 1) {
        EtatClear(kEtatRun);
        if (IS156_TableConf2[256] != 0) {
            IS156_TableConf2[256] = 0;
            EtatSet(kEtatLongOperation);
        }
    }
    return 0;
}

// --- Modbus link settings (bytes 233-240 of the configuration) -------------------
// Byte 233: the wire count in its low nibble (0 two wires, 1 four), the frame
// format in its high nibble (0 RTU, 1 ASCII).
SItem g_modbusItems[10];
// The position in this table is the value of the menu choice, so its order must match the eight
// rate texts that BuildScreens assigns.
constexpr uint8_t kBaudCodes[8] = {21, 20, 19, 18, 17, 2, 16, 1}; // 1200 ... 57600

// Loading reduces the stored bytes to what the menu can show: a nibble other than 0 becomes 1, an
// unknown rate code becomes choice 4, and a third byte above 2 becomes 0. Confirming writes the
// reduced values back, in RUN too.
int ModbusRoutine(uint8_t event, uint8_t, const SScreen*)
{
    uint8_t* m = IS156_TableConf2 + 233;
    if (event == 0) {
        SetBufU16(2, m[0] & 0x0F ? 1 : 0);
        SetBufU16(4, m[0] >> 4 ? 1 : 0);
        uint16_t baud = 4;
        for (uint16_t i = 0; i < 8; ++i)
            if (kBaudCodes[i] == m[1])
                baud = i;
        SetBufU16(6, baud);
        SetBufU16(8, m[2] <= 2 ? m[2] : 0);
        SetBufU16(10, m[3]);
    } else if (event == 1) {
        uint8_t next[8];
        std::memcpy(next, m, 8);
        // Format 1 with wire choice 1 gives 0x11. Both items are limited to 0..1, so neither
        // spills into the other's nibble.
        next[0] = static_cast<uint8_t>((BufU16(4) << 4) | BufU16(2));
        next[1] = kBaudCodes[BufU16(6) & 7];
        next[2] = static_cast<uint8_t>(BufU16(8));
        next[3] = static_cast<uint8_t>(BufU16(10));
        // Four bytes are enough to compare, because the other four were copied from the
        // configuration and are unchanged.
        if (std::memcmp(next, m, 4) != 0) {
            std::memcpy(m, next, 8);
            EtatSet(kEtatLongOperation);
        }
    }
    return 0;
}

// The array may have more places than the screen uses (the clock has 9 and uses 7), so the used
// count is passed and not taken from N.
template <size_t N>
void Set(SScreen& s, uint8_t lines, SItem (&items)[N], uint8_t used, Routine r)
{
    s = SScreen{lines, items, used, r, nullptr};
}

} // namespace

// Called after an entry was compared with a set password, with true for a match. It may be null.
void (*g_passwordHook)(bool correct) = nullptr;
// While set, a correct entry only confirms the password and does not remove it.
bool g_passwordPrompt = false;

// Gives the place of a slot's language in the menu order, so slot 1 gives 0 and slot 3 gives 4.
// Slots from 6 up fall back to block 0, that of slot 1.
unsigned TextBlockOfSlot(unsigned slot)
{
    static constexpr uint8_t kBlock[6] = {1, 0, 2, 4, 3, 5};
    return slot < 6 ? kBlock[slot] : 0;
}

bool LockOutRunning() { return g_lock.running; }

// Has to be called regularly, whether or not a lock-out runs: the clock reading is 16 bits wide,
// so a gap of 65536 ms or more loses time. A single wrap is harmless: from 65000 to 500 the
// difference is 1036.
void PasswordTimer()
{
    const uint16_t now = rd16(milliseconde);
    const uint16_t delta = static_cast<uint16_t>(now - g_lock.lastMs);
    g_lock.lastMs = now;
    const uint8_t count = IS185_Atelier[0];
    // Starts on the step past 4, not on the level, so one series of wrong entries starts one
    // lock-out. As previousCount begins at 0, a count already above 4 at the first call starts it
    // as well.
    if (!g_lock.running && g_lock.previousCount <= 4 && count > 4 && Password() != 0) {
        g_lock.running = true;
        g_lock.elapsed = 0;
        g_lock.minutes = 0;
    }
    g_lock.previousCount = count;
    if (!g_lock.running)
        return;
    g_lock.elapsed += delta;
    // The remainder is carried into the next minute. One call can complete two minutes, as 59999 +
    // 65535 is above 120000.
    while (g_lock.elapsed >= 60000) {
        g_lock.elapsed -= 60000;
        ++g_lock.minutes;
    }
    if (g_lock.minutes >= kLockOutMinutes) {
        g_lock.running = false;
        // Both counts go back to 0 together, so that the next five wrong entries cross the limit
        // again.
        IS185_Atelier[0] = 0;
        g_lock.previousCount = 0;
        EtatSet(kEtatLongOperation);
    }
}

// Ties items to routines by buffer offset: the offset given to each number or choice here must be
// the one its routine loads and stores. The limits given here also matter, since most routines
// store the buffer without a range check.
void BuildScreens()
{
    const SRows& r = g_rows;
    g_runStopItems[0] = Text(0, 0, r.runStop);
    g_runStopItems[1] = TwoTexts(1, 1, 2, r.run, kSel);
    g_runStopItems[2] = TwoTexts(2, 1, 4, r.run, kSel);
    Set(g_runStop, 3, g_runStopItems, 3, RunStopRoutine);

    Set(g_language, 0, g_languageItems, 0, LanguageRoutine);

    g_faultItems[0] = Text(0, 0, r.fault);
    g_faultItems[1] = Text(1, 0, r.error);
    g_faultItems[2] = Number(1, 10, 2, 3, 0, 63);
    g_faultItems[3] = Text(2, 1, r.clear, kSel);
    Set(g_fault, 3, g_faultItems, 4, FaultRoutine);

    // The items are still empty at this point; VersionPage fills them on event 0.
    Set(g_version, 3, g_versionItems, 6, VersionRoutine);

    g_passwordItems[0] = Text(0, 0, r.password);
    g_passwordItems[1] = Text(1, 0, r.enter);
    g_passwordItems[2] = Number(1, 12, 2, 4, 0, 9999, kEdit);
    g_passwordItems[3] = Number(2, 0, 4, 1, 0, 9);
    g_passwordItems[4] = Text(2, 1, r.slash);
    g_passwordItems[5] = SItem{kInline, 0, 2, 2, 1, 0, 0, 0, 0, 0, "5"};
    Set(g_password, 4, g_passwordItems, 6, PasswordRoutine);

    g_cycleItems[0] = Text(0, 0, r.cycle);
    g_cycleItems[1] = Number(0, 9, 2, 2, 1, 10, kEdit);
    g_cycleItems[2] = Text(0, 12, r.tenMs);
    g_cycleItems[3] = Text(1, 0, r.watchdog);
    g_cycleItems[4] = Choice(2, 1, 4, r.inactive, 0, 2, kEdit);
    Set(g_cycleWatchdog, 3, g_cycleItems, 5, CycleRoutine);

    g_clockItems[0] = Number(0, 1, 2, 2, 1, 31, kEdit);
    // The choice runs from 1 to 12, so its base is one row before the first month and value 1
    // falls on that month.
    g_clockItems[1] = Choice(1, 1, 4, static_cast<uint16_t>(r.months - 1), 1, 12, kEdit);
    g_clockItems[2] = Number(2, 1, 6, 4, 2000, 2099, kEdit);
    g_clockItems[3] = Number(3, 1, 8, 2, 0, 23, kEdit);
    g_clockItems[4] = Text(3, 3, r.colon);
    g_clockItems[5] = Number(4, 1, 10, 2, 0, 59, kEdit);
    g_clockItems[6] = Signed(5, 1, 12, 2, -31, 31, kEdit);
    Set(g_clock, 6, g_clockItems, 7, ClockRoutine);

    g_summerItems[0] = Choice(0, 0, 2, r.zones, 0, 4, kEdit);
    g_summerItems[1] = Number(1, 1, 4, 2, 1, 12, kEdit);
    g_summerItems[2] = Number(2, 1, 6, 1, 1, 5, kEdit);
    g_summerItems[3] = Number(3, 1, 8, 2, 1, 12, kEdit);
    g_summerItems[4] = Number(4, 1, 10, 1, 1, 5, kEdit);
    Set(g_summer, 5, g_summerItems, 5, SummerRoutine);

    g_filterItems[0] = Text(0, 0, r.filter);
    g_filterItems[1] = Text(1, 1, r.slow, kSel);
    g_filterItems[2] = Text(2, 1, static_cast<uint16_t>(r.slow + 1), kSel);
    Set(g_filter, 3, g_filterItems, 3, FilterRoutine);

    g_eraseItems[0] = Text(0, 0, r.clear);
    g_eraseItems[1] = Text(1, 1, r.yes, kSel);
    g_eraseItems[2] = Text(2, 1, r.no, kSel);
    g_eraseItems[3] = Text(0, 9, r.prog);
    Set(g_erase, 3, g_eraseItems, 4, EraseRoutine);

    // Twenty consecutive rows are expected from here: five labels, two wire counts, two frame
    // formats, three texts for the setting at offset 8, then the eight rates.
    const uint16_t mb = r.modbus;
    for (uint8_t l = 0; l < 5; ++l)
        g_modbusItems[l] = Text(l, 0, static_cast<uint16_t>(mb + l));
    g_modbusItems[5] = Choice(0, 11, 2, static_cast<uint16_t>(mb + 5), 0, 1, kEdit);
    g_modbusItems[6] = Choice(1, 11, 4, static_cast<uint16_t>(mb + 7), 0, 1, kEdit);
    g_modbusItems[7] = Choice(2, 11, 6, static_cast<uint16_t>(mb + 12), 0, 7, kEdit);
    g_modbusItems[8] = Choice(3, 11, 8, static_cast<uint16_t>(mb + 9), 0, 2, kEdit);
    g_modbusItems[9] = Number(4, 11, 10, 3, 0, 247, kEdit);
    Set(g_modbus, 5, g_modbusItems, 10, ModbusRoutine);
}

// The alphabet leaves out I, M and O. The codes for the "on" form lie in three runs that skip
// those letters too, so index 10 is 'B' when off and 0x92 when on, and index 24 ('S') starts the
// last run at 0xB0.
uint8_t Symbol(unsigned i, bool on)
{
    static constexpr char kAlphabet[] = "123456789ABCDEFGHJKLNPQRSTUV";
    if (i >= 28)
        return '?';
    if (!on)
        return static_cast<uint8_t>(kAlphabet[i]);
    if (i < 9)
        return static_cast<uint8_t>(0x81 + i);
    if (i < 24)
        return static_cast<uint8_t>(0x91 + (i - 9));
    return static_cast<uint8_t>(0xB0 + (i - 24));
}


void DrawInputs()
{
    const uint8_t* e = IS131_Eeprom;
    // The comparison keeps the difference from going negative before it becomes unsigned. With 6
    // in byte 23 and 2 in byte 25, four inputs are drawn, at positions 8 to 11.
    const unsigned inputs = e[23] > e[25] ? std::min(8, e[23] - e[25]) : 0;
    for (unsigned i = 0; i < inputs; ++i)
        PutChar(8 + i, Symbol(i, BitAt(IS135_In_1_8, i)));
}

// Positions run on without a gap from 54, but the states come from three memories: output index 9
// is drawn at 63 from bit 1 of IS143_Out_9_A. Outputs from index 10 up have no overload state.
void DrawOutputs(unsigned limit)
{
    const unsigned outputs = std::min<unsigned>(IS131_Eeprom[24], limit);
    for (unsigned i = 0; i < outputs; ++i) {
        unsigned pos;
        bool on, overload;
        if (i < 8) {
            pos = 54 + i;
            on = BitAt(IS143_Out_1_8, i);
            overload = BitAt(IS143_Out_1_8_static_surcharge, i);
        } else if (i < 10) {
            pos = 62 + (i - 8);
            on = BitAt(IS143_Out_9_A, i - 8);
            overload = BitAt(IS143_Out_9_A_static_surcharge, i - 8);
        } else {
            pos = 64 + (i - 10);
            on = BitAt(IS143_Out_B_G, i - 10);
            overload = false;
        }
        // An overloaded output alternates between its symbol and a blank, in step with the flag
        // that DisplayRefresh flips on every sixth call.
        PutChar(pos, overload && !g_fw.blink ? ' ' : Symbol(i, on));
    }
}

} // namespace quarn::sim::panel
