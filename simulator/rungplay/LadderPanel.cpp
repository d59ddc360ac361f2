// The ladder flavour's screens on the shared menu engine.
#include "LadderPanel.h"

#include <algorithm>
#include <cstring>

#include "Ladder.h"
#include "Menu.h"
#include "PanelFields.h"
#include "PanelScreens.h"
#include "RungScreen.h"

namespace quarn::sim::ladder {

using namespace menu;

namespace {

constexpr panel::SRows kRows = {
    0, 11, 12, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 28, 29, 30, 31, 32, 33, 34, 35,
    38, 47, 51, 52, 53, 60, 64, 69, 81, 82, 84, 146, 147, 198, 250, 228, 86,
};

enum Row : uint16_t {
    kRowProgramming = 7,
    kRowMonitoring = 8,
    kRowParameter = 9,
    kRowTransfer = 13,
    kRowZKeys = 19,
    kRowClearProg = 83,
    kRowZKeysQuestion = 88,
    kRowNoParameter = 89,
    kRowTimer = 90,
    kRowTo = 93,
    kRowBaseFirst = 103,
    kRowTypeFirst = 155,
    kRowCounterWord = 62,
    kRowAEquals = 200,
    kRowBEquals = 201,
    kRowPEquals = 221,
    kRowVEquals = 179,
    kRowLd = 222,
    kRowAnalog = 100,
    kRowAuxCoil = 101,
    kRowDiscrOutput = 102,
    kRowOperatorFirst = 168, // row 168 + operator 1-7
    kRowREquals = 166,
    kRowHEquals = 167,
    kRowChannelFirst = 184,  // "R", "Ib" ... "Ig"
    kRowX1Equals = 191,
    kRowTEquals = 180,
    kRowIEquals = 225,
    kRowUnique = 226,
    kRowFastCount = 249,
    kRowClockModes = 96,     // "D/W", "D/M"
    kRowBeg = 98,
    kRowEnd = 99,
    kRowOff = 67,
    kRowOn = 68,
    kRowProgramA = 194,
    kRowInitModbus = 248,
    kRowVolt = 251,
    kRowVaEquals = 181,
    kRowVbEquals = 183,
    kRowEqualSign = 193,
    kRowTColon = 208,        // "T:", before the counting direction
    kRowDcArrow = 220,       // "DC\xDE", the counting label
};

// The item constructor, not the text table's Text.
using menu::Text;

bool PasswordSet() { return rd16(IS156_TableConf2 + 206) != 0; }

// Panel state of the ladder flavour.
struct SPanel {
    uint8_t answer = 0;          // 1 YES, 2 NO on the confirmation screen
    bool confirm = false;        // the confirmation of the edited program is pending
    uint8_t mainLine = 0;        // line last confirmed in the main menu
    uint8_t configLine = 0;      // line last confirmed in the configuration menu
    uint8_t flags = 0;           // flag byte of the status and text screens
    bool keyANote = false;       // key A was held when the status screen opened
    bool bit6BySelf = false;     // bit 6 of the state word set by MONITORING
    bool paramBit6BySelf = false;
    bool firstTextRefresh = false;
} g_p;

// Status screen (the ladder's main screen).
int StatusRoutine(uint8_t event, uint8_t, const SScreen*);
SScreen g_status{0, nullptr, 0, StatusRoutine, nullptr};

// Confirmation screen.
SItem g_confirmItems[3];
int ConfirmRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    if (event == 0)
        g_p.answer = 0;
    else if (event == 1 && (line == 1 || line == 2))
        g_p.answer = line;
    return 0;
}
SScreen g_confirm;

// PROGRAMMING and MONITORING: one line each, the LCD is the rung screen's.
const SScreen* g_programmingChildren[1] = {&g_confirm};
int ProgrammingRoutine(uint8_t event, uint8_t, const SScreen*);
int MonitoringRoutine(uint8_t event, uint8_t, const SScreen*);
SItem g_programmingItems[1];
SItem g_monitoringItems[1];
SScreen g_programming;
SScreen g_monitoring;

// Main menu in its two forms, configuration menu, Zx KEYS, CLEAR PROG.
SItem g_stopItems[9];
const SScreen* g_stopChildren[9];
SScreen g_stopMenu;
SItem g_runItems[6];
const SScreen* g_runChildren[6];
SScreen g_runMenu;
SItem g_configItems[7];
const SScreen* g_configChildren[7];
SScreen g_config;
SItem g_zkeysItems[3];
SScreen g_zkeys;
SItem g_clearItems[3];
SScreen g_clearProg;

// Text display screen.
int TextDisplayRoutine(uint8_t event, uint8_t, const SScreen*);
SScreen g_textDisplay{0, nullptr, 0, TextDisplayRoutine, nullptr};

// Element parameter screen (its items follow the element shown).
SItem g_paramItems[24];
char g_family[2] = {'?', 0};
int ParamRoutine(uint8_t event, uint8_t, const SScreen* self);
SScreen g_param;
const SItem kNoParamItems[] = {{kText, 0, 0, 0, 0, 0, 0, kRowNoParameter, 0, 0, nullptr}};
SScreen g_noParam{1, kNoParamItems, 1, nullptr, nullptr};

SScreen* MainMenu() { return Running() ? &g_runMenu : &g_stopMenu; }

// --- Element search ------------------------------------------------------------
struct SEntry {
    uint8_t* at = nullptr;   // code byte
    uint8_t code = 0;
    uint16_t number = 0;
    uint8_t len = 0;
};

// Walks the cyclic list; f(entry) returns true to stop.
template <typename F>
void WalkEntries(F f)
{
    if (!ProgramValid())
        return;
    const uint8_t* len = LadderLengths();
    uint32_t pos = 0;
    while (pos + 3 <= sizeof IS160_ProgNormal) {
        SEntry e{IS160_ProgNormal + pos, IS160_ProgNormal[pos], rd16(IS160_ProgNormal + pos + 1), 0};
        if (e.code == 0 || len[e.code] == 0)
            return;
        e.len = len[e.code];
        if (pos + 3u + e.len > sizeof IS160_ProgNormal)
            return;
        if (f(e))
            return;
        pos += 3u + e.len;
    }
}

bool HasParamScreen(uint8_t code)
{
    switch (code) {
    case 151: case 152: case 153: case 155: case 156: case 166: case 173: return true;
    default: return false;
    }
}

SEntry g_current;              // CurrentEntry
uint8_t* g_currentParams = nullptr;
uint32_t g_currentParamsAt = 0; // its simulated address

// The word an operand of the current entry points to, or null.
uint8_t* OperandWord(uint32_t off)
{
    if (g_current.at == nullptr || off + 4 > g_current.len)
        return nullptr;
    return SimResolve(SimAddr{rd32(g_current.at + 3 + off)}, 2);
}

bool DirectWord(const uint8_t* p) { return p >= IS161_Mots && p < IS161_Mots + sizeof IS161_Mots; }

} // namespace

bool FindElement(uint16_t number)
{
    if (g_current.at != nullptr && g_current.number == number && ProgramValid())
        return g_currentParams != nullptr;
    g_current = SEntry{};
    g_currentParams = nullptr;
    WalkEntries([number](const SEntry& e) {
        if (e.number != number)
            return false;
        g_current = e;
        // The screens read up to byte 5 of the record (the lock byte).
        if (e.len >= 4) {
            g_currentParamsAt = rd32(e.at + 3 + e.len - 4);
            g_currentParams = SimResolve(SimAddr{g_currentParamsAt}, 6);
        }
        return true;
    });
    return g_currentParams != nullptr;
}

uint8_t SelectElement(uint16_t number)
{
    if (!FindElement(number) && g_current.at == nullptr)
        return 2;
    return HasParamScreen(g_current.code) && g_currentParams != nullptr ? 3 : 1;
}

bool IsElementInUse(uint16_t number)
{
    const SRungTable t = LocateRungTable();
    if (t.p == nullptr)
        return false;
    const uint8_t family = static_cast<uint8_t>((number >> 8) & 0x7F);
    const unsigned i = number & 0xFF;
    static constexpr char kAlphabet[] = "123456789ABCDEFGHJKLNPQRSTUV";
    const uint8_t* rec = t.p + 2 + 12u * t.rows;
    for (unsigned g = 0; g < t.records; ++g, rec += 7u + rec[6]) {
        if (rec[0] != family)
            continue;
        unsigned s = 0;
        for (unsigned k = 0; k < 28; ++k)
            if (static_cast<uint8_t>(kAlphabet[k]) == rec[3])
                s = k;
        if (i < s || i >= s + rec[2])
            continue;
        // The element's items carry its execution bits.
        const unsigned m = rec[6] + 1u;
        const unsigned b = rd16(rec + 4) + (i - s) * m;
        for (unsigned k = 0; k < m; ++k)
            if (ExecBit(b + k))
                return true;
        return false;
    }
    return false;
}

uint16_t NextParamElement(uint16_t number)
{
    bool found = number == 0;
    uint16_t next = number;
    WalkEntries([&](const SEntry& e) {
        if (!found) {
            found = e.number == number;
            return false;
        }
        if (e.number != 0 && HasParamScreen(e.code) && IsElementInUse(e.number)) {
            next = e.number;
            return true;
        }
        return false;
    });
    return next;
}

uint16_t PrevParamElement(uint16_t number)
{
    uint16_t prev = number;
    uint16_t k = NextParamElement(0);
    for (unsigned guard = 0; k != number && guard < 4096; ++guard) {
        prev = k;
        const uint16_t n = NextParamElement(k);
        if (n == k)
            return number; // number is not among them
        k = n;
    }
    return prev;
}

uint16_t Rescale99To255(uint16_t d)
{
    uint32_t s = uint32_t{d} * 255 / 99;
    if (s * 99 / 255 != d)
        ++s;
    return static_cast<uint16_t>(s);
}

uint16_t Rescale255To99(uint16_t s) { return static_cast<uint16_t>(uint32_t{s} * 99 / 255); }

namespace {

// --- Status screen ---------------------------------------------------------------
void DrawStatus()
{
    panel::DrawInputs();
    PutText(18 + 9, ladder::Text(Running() ? kRows.run : kRows.stop));
    PutText(18 + 14, ladder::Text(kRowLd));
    if (ClockPresent()) {
        const uint8_t* c = IS133_Horloge;
        PutText(36, ladder::Text(static_cast<uint16_t>(kRows.days + std::min<uint8_t>(c[3], 6))));
        PutNumber(40, c[4], 2);
        PutText(43, ladder::Text(static_cast<uint16_t>(kRows.months + std::clamp<uint8_t>(c[5], 1, 12) - 1)));
        PutNumber(48, c[2], 2);
        PutChar(50, ':');
        PutNumber(51, c[1], 2);
    }
    panel::DrawOutputs(10);
}

void OpenTextDisplay()
{
    Reset(&g_textDisplay);
    Open(&g_textDisplay);
}

void OpenStatus()
{
    Reset(&g_status);
    Open(&g_status);
}

int StatusRoutine(uint8_t event, uint8_t, const SScreen*)
{
    if (event == 0) {
        g_p.answer = 0;
        g_p.confirm = false;
        RebuildExecBits(false);
        if (g_p.flags == 0)
            g_p.flags = 0x11;
        if ((IS147_Touche[0] & kKeyA) && EtatTouchesZ[0] == 0)
            g_p.keyANote = true;
    } else if (event == 2) {
        if (g_p.keyANote && !(IS147_Touche[0] & kKeyA))
            g_p.keyANote = false;
        if (!g_p.keyANote)
            EtatTouchesZ[0] = 1;
        if (g_ld.textPending == 1 && (g_p.flags & 0x0F) == 1) {
            g_ld.textPending = 0;
            OpenTextDisplay();
        }
    }
    return 0;
}

void StatusKey(uint8_t key)
{
    if (key != kOk && key != (kEsc | kOk))
        return; // the arrow keys are the program's Z keys here
    EtatTouchesZ[0] = 0;
    g_p.keyANote = false;
    if (key == kOk) {
        Push(MainMenu());
    } else if (Compteur_FBD_Display[0] == 0) {
        g_p.flags = static_cast<uint8_t>((g_p.flags & ~0x0Du) | 0x02);
        OpenTextDisplay();
    } else {
        g_p.flags = 0;
    }
}

// --- Text display screen -----------------------------------------------------------
// The shown text's fields are the entries of the display-line table that the
// program pass fills (item k x 256 + line). Item 0's description byte is byte
// 0 of the text description, item k's (1-4) is byte 70 + 3k, followed by its
// screen position and its format byte; item k shows the word of the
// element's value operand k and reads a timer's base through its format
// operand k.
enum TextKind : uint8_t {
    kTextTime = 0x01,
    kTextDate = 0x02,
    kTextDrift = 0x04,
    kTextWord = 0x08,
    kTextStatic = 0x10,
    kTextAnalogue = 0x20,
};

const uint8_t* ShownTextOperands() { return SimResolve(SimAddr{rd32(TabDisplayActif)}, 42); }

const uint8_t* ShownTextDescription()
{
    const uint8_t* op = ShownTextOperands();
    return op ? SimResolve(SimAddr{rd32(op + 38)}, 86) : nullptr;
}

struct STextField {
    uint8_t item = 0;
    uint8_t line = 0;
    uint8_t kind = 0;     // the item's kind bit
    bool editable = false;
    uint8_t pos = 0;
    uint8_t format = 0;
};

uint8_t KindBit(uint8_t byte)
{
    for (uint8_t bit = kTextTime; bit <= kTextAnalogue; bit = static_cast<uint8_t>(bit << 1))
        if (byte & bit)
            return bit;
    return 0;
}

bool FieldOf(uint16_t entry, STextField& f)
{
    const uint8_t* d = ShownTextDescription();
    const unsigned k = entry >> 8;
    if (d == nullptr || k > 4)
        return false;
    const uint8_t byte = k == 0 ? d[0] : d[70 + 3 * k];
    f.item = static_cast<uint8_t>(k);
    f.line = static_cast<uint8_t>(entry & 0xFF);
    f.kind = KindBit(byte & 0x7F);
    f.pos = k == 0 ? 0 : std::min<uint8_t>(d[71 + 3 * k], 71);
    f.format = k == 0 ? 0 : d[72 + 3 * k];
    f.editable = (byte & 0x80) && (f.kind == kTextTime || f.kind == kTextDate || f.kind == kTextDrift ||
                                   (f.kind == kTextWord && k > 0));
    return true;
}

// The word of item k's value operand and the time base of its format operand.
uint8_t* ValueWord(unsigned k)
{
    const uint8_t* op = ShownTextOperands();
    return op && k >= 1 && k <= 4 ? SimResolve(SimAddr{rd32(op + 4 + 8 * (k - 1))}, 2) : nullptr;
}

uint16_t TimeBase(unsigned k)
{
    const uint8_t* op = ShownTextOperands();
    const uint8_t* w = op && k >= 1 && k <= 4 ? SimResolve(SimAddr{rd32(op + 8 + 8 * (k - 1))}, 2) : nullptr;
    return w ? rd16(w) : 0;
}

// How a word field is edited and drawn, by its format byte.
struct SWordForm {
    int32_t lo = -32768;
    int32_t hi = 32767;
    uint8_t point = 0;      // decimals
    bool twoPart = false;   // minutes and seconds (or hours and minutes)
    bool volts = false;     // 0-99 on the screen, 0-255 stored
    uint16_t unit = 0;      // unit text row, 0 for none
};

SWordForm WordForm(const STextField& f)
{
    SWordForm w;
    if (f.format >= 4 && f.format <= 7) {
        w.lo = 0;
        switch (TimeBase(f.item)) {
        case 1: w.hi = 9999; w.point = 2; w.unit = kRowBaseFirst; break;
        case 2: w.hi = 9999; w.point = 1; w.unit = kRowBaseFirst + 1; break;
        case 3: w.hi = 5999; w.twoPart = true; w.unit = kRowBaseFirst + 2; break;
        case 4: w.hi = 5999; w.twoPart = true; w.unit = kRowBaseFirst + 3; break;
        case 5: w.hi = 9999; w.unit = kRowBaseFirst + 4; break;
        default: break;
        }
    } else if (f.format == 8 || f.format == 9 || f.format == 16) {
        w.lo = 0;
    } else if (f.format == 14 || f.format == 15) {
        w.lo = 0;
        w.hi = 99;
        w.point = 1;
        w.volts = true;
        w.unit = kRowVolt;
    }
    return w;
}

// A field edit under way (TextDisplayState 2 and 3).
struct STextEdit {
    uint8_t cursor = 0;  // index of the selected field in the display-line table
    uint16_t entry = 0;  // its entry when the edit started
    int32_t value = 0;
} g_te;

bool SelectedField(STextField& f)
{
    return g_te.cursor < g_fw.displayLineCount && FieldOf(g_fw.displayLines[g_te.cursor], f) && f.editable;
}

// The value a field shows, on its editing scale.
int32_t FieldValue(const STextField& f)
{
    panel::ClockField c;
    if (f.kind != kTextWord && panel::ClockFieldOf(f.kind, f.line, c))
        return panel::ClockFieldValue(c);
    const uint8_t* w = ValueWord(f.item);
    if (w == nullptr)
        return 0;
    if (f.kind == kTextAnalogue || (f.kind == kTextWord && WordForm(f).volts))
        return Rescale255To99(rd16(w));
    const int32_t v = static_cast<int16_t>(rd16(w));
    return WordForm(f).lo >= 0 ? static_cast<uint16_t>(v) : v;
}

void FieldLimits(const STextField& f, int32_t& lo, int32_t& hi)
{
    panel::ClockField c;
    if (f.kind != kTextWord && panel::ClockFieldOf(f.kind, f.line, c)) {
        panel::ClockFieldLimits(c, lo, hi);
        return;
    }
    const SWordForm w = WordForm(f);
    lo = w.lo;
    hi = w.hi;
}

// Stores the edited field of the shown text, when its value changed.
void StoreTextField()
{
    STextField f;
    if (!SelectedField(f) || g_fw.displayLines[g_te.cursor] != g_te.entry)
        return;
    panel::ClockField c;
    if (f.kind != kTextWord) {
        if (panel::ClockFieldOf(f.kind, f.line, c))
            panel::StoreClockField(c, g_te.value);
        return;
    }
    uint8_t* w = ValueWord(f.item);
    if (w == nullptr)
        return;
    const uint16_t v = WordForm(f).volts ? Rescale99To255(static_cast<uint16_t>(g_te.value))
                                         : static_cast<uint16_t>(g_te.value);
    if (rd16(w) == v)
        return; // unchanged: nothing written
    wr16(w, v);
    if (!DirectWord(w))
        EtatSet(kEtatLongOperation);
}

void MoveField(bool forward)
{
    if (g_ld.textDisplayState == 2)
        g_ld.textDisplayState = 3; // the cursor leaves the edited field
    if (g_ld.textDisplayState == 3) {
        StoreTextField();
        g_ld.textDisplayState = 1;
    }
    const uint32_t n = g_fw.displayLineCount;
    for (uint32_t i = 1; i <= n; ++i) {
        const uint32_t at = forward ? (g_te.cursor + i) % n : (g_te.cursor + n * 2 - i) % n;
        STextField f;
        if (FieldOf(g_fw.displayLines[at], f) && f.editable) {
            g_te.cursor = static_cast<uint8_t>(at);
            return;
        }
    }
}

void DrawWord(const STextField& f, int32_t v)
{
    const SWordForm w = WordForm(f);
    unsigned at = f.pos;
    if (w.lo < 0) {
        PutChar(at, v < 0 ? '-' : ' ');
        PutNumber(at + 1, static_cast<uint32_t>(v < 0 ? -v : v), 5);
        return;
    }
    if (w.twoPart) {
        PutNumber(at, static_cast<uint32_t>(v / 60), 2);
        PutChar(at + 2, ':');
        PutNumber(at + 3, static_cast<uint32_t>(v % 60), 2);
        at += 5;
    } else {
        const unsigned width = w.volts ? 2 : w.hi > 9999 ? 5 : 4;
        PutNumber(at, static_cast<uint32_t>(v), width, w.point);
        at += width + (w.point ? 1 : 0);
    }
    if (w.unit != 0)
        PutText(at, ladder::Text(w.unit));
}

void DrawText()
{
    const uint8_t* desc = ShownTextDescription();
    if (desc == nullptr)
        return;
    if (desc[0] & kTextStatic)
        PutText(0, std::string_view(reinterpret_cast<const char*>(desc + 1), 72));
    const bool fieldForm = (g_p.flags >> 4) == 2;
    for (uint32_t i = 0; i < g_fw.displayLineCount; ++i) {
        STextField f;
        if (!FieldOf(g_fw.displayLines[i], f) || f.item == 0)
            continue;
        const bool selected = fieldForm && f.editable && i == g_te.cursor;
        const bool edited = selected && g_ld.textDisplayState == 2 && g_fw.displayLines[i] == g_te.entry;
        const int32_t v = edited ? g_te.value : FieldValue(f);
        switch (f.kind) {
        case kTextTime:
        case kTextDate:
        case kTextDrift:
            if (f.line == 0) {
                // The whole clock item is drawn with its first field; the
                // selected field of it blinks.
                STextField sel;
                int line = -1;
                if (fieldForm && SelectedField(sel) && sel.item == f.item)
                    line = sel.line;
                const bool editing = line >= 0 && g_ld.textDisplayState == 2;
                const int32_t shown = editing ? g_te.value : line >= 0 ? FieldValue(sel) : 0;
                panel::DrawClockItem(f.pos, f.kind, line, shown, line >= 0 && !g_fw.blink);
            }
            break;
        case kTextWord:
            if (selected && !g_fw.blink)
                break; // the selected field blinks
            DrawWord(f, v);
            break;
        case kTextAnalogue:
            PutNumber(f.pos, static_cast<uint32_t>(v), 2, 1);
            PutText(f.pos + 3u, ladder::Text(kRowVolt));
            break;
        default: break;
        }
    }
}

int TextDisplayRoutine(uint8_t event, uint8_t, const SScreen*)
{
    if (event == 0) {
        g_ld.textDisplayState = 1;
        g_te = STextEdit{};
        Compteur_FBD_Display[0] = 0;
        g_p.flags = static_cast<uint8_t>((g_p.flags & 0x0F) | 0x10);
        if (g_p.keyANote) {
            EtatTouchesZ[0] = 0;
        } else {
            EtatTouchesZ[0] = 1;
        }
        g_p.firstTextRefresh = true;
        return 0;
    }
    if (event != 2)
        return 0;
    if (g_p.keyANote && !(IS147_Touche[0] & kKeyA)) {
        g_p.keyANote = false;
        EtatTouchesZ[0] = 1;
    }
    if (g_ld.textDisplayState == 3) {
        StoreTextField();
        g_ld.textDisplayState = 1;
    }
    if (Compteur_FBD_Display[0] != 0) {
        g_p.firstTextRefresh = false;
        DrawText();
        return 0;
    }
    if (g_p.firstTextRefresh) {
        g_p.firstTextRefresh = false;
        return 0;
    }
    // No text is registered any more: back to the status screen.
    if (!g_p.keyANote)
        EtatTouchesZ[0] = 1;
    g_ld.textDisplayState = 0;
    g_p.flags = 0;
    OpenStatus();
    return 0;
}

void TextDisplayKey(uint8_t key, uint16_t step)
{
    const bool fieldForm = (g_p.flags >> 4) == 2;
    if (key == (kEsc | kKeyB) && Compteur_FBD_Display[0] != 0) {
        g_p.flags = static_cast<uint8_t>((g_p.flags & 0x0F) | (fieldForm ? 0x10 : 0x20));
        EtatTouchesZ[0] = fieldForm ? 1 : 0;
        if (fieldForm) {
            g_ld.textDisplayState = g_ld.textDisplayState == 2 ? 3 : 1;
        } else {
            // The first changeable field is selected.
            g_te.cursor = static_cast<uint8_t>(g_fw.displayLineCount ? g_fw.displayLineCount - 1 : 0);
            MoveField(true);
        }
        return;
    }
    if (key == kOk || key == (kEsc | kOk)) {
        if (fieldForm) {
            g_p.flags = static_cast<uint8_t>((g_p.flags & 0x0F) | 0x10);
            EtatTouchesZ[0] = 1;
            if (g_ld.textDisplayState == 2)
                StoreTextField();
            g_ld.textDisplayState = 1;
            return;
        }
        EtatTouchesZ[0] = 0;
        g_ld.textDisplayState = 0;
        Compteur_FBD_Display[0] = 0;
        if (key == (kEsc | kOk)) {
            OpenStatus();
            EtatTouchesZ[0] = 1;
            g_p.flags = 0x12;
        } else {
            OpenStatus();
            Push(MainMenu());
        }
        return;
    }
    STextField f;
    if (!fieldForm || EtatTouchesZ[0] == 1 || !SelectedField(f))
        return; // the keys are the program's
    if (key == kMinus || key == kPlus) {
        MoveField(key == kMinus);
        return;
    }
    if (key != kKeyA && key != kKeyB)
        return;
    int32_t lo = 0, hi = 0;
    FieldLimits(f, lo, hi);
    if (g_ld.textDisplayState != 2) {
        g_te.entry = g_fw.displayLines[g_te.cursor];
        g_te.value = std::clamp(FieldValue(f), lo, hi);
        g_ld.textDisplayState = 2;
    }
    g_te.value = panel::StepValue(g_te.value, key == kKeyA, step, lo, hi);
}

// --- Main and configuration menus ------------------------------------------------
bool Protected(uint8_t line)
{
    if (!PasswordSet())
        return false;
    if (Running())
        return line == 0 || line == 1;
    return line == 0 || line == 1 || line == 3 || line == 4 || line == 5;
}

SScreen* ConfigMenu() { return &g_config; }

int MainMenuRoutine(uint8_t event, uint8_t line, const SScreen* self)
{
    if (event == 0) {
        g_menu.line = std::min<uint8_t>(g_p.mainLine, static_cast<uint8_t>(self->lineCount - 1));
        g_p.confirm = false;
        // Back from the password prompt without a correct entry: the prompt's
        // mode ends here.
        if (g_ld.displayMode == 3 && g_ld.passwordAccess != 2)
            g_ld.displayMode = 0;
        if (g_ld.displayMode == 3 && g_ld.passwordAccess == 2) {
            g_ld.displayMode = 0;
            if (g_p.mainLine == 1)
                SetBufU16(0, 0);
            g_ld.passwordAccess = 0;
            const uint8_t l = g_p.mainLine;
            if (l == 0) {
                Open(Running() ? &g_monitoring : &g_programming);
            } else if (l == 3 && !Running()) {
                Push(ConfigMenu());
            } else if (self->children && self->children[l]) {
                Push(self->children[l]);
            }
        }
        return 0;
    }
    if (event == 2) {
        g_menu.buffer[0] = Running() ? 8 : 7;
        return 0;
    }
    if (event != 1)
        return 0;
    g_p.mainLine = line;
    if (Protected(line)) {
        if (g_ld.passwordAccess != 2) {
            panel::g_passwordPrompt = true;
            Push(&panel::g_password);
            g_ld.displayMode = 3;
            return 1;
        }
        g_ld.passwordAccess = 0;
    }
    if (line == 0) {
        Open(Running() ? &g_monitoring : &g_programming);
        return 1;
    }
    if (line == 3 && !Running()) {
        Push(ConfigMenu());
        return 1;
    }
    if (line == 1 && !PasswordSet()) {
        RebuildExecBits();
        SetBufU16(0, 0);
    }
    return 0;
}

int ConfigRoutine(uint8_t event, uint8_t line, const SScreen* self)
{
    if (event == 0) {
        uint8_t n = 0;
        auto add = [&n](uint16_t row, const SScreen* child) {
            g_configItems[n] = Text(n, 1, row, kSel);
            g_configChildren[n] = child;
            ++n;
        };
        add(kRows.password, &panel::g_password);
        add(kRows.filter, &panel::g_filter);
        add(kRowZKeys, &g_zkeys);
        if (ClockPresent()) {
            add(kRows.changeClock, &panel::g_clock);
            add(kRows.changeSummer, &panel::g_summer);
        }
        add(kRows.cycleWatchdog, &panel::g_cycleWatchdog);
        if (IS131_Eeprom[70] == 2 || IS156_TableConf2[230] == 2)
            add(kRowInitModbus, &panel::g_modbus);
        auto* s = const_cast<SScreen*>(self);
        s->lineCount = s->itemCount = n;
        g_menu.line = std::min<uint8_t>(g_p.configLine, static_cast<uint8_t>(n - 1));
        panel::g_passwordPrompt = false;
    } else if (event == 1) {
        g_p.configLine = line;
        if (line == 2)
            g_menu.buffer[0] = 0;
    }
    return 0;
}

int ZKeysRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    uint8_t& b = IS156_TableConf2[204];
    if (event == 0) {
        g_menu.line = (b & 0x10) ? 1 : 2;
    } else if (event == 1 && (line == 1 || line == 2)) {
        const uint8_t next = static_cast<uint8_t>((b & 0x0F) | (line == 1 ? 0x10 : 0));
        if (next != b) {
            b = next;
            EtatSet(kEtatLongOperation);
        }
    } else if (event == 2) {
        const unsigned l = (b & 0x10) ? 1 : 2;
        if (l >= g_menu.top && l < g_menu.top + 4u)
            PutChar(18 * (l - g_menu.top) + 16, 217);
    }
    return 0;
}

int ClearProgRoutine(uint8_t event, uint8_t line, const SScreen*)
{
    if (event == 0)
        g_menu.line = 2;
    else if (event == 1 && line == 1)
        ClearLadderProgram();
    return 0;
}

// --- PROGRAMMING and MONITORING ------------------------------------------------------
int ProgrammingRoutine(uint8_t event, uint8_t, const SScreen*)
{
    if (event == 0) {
        if (g_ld.displayMode == 3) {
            if (g_p.answer == 1)
                DeleteRungRow(g_rung.editRow);
            g_ld.displayMode = 1;
        } else if (g_ld.displayMode == 2) {
            g_ld.displayMode = 1; // back from a parameter screen: editing resumes
        } else {
            g_ld.displayMode = 1;
            if (g_p.confirm) {
                g_p.confirm = false;
                if (g_p.answer != 2) {
                    CommitRungGrid();
                    CopyExtensionSettings();
                    CopyVersionBytes();
                    RebuildExecBits();
                }
                if (FlagSaisieQuarn[0] != 1) {
                    Open(&g_stopMenu);
                    g_ld.displayMode = 0;
                }
            } else {
                StartRungScreen(2);
            }
        }
        return 0;
    }
    if (event == 1) {
        if (FlagSaisieQuarn[0] == 1)
            return 1;
        g_p.confirm = true;
        g_ld.displayMode = 0;
        return 0;
    }
    if (event == 2) {
        g_p.confirm = true;
        if (FlagSaisieQuarn[0] == 1) {
            CommitRungGrid();
            RebuildExecBits();
        }
    }
    return 0;
}

int MonitoringRoutine(uint8_t event, uint8_t, const SScreen*)
{
    if (event == 0) {
        if (!(Etat() & kEtatBit6)) {
            EtatSet(kEtatBit6);
            g_p.bit6BySelf = true;
        }
        if (g_ld.displayMode == 2) {
            g_ld.displayMode = 1;
        } else {
            g_p.answer = 0;
            StartRungScreen(1);
            g_ld.displayMode = 1;
        }
    } else if (event == 1) {
        if (g_p.bit6BySelf) {
            EtatClear(kEtatBit6);
            g_p.bit6BySelf = false;
        }
        g_ld.displayMode = 0;
        if (Running()) {
            ToFirst();
            return 1;
        }
    }
    return 0;
}

// --- Element parameter screens ---------------------------------------------------------
// Edit-buffer use: u16 0 the element number; values from offset 2 on.
struct SParamValues {
    uint16_t v[12] = {};
    uint8_t count = 0;
    uint16_t code = 0;
    bool confirming = false;
    uint8_t lineBefore = 0;
} g_pv;

// --- The clock element's channel program ----------------------------------------------
// Record: byte 0 lock, byte 1 the dated-event count and 6-byte dated events,
// then the weekly-event count and 5-byte weekly events. Events come in pairs
// (on, off); bits 1-5 of an event's first byte name its program A-D.
struct SClockPair {
    uint8_t program = 0;
    bool found = false;
    bool dated = false;
    uint32_t on = 0, off = 0; // record offsets of the pair's events
} g_clk;

uint8_t* ClockByte(uint32_t off) { return SimResolve(SimAddr{g_currentParamsAt + off}, 1); }

void FindClockPair(uint8_t program)
{
    g_clk = SClockPair{};
    g_clk.program = program;
    const uint8_t* dc = ClockByte(1);
    if (dc == nullptr)
        return;
    auto scan = [program](uint32_t first, unsigned count, unsigned size, bool dated) {
        uint32_t seen[2];
        unsigned n = 0;
        for (unsigned i = 0; i < count && n < 2; ++i) {
            const uint32_t off = first + size * i;
            const uint8_t* e = ClockByte(off);
            if (e == nullptr || ClockByte(off + size - 1) == nullptr)
                return false;
            if (((*e >> 1) & 0x1F) == program)
                seen[n++] = off;
        }
        if (n < 2)
            return false;
        g_clk.found = true;
        g_clk.dated = dated;
        g_clk.on = seen[0];
        g_clk.off = seen[1];
        return true;
    };
    if (scan(2, *dc, 6, true))
        return;
    const uint32_t weeklyAt = 2u + 6u * *dc;
    if (const uint8_t* wc = ClockByte(weeklyAt))
        scan(weeklyAt + 1, *wc, 5, false);
}

// Buffer: 2 program, 4 form (0 D/W, 1 D/M), 6 day marks (mask, value), 8-14
// begin and end day and month, 16-22 on and off hour and minute.
void LoadClockValues()
{
    for (uint8_t off = 6; off <= 22; off = static_cast<uint8_t>(off + 2))
        SetBufU16(off, 0);
    SetBufU16(2, g_clk.program);
    SetBufU16(4, g_clk.dated ? 1 : 0);
    SetBufU16(6, 0x7F);
    if (!g_clk.found)
        return;
    const uint8_t* on = ClockByte(g_clk.on);
    const uint8_t* off = ClockByte(g_clk.off);
    if (g_clk.dated) {
        SetBufU16(8, on[3]);
        SetBufU16(10, on[2]);
        SetBufU16(12, off[3]);
        SetBufU16(14, off[2]);
        SetBufU16(16, on[4]);
        SetBufU16(18, on[5]);
        SetBufU16(20, off[4]);
        SetBufU16(22, off[5]);
    } else {
        SetBufU16(6, static_cast<uint16_t>(0x7F | ((on[2] & 0x7F) << 8)));
        SetBufU16(16, on[3]);
        SetBufU16(18, on[4]);
        SetBufU16(20, off[3]);
        SetBufU16(22, off[4]);
    }
}

void StoreClockValues()
{
    if (!g_clk.found)
        return;
    uint8_t* on = ClockByte(g_clk.on);
    uint8_t* off = ClockByte(g_clk.off);
    const unsigned size = g_clk.dated ? 6 : 5;
    uint8_t next[2][6];
    std::memcpy(next[0], on, size);
    std::memcpy(next[1], off, size);
    if (g_clk.dated) {
        for (auto* e : {next[0], next[1]})
            if (e[1] == 255)
                e[1] = 0; // an edited event is set
        next[0][3] = static_cast<uint8_t>(BufU16(8));
        next[0][2] = static_cast<uint8_t>(BufU16(10));
        next[1][3] = static_cast<uint8_t>(BufU16(12));
        next[1][2] = static_cast<uint8_t>(BufU16(14));
        next[0][4] = static_cast<uint8_t>(BufU16(16));
        next[0][5] = static_cast<uint8_t>(BufU16(18));
        next[1][4] = static_cast<uint8_t>(BufU16(20));
        next[1][5] = static_cast<uint8_t>(BufU16(22));
    } else {
        const uint8_t days = static_cast<uint8_t>(BufU16(6) >> 8);
        next[0][2] = static_cast<uint8_t>((next[0][2] & 0x80) | days);
        next[1][2] = static_cast<uint8_t>((next[1][2] & 0x80) | days);
        next[0][3] = static_cast<uint8_t>(BufU16(16));
        next[0][4] = static_cast<uint8_t>(BufU16(18));
        next[1][3] = static_cast<uint8_t>(BufU16(20));
        next[1][4] = static_cast<uint8_t>(BufU16(22));
    }
    if (std::memcmp(next[0], on, size) != 0 || std::memcmp(next[1], off, size) != 0) {
        std::memcpy(on, next[0], size);
        std::memcpy(off, next[1], size);
        EtatSet(kEtatLongOperation);
    }
}

// The screens are laid out as tables: every field stands at its own LCD
// line and column, and each editable field is a line of the screen's list
// (a cursor stop of its own), so that two fields may share an LCD line.
// List line 0 is always the element's symbol at line 0, column 0.
constexpr uint8_t kCurrentBuf = 20;      // edit-buffer offsets of the RUN forms' current values
constexpr uint8_t kCurrentBuf2 = 24;
constexpr uint16_t kRowPictures = 108;   // timer pictures, three rows per type
constexpr uint16_t kRowCounterPicture = 141;
constexpr uint16_t kRowSlash = 146;
constexpr uint16_t kRowColon = 198;
constexpr uint8_t kPictureBuf = 40;      // edit-buffer offset of the picture's first row
constexpr uint8_t kPictureCol = 4;       // the rung picture's column, on lines 0-2
constexpr uint8_t kLockOff = 0x8A;
constexpr uint8_t kLockOn = 0x8B;
constexpr uint8_t kRetainMark = 0x07;
char g_lockMark[2] = {};
char g_retainMark[2] = {};
// The coil letters a timer's and a counter's picture names its rows by.
char g_coilT[2] = {'T', 0};
char g_coilC[2] = {'C', 0};
char g_coilR[2] = {'R', 0};
// The form of the fast counter's screen: with the impulse line (repetitive)
// or without it (unique).
bool g_fastRepetitive = false;
// The items are being built again for values edited on the screen (a new
// fast-counter choice, timer type or time base): the form follows the
// values in the edit buffer, which are kept.
bool g_keepEdits = false;
// The timer type and time base the timer's items were built for.
uint16_t g_timerType = 0;
uint16_t g_timerBase = 0;

// "T" + symbol style: a letter and the element symbol of the element shown.
SItem Coil(uint8_t line, uint8_t col, const char* letter)
{
    return SItem{kSymbol, 0, line, col, 0, 0, 0, 0, 0, 0, letter};
}

// How a timer's presets and current values read in a time base shown
// (0-4: "s", "S", "M:S", "H:M", "H").
struct STimeForm {
    int16_t hi = 9999;
    uint8_t point = 0;
    uint8_t flags = 0;
};

STimeForm TimeForm(uint16_t base)
{
    switch (base) {
    case 0: return {9999, 2, 0};
    case 1: return {9999, 1, 0};
    case 2:
    case 3: return {5999, 0, kSixTenths | kTime};
    default: return {9999, 0, 0};
    }
}

// Types shown 8-10 (AC, L, I) run two durations: their first current
// value reads "VA=", the others' "t=".
bool TwoDurations(uint16_t type) { return type >= 8; }

void ClockItems(uint8_t& n, const SScreen* self)
{
    auto* s = const_cast<SScreen*>(self);
    g_paramItems[n++] = At(0, Choice(1, 3, 2, kRowProgramA, 0, 3, kEdit));
    // The form follows the program's pair: shown, not chosen.
    g_paramItems[n++] = At(0, Choice(2, 5, 4, kRowClockModes, 0, 1, 0));
    uint8_t l = 3;
    if (g_clk.dated) {
        g_paramItems[n++] = Text(1, 0, kRowBeg);
        g_paramItems[n++] = At(1, Number(l++, 3, 8, 2, 0, 31, kEdit));
        g_paramItems[n++] = Text(1, 5, kRowSlash);
        g_paramItems[n++] = At(1, Number(l++, 6, 10, 2, 1, 12, kEdit));
        g_paramItems[n++] = Text(1, 9, kRowEnd);
        g_paramItems[n++] = At(1, Number(l++, 12, 12, 2, 0, 31, kEdit));
        g_paramItems[n++] = Text(1, 14, kRowSlash);
        g_paramItems[n++] = At(1, Number(l++, 15, 14, 2, 1, 12, kEdit));
    } else {
        static constexpr char kDays[] = "0123456";
        g_paramItems[n++] = At(1, SItem{kBitField, kEdit, l++, 4, 0, 0, 6, 0, 0, 0, kDays});
    }
    // "ON" and "OFF" at the hour and minute "H:M".
    const uint16_t rows[2] = {kRowOn, kRowOff};
    for (uint8_t k = 0; k < 2; ++k) {
        const auto line = static_cast<uint8_t>(2 + k);
        const auto buf = static_cast<uint8_t>(16 + 4 * k);
        g_paramItems[n++] = Text(line, 0, rows[k]);
        g_paramItems[n++] = At(line, Number(l++, 4, buf, 2, 0, 23, kEdit));
        g_paramItems[n++] = Text(line, 6, kRowColon);
        g_paramItems[n++] = At(line, Number(l++, 7, static_cast<uint8_t>(buf + 2), 2, 0, 59, kEdit));
    }
    s->lineCount = l;
    g_pv.count = 11;
    for (uint8_t i = 0; i < 11; ++i)
        g_pv.v[i] = BufU16(static_cast<uint8_t>(2 + 2 * i));
}

// Marks of the element: the lock mark (0x8A unlocked, 0x8B locked) and the
// retain mark (0x07 when the element keeps its values over a power cut,
// nothing otherwise), by bytes of its parameter record. The retain byte is
// the one the start-up guard reads: 0 keeps the values, any other value has
// them start again.
int LockByte(uint8_t code)
{
    switch (code) {
    case 151: return 4;
    case 152: case 153: return 2;
    case 155: return 0;
    case 173: return 5;
    default: return -1;
    }
}

int RetainByte(uint8_t code)
{
    switch (code) {
    case 152: case 153: case 156: case 166: return 0;
    case 173: return 4;
    default: return -1;
    }
}

// First picture row, as an offset from the timer pictures: the timer's by
// the type shown (0-10), the counter's own.
uint16_t PictureOffset()
{
    if (g_pv.code == 153)
        return static_cast<uint16_t>(3 * std::min<uint16_t>(BufU16(2), 10));
    return kRowCounterPicture - kRowPictures;
}

// The rung picture of a timer or a counter in the STOP form (the RUN form
// shows its title and the current values there), and the element's marks:
// the lock mark at the start of line 3 where the values stand there (timer
// and counters), else at the end of line 0; the retain mark at the end of
// line 0.
void AddPictureAndMarks(uint8_t& n)
{
    const uint8_t* par = g_currentParams;
    if (par == nullptr)
        return;
    const uint8_t code = g_current.code;
    const bool valuesOnLine3 = code == 152 || code == 153 || code == 173;
    if (const int at = LockByte(code); at >= 0) {
        g_lockMark[0] = static_cast<char>(par[at] ? kLockOn : kLockOff);
        g_paramItems[n++] = valuesOnLine3 ? SItem{kInline, 0, 3, 0, 1, 0, 0, 0, 0, 0, g_lockMark}
                                          : SItem{kInline, 0, 0, 17, 1, 0, 0, 0, 0, 0, g_lockMark};
    }
    if (const int at = RetainByte(code); at >= 0 && par[at] == 0) {
        g_retainMark[0] = static_cast<char>(kRetainMark);
        g_paramItems[n++] = SItem{kInline, 0, 0, 17, 1, 0, 0, 0, 0, 0, g_retainMark};
    }
    if (Running() || (code != 153 && code != 152))
        return;
    for (uint8_t r = 0; r < 3; ++r)
        g_paramItems[n++] = SItem{kTextByValue, 0, r, kPictureCol, 0, 0, kPictureBuf,
                                  static_cast<uint16_t>(kRowPictures + r), 0, 0, nullptr};
}

void LoadParamItems(const SScreen* self)
{
    auto* s = const_cast<SScreen*>(self);
    uint8_t n = 0;
    const uint16_t number = BufU16(0);
    g_family[0] = static_cast<char>((number >> 8) & 0x7F);
    g_paramItems[n++] = SItem{kSymbol, kEdit, 0, 0, 0, 0, 0, 0, 0, 0, g_family};
    g_pv.count = 0;
    g_pv.code = g_current.code;
    const uint8_t* par = g_currentParams;
    switch (g_current.code) {
    case 153: {
        // "T" + symbol at line 0; the coils T and R on lines 1-2 beside the
        // picture; type at line 0 column 14, time base at line 1 column 15;
        // line 3: lock, "A=" and preset A at column 3, "B=" at column 10
        // and preset B.
        const uint8_t base = OperandWord(22) ? static_cast<uint8_t>(rd16(OperandWord(22))) : 1;
        g_pv.v[0] = static_cast<uint16_t>(std::clamp<int>(par[1], 1, 11) - 1);
        g_pv.v[1] = static_cast<uint16_t>(std::clamp<int>(base, 1, 5) - 1);
        g_pv.v[2] = OperandWord(14) ? rd16(OperandWord(14)) : 0;
        g_pv.v[3] = OperandWord(18) ? rd16(OperandWord(18)) : 0;
        g_pv.count = 4;
        // The presets' form and limits follow the time base shown.
        g_timerType = g_keepEdits ? std::min<uint16_t>(BufU16(2), 10) : g_pv.v[0];
        g_timerBase = g_keepEdits ? std::min<uint16_t>(BufU16(4), 4) : g_pv.v[1];
        const STimeForm form = TimeForm(g_timerBase);
        g_paramItems[n++] = At(0, Choice(1, 14, 2, kRowTypeFirst, 0, 10, kEdit));
        g_paramItems[n++] = At(1, Choice(2, 15, 4, kRowBaseFirst, 0, 4, kEdit));
        g_paramItems[n++] = Coil(1, 0, g_coilT);
        g_paramItems[n++] = Coil(2, 0, g_coilR);
        g_paramItems[n++] = Text(3, 1, kRowAEquals);
        g_paramItems[n++] = At(3, Number(3, 3, 6, 4, 0, form.hi, static_cast<uint8_t>(kEdit | form.flags), form.point));
        g_paramItems[n++] = Text(3, 10, kRowBEquals);
        g_paramItems[n++] = At(3, Number(4, 12, 8, 4, 0, form.hi, static_cast<uint8_t>(kEdit | form.flags), form.point));
        s->lineCount = 5;
        if (Running()) {
            // The RUN form: "TIMER" and the current values in the picture's
            // place.
            g_paramItems[n++] = Text(0, kPictureCol, kRowTimer);
            const bool two = TwoDurations(g_timerType);
            g_paramItems[n++] = Text(1, kPictureCol, two ? kRowVaEquals : kRowTEquals);
            g_paramItems[n++] = Number(1, static_cast<uint8_t>(kPictureCol + (two ? 3 : 2)), kCurrentBuf, 4, 0, 9999,
                                       form.flags & kTime, form.point);
            g_paramItems[n++] = Text(2, kPictureCol, kRowVbEquals);
            g_paramItems[n++] = Number(2, kPictureCol + 3, kCurrentBuf2, 4, 0, 9999, form.flags & kTime, form.point);
        }
        break;
    }
    case 173: {
        // "FAST COUNT"; line 1 the choice "UNIQUE" or "REPETITIVE"; line 2
        // "I=" (repetitive only) and "P= "; line 3 lock, "DC", "T:" and the
        // direction.
        g_paramItems[n++] = Text(0, kPictureCol, kRowFastCount);
        g_pv.v[0] = par[3] ? 1 : 0;
        // The impulse count reads within its limits (a new counter stores
        // 0 until its page gives it 1).
        g_pv.v[1] = std::clamp<uint16_t>(rd16(par), 1, 32767);
        g_pv.v[2] = OperandWord(14) ? rd16(OperandWord(14)) : 0;
        g_pv.v[3] = par[2] ? 1 : 0;
        g_pv.count = 4;
        // The impulse count only means something to a repetitive counter: a
        // unique one has the forms without "I=".
        g_fastRepetitive = (g_keepEdits ? BufU16(2) : g_pv.v[0]) != 0;
        uint8_t l = 1;
        g_paramItems[n++] = At(1, Choice(l++, 0, 2, kRowUnique, 0, 1, kEdit));
        if (g_fastRepetitive) {
            g_paramItems[n++] = Text(2, 0, kRowIEquals);
            g_paramItems[n++] = At(2, Number(l++, 2, 4, 5, 1, 32767, kEdit));
        }
        g_paramItems[n++] = Text(2, 8, kRowPEquals);
        g_paramItems[n++] = At(2, Number(l++, 11, 6, 5, 0, 32767, kEdit));
        g_paramItems[n++] = Text(3, 1, kRowDcArrow);
        g_paramItems[n++] = Text(3, 4, kRowTColon);
        g_paramItems[n++] = At(3, Choice(l++, 6, 8, kRowTo, 0, 1, kEdit));
        s->lineCount = l;
        if (Running()) {
            g_paramItems[n++] = Text(1, 11, kRowVEquals);
            g_paramItems[n++] = Number(1, 13, kCurrentBuf, 5, 0, 32767, 0);
        }
        break;
    }
    case 152:
        // The coils C and R on lines 1-2 beside the picture; line 3: lock,
        // "DC", "T:", the direction, "P= " and the preset.
        g_pv.v[0] = par[1] ? 1 : 0;
        g_pv.v[1] = OperandWord(12) ? rd16(OperandWord(12)) : 0;
        g_pv.count = 2;
        g_paramItems[n++] = Coil(1, 0, g_coilC);
        g_paramItems[n++] = Coil(2, 0, g_coilR);
        g_paramItems[n++] = Text(3, 1, kRowDcArrow);
        g_paramItems[n++] = Text(3, 4, kRowTColon);
        g_paramItems[n++] = At(3, Choice(1, 6, 2, kRowTo, 0, 1, kEdit));
        g_paramItems[n++] = Text(3, 10, kRowPEquals);
        g_paramItems[n++] = At(3, Number(2, 13, 4, 5, 0, 32767, kEdit));
        s->lineCount = 3;
        if (Running()) {
            g_paramItems[n++] = Text(0, kPictureCol, kRowCounterWord);
            g_paramItems[n++] = Text(1, kPictureCol, kRowVEquals);
            g_paramItems[n++] = Number(1, kPictureCol + 2, kCurrentBuf, 5, 0, 32767, 0);
        }
        break;
    case 151: {
        // "ANALOG" and the operator number at line 0 column 15, its text on
        // line 1; lines 2-3: "R=" and "H=" with their values at column 3,
        // "x1=" and "x2=" with the channels.
        auto channel = [](uint8_t stored) { return static_cast<uint16_t>(stored == 255 ? 0 : stored - 1); };
        g_paramItems[n++] = Text(0, kPictureCol, kRowAnalog);
        g_pv.v[0] = static_cast<uint16_t>(std::clamp<int>(par[0], 1, 7));
        g_pv.v[1] = OperandWord(14) ? Rescale255To99(rd16(OperandWord(14))) : 0;
        g_pv.v[2] = OperandWord(10) ? Rescale255To99(rd16(OperandWord(10))) : 0;
        g_pv.v[3] = channel(par[1]);
        g_pv.v[4] = channel(par[2]);
        g_pv.count = 5;
        g_paramItems[n++] = At(0, Number(1, 15, 2, 1, 1, 7, kEdit));
        g_paramItems[n++] = Choice(1, 3, 2, kRowOperatorFirst, 1, 7, 0);
        const uint16_t labels[2] = {kRowREquals, kRowHEquals};
        for (uint8_t k = 0; k < 2; ++k) {
            const auto line = static_cast<uint8_t>(2 + k);
            g_paramItems[n++] = Text(line, 1, labels[k]);
            // The cursor goes along the lines: the value, then the channel.
            g_paramItems[n++] = At(line, Number(static_cast<uint8_t>(2 + 2 * k), 3, static_cast<uint8_t>(4 + 2 * k), 2,
                                                0, 99, kEdit, 1));
            g_paramItems[n++] = Text(line, 8, static_cast<uint16_t>(kRowX1Equals + k));
            g_paramItems[n++] = At(line, Choice(static_cast<uint8_t>(3 + 2 * k), 11, static_cast<uint8_t>(8 + 2 * k),
                                                kRowChannelFirst, 0, 6, kEdit));
            if (Running()) {
                // The current values of x1 and x2 on the 0-99 scale.
                g_paramItems[n++] = Text(line, 14, kRowEqualSign);
                g_paramItems[n++] = Number(line, 15, k == 0 ? kCurrentBuf : kCurrentBuf2, 2, 0, 99, 0, 1);
            }
        }
        s->lineCount = 6;
        break;
    }
    case 155:
        FindClockPair(g_clk.program);
        LoadClockValues();
        ClockItems(n, self);
        break;
    case 156:
    case 166:
        g_paramItems[n++] = Text(0, kPictureCol, g_current.code == 156 ? kRowAuxCoil : kRowDiscrOutput);
        s->lineCount = 1;
        break;
    default:
        // Elements whose values are not offered here show their symbol only.
        s->lineCount = 1;
        break;
    }
    AddPictureAndMarks(n);
    s->itemCount = n;
    for (uint8_t i = 0; i < g_pv.count; ++i)
        SetBufU16(static_cast<uint8_t>(2 + 2 * i), g_pv.v[i]);
    SetBufU16(kPictureBuf, PictureOffset());
}

// The items built again for the values edited on the screen, which stay as
// they are (the presets within the limits of the time base now shown).
void RebuildKeepingEdits(const SScreen* self)
{
    uint16_t edited[12];
    const uint8_t count = g_pv.count;
    for (uint8_t i = 0; i < count; ++i)
        edited[i] = BufU16(static_cast<uint8_t>(2 + 2 * i));
    const uint8_t line = g_menu.line;
    g_keepEdits = true;
    LoadParamItems(self);
    g_keepEdits = false;
    for (uint8_t i = 0; i < count; ++i)
        SetBufU16(static_cast<uint8_t>(2 + 2 * i), edited[i]);
    if (g_pv.code == 153) {
        const int16_t hi = TimeForm(g_timerBase).hi;
        for (uint8_t at : {uint8_t{6}, uint8_t{8}})
            SetBufU16(at, std::min<uint16_t>(BufU16(at), static_cast<uint16_t>(hi)));
        SetBufU16(kPictureBuf, PictureOffset());
    }
    g_menu.line = line;
}

bool PendingChange()
{
    for (uint8_t i = 0; i < g_pv.count; ++i)
        if (BufU16(static_cast<uint8_t>(2 + 2 * i)) != g_pv.v[i])
            return true;
    return false;
}

void WriteWord(uint8_t* w, uint16_t v)
{
    if (w == nullptr || rd16(w) == v)
        return;
    wr16(w, v);
    // Words outside the module's RAM words are stored data.
    if (!DirectWord(w))
        EtatSet(kEtatLongOperation);
}

void WriteParamByte(uint8_t k, uint8_t v)
{
    if (g_currentParams == nullptr || g_currentParams[k] == v)
        return;
    g_currentParams[k] = v;
    EtatSet(kEtatLongOperation);
}

void StoreParamValues()
{
    switch (g_pv.code) {
    case 153:
        WriteParamByte(1, static_cast<uint8_t>(BufU16(2) + 1));
        WriteWord(OperandWord(22), static_cast<uint16_t>(BufU16(4) + 1));
        WriteWord(OperandWord(14), BufU16(6));
        WriteWord(OperandWord(18), BufU16(8));
        break;
    case 152:
        WriteParamByte(1, static_cast<uint8_t>(BufU16(2)));
        WriteWord(OperandWord(12), BufU16(4));
        break;
    case 155: StoreClockValues(); break;
    case 173: {
        uint8_t* par = g_currentParams;
        if (par != nullptr && rd16(par) != BufU16(4)) {
            wr16(par, BufU16(4));
            EtatSet(kEtatLongOperation);
        }
        WriteParamByte(3, static_cast<uint8_t>(BufU16(2)));
        WriteWord(OperandWord(14), BufU16(6));
        WriteParamByte(2, static_cast<uint8_t>(BufU16(8)));
        break;
    }
    case 151: {
        auto channel = [](uint16_t shown) { return static_cast<uint8_t>(shown == 0 ? 255 : shown + 1); };
        WriteParamByte(0, static_cast<uint8_t>(BufU16(2)));
        WriteWord(OperandWord(14), Rescale99To255(BufU16(4)));
        WriteWord(OperandWord(10), Rescale99To255(BufU16(6)));
        WriteParamByte(1, channel(BufU16(8)));
        WriteParamByte(2, channel(BufU16(10)));
        break;
    }
    default: break;
    }
}

void LeaveParam()
{
    if (g_p.paramBit6BySelf) {
        EtatClear(kEtatBit6);
        g_p.paramBit6BySelf = false;
    }
    if (Running() && !(g_menu.depth > 0 && g_menu.stack[g_menu.depth - 1] == &g_monitoring)) {
        ToFirst();
        return;
    }
    Back();
}

// Opens the parameter screen of the element in the edit buffer (or the
// "NO PARAMETER" screen), replacing the current one.
void ShowElement()
{
    const uint16_t number = BufU16(0);
    if (!FindElement(number) || !HasParamScreen(g_current.code)) {
        g_menu.current = &g_noParam;
        g_menu.line = g_menu.top = 0;
        return;
    }
    g_menu.current = &g_param;
    g_clk.program = 0;
    LoadParamItems(&g_param);
}

int ParamRoutine(uint8_t event, uint8_t, const SScreen* self)
{
    if (event == 0) {
        if (g_pv.confirming) {
            g_pv.confirming = false;
            if (g_p.answer == 1) {
                StoreParamValues();
                FindElement(BufU16(0));
            }
            LoadParamItems(self);
            g_menu.line = g_pv.lineBefore;
            return 0;
        }
        if (BufU16(0) == 0)
            SetBufU16(0, NextParamElement(0));
        if (!(Etat() & kEtatBit6)) {
            EtatSet(kEtatBit6);
            g_p.paramBit6BySelf = true;
        }
        ShowElement();
        g_menu.line = 1;
        return 0;
    }
    if (event == 2 && g_pv.code == 155 && g_menu.current == &g_param && BufU16(2) != g_clk.program) {
        // Another program: its pair is shown (in its own form).
        g_clk.program = static_cast<uint8_t>(BufU16(2) & 3);
        const uint8_t line = g_menu.line;
        LoadParamItems(self);
        g_menu.line = line;
    }
    // A new choice of the fast counter's cycle, or of the timer's type or
    // time base, gives the screen the form of what is shown.
    if (event == 2 && g_menu.current == &g_param
        && ((g_pv.code == 173 && (BufU16(2) != 0) != g_fastRepetitive)
            || (g_pv.code == 153 && (BufU16(2) != g_timerType || BufU16(4) != g_timerBase))))
        RebuildKeepingEdits(self);
    if (event == 2 && Running() && g_menu.current == &g_param) {
        // The current values of the RUN forms: the timer's A and B, the
        // counters' value, the comparator's x1 and x2 on the 0-99 scale.
        auto current = [](uint32_t at) {
            const uint8_t* w = OperandWord(at);
            return w ? rd16(w) : uint16_t{0};
        };
        switch (g_pv.code) {
        case 153:
            SetBufU16(kCurrentBuf, current(6));
            SetBufU16(kCurrentBuf2, current(10));
            break;
        case 152: SetBufU16(kCurrentBuf, current(8)); break;
        case 173: SetBufU16(kCurrentBuf, current(6)); break;
        case 151:
            SetBufU16(kCurrentBuf, Rescale255To99(current(2)));
            SetBufU16(kCurrentBuf2, Rescale255To99(current(6)));
            break;
        default: break;
        }
    }
    if (event == 2 && Running() && g_currentParams != nullptr && g_pv.code != 0) {
        // A locked element keeps the cursor on its first lines while running.
        const uint8_t lockAt = g_pv.code == 151 ? 4 : g_pv.code == 173 ? 5 : g_pv.code == 155 ? 0 : 2;
        const uint8_t firstLine = g_pv.code == 155 ? 2 : 1;
        if (g_currentParams[lockAt] != 0 && g_menu.line > firstLine)
            g_menu.line = firstLine;
    }
    if (event == 1) {
        if (PendingChange()) {
            g_pv.confirming = true;
            g_pv.lineBefore = g_menu.line;
            Push(&g_confirm);
        } else {
            LeaveParam();
        }
        return 1;
    }
    return 0;
}

void ParamKey(uint8_t key, uint16_t step)
{
    if (key == kEsc) {
        LeaveParam();
        return;
    }
    const bool raise = key == kKeyA;
    const bool lower = key == kKeyB;
    if (g_menu.line == 0 && (raise || lower)) {
        if (PendingChange()) {
            g_pv.confirming = true;
            g_pv.lineBefore = 0;
            Push(&g_confirm);
            return;
        }
        const uint16_t n = BufU16(0);
        SetBufU16(0, raise ? NextParamElement(n) : PrevParamElement(n));
        ShowElement();
        return;
    }
    HandleKey(key, step);
}

// --- Screens over the rung screen --------------------------------------------------------
void BuildMenus()
{
    g_confirmItems[0] = Text(0, 0, kRows.confirm);
    g_confirmItems[1] = Text(1, 1, kRows.yes, kSel);
    g_confirmItems[2] = Text(2, 1, kRows.no, kSel);
    g_confirm = SScreen{3, g_confirmItems, 3, ConfirmRoutine, nullptr};

    g_programmingItems[0] = Text(0, 1, kRowProgramming, kSel);
    g_programming = SScreen{1, g_programmingItems, 1, ProgrammingRoutine, g_programmingChildren};
    g_monitoringItems[0] = Text(0, 1, kRowMonitoring, kSel);
    g_monitoring = SScreen{1, g_monitoringItems, 1, MonitoringRoutine, nullptr};

    g_param = SScreen{1, g_paramItems, 1, ParamRoutine, nullptr};

    const std::pair<uint16_t, const SScreen*> stop[9] = {
        {kRowProgramming, nullptr}, {kRowParameter, &g_param}, {kRows.runStop, &panel::g_runStop},
        {kRows.configuration, &g_config}, {kRowClearProg, &g_clearProg}, {kRowTransfer, nullptr},
        {kRows.version, &panel::g_version}, {kRows.language, &panel::g_language}, {kRows.fault, &panel::g_fault},
    };
    g_stopMenu = MakeMenu(g_stopItems, g_stopChildren, stop, MainMenuRoutine);
    const std::pair<uint16_t, const SScreen*> run[6] = {
        {kRowMonitoring, nullptr}, {kRowParameter, &g_param}, {kRows.runStop, &panel::g_runStop},
        {kRows.version, &panel::g_version}, {kRows.language, &panel::g_language}, {kRows.fault, &panel::g_fault},
    };
    g_runMenu = MakeMenu(g_runItems, g_runChildren, run, MainMenuRoutine);
    g_config = SScreen{0, g_configItems, 0, ConfigRoutine, g_configChildren};

    g_zkeysItems[0] = Text(0, 0, kRowZKeysQuestion);
    g_zkeysItems[1] = Text(1, 1, kRows.yes, kSel);
    g_zkeysItems[2] = Text(2, 1, kRows.no, kSel);
    g_zkeys = SScreen{3, g_zkeysItems, 3, ZKeysRoutine, nullptr};
    g_clearItems[0] = Text(0, 0, kRowClearProg);
    g_clearItems[1] = Text(1, 1, kRows.yes, kSel);
    g_clearItems[2] = Text(2, 1, kRows.no, kSel);
    g_clearProg = SScreen{3, g_clearItems, 3, ClearProgRoutine, nullptr};
}

void PasswordResult(bool correct)
{
    if (!panel::g_passwordPrompt)
        return;
    if (correct) {
        g_ld.passwordAccess = 2;
        panel::g_passwordPrompt = false;
    }
}

} // namespace

void OpenParamScreenFromRung()
{
    g_ld.displayMode = 2;
    SetBufU16(0, g_rung.elementNumber);
    RebuildExecBits();
    Push(&g_param);
}

void OpenDeleteConfirmation()
{
    g_ld.displayMode = 3;
    Push(&g_confirm);
    g_p.answer = 0;
}

void InitPanel()
{
    panel::g_rows = kRows;
    panel::BuildScreens();
    panel::g_passwordHook = PasswordResult;
    g_menu.text = Text;
    g_menu.first = &g_status;
    g_menu.markRow = kRows.mark;
    BuildMenus();
}

void MenuKey(uint8_t key, uint16_t step)
{
    if (g_ld.displayMode == 1 && key != kOk) {
        RungScreenKey();
        return;
    }
    if (g_menu.current == &g_status) {
        StatusKey(key);
        return;
    }
    if (g_menu.current == &g_textDisplay) {
        TextDisplayKey(key, step);
        return;
    }
    if (g_menu.current == &g_param) {
        ParamKey(key, step);
        return;
    }
    if (g_menu.current == &g_noParam && key == kOk) {
        LeaveParam();
        return;
    }
    HandleKey(key, step);
}

void RefreshScreen();

// The text cursor: IS144_LenCur characters from IS144_PosCur (low seven bits)
// shown, in the second half of every eight refreshes, as the block character
// (bit 7 of the position set) or as spaces.
void DrawTextCursor()
{
    IS144_CptCur[0] = static_cast<uint8_t>((IS144_CptCur[0] + 1) & 7);
    const uint8_t len = IS144_LenCur[0];
    if (len == 0 || IS144_CptCur[0] <= 3)
        return;
    const uint8_t pos = IS144_PosCur[0] & 0x7F;
    const uint8_t ch = (IS144_PosCur[0] & 0x80) ? 128 : ' ';
    for (unsigned i = 0; i < len && pos + i < sizeof IS144_Ecran; ++i)
        IS144_Ecran[pos + i] = ch;
}

void ScreenRefresh()
{
    RefreshScreen();
    DrawTextCursor();
}

void RefreshScreen()
{
    if (g_menu.current == &g_textDisplay && (g_p.flags >> 4) == 1)
        g_fw.blink = true;
    if (g_ld.displayMode == 1) {
        DrawRungScreen();
        DrawRungCursor(g_fw.blink);
        if (FlagSaisieQuarn[0] == 1) {
            CommitRungGrid();
            RebuildExecBits();
        }
        return;
    }
    panel::PasswordTimer();
    if (panel::LockOutRunning())
        g_ld.passwordAccess = 1;
    else if (g_ld.passwordAccess == 1)
        g_ld.passwordAccess = 0;
    g_menu.arrows = g_ld.textDisplayState == 0;
    if (g_menu.current == &g_status) {
        StatusRoutine(2, 0, &g_status);
        if (g_menu.current == &g_status)
            DrawStatus();
        else
            Refresh(g_fw.blink);
        return;
    }
    Refresh(g_fw.blink);
}

void OpenMainMenu()
{
    g_fw.heldKey = 0;
    g_p = SPanel{};
    g_ld.textDisplayState = 0;
    g_ld.textPending = 0;
    g_ld.displayMode = 0;
    g_ld.passwordAccess = 0;
    panel::g_passwordPrompt = false;
    g_menu.bitCursor = 0;
    StartRungScreen(1);
    RebuildExecBits(false);
    Reset(nullptr);
    bool languageInUse = false;
    for (unsigned s = 0; s < 10; ++s)
        languageInUse = languageInUse || IS156_Langues[s] == 2;
    if (FlagSaisieQuarn[0] == 1) {
        Reset(&g_programming);
        Open(&g_programming);
    } else if (!languageInUse) {
        Reset(&g_status);
        Push(&panel::g_language);
    } else {
        Reset(&g_status);
        Open(&g_status);
    }
}

uint8_t CurrentLineFlags() { return g_ld.displayMode == 1 ? 0 : menu::CurrentLineFlags(); }

bool OnMainScreen() { return g_ld.displayMode == 0 && g_menu.current == &g_status; }

bool KeepScreen() { return g_ld.displayMode == 1; }

namespace {

// The Z-key use flags of a program whose Z keys are on, out of line. The
// icons ask every cycle of an accelerated advance. The flags follow the
// cyclic list and the execution bits, which change only where the write
// epoch moves, and the rung table's family records, which an entry of the
// list may write: they are kept with the table's bytes as they were,
// compared in each cycle, and the list is scanned again when those or the
// epoch changed.
[[gnu::noinline]] uint8_t ZKeysOnUseFlags()
{
    static struct {
        SAreaWatch watch;
        uint8_t flags = 0;
        const uint8_t* table = nullptr;
        uint32_t length = 0;
        uint8_t image[sizeof IS162_ParamNormal];
    } s_keys;
    if (!s_keys.watch.MayHaveChanged() && std::memcmp(s_keys.image, s_keys.table, s_keys.length) == 0)
        return s_keys.flags;
    uint8_t flags = 0;
    WalkEntries([&flags](const SEntry& e) {
        if (e.code == 162 && IsElementInUse(e.number)) {
            const unsigned k = e.number & 0x0F;
            if (k <= 3)
                flags = static_cast<uint8_t>(flags | (1u << k));
        }
        return false;
    });
    const SRungTable t = LocateRungTable();
    s_keys.table = t.p != nullptr ? t.p : s_keys.image;
    s_keys.length = t.p != nullptr ? std::min<uint32_t>(t.length, sizeof s_keys.image) : 0;
    if (s_keys.length != 0)
        std::memcpy(s_keys.image, s_keys.table, s_keys.length);
    s_keys.flags = flags;
    s_keys.watch.Checked();
    return flags;
}

} // namespace

uint8_t ZKeyUseFlags()
{
    // Asked in every accelerated cycle: with the Z keys off, nothing more.
    if (IS156_TableConf2[204] < 16 || !ProgramValid())
        return 0;
    return ZKeysOnUseFlags();
}

void AddIcons(uint32_t& icons)
{
    if (g_ld.textDisplayState == 0 && g_ld.displayMode == 1)
        RungScreenIcons(icons);
    // An element-symbol line: raise and lower step through the elements.
    if (g_ld.displayMode != 1) {
        const SItem* it = CurrentEditItem();
        if (it != nullptr && it->kind == kSymbol)
            icons |= 0x208801;
    }
}

bool PanelQuiet()
{
    return g_ld.displayMode == 0 && g_ld.textDisplayState == 0;
}

void BeforePass()
{
    if (g_ld.textDisplayState == 1)
        g_ld.textPending = 0;
}

} // namespace quarn::sim::ladder
