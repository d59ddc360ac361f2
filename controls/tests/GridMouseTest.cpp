// The grid under the mouse: selection, dividers, in-place editing, wheel
// and right clicks.
#include "GridTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
QPoint Pt(int x, int y)
{
    return QPoint(x, y);
}
} // namespace

TEST(GridMouseTest, clickSelectsAndNotifiesInOrder)
{
    GridFixture f;
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(2, 2));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(2, 2, 2, 2));
    // The three codes are compared as one whole vector, so a repeated or extra notification fails
    // the test just as a wrong order does.
    std::vector<int> codes;
    for (const Notice& n : f.parent->notices)
        codes.push_back(n.code);
    EXPECT_EQ(codes, (std::vector<int> {GVN_SELCHANGING, GVN_SELCHANGED, GVN_CLICK}));
    // The size is asserted before commands[0] is read, since indexing an empty vector is
    // undefined. 1001 is the control id the fixture gives the grid.
    ASSERT_EQ(f.parent->commands.size(), 1u);
    EXPECT_EQ(f.parent->commands[0], std::make_pair(1001, 0));
    // Dragging extends the selection; a heading click selects a column.
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(1, 1));
    // The event names no changed button but keeps the left button in its pressed state, which
    // makes it a drag. The hover events in the tests below carry no button at all.
    QMouseEvent move(QEvent::MouseMove, f.Centre(4, 3), f.grid->viewport()->mapToGlobal(f.Centre(4, 3)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid->viewport(), &move);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(4, 3));
    // The pressed cell (1, 1) stays the anchor while the focus follows the pointer to (4, 3).
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(1, 1, 4, 3));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(4, 3));
    // The heading row is left out of the selection: with 6 rows, one of them fixed, column 3 gives
    // rows 1 to 5. The row heading clicked below likewise gives columns 1 to 4.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(0, 3));
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(1, 3, 5, 3));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(3, 0));
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(3, 1, 3, 4));
}

TEST(GridMouseTest, pressOnTheFocusCellEditsThePressedCellOnRelease)
{
    GridFixture f;
    f.parent->activateWindow();
    f.grid->SetCellText(2, 2, "old");
    f.grid->SetFocusCell(2, 2);
    // The press lands on the cell that already has the focus. It only arms the edit: the mode
    // changes, but no line edit exists until the button comes up.
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(2, 2));
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_PREPARE_EDIT);
    EXPECT_EQ(f.grid->viewport()->findChild<QLineEdit*>(), nullptr);
    // The release is two rows and two columns away from the press, so the checks below tell an
    // editor opened on the pressed cell from one opened under the pointer.
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(4, 4));
    auto* edit = f.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(f.grid->IsCellEditing(2, 2));
    EXPECT_EQ(edit->text(), "old");
    // Escape restores the text: no end-of-edit notification.
    edit->setText("changed");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(f.grid->GetCellText(2, 2), "old");
    EXPECT_TRUE(f.parent->Codes(GVN_ENDLABELEDIT).empty());
    EXPECT_FALSE(f.grid->IsCellEditing(2, 2));
    // The keys go back to the grid.
    EXPECT_EQ(f.parent->focusWidget(), f.grid);
}

// Three separate refusals are tried in turn: the parent's answer, the read-only state of one cell
// and the editable flag of the whole grid.
TEST(GridMouseTest, refusedBeginEditOpensNoEditorAndReadOnlyCellsStayClosed)
{
    GridFixture f;
    // RecordingParent returns this value from OnGridNotify. Only the begin-edit code gets -1;
    // other notifications are still answered with 0.
    f.parent->answer = [](int code) { return code == GVN_BEGINLABELEDIT ? -1L : 0L; };
    f.grid->OnEditCell(2, 2, CPoint(-1, -1), 1);
    EXPECT_FALSE(f.grid->IsCellEditing(2, 2));
    // An empty function makes the parent answer 0 again. Without this the next two refusals could
    // come from the parent and would prove nothing about the cell state or the flag.
    f.parent->answer = nullptr;
    f.grid->SetCellState(3, 3, GVIS_READONLY);
    f.grid->OnEditCell(3, 3, CPoint(-1, -1), 1);
    EXPECT_FALSE(f.grid->IsCellEditing(3, 3));
    f.grid->SetEditable(false);
    // Cell (2, 2) was never made read-only and the parent no longer objects, so only
    // SetEditable(false) can keep the editor shut here.
    f.grid->OnEditCell(2, 2, CPoint(-1, -1), 1);
    EXPECT_FALSE(f.grid->IsCellEditing(2, 2));
}

TEST(GridMouseTest, refusedEndEditKeepsTheOldText)
{
    GridFixture f;
    f.grid->SetCellText(2, 2, "old");
    // Opening with a character puts "x" in place of "old". The editor then differs from the cell,
    // so the last text check can tell a kept text from a committed one.
    f.grid->OnEditCell(2, 2, CPoint(-1, -1), 'x');
    auto* edit = f.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "x");
    f.parent->answer = [](int code) { return code == GVN_ENDLABELEDIT ? -1L : 0L; };
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.grid->GetCellText(2, 2), "old");
    // The parent records a notice before it works out its answer, so the refused end of edit is
    // still counted, and it must have been sent exactly once.
    EXPECT_EQ(f.parent->Codes(GVN_ENDLABELEDIT).size(), 1u);
}

TEST(GridMouseTest, columnDividerDragSetsTheWidth)
{
    // The expected width is 50 + (releaseX - 150). For 170 that gives 70, and for 90 it gives -10,
    // which is raised to 0 when columns may be hidden and to 1 when they may not.
    struct Case { int releaseX; bool hiding; int expected; };
    // Column 2 spans x 100..149; its right divider is at 150.
    const Case cases[] = {
        {170, true, 70},  // dragged right
        {150, true, 50},  // released at the press point: unchanged
        {90, true, 0},    // left of the column's edge, hiding allowed
        {90, false, 1},   // left of the column's edge, least width 1
    };
    for (const Case& c : cases) {
        // Each case needs a new grid, because a finished drag moves the divider away from x = 150,
        // where the next case presses.
        GridFixture f;
        f.grid->EnableColumnHide(c.hiding);
        QTest::mouseMove(f.grid->viewport(), Pt(150, 10));
        // At y = 10 the pointer is in the heading row (0 to 19). The hover must leave the grid in
        // the over-divider mode, which the press then turns into the sizing mode.
        QMouseEvent hover(QEvent::MouseMove, QPointF(150, 10), f.grid->viewport()->mapToGlobal(QPointF(150, 10)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.grid->viewport(), &hover);
        EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_OVER_COL_DIVIDE);
        QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, Pt(150, 10));
        EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_SIZING_COL);
        // No move is sent between press and release, so the width has to be taken from the release
        // point itself.
        QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, Pt(c.releaseX, 10));
        // Afterwards the divider stands at 100 + expected. Releases at 170 and 150 fall exactly on
        // it, while for the release at 90 it stands at 100 or 101, so the mode goes back to
        // nothing.
        EXPECT_EQ(f.grid->GetColWidth(2), c.expected) << c.releaseX;
        // Released where the column's new divider stands, the pointer is
        // over it again.
        EXPECT_EQ(f.grid->GetMouseMode(),
            c.releaseX == 100 + c.expected ? CGridCtrl::MOUSE_OVER_COL_DIVIDE : CGridCtrl::MOUSE_NOTHING)
            << c.releaseX;
    }
}

TEST(GridMouseTest, doubleClickOnADividerAutoSizesTheColumn)
{
    GridFixture f;
    f.grid->SetCellText(3, 2, "a much longer text than fits");
    CSize extent = f.grid->FindCell(3, 2)->GetCellExtent(nullptr);
    QMouseEvent hover(QEvent::MouseMove, QPointF(150, 10), f.grid->viewport()->mapToGlobal(QPointF(150, 10)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid->viewport(), &hover);
    // The handler is called directly, with no press before it, so the hover above is the only
    // event that has told the grid about the divider.
    f.grid->OnLButtonDblClk(CPoint(150, 10));
    EXPECT_GE(f.grid->GetColWidth(2), 100);
    // The expected width is measured from the cell itself and not written as a number. Cell (3, 2)
    // is the only one given a text in this column, so it is the widest.
    CMemoryDC dc(1, 1);
    EXPECT_EQ(f.grid->GetColWidth(2), f.grid->FindCell(3, 2)->GetCellExtent(&dc).cx);
    (void)extent;
    // The parent hears of the double click even though it fell on a divider.
    ASSERT_FALSE(f.parent->Codes(GVN_DBLCLK).empty());
}

TEST(GridMouseTest, aDoubleClickOnADividerWithNoMoveBetweenTheClicksAutoSizesTheColumn)
{
    GridFixture f;
    f.grid->SetCellText(3, 2, "a much longer text than fits");
    // The pointer comes to the divider, then the two clicks: press,
    // release, double click, release, all at one point.
    QTest::mouseMove(f.grid->viewport(), Pt(150, 10));
    QMouseEvent hover(QEvent::MouseMove, QPointF(150, 10), f.grid->viewport()->mapToGlobal(QPointF(150, 10)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid->viewport(), &hover);
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, Pt(150, 10));
    // A release at the press point leaves the width at 50 and the mode over the divider, as the
    // drag test shows, so the double click finds the divider with no further move.
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, Pt(150, 10));
    // Qt delivers the second press of a double click as an event type of its own, so this one
    // takes the place of a second mousePress.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(150, 10), f.grid->viewport()->mapToGlobal(QPointF(150, 10)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid->viewport(), &dbl);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, Pt(150, 10));
    CMemoryDC dc(1, 1);
    EXPECT_EQ(f.grid->GetColWidth(2), f.grid->FindCell(3, 2)->GetCellExtent(&dc).cx);
    // The column started at 50, so this makes sure the equality above was reached by real growth.
    EXPECT_GT(f.grid->GetColWidth(2), 100);
}

TEST(GridMouseTest, wheelScrollsWholeLines)
{
    GridFixture f(40, 3, 1, 1);
    f.grid->SetMouseScrollLines(3);
    f.grid->OnMouseWheel(-60); // 60 x 3 / 120 = 1 line down
    EXPECT_EQ(f.grid->GetScrollPos32(SB_VERT), 20);
    // 120 x 3 / 120 = 3 lines of 20, from 20 to 80. The half line dropped from the step before (60
    // x 3 / 120 is 1.5) is not carried over; with it the scroll would reach 100.
    f.grid->OnMouseWheel(-120);
    EXPECT_EQ(f.grid->GetScrollPos32(SB_VERT), 80);
    f.grid->OnMouseWheel(40); // 40 x 3 / 120 = 1 line up
    EXPECT_EQ(f.grid->GetScrollPos32(SB_VERT), 60);
    f.grid->OnMouseWheel(30); // 30 x 3 / 120 = 0
    EXPECT_EQ(f.grid->GetScrollPos32(SB_VERT), 60);
    // With -1 a notch scrolls by a page: the 300 pixel viewport less the 20 pixel heading row, so
    // 60 becomes 340.
    f.grid->SetMouseScrollLines(-1);
    f.grid->OnMouseWheel(-120);
    EXPECT_EQ(f.grid->GetScrollPos32(SB_VERT), 60 + 300 - 20);
}

TEST(GridMouseTest, rightReleaseMovesTheFocusOrReportsNoCell)
{
    GridFixture f(3, 3, 1, 1);
    QTest::mouseClick(f.grid->viewport(), Qt::RightButton, {}, f.Centre(0, 2));
    ASSERT_EQ(f.parent->Codes(GVN_RCLICK).size(), 1u);
    // The notice names the heading cell that was clicked, but the focus goes to row 1, the first
    // row below the heading, in the same column.
    EXPECT_EQ(f.parent->Codes(GVN_RCLICK)[0], (Notice {GVN_RCLICK, 0, 2}));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(1, 2));
    // Three rows of 20 and three columns of 50 end at (150, 60), so this point is inside the
    // viewport but on no cell, and is reported as (-1, -1).
    QTest::mouseClick(f.grid->viewport(), Qt::RightButton, {}, Pt(390, 290));
    ASSERT_EQ(f.parent->Codes(GVN_RCLICK).size(), 2u);
    EXPECT_EQ(f.parent->Codes(GVN_RCLICK)[1], (Notice {GVN_RCLICK, -1, -1}));
}

TEST(GridMouseTest, headingClickSortsAndFlipsTheOrder)
{
    GridFixture f(4, 3, 1, 1);
    f.grid->SetHeaderSort(true);
    // The order b, c, a is sorted in neither direction, so both sorts have to move rows: the first
    // click gives a, b, c and the second c, b, a.
    f.grid->SetCellText(1, 1, "b");
    f.grid->SetCellText(2, 1, "c");
    f.grid->SetCellText(3, 1, "a");
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(0, 1));
    EXPECT_EQ(f.grid->GetCellText(1, 1), "a");
    EXPECT_TRUE(f.grid->GetSortAscending());
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(0, 1));
    EXPECT_EQ(f.grid->GetCellText(1, 1), "c");
    EXPECT_FALSE(f.grid->GetSortAscending());
}

TEST(GridMouseTest, theFirstCharacterDecidesHowTheEditorOpens)
{
    // The text is compared as UTF-8 bytes. The code 0xE9 becomes two of them: 0xC0 + (0xE9 >> 6) =
    // 0xC3 and 0x80 + (0xE9 & 0x3F) = 0xA9.
    struct Case { unsigned first; const char* text; bool allSelected; };
    const Case cases[] = {
        {1, "old", false},       // begun by the mouse: caret at the end
        {VK_RETURN, "old", false},
        {VK_BACK, "ol", false},  // Backspace works on the text
        {VK_SPACE, "old", true}, // navigation keys select it all
        {VK_DOWN, "old", true},
        {'x', "x", false},       // a character replaces the text
        {0xE9, "\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        GridFixture f;
        f.grid->SetCellText(2, 2, "old");
        f.grid->OnEditCell(2, 2, CPoint(-1, -1), c.first);
        auto* edit = f.grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << c.first;
        EXPECT_EQ(edit->text().toStdString(), c.text) << c.first;
        // Selected text matters to the user because the next typed character replaces it, while an
        // unselected text is added to.
        EXPECT_EQ(edit->hasSelectedText(), c.allSelected) << c.first;
    }
}

TEST(GridMouseTest, listModeSelectsWholeRows)
{
    GridFixture f;
    // A sort column is set first so that its reset to -1 by the row selection mode can be seen.
    f.grid->SetSortColumn(2);
    f.grid->SetRowSelectMode(true);
    EXPECT_EQ(f.grid->GetSortColumn(), -1);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(2, 3));
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(2, 1, 2, 4));
    // Shift extends from the row clicked before, row 2, down to row 4. The clicked column plays no
    // part: the range still covers columns 1 to 4.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, f.Centre(4, 1));
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(2, 1, 4, 4));
    f.grid->SetSingleRowSelection(true);
    // With single row selection Shift no longer extends, and row 5 replaces rows 2 to 4.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, f.Centre(5, 1));
    EXPECT_EQ(f.grid->SelectionExtent(), CCellRange(5, 1, 5, 4));
    // Heading-column clicks no longer select rows in list mode.
    f.grid->ResetSelectedRange();
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.Centre(3, 0));
    EXPECT_EQ(f.grid->GetSelectedCount(), 0);
}

TEST(GridMouseTest, rowDividerDragSetsTheHeight)
{
    GridFixture f;
    // Row 2 spans y 40..59; its bottom divider is at 60, in the heading column.
    QMouseEvent hover(QEvent::MouseMove, QPointF(10, 60), f.grid->viewport()->mapToGlobal(QPointF(10, 60)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid->viewport(), &hover);
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_OVER_ROW_DIVIDE);
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, Pt(10, 60));
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_SIZING_ROW);
    // The release is 15 pixels below the press at y = 60, so the height goes from 20 to 35.
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, Pt(10, 75));
    EXPECT_EQ(f.grid->GetRowHeight(2), 35);
    f.grid->SetRowResize(false);
    QApplication::sendEvent(f.grid->viewport(), &hover);
    EXPECT_NE(f.grid->GetMouseMode(), CGridCtrl::MOUSE_OVER_ROW_DIVIDE);
}
