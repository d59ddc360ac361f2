#pragma once
// The front panel's menu engine, shared by both flavours: constant screen
// descriptors, a screen stack, the cursor line, the edit buffer, the key rules
// of the list lines and the drawing of the current list into IS144_Ecran.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace quarn::sim::menu {

// What an item draws (and, for the edit item of a line, what it edits).
enum Kind : uint8_t {
    kElement = 0x00,      // a family letter and an element symbol (ladder)
    kUnsigned = 0x10,     // an unsigned number
    kSigned = 0x20,       // a signed number with its sign
    kText = 0x30,         // a fixed text row
    kTextByValue = 0x40,  // text row (row + value); edits a choice 0 .. hi
    kTwoTexts = 0x50,     // row when the value is 0, row + 1 otherwise; edits on/off
    kChar = 0x60,         // one LCD character, the value itself; edits a choice lo .. hi
    kInline = 0x70,       // the item's own characters
    kBufferText = 0x80,   // the text row held in the edit buffer
    kSymbol = 0x90,       // an element symbol from the edit buffer (ladder)
    kBitField = 0xA0,     // eight positions: a mask and a value byte (u16 low and high byte);
                          // a set position shows its character of `chars`, a clear one "-"
};

// Flags of a line's edit item.
enum LineFlags : uint8_t {
    kSelectable = 0x01,
    kEditable = 0x02,
    kSecondLayout = 0x04,
    kSixTenths = 0x08,
    kTime = 0x10,        // a number of seconds drawn as minutes and seconds, "MM:SS"
    kBlinkLine = 0x80,
};

// Key bits.
enum Keys : uint8_t { kEsc = 0x01, kOk = 0x02, kKeyB = 0x04, kPlus = 0x08, kMinus = 0x10, kKeyA = 0x20 };

// An item drawn on the LCD line of its list line (see SItem::lcd).
inline constexpr uint8_t kListLine = 0xFF;

struct SItem {
    uint8_t kind;
    uint8_t flags;
    uint8_t line;       // list line
    uint8_t col;
    uint8_t width;      // digits of a number, characters of an inline text
    uint8_t format;     // bits 0-2: position of the decimal point from the right
    uint8_t buf;        // edit-buffer offset of the item's u16 value
    uint16_t row;       // text row
    int16_t lo;
    int16_t hi;
    const char* chars;  // kInline: the characters; kElement: the family letter
    // The LCD line the item stands on, when it is not its list line: a
    // screen laid out as a table puts several lines of its list on one LCD
    // line (each field its own cursor stop) and then does not scroll.
    uint8_t lcd = kListLine;
};

// The item placed at an LCD line of its own.
inline SItem At(uint8_t lcdLine, SItem it)
{
    it.lcd = lcdLine;
    return it;
}

struct SScreen;
// Screen routine: event 0 entered, 1 OK on the cursor line, 2 refresh, 3 a
// key (in place of the line) that the screen may take itself. For events 1
// and 3 a non-zero answer keeps the engine from its own handling.
using Routine = int (*)(uint8_t event, uint8_t line, const SScreen* self);

struct SScreen {
    uint8_t lineCount;
    const SItem* items;
    uint8_t itemCount;
    Routine routine;
    const SScreen* const* children; // one per line, or null (OK goes back)
};

using TextFn = std::string_view (*)(uint16_t row);

inline constexpr uint8_t kSel = kSelectable;
inline constexpr uint8_t kEdit = kSelectable | kEditable;

// Item constructors.
inline SItem Text(uint8_t line, uint8_t col, uint16_t row, uint8_t flags = 0)
{
    return SItem{kText, flags, line, col, 0, 0, 0, row, 0, 0, nullptr};
}
inline SItem Number(uint8_t line, uint8_t col, uint8_t buf, uint8_t width, int16_t lo, int16_t hi,
                    uint8_t flags = 0, uint8_t format = 0)
{
    return SItem{kUnsigned, flags, line, col, width, format, buf, 0, lo, hi, nullptr};
}
inline SItem Signed(uint8_t line, uint8_t col, uint8_t buf, uint8_t width, int16_t lo, int16_t hi,
                    uint8_t flags = 0)
{
    return SItem{kSigned, flags, line, col, width, 0, buf, 0, lo, hi, nullptr};
}
inline SItem Choice(uint8_t line, uint8_t col, uint8_t buf, uint16_t row, int16_t lo, int16_t hi,
                    uint8_t flags = 0)
{
    return SItem{kTextByValue, flags, line, col, 0, 0, buf, row, lo, hi, nullptr};
}
inline SItem TwoTexts(uint8_t line, uint8_t col, uint8_t buf, uint16_t row, uint8_t flags = 0)
{
    return SItem{kTwoTexts, flags, line, col, 0, 0, buf, row, 0, 1, nullptr};
}
// A menu line: text row `row` at column 1 of list line `line`, selectable.
inline SItem MenuLine(uint8_t line, uint16_t row) { return Text(line, 1, row, kSel); }

// A menu of one line per entry (its text row and the screen OK opens, null
// when the routine takes OK itself), built into the given arrays.
template <std::size_t N>
SScreen MakeMenu(SItem (&items)[N], const SScreen* (&children)[N],
                 const std::pair<uint16_t, const SScreen*> (&lines)[N], Routine routine)
{
    for (uint8_t i = 0; i < N; ++i) {
        items[i] = MenuLine(i, lines[i].first);
        children[i] = lines[i].second;
    }
    return SScreen{N, items, N, routine, children};
}

inline constexpr unsigned kStackDepth = 8;
inline constexpr unsigned kBufferSize = 64;

struct SMenuState {
    const SScreen* current = nullptr;
    const SScreen* stack[kStackDepth] = {};
    uint8_t depth = 0;
    uint8_t line = 0;
    uint8_t top = 0;
    uint8_t buffer[kBufferSize] = {};
    TextFn text = nullptr;
    const SScreen* first = nullptr;
    bool arrows = true;     // draw the scroll arrows
    bool lineMark = true;   // draw the mark row before a selected menu line
    uint16_t markRow = 0;   // text row of that mark
    int8_t bitCursor = 0;   // position under the cursor in a bit-field line; -1 none
};

extern SMenuState g_menu;

// Edit-buffer access (offsets wrap inside the buffer).
uint16_t BufU16(uint8_t off);
void SetBufU16(uint8_t off, uint16_t v);

// Makes `s` current and sends it event 0.
void Open(const SScreen* s);
// Pushes the current screen and opens `s`.
void Push(const SScreen* s);
// Back to the previous screen of the stack (it gets event 0).
void Back();
// Empties the stack down to the first screen and opens it.
void ToFirst();
// Empties the stack and makes `s` current without an event.
void Reset(const SScreen* s);

// Flags of the cursor line's edit item (0 when the line has none).
uint8_t CurrentLineFlags();
const SItem* CurrentEditItem();
// Changes the value of the cursor line's edit item by the step.
void ChangeValue(bool raise, uint16_t step);
// The cursor moves to the next (or previous) selectable line, wrapping.
void MoveCursor(bool forward);
// A filtered key on the current screen.
void HandleKey(uint8_t key, uint16_t step);
// Event 2, then the list drawing.
void Refresh(bool blink);
void Draw(bool blink);

// Drawing helpers on the 72-byte screen (cut at its end).
void PutText(unsigned pos, std::string_view s);
void PutChar(unsigned pos, uint8_t c);
void PutNumber(unsigned pos, uint32_t v, unsigned width, unsigned point = 0);

} // namespace quarn::sim::menu
