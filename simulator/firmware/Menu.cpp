// The menu engine shared by both front panels.
#include "Menu.h"

#include <algorithm>

#include "SimMemory.h"

namespace quarn::sim::menu {

// Runs the panel's menus on one shared state, g_menu. A key enters through HandleKey, where the
// screen's routine may take it first; otherwise it moves the cursor, changes a value in the edit
// buffer or opens and leaves screens through the stack. Refresh lets the routine update its data
// and then draws those items that fall in the four LCD lines starting at top. Moves and draws
// finish by way of KeepCursorVisible, which keeps line and top consistent with the current screen.
// The text function starts out null and must be set before an item that shows a text row is drawn.
SMenuState g_menu;

namespace {

constexpr unsigned kScreenSize = sizeof IS144_Ecran;

// The first selectable item in table order stands for the line: its flags, value and LCD line are
// the ones used, and a later selectable item on the same line is passed over. A null screen or a
// line of plain labels gives null, which callers have to allow for.
const SItem* EditItemOf(const SScreen* s, uint8_t line)
{
    if (s == nullptr)
        return nullptr;
    for (uint8_t i = 0; i < s->itemCount; ++i) {
        const SItem& it = s->items[i];
        if (it.line == line && (it.flags & kSelectable))
            return &it;
    }
    return nullptr;
}

bool Selectable(const SScreen* s, uint8_t line) { return EditItemOf(s, line) != nullptr; }

uint8_t LcdLine(const SItem& it) { return it.lcd == kListLine ? it.line : it.lcd; }

// The LCD lines a screen's list takes: its line count, or, for a screen
// whose items stand at LCD lines of their own, the lines they reach.
uint8_t LcdLines(const SScreen* s)
{
    bool placed = false;
    uint8_t rows = 0;
    for (uint8_t i = 0; i < s->itemCount; ++i) {
        placed = placed || s->items[i].lcd != kListLine;
        rows = std::max<uint8_t>(rows, static_cast<uint8_t>(LcdLine(s->items[i]) + 1));
    }
    return placed ? rows : s->lineCount;
}

// Brings line back into the list first, since the row and the window are worked out from it. An
// empty or null screen resets both to 0.
void KeepCursorVisible()
{
    const SScreen* s = g_menu.current;
    const uint8_t count = s ? s->lineCount : 0;
    if (count == 0) {
        g_menu.line = g_menu.top = 0;
        return;
    }
    if (g_menu.line >= count)
        g_menu.line = static_cast<uint8_t>(count - 1);
    // The LCD line of the cursor is the one to keep in view.
    const SItem* it = EditItemOf(s, g_menu.line);
    const uint8_t row = it ? LcdLine(*it) : g_menu.line;
    const uint8_t rows = LcdLines(s);
    if (row < g_menu.top)
        g_menu.top = row;
    // Scrolls just far enough to put the row last in view: row 5 with top 0 gives top 2, showing
    // rows 2 to 5.
    if (row >= g_menu.top + 4)
        g_menu.top = static_cast<uint8_t>(row - 3);
    // Comes last so that no blank rows show below a list that is shorter than the window left by
    // an earlier screen: 6 rows allow a top of at most 2, and 4 or fewer force 0.
    if (g_menu.top + 4 > rows)
        g_menu.top = static_cast<uint8_t>(rows > 4 ? rows - 4 : 0);
}

// The first selectable line at or after the cursor (the cursor when none).
void SettleCursor()
{
    const SScreen* s = g_menu.current;
    if (s == nullptr || s->lineCount == 0)
        return;
    // Starting at offset 0 leaves a cursor that is already on a selectable line where it is; the
    // modulo carries the search past the end to the lines above.
    for (uint8_t i = 0; i < s->lineCount; ++i) {
        const uint8_t l = static_cast<uint8_t>((g_menu.line + i) % s->lineCount);
        if (Selectable(s, l)) {
            g_menu.line = l;
            break;
        }
    }
}

// Draws one item from its u16 in the edit buffer, read up front even for kinds that do not use it.
// The caller has already decided that the item is in view; blink matters here only to bit fields.
void DrawItem(const SItem& it, unsigned pos, bool blink)
{
    const uint16_t v = BufU16(it.buf);
    switch (it.kind) {
    case kUnsigned:
        if (it.flags & kTime) {
            // Seconds as minutes and seconds (minutes as hours and
            // minutes): 5999 reads 99:59.
            PutNumber(pos, v / 60u, 2);
            PutChar(pos + 2, ':');
            PutNumber(pos + 3, v % 60u, 2);
        } else {
            PutNumber(pos, v, it.width, it.format & 7);
        }
        break;
    case kSigned: {
        const int16_t s = static_cast<int16_t>(v);
        PutChar(pos, s < 0 ? '-' : '+');
        // The value is widened before it is negated, so -32768 yields 32768 instead of overflowing
        // 16 bits. The sign takes a column of its own, in addition to width.
        PutNumber(pos + 1, static_cast<uint32_t>(s < 0 ? -int32_t{s} : s), it.width, it.format & 7);
        break;
    }
    case kText: PutText(pos, g_menu.text(it.row)); break;
    case kTextByValue: PutText(pos, g_menu.text(static_cast<uint16_t>(it.row + v))); break;
    case kTwoTexts: PutText(pos, g_menu.text(static_cast<uint16_t>(it.row + (v != 0)))); break;
    case kChar: PutChar(pos, static_cast<uint8_t>(v)); break;
    case kInline: PutText(pos, std::string_view(it.chars ? it.chars : "", it.width)); break;
    case kBufferText: PutText(pos, g_menu.text(v)); break;
    case kBitField: {
        // With v = 0x0503 the mask is 0x03 and the value 0x05: positions 0 and 1 exist, 0 shows
        // its character and 1 a dash. Bit 2 of the value is not drawn, as the mask lacks it.
        const uint8_t mask = static_cast<uint8_t>(v & 0xFF);
        const uint8_t value = static_cast<uint8_t>(v >> 8);
        const bool selected = it.line == g_menu.line && (it.flags & kSelectable);
        for (unsigned p = 0; p < 8; ++p) {
            if (!((mask >> p) & 1))
                continue;
            if (selected && !blink && p == static_cast<unsigned>(g_menu.bitCursor))
                continue; // the position under the cursor blinks
            const bool set = (value >> p) & 1;
            PutChar(pos + p, static_cast<uint8_t>(set && it.chars ? it.chars[p] : '-'));
        }
        break;
    }
    case kSymbol: {
        // The family letter, then the element symbol of the index in the buffer.
        static constexpr char kAlphabet[] = "123456789ABCDEFGHJKLNPQRSTUV";
        // The alphabet has 28 symbols and leaves out I, M and O: index 0 gives 1, 9 gives A and 17
        // gives J. A larger index shows a question mark.
        const unsigned i = v & 0xFF;
        PutChar(pos, static_cast<uint8_t>(it.chars ? it.chars[0] : '?'));
        PutChar(pos + 1, static_cast<uint8_t>(i < 28 ? kAlphabet[i] : '?'));
        break;
    }
    default: break;
    }
}

} // namespace

uint16_t BufU16(uint8_t off)
{
    // Wrapping at 63 rather than 64 keeps both bytes of the value inside the buffer: offset 62
    // uses the last two bytes, and 63 wraps to 0.
    const unsigned o = off % (kBufferSize - 1);
    return rd16(g_menu.buffer + o);
}

void SetBufU16(uint8_t off, uint16_t v)
{
    const unsigned o = off % (kBufferSize - 1);
    wr16(g_menu.buffer + o, v);
}

void Open(const SScreen* s)
{
    g_menu.current = s;
    KeepCursorVisible();
    // The routine runs before the cursor settles, so it may fill the buffer, move the cursor or
    // open another screen; the two calls below read g_menu.current again and so act on whatever
    // screen is then current.
    if (s != nullptr && s->routine != nullptr)
        s->routine(0, g_menu.line, s);
    SettleCursor();
    KeepCursorVisible();
}

void Push(const SScreen* s)
{
    // With eight screens stored, the new one still opens but the one being left is not remembered,
    // so Back then goes to the last stored screen.
    if (g_menu.depth < kStackDepth && g_menu.current != nullptr)
        g_menu.stack[g_menu.depth++] = g_menu.current;
    g_menu.line = g_menu.top = 0;
    Open(s);
}

void Back()
{
    // On the bottom screen there is nowhere to return to, so the screen and cursor stay as they
    // are. Otherwise the cursor starts from the top again, as its old line is not stored.
    if (g_menu.depth == 0)
        return;
    const SScreen* prev = g_menu.stack[--g_menu.depth];
    g_menu.line = g_menu.top = 0;
    Open(prev);
}

void ToFirst()
{
    g_menu.depth = 0;
    g_menu.line = g_menu.top = 0;
    Open(g_menu.first);
}

void Reset(const SScreen* s)
{
    g_menu.depth = 0;
    g_menu.line = g_menu.top = 0;
    g_menu.current = s;
}

const SItem* CurrentEditItem() { return EditItemOf(g_menu.current, g_menu.line); }

uint8_t CurrentLineFlags()
{
    const SItem* it = CurrentEditItem();
    return it ? it->flags : 0;
}

void ChangeValue(bool raise, uint16_t step)
{
    const SItem* it = CurrentEditItem();
    if (it == nullptr || !(it->flags & kEditable))
        return;
    uint16_t v = BufU16(it->buf);
    if (it->kind == kBitField) {
        const int p = g_menu.bitCursor;
        // The value bit lies eight above its mask bit, so position 2 toggles 0x400. Positions
        // absent from the mask, and a cursor outside 0 to 7, change nothing; the direction of the
        // key does not matter.
        if (p >= 0 && p < 8 && ((v >> p) & 1))
            SetBufU16(it->buf, static_cast<uint16_t>(v ^ (0x100u << p)));
        return;
    }
    if (it->kind == kTwoTexts) {
        SetBufU16(it->buf, v ? 0 : 1);
        return;
    }
    // Larger steps shrink to six tenths, so 100 becomes 60, while steps up to 10 stay as they are.
    if ((it->flags & kSixTenths) && step > 10)
        step = static_cast<uint16_t>(step * 6 / 10);
    if (it->kind == kSigned) {
        const int32_t s = static_cast<int16_t>(v);
        int32_t n = raise ? s + step : s - step;
        // Passing a limit jumps to the opposite limit without carrying the excess: with limits 0
        // and 99, 95 plus 10 gives 0, and 5 minus 10 gives 99.
        if (n > it->hi)
            n = it->lo;
        else if (n < it->lo)
            n = it->hi;
        v = static_cast<uint16_t>(n);
    } else {
        // The limits are stored as int16_t but read here as unsigned, so a hi of -1 means 65535.
        // Working in int32_t lets a step below 0 be seen before the result is narrowed.
        const int32_t lo = static_cast<uint16_t>(it->lo);
        const int32_t hi = static_cast<uint16_t>(it->hi);
        int32_t n = raise ? int32_t{v} + step : int32_t{v} - step;
        if (n > hi)
            n = lo;
        else if (n < lo)
            n = hi;
        v = static_cast<uint16_t>(n);
    }
    SetBufU16(it->buf, v);
}

void MoveCursor(bool forward)
{
    const SScreen* s = g_menu.current;
    if (s == nullptr || s->lineCount == 0)
        return;
    if (const SItem* it = CurrentEditItem(); it != nullptr && it->kind == kBitField) {
        // First through the positions of the field, then to the next line.
        const uint8_t mask = static_cast<uint8_t>(BufU16(it->buf) & 0xFF);
        for (int p = g_menu.bitCursor + (forward ? 1 : -1); p >= 0 && p < 8; p += forward ? 1 : -1) {
            if ((mask >> p) & 1) {
                g_menu.bitCursor = static_cast<int8_t>(p);
                return;
            }
        }
    }
    for (uint8_t i = 1; i <= s->lineCount; ++i) {
        const unsigned n = forward ? g_menu.line + i : g_menu.line + s->lineCount * 2u - i;
        const uint8_t l = static_cast<uint8_t>(n % s->lineCount);
        if (Selectable(s, l)) {
            g_menu.line = l;
            break;
        }
    }
    if (const SItem* it = CurrentEditItem(); it != nullptr && it->kind == kBitField) {
        const uint8_t mask = static_cast<uint8_t>(BufU16(it->buf) & 0xFF);
        // A bit field is entered from the side the cursor comes from, at the first position its
        // mask has. An empty mask leaves the cursor at 8 or -1, which ChangeValue ignores.
        g_menu.bitCursor = forward ? 0 : 7;
        while (g_menu.bitCursor >= 0 && g_menu.bitCursor < 8 && !((mask >> g_menu.bitCursor) & 1))
            g_menu.bitCursor = static_cast<int8_t>(g_menu.bitCursor + (forward ? 1 : -1));
    }
    KeepCursorVisible();
}

void HandleKey(uint8_t key, uint16_t step)
{
    const SScreen* s = g_menu.current;
    if (s == nullptr)
        return;
    // OK is withheld from event 3 because it has its own event 1; Esc does pass through here, so a
    // screen can keep itself open.
    if (s->routine != nullptr && key != kOk && s->routine(3, key, s))
        return;
    if (key == kOk) {
        const uint8_t line = g_menu.line;
        const int stay = s->routine ? s->routine(1, line, s) : 0;
        // A routine that opened another screen has already navigated, and going on would push or
        // pop a second time.
        if (stay || g_menu.current != s)
            return;
        const SScreen* child = s->children && line < s->lineCount ? s->children[line] : nullptr;
        if (child != nullptr)
            Push(child);
        else
            Back();
        return;
    }
    if (key == kEsc) {
        Back();
        return;
    }
    const uint8_t flags = CurrentLineFlags();
    // The layout belongs to the cursor line, not the screen, so the same key may change a value on
    // one line and move the cursor on the next.
    const bool second = flags & kSecondLayout;
    switch (key) {
    case kKeyA:
        if (second)
            MoveCursor(false);
        else
            ChangeValue(true, step);
        break;
    case kKeyB:
        if (second)
            MoveCursor(true);
        else
            ChangeValue(false, step);
        break;
    case kPlus:
        if (second)
            ChangeValue(true, step);
        else
            MoveCursor(false);
        break;
    case kMinus:
        if (second)
            ChangeValue(false, step);
        else
            MoveCursor(true);
        break;
    default: break;
    }
}

void Refresh(bool blink)
{
    const SScreen* s = g_menu.current;
    if (s != nullptr && s->routine != nullptr)
        s->routine(2, g_menu.line, s);
    Draw(blink);
}

// Skipped items are not blanked: in the off phase of a blink, their cells keep whatever
// IS144_Ecran held before the call.
void Draw(bool blink)
{
    const SScreen* s = g_menu.current;
    if (s == nullptr)
        return;
    KeepCursorVisible();
    for (uint8_t i = 0; i < s->itemCount; ++i) {
        const SItem& it = s->items[i];
        const uint8_t row = LcdLine(it);
        if (row < g_menu.top || row >= g_menu.top + 4)
            continue;
        const bool selected = it.line == g_menu.line && (it.flags & kSelectable);
        // The edited value of the selected line blinks; of a bit field only
        // the position under the cursor does (the item draws it so).
        if (selected && (it.flags & kEditable) && it.kind != kBitField && !blink)
            continue;
        if ((it.flags & kBlinkLine) && !blink)
            continue;
        // Each LCD line is 18 cells wide, so row 5 with top 2 and column 1 lands on cell 55.
        DrawItem(it, 18u * (row - g_menu.top) + it.col, blink);
    }
    // The mark takes the cell left of the item, hence the need for a column above 0. Editable
    // lines go without it, as their blinking value shows the cursor.
    if (g_menu.lineMark && Selectable(s, g_menu.line) && !(CurrentLineFlags() & kEditable)) {
        const SItem* it = CurrentEditItem();
        if (it != nullptr && it->col > 0)
            PutText(18u * (LcdLine(*it) - g_menu.top) + it->col - 1, g_menu.text(g_menu.markRow));
    }
    // Cells 17 and 71 end the first and fourth LCD lines. Drawn last, the arrows replace any item
    // text there.
    if (g_menu.arrows) {
        if (g_menu.top > 0)
            PutChar(17, 26);
        if (g_menu.top + 4 < LcdLines(s))
            PutChar(71, 27);
    }
}

void PutText(unsigned pos, std::string_view s)
{
    // Only the end of the screen cuts the text; one too long for its LCD line runs on into the
    // next.
    for (size_t i = 0; i < s.size() && pos + i < kScreenSize; ++i)
        IS144_Ecran[pos + i] = static_cast<uint8_t>(s[i]);
}

void PutChar(unsigned pos, uint8_t c)
{
    if (pos < kScreenSize)
        IS144_Ecran[pos] = c;
}

// Digits are collected from the right and written out reversed, padded with zeros; those beyond
// width are dropped. The point adds a cell: 1234 with width 4 and point 2 gives 12.34, five cells.
void PutNumber(unsigned pos, uint32_t v, unsigned width, unsigned point)
{
    if (width == 0)
        width = 1;
    char digits[16];
    unsigned n = 0;
    for (unsigned i = 0; i < width && n < sizeof digits; ++i) {
        if (point != 0 && i == point)
            digits[n++] = '.';
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    for (unsigned i = 0; i < n; ++i)
        PutChar(pos + i, static_cast<uint8_t>(digits[n - 1 - i]));
}

} // namespace quarn::sim::menu
