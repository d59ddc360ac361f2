// Focus, keyboard navigation, clipboard text and sorting of the grid.
#include "GridTestSupport.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

// Sends keys to the grid and follows their effect on the focus cell, the selection, the clipboard,
// the row order and the in-place edit. A navigation key moves the focus cell, the selection goes
// with it, and the parent is told through a pair of notices. Copy turns the selection into lines
// of tab-separated text, and paste lays such text out again from a starting cell. An edit runs in
// a line edit under the viewport, so keys typed during an edit go to that widget. The parent can
// refuse a new text through its answer.
TEST(GridKeyboardTest, tabWrapsRowsAndLeavesTheGridAtTheLastCell)
{
    GridFixture f(3, 3, 1, 1);
    // Gives Tab somewhere to go once the grid lets it pass. The parent widget owns it.
    auto* next = new QLineEdit(f.parent.get());
    next->setGeometry(0, 250, 100, 20);
    next->show();
    f.parent->activateWindow();
    f.grid->setFocus();
    f.grid->SetFocusCell(1, 2);
    // From the last column the focus wraps to column 1 of the next row, passing over heading
    // column 0.
    QTest::keyClick(f.grid, Qt::Key_Tab);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 1));
    QTest::keyClick(f.grid, Qt::Key_Tab);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 2));
    // The last cell: the grid does not take the Tab, the focus moves on.
    QTest::keyClick(f.grid, Qt::Key_Tab);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 2));
    // Asking the parent for its focus widget works even if the window system has not made the
    // window active.
    EXPECT_EQ(f.parent->focusWidget(), next);
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 1));
    QTest::keyClick(f.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(1, 2));
}

TEST(GridKeyboardTest, arrowsSkipHiddenRowsAndColumnsAndNotify)
{
    GridFixture f;
    // A height or width of zero hides row 3 and column 2.
    f.grid->SetRowHeight(3, 0);
    f.grid->SetColWidth(2, 0);
    f.grid->SetFocusCell(2, 1);
    struct Step { Qt::Key key; CCellID expected; };
    // Down from (2, 1) passes hidden row 3 to (4, 1), and Right passes hidden column 2 to (4, 3).
    // The second Left and the second Up change nothing, since the focus does not enter the
    // headings.
    const Step steps[] = {
        {Qt::Key_Down, {4, 1}}, {Qt::Key_Right, {4, 3}}, {Qt::Key_Up, {2, 3}}, {Qt::Key_Left, {2, 1}},
        {Qt::Key_Left, {2, 1}}, {Qt::Key_Up, {1, 1}}, {Qt::Key_Up, {1, 1}}, {Qt::Key_End, {1, 4}},
        {Qt::Key_Home, {1, 1}},
    };
    for (const Step& s : steps) {
        QTest::keyClick(f.grid, s.key);
        EXPECT_EQ(f.grid->GetFocusCell(), s.expected) << s.key;
    }
    QTest::keyClick(f.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(5, 4));
    // A move selects the new cell between -100 and -101.
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(5, 4, 5, 4));
    auto changing = f.parent->Codes(GVN_SELCHANGING);
    auto changed = f.parent->Codes(GVN_SELCHANGED);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changing.back(), (Notice {GVN_SELCHANGING, 5, 4}));
    EXPECT_EQ(changed.back(), (Notice {GVN_SELCHANGED, 5, 4}));
    // Shift extends from the anchor.
    QTest::keyClick(f.grid, Qt::Key_Up, Qt::ShiftModifier);
    // The anchor is still (5, 4), so one step up selects rows 4 and 5 of column 4.
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(4, 4, 5, 4));
}

TEST(GridKeyboardTest, copyKeepsTabsForUnselectedCells)
{
    GridFixture f(3, 4, 0, 0);
    f.grid->SetCellText(0, 0, "a");
    f.grid->SetCellText(0, 1, "b");
    f.grid->SetCellText(0, 2, "c");
    f.grid->SetCellText(1, 1, "d");
    f.grid->SetCellState(0, 0, GVIS_SELECTED);
    f.grid->SetCellState(0, 2, GVIS_SELECTED);
    std::unique_ptr<QMimeData> data = f.grid->CopyTextFromGrid();
    ASSERT_TRUE(data);
    // The middle cell is not selected: its text is left out but its tab stays, so "c" keeps its
    // place in the third column.
    EXPECT_EQ(data->text().toStdString(), "a\t\tc");
    f.grid->SetCellState(1, 1, GVIS_SELECTED);
    // The second line spans the same three columns as the first, with empty places on both sides
    // of "d".
    EXPECT_EQ(f.grid->CopyTextFromGrid()->text().toStdString(), "a\t\tc\n\td\t");
    // Hidden columns are left out, texts go out as UTF-8.
    f.grid->SetColWidth(1, 0);
    f.grid->SetCellText(0, 2, "\xE9t\xE9");
    // With column 1 hidden, "d" disappears together with its tab, and the second line is left with
    // a single separator. The byte E9 in the cell comes out as é.
    EXPECT_EQ(f.grid->CopyTextFromGrid()->text(), QString::fromUtf8("a\tété\n\t"));
    f.grid->ResetSelectedRange();
    // With nothing selected there is no data object, so callers must test the pointer before using
    // it.
    EXPECT_FALSE(f.grid->CopyTextFromGrid());
}

TEST(GridKeyboardTest, ctrlCPutsTheSelectionOnTheClipboardAndCtrlVPastesIt)
{
    GridFixture f(4, 4, 1, 1);
    f.Fill();
    f.grid->SetFocusCell(1, 1);
    f.grid->SetSelectedRange(1, 1, 1, 2);
    QTest::keyClick(f.grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "b1\tc1");
    f.grid->SetFocusCell(3, 1);
    f.grid->ResetSelectedRange();
    f.grid->SetFocusCell(3, 1);
    // Paste starts at the focus cell (3, 1), and the tab moves the second text to (3, 2). The
    // pasted cells end up selected and marked as modified.
    QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.grid->GetCellText(3, 1), "b1");
    EXPECT_EQ(f.grid->GetCellText(3, 2), "c1");
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(3, 1, 3, 2));
    EXPECT_TRUE(f.grid->GetCellState(3, 1) & GVIS_MODIFIED);
}

TEST(GridKeyboardTest, pasteSplitsAtTabsAndCommasAndDropsWhatFallsOutside)
{
    GridFixture f(4, 4, 1, 1);
    QMimeData data;
    // The first line gives x, y and z, with the blanks around them trimmed. Starting at (2, 2), x
    // and y land in columns 2 and 3, z would need column 4, and w starts the next row at (3, 2).
    data.setText(QStringLiteral(" x , y\tz\nw"));
    EXPECT_TRUE(f.grid->PasteTextToGrid(CCellID(2, 2), &data, true));
    EXPECT_EQ(f.grid->GetCellText(2, 2), "x");
    EXPECT_EQ(f.grid->GetCellText(2, 3), "y");
    EXPECT_EQ(f.grid->GetCellText(3, 2), "w");
    EXPECT_EQ(f.grid->GetColumnCount(), 4); // "z" fell beyond the last column
    // The extent is the rectangle around the filled cells, so it includes (3, 3), which received
    // no text.
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(2, 2, 3, 3));
    // A parent refusing the end of the edit keeps the old text.
    f.parent->answer = [](int code) { return code == GVN_ENDLABELEDIT ? -1L : 0L; };
    data.setText(QStringLiteral("q"));
    f.grid->PasteTextToGrid(CCellID(2, 2), &data, false);
    EXPECT_EQ(f.grid->GetCellText(2, 2), "x");
    // A read-only target takes nothing.
    f.parent->answer = nullptr;
    f.grid->SetCellState(1, 1, GVIS_READONLY);
    EXPECT_FALSE(f.grid->PasteTextToGrid(CCellID(1, 1), &data, false));
}

TEST(GridKeyboardTest, deleteClearsSelectedCellsAndSelectAllNeedsSelection)
{
    GridFixture f;
    f.Fill();
    f.grid->SetFocusCell(1, 1);
    QTest::keyClick(f.grid, Qt::Key_A, Qt::ControlModifier);
    // Row 0 and column 0 are headings and stay outside the selection, which is why the Delete
    // below spares "d0".
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(1, 1, 5, 4));
    QTest::keyClick(f.grid, Qt::Key_Delete);
    EXPECT_EQ(f.grid->GetCellText(3, 3), "");
    EXPECT_EQ(f.grid->GetCellText(0, 3), "d0");
    // The earlier selection is dropped first, so the count of 0 shows that SelectAllCells added
    // nothing.
    f.grid->ResetSelectedRange();
    f.grid->EnableSelection(false);
    f.grid->SelectAllCells();
    EXPECT_EQ(f.grid->GetSelectedCount(), 0);
    EXPECT_FALSE(f.grid->CanSelectAll());
}

TEST(GridKeyboardTest, sortingKeepsHeadingsAndMovesHeightsWithTheirRows)
{
    GridFixture f(6, 3, 1, 1);
    // Two rows have the key "b", to cover equal keys within a normal sort.
    const char* keys[] = {"head", "d", "b", "e", "a", "b"};
    for (int r = 0; r < 6; ++r) {
        f.grid->SetCellText(r, 1, keys[r]);
        // Column 2 notes the original row, and the height is 10 plus that number, so each row
        // carries a mark that shows where it came from.
        f.grid->SetCellText(r, 2, std::to_string(r));
        f.grid->SetRowHeight(r, 10 + r);
    }
    EXPECT_TRUE(f.grid->SortItems(1, true));
    std::vector<std::string> order;
    for (int r = 0; r < 6; ++r)
        order.push_back(f.grid->GetCellText(r, 1));
    // "head" would sort behind "e" if it took part; it stays first because the heading row is left
    // out.
    EXPECT_EQ(order, (std::vector<std::string> {"head", "a", "b", "b", "d", "e"}));
    // The "a" row came from row 4 and now stands in row 1, so its height there must be 14.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(f.grid->GetRowHeight(r), 10 + std::stoi(f.grid->GetCellText(r, 2))) << r;
    EXPECT_TRUE(f.grid->SortItems(1, false));
    EXPECT_EQ(f.grid->GetCellText(1, 1), "e");
    EXPECT_EQ(f.grid->GetCellText(5, 1), "a");
    EXPECT_EQ(f.grid->GetCellText(0, 1), "head");
    EXPECT_EQ(f.grid->GetSortColumn(), 1);
    // Equal keys everywhere end too.
    for (int r = 1; r < 6; ++r)
        f.grid->SetCellText(r, 1, "same");
    EXPECT_TRUE(f.grid->SortItems(1, true));
}

TEST(GridKeyboardTest, typingStartsAnEditAndReturnCommits)
{
    GridFixture f;
    f.grid->SetFocusCell(2, 2);
    QTest::keyClicks(f.grid, "h");
    // The first key is not lost: it opens the line edit and becomes its text.
    auto* edit = f.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "h");
    // Further keys are sent to the line edit, which now takes the input in place of the grid.
    QTest::keyClicks(edit, "i");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.grid->GetCellText(2, 2), "hi");
    EXPECT_TRUE(f.grid->GetCellState(2, 2) & GVIS_MODIFIED);
    // One edit gives exactly one begin and one end notice, the latter naming the edited cell.
    EXPECT_EQ(f.parent->Codes(GVN_BEGINLABELEDIT).size(), 1u);
    ASSERT_EQ(f.parent->Codes(GVN_ENDLABELEDIT).size(), 1u);
    EXPECT_EQ(f.parent->Codes(GVN_ENDLABELEDIT)[0], (Notice {GVN_ENDLABELEDIT, 2, 2}));
    EXPECT_FALSE(f.grid->IsCellEditing(2, 2));
}

TEST(GridKeyboardTest, tabEndingAnEditMovesOnAndEditsTheNextCell)
{
    GridFixture f;
    f.grid->SetFocusCell(2, 2);
    QTest::keyClick(f.grid, Qt::Key_F2);
    auto* edit = f.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText("v");
    // Tab does three things in turn: it stores the text, moves the focus one column right and
    // opens an edit there.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(f.grid->GetCellText(2, 2), "v");
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 3));
    EXPECT_TRUE(f.grid->IsCellEditing(2, 3));
    // Closes the edit that Tab opened, so none is left open when the fixture goes away.
    f.grid->StopEditing();
    EXPECT_FALSE(f.grid->IsCellEditing(2, 3));
}

TEST(GridKeyboardTest, virtualModeSelectionAndCopyGoThroughTheOwner)
{
    GridFixture f;
    f.grid->SetVirtualMode(true);
    f.grid->SetRowCount(4);
    f.grid->SetColumnCount(3);
    f.grid->SetFixedRowCount(1);
    f.grid->SetCallbackFunc(
        [](CellDescription* item, intptr_t) {
            // The text is the row followed by the column, so cell (2, 1) reads "21".
            item->strText = std::to_string(item->row) + std::to_string(item->col);
            return true;
        },
        0);
    f.grid->SetSelectedRange(1, 1, 2, 2);
    EXPECT_TRUE(f.grid->IsCellInSelection(2, 2));
    EXPECT_FALSE(f.grid->IsCellInSelection(3, 2));
    // The callback sets no state, so the selected bit must come from the grid's own selection.
    EXPECT_EQ(f.grid->FindCell(1, 1)->GetState() & GVIS_SELECTED, uint32_t(GVIS_SELECTED));
    f.parent->hints.clear();
    EXPECT_EQ(f.grid->CopyTextFromGrid()->text().toStdString(), "11\t12\n21\t22");
    // The first hint names the range to be copied, and the second is an empty range.
    ASSERT_EQ(f.parent->hints.size(), 2u);
    EXPECT_EQ(f.parent->hints[0], CCellRange(1, 1, 2, 2));
    EXPECT_EQ(f.parent->hints[1], CCellRange());
    // Sorting in virtual mode moves only the heights.
    f.grid->SetRowHeight(1, 11);
    f.grid->SetRowHeight(3, 33);
    // Column 1 reads 11, 21 and 31 down the data rows, so descending order swaps rows 1 and 3. The
    // texts depend on the row number and cannot move, which leaves the heights to show the swap.
    EXPECT_TRUE(f.grid->SortItems(1, false));
    EXPECT_EQ(f.grid->GetRowHeight(1), 33);
    EXPECT_EQ(f.grid->GetRowHeight(3), 11);
}

TEST(GridKeyboardTest, pageKeysScrollAndMoveTheFocusByTheRowsScrolled)
{
    GridFixture f(60, 3, 1, 1);
    // Sixty rows of 20 pixels need 1200, enough to make the grid scroll.
    for (int r = 0; r < 60; ++r)
        f.grid->SetRowHeight(r, 20);
    f.grid->SetFocusCell(2, 1);
    QTest::keyClick(f.grid, Qt::Key_PageDown);
    // Row 1 is the first data row, so its distance from the new top row is the number of rows
    // scrolled. It depends on the height of the viewport, hence the loose lower bound.
    const int moved = f.grid->GetTopLeftNonFixedCell().row - 1;
    EXPECT_GT(moved, 5);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2 + moved, 1));
    EXPECT_TRUE(f.grid->IsCellVisible(2 + moved, 1));
    QTest::keyClick(f.grid, Qt::Key_PageUp);
    // Scrolling back the same distance returns the focus to row 2, where it began.
    EXPECT_EQ(f.grid->GetScrollPos32(SB_VERT), 0);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 1));
    // At the top already: the focus goes to the first data row.
    QTest::keyClick(f.grid, Qt::Key_PageUp);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(1, 1));
    QTest::keyClick(f.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(59, 2));
    // Moving the focus to a far cell must also scroll it into view.
    EXPECT_TRUE(f.grid->IsCellVisible(59, 2));
}
