// The grid's geometry, scroll bars, scrolling, painting, and its row and
// column sizes with auto-sizing.
#include "controls/GridCtrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The memory context of flicker-free painting: covers the target's clip box
// in the target's logical units, starts filled with the target's background
// colour and copies itself back to the target when it goes.
class CMemDC : public CMemoryDC {
public:
    // The bitmap is only as large as the rectangle, and the shifted origin lets drawing code keep
    // the target's coordinates. For a rectangle starting at (40, 60), a pixel drawn at (40, 60)
    // lands at the bitmap's top-left corner.
    CMemDC(CDC* target, const CRect& rect)
        : CMemoryDC(rect.Width(), rect.Height(), target->GetBkColor())
        , m_target(target)
        , m_rect(rect)
    {
        SetWindowOrg(rect.left, rect.top);
    }
    ~CMemDC() override
    {
        m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    }

private:
    // Borrowed, and used again by the destructor, so the target must outlive this object.
    CDC* m_target;
    CRect m_rect;
};

} // namespace

CRect CGridCtrl::GetClientRect() const
{
    // The viewport leaves out the scroll bars, so this area shrinks when a bar is shown.
    return CRect(0, 0, viewport()->width(), viewport()->height());
}

int CGridCtrl::GetRowHeight(int row) const
{
    // An index out of range gives -1, not 0, which lets callers tell it from a hidden row.
    return row >= 0 && row < int(m_arRowHeights.size()) ? m_arRowHeights[size_t(row)] : -1;
}

int CGridCtrl::GetColWidth(int col) const
{
    return col >= 0 && col < int(m_arColWidths.size()) ? m_arColWidths[size_t(col)] : -1;
}

bool CGridCtrl::SetRowHeight(int row, int height)
{
    // A height of 0 is accepted and hides the row: drawing and line scrolling skip it, and
    // AutoSizeRow refuses it, so it stays hidden.
    if (row < 0 || row >= int(m_arRowHeights.size()) || height < 0)
        return false;
    m_arRowHeights[size_t(row)] = height;
    ResetScrollBars();
    return true;
}

bool CGridCtrl::SetColWidth(int col, int width)
{
    if (col < 0 || col >= int(m_arColWidths.size()) || width < 0)
        return false;
    m_arColWidths[size_t(col)] = width;
    ResetScrollBars();
    return true;
}

int CGridCtrl::GetFixedRowHeight() const
{
    int h = 0;
    for (int r = 0; r < m_nFixedRows; ++r)
        h += GetRowHeight(r);
    return h;
}

int CGridCtrl::GetFixedColWidth() const
{
    int w = 0;
    for (int c = 0; c < m_nFixedCols; ++c)
        w += GetColWidth(c);
    return w;
}

// Includes the fixed rows; RecomputeScrollBars subtracts them to get the part that scrolls.
int CGridCtrl::GetTotalHeight() const
{
    int h = 0;
    for (int v : m_arRowHeights)
        h += v;
    return h;
}

int CGridCtrl::GetTotalWidth() const
{
    int w = 0;
    for (int v : m_arColWidths)
        w += v;
    return w;
}

bool CGridCtrl::AutoSizeColumn(int col, unsigned style, bool resetScroll)
{
    // A column of width 0 is refused here, so auto-sizing never brings a hidden column back.
    if (col < 0 || col >= m_nCols || GetColWidth(col) < 1)
        return false;
    std::unique_ptr<CMemoryDC> dc = MeasureDC();
    if (!dc)
        return false;
    if (style == GVS_DEFAULT)
        style = m_nAutoSizeColumnStyle;
    // The style picks one run of rows. With 10 rows of which 2 are fixed, GVS_HEADER alone
    // measures rows 0 to 1, GVS_DATA alone rows 2 to 9, and both together rows 0 to 9.
    int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
    int last = (style & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
    if (m_bVirtualMode) {
        // The whole range is announced before the loop asks for its cells one by one; the null
        // hint after the loop marks the end of that use.
        CCellRange range(first, col, last, col);
        SendCacheHint(&range);
    }
    int width = 0;
    for (int r = first; r <= last; ++r) {
        CGridCellBase* cell = FindCell(r, col);
        if (cell)
            width = std::max(width, cell->GetCellExtent(dc.get()).cx);
    }
    // Stored directly and not through SetColWidth, so that a caller sizing many columns can pass
    // resetScroll as false and recompute the bars once at the end.
    m_arColWidths[size_t(col)] = width;
    if (m_bVirtualMode)
        SendCacheHint(nullptr);
    if (resetScroll)
        ResetScrollBars();
    return true;
}

bool CGridCtrl::AutoSizeRow(int row, bool resetScroll)
{
    if (row < 0 || row >= m_nRows || GetRowHeight(row) < 1)
        return false;
    std::unique_ptr<CMemoryDC> dc = MeasureDC();
    if (!dc)
        return false;
    if (m_bVirtualMode) {
        CCellRange range(row, 0, row, m_nCols - 1);
        SendCacheHint(&range);
    }
    // The height is the tallest extent among the row's cells, fixed columns included. Columns
    // without a cell add nothing.
    int height = 0;
    for (int c = 0; c < m_nCols; ++c) {
        CGridCellBase* cell = FindCell(row, c);
        if (cell)
            height = std::max(height, cell->GetCellExtent(dc.get()).cy);
    }
    m_arRowHeights[size_t(row)] = height;
    if (m_bVirtualMode)
        SendCacheHint(nullptr);
    if (resetScroll)
        ResetScrollBars();
    return true;
}

CSize CGridCtrl::GetCellTextExtent(int row, int col, const std::string& text)
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetTextExtent(text) : CSize();
}

const LOGFONT* CGridCtrl::GetCellFont(int row, int col)
{
    if (!IsValid(row, col))
        return nullptr;
    CGridCellBase* cell = FindCell(row, col);
    // A valid position without a cell still has a font: that of the default cell for its kind,
    // chosen by whether the row and the column are fixed. Null is thus kept for positions outside
    // the grid.
    if (!cell)
        return DefaultCellFor(row < m_nFixedRows, col < m_nFixedCols)->GetFont();
    return cell->GetFont();
}

int CGridCtrl::GetScrollPos32(int bar) const
{
    const QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    // During a drag the slider's position can run ahead of the bar's value, so the slider is read
    // until it is released.
    return sb->isSliderDown() ? sb->sliderPosition() : sb->value();
}

bool CGridCtrl::SetScrollPos32(int bar, int pos)
{
    // Cleared before the bar moves, because setValue can call back into scrollContentsBy and code
    // that asks for the top-left cell.
    m_bTopLeftValid = false;
    QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    sb->setValue(pos);
    return true;
}

CCellID CGridCtrl::GetTopLeftNonFixedCell(bool force)
{
    // The walk below costs time in proportion to the scrolled cells, so its result is cached.
    // Whatever moves a bar or changes a size has to clear m_bTopLeftValid, or geometry, hit tests
    // and painting use the old cell.
    if (m_bTopLeftValid && !force)
        return m_idTopLeftCell;
    int hpos = GetScrollPos32(SB_HORZ), vpos = GetScrollPos32(SB_VERT);
    int col = m_nFixedCols, right = 0;
    // The pixel position is rounded up to a whole cell, so the scrolled area starts on a cell
    // edge. With one fixed column and then widths 50, 30 and 40, position 50 gives column 2, while
    // position 60 adds the 30 as well and gives column 3. The walk stops at the last column at the
    // latest.
    while (right < hpos && col < m_nCols - 1)
        right += GetColWidth(col++);
    int row = m_nFixedRows, top = 0;
    while (top < vpos && row < m_nRows - 1)
        top += GetRowHeight(row++);
    m_idTopLeftCell = CCellID(row, col);
    m_bTopLeftValid = true;
    return m_idTopLeftCell;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(CRect* rect, bool force)
{
    CRect client = GetClientRect();
    CCellID tl = GetTopLeftNonFixedCell(force);
    int bottom = GetFixedRowHeight(), row = tl.row;
    // A row cut by the client's lower edge still counts as visible. With a fixed height of 20,
    // rows of 25 from row 1 and a client height of 100, the sums are 45, 70, 95 and 120, so row 4
    // is the last and the bottom is cut to 100.
    for (; row < m_nRows; ++row) {
        bottom += GetRowHeight(row);
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            break;
        }
    }
    // When the rows end before the client does, the loop leaves `row` at m_nRows, one too far.
    // Without scrolled rows the maximum falls below the minimum and the range is empty.
    int maxRow = std::min(row, m_nRows - 1);
    int right = GetFixedColWidth(), col = tl.col;
    for (; col < m_nCols; ++col) {
        right += GetColWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    int maxCol = std::min(col, m_nCols - 1);
    // The rectangle starts at the client's origin, so it covers the fixed cells too.
    if (rect)
        *rect = CRect(0, 0, right, bottom);
    return CCellRange(tl.row, tl.col, maxRow, maxCol);
}

CCellID CGridCtrl::GetCellFromPoint(CPoint point, bool allowFixed)
{
    CCellID tl = GetTopLeftNonFixedCell();
    CCellID cell;
    if (!allowFixed && !IsValid(tl))
        return cell;
    // The column or row under `pos`: a fixed one before `fixedSize`, else a
    // scrolled one from `first`; -1 when outside (or fixed and not allowed).
    auto under = [allowFixed](int pos, int fixedSize, int fixedCount, int first, int count, auto size) {
        if (pos < 0 || (!allowFixed && pos < fixedSize))
            return -1;
        const bool inFixed = pos < fixedSize;
        // Adds sizes until the far edge passes `pos`. With a fixed size of 30 and columns of 50
        // from column 4, position 95 sees edges 80 and 130 and gives column 5. A cell of size 0
        // never moves the edge and so is never hit.
        int edge = inFixed ? 0 : fixedSize, i = inFixed ? 0 : first;
        for (const int end = inFixed ? fixedCount : count; i < end; ++i) {
            edge += size(i);
            if (edge > pos)
                break;
        }
        // Only the scrolled walk can run out of cells: in the fixed part `pos` is below the sum of
        // all sizes there, so the loop always breaks.
        return !inFixed && i >= count ? -1 : i;
    };
    // Column and row are found independently, so a point below the last row can still give a valid
    // column with row -1. Callers should test the whole cell.
    cell.col = under(point.x, GetFixedColWidth(), m_nFixedCols, tl.col, m_nCols, [this](int c) { return GetColWidth(c); });
    cell.row = under(point.y, GetFixedRowHeight(), m_nFixedRows, tl.row, m_nRows, [this](int r) { return GetRowHeight(r); });
    return cell;
}

bool CGridCtrl::GetCellTopLeft(int row, int col, CPoint& p)
{
    if (!IsValid(row, col))
        return false;
    CCellID tl;
    // A cell in the fixed corner does not depend on scrolling, so the top-left cell is fetched
    // only for the others.
    if (col >= m_nFixedCols || row >= m_nFixedRows)
        tl = GetTopLeftNonFixedCell();
    // Cells scrolled off above or to the left have no position. Cells beyond the right or lower
    // edge do get one, so true does not mean that the cell can be seen.
    if ((row >= m_nFixedRows && row < tl.row) || (col >= m_nFixedCols && col < tl.col))
        return false;
    // A fixed one sums the fixed ones before it; a scrolled one starts after
    // the fixed ones and sums the scrolled ones from the top-left cell.
    auto edge = [](int index, int fixedCount, int fixedSize, int first, auto size) {
        const bool fixed = index < fixedCount;
        int at = fixed ? 0 : fixedSize;
        for (int i = fixed ? 0 : first; i < index; ++i)
            at += size(i);
        return at;
    };
    p.x = edge(col, m_nFixedCols, GetFixedColWidth(), tl.col, [this](int c) { return GetColWidth(c); });
    p.y = edge(row, m_nFixedRows, GetFixedRowHeight(), tl.row, [this](int r) { return GetRowHeight(r); });
    return true;
}

bool CGridCtrl::GetCellRect(int row, int col, CRect& rect)
{
    CPoint p;
    if (!GetCellTopLeft(row, col, p))
        return false;
    // Right and bottom are the last pixels inside the cell: a column of width 50 at x 30 gives 30
    // to 79. Code that needs exclusive edges must add 1, as InvalidateCell does.
    rect = CRect(p.x, p.y, p.x + GetColWidth(col) - 1, p.y + GetRowHeight(row) - 1);
    return true;
}

bool CGridCtrl::GetTextRect(int row, int col, CRect& rect)
{
    CGridCellBase* cell = FindCell(row, col);
    if (!cell || !GetCellRect(row, col, rect))
        return false;
    return cell->GetTextRect(rect);
}

bool CGridCtrl::IsCellVisible(int row, int col)
{
    CPoint p;
    if (!GetCellTopLeft(row, col, p))
        return false;
    CRect client = GetClientRect();
    // The whole cell must fit. One cut by the right or lower edge is not visible here, although
    // GetVisibleNonFixedCellRange includes it.
    return p.x + GetColWidth(col) <= client.right && p.y + GetRowHeight(row) <= client.bottom
        && (col < m_nFixedCols || p.x >= GetFixedColWidth()) && (row < m_nFixedRows || p.y >= GetFixedRowHeight());
}

CPoint CGridCtrl::PointInCell(int row, int col, CPoint point)
{
    CPoint origin;
    // A cell without a position gives (0, 0), the same answer as a point on the cell's own corner.
    if (!GetCellTopLeft(row, col, origin))
        return CPoint(0, 0);
    return CPoint(point.x - origin.x, point.y - origin.y);
}

bool CGridCtrl::OnColumnBorder(CPoint point) const { return OnBorder(point, true); }

bool CGridCtrl::OnRowBorder(CPoint point) const { return OnBorder(point, false); }

bool CGridCtrl::OnBorder(CPoint point, bool column) const
{
    // The lookups are not const because they may refresh the cached top-left cell.
    auto* self = const_cast<CGridCtrl*>(this);
    const int across = column ? point.y : point.x;
    // Column borders are only found within the height of the fixed rows, and row borders within
    // the width of the fixed columns, so the body never starts a resize.
    if (across >= (column ? GetFixedRowHeight() : GetFixedColWidth()) || across < 0)
        return false;
    CCellID cell = self->GetCellFromPoint(point);
    if (!IsValid(cell))
        return false;
    CPoint origin;
    if (!self->GetCellTopLeft(cell.row, cell.col, origin))
        return false;
    const int pos = column ? point.x : point.y;
    const int start = column ? origin.x : origin.y;
    const int index = column ? cell.col : cell.row;
    const int end = start + (column ? GetColWidth(cell.col) : GetRowHeight(cell.row));
    // With a capture range of 3, a column from 100 to 150 reacts from 147 on for its own border,
    // and from 100 to 102 for the border it shares with the column before.
    if (pos >= end - m_nResizeCaptureRange)
        return true;
    // The first column or row has no neighbour before it, so its near edge is no border.
    return pos - start < m_nResizeCaptureRange && index != 0;
}

void CGridCtrl::ShowScrollBarIfChanged(int bar, bool show)
{
    unsigned bit = bar == SB_HORZ ? 1u : 2u;
    // m_nBarState remembers what was last asked for each bar. Setting a policy can lay the widget
    // out again and resize the viewport, so an unchanged state does nothing.
    if (bool(m_nBarState & bit) == show)
        return;
    m_nBarState = show ? (m_nBarState | bit) : (m_nBarState & ~bit);
    if (bar == SB_HORZ)
        setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    else
        setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CGridCtrl::ResetScrollBars()
{
    RecomputeScrollBars();
}

void CGridCtrl::RecomputeScrollBars()
{
    // While drawing is off, the bars keep their old state, so a series of changes costs one
    // computation once drawing is back on.
    if (!m_bAllowDraw)
        return;
    // Showing or hiding a bar can resize the viewport and come back here through resizeEvent. The
    // flag is shared by all grids, so each exit after it is set must clear it.
    static bool busy = false;
    if (busy)
        return;
    m_bTopLeftValid = false;
    // The area inside the frame, the bars included.
    QRect area = contentsRect();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    busy = true;
    const int barW = verticalScrollBar()->sizeHint().width();
    const int barH = horizontalScrollBar()->sizeHint().height();
    const int fixedW = GetFixedColWidth(), fixedH = GetFixedRowHeight();
    // The fixed cells fill the area and leave nothing to scroll, so both bars go.
    if (area.width() <= fixedW || area.height() <= fixedH) {
        ShowScrollBarIfChanged(SB_HORZ, false);
        ShowScrollBarIfChanged(SB_VERT, false);
        busy = false;
        return;
    }
    const int nonFixedH = GetTotalHeight() - fixedH;
    const int nonFixedW = GetTotalWidth() - fixedW;
    int availW = area.width() - fixedW;
    // One bar takes room from the other direction. With an area of 200 by 100, fixed sizes 50 and
    // 20, scrolled content of 140 by 100 and bars of 15, the height overflows 80, so the width
    // left drops from 150 to 135. Now 140 no longer fits either, and the height left becomes 65.
    if (nonFixedH > area.height() - fixedH)
        availW -= barW;
    int availH = area.height() - fixedH;
    if (nonFixedW > availW)
        availH -= barH;
    if (availH >= nonFixedH) {
        m_nVScrollMax = 0;
        ShowScrollBarIfChanged(SB_VERT, false);
    } else {
        // The last scrollable pixel, counted from 0; a maximum of 0 stands for no scrolling.
        m_nVScrollMax = nonFixedH - 1;
        ShowScrollBarIfChanged(SB_VERT, true);
    }
    if (availW >= nonFixedW) {
        m_nHScrollMax = 0;
        ShowScrollBarIfChanged(SB_HORZ, false);
    } else {
        m_nHScrollMax = nonFixedW - 1;
        ShowScrollBarIfChanged(SB_HORZ, true);
    }
    // Qt's range stops where the last page starts.
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(m_nHScrollMax ? std::max(1, availW) : 0);
    // With 140 pixels of content and 135 visible, the maximum is 139 and the range ends at 139 + 1
    // - 135 = 5. The lower limit of 1 for the page keeps the arithmetic sound when no room is
    // left.
    h->setRange(0, std::max(0, m_nHScrollMax + 1 - std::max(1, availW)));
    h->setSingleStep(1);
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(m_nVScrollMax ? std::max(1, availH) : 0);
    v->setRange(0, std::max(0, m_nVScrollMax + 1 - std::max(1, availH)));
    v->setSingleStep(1);
    busy = false;
}

// Only works out the new position; ApplyScroll moves the bar. Both directions share it under the
// vertical code names, which have the same values as the left and right ones.
int CGridCtrl::ScrollTarget(int bar, int code)
{
    const bool horz = bar == SB_HORZ;
    const QScrollBar* sb = horz ? horizontalScrollBar() : verticalScrollBar();
    const int pos = sb->value();
    const int max = sb->maximum();
    CCellID tl = GetTopLeftNonFixedCell();
    const int first = horz ? m_nFixedCols : m_nFixedRows;
    const int count = horz ? m_nCols : m_nRows;
    auto size = [&](int i) { return horz ? GetColWidth(i) : GetRowHeight(i); };
    const int start = horz ? tl.col : tl.row;
    CRect client = GetClientRect();
    const int page = horz ? client.Width() - GetFixedColWidth() : client.Height() - GetFixedRowHeight();
    switch (code) {
    case SB_LINEUP:
        if (pos > 0 && start > first) {
            int i = start - 1;
            // Steps back over hidden cells, so that one line moves by a cell that shows. At
            // position 80 after columns of 50 and 30, the step is 30 and the result is 50.
            while (i > first && size(i) == 0)
                --i;
            return std::max(0, pos - size(i));
        }
        return pos;
    case SB_LINEDOWN:
        if (pos < max) {
            int i = start;
            while (i < count - 1 && size(i) == 0)
                ++i;
            // At least one pixel, so the position still advances when only hidden cells are left.
            return std::min(max, pos + std::max(1, size(i)));
        }
        return pos;
    case SB_PAGEUP: return pos > 0 ? std::max(0, pos - page) : pos;
    case SB_PAGEDOWN: return pos < max ? std::min(max, pos + page) : pos;
    case SB_TOP: return 0;
    case SB_BOTTOM: return max;
    default: return pos;
    }
}

void CGridCtrl::ApplyScroll(int bar, int code)
{
    StopEditing();
    // In these cases the bar already holds the position, so only the cached cell is dropped.
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK || code == SB_ENDSCROLL) {
        m_bTopLeftValid = false;
        return;
    }
    SetScrollPos32(bar, ScrollTarget(bar, code));
}

void CGridCtrl::OnHScroll(int code)
{
    ApplyScroll(SB_HORZ, code);
}

void CGridCtrl::OnVScroll(int code)
{
    ApplyScroll(SB_VERT, code);
}

void CGridCtrl::scrollContentsBy(int, int)
{
    m_bTopLeftValid = false;
    // Everything is repainted and no pixels are shifted: the headings stay in place, and the body
    // moves by whole cells, which need not match the distance the bar moved.
    viewport()->update();
}

void CGridCtrl::resizeEvent(QResizeEvent* e)
{
    // Changing the bars below can resize the widget again. The nested call then runs only the base
    // handler, and the outer one finishes the work.
    static bool inSize = false;
    QAbstractScrollArea::resizeEvent(e);
    if (inSize)
        return;
    inSize = true;
    StopEditing();
    ResetScrollBars();
    inSize = false;
}

void CGridCtrl::ScrollCellIntoView(int row, int col)
{
    if (!m_bAllowDraw || !IsValid(row, col))
        return;
    CCellRange visible = GetVisibleNonFixedCellRange();
    if (col >= m_nFixedCols) {
        // One line step for each column that shows between the last visible one and the target:
        // with 7 last and 10 wanted, the steps are for 7, 8 and 9. Hidden columns are left out
        // because a line step already skips them.
        for (int c = visible.maxCol; c < col; ++c)
            if (GetColWidth(c) > 0)
                OnHScroll(SB_LINERIGHT);
        // Here the column before `c` is tested, as that is the one a step to the left brings in.
        for (int c = visible.minCol; c > col; --c)
            if (GetColWidth(c - 1) > 0)
                OnHScroll(SB_LINELEFT);
    }
    if (row >= m_nFixedRows) {
        for (int r = visible.maxRow; r < row; ++r)
            if (GetRowHeight(r) > 0)
                OnVScroll(SB_LINEDOWN);
        for (int r = visible.minRow; r > row; --r)
            if (GetRowHeight(r - 1) > 0)
                OnVScroll(SB_LINEUP);
    }
    CRect client = GetClientRect(), rect;
    for (int guard = 0; guard < m_nCols && GetCellRect(row, col, rect); ++guard) {
        // After the steps above the cell may still stick out on the right. Stepping goes on until
        // it fits or its left edge reaches the fixed columns, as with a cell wider than the room.
        if (!(rect.right > client.right && GetFixedColWidth() < rect.left))
            break;
        int before = GetScrollPos32(SB_HORZ);
        OnHScroll(SB_LINERIGHT);
        // The bar is at its end, so more steps would change nothing.
        if (GetScrollPos32(SB_HORZ) == before)
            break;
    }
    for (int guard = 0; guard < m_nRows && GetCellRect(row, col, rect); ++guard) {
        if (!(rect.bottom > client.bottom && GetFixedRowHeight() < rect.top))
            break;
        int before = GetScrollPos32(SB_VERT);
        OnVScroll(SB_LINEDOWN);
        if (GetScrollPos32(SB_VERT) == before)
            break;
    }
}

void CGridCtrl::SetDrawing(bool allow, bool resetScrollBars)
{
    if (allow && !m_bAllowDraw) {
        // Set before Refresh, which does nothing while drawing is off.
        m_bAllowDraw = true;
        Refresh();
    }
    m_bAllowDraw = allow;
    if (resetScrollBars)
        ResetScrollBars();
}

void CGridCtrl::Refresh()
{
    if (m_bAllowDraw)
        viewport()->update();
}

bool CGridCtrl::InvalidateCell(int row, int col)
{
    if (!m_bAllowDraw || !IsValid(row, col) || !IsCellVisible(row, col))
        return false;
    CRect rect;
    if (!GetCellRect(row, col, rect))
        return false;
    // Makes the inclusive edges exclusive; otherwise the last pixel column and row, where the grid
    // lines run, would not be repainted.
    rect.right++;
    rect.bottom++;
    viewport()->update(ToQRect(rect));
    return true;
}

void CGridCtrl::DrawCellAndLines(CDC* dc, int row, int col, const CRect& rect)
{
    CGridCellBase* cell = FindCell(row, col);
    if (!cell)
        return;
    cell->Draw(dc, row, col, rect, true);
    if (row < m_nFixedRows || col < m_nFixedCols)
        return;
    // Selected after the cell has drawn itself, since that drawing may leave another pen in the
    // context.
    dc->SelectObject(CPen(PS_SOLID, 0, m_crGridLineColour));
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        dc->MoveTo(rect.left, rect.bottom);
        // LineTo leaves out its end point, so one more pixel is needed to reach the corner.
        dc->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom + 1);
    }
}

bool CGridCtrl::RedrawCell(int row, int col, CDC* dc)
{
    if (!m_bAllowDraw || !IsCellVisible(row, col))
        return false;
    CRect rect;
    if (!GetCellRect(row, col, rect))
        return false;
    if (!dc) {
        // Widgets draw only while they paint: the cell is invalidated.
        InvalidateCell(row, col);
        return true;
    }
    DrawCellAndLines(dc, row, col, rect);
    return true;
}

void CGridCtrl::OnDraw(CDC* dc)
{
    CRect clip;
    dc->GetClipBox(clip);
    CRect client = GetClientRect();
    // Fills the space that no cell covers, to the right of the last column and below the last row.
    dc->FillSolidRect(client, m_crGridBkColour);
    const int fixedW = GetFixedColWidth(), fixedH = GetFixedRowHeight();
    CRect visibleRect;
    CCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);

    auto drawRows = [&](int r0, int r1, int y0, int c0, int c1, int x0) {
        int y = y0;
        for (int r = r0; r <= r1 && r < m_nRows; ++r) {
            int h = GetRowHeight(r);
            // Hidden rows and rows outside the clip box are not drawn, but their height is still
            // added below so that later rows keep their place.
            if (h > 0 && y < clip.bottom && y + h > clip.top) {
                int x = x0;
                for (int c = c0; c <= c1 && c < m_nCols; ++c) {
                    int w = GetColWidth(c);
                    if (w > 0 && x < clip.right && x + w > clip.left)
                        DrawCellAndLines(dc, r, c, CRect(x, y, x + w - 1, y + h - 1));
                    x += w;
                    if (x > client.right)
                        break;
                }
            }
            y += h;
            if (y > client.bottom)
                break;
        }
    };
    // Body first, then the heading bands over it.
    if (visible.minRow >= 0 && visible.minCol >= 0)
        drawRows(visible.minRow, visible.maxRow, fixedH, visible.minCol, visible.maxCol, fixedW);
    // The fixed rows scroll sideways with the body, so they use its columns; the fixed columns
    // after them use its rows. The corner comes last and never moves.
    if (visible.minCol >= 0)
        drawRows(0, m_nFixedRows - 1, 0, visible.minCol, visible.maxCol, fixedW);
    if (visible.minRow >= 0)
        drawRows(visible.minRow, visible.maxRow, fixedH, 0, m_nFixedCols - 1, 0);
    drawRows(0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0);
}

void CGridCtrl::paintEvent(QPaintEvent* e)
{
    QPainter painter(viewport());
    painter.setClipRegion(e->region());
    CDC dc(painter);
    CRect clip;
    dc.GetClipBox(clip);
    if (m_bDoubleBuffer && !clip.IsRectEmpty()) {
        // The end of this block copies the picture to the widget. That must happen before the
        // tracking lines are inverted, or the copy would cover them.
        CMemDC mem(&dc, clip);
        mem.IntersectClipRect(clip);
        OnDraw(&mem);
    } else {
        OnDraw(&dc);
    }
    // The tracking line of a divider drag, inverted over the picture.
    CRect client = GetClientRect();
    if (m_trackX)
        dc.InvertRect(CRect(*m_trackX, 0, *m_trackX + 2, client.bottom));
    if (m_trackY)
        dc.InvertRect(CRect(0, *m_trackY, client.right, *m_trackY + 2));
}
