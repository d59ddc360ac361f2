/*
 * Shows a scrolling table and turns keys and mouse actions into focus moves, selection, edits,
 * sorting and resizing. Qt's events arrive in the protected overrides and go on to the public
 * handlers, which work on shared state: the focus cell, the map of selected cells, the mouse mode
 * and the saved key modifiers. Owner code hears of events through an IGridNotifySink. Cells are
 * owned row by row through unique pointers, and four default cells fill in what a cell leaves
 * open. Headings and body share one numbering, with the fixed rows and columns first.
 */
#pragma once
// The grid control: rows and columns of cells, the first ones fixed as
// headings, with selection, keyboard and mouse handling, in-place editing,
// clipboard text, sorting, auto-sizing and printing. In virtual mode it
// keeps no cells and asks its owner for each one.
#include "controls/GridCell.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QPrinter;

class CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    using CellFactory = std::function<std::unique_ptr<CGridCellBase>()>;
    using CellCallback = std::function<bool(CellDescription*, intptr_t)>;
    // Negative, 0 or positive as a sorts before, with or after b.
    using CompareFunc = std::function<int(const CGridCellBase* a, const CGridCellBase* b, intptr_t user)>;

    explicit CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Window: control id, parent and owner of the notifications.
    bool Create(const CRect& rect, QWidget* parent, int id);
    void SetDlgCtrlID(int id) { m_nID = id; }
    int GetDlgCtrlID() const { return m_nID; }
    // Only the pointer is kept, so the owner has to outlive the grid or be replaced by null first.
    void SetOwner(IGridNotifySink* owner) { m_pOwner = owner; }

    // Counts.
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    bool SetRowCount(int n);
    bool SetColumnCount(int n);
    // The fixed rows are part of the total and are not added to it: 10 rows with 1 fixed leave
    // rows 1 to 9 as the body. Fixed columns count the same way.
    bool SetFixedRowCount(int n);
    bool SetFixedColumnCount(int n);
    int InsertRow(const std::string& heading, int before = -1) { return InsertRowAt(heading, before); }
    int InsertRowAt(const std::string& heading, int before = -1);
    bool DeleteRow(int row);
    bool DeleteNonFixedRows();
    bool DeleteAllCells();

    // Sizes.
    int GetRowHeight(int row) const;
    int GetColWidth(int col) const;
    bool SetRowHeight(int row, int height);
    bool SetColWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColWidth() const;
    int GetTotalHeight() const;
    int GetTotalWidth() const;
    bool AutoSizeColumn(int col, unsigned style = GVS_DEFAULT, bool resetScroll = true);
    bool AutoSizeRow(int row, bool resetScroll = true);
    CSize GetCellTextExtent(int row, int col, const std::string& text);
    const LOGFONT* GetCellFont(int row, int col);
    void SetAutoSizeStyle(unsigned style) { m_nAutoSizeColumnStyle = style; }
    unsigned GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }

    // Cells.
    CGridCellBase* FindCell(int row, int col) const;
    // Two flags give four combinations, one for each default cell: body, heading column, heading
    // row, and the corner where both meet.
    CGridDefaultCell* DefaultCellFor(bool fixedRow, bool fixedCol) const;
    bool IsValidCell(int row, int col) const { return IsValid(row, col); }
    // Counts headings as valid. With 5 rows, 0 to 4 pass and 5 and -1 fail; an empty grid has no
    // valid cell. Check this before indexing by row or column.
    bool IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    bool IsValid(const CCellID& c) const { return IsValid(c.row, c.col); }
    bool IsValid(const CCellRange& r) const;
    // Stores the factory and nothing more: cells that already exist keep their type, so set it
    // before the rows and columns are made.
    void SetDefaultCellType(CellFactory factory) { m_cellFactory = std::move(factory); }
    bool SetCellText(int row, int col, const std::string& text);
    std::string GetCellText(int row, int col) const;
    bool SetCellData(int row, int col, intptr_t data);
    intptr_t GetCellData(int row, int col) const;
    bool SetCellState(int row, int col, uint32_t state);
    uint32_t GetCellState(int row, int col) const;
    bool SetCellFormat(int row, int col, uint32_t format);
    uint32_t GetCellFormat(int row, int col) const;
    bool SetCellImage(int row, int col, int image);
    bool SetCellBackColor(int row, int col, COLORREF c);
    COLORREF GetCellBackColor(int row, int col) const;
    bool SetCellTextColor(int row, int col, COLORREF c);
    COLORREF GetCellTextColor(int row, int col) const;
    bool SetCellFont(int row, int col, const LOGFONT* font);
    // No row or column is passed, so the caller has to name the cell inside item before the call.
    bool GetCellInfo(CellDescription& item);
    // The user's edit path: vetoes, validation and modified marks.
    bool SetCellTextByUser(int row, int col, const std::string& text);

    // Virtual mode.
    void SetVirtualMode(bool on);
    bool GetVirtualMode() const { return m_bVirtualMode; }
    void SetCallbackFunc(CellCallback callback, intptr_t user) { m_pfnCallback = std::move(callback); m_lParam = user; }

    // Appearance and behaviour flags.
    void SetGridLines(int mode) { m_nGridLines = mode; Refresh(); }
    int GetGridLines() const { return m_nGridLines; }
    // Unlike SetGridLines, this setter and SetGridBkColor store the value without redrawing; call
    // Refresh to show the change at once.
    void SetGridLineColor(COLORREF c) { m_crGridLineColour = c; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridBkColor(COLORREF c) { m_crGridBkColour = c; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void SetEditable(bool on) { m_bEditable = on; }
    bool IsEditable() const { return m_bEditable; }
    void SetListMode(bool on) { m_bListMode = on; }
    bool GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(bool on) { m_bSingleRowSelection = on; }
    void SetSingleColSelection(bool on) { m_bSingleColSelection = on; }
    // Clears the selection under the old setting and again under the new one, so that no selected
    // cells carry over the change in either direction.
    void EnableSelection(bool on) { ResetSelectedRange(); m_bEnableSelection = on; ResetSelectedRange(); }
    bool IsSelectable() const { return m_bEnableSelection; }
    void SetFixedColumnSelection(bool on) { m_bFixedColumnSelection = on; }
    void SetFixedRowSelection(bool on) { m_bFixedRowSelection = on; }
    void SetHeaderSort(bool on) { m_bSortOnClick = on; }
    bool GetHeaderSort() const { return m_bSortOnClick; }
    void SetHandleTabKey(bool on) { m_bHandleTabKey = on; }
    void SetDoubleBuffering(bool on) { m_bDoubleBuffer = on; }
    void EnableTitleTips(bool on) { m_bTitleTips = on; }
    void SetTrackFocusCell(bool on) { m_bTrackFocusCell = on; }
    void SetFrameFocusCell(bool on) { m_bFrameFocus = on; }
    bool GetTrackFocusCell() const { return m_bTrackFocusCell; }
    bool GetFrameFocusCell() const { return m_bFrameFocus; }
    void SetColumnResize(bool on) { m_bAllowColumnResize = on; }
    void SetRowResize(bool on) { m_bAllowRowResize = on; }
    void EnableHiddenColUnhide(bool on) { m_bHiddenColUnhide = on; }
    void EnableHiddenRowUnhide(bool on) { m_bHiddenRowUnhide = on; }
    void EnableColumnHide(bool on) { m_bAllowColHide = on; }
    void EnableRowHide(bool on) { m_bAllowRowHide = on; }
    void SetWysiwygPrinting(bool on) { m_bWysiwygPrinting = on; }
    void SetShadedPrintOut(bool on) { m_bShadedPrintOut = on; }
    bool GetShadedPrintOut() const { return m_bShadedPrintOut; }
    // Replaces the pointer without freeing the former list; whoever made a list must keep it alive
    // while the grid uses it.
    void SetImageList(CImageList* list) { m_pImageList = list; }
    CImageList* GetImageList() const { return m_pImageList; }
    void SetMouseScrollLines(int lines) { m_nRowsPerWheelNotch = lines; }
    int GetMouseScrollLines() const { return m_nRowsPerWheelNotch; }
    bool GetModified() const { return m_bModified; }
    void SetGridFont(const LOGFONT& font);
    const LOGFONT* GetGridFont() const;

    // Focus and selection.
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(CCellID cell);
    CCellID SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }
    void SetSelectedRange(const CCellRange& range, bool forceRepaint = false, bool select = true);
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint = false, bool select = true);
    void SelectAllCells();
    void SelectColumns(CCellID cell, bool forceRedraw = false, bool select = true);
    void SelectRows(CCellID cell, bool forceRedraw = false, bool select = true);
    void SelectCells(CCellID cell, bool forceRedraw = false, bool select = true);
    void SelectToCell(CCellID cell);
    void ResetSelectedRange();
    // A CCellRange describes one rectangle, while the selection is a set of single cells that may
    // have gaps. Use IsCellSelected to ask about one cell.
    CCellRange GetSelectedRange() const { return SelectionExtent(); }
    CCellRange SelectionExtent() const;
    // Counts cells, not rows: two selected rows of three cells give 6.
    int GetSelectedCount() const { return int(m_SelectedCellMap.size()); }
    bool IsCellSelected(int row, int col) const;
    bool IsCellInSelection(int row, int col) const { return IsCellSelected(row, col); }
    bool IsCellEditable(int row, int col) const { return CanEditCell(row, col); }
    bool CanEditCell(int row, int col) const;
    bool IsCellEditing(int row, int col) const;

    // Clipboard.
    virtual void ClearSelectedText();
    // The caller owns the result. QClipboard::setMimeData takes ownership, so pass it release()
    // and not get().
    virtual std::unique_ptr<QMimeData> CopyTextFromGrid();
    virtual bool PasteTextToGrid(CCellID cell, const QMimeData* data, bool selectPasted = true);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    // Enable state of the edit commands (copy, cut, paste, select all).
    bool CanCopy() const { return GetSelectedCount() > 0; }
    // Needs an editable grid as well, since cutting removes text. It looks at the grid's flag and
    // not at single cells, so the selection may still hold read-only ones.
    bool CanCut() const { return IsEditable() && GetSelectedCount() > 0; }
    bool CanPaste() const;
    bool CanSelectAll() const { return IsSelectable(); }

    // Sorting.
    void SetSortColumn(int col);
    int GetSortColumn() const { return m_nSortColumn; }
    // Records the direction only; the rows keep their order until SortItems runs.
    void SetSortAscending(bool on) { m_bAscending = on; }
    bool GetSortAscending() const { return m_bAscending; }
    void SetCompareFunction(CompareFunc f) { m_pfnCompare = std::move(f); }
    bool SortItems(int col, bool ascending, intptr_t user = 0);
    bool SortItems(const CompareFunc& compare, int col, bool ascending, intptr_t user = 0, int low = 0, int high = -1);
    // Static and with the signature of CompareFunc, so it can be passed to SortItems directly,
    // without a grid object.
    static int CompareByText(const CGridCellBase* a, const CGridCellBase* b, intptr_t user);

    // Geometry.
    CCellID GetCellFromPoint(CPoint point, bool allowFixedCells = true);
    CCellID GetTopLeftNonFixedCell(bool forceRecalculation = false);
    CCellRange GetVisibleNonFixedCellRange(CRect* rect = nullptr, bool forceRecalculation = false);
    bool GetCellTopLeft(int row, int col, CPoint& origin);
    bool GetCellRect(int row, int col, CRect& rect);
    bool GetTextRect(int row, int col, CRect& rect);
    bool IsCellVisible(int row, int col);
    // One match is enough: with 1 fixed row and 1 fixed column, (0, 5) and (3, 0) are fixed and
    // (1, 1) is not. The range is not checked, and row -1 counts as fixed even with no fixed rows,
    // so use IsValid first.
    bool IsCellFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }
    CPoint PointInCell(int row, int col, CPoint point);
    bool OnColumnBorder(CPoint point) const;
    bool OnRowBorder(CPoint point) const;
    CRect GetClientRect() const;
    int GetScrollPos32(int bar) const;
    bool SetScrollPos32(int bar, int pos);
    int GetScrollMax(int bar) const { return bar == SB_HORZ ? m_nHScrollMax : m_nVScrollMax; }
    // Bit 0 horizontal bar shown, bit 1 vertical.
    unsigned GetScrollBarState() const { return m_nBarState; }
    void ResetScrollBars();
    void ScrollCellIntoView(int row, int col);
    void EnsureVisible(int row, int col) { ScrollCellIntoView(row, col); }

    // Colours of selected cells and whether selected cells show as such;
    // controls built on the grid may change them.
    virtual COLORREF GetSelectionBackColour() const { return GetSysColor(COLOR_HIGHLIGHT); }
    virtual COLORREF GetSelectionTextColour() const { return GetSysColor(COLOR_HIGHLIGHTTEXT); }
    virtual bool IsSelectionShown() const { return true; }

    // Redrawing.
    virtual bool RedrawCell(int row, int col, CDC* dc = nullptr);
    bool InvalidateCell(int row, int col);
    // Meant to bracket a run of changes: SetDrawing(false), the changes, then SetDrawing(true),
    // with resetScrollBars set when sizes or counts have changed. The state is one flag and not a
    // counter, so in nested pairs the inner SetDrawing(true) already switches drawing on again.
    void SetDrawing(bool allow, bool resetScrollBars = false);
    bool GetDrawing() const { return m_bAllowDraw; }
    void Refresh();
    // Draws the grid's area in dc's clip box: cells and grid lines.
    virtual void OnDraw(CDC* dc);

    // Editing.
    virtual void OnEditCell(int row, int col, CPoint point, unsigned ch);
    virtual void OnEndEditCell(int row, int col, const std::string& text);
    virtual bool ValidateEdit(int row, int col, const std::string& text);
    virtual void StopEditing();
    // The in-place editor's end-of-edit (code -106 from control id 8).
    void OnEndInPlaceEdit(NMHDR* header);
    void MarkModified(bool modified = true, int row = -1, int col = -1);
    void SetModified(bool modified = true, int row = -1, int col = -1) { MarkModified(modified, row, col); }
    void SetRowSelectMode(bool on);

    // Notifications.
    long NotifyParent(int row, int col, int code);
    long RequestDisplayInfo(GridDisplayRequest* request);
    long SendCacheHint(const CCellRange* range);

    // Message handlers, in their Windows form; the Qt events call them.
    virtual void OnHScroll(int code);
    virtual void OnVScroll(int code);
    virtual void OnKeyDown(unsigned key);
    virtual void OnChar(unsigned ch);
    virtual void OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    virtual void OnMouseMove(CPoint point, bool leftDown);
    virtual void OnLButtonDblClk(CPoint point);
    virtual void OnRButtonUp(CPoint point);
    virtual void OnMouseWheel(int delta);
    virtual void OnTimer();
    virtual void OnFixedRowClick(CCellID cell);
    virtual void OnFixedColumnClick(CCellID cell);
    void OnSysColorChange();
    int GetMouseMode() const { return m_MouseMode; }

    // Printing through the print steps; Print runs the whole loop.
    bool Print(QPrinter& printer);
    // The arguments come in the order of the fields m_nHeaderHeight to m_nGap, whose starting
    // values are 2, 2, 4, 4, 1, 1 and 1.
    void SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap);
    // The three steps share the page size, row and column fields, so they go in order:
    // OnBeginPrinting once, OnPrint for each page, OnEndPrinting once.
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    int GetPrintPageCount() const { return m_nNumPages; }
    // First rows (or columns) of each page: a page takes sizes while they
    // fit the limit; an item larger than the limit has a page of its own.
    static std::vector<int> PageStarts(const std::vector<int>& sizes, int first, int limit);
    int GetPrintPageMultiplier() const { return m_nPageMultiplier; }

    // The fixed system colours the grid keeps copies of.
    COLORREF GetWindowTextColour() const { return m_crWindowText; }
    COLORREF GetWindowColour() const { return m_crWindowColour; }

    // The numbers are written out and skip 5. GetMouseMode returns a plain int, so callers compare
    // it with these values; keep them when adding a mode.
    enum MouseMode {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL = 1,
        MOUSE_SELECT_COL = 2,
        MOUSE_SELECT_ROW = 3,
        MOUSE_SELECT_CELLS = 4,
        MOUSE_OVER_ROW_DIVIDE = 6,
        MOUSE_SIZING_ROW = 7,
        MOUSE_OVER_COL_DIVIDE = 8,
        MOUSE_SIZING_COL = 9,
        MOUSE_PREPARE_EDIT = 10,
    };

protected:
    // A grid built on this one may draw the text of a cell itself, in the
    // colours and font the cell has set in dc: true when it did.
    virtual bool DrawCellText(CDC* /*dc*/, int /*row*/, int /*col*/, const std::string& /*text*/,
                              const CRect& /*rect*/, uint32_t /*format*/)
    {
        return false;
    }
    // Gets the position, which the CellFactory does not, so override this when the type of a cell
    // depends on its row or column. The caller owns the new cell.
    virtual std::unique_ptr<CGridCellBase> NewCell(int row, int col);
    virtual void DestroyCell(int row, int col);
    virtual void PrintRowCells(int row, CDC* dc, int firstCol, int endCol, bool firstRow);
    virtual void PrintHeadingRows(CDC* dc);
    virtual void PrintPageHeader(CDC* dc, CPrintInfo* info);
    virtual void PrintPageFooter(CDC* dc, CPrintInfo* info);
    virtual void PrintHeadingColumns(CDC* dc);

    // Qt events.
    bool event(QEvent* e) override;
    // In a QAbstractScrollArea the paint, mouse and wheel events delivered here belong to the
    // viewport: a painter has to be opened on viewport(), and positions are relative to it.
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Qt calls this when a scroll bar's value changes, also when code sets the value, so setting a
    // bar from inside it can come back here.
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    // A font given to the widget goes to the four default cells.
    void changeEvent(QEvent* e) override;

    // Tests the modifiers saved by UpdateModifiers, not the keyboard at this moment, so an event
    // must store its own before it calls a handler.
    bool IsShiftDown() const { return m_keyModifiers & Qt::ShiftModifier; }
    bool IsCtrlDown() const { return m_keyModifiers & Qt::ControlModifier; }

private:
    // Friendship is not inherited: the code of CGridCellBase may use the private members, that of
    // CGridCell and further cell types may not.
    friend class CGridCellBase;
    using Row = std::vector<std::unique_ptr<CGridCellBase>>;

    // Packs a cell into one map key, row in the low 16 bits and column in the high ones: row 2,
    // column 3 gives 0x00030002. Each part holds 0 to 65535; higher bits are cut off, so row 65536
    // would get the key of row 0.
    static uint32_t CellKey(int row, int col) { return uint32_t(row & 0xFFFF) | (uint32_t(col & 0xFFFF) << 16); }
    CGridCellBase* VirtualCell(int row, int col) const;
    IGridNotifySink* Receiver() const;
    // Over a column divider (in the heading rows) or a row divider (in the
    // heading columns).
    bool OnBorder(CPoint point, bool column) const;
    long SendNotify(NMHDR* header);
    bool SetCellStateInternal(int row, int col, uint32_t state);
    void SelectedRangeCore(const CCellRange& range, bool forceRepaint, bool select);
    int ScrollTarget(int bar, int code);
    void ApplyScroll(int bar, int code);
    void ShowScrollBarIfChanged(int bar, bool show);
    void RecomputeScrollBars();
    void ResetTrackLine();
    void DrawCellAndLines(CDC* dc, int row, int col, const CRect& rect);
    void PasteAt(CCellID target);
    bool SortRows(const CompareFunc& compare, int col, bool ascending, intptr_t user, int low, int high);
    void SwapRows(int a, int b);
    std::unique_ptr<CMemoryDC> MeasureDC() const;
    void UpdateModifiers(Qt::KeyboardModifiers m) { m_keyModifiers = m; }

    // Colours.
    COLORREF m_crGridBkColour;
    COLORREF m_crGridLineColour = 0xC0C0C0;
    // This colour and the next three have no starting value here, so the constructor has to set
    // them before anything is drawn.
    COLORREF m_crWindowText;
    COLORREF m_crWindowColour;
    COLORREF m_cr3DFace;
    COLORREF m_crShadow;

    bool m_bVirtualMode = false;
    intptr_t m_lParam = 0;
    CellCallback m_pfnCallback;
    int m_nGridLines = GVL_BOTH;
    bool m_bEditable = true;
    bool m_bModified = false;
    bool m_bListMode = false;
    bool m_bSingleRowSelection = false;
    bool m_bSingleColSelection = false;
    bool m_bAllowDraw = true;
    bool m_bEnableSelection = true;
    bool m_bFixedColumnSelection = true;
    bool m_bFixedRowSelection = true;
    bool m_bSortOnClick = false;
    bool m_bHandleTabKey = true;
    bool m_bDoubleBuffer = true;
    bool m_bTitleTips = true;
    // Same bits as GetScrollBarState: 0 is no bar, 1 horizontal, 2 vertical, 3 both.
    unsigned m_nBarState = 0;
    bool m_bWysiwygPrinting = false;
    bool m_bHiddenColUnhide = true;
    bool m_bHiddenRowUnhide = true;
    bool m_bAllowColHide = true;
    bool m_bAllowRowHide = true;
    bool m_bTrackFocusCell = true;
    bool m_bFrameFocus = true;
    unsigned m_nAutoSizeColumnStyle = GVS_BOTH;

    int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
    // One entry per row here and per column below. Both must grow and shrink in step with the
    // counts, so that an index accepted by IsValid exists in them too.
    std::vector<int> m_arRowHeights;
    std::vector<int> m_arColWidths;
    int m_nVScrollMax = 0, m_nHScrollMax = 0;
    CellFactory m_cellFactory;
    std::unique_ptr<CGridDefaultCell> m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
    CImageList* m_pImageList = nullptr;
    // The cells sit behind unique pointers, so their addresses stay the same when rows move or the
    // vectors grow; a pointer from FindCell goes bad when its cell is deleted.
    std::vector<Row> m_RowData;

    int m_MouseMode = MOUSE_NOTHING;
    bool m_bLMouseButtonDown = false, m_bRMouseButtonDown = false;
    CPoint m_LeftClickDownPoint, m_LastMousePoint;
    CCellID m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell, m_idTopLeftCell;
    bool m_bTopLeftValid = false;
    QTimer m_timer;
    int m_nTimerInterval = 25;
    int m_nResizeCaptureRange = 3;
    bool m_bAllowRowResize = true, m_bAllowColumnResize = true;
    int m_nRowsPerWheelNotch = 3;
    // Keyed by CellKey and thus ordered by column first, then row: (5, 0) comes before (0, 1), as
    // 5 is less than 65536. Walking the map visits the cells column by column.
    std::map<uint32_t, CCellID> m_SelectedCellMap, m_PrevSelectedCellMap;
    bool m_bCapture = false;
    // The inverted tracking line of a divider drag: x (column) or y (row).
    std::optional<int> m_trackX, m_trackY;
    // Serves for both a row and a column; m_MouseMode tells which. -1 is no valid index and stands
    // for none.
    int m_nSizingIndex = -1;

    // Printing.
    std::optional<CFont> m_PrinterFont;
    CSize m_CharSize;
    int m_nPageHeight = 0;
    CSize m_LogicalPageSize, m_PaperSize;
    int m_nPageWidth = 0;
    int m_nPrintColumn = 0;
    int m_nCurrPrintRow = 0;
    int m_nPrintEndRow = 0;
    int m_nNumPages = 0;
    int m_nPageMultiplier = 1;
    int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
        m_nBottomMargin = 1, m_nGap = 1;

    bool m_bAscending = true;
    // -1 is no column, so the grid starts out unsorted.
    int m_nSortColumn = -1;
    // Empty until set. Calling an empty std::function throws std::bad_function_call, so test it
    // before use.
    CompareFunc m_pfnCompare;
    bool m_bShadedPrintOut = true;

    int m_nID = 0;
    IGridNotifySink* m_pOwner = nullptr;
    Qt::KeyboardModifiers m_keyModifiers;
    unsigned m_lastEndKey = 0;
};
