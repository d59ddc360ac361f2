// Display zones and the display character set.
#include "controls/DisplayChars.h"
#include "controls/IhmDisplayZone.h"

#include <gtest/gtest.h>

namespace {

SIhmDisplayChamp Field(int x, int y, const std::string& text)
{
    SIhmDisplayChamp f;
    f.x = x;
    f.y = y;
    f.texte = text;
    return f;
}

SIhmDisplayZone Screen(int cols = 18, int rows = 4)
{
    SIhmDisplayZone z;
    // Dots make cells that were blanked or pasted stand out from untouched ones.
    z.SetZone(CRect(0, 0, cols, rows), std::string(size_t(cols * rows), '.'));
    return z;
}

TEST(DisplayCharsTest, mapsThroughTheOemCodePage)
{
    struct Case { uint8_t ansi; uint8_t code; };
    for (Case c : {Case {'$', 0xA2}, {'^', 0x00}, {'A', 0x41}, {'@', 0xA0}, {'a', 0x61}, {' ', 0x20},
             {'~', 0xCE}, {'`', 0x00}, {0xE9 /* e acute */, 0xA5}, {0xE0 /* a grave */, 0x7F}, {0xE7 /* c cedilla */, 0xC8},
             {0xB0 /* degree */, 0x00}, {0x80 /* euro */, 0x00}, {0xB1 /* plus-minus */, 0x8C}})
        EXPECT_EQ(AnsiToDisplayCode(c.ansi), c.code) << int(c.ansi);
}

TEST(DisplayZoneTest, cellIndexAndTextOfRectangles)
{
    SIhmDisplayZone z;
    // Left and right get swapped, giving two rows of two cells: "ab" on row 1 and "cd" on row 2.
    z.SetZone(CRect(4, 1, 2, 3), "abcd");   // given right to left
    EXPECT_EQ(z.rect, CRect(2, 1, 4, 3));
    EXPECT_EQ(z.GetCellIndex(3, 2), 3);
    EXPECT_EQ(z.GetCellIndex(4, 2), -1);
    // Column 1 and row 3 lie outside the zone and read as zeros. The explicit length is needed
    // because the string would otherwise end at its first zero.
    EXPECT_EQ(z.GetTexteRect(CRect(1, 2, 4, 4)), std::string("\0cd\0\0\0", 6));
    // Row 2 now starts at index 2, past the end of the text, so both its cells read as spaces.
    z.texte = "ab";
    EXPECT_EQ(z.GetTexteRect(CRect(2, 2, 4, 3)), "  ");
    EXPECT_EQ(z.GetTexteRect(CRect(2, 2, 4, 2)), "");
}

TEST(DisplayZoneTest, widensToWholeFieldsKeepingOrientation)
{
    SIhmDisplayZone z = Screen();
    z.AddChamp(Field(3, 0, "AAAA"));   // columns 3..6
    z.AddChamp(Field(6, 1, "BBBB"));   // columns 6..9, one row down
    // Without text it covers no cell, which is why the rectangle laid on it below stays as it is.
    z.AddChamp(Field(12, 0, ""));
    // Column 5 cuts the first field, so r grows to columns 3..6. The second field is on row 1 and
    // is not reached.
    CRect r(5, 0, 6, 1);
    z.ExtendToChamps(r);
    EXPECT_EQ(r, CRect(3, 0, 7, 1));
    // Taking field A in brings in part of B, which brings in the rest of B.
    CRect down(5, 0, 6, 2);
    z.ExtendToChamps(down);
    EXPECT_EQ(down, CRect(3, 0, 10, 2));
    // The same cells as before with both ends reversed; the result must come back reversed too.
    CRect back(6, 2, 5, 0);   // bottom right to top left
    z.ExtendToChamps(back);
    EXPECT_EQ(back, CRect(10, 2, 3, 0));
    CRect empty(12, 0, 13, 1);
    z.ExtendToChamps(empty);
    EXPECT_EQ(empty, CRect(12, 0, 13, 1));
    EXPECT_EQ(z.FindChampInRect(CRect(0, 0, 5, 1)), z.GetChamp(0));
    // Two fields meet the whole screen, so the answer is null rather than the first of them.
    EXPECT_EQ(z.FindChampInRect(CRect(0, 0, 18, 4)), nullptr);
}

TEST(DisplayZoneTest, pasteRefusesAFifthFieldAndKeepsTheZone)
{
    SIhmDisplayZone z = Screen();
    z.AddChamp(Field(0, 0, "X"));
    z.AddChamp(Field(0, 1, "Y"));
    SIhmDisplayZone other;
    other.SetZone(CRect(5, 2, 10, 3), "hello");
    // The pasted rectangle touches neither field of z, so 2 kept and 3 new would make 5.
    for (int i = 0; i < 3; ++i)
        other.AddChamp(Field(5 + i, 2, "v"));
    const SIhmDisplayZone before = z;
    EXPECT_FALSE(z.PasteZone(other));
    EXPECT_EQ(z.nbChamps, 2);
    EXPECT_EQ(z.texte, before.texte);
    // Over one of the fields the paste replaces it.
    other.SetZone(CRect(0, 1, 5, 2), "hello");
    // SetZone dropped the three earlier fields. The one at (0, 1) is replaced, leaving 1 kept and
    // 1 new.
    other.AddChamp(Field(1, 1, "vv"));
    ASSERT_TRUE(z.PasteZone(other));
    EXPECT_EQ(z.nbChamps, 2);
    EXPECT_EQ(z.GetChamp(1)->texte, "vv");
    // The sixth cell lies beyond the paste and keeps its dot.
    EXPECT_EQ(z.GetTexteRect(CRect(0, 1, 6, 2)), "hello.");
    SIhmDisplayZone outside;
    outside.SetZone(CRect(16, 0, 20, 1), "abcd");
    EXPECT_FALSE(z.PasteZone(outside));
}

TEST(DisplayZoneTest, clearExtractAndTextWithFields)
{
    SIhmDisplayZone z = Screen(6, 2);
    z.AddChamp(Field(2, 0, "12"));
    // Cell 3 holds only the second character of the field, yet both its cells are blanked and the
    // field goes.
    ASSERT_TRUE(z.ClearRect(CRect(3, 0, 4, 1)));
    EXPECT_EQ(z.nbChamps, 0);
    EXPECT_EQ(z.GetTexteRect(z.rect), "..  ........");
    z.AddChamp(Field(1, 1, "ab"));
    SIhmDisplayZone part;
    ASSERT_TRUE(z.ExtractZone(CRect(0, 1, 3, 2), part));
    // The field's characters are not in the text: the dots beneath it come out, and the field
    // travels separately.
    EXPECT_EQ(part.texte, "...");
    EXPECT_EQ(part.nbChamps, 1);
    EXPECT_FALSE(z.ExtractZone(CRect(4, 1, 8, 2), part));
    // The field at (1, 1) starts at index 6 * 1 + 1 = 7 and replaces two characters there.
    EXPECT_EQ(z.GetTexteAvecChamps(z.rect), "..  ...ab...");
    z.BlankChamps();
    EXPECT_EQ(z.texte, "..  ...  ...");
}

TEST(DisplayZoneTest, moveIsClampedToTheBounds)
{
    SIhmDisplayZone z;
    z.SetZone(CRect(16, 1, 18, 2), "ab");
    z.AddChamp(Field(16, 1, "ab"));
    const CRect bounds(0, 0, 18, 4);
    // The right edge already stands on the bound, so a move of 2 to the right is cut to 0.
    EXPECT_EQ(z.MoveZone(CPoint(2, 0), bounds), CPoint(0, 0));
    EXPECT_EQ(z.rect, CRect(16, 1, 18, 2));
    // The bottom edge is at 2 and the bound at 4, so 5 down becomes 2; 3 to the left fits and is
    // kept.
    EXPECT_EQ(z.MoveZone(CPoint(-3, 5), bounds), CPoint(-3, 2));
    EXPECT_EQ(z.rect, CRect(13, 3, 15, 4));
    EXPECT_EQ(z.GetChamp(0)->x, 13);
    EXPECT_EQ(z.GetChamp(0)->y, 3);
    SIhmDisplayZone outside;
    outside.SetZone(CRect(20, 0, 22, 1), "ab");
    // The move would bring the zone inside, to columns 15..17, but one that starts outside is not
    // moved.
    EXPECT_EQ(outside.MoveZone(CPoint(-5, 0), bounds), CPoint(0, 0));
}

} // namespace
