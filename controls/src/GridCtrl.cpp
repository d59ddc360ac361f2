// The grid control's core: construction, counts, cell storage, attributes,
// virtual mode and notifications.
#include "controls/GridCtrl.h"

#include "controls/InPlaceEdit.h"
#include "core/LangString.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

// The default cells must exist before the counts are set, because the new rows and columns take
// their sizes from them and the new cells their format.
CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_cellFactory([] { return std::make_unique<CGridCell>(); })
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_timer.setInterval(m_nTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const int which = bar == horizontalScrollBar() ? SB_HORZ : SB_VERT;
        // Qt reports the action after moving the slider position but before taking it over as the
        // value. Setting the position again in the handler therefore makes the bar land on the
        // grid's own target. Dragging falls into the default branch and is left to Qt.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, which](int action) {
            int code = -1;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            default: return;
            }
            StopEditing();
            bar->setSliderPosition(ScrollTarget(which, code));
        });
    }

    // Rows per wheel notch: the desktop's setting.
    m_nRowsPerWheelNotch = QApplication::instance() ? QApplication::wheelScrollLines() : 3;

    // These system colours are remembered so that OnSysColorChange can tell an untouched default
    // from a colour set by the program.
    m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = GetSysColor(COLOR_WINDOW);
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crShadow = GetSysColor(COLOR_3DSHADOW);

    m_cellDefault = std::make_unique<CGridDefaultCell>();
    m_cellFixedColDef = std::make_unique<CGridDefaultCell>();
    m_cellFixedRowDef = std::make_unique<CGridDefaultCell>();
    m_cellFixedRowColDef = std::make_unique<CGridDefaultCell>();
    m_cellDefault->SetTextClr(m_crWindowText);
    m_cellDefault->SetBackClr(m_crWindowColour);
    for (CGridDefaultCell* c : {m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()}) {
        c->SetTextClr(m_crWindowText);
        c->SetBackClr(m_cr3DFace);
    }
    m_crGridBkColour = m_crShadow;

    // Rows and columns come before the fixed counts, which then turn the cells already made into
    // headings.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    SetPrintMarginInfo(2, 2, 4, 4, 1, 1, 1);
    // Setting the counts marked the grid as modified; a new grid starts unmodified, so this comes
    // last.
    m_bModified = false;
}

CGridCtrl::~CGridCtrl()
{
    // An editor still open must not report to a grid being destroyed.
    for (CInPlaceEdit* e : viewport()->findChildren<CInPlaceEdit*>())
        delete e;
    m_bAllowDraw = false;
    DeleteAllCells();
}

// Gives the existing rows and columns the ordinary default cell's size, replacing sizes set before
// this call.
bool CGridCtrl::Create(const CRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setGeometry(ToQRect(rect));
    m_nID = id;
    m_arRowHeights.assign(size_t(m_nRows), m_cellDefault->GetHeight());
    m_arColWidths.assign(size_t(m_nCols), m_cellDefault->GetWidth());
    ResetScrollBars();
    return true;
}

// The corner where fixed rows and columns cross has its own default, so that case is tested first.
CGridDefaultCell* CGridCtrl::DefaultCellFor(bool fixedRow, bool fixedCol) const
{
    if (fixedRow && fixedCol)
        return m_cellFixedRowColDef.get();
    if (fixedRow)
        return m_cellFixedRowDef.get();
    if (fixedCol)
        return m_cellFixedColDef.get();
    return m_cellDefault.get();
}

// Each default cell measures its margin and size anew from the font. Cells with a font of their
// own keep it.
void CGridCtrl::SetGridFont(const LOGFONT& font)
{
    for (CGridDefaultCell* c : {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
        c->SetFont(&font);
    Refresh();
}

void CGridCtrl::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Row heights and column widths stay as they are.
        LOGFONT lf = LogFontFromQFont(font());
        SetGridFont(lf);
    }
}

const LOGFONT* CGridCtrl::GetGridFont() const
{
    return m_cellDefault->GetFont();
}

// Both ends are inclusive: in a grid of 10 rows a maxRow of 9 is valid and 10 is not. Reversed or
// negative ranges are refused.
bool CGridCtrl::IsValid(const CCellRange& r) const
{
    return r.minRow >= 0 && r.minCol >= 0 && r.maxRow >= 0 && r.maxCol >= 0 && r.maxRow < m_nRows
        && r.maxCol < m_nCols && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

// Returns null when there is no factory or the factory gives nothing. The slot then stays empty,
// which is why users of FindCell test its result.
std::unique_ptr<CGridCellBase> CGridCtrl::NewCell(int row, int col)
{
    if (!m_cellFactory)
        return nullptr;
    std::unique_ptr<CGridCellBase> cell = m_cellFactory();
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    uint32_t state = cell->GetState();
    if (col < m_nFixedCols)
        state |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (row < m_nFixedRows)
        state |= GVIS_FIXED | GVIS_FIXEDROW;
    cell->SetState(state);
    // The grid link and the fixed flags must be in place by now, since they decide which default
    // is found. The format is copied into the cell, so it does not follow later changes of that
    // default.
    cell->SetFormat(cell->GetDefaultCell() ? cell->GetDefaultCell()->GetFormat() : 0);
    return cell;
}

void CGridCtrl::DestroyCell(int row, int col)
{
    if (m_bVirtualMode || row < 0 || row >= int(m_RowData.size()) || col < 0 || col >= int(m_RowData[size_t(row)].size()))
        return;
    // State 0 also takes the cell out of the selection map. That works only while the row and
    // column still lie within the counts, so callers destroy cells before lowering them.
    SetCellStateInternal(row, col, 0);
    m_RowData[size_t(row)][size_t(col)].reset();
}

// Returns true at once when the count is already right and false for a negative one. Shrinking
// moves the focus and destroys the cells before the count falls; growing adds the heights first
// and then the rows.
bool CGridCtrl::SetRowCount(int n)
{
    if (n < 0 || n == m_nRows)
        return n >= 0;
    m_bTopLeftValid = false;
    if (n < m_nFixedRows)
        m_nFixedRows = n;
    if (m_idCurrentCell.row >= n)
        SetFocusCell(-1, -1);
    if (!m_bVirtualMode) {
        for (int r = n; r < m_nRows; ++r) {
            for (int c = 0; c < m_nCols; ++c)
                DestroyCell(r, c);
        }
        if (n < m_nRows)
            m_RowData.resize(size_t(n));
    }
    int old = m_nRows;
    try {
        m_arRowHeights.resize(size_t(n));
        for (int r = old; r < n; ++r)
            m_arRowHeights[size_t(r)] = m_cellDefault->GetHeight();
        if (!m_bVirtualMode) {
            // The count grows row by row, so that a failure leaves whole rows.
            for (int r = old; r < n; ++r) {
                // The new row starts as empty slots, one for each column, which the loop below
                // fills.
                m_RowData.emplace_back(size_t(m_nCols));
                m_nRows = r + 1;
                for (int c = 0; c < m_nCols; ++c)
                    m_RowData[size_t(r)][size_t(c)] = NewCell(r, c);
            }
        }
        m_nRows = n;
    } catch (const std::exception& e) {
        // Out of memory: the rows made so far stay, the failure is reported.
        if (!m_bVirtualMode)
            m_nRows = std::min(m_nRows, int(m_RowData.size()));
        else
            m_nRows = std::min(n, int(m_arRowHeights.size()));
        // Heights and rows must agree in number. If row 40 cannot be added, 40 rows remain and the
        // heights are cut to 40 as well.
        m_arRowHeights.resize(size_t(m_nRows), m_cellDefault->GetHeight());
        MessageBoxStr(e.what());
        MarkModified(true);
        ResetScrollBars();
        Refresh();
        return false;
    }
    MarkModified(true);
    ResetScrollBars();
    Refresh();
    return true;
}

// Works like SetRowCount, but each existing row has to change its length. The count itself changes
// only after the last row is done.
bool CGridCtrl::SetColumnCount(int n)
{
    if (n < 0 || n == m_nCols)
        return n >= 0;
    m_bTopLeftValid = false;
    if (n < m_nFixedCols)
        m_nFixedCols = n;
    if (m_idCurrentCell.col >= n)
        SetFocusCell(-1, -1);
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = n; c < m_nCols; ++c)
                DestroyCell(r, c);
    }
    int old = m_nCols;
    try {
        m_arColWidths.resize(size_t(n));
        for (int c = old; c < n; ++c)
            m_arColWidths[size_t(c)] = m_cellFixedColDef->GetWidth();
        if (!m_bVirtualMode) {
            for (int r = 0; r < m_nRows; ++r) {
                m_RowData[size_t(r)].resize(size_t(n));
                for (int c = old; c < n; ++c)
                    m_RowData[size_t(r)][size_t(c)] = NewCell(r, c);
            }
        }
        m_nCols = n;
    } catch (const std::exception& e) {
        // Out of memory: the count stays where every row has its cells.
        m_nCols = std::min(old, n);
        m_arColWidths.resize(size_t(m_nCols));
        // Some rows may already be longer than others. Growing from 4 to 8 columns and failing at
        // row 20 brings each row back to 4, so the grid stays rectangular.
        for (Row& row : m_RowData)
            row.resize(size_t(m_nCols));
        MessageBoxStr(e.what());
        MarkModified(true);
        ResetScrollBars();
        Refresh();
        return false;
    }
    MarkModified(true);
    ResetScrollBars();
    Refresh();
    return true;
}

namespace {

// Makes a cell fixed or no longer fixed in one direction (`flag` is
// GVIS_FIXEDROW or GVIS_FIXEDCOL). A cell still fixed the other way stays
// fixed; one fixed no more gets the default colours back.
void RefixCell(CGridCellBase* cell, bool fixed, bool fixedOtherWay, uint32_t flag)
{
    // The selected flag goes as well, because both callers have just emptied the selection map and
    // the two must agree. Example: cell (0, 0) with one fixed row and one fixed column loses only
    // GVIS_FIXEDROW when the fixed rows go to 0.
    uint32_t s = cell->GetState() & ~GVIS_SELECTED;
    if (fixed) {
        s |= GVIS_FIXED | flag;
    } else if (fixedOtherWay) {
        s &= ~flag;
    } else {
        s &= ~(GVIS_FIXED | flag);
        cell->SetTextClr(CLR_DEFAULT);
        cell->SetBackClr(CLR_DEFAULT);
    }
    cell->SetState(s);
}

} // namespace

// Asking for more fixed rows than there are adds the missing ones. Selection and focus are
// dropped, as cells may turn into headings. In virtual mode only the number changes, since
// VirtualCell derives the flags from it.
bool CGridCtrl::SetFixedRowCount(int n)
{
    if (n < 0)
        return false;
    if (n == m_nFixedRows)
        return true;
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    SetFocusCell(-1, -1);
    if (n > m_nRows && !SetRowCount(n))
        return false;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            // Only rows that change sides are touched: going from 1 to 3 refixes rows 1 and 2. The
            // old count is needed for this test, so it is replaced only after the loop.
            bool was = r < m_nFixedRows, now = r < n;
            if (was == now)
                continue;
            for (int c = 0; c < m_nCols; ++c) {
                if (CGridCellBase* cell = FindCell(r, c))
                    RefixCell(cell, now, c < m_nFixedCols, GVIS_FIXEDROW);
            }
        }
    }
    m_nFixedRows = n;
    m_bTopLeftValid = false;
    Refresh();
    return true;
}

// The counterpart of SetFixedRowCount for columns; rows keep their fixed state, which RefixCell
// takes into account through the current number of fixed rows.
bool CGridCtrl::SetFixedColumnCount(int n)
{
    if (n < 0)
        return false;
    if (n == m_nFixedCols)
        return true;
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    SetFocusCell(-1, -1);
    if (n > m_nCols && !SetColumnCount(n))
        return false;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            for (int c = 0; c < m_nCols; ++c) {
                bool was = c < m_nFixedCols, now = c < n;
                if (was == now)
                    continue;
                if (CGridCellBase* cell = FindCell(r, c))
                    RefixCell(cell, now, r < m_nFixedRows, GVIS_FIXEDCOL);
            }
        }
    }
    m_nFixedCols = n;
    m_bTopLeftValid = false;
    Refresh();
    return true;
}

// A negative position appends. One inside the fixed rows, or at or past the row count, is refused
// with -1; otherwise the new row's index is returned.
int CGridCtrl::InsertRowAt(const std::string& heading, int before)
{
    if (before >= 0 && (before < m_nFixedRows || before >= m_nRows))
        return -1;
    m_bTopLeftValid = false;
    // Done before rows shift, because the selection map identifies cells by row and column.
    ResetSelectedRange();
    if (m_nCols < 1)
        SetColumnCount(1);
    int at = before < 0 ? m_nRows : before;
    m_arRowHeights.insert(m_arRowHeights.begin() + at, m_cellFixedRowDef->GetHeight());
    if (!m_bVirtualMode)
        m_RowData.insert(m_RowData.begin() + at, Row(size_t(m_nCols)));
    m_nRows++;
    if (!m_bVirtualMode) {
        for (int c = 0; c < m_nCols; ++c)
            m_RowData[size_t(at)][size_t(c)] = NewCell(at, c);
        // The cells below have moved down by one and must learn their new row.
        for (int r = at + 1; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if (CGridCellBase* cell = FindCell(r, c))
                    cell->SetCoords(r, c);
    }
    // The heading goes into column 0, and the row takes the height that this cell needs.
    if (!heading.empty()) {
        SetCellText(at, 0, heading);
        if (CGridCellBase* cell = FindCell(at, 0)) {
            std::unique_ptr<CMemoryDC> dc = MeasureDC();
            m_arRowHeights[size_t(at)] = cell->GetCellExtent(dc.get()).cy;
        }
    }
    // The focus stays on the same cell: at row 5, an insertion at 3 moves it to row 6.
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.row >= at)
        m_idCurrentCell.row++;
    ResetScrollBars();
    MarkModified(true);
    return at;
}

bool CGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return false;
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        // The cells go while the row still counts, so that DestroyCell can clear their selection
        // entries.
        for (int c = 0; c < m_nCols; ++c)
            DestroyCell(row, c);
        m_RowData.erase(m_RowData.begin() + row);
    }
    m_arRowHeights.erase(m_arRowHeights.begin() + row);
    m_nRows--;
    if (row < m_nFixedRows)
        m_nFixedRows--;
    // A focus in the deleted row is simply forgotten; one further down moves up with its cell.
    if (m_idCurrentCell.row == row)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row > row)
        m_idCurrentCell.row--;
    if (!m_bVirtualMode)
        for (int r = row; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if (CGridCellBase* cell = FindCell(r, c))
                    cell->SetCoords(r, c);
    m_bTopLeftValid = false;
    ResetScrollBars();
    MarkModified(true);
    return true;
}

bool CGridCtrl::DeleteNonFixedRows()
{
    ResetSelectedRange();
    // Going from the last row upwards keeps the remaining indexes valid and leaves no rows below
    // to renumber.
    for (int r = m_nRows - 1; r >= m_nFixedRows; --r)
        DeleteRow(r);
    return true;
}

// The cells are destroyed before the counts become 0, since DestroyCell checks against them.
// Afterwards the grid has no rows or columns, fixed ones included.
bool CGridCtrl::DeleteAllCells()
{
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    m_arRowHeights.clear();
    m_arColWidths.clear();
    if (!m_bVirtualMode) {
        for (int r = 0; r < int(m_RowData.size()); ++r)
            for (int c = 0; c < int(m_RowData[size_t(r)].size()); ++c)
                DestroyCell(r, c);
        m_RowData.clear();
    }
    m_idCurrentCell = CCellID();
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    m_bTopLeftValid = false;
    ResetScrollBars();
    MarkModified(true);
    return true;
}

void CGridCtrl::SetVirtualMode(bool on)
{
    // Emptied in the old mode first, because real cells are freed only while virtual mode is off.
    // The counts are 0 afterwards, so the caller has to set rows and columns again.
    DeleteAllCells();
    m_bVirtualMode = on;
}

// Builds a cell on demand from the matching default, the grid's selection and focus, and the
// program's answer. The one static cell is shared by all grids and overwritten at each lookup: a
// pointer must not be kept past the next one, and changes made through it are lost.
CGridCellBase* CGridCtrl::VirtualCell(int row, int col) const
{
    static CellDescription s_item;
    static CGridCell s_cell;
    s_item = CellDescription();
    s_item.row = row;
    s_item.col = col;
    s_item.mask = GVIF_ALL;
    bool fixedRow = row < m_nFixedRows, fixedCol = col < m_nFixedCols;
    CGridDefaultCell* def = DefaultCellFor(fixedRow, fixedCol);
    s_item.nState = 0;
    s_item.nFormat = def->GetFormat();
    s_item.iImage = def->GetImage();
    s_item.crBkClr = def->GetBackClr();
    s_item.crFgClr = def->GetTextClr();
    s_item.lParam = def->GetData();
    if (def->GetFont())
        s_item.lfFont = *def->GetFont();
    s_item.nMargin = def->GetMargin();
    if (m_SelectedCellMap.count(CellKey(row, col)))
        s_item.nState |= GVIS_SELECTED;
    if (fixedRow)
        s_item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
    if (fixedCol)
        s_item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (m_idCurrentCell == CCellID(row, col))
        s_item.nState |= GVIS_FOCUSED;
    auto* self = const_cast<CGridCtrl*>(this);
    // The callback takes precedence over the notification. If nobody answers, the defaults filled
    // in above stand.
    if (m_pfnCallback) {
        m_pfnCallback(&s_item, m_lParam);
    } else {
        GridDisplayRequest req;
        req.item = s_item;
        self->RequestDisplayInfo(&req);
        s_item = req.item;
    }
    s_cell.SetState(s_item.nState);
    s_cell.SetImage(s_item.iImage);
    s_cell.SetFormat(s_item.nFormat);
    s_cell.SetData(s_item.lParam);
    s_cell.SetTextClr(s_item.crFgClr);
    s_cell.SetBackClr(s_item.crBkClr);
    s_cell.SetFont(&s_item.lfFont);
    s_cell.SetMargin(s_item.nMargin);
    s_cell.SetText(s_item.strText);
    s_cell.SetGrid(self);
    return &s_cell;
}

// Null for a position outside the grid or a slot left empty. In virtual mode each call asks the
// program again.
CGridCellBase* CGridCtrl::FindCell(int row, int col) const
{
    if (!IsValid(row, col))
        return nullptr;
    if (m_bVirtualMode)
        return VirtualCell(row, col);
    if (row >= int(m_RowData.size()) || col >= int(m_RowData[size_t(row)].size()))
        return nullptr;
    return m_RowData[size_t(row)][size_t(col)].get();
}

// Refused in virtual mode, where the text belongs to the program. Changing a text in the sorted
// column also removes the sort mark, through MarkModified.
bool CGridCtrl::SetCellText(int row, int col, const std::string& text)
{
    if (m_bVirtualMode)
        return false;
    CGridCellBase* cell = FindCell(row, col);
    if (!cell)
        return false;
    cell->SetText(text);
    MarkModified(true, row, col);
    return true;
}

std::string CGridCtrl::GetCellText(int row, int col) const
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetText() : std::string();
}

bool CGridCtrl::SetCellData(int row, int col, intptr_t data)
{
    if (m_bVirtualMode)
        return false;
    CGridCellBase* cell = FindCell(row, col);
    if (!cell)
        return false;
    cell->SetData(data);
    MarkModified(true, row, col);
    return true;
}

intptr_t CGridCtrl::GetCellData(int row, int col) const
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetData() : 0;
}

// Keeps the selection map in step with the GVIS_SELECTED flag; a state written straight into a
// cell would bypass it. In virtual mode the map alone holds the selection, so it is updated
// although the result is false.
bool CGridCtrl::SetCellStateInternal(int row, int col, uint32_t state)
{
    if (!IsValid(row, col))
        return false;
    const uint32_t key = CellKey(row, col);
    const bool inMap = m_SelectedCellMap.count(key) != 0;
    if (!inMap && (state & GVIS_SELECTED))
        m_SelectedCellMap[key] = CCellID(row, col);
    else if (inMap && !(state & GVIS_SELECTED))
        m_SelectedCellMap.erase(key);
    if (m_bVirtualMode)
        return false;
    CGridCellBase* cell = FindCell(row, col);
    if (!cell)
        return false;
    cell->SetState(state);
    return true;
}

bool CGridCtrl::SetCellState(int row, int col, uint32_t state)
{
    return SetCellStateInternal(row, col, state);
}

uint32_t CGridCtrl::GetCellState(int row, int col) const
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetState() : 0;
}

// Generates the setters for the attributes. They refuse virtual mode and, unlike those for text
// and data, do not mark anything as modified.
#define QUARN_GRID_SETTER(Name, Type, Call)                    \
    bool CGridCtrl::Name(int row, int col, Type value)         \
    {                                                          \
        if (m_bVirtualMode)                                    \
            return false;                                      \
        CGridCellBase* cell = FindCell(row, col);               \
        if (!cell)                                             \
            return false;                                      \
        cell->Call(value);                                     \
        return true;                                           \
    }
QUARN_GRID_SETTER(SetCellFormat, uint32_t, SetFormat)
QUARN_GRID_SETTER(SetCellImage, int, SetImage)
QUARN_GRID_SETTER(SetCellBackColor, COLORREF, SetBackClr)
QUARN_GRID_SETTER(SetCellTextColor, COLORREF, SetTextClr)
QUARN_GRID_SETTER(SetCellFont, const LOGFONT*, SetFont)
#undef QUARN_GRID_SETTER

uint32_t CGridCtrl::GetCellFormat(int row, int col) const
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetFormat() : 0;
}

// CLR_DEFAULT when the cell has no colour of its own; the default is not looked up here. Outside
// the grid the result is 0.
COLORREF CGridCtrl::GetCellBackColor(int row, int col) const
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetBackClr() : 0;
}

COLORREF CGridCtrl::GetCellTextColor(int row, int col) const
{
    CGridCellBase* cell = FindCell(row, col);
    return cell ? cell->GetTextClr() : 0;
}

// The caller gives row, column and mask; only the fields named in the mask are written and the
// others keep their content.
bool CGridCtrl::GetCellInfo(CellDescription& item)
{
    CGridCellBase* cell = FindCell(item.row, item.col);
    if (!cell)
        return false;
    if (item.mask & GVIF_TEXT) item.strText = cell->GetText();
    if (item.mask & GVIF_IMAGE) item.iImage = cell->GetImage();
    if (item.mask & GVIF_PARAM) item.lParam = cell->GetData();
    if (item.mask & GVIF_STATE) item.nState = cell->GetState();
    if (item.mask & GVIF_BKCLR) item.crBkClr = cell->GetBackClr();
    if (item.mask & GVIF_FGCLR) item.crFgClr = cell->GetTextClr();
    if (item.mask & GVIF_FORMAT) item.nFormat = cell->GetFormat();
    if ((item.mask & GVIF_FONT) && cell->GetFont()) item.lfFont = *cell->GetFont();
    if (item.mask & GVIF_MARGIN) item.nMargin = cell->GetMargin();
    return true;
}

// An owner set explicitly wins; otherwise the nearest ancestor widget that implements the
// interface receives the notifications.
IGridNotifySink* CGridCtrl::Receiver() const
{
    if (m_pOwner)
        return m_pOwner;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sink = dynamic_cast<IGridNotifySink*>(w))
            return sink;
    return nullptr;
}

// Stamps the header with the sender and its id, then returns the receiver's answer, or 0 when
// there is no receiver.
long CGridCtrl::SendNotify(NMHDR* header)
{
    IGridNotifySink* sink = Receiver();
    if (!sink)
        return 0;
    header->hwndFrom = this;
    header->idFrom = m_nID;
    return sink->OnGridNotify(header);
}

long CGridCtrl::NotifyParent(int row, int col, int code)
{
    GridNotification n;
    n.hdr.code = code;
    n.iRow = row;
    n.iColumn = col;
    return SendNotify(&n.hdr);
}

// The request works both ways: the receiver writes its answer into the item and the caller reads
// it from there after the call.
long CGridCtrl::RequestDisplayInfo(GridDisplayRequest* request)
{
    request->hdr.code = GVN_GETDISPINFO;
    return SendNotify(&request->hdr);
}

// A null range is sent as a default-constructed one.
long CGridCtrl::SendCacheHint(const CCellRange* range)
{
    GridCacheHint hint;
    hint.hdr.code = GVN_ODCACHEHINT;
    hint.range = range ? *range : CCellRange();
    return SendNotify(&hint.hdr);
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* header)
{
    if (header->code != GVN_ENDLABELEDIT || header->idFrom != IDC_INPLACE_CONTROL)
        return;
    // The receiver gets only the header's address, so hdr has to stay the first member of the
    // request for this cast to work.
    auto* rec = reinterpret_cast<GridDisplayRequest*>(header);
    UpdateModifiers(QGuiApplication::keyboardModifiers());
    // The text is handed over for the cell it was typed in before any key moves the focus
    // elsewhere.
    OnEndEditCell(rec->item.row, rec->item.col, rec->item.strText);
    const unsigned key = unsigned(rec->item.lParam);
    // Tab and the keys from Page Up to the down arrow carry on editing: the key first moves the
    // focus, then an editor opens on the new current cell and, given the same key, selects its
    // whole text.
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        OnKeyDown(key);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
    }
}

void CGridCtrl::OnSysColorChange()
{
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
    // Only colours still equal to the remembered system colour are replaced, so one chosen by the
    // program survives. The remembered values are renewed after these comparisons, never before.
    for (CGridDefaultCell* c : {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()}) {
        if (c->GetTextClr() == m_crWindowText)
            c->SetTextClr(text);
        if (c->GetBackClr() == m_crWindowColour)
            c->SetBackClr(window);
    }
    if (m_crGridBkColour == m_crShadow)
        m_crGridBkColour = GetSysColor(COLOR_3DSHADOW);
    m_crWindowText = text;
    m_crWindowColour = window;
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crShadow = GetSysColor(COLOR_3DSHADOW);
}

// Null without a running application; GetTextExtent then falls back on the default cell's size.
std::unique_ptr<CMemoryDC> CGridCtrl::MeasureDC() const
{
    if (!QGuiApplication::instance())
        return nullptr;
    return std::make_unique<CMemoryDC>(1, 1);
}

// With a row and a column it marks one cell; without them it sets the state of the whole grid.
void CGridCtrl::MarkModified(bool modified, int row, int col)
{
    // A change in the sorted column, or one not tied to a column, means that the order may no
    // longer hold, so the sort mark is removed.
    if (col < 0 || col == m_nSortColumn)
        m_nSortColumn = -1;
    if (row >= 0 && col >= 0) {
        if (CGridCellBase* cell = m_bVirtualMode ? nullptr : FindCell(row, col)) {
            uint32_t s = cell->GetState();
            cell->SetState(modified ? (s | GVIS_MODIFIED) : (s & ~GVIS_MODIFIED));
        }
        // A modified cell makes the grid modified, but clearing a single cell does not clear the
        // grid, as others may still be changed.
        if (modified)
            m_bModified = true;
    } else {
        m_bModified = modified;
    }
    // Once the grid counts as unmodified no cell may keep the flag, so they are all cleared.
    // Virtual mode has no stored cells to clear.
    if (!m_bModified && !m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if (CGridCellBase* cell = FindCell(r, c))
                    cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
    }
}
