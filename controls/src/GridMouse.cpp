// The grid under the mouse, and the start and end of in-place editing.
#include "controls/GridCtrl.h"

#include "controls/InPlaceEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {
// Turns Qt mouse and wheel events into the grid's own handlers, which share m_MouseMode as a small
// state machine. A press records its point and cell, then picks a mode: a pending edit, the sizing
// of a row or column, or a selection. Moves with the button held extend the selection or the
// tracking line, and the release applies the size, opens the editor or reports a click. Moves with
// no button held set a divider mode in advance, which the next press or double click reads.
// Editing starts in OnEditCell, and OnEndEditCell keeps the new text or puts the old one back.
CPoint ToPoint(const QPointF& p)
{
    // The casts drop the fraction toward zero, so 10.8 becomes 10 and -0.4 becomes 0.
    return CPoint(int(p.x()), int(p.y()));
}
} // namespace

void CGridCtrl::mousePressEvent(QMouseEvent* e)
{
    // The modifiers are updated before the handler runs, because OnLButtonDown branches on
    // IsShiftDown and IsCtrlDown.
    UpdateModifiers(e->modifiers());
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(ToPoint(e->position()));
    else if (e->button() == Qt::RightButton)
        m_bRMouseButtonDown = true;
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    UpdateModifiers(e->modifiers());
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(ToPoint(e->position()));
    else if (e->button() == Qt::RightButton)
        OnRButtonUp(ToPoint(e->position()));
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* e)
{
    UpdateModifiers(e->modifiers());
    // In a move event button() is Qt::NoButton, so the held buttons have to come from buttons().
    OnMouseMove(ToPoint(e->position()), e->buttons() & Qt::LeftButton);
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    UpdateModifiers(e->modifiers());
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(ToPoint(e->position()));
}

void CGridCtrl::wheelEvent(QWheelEvent* e)
{
    // Only the vertical angle is used. Qt gives it in eighths of a degree, 120 for an ordinary
    // notch.
    OnMouseWheel(e->angleDelta().y());
    e->accept();
}

// Works through the cases in a fixed order: pending edit, Ctrl on a selected cell, divider,
// heading, body. The first two return before m_bCapture is set, so their release neither stops the
// timer nor replays the pointer position.
void CGridCtrl::OnLButtonDown(CPoint point)
{
    m_LeftClickDownPoint = point;
    m_bLMouseButtonDown = true;
    // The cell is stored even when it is invalid: OnLButtonUp tests it later to decide whether to
    // send the grid command.
    m_LeftClickDownCell = GetCellFromPoint(point);
    if (!IsValid(m_LeftClickDownCell))
        return;
    // Shift keeps the earlier start of the selection, or takes the focus cell when there is none.
    // A press without Shift starts anew from the pressed cell.
    if (IsShiftDown()) {
        if (!IsValid(m_SelectionStartCell))
            m_SelectionStartCell = m_idCurrentCell;
    } else {
        m_SelectionStartCell = m_LeftClickDownCell;
    }
    // This has to come before the SetFocusCell calls below, since StopEditing ends the edit of
    // whichever cell is current.
    StopEditing();
    const CCellID cell = m_LeftClickDownCell;
    CGridCellBase* pressed = FindCell(cell.row, cell.col);
    if (pressed)
        pressed->OnClickDown(PointInCell(cell.row, cell.col, point));
    CRect textRect;
    // Both edges count as inside. When GetTextRect fails, the rest is not evaluated and the press
    // counts as outside the text.
    bool inText = GetTextRect(cell.row, cell.col, textRect) && point.x >= textRect.left && point.x <= textRect.right
        && point.y >= textRect.top && point.y <= textRect.bottom;

    // A press on the text of the cell that already has the focus only announces an edit. The
    // editor opens on release, in OnLButtonUp.
    if (cell == m_idCurrentCell && !IsCtrlDown() && inText && CanEditCell(cell.row, cell.col)) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (IsCellSelected(cell.row, cell.col) && IsCtrlDown()) {
        SetFocusCell(cell);
        if (m_bListMode)
            SelectRows(cell);
        else
            SelectCells(cell);
        return;
    }
    // A heading never becomes the focus cell: a default CCellID is passed in its place. Over a
    // divider the focus stays where it is, so resizing does not move it.
    if (!IsCellSelected(cell.row, cell.col) && m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE)
        SetFocusCell(IsCellFixed(cell.row, cell.col) ? CCellID() : cell);

    m_bCapture = true;
    // A move normally sets the divider mode beforehand. This covers a press that arrives while the
    // mode is still MOUSE_NOTHING.
    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && OnColumnBorder(point)) {
            viewport()->setCursor(Qt::SizeHorCursor);
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && OnRowBorder(point)) {
            viewport()->setCursor(Qt::SizeVerCursor);
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        // The column or row the drag resizes, from the one under the pointer:
        // the last one when it is narrow and the pointer near the visible end;
        // near a leading edge, the one before it, passing over hidden ones
        // unless they may be unhidden.
        const bool col = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
        // One lambda for both directions lets the search below serve columns and rows alike.
        auto size = [this, col](int i) { return col ? GetColWidth(i) : GetRowHeight(i); };
        const int count = col ? m_nCols : m_nRows;
        const int pos = col ? point.x : point.y;
        CRect visibleRect;
        GetVisibleNonFixedCellRange(&visibleRect);
        const int visibleEnd = col ? visibleRect.right : visibleRect.bottom;
        int index = col ? cell.col : cell.row;
        // With a capture range of 3, a last column 2 wide and the pointer 1 from the visible end
        // make this true, and the last column is taken whatever cell was hit.
        const bool lastNarrow =
            size(count - 1) < m_nResizeCaptureRange && std::abs(pos - visibleEnd) < m_nResizeCaptureRange;
        if (lastNarrow)
            index = count - 1;
        CPoint start;
        GetCellTopLeft(col ? 0 : index, col ? index : 0, start);
        // With a range of 3 and a cell starting at 100, a pointer at 101 is near the leading edge,
        // and one at 110 is past it.
        const bool pastEdge = pos - (col ? start.x : start.y) >= m_nResizeCaptureRange;
        if (!(col ? m_bHiddenColUnhide : m_bHiddenRowUnhide) && !lastNarrow) {
            // Example near the leading edge of column 4 with column 3 hidden: i goes from 3 to 2,
            // index becomes 3, and the decrement below gives 2, the nearest column with a width.
            int i = pastEdge ? index : index - 1;
            while (i >= 0 && size(i) == 0)
                --i;
            // Everything before the edge is hidden, so there is nothing to size and the drag is
            // dropped.
            if (i < 0) {
                m_MouseMode = MOUSE_NOTHING;
                return;
            }
            index = pastEdge ? i : i + 1;
        }
        if (!pastEdge && !lastNarrow)
            --index;
        m_MouseMode = col ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
        // Near the leading edge of index 0 the decrement gives -1, which is raised to 0 here.
        m_nSizingIndex = std::max(0, index);
        // Only the tracking position follows the pointer. The width or height itself changes on
        // release.
        if (col)
            m_trackX = point.x;
        else
            m_trackY = point.y;
        viewport()->update();
    } else {
        NotifyParent(cell.row, cell.col, GVN_SELCHANGING);
        m_PrevSelectedCellMap.clear();
        if (IsCtrlDown())
            m_PrevSelectedCellMap = m_SelectedCellMap;
        // The row is tested first, so a corner cell, fixed both ways, counts as a heading row
        // click.
        if (cell.row < m_nFixedRows) {
            OnFixedRowClick(m_LeftClickDownCell);
        } else if (cell.col < m_nFixedCols) {
            OnFixedColumnClick(m_LeftClickDownCell);
        } else {
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            SelectToCell(m_LeftClickDownCell);
            // The timer runs for the length of the drag. OnLButtonUp stops it only when m_bCapture
            // is set, as it was above.
            m_timer.start(m_nTimerInterval);
        }
    }
    m_LastMousePoint = point;
}

// With the left button held it continues the mode chosen by the press; with it up it looks for a
// divider under the pointer. A held button without a recorded press does neither.
void CGridCtrl::OnMouseMove(CPoint point, bool leftDown)
{
    if (leftDown && m_bLMouseButtonDown && m_MouseMode != MOUSE_NOTHING) {
        switch (m_MouseMode) {
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            CCellID cell = GetCellFromPoint(point);
            // Moves inside the current cell are ignored, so the selection is worked out again only
            // when the pointer reaches another cell.
            if (!IsValid(cell) || cell == m_idCurrentCell || (GetCellState(cell.row, cell.col) & GVIS_NODRAGSELECT))
                break;
            SelectToCell(cell);
            bool fixed = IsCellFixed(cell.row, cell.col);
            // A heading cell can extend the selection, but it takes the focus only while whole
            // rows or columns are being selected.
            if (!fixed || m_MouseMode == MOUSE_SELECT_COL || m_MouseMode == MOUSE_SELECT_ROW)
                SetFocusCell(cell);
            break;
        }
        case MOUSE_SIZING_COL:
            m_trackX = point.x;
            viewport()->update();
            break;
        case MOUSE_SIZING_ROW:
            m_trackY = point.y;
            viewport()->update();
            break;
        default: break;
        }
    } else if (!leftDown) {
        // The column test comes first, so where both borders meet the column wins. Leaving a
        // divider restores the arrow and MOUSE_NOTHING; otherwise the next press would start a
        // resize.
        if (m_bAllowColumnResize && OnColumnBorder(point)) {
            viewport()->setCursor(Qt::SizeHorCursor);
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && OnRowBorder(point)) {
            viewport()->setCursor(Qt::SizeVerCursor);
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        } else if (m_MouseMode != MOUSE_NOTHING) {
            viewport()->setCursor(Qt::ArrowCursor);
            m_MouseMode = MOUSE_NOTHING;
        }
        // In virtual mode the cell is told of the pointer only when title tips are on.
        if (m_MouseMode == MOUSE_NOTHING && (!m_bVirtualMode || m_bTitleTips)) {
            CCellID cell = GetCellFromPoint(point);
            if (CGridCellBase* c = FindCell(cell.row, cell.col))
                c->OnMouseOver();
        }
    }
    m_LastMousePoint = point;
}

// Finishes what the press began according to m_MouseMode, then resets the mode and the cursor. It
// also runs for the release that follows a double click.
void CGridCtrl::OnLButtonUp(CPoint point)
{
    m_bLMouseButtonDown = false;
    const bool capture = m_bCapture;
    if (m_bCapture) {
        m_bCapture = false;
        m_timer.stop();
    }
    if (m_MouseMode == MOUSE_PREPARE_EDIT) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, point, 1);
    } else if (m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW) {
        const bool col = m_MouseMode == MOUSE_SIZING_COL;
        m_trackX.reset();
        m_trackY.reset();
        // A release on the very point of the press is a click on the divider and leaves the size
        // alone. The point (0, 0) is ignored as well.
        if (!(point == m_LeftClickDownPoint) && !(point == CPoint(0, 0))) {
            CPoint start;
            if (col ? GetCellTopLeft(0, m_nSizingIndex, start) : GetCellTopLeft(m_nSizingIndex, 0, start)) {
                int size = col ? point.x - start.x : point.y - start.y;
                // Dragging back past the start gives a negative size: from a start of 100 to 80 is
                // -20, which becomes 0 where hiding is allowed and 1 otherwise.
                int least = (col ? m_bAllowColHide : m_bAllowRowHide) ? 0 : 1;
                size = std::max(size, least);
                if (col)
                    SetColWidth(m_nSizingIndex, size);
                else
                    SetRowHeight(m_nSizingIndex, size);
                ResetScrollBars();
            }
        }
        viewport()->update();
    } else {
        NotifyParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
        if (CGridCellBase* focus = FindCell(m_idCurrentCell.row, m_idCurrentCell.col))
            focus->OnClick(PointInCell(m_idCurrentCell.row, m_idCurrentCell.col, point));
        NotifyParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_CLICK);
    }
    // The reset comes before the replayed move below, which may set a divider mode again.
    m_MouseMode = MOUSE_NOTHING;
    viewport()->setCursor(Qt::ArrowCursor);
    // Releasing the capture is a move of the pointer where it stands: still
    // over a divider, the grid is ready for a double click on it.
    if (capture)
        OnMouseMove(point, false);
    if (IsValid(m_LeftClickDownCell)) {
        if (IGridNotifySink* sink = Receiver())
            sink->OnGridCommand(*this, m_nID, 0);
    }
}

// Qt sends this in place of the second press, so OnLButtonDown has not run for it and m_MouseMode
// is what the first release or a later move left.
void CGridCtrl::OnLButtonDblClk(CPoint point)
{
    CCellID cell = GetCellFromPoint(point);
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        if (IsValid(cell)) {
            CPoint start;
            GetCellTopLeft(cell.row, cell.col, start);
            // Near the leading edge the divider belongs to the column before. With a range of 3,
            // column 4 starting at 100 and the pointer at 101, column 3 is sized, or column 2 if 3
            // is hidden.
            int col = point.x - start.x < m_nResizeCaptureRange && cell.col > 0 ? cell.col - 1 : cell.col;
            while (col > 0 && GetColWidth(col) == 0)
                --col;
            AutoSizeColumn(col, m_nAutoSizeColumnStyle);
            viewport()->update();
        }
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        if (IsValid(cell)) {
            CPoint start;
            GetCellTopLeft(cell.row, cell.col, start);
            int row = point.y - start.y < m_nResizeCaptureRange && cell.row > 0 ? cell.row - 1 : cell.row;
            while (row > 0 && GetRowHeight(row) == 0)
                --row;
            AutoSizeRow(row);
            viewport()->update();
        }
    } else if (m_MouseMode == MOUSE_NOTHING) {
        CRect textRect;
        bool inText = GetTextRect(m_idCurrentCell.row, m_idCurrentCell.col, textRect) && point.x >= textRect.left
            && point.x <= textRect.right && point.y >= textRect.top && point.y <= textRect.bottom;
        if (IsValid(cell) && !IsCellFixed(cell.row, cell.col) && (m_bListMode || IsValid(m_LeftClickDownCell)) && inText)
            OnEditCell(cell.row, cell.col, PointInCell(m_idCurrentCell.row, m_idCurrentCell.col, point), 1);
    }
    // The cell and the parent hear of the double click in every mode, after a divider was handled
    // too.
    if (IsValid(cell)) {
        if (CGridCellBase* c = FindCell(cell.row, cell.col))
            c->OnDblClick(PointInCell(cell.row, cell.col, point));
        NotifyParent(cell.row, cell.col, GVN_DBLCLK);
    }
}

void CGridCtrl::OnRButtonUp(CPoint point)
{
    m_bRMouseButtonDown = false;
    StopEditing();
    CCellID cell = GetCellFromPoint(point);
    if (IsValid(cell)) {
        SetFocusCell(-1, -1);
        // A right click on a heading moves the focus to the nearest cell outside the fixed ones:
        // with one fixed row, (0, 4) gives focus to (1, 4). OnRClick and the notification still
        // get (0, 4).
        SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
        if (CGridCellBase* c = FindCell(cell.row, cell.col))
            c->OnRClick(PointInCell(cell.row, cell.col, point));
        NotifyParent(cell.row, cell.col, GVN_RCLICK);
    } else {
        // A click outside the cells is still reported, with -1 for row and column.
        NotifyParent(-1, -1, GVN_RCLICK);
    }
}

void CGridCtrl::OnMouseWheel(int delta)
{
    if (m_nRowsPerWheelNotch == -1) {
        int pages = delta / 120;
        for (int i = 0; i < std::abs(pages); ++i)
            OnVScroll(pages > 0 ? SB_PAGEUP : SB_PAGEDOWN);
        return;
    }
    // Multiplying before dividing lets part of a notch count: at 3 rows a notch, a delta of 40
    // scrolls one line, while 40 / 120 alone would give none.
    int lines = delta * m_nRowsPerWheelNotch / 120;
    for (int i = 0; i < std::abs(lines); ++i)
        OnVScroll(lines > 0 ? SB_LINEUP : SB_LINEDOWN);
}

void CGridCtrl::OnFixedRowClick(CCellID cell)
{
    if (!IsValid(cell))
        return;
    // A second click on the sorted column reverses the order, and any other column starts
    // ascending. The selection below may follow the same click.
    if (m_bSortOnClick) {
        if (cell.col == m_nSortColumn)
            m_bAscending = !m_bAscending;
        else
            m_bAscending = true;
        int col = cell.col;
        bool asc = m_bAscending;
        SortItems(col, asc);
        Refresh();
    }
    if (m_bFixedRowSelection) {
        // The mode set here also governs the drag: OnMouseMove goes on selecting columns until the
        // button is released.
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        SelectToCell(cell);
    }
}

void CGridCtrl::OnFixedColumnClick(CCellID cell)
{
    if (!IsValid(cell))
        return;
    if (m_bFixedColumnSelection) {
        m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
        SelectToCell(cell);
    }
}

// The selection is cleared before the mode changes, so cells selected one by one are not carried
// into row mode or back.
void CGridCtrl::SetRowSelectMode(bool on)
{
    ResetSelectedRange();
    SetSortColumn(-1);
    m_bListMode = on;
    SetFixedColumnSelection(false);
    Refresh();
}

void CGridCtrl::OnEditCell(int row, int col, CPoint point, unsigned ch)
{
    if (!CanEditCell(row, col))
        return;
    // Scrolling comes first so that the rectangle handed to the editor is the cell's final
    // position. After that the parent can refuse the edit with a negative answer.
    ScrollCellIntoView(row, col);
    CRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, rect))
        return;
    if (NotifyParent(row, col, GVN_BEGINLABELEDIT) < 0)
        return;
    if (CGridCellBase* cell = FindCell(row, col))
        cell->Edit(row, col, rect, point, IDC_INPLACE_CONTROL, ch);
}

void CGridCtrl::OnEndEditCell(int row, int col, const std::string& text)
{
    std::string old = GetCellText(row, col);
    // Unchanged text skips validation, the notification and the modified mark.
    if (old != text) {
        // The new text is stored before the checks, so a parent that reads the cell during
        // GVN_ENDLABELEDIT finds it there. If either check refuses it, the old text goes back.
        SetCellText(row, col, text);
        if (ValidateEdit(row, col, text) && NotifyParent(row, col, GVN_ENDLABELEDIT) >= 0) {
            MarkModified(true, row, col);
            RedrawCell(row, col);
        } else {
            SetCellText(row, col, old);
        }
    }
    if (CGridCellBase* cell = FindCell(row, col))
        cell->OnEndEdit();
}

bool CGridCtrl::ValidateEdit(int row, int col, const std::string& text)
{
    CGridCellBase* cell = FindCell(row, col);
    // Where there is no cell object, nothing can object and the text is accepted.
    return cell ? cell->ValidateEdit(text) : true;
}

void CGridCtrl::StopEditing()
{
    if (CGridCellBase* cell = FindCell(m_idCurrentCell.row, m_idCurrentCell.col))
        cell->EndEdit();
}
