// The rung screen's cursor, editing keys, icons and its guards against rung
// tables it cannot show or edit.
#include "RungFixture.h"

namespace quarn::sim::test {
namespace {

constexpr uint16_t kWire = 1;

class RungEditorTest : public RungTest {
protected:
    // Boots with the grid, stops the module and opens PROGRAMMING (or, in
    // RUN, MONITORING).
    void OpenRungScreen(const Grid& grid, bool editing = true,
                        const std::vector<Family>& families = StandardFamilies())
    {
        ListAsm timer;
        timer.Fn(153,
                 {Bit(31), Bit(32), Bit(30), Addr(Mots(0)), Addr(Mots(2)), Addr(Param(0x100)),
                  Addr(Param(0x102)), Addr(Param(0x104)), Bit(7), Addr(Mots(10)), Addr(Mots(12)), Bit(8), Bit(9),
                  Addr(Param(0x200))},
                 ElementNumber('T', 0));
        Boot(grid.Table(families), timer);
        Advance(2);
        if (editing)
            Stop();
        Press(kOk);
        Press(kOk);
    }
    uint16_t Junction(unsigned r, unsigned c) const { return CopyCell(r, c) >> 12; }
    // Moves the cursor to LCD line l, character p (from line 0, character 0).
    void To(unsigned l, unsigned p)
    {
        for (unsigned i = 0; i < l; ++i)
            Press(kMinus);
        for (unsigned i = 0; i < p; ++i)
            Press(kB);
    }
    uint8_t Char(unsigned l, unsigned p) const { return static_cast<uint8_t>(Line(l)[p]); }
    // Line l at a refresh where the cursor mark at character p is not shown.
    std::string Unmarked(unsigned l, unsigned p)
    {
        for (int i = 0; i < 14 && (Char(l, p) == 215 || Char(l, p) == 187); ++i)
            Advance();
        return Line(l);
    }
};

TEST_F(RungEditorTest, verticalLinksByRow)
{
    OpenRungScreen(Grid(6));
    To(3, 5);
    Press(kEsc | kPlus); // middle row, empty junction between empty cells
    EXPECT_EQ(Junction(3, 1), 12);
    Press(kMinus);       // the cursor went up a line: back to line 3,
    Press(kMinus);
    Press(kMinus);       // then scrolled to row 5, the last
    Press(kEsc | kPlus);
    EXPECT_EQ(Junction(5, 1), 11);
    for (int i = 0; i < 8; ++i)
        Press(kPlus);    // row 0
    Press(kEsc | kPlus);
    EXPECT_EQ(Junction(0, 1), 0);
    // Drawn as LCD codes 0xC2 and 0xD4 (the cursor stands on row 0).
    Advance(6);
    EXPECT_EQ(Char(3, 5), 0xC2);
}

TEST_F(RungEditorTest, wiresToTheRightStopBeforeTheCoilColumn)
{
    OpenRungScreen(Grid(6));
    To(2, 11); // junction of cell 3
    Press(kEsc | kB);
    EXPECT_EQ(CopyCell(2, 4) & 0x3FF, kWire);
    Press(kEsc | kB); // junction of cell 4: nothing more
    EXPECT_EQ(CopyCell(2, 5), 0);
    Press(kA);
    EXPECT_EQ(CopyCell(2, 5), 0);
    // The cursor stood at character 14: one A brings it onto the number of cell 4.
    Press(kEsc | kOk);
    EXPECT_EQ(CopyCell(2, 4) & 0x3FF, 0);
}

TEST_F(RungEditorTest, wireToTheLeftOnTheFirstJunctionKeepsTheCursor)
{
    OpenRungScreen(Grid(6));
    To(1, 2);
    Press(kEsc | kA);
    EXPECT_EQ(CopyCell(1, 0) & 0x3FF, kWire);
    Press(kEsc | kA); // still on the junction of cell 0
    EXPECT_EQ(CopyCell(1, 0) & 0x3FF, kWire);
    EXPECT_EQ(CopyCell(1, 1), 0);
}

TEST_F(RungEditorTest, insertRowIsRefusedWhileTheLastRowHoldsAnything)
{
    Grid g(6);
    g.Put(0, 0, InputItem(0));
    OpenRungScreen(g);
    Press(kEsc | kA); // on I1: a row is inserted above it
    EXPECT_EQ(CopyCell(0, 0), 0);
    EXPECT_EQ(CopyCell(1, 0) & 0x3FF, InputItem(0));

    Reload();
    g.Put(5, 0, kWire);
    OpenRungScreen(g);
    To(0, 4);
    Press(kEsc | kA);
    EXPECT_EQ(CopyCell(0, 0) & 0x3FF, InputItem(0));
    EXPECT_EQ(CopyCell(5, 0) & 0x3FF, kWire);
    // The cursor column went back to 0: ESC and + now negates I1.
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(0, 0) & 0x7FF, InputItem(0) | 0x400);
}

TEST_F(RungEditorTest, stepsOverLettersNumbersAndCoilKinds)
{
    Grid g(6);
    g.Put(0, 0, CounterItem(1)).Put(1, 0, InputItem(7) | 0x400).Put(2, 5, CounterItem(0) + 1);
    OpenRungScreen(g);
    Press(kEsc | kPlus); // C2 -> c2
    EXPECT_EQ(CopyCell(0, 0) & 0x7FF, CounterItem(1) | 0x400);
    Press(kEsc | kPlus); // -> first element of the next record with a second key (I, after wrapping)
    EXPECT_EQ(CopyCell(0, 0) & 0x7FF, InputItem(0));
    Press(kEsc | kMinus); // back: the last element, negated, of the record before I's run that has one
    EXPECT_EQ(CopyCell(0, 0) & 0x7FF, CounterItem(1) | 0x400);

    To(1, 1); // number of i8: wraps to i1
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(1, 0) & 0x7FF, InputItem(0) | 0x400);
    Press(kEsc | kMinus);
    EXPECT_EQ(CopyCell(1, 0) & 0x7FF, InputItem(7) | 0x400);

    Press(kMinus);
    for (int i = 0; i < 14; ++i)
        Press(kB); // character 15: coil kind of C1's count coil
    Press(kEsc | kMinus);
    EXPECT_EQ(CopyCell(2, 5) & 0x3FF, CounterItem(0) + 3);
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(2, 5) & 0x3FF, CounterItem(0) + 1);
}

TEST_F(RungEditorTest, cursorStaysWithinTheScreenAndTheTable)
{
    OpenRungScreen(Grid(6));
    Press(kA);
    Press(kPlus); // A at character 0 and + on the top row change nothing
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(0, 0) & 0x3FF, 2) << "the first contact placed at row 0, cell 0";
    To(0, 20); // B stops at character 17
    for (int i = 0; i < 8; ++i)
        Press(kMinus); // line 3 with the top row at rows - 4: no further
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(5, 5) & 0x3FF, 11) << "the first coil placed at row 5, cell 5";
}

TEST_F(RungEditorTest, iconsWhileEscIsHeldOnATimer)
{
    Grid g(6);
    g.Put(1, 5, TimerItem(0) + 1);
    OpenRungScreen(g);
    To(1, 16);
    sim->SetU8("IS147_ToucheSim", 0, kEsc);
    Advance(3);
    const uint32_t set = (1u << 2) | (1u << 9) | (1u << 13) | (1u << 17) | (1u << 19) | (1u << 20) | (1u << 24);
    EXPECT_EQ(sim->U32("IS144_Icone") & set, set);
    sim->SetU8("IS147_ToucheSim", 0, 0);
    Advance(2);
    EXPECT_EQ(sim->U32("IS144_Icone") & set, 0u);
}

TEST_F(RungEditorTest, rowLabelsInTheMonitoringForm)
{
    Grid g(125);
    OpenRungScreen(g, false);
    EXPECT_EQ(Unmarked(0, 0), std::string("LINE  1           "));
    for (int i = 0; i < 3 + 8; ++i)
        Press(kMinus); // rows 8-11
    EXPECT_EQ(Unmarked(3, 0), std::string("LINE 12           "));
    EXPECT_EQ(Line(1), std::string("LINE 10           "));
    for (int i = 0; i < 111; ++i)
        Press(kMinus); // rows 119-122
    EXPECT_EQ(Unmarked(3, 0), std::string("LINE123           "));
}

TEST_F(RungEditorTest, elementNumbersBeyondTheAlphabetAndFamiliesWithoutContacts)
{
    std::vector<Family> fams = {{'Q', 0, 3, 'V', 10, {250, 18, 'S', 'R'}}};
    Grid g(4);
    g.Put(0, 5, 10 + 2 * 5 + 1); // the third element: past 'V'
    OpenRungScreen(g, true, fams);
    To(1, 0);
    Advance(6);
    EXPECT_EQ(Char(0, 17), '?');
    // No family has a second key: there is no contact to place.
    Press(kEsc | kPlus);
    EXPECT_EQ(CopyCell(1, 0), 0);
}

TEST_F(RungEditorTest, aTableTooLargeForTheWorkingCopyIsNotEdited)
{
    Grid g(181); // 2 + 12 x 181 bytes of cells alone pass the 2176 of the copy
    g.Put(0, 0, InputItem(0));
    OpenRungScreen(g);
    Advance(6);
    EXPECT_EQ(Line(0), std::string(18, ' '));
    Press(kEsc | kOk);
    EXPECT_EQ(TableCell(0, 0) & 0x3FF, InputItem(0));
}

} // namespace
} // namespace quarn::sim::test
