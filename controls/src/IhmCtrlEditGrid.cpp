#include "controls/IhmCtrlEditGrid.h"

#include <QKeyEvent>

CIhmCtrlEditGrid::CIhmCtrlEditGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : CIhmCtrlFlexGrid(rows, cols, fixedRows, fixedCols, parent)
{
}

void CIhmCtrlEditGrid::PreSubclassWindow()
{
    SetRow(0);
    SetCol(0);
    m_nStored29 = GetProp29();
    m_nStored30 = GetProp30();
    m_nPpiY = PixelsPerInchY();
    m_nPpiX = PixelsPerInchX();
    (void)m_nEditedCell;
}

void CIhmCtrlEditGrid::OnClickEvent()
{
    const long col = GetCol();
    if (!m_bToggleEnabled || col == 0 || col != GetCols() - 1)
        return;
    if (GetCellBackColor() != 0xFFFFFF)
        return;
    SetText(GetText() == "0" ? "1" : "0");
    // The cells are drawn on the viewport: a click on the cell already
    // current changes no selection, so only this repaints the new value.
    RedrawCell(GetRow(), col);
}

void CIhmCtrlEditGrid::keyPressEvent(QKeyEvent* e)
{
    // The grid wants every key, Tab and Return included, while it has the focus.
    CIhmCtrlFlexGrid::keyPressEvent(e);
    e->accept();
}
