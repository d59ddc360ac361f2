// Cells, counts, virtual mode and notifications of the grid.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

// Checks the grid beneath user input: how cells fall back on default cells, how they paint, and
// how counts, heading bands, focus and selection stay in step. Tests that use GridFixture get a
// grid under a parent that records notices; without arguments it has six rows and five columns,
// the first of each being a heading. Painting tests draw one cell into a memory image and read
// back single pixels. In virtual mode the grid stores no texts, and the checks follow each request
// to the callback or, without one, to the parent.
TEST(GridCellTest, defaultsComeFromTheDefaultCellUnlessSet)
{
    GridFixture f;
    CGridCellBase* cell = f.grid->FindCell(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), "");
    CGridDefaultCell* def = f.grid->DefaultCellFor(false, false);
    EXPECT_EQ(cell->GetFormat(), def->GetFormat());
    EXPECT_EQ(cell->GetFormat(), 0x8824u);
    EXPECT_EQ(cell->GetMargin(), def->GetMargin());
    // From here on the cell's own values win over those of the default cell.
    cell->SetFormat(DT_RIGHT);
    cell->SetMargin(7);
    EXPECT_EQ(cell->GetFormat(), unsigned(DT_RIGHT));
    EXPECT_EQ(cell->GetMargin(), 7u);
    // A heading cell takes the heading default.
    EXPECT_EQ(f.grid->FindCell(0, 2)->GetDefaultCell(), f.grid->DefaultCellFor(true, false));
    EXPECT_EQ(f.grid->FindCell(0, 0)->GetDefaultCell(), f.grid->DefaultCellFor(true, true));
    // A cell without a grid falls back to nothing.
    CGridCell alone;
    EXPECT_EQ(alone.GetFormat(), 0u);
    EXPECT_EQ(alone.GetMargin(), 0u);
    EXPECT_EQ(alone.GetFont(), nullptr);
    // With no default cell behind it, the cell has no font to paint with, and Draw reports this by
    // returning false.
    CMemoryDC dc(10, 10);
    EXPECT_FALSE(alone.Draw(&dc, 0, 0, CRect(0, 0, 5, 5)));
}

// State and data belong to single cells, so the shared default cell drops both and stays
// read-only.
TEST(GridCellTest, defaultCellIsReadOnlyAndIgnoresStateAndData)
{
    EnsureApp();
    CGridDefaultCell def;
    def.SetState(GVIS_SELECTED);
    def.SetData(42);
    EXPECT_EQ(def.GetState(), uint32_t(GVIS_READONLY));
    EXPECT_EQ(def.GetData(), 0);
    EXPECT_GT(def.GetWidth(), 0);
    CMemoryDC dc(1, 1);
    dc.SelectObject(CFont(GetMessageBoxLogFont()));
    // The sizes follow from the message box font: the width of a sample text, one and a half times
    // its height in whole pixels (15 gives 22), and one space as margin.
    EXPECT_EQ(def.GetWidth(), dc.GetTextExtent(" XXXXXXXXXXXX ").cx);
    EXPECT_EQ(def.GetHeight(), dc.GetTextExtent(" XXXXXXXXXXXX ").cy * 3 / 2);
    EXPECT_EQ(def.GetMargin(), unsigned(dc.GetTextExtent(" ").cx));
}

// The threadsafe style runs the program again for the child process, so an application created by
// an earlier test does not exist there. Exit code 2 tells that case apart from wrong sizes, which
// give 1.
TEST(GridCellDeathTest, defaultSizeWithoutAScreen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (QApplication::instance())
                std::exit(2);
            CGridDefaultCell def;
            std::exit(def.GetWidth() == 40 && def.GetHeight() == 16 && def.GetMargin() == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {
QColor Pixel(const CMemoryDC& dc, int x, int y)
{
    return dc.GetImage().pixelColor(x, y);
}
} // namespace

TEST(GridCellTest, selectedCellIsFilledEvenWithoutErasing)
{
    GridFixture f;
    CGridCellBase* cell = f.grid->FindCell(2, 2);
    cell->SetState(cell->GetState() | GVIS_SELECTED);
    // Green is the canvas colour, so a pixel that is still green was not painted.
    CMemoryDC dc(60, 30, RGB(0, 255, 0));
    // The last argument asks for no erasing, but a selected cell must still fill its background or
    // the highlight would be missing.
    EXPECT_TRUE(cell->Draw(&dc, 2, 2, CRect(0, 0, 49, 19), false));
    EXPECT_EQ(Pixel(dc, 1, 1), ToQColor(GetSysColor(COLOR_HIGHLIGHT)));
    // Not selected and not erasing: the background stays.
    cell->SetState(cell->GetState() & ~GVIS_SELECTED);
    CMemoryDC dc2(60, 30, RGB(0, 255, 0));
    cell->Draw(&dc2, 2, 2, CRect(0, 0, 49, 19), false);
    EXPECT_EQ(Pixel(dc2, 1, 1), QColor(0, 255, 0));
}

TEST(GridCellTest, headingEdgeIsSunkenOnTheFocusRowOrColumn)
{
    GridFixture f;
    f.grid->SetFocusCell(2, 3);
    struct Case { int row, col; bool sunken; };
    // With the focus on (2, 3), heading (0, 3) shares its column and (2, 0) its row, so both are
    // sunken. The other two share neither.
    const Case cases[] = {{0, 3, true}, {2, 0, true}, {0, 2, false}, {3, 0, false}};
    for (const Case& c : cases) {
        CMemoryDC dc(60, 30, RGB(0, 255, 0));
        f.grid->FindCell(c.row, c.col)->Draw(&dc, c.row, c.col, CRect(0, 0, 49, 19), true);
        // The top-left corner is dark when sunken, light when raised.
        COLORREF expected = c.sunken ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_3DHIGHLIGHT);
        EXPECT_EQ(Pixel(dc, 0, 5), ToQColor(expected)) << c.row << "," << c.col;
    }
    // The focus is still in column 3, but with tracking off its heading goes back to the raised
    // look.
    f.grid->SetTrackFocusCell(false);
    CMemoryDC dc(60, 30);
    f.grid->FindCell(0, 3)->Draw(&dc, 0, 3, CRect(0, 0, 49, 19), true);
    EXPECT_EQ(Pixel(dc, 0, 5), ToQColor(GetSysColor(COLOR_3DHIGHLIGHT)));
}

TEST(GridCellTest, sortArrowOnlyWhenItFits)
{
    GridFixture f;
    f.grid->SetSortColumn(2);
    // Counts pixels in the shadow colour inside the cell. The outermost line on each side is
    // skipped, since heading edges are drawn there and could be counted as arrow.
    auto arrowPixels = [&](int width) {
        CMemoryDC dc(200, 40);
        CGridCellBase* cell = f.grid->FindCell(0, 2);
        // A zero margin leaves the width alone to decide whether the arrow fits.
        cell->SetMargin(0);
        cell->Draw(&dc, 0, 2, CRect(0, 0, width - 1, 19), true);
        int count = 0;
        const QColor shadow = ToQColor(GetSysColor(COLOR_3DSHADOW));
        for (int x = 1; x < width - 1; ++x)
            for (int y = 1; y < 19; ++y)
                count += Pixel(dc, x, y) == shadow;
        return count;
    };
    EXPECT_GT(arrowPixels(60), 0);
    EXPECT_EQ(arrowPixels(6), 0);
}

TEST(GridCtrlTest, countsKeepTheFixedBandsInStep)
{
    GridFixture f(6, 5, 2, 1);
    EXPECT_TRUE(f.grid->SetRowCount(6));
    EXPECT_EQ(f.grid->GetRowCount(), 6);
    // One row cannot hold two heading rows, so the heading count drops to 1 with it.
    EXPECT_TRUE(f.grid->SetRowCount(1));
    EXPECT_EQ(f.grid->GetFixedRowCount(), 1);
    // The other way round, four heading rows force the row count up from 1 to 4.
    EXPECT_TRUE(f.grid->SetFixedRowCount(4));
    EXPECT_EQ(f.grid->GetRowCount(), 4);
    EXPECT_EQ(f.grid->GetCellState(3, 2) & (GVIS_FIXED | GVIS_FIXEDROW), uint32_t(GVIS_FIXED | GVIS_FIXEDROW));
    // Rows 1 to 3 turn back into data rows: they stay in the grid and lose their heading-row bits.
    EXPECT_TRUE(f.grid->SetFixedRowCount(1));
    EXPECT_EQ(f.grid->GetCellState(3, 2) & (GVIS_FIXED | GVIS_FIXEDROW), 0u);
    // A cell in a heading column keeps its column bits.
    EXPECT_EQ(f.grid->GetCellState(3, 0) & (GVIS_FIXED | GVIS_FIXEDCOL | GVIS_FIXEDROW), uint32_t(GVIS_FIXED | GVIS_FIXEDCOL));
    // Seven heading columns exceed the five present, so two are added, and they take the width of
    // the heading-column default cell.
    EXPECT_TRUE(f.grid->SetFixedColumnCount(7));
    EXPECT_EQ(f.grid->GetColumnCount(), 7);
    EXPECT_EQ(f.grid->GetColWidth(6), f.grid->DefaultCellFor(false, true)->GetWidth());
}

TEST(GridCtrlTest, insertAndDeleteRowsMoveTheFocus)
{
    GridFixture f;
    f.Fill();
    f.grid->SetFocusCell(3, 2);
    EXPECT_EQ(f.grid->InsertRowAt("", 0), -1); // inside the heading rows
    EXPECT_EQ(f.grid->InsertRowAt("", 6), -1); // beyond the last row
    // The text goes into column 0 of the new row, and the rows from 2 on move down by one: "c2",
    // column 2 of old row 2, is now found in row 3.
    int at = f.grid->InsertRowAt("new", 2);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(f.grid->GetCellText(2, 0), "new");
    EXPECT_EQ(f.grid->GetCellText(3, 2), "c2");
    EXPECT_EQ(f.grid->GetRowCount(), 7);
    EXPECT_TRUE(f.grid->DeleteRow(2));
    EXPECT_EQ(f.grid->GetCellText(2, 2), "c2");
    EXPECT_FALSE(f.grid->DeleteRow(9));
    // Deleting the row that has the focus leaves no focus cell rather than one that points at
    // another row.
    f.grid->SetFocusCell(4, 1);
    EXPECT_TRUE(f.grid->DeleteRow(4));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID());
    EXPECT_TRUE(f.grid->DeleteNonFixedRows());
    EXPECT_EQ(f.grid->GetRowCount(), 1);
    EXPECT_TRUE(f.grid->GetModified());
}

TEST(GridCtrlTest, settersRefuseOutOfRangeAndStateKeepsTheSelectionInStep)
{
    GridFixture f;
    EXPECT_FALSE(f.grid->SetCellText(9, 0, "x"));
    EXPECT_EQ(f.grid->GetCellText(9, 0), "");
    EXPECT_EQ(f.grid->GetCellData(-1, 0), 0);
    // Setting the state bit also enters the cell in the selection, and clearing it takes the cell
    // out, so count and extent agree with the cell states.
    EXPECT_TRUE(f.grid->SetCellState(2, 2, GVIS_SELECTED));
    EXPECT_EQ(f.grid->GetSelectedCount(), 1);
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(2, 2, 2, 2));
    EXPECT_TRUE(f.grid->SetCellState(2, 2, 0));
    EXPECT_EQ(f.grid->GetSelectedCount(), 0);
    CellDescription item;
    item.row = 1;
    item.col = 1;
    // The row and column say which cell is asked for, and the mask says which members are to be
    // filled in.
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    f.grid->SetCellText(1, 1, "t");
    EXPECT_TRUE(f.grid->GetCellInfo(item));
    EXPECT_EQ(item.strText, "t");
    EXPECT_EQ(item.nFormat, 0x8824u);
    item.row = 40;
    EXPECT_FALSE(f.grid->GetCellInfo(item));
}

TEST(GridCtrlTest, virtualModeReportsFixedAndFocusBits)
{
    GridFixture f;
    f.grid->SetVirtualMode(true);
    f.grid->SetRowCount(5);
    f.grid->SetColumnCount(4);
    f.grid->SetFixedRowCount(1);
    f.grid->SetFixedColumnCount(1);
    std::vector<std::pair<int, int>> asked;
    f.grid->SetCallbackFunc(
        [&](CellDescription* item, intptr_t user) {
            asked.push_back({item->row, item->col});
            // Joins row, column and the user value given at registration, so cell (0, 2) reads
            // "v027".
            item->strText = "v" + std::to_string(item->row) + std::to_string(item->col) + std::to_string(user);
            return true;
        },
        7);
    f.grid->SetFocusCell(2, 2);
    struct Case { int row, col; uint32_t bits; };
    // The state is worked out from the position and the focus: a corner cell has both heading
    // bits, and an ordinary cell none.
    const Case cases[] = {
        {0, 2, GVIS_FIXED | GVIS_FIXEDROW},
        {2, 0, GVIS_FIXED | GVIS_FIXEDCOL},
        {0, 0, GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL},
        {2, 2, GVIS_FOCUSED},
        {3, 3, 0},
    };
    for (const Case& c : cases) {
        CGridCellBase* cell = f.grid->FindCell(c.row, c.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetState(), c.bits) << c.row << "," << c.col;
        EXPECT_EQ(cell->GetText(), "v" + std::to_string(c.row) + std::to_string(c.col) + "7");
    }
    // Texts belong to the callback here, so writing one is refused.
    EXPECT_FALSE(f.grid->SetCellText(2, 2, "x"));
    // Without a callback the parent fills a display request.
    f.grid->SetCallbackFunc(nullptr, 0);
    // Emptied first, so the single notice counted below comes from the one FindCell call.
    f.parent->notices.clear();
    f.grid->FindCell(3, 3);
    ASSERT_EQ(f.parent->notices.size(), 1u);
    EXPECT_EQ(f.parent->notices[0].code, GVN_GETDISPINFO);
}

TEST(GridCtrlTest, noReceiverMeansNoNotification)
{
    EnsureApp();
    CGridCtrl grid(3, 3);
    // A grid without parent or owner answers 0 by itself.
    EXPECT_EQ(grid.NotifyParent(1, 1, GVN_CLICK), 0);
    RecordingParent owner;
    owner.answer = [](int) { return 5L; };
    grid.SetOwner(&owner);
    // The owner's answer comes back as the result, so a receiver can influence the caller.
    EXPECT_EQ(grid.NotifyParent(1, 2, GVN_CLICK), 5);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0], (Notice {GVN_CLICK, 1, 2}));
}

TEST(GridCtrlTest, aWidgetFontFeedsTheDefaultCellsAndKeepsSizes)
{
    GridFixture f;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    f.grid->setFont(font);
    for (bool row : {false, true})
        for (bool col : {false, true})
            EXPECT_EQ(f.grid->DefaultCellFor(row, col)->GetFont()->lfHeight, -30);
    EXPECT_EQ(f.grid->GetRowHeight(2), 20);
    // Default heights follow the new font, a 30-pixel line giving 45, while rows that already
    // exist keep their 20.
    EXPECT_GT(f.grid->DefaultCellFor(false, false)->GetHeight(), 40);
}
