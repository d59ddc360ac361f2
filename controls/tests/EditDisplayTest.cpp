// The text-screen editor, the truth-table grid, the display-set edit and
// the table control's sizing helpers.
#include "GridTestSupport.h"

#include "controls/ControlBeep.h"
#include "controls/IhmCtrlEditDisplay.h"
#include "controls/IhmCtrlEditGrid.h"
#include "controls/IhmCtrlEditY2.h"
#include "platform/Text.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the text-screen editor on a grid of two rows by four columns, by calling its handlers
// directly and by sending Qt events, then reads back cell text, selection and field list. The
// fixture places the editor under a parent that records notification codes, and counts beeps
// through a hook that TearDown must clear. Fields are put down through one helper, and the grid
// shows them as '#' characters. The later tests build their own small grids to check the toggle
// grid, the filtered line edit and the sizing helpers.
class FocusedEditor : public CIhmCtrlEditDisplay {
public:
    using CIhmCtrlEditDisplay::CIhmCtrlEditDisplay;
    // Reports the focus whatever the window system says, so the blink checks hold in a test that
    // never calls setFocus.
    bool HasEditorFocus() const override { return true; }
};

class NoticeParent : public QWidget, public IGridNotifySink {
public:
    // Copies just the code, so the header need not outlive the call.
    long OnGridNotify(NMHDR* header) override
    {
        codes.push_back(header->code);
        return 0;
    }
    std::vector<int> codes;
};

// Qt aborts when a QWidget is built without an application. Members are constructed in declaration
// order, so this one, declared ahead of the parent widget, creates the application in time; SetUp
// would be too late.
struct AppFirst {
    AppFirst() { EnsureApp(); }
};

class EditDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // The hook captures the fixture, so it must be replaced before the fixture is destroyed.
        SetControlBeepHook([this] { ++beeps; });
        parent.resize(400, 200);
        editor = new FocusedEditor(2, 4, &parent);
        editor->SetDlgCtrlID(8119);
        editor->SetGridFont(TestLogFont());
        editor->resize(360, 120);
        // Called after SetGridFont because the typing test expects a new face name but the height
        // of the font set just before.
        editor->PreSubclassWindow();
        for (int r = 0; r < 2; ++r)
            editor->SetRowHeight(r, 20);
        // The explicit base-class call takes pixels; on the flex grid the unqualified one takes
        // twips. Four columns of 40 and two rows of 20 fit in the 360 by 120 editor, so the mouse
        // points used below fall on visible cells.
        for (int c = 0; c < 4; ++c)
            editor->CGridCtrl::SetColWidth(c, 40);
        parent.show();
    }
    void TearDown() override { SetControlBeepHook({}); }
    // Takes the column first, while GetCellRect takes the row first. The result of GetCellRect is
    // ignored, so the cell must exist.
    CPoint CellCentre(int col, int row)
    {
        CRect r;
        editor->GetCellRect(row, col, r);
        return r.CenterPoint();
    }
    // Joins the four cells of a row. An empty cell would add nothing, so the blanks in the
    // expected strings prove that cleared cells hold a space.
    std::string Row(int row) const
    {
        std::string s;
        for (int c = 0; c < 4; ++c)
            s += editor->GetCellText(row, c);
        return s;
    }
    // Builds a zone one row high and as wide as the text, with a single field in it, and adds it
    // at the selected cell. The ASSERT returns from this helper alone; the calling test carries on
    // after a failure.
    void PlaceField(int col, int row, const std::string& text)
    {
        SIhmDisplayZone z;
        z.SetZone(CRect(0, 0, int(text.size()), 1), std::string(text.size(), '#'));
        SIhmDisplayChamp f;
        f.texte = text;
        z.AddChamp(f);
        editor->SelectCells(col, row, col, row);
        ASSERT_TRUE(editor->AddField(z));
    }
    AppFirst app;
    NoticeParent parent;
    FocusedEditor* editor = nullptr;
    int beeps = 0;
};

TEST_F(EditDisplayTest, typingMapsAdvancesWrapsAndStopsAtTheLastCell)
{
    // The codes are drawn in the display font, at the size the grid had.
    ASSERT_NE(editor->GetGridFont(), nullptr);
    EXPECT_EQ(std::string(editor->GetGridFont()->lfFaceName), "Q2normalFont");
    EXPECT_EQ(editor->GetGridFont()->lfHeight, TestLogFont().lfHeight);
    editor->OnChar('$');
    EXPECT_EQ(Row(0), "\xA2   ");
    // The rectangle counts columns and rows with right and bottom excluded: (1, 0, 2, 1) is the
    // single cell in column 1 of row 0.
    EXPECT_EQ(editor->GetSelection(), CRect(1, 0, 2, 1));
    // A character the screen cannot show costs one beep and leaves the text as it was.
    editor->OnChar('^');
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Row(0), "\xA2   ");
    editor->OnChar(7);   // control codes are ignored
    // Typing resumes at column 1: b, c and d finish row 0, and e to h fill row 1.
    for (char c : std::string("bcdefgh"))
        editor->OnChar(static_cast<unsigned char>(c));
    // The literal is split because b, c and d are hex digits and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(Row(0), "\xA2" "bcd");
    EXPECT_EQ(Row(1), "efgh");
    EXPECT_EQ(editor->GetSelection(), CRect(3, 1, 4, 2));
    // At the last cell the new character replaces the h and the selection stays put instead of
    // wrapping to the top.
    editor->OnChar('z');
    EXPECT_EQ(Row(1), "efgz");
    EXPECT_EQ(editor->GetSelection(), CRect(3, 1, 4, 2));
    EXPECT_EQ(editor->GetCellTextColor(1, 3), CIhmCtrlEditDisplay::CELL_TEXT);
    EXPECT_EQ(editor->CGridCtrl::GetCellBackColor(1, 3), CIhmCtrlEditDisplay::CELL_BACK);
    // The selection blinks while the editor has the focus.
    EXPECT_EQ(editor->GetProp24(), 2);
    editor->OnBlinkTimer();
    EXPECT_EQ(editor->GetProp24(), 0);
    editor->OnBlinkTimer();
    EXPECT_EQ(editor->GetProp24(), 2);
}

TEST_F(EditDisplayTest, backspaceStepsBackAcrossRowsAndDeleteClearsWholeFields)
{
    for (char c : std::string("abcde"))
        editor->OnChar(static_cast<unsigned char>(c));
    editor->SelectCells(0, 1, 0, 1);
    // From the start of row 1 the step back lands on the end of row 0 and clears the d there. The
    // e in the cell it left is kept, as the later check of row 1 shows.
    editor->OnKeyDown(VK_BACK);
    EXPECT_EQ(Row(0), "abc ");
    EXPECT_EQ(editor->GetSelection(), CRect(3, 0, 4, 1));
    editor->SelectCells(0, 0, 0, 0);
    // Nothing lies before the first cell, so backspace clears that cell itself and the selection
    // does not move.
    editor->OnKeyDown(VK_BACK);
    EXPECT_EQ(Row(0), " bc ");
    EXPECT_EQ(editor->GetSelection(), CRect(0, 0, 1, 0 + 1));
    PlaceField(1, 1, "vv");
    EXPECT_EQ(Row(1), "e## ");
    // Column 2 is the second cell of the field. Deleting from there still removes both cells and
    // the field entry, and the selection stays at column 2.
    editor->SelectCells(2, 1, 2, 1);
    editor->OnKeyDown(VK_DELETE);
    EXPECT_EQ(Row(1), "e   ");
    EXPECT_EQ(editor->GetScreenZone().nbChamps, 0);
    EXPECT_EQ(editor->GetSelection(), CRect(2, 1, 3, 2));
}

TEST_F(EditDisplayTest, dragMovesAFieldAndADropOverAnotherFieldIsRefused)
{
    PlaceField(0, 0, "ab");
    PlaceField(0, 1, "cd");
    editor->SelectCells(0, 0, 1, 0);
    // The field is grabbed by its second cell and the offset of 1 is kept, so a pointer at column
    // 3 puts the start of the field at 3 - 1 = 2.
    editor->OnLButtonDown(CellCentre(1, 0));
    ASSERT_TRUE(editor->IsDragging());
    editor->OnMouseMove(CellCentre(3, 0), true);
    EXPECT_EQ(editor->GetDragCursor(), Qt::ArrowCursor);
    // The grid already shows the field at its new place before the button is released.
    EXPECT_EQ(Row(0), "  ##");
    editor->OnLButtonUp(CellCentre(3, 0));
    EXPECT_FALSE(editor->IsDragging());
    EXPECT_EQ(Row(0), "  ##");
    // Index 1 holds the moved field: its x is 2, while the field of row 1 starts at 0.
    EXPECT_EQ(editor->GetScreenZone().GetChamp(1)->x, 2);
    EXPECT_EQ(editor->GetCellTextColor(0, 2), CIhmCtrlEditDisplay::FIELD_FIXED);

    // The field of row 1 dropped onto the one of row 0: refused.
    const SIhmDisplayZone before = editor->GetScreenZone();
    editor->SelectCells(0, 1, 1, 1);
    editor->OnLButtonDown(CellCentre(0, 1));
    ASSERT_TRUE(editor->IsDragging());
    // Grabbed by its first cell, the field would cover columns 2 and 3 of row 0, which the other
    // field now occupies.
    editor->OnMouseMove(CellCentre(2, 0), true);
    EXPECT_EQ(editor->GetDragCursor(), Qt::ForbiddenCursor);
    editor->OnLButtonUp(CellCentre(2, 0));
    EXPECT_EQ(editor->GetScreenZone().texte, before.texte);
    EXPECT_EQ(editor->GetScreenZone().nbChamps, 2);
    EXPECT_EQ(Row(0), "  ##");
    EXPECT_EQ(Row(1), "##  ");

    // Released outside the editor: back where it was, nothing lost.
    editor->SelectCells(0, 1, 1, 1);
    editor->OnLButtonDown(CellCentre(0, 1));
    editor->OnMouseMove(CPoint(-30, -30), true);
    // With the pointer outside, the field is drawn nowhere; the release puts it back.
    EXPECT_EQ(Row(1), "    ");
    editor->OnLButtonUp(CPoint(-30, -30));
    EXPECT_EQ(Row(1), "##  ");
    EXPECT_EQ(editor->GetScreenZone().nbChamps, 2);
}

TEST_F(EditDisplayTest, caretPassesOverAFieldAndParentIsNotified)
{
    PlaceField(1, 0, "vv");
    editor->SelectCells(0, 0, 0, 0);
    // Placing the field and selecting cells may already have notified, so the list is emptied to
    // count the two steps below alone.
    parent.codes.clear();
    // Moving right from column 0 lands on the field: the whole field is selected.
    editor->SetCol(1);
    editor->OnSelChangeEvent();
    EXPECT_EQ(editor->GetSelection(), CRect(1, 0, 3, 1));
    // One more step right inside the field jumps past it.
    editor->SetCol(2);
    editor->OnSelChangeEvent();
    EXPECT_EQ(editor->GetSelection(), CRect(3, 0, 4, 1));
    // One notice per step, each with code 0.
    EXPECT_EQ(parent.codes, (std::vector<int> {0, 0}));
}

TEST_F(EditDisplayTest, keysAndMouseReachTheEditor)
{
    editor->setFocus();
    QTest::keyClicks(editor, "$^a");
    EXPECT_EQ(Row(0), "\xA2" "a  ");
    EXPECT_EQ(beeps, 1);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(Row(0), "\xA2   ");
    PlaceField(0, 1, "vv");
    editor->SelectCells(0, 1, 1, 1);
    // Cell rectangles are in viewport coordinates, so the mouse events go to the viewport rather
    // than to the editor.
    QWidget* vp = editor->viewport();
    auto q = [&](int col, int row) { CPoint p = CellCentre(col, row); return QPoint(p.x, p.y); };
    QTest::mousePress(vp, Qt::LeftButton, {}, q(0, 1));
    ASSERT_TRUE(editor->IsDragging());
    QTest::mouseMove(vp, q(2, 1));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, q(2, 1));
    EXPECT_FALSE(editor->IsDragging());
    EXPECT_EQ(Row(1), "  ##");
}

TEST_F(EditDisplayTest, modifiableFlagsOfTheSelection)
{
    PlaceField(0, 0, "ab");
    PlaceField(2, 0, "cd");
    editor->SelectCells(0, 0, 3, 0);
    EXPECT_EQ(editor->GetSelectionModifiable(), 2);   // none may be modified yet
    editor->SetSelectionModifiable(true);
    EXPECT_EQ(editor->GetSelectionModifiable(), 1);
    EXPECT_EQ(editor->GetCellTextColor(0, 3), CIhmCtrlEditDisplay::FIELD_MODIFIABLE);
    // Selecting one cell of a field is enough: the colour of its other cell, column 1, changes as
    // well.
    editor->SelectCells(0, 0, 0, 0);
    editor->SetSelectionModifiable(false);
    EXPECT_EQ(editor->GetCellTextColor(0, 1), CIhmCtrlEditDisplay::FIELD_FIXED);
    editor->SelectCells(0, 0, 3, 0);
    // One field is now fixed and the other modifiable. The answer 2 thus also covers a mixed
    // selection, and 1 needs both fields to be modifiable.
    EXPECT_EQ(editor->GetSelectionModifiable(), 2);
    editor->ClearScreen();
    EXPECT_EQ(editor->GetScreenZone().nbChamps, 0);
    EXPECT_EQ(Row(0), "    ");
}

TEST(EditGridTest, onlyTheLastColumnTogglesAndNeverColumnZero)
{
    EnsureApp();
    CIhmCtrlEditGrid grid(3, 3, 1, 0);
    grid.PreSubclassWindow();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            grid.SetTextMatrix(r, c, "0");
            // White is part of the toggle condition, as the grey cell further down shows.
            grid.CGridCtrl::SetCellBackColor(r, c, 0xFFFFFF);
        }
    // Makes the cell current, raises the click event directly and returns the text the cell has
    // afterwards.
    auto click = [&](int row, int col) {
        grid.SetRow(row);
        grid.SetCol(col);
        grid.OnClickEvent();
        return grid.GetTextMatrix(row, col);
    };
    EXPECT_EQ(click(1, 2), "0");   // toggling not enabled yet
    grid.m_bToggleEnabled = true;
    EXPECT_EQ(click(1, 2), "1");
    EXPECT_EQ(click(1, 2), "0");
    EXPECT_EQ(click(1, 1), "0");
    // The cell is in the last column and toggling is on, yet the grey background keeps it at 0.
    grid.CGridCtrl::SetCellBackColor(2, 2, 0xC0C0C0);
    EXPECT_EQ(click(2, 2), "0");

    // With a single column, the last column is also column 0, and the rule for column 0 wins.
    CIhmCtrlEditGrid single(2, 1, 0, 0);
    single.m_bToggleEnabled = true;
    single.SetTextMatrix(0, 0, "0");
    single.CGridCtrl::SetCellBackColor(0, 0, 0xFFFFFF);
    single.SetRow(0);
    single.SetCol(0);
    single.OnClickEvent();
    EXPECT_EQ(single.GetTextMatrix(0, 0), "0");
}

TEST(EditGridTest, aMouseClickReachesTheToggle)
{
    EnsureApp();
    CIhmCtrlEditGrid grid(2, 2, 0, 0);
    grid.SetGridFont(TestLogFont());
    grid.resize(200, 100);
    grid.show();
    grid.m_bToggleEnabled = true;
    grid.SetTextMatrix(1, 1, "0");
    grid.CGridCtrl::SetCellBackColor(1, 1, 0xFFFFFF);
    CRect r;
    ASSERT_TRUE(grid.GetCellRect(1, 1, r));
    // Column 1 is the last of two, so a real click both makes the cell current and toggles it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    EXPECT_EQ(grid.GetRow(), 1);
    EXPECT_EQ(grid.GetCol(), 1);
    EXPECT_EQ(grid.GetTextMatrix(1, 1), "1");
}

TEST(EditY2Test, keepsOnlyDisplayableCharacters)
{
    EnsureApp();
    int beeps = 0;
    SetControlBeepHook([&] { ++beeps; });
    CIhmCtrlEditY2 edit;
    QTest::keyClicks(&edit, "a$^b");
    EXPECT_EQ(beeps, 1);
    // The edit holds Unicode text; converting it to code page 1252 lets the cent sign be compared
    // as the single byte A2.
    EXPECT_EQ(platform::Utf8ToCp1252(edit.text().toStdString()), "a\xA2" "b");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(platform::Utf8ToCp1252(edit.text().toStdString()), "a\xA2");
    // The hook refers to a local counter and must go before the function returns. The checks above
    // are EXPECTs, so a failed one still reaches this line.
    SetControlBeepHook({});
}

TEST(FlexGridTest, twipsSelectionAndSizingHelpers)
{
    EnsureApp();
    CIhmCtrlFlexGrid grid(3, 4, 1, 1);
    grid.resize(300, 200);
    const int ppi = grid.PixelsPerInchX();
    // 1440 twips make one inch, so the width in pixels equals the pixels per inch.
    grid.SetColWidth(0, 1440);
    EXPECT_EQ(grid.CGridCtrl::GetColWidth(0), ppi);
    EXPECT_EQ(grid.GetColWidth(0), 1440);
    FitFlexGridColumns(grid);
    // Column 0 keeps its inch and the other three share the rest. At 96 pixels per inch and a
    // client width of 300, that is (4500 - 1440) / 3 = 1020 twips each. The tolerance is one pixel
    // in twips, plus one.
    const long each = (long(grid.GetClientRect().Width()) * 1440 / ppi - 1440) / 3;
    for (int c = 1; c < 4; ++c)
        EXPECT_NEAR(grid.GetColWidth(c), each, 1440 / ppi + 1) << c;

    // Each part between bars becomes a column heading, without its leading '^'. Three parts also
    // cut the grid from four columns to three.
    grid.SetFormatString("^A|B|^C");
    EXPECT_EQ(grid.GetCols(), 3);
    EXPECT_EQ(grid.GetTextMatrix(0, 0), "A");
    EXPECT_EQ(grid.GetTextMatrix(0, 1), "B");
    grid.AddItem("x\ty\tz");
    EXPECT_EQ(grid.GetRows(), 4);
    // The flat index is row times column count plus column: 3 * 3 + 1 is row 3, column 1.
    EXPECT_EQ(grid.GetTextArray(3 * 3 + 1), "y");
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetRowSel(2);
    grid.SetColSel(2);
    // Style 1 spreads a cell setting over the selected block, here rows 1 to 2 and columns 1 to 2;
    // row 3 stays untouched.
    grid.SetFillStyle(1);
    grid.SetCellBackColor(0x123456);
    EXPECT_EQ(grid.CGridCtrl::GetCellBackColor(2, 2), COLORREF(0x123456));
    EXPECT_NE(grid.CGridCtrl::GetCellBackColor(3, 2), COLORREF(0x123456));
    grid.SetFillStyle(0);
    grid.SetText("cur");
    EXPECT_EQ(grid.GetTextMatrix(1, 1), "cur");

    for (int r = 0; r < 4; ++r)
        grid.SetRowHeight(r, 20);
    // Four rows of 20 make 80, plus 6 pixels, so the height of 200 shrinks to about 86.
    FitFlexGridHeight(grid, nullptr, 0);
    EXPECT_NEAR(grid.height(), 80 + 6, 1);
    // A grid already lower than its rows need is left at its height, not enlarged.
    grid.resize(300, 50);
    FitFlexGridHeight(grid, nullptr, 0);
    EXPECT_EQ(grid.height(), 50);
}

TEST(FlexGridTest, selectionColoursAndHighlightMode)
{
    EnsureApp();
    CIhmCtrlFlexGrid grid(2, 2, 0, 0);
    grid.SetGridFont(TestLogFont());
    grid.resize(200, 100);
    grid.show();
    grid.SetRow(0);
    grid.SetCol(0);
    grid.SetRowSel(1);
    grid.SetColSel(0);
    grid.SetBackColorSel(0x123456);
    CRect r;
    ASSERT_TRUE(grid.GetCellRect(1, 0, r));
    // Grabs the viewport anew on each call, so a changed setting shows. The point lies 3 pixels
    // inside cell (1, 0), which is selected but is not the current cell and has no text.
    auto pixel = [&] {
        QImage img = grid.viewport()->grab().toImage();
        return FromQColor(img.pixelColor(r.left + 3, r.top + 3));
    };
    EXPECT_EQ(pixel(), COLORREF(0x123456));
    grid.SetProp24(0);
    EXPECT_NE(pixel(), COLORREF(0x123456));
    grid.SetProp24(2);   // only while focused
    EXPECT_NE(pixel(), COLORREF(0x123456));
}

} // namespace
