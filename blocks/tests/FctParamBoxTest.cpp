// Shared pieces of the annotation boxes: tables and the marked line.
#include "FbdTestSupport.h"

namespace {

TEST(FctParamBox, TableLeavesOutALastLineWithoutLineFeed)
{
    FakeDc dc;
    SFctRect rect{5, 5, 5, 5};
    CalcRectTableau(dc, "ab\tc\n1\t2\nxyz", rect, 2, false);
    // Columns 2 and 1 characters wide; two lines.
    EXPECT_EQ(rect, (SFctRect{5, 5, 5 + 3 * 2 + 14 + 7, 5 + 3 * 2 + 2 * 13}));
}

TEST(FctParamBox, EmptyCellsAreMeasuredAsAnXAndUniformColumnsAreEqual)
{
    FakeDc dc;
    SFctRect rect;
    CalcRectTableau(dc, "\tlong\n\t\n", rect, 1, false);
    EXPECT_EQ(rect.Width(), 3 + 7 + 28);
    CalcRectTableau(dc, "\tlong\n\t\n", rect, 1, true);
    EXPECT_EQ(rect.Width(), 3 + 28 + 28);
    CalcRectTableau(dc, "", rect, 1, false);
    EXPECT_EQ(rect, (SFctRect{0, 0, 1, 1}));
    DrawTableau(dc, "", rect, 1, false);
    EXPECT_TRUE(dc.textes.empty());
    EXPECT_TRUE(dc.traits.empty());
}

TEST(FctParamBox, TableRowsShareTheRectangleHeight)
{
    FakeDc dc;
    DrawTableau(dc, "a\tb\nc\td\n", SFctRect{0, 0, 100, 41}, 1, false);
    ASSERT_EQ(dc.textes.size(), 4u);
    // (41 - 3) / 2 = 19 per row.
    EXPECT_EQ(dc.textes[3].rect, (SFctRect{9, 21, 16, 40}));
    ASSERT_EQ(dc.traits.size(), 6u);
    EXPECT_EQ(dc.traits[2], (SFctRect{16, 0, 16, 40}));
    EXPECT_EQ(dc.traits[5], (SFctRect{0, 40, 16, 40}));
}

TEST(FctParamBox, MarkedLineTakesTheTallerOfMarkAndText)
{
    FakeDc dc;
    dc.tailles[737] = {13, 20};
    SFctRect rect{50, 50, 60, 60};
    CalcRectParamTexte(dc, IDS_FCT_REMANENCE, true, rect);
    EXPECT_EQ(rect, (SFctRect{0, 0, 13 + 11 * 7, 20}));
    CalcRectParamTexte(dc, IDS_FCT_REMANENCE, false, rect);
    EXPECT_EQ(rect, (SFctRect{0, 0, 13 + 11 * 7, 13}));
    dc.tailles.clear();
    CalcRectParamTexte(dc, IDS_FCT_REMANENCE, false, rect);
    EXPECT_EQ(rect, (SFctRect{0, 0, 11 * 7, 13}));
}

} // namespace
