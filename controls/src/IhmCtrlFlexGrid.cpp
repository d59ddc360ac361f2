/*
 * Gives the grid a current cell and a far selection corner, on which the text, colour and
 * alignment calls work. The setters store these and PutSelection passes them to the base grid; in
 * the other direction OnGridNotify updates them from the grid's notices before calling the event
 * methods. Column widths and row heights are exchanged in twips, 1440 to the inch, and converted
 * with the screen's resolution.
 */
#include "controls/IhmCtrlFlexGrid.h"

#include "controls/GridCell.h"

#include <QMouseEvent>

#include <algorithm>

CIhmCtrlFlexGrid::CIhmCtrlFlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : CGridCtrl(rows, cols, fixedRows, fixedCols, parent)
{
    // As its own owner the grid receives its notices in OnGridNotify first, which keeps the
    // current cell in step before anyone else hears of a change.
    SetOwner(this);
    // A click on the current cell is a click: the grid edits no cell in
    // place, its owner changes the texts.
    SetEditable(false);
}

IGridNotifySink* CIhmCtrlFlexGrid::ParentSink() const
{
    // The search starts at the parent, as this grid is a sink itself and would otherwise find
    // itself. The nearest ancestor that is a sink wins.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sink = dynamic_cast<IGridNotifySink*>(w))
            return sink;
    return nullptr;
}

long CIhmCtrlFlexGrid::NotifyOwner(int code)
{
    IGridNotifySink* sink = ParentSink();
    if (!sink)
        return 0;
    // The header lives on the stack: a sink may use it during the call but must not keep the
    // pointer.
    NMHDR header;
    header.hwndFrom = this;
    header.idFrom = GetDlgCtrlID();
    header.code = code;
    return sink->OnGridNotify(&header);
}

long CIhmCtrlFlexGrid::OnGridNotify(NMHDR* header)
{
    if (header->code == GVN_SELCHANGED) {
        // The notice names the new current cell; the grid may make it its
        // focus cell only afterwards.
        const auto* n = reinterpret_cast<const GridNotification*>(header);
        const CCellRange range = GetSelectedRange();
        if (n->iRow >= 0 && n->iColumn >= 0) {
            m_nRow = m_nRowSel = n->iRow;
            m_nCol = m_nColSel = n->iColumn;
            if (range.IsValid() && range.InRange(n->iRow, n->iColumn)) {
                // The far corner is the one opposite the current cell: for rows 2 to 5 with row 5
                // current it is row 2. Without a range around the cell, the selection is that cell
                // alone.
                m_nRowSel = range.minRow == n->iRow ? range.maxRow : range.minRow;
                m_nColSel = range.minCol == n->iColumn ? range.maxCol : range.minCol;
            }
        }
        OnSelChangeEvent();
        return 0;
    }
    if (header->code == GVN_CLICK) {
        const CCellID focus = GetFocusCell();
        if (focus.IsValid()) {
            m_nRow = focus.row;
            m_nCol = focus.col;
        }
        OnClickEvent();
        return 0;
    }
    // Selection and click notices end in the event methods above; the other codes go on to the
    // parent's sink, or give 0 when there is none.
    IGridNotifySink* sink = ParentSink();
    return sink ? sink->OnGridNotify(header) : 0;
}

void CIhmCtrlFlexGrid::PutSelection()
{
    // Row and column are set one at a time, so the pair may be invalid in between. The stored
    // values are kept and reach the grid once both are valid.
    if (!IsValid(int(m_nRow), int(m_nCol)))
        return;
    // The far corner may lie above or left of the current cell, while the range is passed with its
    // smaller row and column first.
    const int r0 = int(std::min(m_nRow, m_nRowSel)), r1 = int(std::max(m_nRow, m_nRowSel));
    const int c0 = int(std::min(m_nCol, m_nColSel)), c1 = int(std::max(m_nCol, m_nColSel));
    CGridCtrl::SetFocusCell(int(m_nRow), int(m_nCol));
    if (IsValid(r1, c1))
        CGridCtrl::SetSelectedRange(r0, c0, r1, c1, true);
    update();
}

void CIhmCtrlFlexGrid::SetRow(long row)
{
    // Collapses the rows onto the new one, so SetRowSel has to come after SetRow; the columns' far
    // end is left as it was.
    m_nRow = m_nRowSel = row;
    PutSelection();
}

void CIhmCtrlFlexGrid::SetCol(long col)
{
    m_nCol = m_nColSel = col;
    PutSelection();
}

void CIhmCtrlFlexGrid::SetRowSel(long row)
{
    m_nRowSel = row;
    PutSelection();
}

void CIhmCtrlFlexGrid::SetColSel(long col)
{
    m_nColSel = col;
    PutSelection();
}

std::string CIhmCtrlFlexGrid::GetText() const { return GetCellText(int(m_nRow), int(m_nCol)); }

void CIhmCtrlFlexGrid::SetText(const std::string& text) { SetCellText(int(m_nRow), int(m_nCol), text); }

void CIhmCtrlFlexGrid::SetFormatString(const std::string& format)
{
    // Each part between bars becomes a column heading in row 0, and a leading ^ centres it and is
    // removed: "Name|^Qty" gives two columns, the second one centred. The column count is replaced
    // by the number of parts.
    std::vector<std::string> headings;
    size_t start = 0;
    for (;;) {
        size_t bar = format.find('|', start);
        headings.push_back(format.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    SetColumnCount(int(headings.size()));
    if (GetRowCount() < 1)
        SetRowCount(1);
    for (size_t c = 0; c < headings.size(); ++c) {
        std::string h = headings[c];
        unsigned fmt = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        if (!h.empty() && h[0] == '^') {
            h.erase(0, 1);
            fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        }
        SetCellText(0, int(c), h);
        SetCellFormat(0, int(c), fmt);
    }
}

template <class F> void CIhmCtrlFlexGrid::ForCells(F f)
{
    // Fill style 1 applies a change to the whole selection, whichever way it was stretched; other
    // styles touch just the current cell.
    if (m_nFillStyle == 1) {
        for (long r = std::min(m_nRow, m_nRowSel); r <= std::max(m_nRow, m_nRowSel); ++r)
            for (long c = std::min(m_nCol, m_nColSel); c <= std::max(m_nCol, m_nColSel); ++c)
                f(int(r), int(c));
    } else {
        f(int(m_nRow), int(m_nCol));
    }
}

long CIhmCtrlFlexGrid::GetCellBackColor() const
{
    COLORREF c = CGridCtrl::GetCellBackColor(int(m_nRow), int(m_nCol));
    // A cell without a colour of its own takes that of the default cell for its fixed or scrolling
    // area, then the system's window colour, so callers get a real colour to compare.
    if (c == CLR_DEFAULT) {
        const bool fixedRow = m_nRow < GetFixedRowCount();
        const bool fixedCol = m_nCol < GetFixedColumnCount();
        c = DefaultCellFor(fixedRow, fixedCol)->GetBackClr();
        if (c == CLR_DEFAULT)
            c = GetSysColor(COLOR_WINDOW);
    }
    return long(c);
}

void CIhmCtrlFlexGrid::SetCellBackColor(long c)
{
    ForCells([&](int r, int col) { CGridCtrl::SetCellBackColor(r, col, COLORREF(c)); });
    update();
}

void CIhmCtrlFlexGrid::SetCellForeColor(long c)
{
    ForCells([&](int r, int col) { CGridCtrl::SetCellTextColor(r, col, COLORREF(c)); });
    update();
}

void CIhmCtrlFlexGrid::SetCellAlignment(short a)
{
    // 4: centred, 7: right; others left, all vertically centred.
    unsigned fmt = DT_VCENTER | DT_SINGLELINE | (a == 4 ? DT_CENTER : a == 7 ? DT_RIGHT : DT_LEFT);
    ForCells([&](int r, int col) { SetCellFormat(r, col, fmt); });
}

std::string CIhmCtrlFlexGrid::GetTextArray(long index) const
{
    const long cols = GetCols();
    if (cols <= 0 || index < 0)
        return {};
    // Cells are numbered row by row from 0: with 4 columns, index 9 is row 2, column 1.
    return GetCellText(int(index / cols), int(index % cols));
}

void CIhmCtrlFlexGrid::SetTextArray(long index, const std::string& text)
{
    const long cols = GetCols();
    if (cols > 0 && index >= 0)
        SetCellText(int(index / cols), int(index % cols), text);
}

void CIhmCtrlFlexGrid::UseDisplayFont()
{
    // Starts from the font in use so that just the face changes and the size stays.
    LOGFONT lf = GetGridFont() ? *GetGridFont() : LogFontFromQFont(font());
    lf.SetFaceName("Q2normalFont");
    SetGridFont(lf);
}

// At least 1, because the twips conversions divide by it.
int CIhmCtrlFlexGrid::PixelsPerInchX() const { return std::max(1, logicalDpiX()); }

int CIhmCtrlFlexGrid::PixelsPerInchY() const { return std::max(1, logicalDpiY()); }

long CIhmCtrlFlexGrid::GetColWidth(long col) const
{
    return long(CGridCtrl::GetColWidth(int(col))) * 1440 / PixelsPerInchX();
}

void CIhmCtrlFlexGrid::SetColWidth(long col, long twips)
{
    // A negative width counts as 0, and the result is rounded down: 100 twips at 96 pixels per
    // inch give 6 pixels.
    CGridCtrl::SetColWidth(int(col), int(std::max(0L, twips) * PixelsPerInchX() / 1440));
}

long CIhmCtrlFlexGrid::GetRowHeight(long row) const
{
    return long(CGridCtrl::GetRowHeight(int(row))) * 1440 / PixelsPerInchY();
}

void CIhmCtrlFlexGrid::AddItem(const std::string& text, long position)
{
    // A position outside the present rows appends the row at the end.
    const int row = InsertRow("", position < 0 || position >= GetRows() ? -1 : int(position));
    if (row < 0)
        return;
    size_t start = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        size_t tab = text.find('\t', start);
        SetCellText(row, c, text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        // With fewer texts than columns the remaining cells are left as inserted; texts beyond the
        // last column are ignored.
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
}

void CIhmCtrlFlexGrid::UpdateMouseCell(QPoint p)
{
    CCellID cell = GetCellFromPoint(CPoint(p.x(), p.y()));
    m_nMouseRow = cell.row;
    m_nMouseCol = cell.col;
}

void CIhmCtrlFlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    UpdateMouseCell(e->position().toPoint());
    CGridCtrl::mouseMoveEvent(e);
}

void CIhmCtrlFlexGrid::mousePressEvent(QMouseEvent* e)
{
    // Done before the base handler, so that events raised from it already see the cell under the
    // mouse.
    UpdateMouseCell(e->position().toPoint());
    CGridCtrl::mousePressEvent(e);
}

void FitFlexGridColumns(CIhmCtrlFlexGrid& grid)
{
    const long n = grid.GetCols();
    if (n < 2)
        return;
    const long client = long(grid.GetClientRect().Width()) * 1440 / grid.PixelsPerInchX();
    // Column 0 keeps its width and the others share the rest: 9000 twips with a first column of
    // 1500 and 6 columns in all give 1500 each. The check above keeps the divisor from being 0.
    const long each = (client - grid.GetColWidth(0)) / (n - 1);
    for (long c = 1; c < n; ++c)
        grid.SetColWidth(c, each);
}

void FitFlexGridHeight(CIhmCtrlFlexGrid& grid, QWidget* dialog, int id)
{
    // The rows are measured on the given grid, but the control resized is the dialog's child with
    // this id, or the grid itself when none is found.
    CGridCtrl* control = &grid;
    if (dialog)
        for (CGridCtrl* child : dialog->findChildren<CGridCtrl*>())
            if (child->GetDlgCtrlID() == id) {
                control = child;
                break;
            }
    long twips = 0;
    for (long r = 0; r < grid.GetRows(); ++r)
        twips += grid.GetRowHeight(r);
    const int height = int(twips * grid.PixelsPerInchX() / 1440) + 6;
    // A control that a layout places would get its old height back from
    // the layout: the layout may not make it taller than its rows either.
    if (height < control->maximumHeight())
        control->setMaximumHeight(height);
    // The control is just ever made shorter; one already lower than its rows keeps its height.
    if (height < control->height())
        control->resize(control->width(), height);
    control->show();
}
