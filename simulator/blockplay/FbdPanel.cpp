// The FBD flavour's screens: the main screen with the date, the time and the
// states of the inputs and outputs, the main and configuration menus (their
// screens are the shared ones) and the FBD display screen.
#include "FbdPanel.h"

#include <algorithm>
#include <vector>

#include "Firmware.h"
#include "Menu.h"
#include "Ops.h"
#include "PanelFields.h"
#include "PanelScreens.h"
#include "SimMemory.h"

namespace quarn::sim::fbd {

using namespace menu;

namespace {

constexpr uint16_t kRowNoParameter = 87;
constexpr uint16_t kRowParameters = 8;
constexpr uint16_t kRowNoDisplay = 105;
constexpr uint16_t kRowFbd = 136;
constexpr uint16_t kRowInitModbus = 160;

constexpr panel::SRows kRows = {
    0, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 31,
    34, 43, 47, 48, 49, 56, 60, 65, 77, 78, 79, 110, 111, 113, 161, 140, 81,
};

// Main screen: drawn by ScreenRefresh; OK and ESC with OK are taken by MenuKey.
SScreen g_main{0, nullptr, 0, nullptr, nullptr};

// "NO PARAMETER": the program has no block with a parameter editor.
const SItem kNoParamItems[] = {{kText, 0, 0, 0, 0, 0, 0, kRowNoParameter, 0, 0, nullptr}};
SScreen g_noParam{1, kNoParamItems, 1, nullptr, nullptr};

// --- Block parameter screens: cam (82) and time switch (29) ------------------------
// Line 0 names the block by its number; raise and lower step to the next or
// previous block that has an editor. The block's parameter record is edited in
// place: every changed value is written at the next refresh.
constexpr uint16_t kRowNo = 99;
constexpr uint16_t kRowCamBloc = 106;
constexpr uint16_t kRowStep = 107;
constexpr uint16_t kRowOutputs = 108;
constexpr uint16_t kRowTimeProg = 84;
constexpr uint16_t kRowN = 112;
constexpr uint16_t kRowOff = 63;
constexpr uint16_t kRowWeek = 102;
constexpr uint16_t kRowDay = 103;

struct SBlock {
    uint16_t number = 0;
    uint8_t code = 0;
    uint32_t record = 0; // simulated address of the parameter record
};

bool HasEditor(uint8_t code) { return code == 82 || code == 29; }

// Walks the cyclic list; f returns true to stop.
template <typename F>
void WalkBlocks(F f)
{
    if (!ProgramValid())
        return;
    const uint8_t* len = g_fw.flavour->codes->len;
    uint32_t pos = 0;
    while (pos + 3 <= sizeof IS160_ProgNormal) {
        const uint8_t code = IS160_ProgNormal[pos];
        if (code == 0 || code > g_fw.flavour->maxCode || len[code] < 4)
            return;
        if (pos + 3u + len[code] > sizeof IS160_ProgNormal)
            return;
        SBlock b{rd16(IS160_ProgNormal + pos + 1), code, rd32(IS160_ProgNormal + pos + 3 + len[code] - 4)};
        if (f(b))
            return;
        pos += 3u + len[code];
    }
}

SBlock g_block;
SItem g_paramItems[24];
SScreen g_params;
uint16_t g_shownIndex = 0xFFFF; // step or event whose values are in the buffer

uint8_t* RecordByte(uint32_t off) { return SimResolve(SimAddr{g_block.record + off}, 1); }

// Byte offset of time-switch event i (dated first, then weekly) and its kind.
bool EventAt(uint16_t i, uint32_t& off, bool& dated)
{
    const uint8_t* dc = RecordByte(1);
    if (dc == nullptr)
        return false;
    if (i < *dc) {
        off = 2u + 6u * i;
        dated = true;
        return RecordByte(off + 5) != nullptr;
    }
    const uint8_t* wc = RecordByte(2u + 6u * *dc);
    if (wc == nullptr || i - *dc >= *wc)
        return false;
    off = 3u + 6u * *dc + 5u * (i - *dc);
    dated = false;
    return RecordByte(off + 4) != nullptr;
}

uint16_t EventCount()
{
    const uint8_t* dc = RecordByte(1);
    if (dc == nullptr)
        return 0;
    const uint8_t* wc = RecordByte(2u + 6u * *dc);
    return static_cast<uint16_t>(*dc + (wc ? *wc : 0));
}

SItem Item(uint8_t kind, uint8_t flags, uint8_t line, uint8_t col, uint8_t buf, uint16_t row, int16_t lo,
           int16_t hi, uint8_t width = 0, const char* chars = nullptr)
{
    return SItem{kind, flags, line, col, width, 0, buf, row, lo, hi, chars};
}

constexpr const char* kBitNames = "12345678";

// Lays out the screen for the block and loads the step or event `index`.
void LayOut(uint16_t index)
{
    uint8_t n = 0;
    g_paramItems[n++] = Item(kText, 0, 0, 0, 0, kRowNo, 0, 0);
    g_paramItems[n++] = Item(kUnsigned, kSelectable | kEditable, 0, 3, 0, 0, 0, 999, 3);
    SetBufU16(0, g_block.number);
    g_shownIndex = index;
    SetBufU16(2, static_cast<uint16_t>(index + 1));
    if (g_block.code == 82) {
        const uint8_t* count = RecordByte(1);
        const uint8_t positions = count && *count ? *count : 1;
        g_paramItems[n++] = Item(kText, 0, 1, 0, 0, kRowCamBloc, 0, 0);
        g_paramItems[n++] = Item(kText, 0, 2, 0, 0, kRowStep, 0, 0);
        g_paramItems[n++] = Item(kUnsigned, kEdit, 2, 6, 2, 0, 1, positions, 2);
        g_paramItems[n++] = Item(kText, 0, 3, 0, 0, kRowOutputs, 0, 0);
        const uint8_t* pattern = RecordByte(index + 2u);
        for (uint8_t k = 0; k < 8; ++k) {
            g_paramItems[n++] = Item(kInline, 0, static_cast<uint8_t>(4 + k), 0, 0, 0, 0, 0, 1, kBitNames + k);
            g_paramItems[n++] = Item(kTwoTexts, kEdit, static_cast<uint8_t>(4 + k), 2,
                                     static_cast<uint8_t>(4 + 2 * k), kRowOff, 0, 1);
            SetBufU16(static_cast<uint8_t>(4 + 2 * k), pattern ? (*pattern >> k) & 1 : 0);
        }
        g_params.lineCount = 12;
    } else {
        g_paramItems[n++] = Item(kText, 0, 1, 0, 0, kRowTimeProg, 0, 0);
        g_paramItems[n++] = Item(kText, 0, 2, 0, 0, kRowN, 0, 0);
        const uint16_t events = EventCount();
        g_paramItems[n++] = Item(kUnsigned, kEdit, 2, 3, 2, 0, 1, static_cast<int16_t>(events ? events : 1), 2);
        uint32_t off = 0;
        bool dated = false;
        if (events != 0 && EventAt(index, off, dated)) {
            const uint8_t* e = RecordByte(off);
            g_paramItems[n++] = Item(kTwoTexts, kEdit, 3, 1, 4, kRowOff, 0, 1);
            SetBufU16(4, (e[0] >> 6) & 1);
            if (dated) {
                g_paramItems[n++] = Item(kUnsigned, kEdit, 4, 1, 6, 0, 2000, 2099, 4);
                g_paramItems[n++] = Item(kUnsigned, kEdit, 5, 1, 8, 0, 0, 12, 2);
                g_paramItems[n++] = Item(kUnsigned, kEdit, 6, 1, 10, 0, 0, 31, 2);
                SetBufU16(6, static_cast<uint16_t>(2000 + e[1]));
                SetBufU16(8, e[2]);
                SetBufU16(10, e[3]);
            } else {
                g_paramItems[n++] = Item(kText, 0, 4, 0, 0, kRowWeek, 0, 0);
                g_paramItems[n++] = Item(kUnsigned, kEdit, 4, 3, 6, 0, 0, 31, 2);
                g_paramItems[n++] = Item(kText, 0, 5, 0, 0, kRowDay, 0, 0);
                g_paramItems[n++] = Item(kUnsigned, kEdit, 5, 3, 8, 0, 0, 127, 3);
                SetBufU16(6, e[1]);
                SetBufU16(8, e[2]);
            }
            const uint8_t last = dated ? 7 : 6;
            g_paramItems[n++] = Item(kUnsigned, kEdit, last, 1, 12, 0, 0, 23, 2);
            g_paramItems[n++] = Item(kUnsigned, kEdit, static_cast<uint8_t>(last + 1), 1, 14, 0, 0, 59, 2);
            SetBufU16(12, e[dated ? 4 : 3]);
            SetBufU16(14, e[dated ? 5 : 4]);
            g_params.lineCount = static_cast<uint8_t>(last + 2);
        } else {
            g_params.lineCount = 3;
        }
    }
    g_params.itemCount = n;
}

void WriteRecordByte(uint32_t off, uint8_t v)
{
    uint8_t* p = RecordByte(off);
    if (p == nullptr || *p == v)
        return;
    *p = v;
    EtatSet(kEtatLongOperation);
}

// Writes the values of the step or event in the buffer that differ from the record.
void StoreShown()
{
    const uint16_t index = g_shownIndex;
    if (g_block.code == 82) {
        uint8_t pattern = 0;
        for (uint8_t k = 0; k < 8; ++k)
            pattern = static_cast<uint8_t>(pattern | ((BufU16(static_cast<uint8_t>(4 + 2 * k)) & 1) << k));
        WriteRecordByte(index + 2u, pattern);
        return;
    }
    uint32_t off = 0;
    bool dated = false;
    if (EventCount() == 0 || !EventAt(index, off, dated))
        return;
    const uint8_t* e = RecordByte(off);
    WriteRecordByte(off, static_cast<uint8_t>((e[0] & ~0x40u) | ((BufU16(4) & 1) << 6)));
    if (dated) {
        WriteRecordByte(off + 1, static_cast<uint8_t>(BufU16(6) - 2000));
        WriteRecordByte(off + 2, static_cast<uint8_t>(BufU16(8)));
        WriteRecordByte(off + 3, static_cast<uint8_t>(BufU16(10)));
        WriteRecordByte(off + 4, static_cast<uint8_t>(BufU16(12)));
        WriteRecordByte(off + 5, static_cast<uint8_t>(BufU16(14)));
    } else {
        WriteRecordByte(off + 1, static_cast<uint8_t>(BufU16(6)));
        WriteRecordByte(off + 2, static_cast<uint8_t>(BufU16(8)));
        WriteRecordByte(off + 3, static_cast<uint8_t>(BufU16(12)));
        WriteRecordByte(off + 4, static_cast<uint8_t>(BufU16(14)));
    }
}

// The next (or previous) block with an editor after `number`, wrapping; the
// first one for number 0; false when the program has none.
bool StepBlock(uint16_t number, bool forward, SBlock& out)
{
    std::vector<SBlock> all;
    WalkBlocks([&all](const SBlock& b) {
        if (HasEditor(b.code))
            all.push_back(b);
        return all.size() >= 256;
    });
    if (all.empty())
        return false;
    size_t at = all.size();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].number == number)
            at = i;
    if (at == all.size())
        out = all.front();
    else
        out = all[forward ? (at + 1) % all.size() : (at + all.size() - 1) % all.size()];
    return true;
}

int ParamsRoutine(uint8_t event, uint8_t, const SScreen*)
{
    if (event == 0) {
        if (!StepBlock(0, true, g_block)) {
            g_menu.current = &g_noParam;
            return 0;
        }
        LayOut(0);
        g_menu.line = 0;
    } else if (event == 2 && g_block.code != 0) {
        StoreShown();
        const uint16_t wanted = static_cast<uint16_t>(BufU16(2) - 1);
        if (wanted != g_shownIndex)
            LayOut(wanted);
    }
    return 0;
}

void ParamsKey(uint8_t key, uint16_t step)
{
    if (g_menu.line == 0 && (key == kKeyA || key == kKeyB)) {
        SBlock next;
        if (StepBlock(g_block.number, key == kKeyA, next)) {
            StoreShown();
            g_block = next;
            LayOut(0);
        }
        return;
    }
    HandleKey(key, step);
}

// Memory cartridge ("TRANSFER"): what it shows follows IS180_Cartouche.
constexpr uint16_t kRowTransfer = 11;
constexpr uint16_t kRowModule = 22;
constexpr uint16_t kRowMemory = 23;
constexpr uint16_t kRowNoMemory = 44;
constexpr uint16_t kRowForSave = 45;
constexpr uint16_t kRowIncompatible = 46;
constexpr uint16_t kRowMissing = 80;

SItem g_transferItems[8];
int TransferRoutine(uint8_t event, uint8_t line, const SScreen* self)
{
    auto* s = const_cast<SScreen*>(self);
    const uint8_t c = IS180_Cartouche[0];
    if (event == 1) {
        // Choice 1 copies the module into the memory, choice 2 the memory into the module.
        if ((c >> 4) == 2 && (line == 1 || line == 2))
            IS180_Cartouche[0] = static_cast<uint8_t>(0x80 | (line == 1 ? 0x10 : 0) | (c & 0x0F));
        return 0;
    }
    uint8_t n = 0;
    auto text = [&n](uint8_t l, uint8_t col, uint16_t row, uint8_t flags = 0) {
        g_transferItems[n++] = SItem{kText, flags, l, col, 0, 0, 0, row, 0, 0, nullptr};
    };
    uint8_t lines = 2;
    if (c < 16) {
        text(0, 0, kRowMemory);
        text(1, 0, kRowMissing);
    } else if ((c >> 4) == 3 && IS175_Erreur[0] == 190) {
        text(0, 0, kRowNoMemory);
        text(1, 0, kRowForSave);
    } else if ((c >> 4) == 3 && IS175_Erreur[0] == 191) {
        text(0, 0, kRowIncompatible);
    } else {
        text(0, 0, kRowTransfer);
        if ((c >> 4) == 2) {
            text(1, 1, kRowModule, kSelectable);
            text(1, 8, kRows.mark);
            text(1, 10, kRowMemory);
            text(2, 1, kRowMemory, kSelectable);
            text(2, 8, kRows.mark);
            text(2, 10, kRowModule);
            lines = 3;
        }
    }
    s->itemCount = n;
    s->lineCount = lines;
    if (event == 0 && lines == 3)
        g_menu.line = 1;
    return 0;
}
SScreen g_transfer{0, g_transferItems, 0, TransferRoutine, nullptr};

// Main menu, STOP and RUN forms.
SItem g_stopItems[8];
const SScreen* g_stopChildren[8];
SScreen g_stopMenu;
SItem g_runItems[5];
const SScreen* g_runChildren[5];
SScreen g_runMenu;

// Configuration menu: five lines, or three without the clock.
SItem g_configItems[6];
const SScreen* g_configChildren[6];
SScreen g_config;

int ConfigRoutine(uint8_t event, uint8_t, const SScreen* self)
{
    if (event != 0)
        return 0;
    uint8_t n = 0;
    auto add = [&n](uint16_t row, const SScreen* child) {
        g_configItems[n] = MenuLine(n, row);
        g_configChildren[n] = child;
        ++n;
    };
    add(kRows.password, &panel::g_password);
    add(kRows.filter, &panel::g_filter);
    if (ClockPresent()) {
        add(kRows.changeClock, &panel::g_clock);
        add(kRows.changeSummer, &panel::g_summer);
    }
    add(kRows.cycleWatchdog, &panel::g_cycleWatchdog);
    if (IS131_Eeprom[70] == 2 || IS156_TableConf2[230] == 2)
        add(kRowInitModbus, &panel::g_modbus);
    auto* s = const_cast<SScreen*>(self);
    s->lineCount = s->itemCount = n;
    return 0;
}

// The main screen's picture.
void DrawMain()
{
    const uint8_t* c = IS133_Horloge;
    const uint8_t* e = IS131_Eeprom;
    PutText(0, Text(static_cast<uint16_t>(kRows.days + std::min<uint8_t>(c[3], 6))));
    panel::DrawInputs();
    static constexpr unsigned kHighInputs[4] = {0, 2, 4, 6};
    for (unsigned i = 0; i < kHighInputs[std::min<uint8_t>(e[85], 3)]; ++i)
        PutChar(16 + i, panel::Symbol(16 + i, BitAt(IS135_In_H_R, i)));

    PutNumber(18, c[4], 2);
    PutText(21, Text(static_cast<uint16_t>(kRows.months + std::clamp<uint8_t>(c[5], 1, 12) - 1)));
    PutNumber(25, 2000u + c[6], 4);
    PutNumber(31, c[2], 2);
    PutChar(33, ':');
    PutNumber(34, c[1], 2);
    PutText(36, Text(Running() ? kRows.run : kRows.stop));

    panel::DrawOutputs(16);
}

// The FBD display screen: the display blocks that the program pass collected.
// The number of registered display blocks, never more than the table holds:
// the counter is a shared variable and may have been written from outside.
uint8_t DisplayBlockCount()
{
    return std::min<uint8_t>(Compteur_FBD_Display[0], 32);
}

// A display block's description (its parameter record): byte 0 the kind
// (bit 7: the keys may change the value), 1 the column, 2 the line; for a
// number, the lower and upper limit as s16 at 3 and 5 and the decimals at 7;
// for a text, its length at 3 and its characters from 4.
constexpr uint8_t kKindNumber = 8;
constexpr uint8_t kKindText = 16;

struct SShown {
    const uint8_t* op = nullptr;   // the block's operands
    const uint8_t* desc = nullptr; // its description
    uint8_t kind = 0;
    unsigned line = 0;             // field of the block under the cursor
};

// The block and field under the cursor (Curseur indexes the display-line
// table of the last program pass; No_FBD follows it).
bool Shown(SShown& out)
{
    const uint8_t count = DisplayBlockCount();
    if (count == 0 || g_fw.displayLineCount == 0)
        return false;
    if (Curseur[0] >= g_fw.displayLineCount)
        Curseur[0] = 0;
    const uint16_t entry = g_fw.displayLines[Curseur[0]];
    No_FBD[0] = static_cast<uint8_t>(std::min<unsigned>(entry >> 8, count - 1u));
    out.op = SimResolve(SimAddr{rd32(TabDisplayActif + 4u * No_FBD[0])}, 12);
    out.desc = out.op ? SimResolve(SimAddr{rd32(out.op + 8)}, 8) : nullptr;
    if (out.desc == nullptr)
        return false;
    out.kind = out.desc[0] & 0x7F;
    out.line = entry & 0xFF;
    return true;
}

bool Modifiable(const SShown& s) { return (s.desc[0] & 0x80) && s.kind != kKindText; }

void NumberLimits(const SShown& s, int32_t& lo, int32_t& hi)
{
    lo = static_cast<int16_t>(rd16(s.desc + 3));
    hi = static_cast<int16_t>(rd16(s.desc + 5));
    if (lo > hi) {
        lo = -32768;
        hi = 32767;
    }
}

// The word a number shows: the block's value operand at offset 2.
uint8_t* NumberWord(const SShown& s) { return SimResolve(SimAddr{rd32(s.op + 2)}, 2); }

// A field edit under way: its value replaces the stored one until it is stored.
struct SFieldEdit {
    bool active = false;
    uint16_t entry = 0; // display-line entry of the edited field
    int32_t value = 0;
} g_edit;

int32_t StoredValue(const SShown& s)
{
    panel::ClockField f;
    if (panel::ClockFieldOf(s.kind, s.line, f))
        return panel::ClockFieldValue(f);
    const uint8_t* w = NumberWord(s);
    return w ? static_cast<int16_t>(rd16(w)) : 0;
}

// Writes the edit under way, when its value changed: a number through the
// block's word operand (module words and above), a clock field into the clock.
void StoreEdit()
{
    if (!g_edit.active)
        return;
    g_edit.active = false;
    SShown s;
    if (!Shown(s) || g_fw.displayLines[Curseur[0]] != g_edit.entry)
        return;
    panel::ClockField f;
    if (panel::ClockFieldOf(s.kind, s.line, f)) {
        panel::StoreClockField(f, g_edit.value);
        return;
    }
    uint8_t* w = NumberWord(s);
    if (s.kind != kKindNumber || w == nullptr || rd32(s.op + 2) < kSimBaseMots)
        return;
    const auto v = static_cast<uint16_t>(g_edit.value);
    if (rd16(w) == v)
        return;
    wr16(w, v);
    EtatSet(kEtatLongOperation);
}

void ChangeField(bool raise, uint16_t step)
{
    SShown s;
    if (!Shown(s) || !Modifiable(s))
        return;
    int32_t lo = 0, hi = 0;
    panel::ClockField f;
    if (panel::ClockFieldOf(s.kind, s.line, f))
        panel::ClockFieldLimits(f, lo, hi);
    else if (s.kind == kKindNumber)
        NumberLimits(s, lo, hi);
    else
        return;
    if (!g_edit.active) {
        g_edit.active = true;
        g_edit.entry = g_fw.displayLines[Curseur[0]];
        g_edit.value = std::clamp(StoredValue(s), lo, hi);
    }
    g_edit.value = panel::StepValue(g_edit.value, raise, step, lo, hi);
}

void DrawDisplayScreen()
{
    SShown s;
    if (!Shown(s)) {
        PutText(0, Text(kRowNoDisplay));
        return;
    }
    PutText(0, Text(kRowFbd));
    PutNumber(5, No_FBD[0] + 1u, 2);
    // The field under the cursor blinks while the keys may change it.
    const bool hide = EtatTouchesZ[0] == 0 && Modifiable(s) && !g_fw.blink;
    const bool edited = g_edit.active && g_edit.entry == g_fw.displayLines[Curseur[0]];
    constexpr unsigned kAt = 18;
    switch (s.kind) {
    case panel::kItemTime:
    case panel::kItemDate:
    case panel::kItemDrift:
        panel::DrawClockItem(kAt, s.kind, static_cast<int>(s.line), edited ? g_edit.value : StoredValue(s), hide);
        break;
    case kKindNumber:
        if (!hide && NumberWord(s) != nullptr)
            panel::DrawSigned(kAt, edited ? g_edit.value : StoredValue(s), 5, std::min<uint8_t>(s.desc[7], 4));
        break;
    case kKindText:
        if (const uint8_t* t = SimResolve(SimAddr{rd32(s.op + 8) + 4}, std::min<uint8_t>(s.desc[3], 18)))
            PutText(kAt, std::string_view(reinterpret_cast<const char*>(t), std::min<uint8_t>(s.desc[3], 18)));
        break;
    default: break;
    }
}

void DisplayKey(uint8_t key, uint16_t step)
{
    if (key == (kEsc | kOk)) {
        StoreEdit();
        g_fw.displayMode = 0;
        ToFirst();
        return;
    }
    if (key == (kEsc | kKeyB) && Compteur_FBD_Display[0] != 0) {
        StoreEdit();
        EtatTouchesZ[0] = EtatTouchesZ[0] ? 0 : 1;
        return;
    }
    if (key == kOk) {
        StoreEdit();
        return;
    }
    if (EtatTouchesZ[0] == 1 || g_fw.displayLineCount == 0)
        return; // the arrow keys are program inputs
    const uint32_t lines = g_fw.displayLineCount;
    switch (key) {
    case kMinus:
        StoreEdit();
        Curseur[0] = static_cast<uint8_t>((Curseur[0] + 1u) % lines);
        break;
    case kPlus:
        StoreEdit();
        Curseur[0] = static_cast<uint8_t>((Curseur[0] + lines - 1u) % lines);
        break;
    case kKeyA: ChangeField(true, step); break;
    case kKeyB: ChangeField(false, step); break;
    default: break;
    }
}

} // namespace

void Init()
{
    panel::g_rows = kRows;
    panel::BuildScreens();
    g_menu.text = Text;
    g_menu.first = &g_main;
    g_menu.markRow = kRows.mark;

    const std::pair<uint16_t, const SScreen*> stop[8] = {
        {kRowParameters, &g_params}, {kRows.runStop, &panel::g_runStop},
        {kRows.configuration, &g_config}, {kRowTransfer, &g_transfer}, {kRows.version, &panel::g_version},
        {kRows.language, &panel::g_language}, {kRows.fault, &panel::g_fault},
        {kRows.clear, &panel::g_erase},
    };
    g_stopMenu = MakeMenu(g_stopItems, g_stopChildren, stop, nullptr);
    const std::pair<uint16_t, const SScreen*> run[5] = {
        {kRowParameters, &g_params}, {kRows.runStop, &panel::g_runStop},
        {kRows.version, &panel::g_version}, {kRows.language, &panel::g_language},
        {kRows.fault, &panel::g_fault},
    };
    g_runMenu = MakeMenu(g_runItems, g_runChildren, run, nullptr);
    g_config = SScreen{0, g_configItems, 0, ConfigRoutine, g_configChildren};
    g_params = SScreen{1, g_paramItems, 0, ParamsRoutine, nullptr};
}

void MenuKey(uint8_t key, uint16_t step)
{
    if (g_fw.displayMode != 0) {
        DisplayKey(key, step);
        return;
    }
    if (g_menu.current == &g_params) {
        ParamsKey(key, step);
        return;
    }
    if (g_menu.current == &g_main) {
        if (key == kOk && (IS156_TableConf2[204] & 0x0F) == 0) {
            Push(Running() ? &g_runMenu : &g_stopMenu);
        } else if (key == (kEsc | kOk)) {
            g_fw.displayMode = 1;
            Compteur_FBD_Display[0] = 0;
            No_FBD[0] = Curseur[0] = 0;
            g_fw.displayLineCount = 0;
            g_edit = SFieldEdit{};
        }
        return;
    }
    HandleKey(key, step);
}

void ScreenRefresh()
{
    panel::PasswordTimer();
    if (g_fw.displayMode != 0 && Compteur_FBD_Display[0] != 0) {
        // The blink stays on while a display block of kind 1 is shown.
        const SimAddr block{rd32(TabDisplayActif + 4u * std::min<uint8_t>(No_FBD[0], 31))};
        if (const uint8_t* op = SimResolve(block, 12))
            if (const uint8_t* desc = SimResolve(SimAddr{rd32(op + 8)}, 1); desc && (*desc & 0x7F) == 1)
                g_fw.blink = true;
    }
    if (g_fw.displayMode != 0)
        DrawDisplayScreen();
    else if (g_menu.current == &g_main)
        DrawMain();
    else
        Refresh(g_fw.blink);
}

void OpenMainMenu()
{
    g_edit = SFieldEdit{};
    Reset(&g_main);
    EtatTouchesZ[0] = 0;
}

uint8_t CurrentLineFlags() { return g_fw.displayMode == 0 ? menu::CurrentLineFlags() : 0; }

bool OnMainScreen() { return g_fw.displayMode == 0 && g_menu.current == &g_main; }

bool DisplayIcons(uint32_t& icons)
{
    SShown s;
    if (g_fw.displayMode == 0 || DisplayBlockCount() == 0 || !Shown(s))
        return false;
    const bool modifiable = Modifiable(s);
    if (EtatTouchesZ[0] == 1) {
        icons |= (1u << 17) | (1u << 19) | (modifiable ? 1u << 22 : 1u << 20);
        return true;
    }
    if (!modifiable)
        return false;
    icons |= (1u << 0) | (1u << 9) | (1u << 13) | (1u << 21);
    return true;
}

} // namespace quarn::sim::fbd
