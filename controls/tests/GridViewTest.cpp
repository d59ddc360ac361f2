// Geometry, scroll bars, sizes and painting of the grid.
#include "GridTestSupport.h"

#include <QScrollBar>

#include <gtest/gtest.h>

TEST(GridViewTest, cellFromPointWithAndWithoutFixedCells)
{
    GridFixture f;
    // Without fixed cells a heading coordinate becomes -1 on its own axis only: (60, 10) lies in
    // the heading row but over column 1, which gives (-1, 1). The cells end at x = 250 and y =
    // 120, so 260 and 130 lie outside. The points (49, 19) and (50, 20) are the two sides of the
    // heading's corner.
    struct Case { CPoint p; bool allowFixed; CCellID expected; };
    const Case cases[] = {
        {{10, 10}, true, {0, 0}},
        {{10, 10}, false, {-1, -1}},
        {{60, 10}, false, {-1, 1}},
        {{60, 30}, false, {1, 1}},
        {{49, 19}, true, {0, 0}},
        {{50, 20}, true, {1, 1}},
        {{-1, 30}, true, {1, -1}},
        {{260, 30}, true, {1, -1}}, // right of the last column
        {{60, 130}, true, {-1, 1}}, // below the last row
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.grid->GetCellFromPoint(c.p, c.allowFixed), c.expected) << c.p.x << "," << c.p.y;
    CRect r;
    ASSERT_TRUE(f.grid->GetCellRect(2, 3, r));
    // The right and bottom edges are inclusive: column 3 starts at 150 and is 50 wide, so it ends
    // at 199.
    EXPECT_EQ(r, CRect(150, 40, 199, 59));
    EXPECT_TRUE(f.grid->IsCellVisible(2, 3));
    // The result is relative to the cell's top left corner: 155 - 150 and 45 - 40.
    EXPECT_EQ(f.grid->PointInCell(2, 3, CPoint(155, 45)), CPoint(5, 5));
}

TEST(GridViewTest, barsHiddenWhenEverythingFits)
{
    GridFixture f;
    EXPECT_EQ(f.grid->GetScrollBarState(), 0u);
    EXPECT_EQ(f.grid->GetScrollMax(SB_HORZ), 0);
    EXPECT_EQ(f.grid->GetScrollMax(SB_VERT), 0);
    f.grid->SetRowCount(40);
    // The state is a set of bits, 1 for the horizontal bar and 2 for the vertical one. Only the
    // rows have outgrown the view here.
    EXPECT_EQ(f.grid->GetScrollBarState(), 2u);
    // Five data rows of 20 and 34 new rows of the default height, less one.
    EXPECT_EQ(f.grid->GetScrollMax(SB_VERT), 5 * 20 + 34 * f.grid->DefaultCellFor(false, false)->GetHeight() - 1);
    EXPECT_EQ(f.grid->GetScrollMax(SB_HORZ), 0);
    // Removing the rows must take away both the bar and its range, or the grid could stay scrolled
    // past its end.
    f.grid->SetRowCount(6);
    EXPECT_EQ(f.grid->GetScrollBarState(), 0u);
    EXPECT_EQ(f.grid->GetScrollMax(SB_VERT), 0);
}

TEST(GridViewTest, lineScrollSkipsHiddenColumns)
{
    GridFixture f(3, 20, 1, 1);
    for (int c = 0; c < 20; ++c)
        f.grid->SetColWidth(c, 50);
    // Columns of width 0 are hidden but keep their index, so they still appear in cell numbers.
    f.grid->SetColWidth(2, 0);
    f.grid->SetColWidth(3, 0);
    ASSERT_EQ(f.grid->GetScrollBarState() & 1u, 1u);
    // The first step scrolls out column 1 and leaves hidden column 2 as the top left one. The
    // second passes 2 and 3, which add no width, and scrolls out column 4: the position grows by
    // 50 to 100 and column 5 comes first.
    f.grid->OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(f.grid->GetScrollPos32(SB_HORZ), 50);
    EXPECT_EQ(f.grid->GetTopLeftNonFixedCell(), CCellID(1, 2));
    f.grid->OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(f.grid->GetScrollPos32(SB_HORZ), 100);
    EXPECT_EQ(f.grid->GetTopLeftNonFixedCell(), CCellID(1, 5));
    f.grid->OnHScroll(SB_LINELEFT);
    EXPECT_EQ(f.grid->GetScrollPos32(SB_HORZ), 50);
    f.grid->OnHScroll(SB_RIGHT);
    // The position after SB_RIGHT is taken as the end, and one more line step must not pass it.
    int max = f.grid->GetScrollPos32(SB_HORZ);
    f.grid->OnHScroll(SB_LINERIGHT);
    EXPECT_EQ(f.grid->GetScrollPos32(SB_HORZ), max);
    // Scrolled out columns have no rectangle.
    CRect r;
    EXPECT_FALSE(f.grid->GetCellRect(1, 1, r));
    f.grid->ScrollCellIntoView(1, 1);
    EXPECT_TRUE(f.grid->GetCellRect(1, 1, r));
}

TEST(GridViewTest, sizesRefuseNegativesAndAutoSizeFollowsTheStyle)
{
    GridFixture f;
    EXPECT_FALSE(f.grid->SetColWidth(1, -1));
    // Row 9 does not exist in a grid of 6 rows. The setters answer a bad index with false and the
    // getters with -1.
    EXPECT_FALSE(f.grid->SetRowHeight(9, 5));
    EXPECT_EQ(f.grid->GetColWidth(9), -1);
    EXPECT_EQ(f.grid->GetRowHeight(-1), -1);
    // Width 0 is valid and hides the column. Auto-sizing refuses a hidden column, so it does not
    // come back into view by accident.
    EXPECT_TRUE(f.grid->SetColWidth(1, 0));
    EXPECT_FALSE(f.grid->AutoSizeColumn(1));
    EXPECT_EQ(f.grid->GetColWidth(1), 0);
    // Column 1 is now 0 wide, which leaves four columns of 50.
    EXPECT_EQ(f.grid->GetTotalWidth(), 200);
    EXPECT_EQ(f.grid->GetFixedColWidth(), 50);

    f.grid->SetCellText(0, 2, "heading text that is wide");
    f.grid->SetCellText(3, 2, "x");
    CMemoryDC dc(1, 1);
    const int heading = f.grid->FindCell(0, 2)->GetCellExtent(&dc).cx;
    const int data = f.grid->FindCell(3, 2)->GetCellExtent(&dc).cx;
    // The heading must be wider than the data, otherwise the three styles below would give the
    // same width and the test could not tell them apart.
    ASSERT_GT(heading, data);
    EXPECT_TRUE(f.grid->AutoSizeColumn(2, GVS_HEADER));
    EXPECT_EQ(f.grid->GetColWidth(2), heading);
    EXPECT_TRUE(f.grid->AutoSizeColumn(2, GVS_DATA));
    // Empty cells have an extent too, so the expected width is the larger of the "x" cell and an
    // empty one.
    EXPECT_EQ(f.grid->GetColWidth(2), std::max(data, f.grid->FindCell(1, 2)->GetCellExtent(&dc).cx));
    EXPECT_TRUE(f.grid->AutoSizeColumn(2, GVS_BOTH));
    EXPECT_EQ(f.grid->GetColWidth(2), heading);
    EXPECT_TRUE(f.grid->AutoSizeRow(3));
    EXPECT_EQ(f.grid->GetRowHeight(3), f.grid->FindCell(3, 2)->GetCellExtent(&dc).cy);
}

TEST(GridViewTest, autoSizeInVirtualModeSendsCacheHints)
{
    GridFixture f;
    f.grid->SetVirtualMode(true);
    f.grid->SetRowCount(4);
    f.grid->SetColumnCount(2);
    f.grid->SetFixedRowCount(1);
    f.grid->SetCallbackFunc([](CellDescription* item, intptr_t) { item->strText = "text"; return true; }, 0);
    EXPECT_TRUE(f.grid->AutoSizeColumn(1, GVS_DATA));
    // Measuring a column announces the data rows it is about to read, 1 to 3 of column 1, and then
    // sends a second hint with a default range.
    ASSERT_EQ(f.parent->hints.size(), 2u);
    EXPECT_EQ(f.parent->hints[0], CCellRange(1, 1, 3, 1));
    EXPECT_EQ(f.parent->hints[1], CCellRange());
}

TEST(GridViewTest, paintingShowsCellsGridLinesAndHeadings)
{
    GridFixture f;
    f.grid->SetCellBackColor(2, 2, RGB(255, 0, 0));
    f.grid->SetGridLineColor(RGB(0, 0, 255));
    QImage img = f.grid->viewport()->grab().toImage();
    ASSERT_FALSE(img.isNull());
    // Cell (2, 2) spans 100..149 x 40..59; its grid lines are its last column and row.
    EXPECT_EQ(img.pixelColor(120, 50), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(149, 50), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(120, 59), QColor(0, 0, 255));
    // This point is in row 3, just below the red cell, and shows that the colour stays within its
    // own cell.
    EXPECT_EQ(img.pixelColor(120, 70), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(70, 10), ToQColor(GetSysColor(COLOR_3DFACE)));
    // Beyond the cells: the grid's background.
    EXPECT_EQ(img.pixelColor(300, 200), ToQColor(GetSysColor(COLOR_3DSHADOW)));
}
