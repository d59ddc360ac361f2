#pragma once
// The program's grid: the grid control with a few conveniences for the
// pages and views that fill it row by row.
#include "controls/GridCtrl.h"

class CIhmCtrlGrid : public CGridCtrl {
public:
    CIhmCtrlGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    // Inserts a row with an empty heading at the end; returns its index.
    int AddRow();
    // Auto-sizes columns 1..n-1 (1..n-2 with fillLast, then stretches the
    // last one over the rest of the client area).
    void AutoSizeDataColumns(bool fillLast);
    // The last column takes the client width less the other columns.
    void StretchLastColumn();
    // Scrolls line by line until the cell is shown; with toTop the cell's
    // row then becomes the first visible row.
    void ScrollToCell(int row, int col, bool toTop);
};
