// The grid's focus cell, selection, keyboard, autoscroll, clipboard text
// and sorting.
#include "controls/GridCtrl.h"

#include "platform/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>

namespace {

// The half-open span [a, b) shrinks from both ends, so a string made up only of blanks ends with a
// equal to b and gives an empty result.
std::string TrimBlanks(const std::string& s)
{
    size_t a = 0, b = s.size();
    // The cast matters because std::isspace is undefined for negative values, which a plain char
    // holding an accented byte can be.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Ties the wait cursor to a scope. Qt keeps override cursors on a stack, so each push needs
// exactly one pop, and the destructor supplies it on every way out of the scope. Without an
// application object both ends do nothing.
class WaitCursor {
public:
    WaitCursor() { if (qApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { if (qApp) QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// Moves the focus and returns the cell that had it before. A row or column of -1 means no focus
// and passes through unchanged, while a cell in the fixed area is moved to the first row or column
// after it. The focus flag and the repaint are handled first for the old cell, then for the new
// one.
CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    if (cell == m_idCurrentCell)
        return m_idCurrentCell;
    CCellID prev = m_idCurrentCell;
    if (cell.row != -1 && cell.row < m_nFixedRows)
        cell.row = m_nFixedRows;
    if (cell.col != -1 && cell.col < m_nFixedCols)
        cell.col = m_nFixedCols;
    m_idCurrentCell = cell;
    // Repaints only the headings whose highlight changes. Going from (3,2) to (3,5) leaves the row
    // heading alone and redraws the fixed cells above columns 2 and 5, one in each of the two
    // calls.
    auto redrawHeadings = [this](const CCellID& c, const CCellID& other) {
        if (!m_bTrackFocusCell)
            return;
        if (c.row != other.row)
            for (int col = 0; col < m_nFixedCols; ++col)
                RedrawCell(c.row, col);
        if (c.col != other.col)
            for (int row = 0; row < m_nFixedRows; ++row)
                RedrawCell(row, c.col);
    };
    if (IsValid(prev)) {
        // In virtual mode one shared cell serves every lookup, so a flag stored in it would not
        // belong to this position. There the focus is known from m_idCurrentCell alone.
        if (CGridCellBase* c = m_bVirtualMode ? nullptr : FindCell(prev.row, prev.col))
            c->SetState(c->GetState() & ~GVIS_FOCUSED);
        RedrawCell(prev.row, prev.col);
        redrawHeadings(prev, cell);
    }
    if (IsValid(cell)) {
        if (CGridCellBase* c = m_bVirtualMode ? nullptr : FindCell(cell.row, cell.col))
            c->SetState(c->GetState() | GVIS_FOCUSED);
        RedrawCell(cell.row, cell.col);
        redrawHeadings(cell, prev);
    }
    return prev;
}

// Returns the smallest rectangle around the selected cells, which may include unselected ones:
// (2,5) and (4,1) give rows 2 to 4 and columns 1 to 5. It visits the whole selection map, so the
// cost grows with the number of selected cells.
CCellRange CGridCtrl::SelectionExtent() const
{
    if (m_SelectedCellMap.empty())
        return CCellRange(m_nRows, m_nCols, -1, -1);
    // The bounds start inside out, so the first cell sets all four. An empty selection returns
    // them in that state, and callers test the result with IsValid before using it.
    CCellRange r(m_nRows, m_nCols, -1, -1);
    for (const auto& [key, cell] : m_SelectedCellMap) {
        (void)key;
        r.minRow = std::min(r.minRow, cell.row);
        r.minCol = std::min(r.minCol, cell.col);
        r.maxRow = std::max(r.maxRow, cell.row);
        r.maxCol = std::max(r.maxCol, cell.col);
    }
    return r;
}

bool CGridCtrl::IsCellSelected(int row, int col) const
{
    if (!m_bEnableSelection)
        return false;
    // A virtual grid has no stored cell to carry the selected flag, so membership in the map is
    // the answer. Otherwise the flag in the cell decides, and a position with no cell counts as
    // unselected.
    if (m_bVirtualMode)
        return m_SelectedCellMap.count(CellKey(row, col)) != 0;
    CGridCellBase* cell = FindCell(row, col);
    return cell && cell->IsSelected();
}

// Both levels must agree: the grid as a whole has to be editable and the cell must not carry the
// read-only flag. SetCellTextByUser relies on this check, so clearing and pasting skip read-only
// cells.
bool CGridCtrl::CanEditCell(int row, int col) const
{
    if (!m_bEditable || !IsValid(row, col))
        return false;
    return !(GetCellState(row, col) & GVIS_READONLY);
}

bool CGridCtrl::IsCellEditing(int row, int col) const
{
    if (!IsValid(row, col))
        return false;
    CGridCellBase* cell = FindCell(row, col);
    // A position with no cell of its own is represented by the default cell for its area, chosen
    // by whether the row and the column are fixed.
    if (!cell)
        return DefaultCellFor(row < m_nFixedRows, col < m_nFixedCols)->IsEditing();
    return cell->IsEditing();
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint, bool select)
{
    SetSelectedRange(CCellRange(minRow, minCol, maxRow, maxCol), forceRepaint, select);
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, bool forceRepaint, bool select)
{
    if (!m_bEnableSelection)
        return;
    WaitCursor wait;
    SelectedRangeCore(range, forceRepaint, select);
}

// With select set, the range replaces the current selection, apart from the cells in
// m_PrevSelectedCellMap, which are selected again. With select clear, only the cells inside the
// range lose their selection and the rest stay as they are.
void CGridCtrl::SelectedRangeCore(const CCellRange& in, bool, bool select)
{
    CCellRange range = in;
    // Bounds that fall in the fixed area move to the first scrollable row or column: with one
    // fixed row, a minRow of 0 becomes 1. Negative bounds are left alone so that -1 can still mean
    // an empty range.
    if (range.minRow >= 0 && range.minRow < m_nFixedRows) range.minRow = m_nFixedRows;
    if (range.maxRow >= 0 && range.maxRow < m_nFixedRows) range.maxRow = m_nFixedRows;
    if (range.minCol >= 0 && range.minCol < m_nFixedCols) range.minCol = m_nFixedCols;
    if (range.maxCol >= 0 && range.maxCol < m_nFixedCols) range.maxCol = m_nFixedCols;

    if (select) {
        // The loop below erases from the map, which would invalidate an iterator walking it, so it
        // works from a copy of the cell positions.
        std::vector<CCellID> cells;
        for (const auto& [key, cell] : m_SelectedCellMap) {
            (void)key;
            cells.push_back(cell);
        }
        for (const CCellID& c : cells) {
            // Positions that are no longer in the grid have no state to change or area to redraw,
            // so they are just dropped from the map.
            if (!IsValid(c)) {
                m_SelectedCellMap.erase(CellKey(c.row, c.col));
                continue;
            }
            if (!range.InRange(c.row, c.col)) {
                SetCellStateInternal(c.row, c.col, GetCellState(c.row, c.col) & ~GVIS_SELECTED);
                if (m_bVirtualMode)
                    m_SelectedCellMap.erase(CellKey(c.row, c.col));
                RedrawCell(c.row, c.col);
            }
        }
        // This runs after the clearing loop, because that loop has just deselected any of these
        // cells that lie outside the range. It is skipped for a list with single row selection,
        // where an earlier row must not stay selected next to the new one.
        if (!(m_bListMode && m_bSingleRowSelection)) {
            for (const auto& [key, c] : m_PrevSelectedCellMap) {
                (void)key;
                if (!IsValid(c))
                    continue;
                SetCellStateInternal(c.row, c.col, GetCellState(c.row, c.col) | GVIS_SELECTED);
                if (m_bVirtualMode)
                    m_SelectedCellMap[CellKey(c.row, c.col)] = c;
                RedrawCell(c.row, c.col);
            }
        }
    }
    if (IsValid(range)) {
        for (int r = range.minRow; r <= range.maxRow; ++r)
            for (int c = range.minCol; c <= range.maxCol; ++c) {
                bool selected = IsCellSelected(r, c) || (m_bVirtualMode && m_SelectedCellMap.count(CellKey(r, c)));
                // Cells already in the wanted state are skipped, which saves a state change and a
                // repaint when a drag only adds a row or column to a large range.
                if (selected == select)
                    continue;
                uint32_t s = GetCellState(r, c);
                SetCellStateInternal(r, c, select ? (s | GVIS_SELECTED) : (s & ~GVIS_SELECTED));
                RedrawCell(r, c);
            }
    }
}

void CGridCtrl::SelectAllCells()
{
    if (!m_bEnableSelection)
        return;
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Selects whole columns from the anchor in m_SelectionStartCell to the given one, in either
// direction: with the anchor in column 5, a cell in column 2 selects columns 2 to 5. With single
// column selection the anchor is ignored.
void CGridCtrl::SelectColumns(CCellID cell, bool forceRedraw, bool select)
{
    if (!m_bEnableSelection || cell.col < m_nFixedCols || !IsValid(cell))
        return;
    if (m_bSingleColSelection)
        SetSelectedRange(m_nFixedRows, cell.col, m_nRows - 1, cell.col, forceRedraw, select);
    else
        SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, cell.col), m_nRows - 1,
            std::max(m_SelectionStartCell.col, cell.col), forceRedraw, select);
}

// The counterpart of SelectColumns for rows. The anchor is ignored only when list mode and single
// row selection are both on.
void CGridCtrl::SelectRows(CCellID cell, bool forceRedraw, bool select)
{
    if (!m_bEnableSelection || cell.row < m_nFixedRows || !IsValid(cell))
        return;
    if (m_bListMode && m_bSingleRowSelection)
        SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, forceRedraw, select);
    else
        SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), m_nFixedCols,
            std::max(m_SelectionStartCell.row, cell.row), m_nCols - 1, forceRedraw, select);
}

// Selects the rectangle with the anchor and this cell as opposite corners. Taking the minimum and
// maximum on each axis lets the cell lie on any side of the anchor.
void CGridCtrl::SelectCells(CCellID cell, bool forceRedraw, bool select)
{
    if (!m_bEnableSelection || !IsValid(cell) || IsCellFixed(cell.row, cell.col))
        return;
    SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
        std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col), forceRedraw, select);
}

// Extends the selection in the way that m_MouseMode asks for. In other modes it does nothing, so a
// caller must set the mode first, as OnKeyDown does for the length of one key.
void CGridCtrl::SelectToCell(CCellID cell)
{
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell, false); break;
    case MOUSE_SELECT_ROW: SelectRows(cell, false); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell, false); break;
    default: break;
    }
}

void CGridCtrl::ResetSelectedRange()
{
    // This has to come first, since SelectedRangeCore would otherwise select these cells again
    // while clearing the rest.
    m_PrevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

// Keyboard.

bool CGridCtrl::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // Tab has to be caught here because the base class uses it to move the focus to another
        // widget before keyPressEvent would see it.
        auto* k = static_cast<QKeyEvent*>(e);
        // The grid asks for Tab unless Ctrl is held, so that Ctrl+Tab still
        // moves between the controls of a dialog.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && m_bHandleTabKey
            && !(k->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// Handles a key in two stages: it is translated to a VK code for OnKeyDown, which moves and runs
// commands, and then any character it produces goes to OnChar, which starts editing.
void CGridCtrl::keyPressEvent(QKeyEvent* e)
{
    UpdateModifiers(e->modifiers());
    unsigned vk = 0;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: vk = VK_TAB; break;
    case Qt::Key_PageUp: vk = VK_PRIOR; break;
    case Qt::Key_PageDown: vk = VK_NEXT; break;
    case Qt::Key_End: vk = VK_END; break;
    case Qt::Key_Home: vk = VK_HOME; break;
    case Qt::Key_Left: vk = VK_LEFT; break;
    case Qt::Key_Up: vk = VK_UP; break;
    case Qt::Key_Right: vk = VK_RIGHT; break;
    case Qt::Key_Down: vk = VK_DOWN; break;
    case Qt::Key_Insert: vk = VK_INSERT; break;
    case Qt::Key_Delete: vk = VK_DELETE; break;
    case Qt::Key_F2: vk = VK_F2; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: vk = VK_RETURN; break;
    case Qt::Key_Escape: vk = VK_ESCAPE; break;
    case Qt::Key_Backspace: vk = VK_BACK; break;
    default:
        // The result is the capital letter's own code, which is why OnKeyDown can compare with 'A'
        // or 'C' whatever the state of Shift.
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            vk = unsigned('A' + (e->key() - Qt::Key_A));
        break;
    }
    // Qt reports Shift+Tab as a key of its own, Backtab. Both map to VK_TAB, so Shift is set here
    // to keep the direction for OnKeyDown and for the focus change below.
    if (e->key() == Qt::Key_Backtab)
        m_keyModifiers |= Qt::ShiftModifier;
    // Cleared before each key, because OnKeyDown sets it to VK_TAB to report that Tab found no
    // further cell. A value left from an earlier key would move the focus out of the grid.
    m_lastEndKey = 0;
    if (vk == VK_ESCAPE) {
        // Escape is the dialog's.
        e->ignore();
        return;
    }
    e->accept();
    if (vk)
        OnKeyDown(vk);
    if (m_lastEndKey == VK_TAB) {
        // Default processing of Tab: the next control of the dialog.
        focusNextPrevChild(!IsShiftDown());
        return;
    }
    // The character of the key, as WM_CHAR brings it.
    QString text = e->text();
    unsigned ch = 0;
    // Return and Backspace produce control characters that fail the isPrint test, so their codes
    // are passed on directly.
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_ESCAPE || vk == VK_TAB)
        ch = vk;
    else if (!text.isEmpty() && text[0].isPrint()) {
        std::string b = platform::Utf8ToCp1252(text.left(1).toStdString());
        ch = b.empty() ? 0 : static_cast<unsigned char>(b[0]);
    }
    if (ch)
        OnChar(ch);
}

// Runs the editing shortcuts first and then works out a target cell in next. The selection, focus
// and scroll position change at the end, and only if next is valid and differs from the current
// cell.
void CGridCtrl::OnKeyDown(unsigned key)
{
    if (!IsValid(m_idCurrentCell)) {
        m_lastEndKey = key == VK_TAB ? unsigned(VK_TAB) : 0u;
        return;
    }
    CCellID next = m_idCurrentCell;
    bool changeSel = true;
    const bool ctrl = IsCtrlDown(), shift = IsShiftDown();
    if (ctrl) {
        switch (key) {
        case 'A': OnEditSelectAll(); return;
        case 'C':
        case VK_INSERT: OnEditCopy(); return;
        case 'V': OnEditPaste(); return;
        case 'X': OnEditCut(); return;
        default: break;
        }
    }
    if (shift && key == VK_INSERT) {
        OnEditPaste();
        return;
    }
    if (!ctrl && key == VK_DELETE) {
        ClearSelectedText();
        return;
    }
    bool hWrapDown = false, hWrapUp = false;
    // These helpers step over rows of zero height and columns of zero width, so the focus never
    // lands on a hidden cell by arrow or Tab. They return -1 when nothing visible is left in that
    // direction.
    auto nextRow = [this](int r) { for (int i = r + 1; i < m_nRows; ++i) if (GetRowHeight(i) > 0) return i; return -1; };
    auto prevRow = [this](int r) { for (int i = r - 1; i >= m_nFixedRows; --i) if (GetRowHeight(i) > 0) return i; return -1; };
    auto nextCol = [this](int c) { for (int i = c + 1; i < m_nCols; ++i) if (GetColWidth(i) > 0) return i; return -1; };
    auto prevCol = [this](int c) { for (int i = c - 1; i >= m_nFixedCols; --i) if (GetColWidth(i) > 0) return i; return -1; };
    auto firstCol = [&] { return GetColWidth(m_nFixedCols) > 0 ? m_nFixedCols : nextCol(m_nFixedCols); };
    auto lastCol = [&] { return GetColWidth(m_nCols - 1) > 0 ? m_nCols - 1 : prevCol(m_nCols - 1); };

    switch (key) {
    case VK_DOWN:
        if (int r = nextRow(next.row); r >= 0) next.row = r;
        break;
    case VK_UP:
        if (int r = prevRow(next.row); r >= 0) next.row = r;
        break;
    case VK_RIGHT:
    case VK_TAB:
        if (key == VK_TAB && shift) {
            // Shift+Tab at the first visible column continues at the last visible column of the
            // row above. With no row above, the key is reported through m_lastEndKey and the focus
            // leaves the grid.
            if (int c = prevCol(next.col); c >= 0) {
                next.col = c;
            } else {
                int r = prevRow(next.row);
                if (r < 0) {
                    m_lastEndKey = VK_TAB;
                    return;
                }
                next.row = r;
                next.col = lastCol();
                hWrapUp = true;
            }
            break;
        }
        // Right stops at the last visible column, while Tab goes on to the first visible column of
        // the next row.
        if (int c = nextCol(next.col); c >= 0) {
            next.col = c;
        } else if (key == VK_TAB) {
            int r = nextRow(next.row);
            if (r < 0) {
                m_lastEndKey = VK_TAB;
                return;
            }
            next.row = r;
            next.col = firstCol();
            hWrapDown = true;
        }
        break;
    case VK_LEFT:
        if (int c = prevCol(next.col); c >= 0) next.col = c;
        break;
    case VK_NEXT: {
        CCellID oldTl = GetTopLeftNonFixedCell();
        OnVScroll(SB_PAGEDOWN);
        CCellID tl = GetTopLeftNonFixedCell(true);
        // The focus moves by as many rows as the view did, keeping its place on the screen: if the
        // top row goes from 5 to 15, a focus on row 7 goes to 17. If the view could not move, the
        // focus jumps to the last row.
        int moved = tl.row - oldTl.row;
        next.row = moved > 0 ? std::min(m_nRows - 1, next.row + moved) : m_nRows - 1;
        break;
    }
    case VK_PRIOR: {
        CCellID oldTl = GetTopLeftNonFixedCell();
        OnVScroll(SB_PAGEUP);
        CCellID tl = GetTopLeftNonFixedCell(true);
        int moved = oldTl.row - tl.row;
        next.row = moved > 0 ? std::max(m_nFixedRows, next.row - moved) : m_nFixedRows;
        break;
    }
    case VK_HOME:
        OnHScroll(SB_LEFT);
        if (ctrl) {
            OnVScroll(SB_TOP);
            next.row = m_nFixedRows;
        }
        if (int c = firstCol(); c >= 0) next.col = c;
        break;
    case VK_END:
        OnHScroll(SB_RIGHT);
        if (ctrl) {
            OnVScroll(SB_BOTTOM);
            next.row = m_nRows - 1;
        }
        if (int c = lastCol(); c >= 0) next.col = c;
        break;
    case VK_F2:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), 1);
        return;
    default:
        return;
    }
    // This also catches a wrap that found no visible column, where firstCol or lastCol gave -1.
    if (!IsValid(next))
        return;

    if (next != m_idCurrentCell) {
        // Another mode means that a mouse selection is in progress. OnTimer then sends keys
        // through here only to move the focus and scroll, and extends the selection itself.
        if (m_MouseMode == MOUSE_NOTHING) {
            m_PrevSelectedCellMap.clear();
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            // Without Shift the anchor follows the focus and the selection shrinks to the new cell
            // or row. With Shift it stays, so pressing Down twice from row 2 selects rows 2 to 4.
            // Tab moves it regardless, because there Shift means only the direction.
            if (!shift || key == VK_TAB)
                m_SelectionStartCell = next;
            NotifyParent(next.row, next.col, GVN_SELCHANGING);
            SelectToCell(next);
            NotifyParent(next.row, next.col, GVN_SELCHANGED);
            // The mode was borrowed for SelectToCell and must be given back, since OnChar ignores
            // typing and the next key would skip the selection while it is set.
            m_MouseMode = MOUSE_NOTHING;
        }
        (void)changeSel;
        SetFocusCell(next);
        if (!IsCellVisible(next.row, next.col)) {
            if (hWrapDown) {
                OnVScroll(SB_LINEDOWN);
                SetScrollPos32(SB_HORZ, 0);
            } else if (hWrapUp) {
                OnVScroll(SB_LINEUP);
                SetScrollPos32(SB_HORZ, horizontalScrollBar()->maximum());
            }
            ScrollCellIntoView(next.row, next.col);
            viewport()->update();
        }
    }
}

// Starts editing the focus cell with the typed character. A Tab that the grid handles has already
// moved the focus in OnKeyDown, so it must not open an editor as well.
void CGridCtrl::OnChar(unsigned ch)
{
    if (IsCtrlDown() || m_MouseMode != MOUSE_NOTHING || ch == VK_ESCAPE)
        return;
    if (ch == VK_TAB && m_bHandleTabKey)
        return;
    if (ch == VK_TAB || ch == VK_BACK || ch >= 32 || ch == VK_RETURN)
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
}

// Scrolls while the mouse is held outside the scrollable area. Each tick moves the focus one cell
// towards the pointer with an arrow key, then selects up to the cell at the nearest edge. The two
// axes are tested separately, so a pointer beyond a corner moves both ways.
void CGridCtrl::OnTimer()
{
    QPoint global = QCursor::pos();
    CPoint pt = m_LastMousePoint;
    // isNull is true for the point (0,0), in which case the last recorded mouse position is used.
    if (!global.isNull() && viewport()->isVisible())
        pt = CPoint(viewport()->mapFromGlobal(global).x(), viewport()->mapFromGlobal(global).y());
    CRect client = GetClientRect();
    const int fixedW = GetFixedColWidth(), fixedH = GetFixedRowHeight();
    if (pt.y > client.bottom) {
        OnKeyDown(VK_DOWN);
        pt.x = std::clamp(pt.x, client.left, client.right);
        SelectToCell(GetCellFromPoint(CPoint(pt.x, client.bottom)));
    } else if (pt.y < fixedH) {
        OnKeyDown(VK_UP);
        pt.x = std::clamp(pt.x, client.left, client.right);
        SelectToCell(GetCellFromPoint(CPoint(pt.x, fixedH + 1)));
    }
    if (pt.x > client.right) {
        OnKeyDown(VK_RIGHT);
        pt.y = std::clamp(pt.y, client.top, client.bottom);
        SelectToCell(GetCellFromPoint(CPoint(client.right, pt.y)));
    } else if (pt.x < fixedW) {
        OnKeyDown(VK_LEFT);
        pt.y = std::clamp(pt.y, client.top, client.bottom);
        SelectToCell(GetCellFromPoint(CPoint(fixedW + 1, pt.y)));
    }
}

// Clipboard.

void CGridCtrl::ClearSelectedText()
{
    if (!m_bEditable)
        return;
    // Setting text calls out to the parent and to validation, which may change the selection, so
    // the positions are copied before the first cell is touched.
    std::vector<CCellID> cells;
    for (const auto& [key, c] : m_SelectedCellMap) {
        (void)key;
        cells.push_back(c);
    }
    for (const CCellID& c : cells)
        SetCellTextByUser(c.row, c.col, std::string());
}

// Builds tab-separated text over the selection's bounding rectangle, leaving out hidden rows and
// columns. Unselected cells keep their place as empty fields: "a" at (1,1) and "b" at (2,2) give
// "a", a tab, a line break, a tab and "b". Returns null if nothing is selected.
std::unique_ptr<QMimeData> CGridCtrl::CopyTextFromGrid()
{
    CCellRange range = SelectionExtent();
    if (!IsValid(range))
        return nullptr;
    if (m_bVirtualMode)
        SendCacheHint(&range);
    std::string text;
    bool firstLine = true;
    for (int r = range.minRow; r <= range.maxRow; ++r) {
        if (GetRowHeight(r) <= 0)
            continue;
        // Separators go before every item but the first one written. A flag is needed rather than
        // a test against minRow, because the first rows of the range may be hidden.
        if (!firstLine)
            text += '\n';
        firstLine = false;
        bool firstCol = true;
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            if (GetColWidth(c) <= 0)
                continue;
            if (!firstCol)
                text += '\t';
            firstCol = false;
            CGridCellBase* cell = FindCell(r, c);
            if (cell && (cell->GetState() & GVIS_SELECTED))
                text += cell->GetText();
        }
    }
    if (m_bVirtualMode)
        SendCacheHint(nullptr);
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(platform::Cp1252ToUtf8(text)));
    return data;
}

// Changes a cell as if the user had typed the text: the parent can refuse before the change, and
// validation or the parent can reject it afterwards, which puts the old text back. Text equal to
// the old counts as success without marking anything modified.
bool CGridCtrl::SetCellTextByUser(int row, int col, const std::string& text)
{
    if (!CanEditCell(row, col))
        return false;
    if (NotifyParent(row, col, GVN_BEGINLABELEDIT) < 0)
        return false;
    std::string old = GetCellText(row, col);
    if (old == text)
        return true;
    SetCellText(row, col, text);
    if (ValidateEdit(row, col, text) && NotifyParent(row, col, GVN_ENDLABELEDIT) >= 0) {
        MarkModified(true, row, col);
        RedrawCell(row, col);
        return true;
    }
    SetCellText(row, col, old);
    return false;
}

// Writes the text into the grid from target to the right and down, one line per visible row and
// one field per visible column. Fields beyond the last column and lines beyond the last row are
// dropped. A cell that refuses its text does not stop the rest.
bool CGridCtrl::PasteTextToGrid(CCellID target, const QMimeData* data, bool selectPasted)
{
    if (!IsValid(target) || !CanEditCell(target.row, target.col) || !data || !data->hasText())
        return false;
    std::string text = platform::Utf8ToCp1252(data->text().toStdString());
    CCellRange pasted(target.row, target.col, target.row, target.col);
    int row = target.row;
    size_t start = 0;
    while (start <= text.size() && row < m_nRows) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lines ending in CR LF leave the CR behind after the split at the line feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        while (row < m_nRows && GetRowHeight(row) <= 0)
            ++row;
        if (row >= m_nRows)
            break;
        int col = target.col;
        size_t fs = 0;
        while (fs <= line.size()) {
            // Tab and comma both separate fields, so "1,2" fills two cells. Blanks around each
            // field are trimmed.
            size_t fe = line.find_first_of("\t,", fs);
            std::string field = TrimBlanks(line.substr(fs, fe == std::string::npos ? std::string::npos : fe - fs));
            while (col < m_nCols && GetColWidth(col) <= 0)
                ++col;
            if (IsValid(row, col)) {
                SetCellTextByUser(row, col, field);
                SetCellStateInternal(row, col, GetCellState(row, col) & ~GVIS_SELECTED);
                pasted.maxRow = std::max(pasted.maxRow, row);
                pasted.maxCol = std::max(pasted.maxCol, col);
            }
            ++col;
            if (fe == std::string::npos)
                break;
            fs = fe + 1;
        }
        ++row;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (selectPasted) {
        SetSelectedRange(pasted, true, true);
    } else {
        ResetSelectedRange();
        Refresh();
    }
    return true;
}

void CGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    // The text must be collected before the cells are cleared. A null result means nothing was
    // selected, and the clipboard keeps what it had.
    std::unique_ptr<QMimeData> data = CopyTextFromGrid();
    if (!data)
        return;
    QGuiApplication::clipboard()->setMimeData(data.release());
    ClearSelectedText();
}

void CGridCtrl::OnEditCopy()
{
    // The clipboard takes ownership of the data, hence the release.
    if (std::unique_ptr<QMimeData> data = CopyTextFromGrid())
        QGuiApplication::clipboard()->setMimeData(data.release());
}

bool CGridCtrl::CanPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return IsValid(m_idCurrentCell) && CanEditCell(m_idCurrentCell.row, m_idCurrentCell.col) && data && data->hasText();
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellRange sel = SelectionExtent();
    // The paste starts at the top left of the selection, or at the focus cell if nothing is
    // selected, or else at the first scrollable cell in view.
    CCellID target = IsValid(sel) ? sel.GetTopLeft() : m_idCurrentCell;
    if (!IsValid(target))
        target = GetTopLeftNonFixedCell();
    if (!IsValid(target))
        return;
    CGridCellBase* cell = FindCell(target.row, target.col);
    if (cell && cell->IsEditing() && cell->GetEditWnd()) {
        // An open line editor takes the paste at its own cursor, so the text is not spread over
        // the grid.
        if (auto* edit = qobject_cast<QLineEdit*>(cell->GetEditWnd())) {
            edit->paste();
            return;
        }
    }
    PasteTextToGrid(target, QGuiApplication::clipboard()->mimeData(), true);
}

void CGridCtrl::OnEditSelectAll()
{
    NotifyParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    SelectAllCells();
    NotifyParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

// Sorting.

int CGridCtrl::CompareByText(const CGridCellBase* a, const CGridCellBase* b, intptr_t)
{
    if (!a || !b)
        return 0;
    // This is a plain text order, not a numeric one: "10" sorts before "9".
    return a->GetText().compare(b->GetText());
}

void CGridCtrl::SetSortColumn(int col)
{
    // The cells in row 0 of both the old and the new sort column need repainting. A column of -1
    // means that the grid is not sorted.
    if (m_nSortColumn >= 0)
        InvalidateCell(0, m_nSortColumn);
    m_nSortColumn = col;
    if (col >= 0)
        InvalidateCell(0, col);
}

bool CGridCtrl::SortItems(int col, bool ascending, intptr_t user)
{
    CompareFunc compare = m_pfnCompare ? m_pfnCompare : CompareFunc(&CGridCtrl::CompareByText);
    return SortItems(compare, col, ascending, user);
}

bool CGridCtrl::SortItems(const CompareFunc& compare, int col, bool ascending, intptr_t user, int low, int high)
{
    if (col < 0 || col >= m_nCols)
        return false;
    SetSortColumn(col);
    m_bAscending = ascending;
    // Selection and focus are held by position, so after the rows move they would point at other
    // data.
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    // A negative high stands for the last row, and low is raised past the fixed rows so that
    // headings stay in place.
    if (high < 0)
        high = m_nRows - 1;
    low = std::max(low, m_nFixedRows);
    bool done = SortRows(compare, col, ascending, user, low, high);
    Refresh();
    return done;
}

void CGridCtrl::SwapRows(int a, int b)
{
    if (!m_bVirtualMode) {
        std::swap(m_RowData[size_t(a)], m_RowData[size_t(b)]);
        for (int c = 0; c < m_nCols; ++c) {
            // Each cell stores its own coordinates, so after the rows trade places the cells of
            // both must be told where they now are.
            if (CGridCellBase* cell = FindCell(a, c))
                cell->SetCoords(a, c);
            if (CGridCellBase* cell = FindCell(b, c))
                cell->SetCoords(b, c);
        }
    }
    // Heights are kept apart from the row data and must move with it, or a tall row would leave
    // its height behind.
    std::swap(m_arRowHeights[size_t(a)], m_arRowHeights[size_t(b)]);
}

// A quicksort in place that partitions around the middle row and then sorts both parts. For d, b,
// a, c in rows 1 to 4 the pivot is b: d and a are swapped, b stays, and only rows 3 and 4 are left
// to sort. Rows that compare equal may change their order.
bool CGridCtrl::SortRows(const CompareFunc& compare, int col, bool ascending, intptr_t user, int low, int high)
{
    if (low >= high)
        return true;
    // The pivot is copied: in virtual mode every lookup overwrites the one
    // shared cell, and rows move under it.
    CGridCell pivot;
    if (CGridCellBase* p = FindCell((low + high) / 2, col))
        pivot.CopyFrom(*p);
    auto cmp = [&](int row, const CGridCellBase* other) {
        CGridCellBase* cell = FindCell(row, col);
        return compare(cell, other, user);
    };
    int lo = low, hi = high;
    while (lo <= hi) {
        if (ascending) {
            // The scans stop at rows equal to the pivot, and the bounds keep them inside this part
            // even if the comparison function is inconsistent.
            while (lo < high && cmp(lo, &pivot) < 0)
                ++lo;
            while (hi > low && cmp(hi, &pivot) > 0)
                --hi;
        } else {
            while (lo < high && cmp(lo, &pivot) > 0)
                ++lo;
            while (hi > low && cmp(hi, &pivot) < 0)
                --hi;
        }
        if (lo <= hi) {
            // The first cell is copied for the same reason as the pivot: looking up the second
            // could overwrite it. Equal rows, including a row met by both scans, are not swapped.
            CGridCell first;
            if (CGridCellBase* c = FindCell(lo, col))
                first.CopyFrom(*c);
            if (compare(&first, FindCell(hi, col), user) != 0)
                SwapRows(lo, hi);
            // Both ends step on even without a swap, otherwise two rows equal to the pivot would
            // hold the loop forever.
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortRows(compare, col, ascending, user, low, hi);
    if (lo < high)
        SortRows(compare, col, ascending, user, lo, high);
    return true;
}
