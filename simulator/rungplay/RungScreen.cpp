// The rung screen: drawing the rung table on the LCD, moving its cursor and
// editing a working copy of it with the front keys.
#include "RungScreen.h"

#include <algorithm>

#include "Ladder.h"

namespace quarn::sim::ladder {

// Draws four rows of the rung table into the 18-character LCD lines, moves a cursor over them and
// applies key edits to the cells. The functions share g_rung: StartRungScreen points it at the
// stored table (form 1, viewing) or at a copy in IS200_tab_ladder (form 2, editing), so it has to
// run before the key and drawing functions do anything useful. RungScreenKey either moves the
// cursor or hands the key to RungEditKey, which changes cells through Cell and SetCell. Edits of
// the copy reach stored memory when CommitRungGrid runs. DrawRungScreen also leaves the element
// under the cursor in g_rung, which the next key press and the icons rely on.
SRungScreen g_rung;

namespace {

// The order is the numbering: an element's index is its place here. I, M and O are left out, so
// 'H' is 16 and 'J' is 17.
constexpr char kAlphabet[] = "123456789ABCDEFGHJKLNPQRSTUV";
constexpr unsigned kAlphabetSize = 28;

// Indexed by the top four bits of a cell: 1 joins to the right, 2 to the left, 4 downwards, 8
// upwards. Index 3 (left and right) is '-'; the indexes with a single arm (1, 2, 4, 8) show '?'.
constexpr uint8_t kJunctionChars[16] = {32, 63, 63, 45, 63, 0xD3, 0xD2, 0xD5,
                                        63, 0xD0, 0xD1, 0xD4, 0xC2, 0xD6, 0x04, 0xB7};

// A cell holds its item in bits 0 to 9, the choice of the record's second key in bit 10, and in
// bits 12 to 15 the junction to the right of the cell: right, left, down and up arm in that order.
constexpr uint16_t kBit10 = 0x0400;
constexpr uint16_t kBit12 = 0x1000;
constexpr uint16_t kBit13 = 0x2000;
constexpr uint16_t kBit14 = 0x4000;
constexpr uint16_t kBit15 = 0x8000;
constexpr uint16_t kJunctionBits = 0xF000;

// One bit per key, so that keys held together add up: kEsc | kPlus is 0x09.
enum Key : uint8_t { kEsc = 0x01, kOk = 0x02, kB = 0x04, kPlus = 0x08, kMinus = 0x10, kA = 0x20 };

// A character outside the alphabet counts as position 0, the same as '1'.
unsigned AlphabetPos(uint8_t ch)
{
    for (unsigned i = 0; i < kAlphabetSize; ++i)
        if (static_cast<uint8_t>(kAlphabet[i]) == ch)
            return i;
    return 0;
}

// The highlighted characters lie in three separate runs, split at index 9 and index 24: 8 gives
// 0x89, 9 gives 0x91, 24 gives 0xB0. The caller keeps i below kAlphabetSize.
uint8_t Highlighted(unsigned i)
{
    if (i < 9)
        return static_cast<uint8_t>(0x81 + i);
    if (i < 24)
        return static_cast<uint8_t>(0x91 + (i - 9));
    return static_cast<uint8_t>(0xB0 + (i - 24));
}

// --- Rung table accessors ----------------------------------------------------
bool InGrid(unsigned r) { return g_rung.grid != nullptr && r < g_rung.rows; }
// Two bytes precede the cells and a row takes 12 bytes: row 2, column 3 lies at 2 + 2 * 15 = 32.
// Nothing is checked here, so the row must be in the grid.
uint8_t* CellAt(unsigned r, unsigned c) { return g_rung.grid + 2 + 2 * (6 * r + c); }
// Outside the grid a read gives 0 and SetCell does nothing. Callers rely on this when they look at
// column c + 1 from the coil column.
uint16_t Cell(unsigned r, unsigned c) { return InGrid(r) && c < 6 ? rd16(CellAt(r, c)) : 0; }
void SetCell(unsigned r, unsigned c, uint16_t v)
{
    if (InGrid(r) && c < 6)
        wr16(CellAt(r, c), v);
}
void OrCell(unsigned r, unsigned c, uint16_t bits) { SetCell(r, c, static_cast<uint16_t>(Cell(r, c) | bits)); }
void ClearCellBits(unsigned r, unsigned c, uint16_t bits)
{
    SetCell(r, c, static_cast<uint16_t>(Cell(r, c) & ~bits));
}
// A plain wire (item 1) counts as held too; just item 0 is an empty cell.
bool Holds(unsigned r, unsigned c) { return c < 6 && (Cell(r, c) & 0x3FF) != 0; }
bool HasJunction(unsigned r, unsigned c) { return (Cell(r, c) & kJunctionBits) != 0; }

// A family of elements as it is stored after the cells: seven bytes, then n letters. Each of its
// count elements owns n + 1 consecutive items from base on: the contact first, then one item per
// coil letter. The accessors read p unchecked, so the number given to RecordAt must lie in 1 to
// records.
struct Record {
    const uint8_t* p = nullptr;
    uint8_t key1() const { return p[0]; }
    uint8_t key2() const { return p[1]; }
    uint8_t count() const { return p[2]; }
    uint8_t first() const { return p[3]; }
    uint16_t base() const { return rd16(p + 4); }
    uint8_t n() const { return p[6]; }
    // Counted from 1, like the coil items after the contact: letter(1) is the byte right after n.
    uint8_t letter(unsigned s) const { return p[6 + s]; }
};

// Record number k (1-based); records were checked to lie in the table.
Record RecordAt(unsigned number)
{
    Record rec;
    if (g_rung.grid == nullptr || number == 0 || number > g_rung.records)
        return rec;
    const uint8_t* p = g_rung.grid + 2 + 12u * g_rung.rows;
    // Records differ in length, so the table is walked from its first record every time.
    for (unsigned i = 1; i < number; ++i)
        p += 7u + p[6];
    rec.p = p;
    return rec;
}

// Record holding `item`: its number from 1, 0 when none.
unsigned FindRungRecord(uint16_t item)
{
    for (unsigned i = 1; i <= g_rung.records; ++i) {
        const Record rec = RecordAt(i);
        // The range is half open: base 100, n 3 and count 5 cover items 100 to 119. A record with
        // count 0 holds nothing.
        if (item >= rec.base() && item < rec.base() + (rec.n() + 1u) * rec.count())
            return i;
    }
    return 0;
}

// --- Cursor --------------------------------------------------------------------
void CursorUp()
{
    if (g_rung.line > 0)
        --g_rung.line;
    else if (g_rung.top > 0)
        --g_rung.top;
}

void CursorDown()
{
    // The cursor first goes down the four screen lines, then the table scrolls under it. With 10
    // rows top stops at 6; with fewer than four rows the limit is negative, hence the signed
    // comparison, and top stays at 0.
    if (g_rung.line < 3)
        ++g_rung.line;
    else if (int{g_rung.top} < int{g_rung.rows} - 4)
        ++g_rung.top;
}

// Positions 2, 5, 8, 11 and 14. Position 17 would fit the pattern but belongs to the coil, which
// has no junction after it.
bool JunctionPosition(unsigned p) { return (p + 1) % 3 == 0 && p != 17; }

// --- Editing primitives ----------------------------------------------------------
void NormaliseJunctions(unsigned r)
{
    // Looks at row r and its neighbours, since an edit in r can leave half a link in the rows next
    // to it. The range is cut at the first and last row, and max() below covers a table of a
    // single row.
    const int rows = g_rung.rows;
    int from = r == 0 ? 0 : static_cast<int>(r) - 1;
    int to = r == 0 ? 1 : static_cast<int>(r) + 1;
    if (static_cast<int>(r) >= rows - 1) {
        from = rows - 2;
        to = rows - 1;
    }
    for (int k = std::max(from, 0); k <= to && k < rows; ++k) {
        for (unsigned c = 0; c < 6; ++c) {
            const uint16_t cell = Cell(static_cast<unsigned>(k), c);
            const unsigned v = cell >> 12;
            // A lone horizontal arm is removed; a lone vertical arm becomes a stroke through the
            // cell, so 0x4000 turns into 0xC000.
            if (v == 1 || v == 2)
                SetCell(static_cast<unsigned>(k), c, cell & 0x0FFF);
            else if (v == 4 || v == 8)
                SetCell(static_cast<unsigned>(k), c, static_cast<uint16_t>((cell & 0x0FFF) | kBit14 | kBit15));
        }
    }
}

// A vertical link is stored twice, as the down arm of the upper cell and the up arm of the lower
// one. This sets the half of (r, c) again from what the neighbours still hold.
void RestoreVerticalBits(unsigned r, unsigned c)
{
    if (r > 0 && (Cell(r - 1, c) & kBit14))
        OrCell(r, c, kBit15);
    if (r + 1 < g_rung.rows && (Cell(r + 1, c) & kBit15))
        OrCell(r, c, kBit14);
}

// Links the junction at (r, c) to the row above or below and moves the cursor there, so that
// repeated presses draw a longer line. At the edge of the table it changes nothing.
void DrawVerticalLink(bool up, unsigned r, unsigned c)
{
    const unsigned rows = g_rung.rows;
    if ((up && r == 0) || (!up && r + 1 >= rows))
        return;
    const uint16_t here = up ? kBit15 : kBit14;
    const uint16_t there = up ? kBit14 : kBit15;
    // Counts what the new arm can attach to: a junction already there, an item on the left, an
    // item on the right. The arms towards those items are added along with it.
    unsigned count = 0;
    if (HasJunction(r, c)) {
        OrCell(r, c, here);
        count = 1;
    }
    if (Holds(r, c)) {
        OrCell(r, c, here | kBit13);
        ++count;
    }
    if (Holds(r, c + 1)) {
        OrCell(r, c, here | kBit12);
        ++count;
    }
    // Nothing to attach to: the cell becomes a plain vertical stroke, or, where no row lies on the
    // other side, a junction with both horizontal arms.
    if (count == 0) {
        if (up)
            OrCell(r, c, r + 1 < rows ? (kBit14 | kBit15) : (here | kBit12 | kBit13));
        else
            OrCell(r, c, r > 0 ? (kBit14 | kBit15) : (here | kBit12 | kBit13));
    }
    // The other half of the link is set if that cell has a junction or an item beside it;
    // otherwise it stays empty.
    const unsigned o = up ? r - 1 : r + 1;
    if (HasJunction(o, c))
        OrCell(o, c, there);
    if (Holds(o, c))
        OrCell(o, c, there | kBit13);
    if (Holds(o, c + 1))
        OrCell(o, c, there | kBit12);
    if (up)
        CursorUp();
    else
        CursorDown();
}

void InsertRungRow(unsigned r)
{
    g_rung.column = 0;
    const unsigned rows = g_rung.rows;
    if (rows == 0 || r >= rows)
        return;
    // The last row is pushed out by the insertion, so a table whose last row is in use is left as
    // it is. The cursor has gone to column 0 by then in either case.
    for (unsigned c = 0; c < 6; ++c)
        if (Cell(rows - 1, c) != 0)
            return;
    // From the bottom up, so that each row is copied before it is overwritten.
    for (unsigned k = rows - 1; k > r; --k)
        std::memmove(CellAt(k, 0), CellAt(k - 1, 0), 12);
    std::memset(CellAt(r, 0), 0, 12);
}

// Cell c - 1 joins the cell that was just placed in c.
void JoinLeft(unsigned r, unsigned c)
{
    if (c == 0)
        return;
    // An item on the left gets a full horizontal joint; a junction without an item there just
    // gains its right arm.
    if (Holds(r, c - 1))
        OrCell(r, c - 1, kBit12 | kBit13);
    else if (HasJunction(r, c - 1))
        OrCell(r, c - 1, kBit12);
}

enum class Mode { First, Next, Previous };

// Steps the record number as the mode says; false when no record qualifies.
bool PlaceFamily(Mode mode, unsigned& number, unsigned r, unsigned c, bool backward)
{
    const unsigned g = g_rung.records;
    if (g == 0)
        return false;
    // Steps through the numbers 1 to g as a ring: back from 1 gives g, on from g gives 1.
    auto step = [g](unsigned k, bool back) { return back ? (k <= 1 ? g : k - 1) : (k >= g ? 1 : k + 1); };
    unsigned k = mode == Mode::First ? 1 : step(number, mode == Mode::Previous);
    const bool coil = c == 5;
    // Unusable records are passed in the key's direction. In the coil column this holds for
    // Mode::First too: going backward from an unusable record 1 leads to the last record.
    const bool skipBack = coil ? backward : mode == Mode::Previous;
    // Records that cannot be placed here are skipped; after every record has
    // been looked at once there is nothing to place.
    unsigned tries = 0;
    // A coil needs at least one coil letter, a contact a second key; a record without elements
    // serves neither.
    auto unusable = [coil](const Record& rec) { return rec.count() == 0 || (coil ? rec.n() == 0 : rec.key2() == 0); };
    while (unusable(RecordAt(k))) {
        if (++tries >= g)
            return false;
        k = step(k, skipBack);
    }
    number = k;
    const Record rec = RecordAt(k);
    uint16_t cell = Cell(r, c);
    if (!coil) {
        cell = static_cast<uint16_t>((cell & kJunctionBits) | rec.base());
        if (Holds(r, c + 1))
            cell |= kBit12 | kBit13;
        // Going backward enters the family at its far end, the last element with its second key,
        // so that stepping back undoes stepping forward. The junction bits added just above are
        // kept.
        if (backward && mode != Mode::First) {
            cell = static_cast<uint16_t>((cell & kJunctionBits)
                                         | ((rec.base() + (rec.count() - 1u) * (rec.n() + 1u)) & 0x3FF) | kBit10);
        }
    } else {
        // The first coil item of the first element; base itself is the contact. The junction bits
        // are dropped, as nothing follows the coil.
        cell = static_cast<uint16_t>(rec.base() + 1);
    }
    SetCell(r, c, cell);
    JoinLeft(r, c);
    return true;
}

// The run of consecutive records with first key `letter` that holds `number`.
unsigned StepRecordInLetter(bool next, unsigned number, uint8_t letter)
{
    unsigned start = number, end = number;
    while (start > 1 && RecordAt(start - 1).key1() == letter)
        --start;
    while (end < g_rung.records && RecordAt(end + 1).key1() == letter)
        ++end;
    // Wraps within the run: with records 3 to 5 sharing the letter, next from 5 gives 3 and
    // previous from 3 gives 5.
    if (next)
        return number >= end ? start : number + 1;
    return number <= start ? end : number - 1;
}

// Changes the character under the cursor to its next or previous value: the element's letter, its
// number or the coil's function, depending on p. An empty cell, a plain wire or an item without a
// record gets the first family that fits instead.
void StepByPosition(bool forward, unsigned r, unsigned c, unsigned p)
{
    const uint16_t cell = Cell(r, c);
    const uint16_t item = cell & 0x3FF;
    const unsigned number = item >= 2 ? FindRungRecord(item) : 0;
    unsigned recNo = number;
    if (number == 0) {
        PlaceFamily(Mode::First, recNo, r, c, !forward);
        return;
    }
    const Record rec = RecordAt(number);
    const unsigned n = rec.n();
    // Splits the item into element k and item s within that element: base 100, n 3 and item 109
    // give k 2 and s 1.
    const unsigned k = (item - rec.base()) / (n + 1);
    auto usable = [](const Record& to) { return to.count() != 0; };
    const unsigned s = item - rec.base() - k * (n + 1);
    const bool coil = c == 5;
    // A contact column shows letter, number, junction; the coil column shows function, letter,
    // number at 15, 16 and 17.
    const bool letterPos = (p % 3 == 0 && p != 15) || p == 16;
    if (letterPos) {
        if (forward) {
            // A contact goes through its second key before the next letter comes. The loop below
            // then moves to the last record of this letter, so that Mode::Next lands on the
            // following one.
            if (!coil && !(cell & kBit10)) {
                SetCell(r, c, cell | kBit10);
                return;
            }
            while (recNo < g_rung.records && RecordAt(recNo + 1).key1() == rec.key1())
                ++recNo;
            PlaceFamily(Mode::Next, recNo, r, c, false);
            return;
        }
        if (cell & kBit10) {
            SetCell(r, c, cell & ~kBit10);
            return;
        }
        unsigned firstOfLetter = 1;
        while (firstOfLetter <= g_rung.records && RecordAt(firstOfLetter).key1() != rec.key1())
            ++firstOfLetter;
        if (!coil) {
            recNo = firstOfLetter;
            PlaceFamily(Mode::Previous, recNo, r, c, true);
            return;
        }
        unsigned g = 0;
        // Looks before this letter for the nearest record that starts a letter and has coil
        // functions; record 1 is not considered.
        for (unsigned j = 2; j < firstOfLetter; ++j)
            if (RecordAt(j).key1() != RecordAt(j - 1).key1() && RecordAt(j).n() > 0)
                g = j;
        // One past the record found, because PlaceFamily steps back before it looks: g 4 gives 5,
        // then 4. With g 0, record 1 steps round to the last record.
        recNo = g + 1;
        PlaceFamily(Mode::Previous, recNo, r, c, true);
        return;
    }
    if (p == 15) {
        if (n == 0)
            return;
        // Turns through coil functions 1 to n without touching s 0, the contact: with n 3, forward
        // from s 3 subtracts 2 and gives s 1.
        uint16_t next;
        if (forward)
            next = static_cast<uint16_t>(s < n ? item + 1 : item - n + 1);
        else
            next = static_cast<uint16_t>(s > 1 ? item - 1 : item + n - 1);
        SetCell(r, c, static_cast<uint16_t>((cell & 0xFC00) | (next & 0x3FF)));
        return;
    }
    // Number position: through every element of the letter, across its records.
    uint16_t next;
    if (forward) {
        if (k + 1 < rec.count()) {
            next = static_cast<uint16_t>(item + n + 1);
        } else {
            const Record to = RecordAt(StepRecordInLetter(true, number, rec.key1()));
            if (!usable(to))
                return;
            // The next record may have fewer coil functions, so s is cut to what it has; otherwise
            // the item would fall into another element.
            next = static_cast<uint16_t>(to.base() + std::min<unsigned>(s, to.n()));
        }
    } else {
        if (k > 0) {
            next = static_cast<uint16_t>(item - (n + 1));
        } else {
            const Record to = RecordAt(StepRecordInLetter(false, number, rec.key1()));
            if (!usable(to))
                return;
            next = static_cast<uint16_t>(to.base() + (to.count() - 1u) * (to.n() + 1u)
                                         + std::min<unsigned>(s, to.n()));
        }
    }
    SetCell(r, c, static_cast<uint16_t>((cell & 0xFC00) | (next & 0x3FF)));
    JoinLeft(r, c);
}

// Applies one key to the cell under the cursor. On a junction position the keys draw or delete
// wires and links; elsewhere they change, delete or configure the element, or insert a row. shift
// records which of the two applies, for RungScreenIcons.
void RungEditKey(uint8_t key)
{
    const unsigned r = g_rung.editRow = static_cast<uint8_t>(g_rung.top + g_rung.line);
    const unsigned p = g_rung.column;
    const unsigned c = p / 3;
    if (!InGrid(r))
        return;
    const uint16_t cell = Cell(r, c);
    const unsigned rows = g_rung.rows;
    if (JunctionPosition(p)) {
        g_rung.shift = 2;
        switch (key & ~kEsc) {
        case kA:
            // Draws a wire to the left: the cell becomes item 1 and keeps its junction bits,
            // whatever element it held.
            SetCell(r, c, static_cast<uint16_t>((cell & 0xF001) | 1));
            RestoreVerticalBits(r, c);
            if (HasJunction(r, c))
                OrCell(r, c, kBit13);
            if (Holds(r, c + 1))
                OrCell(r, c, kBit12 | kBit13);
            if (c == 0)
                return;
            JoinLeft(r, c);
            g_rung.column = static_cast<uint8_t>(g_rung.column - 3);
            break;
        case kB:
            RestoreVerticalBits(r, c);
            if (Holds(r, c))
                OrCell(r, c, kBit12 | kBit13);
            else if (HasJunction(r, c))
                OrCell(r, c, kBit12);
            else if (Holds(r, c + 1))
                OrCell(r, c, kBit12 | kBit13);
            // The wire is put in the next cell if that is empty, and at most in column 4: the coil
            // column never gets a wire from here.
            if (c < 4 && !Holds(r, c + 1)) {
                SetCell(r, c + 1, static_cast<uint16_t>((Cell(r, c + 1) & 0xF001) | 1));
                if (HasJunction(r, c + 1))
                    OrCell(r, c + 1, kBit13);
                else if (Holds(r, c + 2))
                    OrCell(r, c + 1, kBit12 | kBit13);
            }
            if (c < 4)
                g_rung.column = static_cast<uint8_t>(g_rung.column + 3);
            break;
        case kPlus: DrawVerticalLink(true, r, c); break;
        case kMinus: DrawVerticalLink(false, r, c); break;
        case kOk:
            if ((cell & kJunctionBits) == 0) {
                OpenDeleteConfirmation();
                return;
            }
            ClearCellBits(r, c, kJunctionBits);
            // Tested on the cell as it was read at the start, since its own bits are already gone.
            // The rows it was linked to lose their whole junction in this column.
            if ((cell & kBit15) && r > 0)
                ClearCellBits(r - 1, c, kJunctionBits);
            if ((cell & kBit14) && r + 1 < rows)
                ClearCellBits(r + 1, c, kJunctionBits);
            NormaliseJunctions(r);
            break;
        default: break;
        }
        return;
    }
    g_rung.shift = 1;
    switch (key) {
    case kEsc | kPlus: StepByPosition(true, r, c, p); break;
    case kEsc | kMinus: StepByPosition(false, r, c, p); break;
    case kEsc | kB:
        if (g_rung.paramKey != 0 && SelectElement(g_rung.elementNumber) == 3)
            OpenParamScreenFromRung();
        break;
    case kEsc | kA: InsertRungRow(r); break;
    case kEsc | kOk:
        if ((cell & 0x3FF) == 0) {
            OpenDeleteConfirmation();
            return;
        }
        SetCell(r, c, 0);
        // The junction on the left loses its right arm. With 3, 5 or 9 a single arm would remain,
        // so it goes entirely; 7 becomes 6 and still joins left and down.
        if (c > 0) {
            const unsigned v = Cell(r, c - 1) >> 12;
            if (v == 3 || v == 5 || v == 9)
                ClearCellBits(r, c - 1, kJunctionBits);
            else
                ClearCellBits(r, c - 1, kBit12);
        }
        if (r > 0)
            ClearCellBits(r - 1, c, kBit14);
        if (r + 1 < rows)
            ClearCellBits(r + 1, c, kBit15);
        NormaliseJunctions(r);
        break;
    default: break;
    }
}

// Copies the stored table into IS200_tab_ladder and points the grid at it. When the table is
// missing or too large the screen is left without a grid, and the other functions then do nothing.
void CopyRungGrid()
{
    if (g_rung.grid == nullptr)
        return;
    const SRungTable t = LocateRungTable();
    // The working copy must fit in IS200_tab_ladder; a larger table is not
    // edited on the module screen.
    if (t.p == nullptr || t.length > sizeof IS200_tab_ladder) {
        g_rung.grid = nullptr;
        g_rung.rows = g_rung.records = 0;
        return;
    }
    g_rung.length = static_cast<uint16_t>(t.length);
    // The rung evaluation compiles its steps from this same area and compares it again only after
    // a possible write, so the write has to be announced.
    ProgramAreasMayChange();
    for (uint32_t done = 0; done < t.length;) {
        const uint32_t piece = std::min<uint32_t>(t.length - done, 255);
        std::memmove(IS200_tab_ladder + done, t.p + done, piece);
        done += piece;
    }
    g_rung.grid = IS200_tab_ladder;
}

} // namespace

// Any form but 2 is taken as viewing. Without a table rows and records are 0 and the grid is null.
void StartRungScreen(uint8_t form)
{
    g_rung.form = form == 2 ? 2 : 1;
    g_rung.column = g_rung.line = g_rung.top = 0;
    const SRungTable t = LocateRungTable();
    g_rung.grid = t.p;
    g_rung.rows = t.p ? t.rows : 0;
    g_rung.records = t.p ? t.records : 0;
    g_rung.length = static_cast<uint16_t>(t.length);
    if (g_rung.form == 2)
        CopyRungGrid();
}

void RungScreenKey()
{
    if (g_rung.grid == nullptr)
        return;
    const uint8_t key = IS147_ToucheFiltre[0];
    if (g_rung.form == 2 && (key & kEsc)) {
        RungEditKey(key);
        return;
    }
    // When viewing, the grid is the stored table itself, so just these two combinations pass, and
    // only while the last drawing found an element with parameters under the cursor.
    if (g_rung.form == 1 && (key == kEsc || key == (kEsc | kB)) && g_rung.paramKey != 0) {
        RungEditKey(key);
        return;
    }
    g_rung.shift = 0;
    switch (key) {
    case kB:
        if (g_rung.column < 17)
            ++g_rung.column;
        break;
    case kA:
        if (g_rung.column > 0)
            --g_rung.column;
        break;
    case kPlus: CursorUp(); break;
    case kMinus: CursorDown(); break;
    default: break;
    }
}

// Redraws the four lines from the grid and works out paramKey and elementNumber for the cursor's
// element. paramKey is cleared first, so that it does not outlast a cursor that has moved on.
void DrawRungScreen()
{
    g_rung.paramKey = 0;
    if (g_rung.grid == nullptr)
        return;
    for (unsigned l = 0; l < 4; ++l) {
        const unsigned row = static_cast<uint8_t>(g_rung.top + l);
        uint8_t* out = IS144_Ecran + 18 * l;
        std::memset(out, ' ', 18);
        if (row >= g_rung.rows)
            continue; // rows beyond the table show nothing
        uint8_t sub = '?', letter = '?', number = '?';
        for (unsigned c = 0; c < 6; ++c) {
            const uint16_t cell = Cell(row, c);
            const uint16_t item = cell & 0x3FF;
            const unsigned col = g_rung.column;
            // True on the characters of the element but not on its junction; 17 is let through
            // because it is the coil's number.
            const bool cursorOn = l == g_rung.line && 3 * c <= col && col <= 3 * c + 2
                                  && (col == 17 || (col + 1) % 3 != 0);
            if (item == 0) {
                sub = letter = number = ' ';
            } else if (item == 1) {
                letter = number = '-';
            } else if (const unsigned ri = FindRungRecord(item)) {
                const Record rec = RecordAt(ri);
                const unsigned n = rec.n();
                const unsigned k = (item - rec.base()) / (n + 1);
                const unsigned pos = AlphabetPos(rec.first());
                const unsigned idx = pos + k;
                letter = (cell & kBit10) ? rec.key2() : rec.key1();
                if (idx >= kAlphabetSize) {
                    number = '?'; // an element number beyond the alphabet
                } else {
                    // When viewing, an element whose bit is set is shown highlighted: item 42 is
                    // bit 2 of byte 5.
                    const bool live = g_rung.form == 1 && ((IS161_Bits[item / 8] >> (item & 7)) & 1);
                    number = live ? Highlighted(idx) : static_cast<uint8_t>(kAlphabet[idx]);
                }
                if (cursorOn) {
                    // The first key with its top bit set, then the element's index: key 0x49 with
                    // index 2 gives 0xC902.
                    g_rung.elementNumber = static_cast<uint16_t>(((rec.key1() | 0x80u) << 8) + ((pos + k) & 0xFF));
                    if (SelectElement(g_rung.elementNumber) == 3)
                        g_rung.paramKey = rec.key1();
                }
                if (c == 5) {
                    const unsigned s = item - rec.base() - k * (n + 1);
                    sub = s >= 1 ? rec.letter(s) : '?';
                }
            }
            if (c < 5) {
                out[3 * c] = letter;
                out[3 * c + 1] = number;
                out[3 * c + 2] = kJunctionChars[cell >> 12];
            } else {
                out[15] = sub;
                out[16] = letter;
                out[17] = number;
            }
        }
        // While editing, the cursor's line stays as drawn, without a line number over an empty
        // row.
        if (l == g_rung.line && g_rung.form != 1)
            continue;
        if (std::all_of(out, out + 18, [](uint8_t ch) { return ch == ' '; })) {
            const unsigned n = static_cast<uint8_t>(row + 1);
            std::memcpy(out, "LINE", 4);
            if (n >= 100)
                out[4] = static_cast<uint8_t>('0' + n / 100);
            if (n >= 10)
                out[5] = static_cast<uint8_t>('0' + n / 10 % 10);
            out[6] = static_cast<uint8_t>('0' + n % 10);
        }
    }
}

// Overwrites one character of the drawn screen, so it must come after DrawRungScreen, which fills
// the line again.
void DrawRungCursor(bool blink)
{
    if (g_rung.grid == nullptr || !blink)
        return;
    const unsigned p = g_rung.column;
    IS144_Ecran[18 * g_rung.line + p] = JunctionPosition(p) ? 187 : 215;
}

void RungScreenIcons(uint32_t& icons)
{
    // The icons of a key combination stay until the keys are released.
    if (Touches[0] == 0)
        g_rung.shift = 0;
    auto set = [&icons](std::initializer_list<unsigned> bits) {
        for (unsigned b : bits)
            icons |= 1u << b;
    };
    auto clear = [&icons](std::initializer_list<unsigned> bits) {
        for (unsigned b : bits)
            icons &= ~(1u << b);
    };
    switch (g_rung.shift) {
    case 0: clear({0, 2, 9, 11, 13, 15, 17, 19, 20, 21, 24}); break;
    case 1:
        if (g_rung.form == 2)
            set({2, 9, 13, 24});
        if (g_rung.paramKey != 0)
            set({17, 19, 20});
        clear({0, 11, 15, 21});
        break;
    case 2:
        set({0, 11, 15, 21, 24});
        clear({2, 9, 13, 17, 19, 20});
        break;
    default: break;
    }
}

// Writes the working copy back over the stored table. When viewing, the grid is not the copy and
// nothing is written.
void CommitRungGrid()
{
    if (g_rung.form != 2 || g_rung.grid != IS200_tab_ladder)
        return;
    const SRungTable t = LocateRungTable();
    // Only over the table the copy was taken from (same size): a program
    // loaded since then is left alone.
    if (t.p == nullptr || t.length != g_rung.length)
        return;
    StoredWrite(t.p, IS200_tab_ladder, g_rung.length);
}

void DeleteRungRow(uint8_t r)
{
    const unsigned rows = g_rung.rows;
    // Only the working copy of the editing form is edited.
    if (g_rung.form != 2 || g_rung.grid != IS200_tab_ladder || r >= rows)
        return;
    // Moves the rows below up by one, 12 bytes each, and clears the last: with 10 rows, deleting
    // row 7 moves 24 bytes.
    if (r + 1u < rows)
        std::memmove(CellAt(r, 0), CellAt(r + 1u, 0), 12u * (rows - r - 1u));
    std::memset(CellAt(rows - 1, 0), 0, 12);
    // The links to the deleted row now point at the wrong neighbour: the row above loses its down
    // arm, the row that moved up loses its up arm.
    for (unsigned c = 0; c < 6; ++c) {
        if (r > 0)
            ClearCellBits(r - 1u, c, kBit14);
        if (r + 1u < rows)
            ClearCellBits(r, c, kBit15);
    }
    NormaliseJunctions(r);
}

// Brings two groups of settings in the configuration into line with the EEPROM. The first byte of
// each group decides whether it is copied, and storage is written only when one of them was.
void CopyExtensionSettings()
{
    uint8_t copy[22];
    std::memcpy(copy, IS156_TableConf2 + 230, sizeof copy);
    const uint8_t* e = IS131_Eeprom;
    bool changed = false;
    if (copy[0] != e[70]) {
        copy[0] = e[70];
        copy[1] = e[84];
        copy[2] = e[83];
        if (e[70] == 2)
            std::memcpy(copy + 3, ConfigDefautModbusFlash, 8);
        changed = true;
    }
    // The second group starts at 11, right after the three bytes and the eight default bytes of
    // the first.
    if (copy[11] != e[85]) {
        copy[11] = e[85];
        copy[12] = e[99];
        copy[13] = e[98];
        copy[18] = 0xFA;
        changed = true;
    }
    if (changed)
        StoredWrite(IS156_TableConf2 + 230, copy, sizeof copy);
}

// Gathers ten scattered EEPROM bytes in the order of kFrom and stores them only when they differ,
// which spares a write.
void CopyVersionBytes()
{
    static constexpr uint8_t kFrom[10] = {29, 20, 21, 50, 51, 57, 58, 54, 59, 60};
    uint8_t v[10];
    for (unsigned i = 0; i < 10; ++i)
        v[i] = IS131_Eeprom[kFrom[i]];
    if (std::memcmp(v, IS156_TableConf2 + 194, 10) != 0)
        StoredWrite(IS156_TableConf2 + 194, v, 10);
}

// Empties the stored program by way of the editing copy, then resets part of the configuration.
// That second part runs even when no table was found.
void ClearLadderProgram()
{
    const SRungTable t = LocateRungTable();
    if (t.p != nullptr) {
        g_rung.form = 2;
        g_rung.grid = t.p;
        g_rung.rows = t.rows;
        g_rung.records = t.records;
        CopyRungGrid();
        if (g_rung.grid != nullptr) {
            // Clears just the cells: the two bytes before them and the records after them stay, so
            // the table keeps its size and CommitRungGrid accepts it.
            std::memset(g_rung.grid + 2, 0, 12u * g_rung.rows);
            CommitRungGrid();
        }
        g_rung.form = 0;
    }
    uint8_t conf[9];
    // Read first and written back whole, so that bytes 2, 3 and 7 keep their values.
    std::memcpy(conf, IS156_TableConf2 + 206, 9);
    wr16(conf, 0);
    wr16(conf + 4, 1);
    conf[6] = 0;
    conf[8] = 2;
    StoredWrite(IS156_TableConf2 + 206, conf, 9);
    EtatSet(kEtatLongOperation);
}

} // namespace quarn::sim::ladder
