/*
 * Adds row, column-fitting and scrolling helpers to the base grid. Fitting sizes columns to their
 * contents and can give the last one the remaining width; scrolling sends the grid the same line
 * steps as its scroll bars.
 */
#include "controls/IhmCtrlGrid.h"

CIhmCtrlGrid::CIhmCtrlGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : CGridCtrl(rows, cols, fixedRows, fixedCols, parent)
{
}

int CIhmCtrlGrid::AddRow() { return InsertRow("", -1); }

void CIhmCtrlGrid::AutoSizeDataColumns(bool fillLast)
{
    // Column 0 is never fitted, and a last column to be stretched is left out: of 5 columns, 1 to
    // 3 are fitted with fillLast and 1 to 4 without.
    const int last = GetColumnCount() - (fillLast ? 2 : 1);
    for (int c = 1; c <= last; ++c)
        AutoSizeColumn(c, GVS_DEFAULT, true);
    if (fillLast)
        StretchLastColumn();
}

void CIhmCtrlGrid::StretchLastColumn()
{
    const int n = GetColumnCount();
    if (n < 2)
        return;
    int others = 0;
    for (int c = 0; c < n - 1; ++c)
        others += GetColWidth(c);
    const int width = GetClientRect().Width() - others;
    // A client narrower than the other columns leaves the last one as it is.
    if (width > 0)
        SetColWidth(n - 1, width);
    ResetScrollBars();
}

void CIhmCtrlGrid::ScrollToCell(int row, int col, bool toTop)
{
    if (!IsValid(row, col))
        return;
    // Drawing is off during the steps and must be turned on again at the end.
    if (toTop)
        SetDrawing(false);
    CCellRange visible = GetVisibleNonFixedCellRange();
    for (int c = visible.maxCol; c < col; ++c)
        OnHScroll(SB_LINERIGHT);
    for (int c = col; c < visible.minCol; ++c)
        OnHScroll(SB_LINELEFT);
    for (int r = visible.maxRow; r < row; ++r)
        OnVScroll(SB_LINEDOWN);
    for (int r = row; r < visible.minRow; ++r)
        OnVScroll(SB_LINEUP);
    CRect cell;
    const CRect client = GetClientRect();
    // A cell cut off at the right or bottom edge needs one more step.
    if (GetCellRect(row, col, cell)) {
        if (cell.right > client.right)
            OnHScroll(SB_LINERIGHT);
        if (cell.bottom > client.bottom)
            OnVScroll(SB_LINEDOWN);
    }
    if (toTop) {
        const int first = GetVisibleNonFixedCellRange(nullptr, true).minRow;
        for (int r = first; r < row; ++r)
            OnVScroll(SB_LINEDOWN);
        SetDrawing(true);
    }
}
