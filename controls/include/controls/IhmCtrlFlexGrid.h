#pragma once
// Typed table control of the parameter pages: a current cell and a
// selection addressed by row and column, cell texts and colours, selection
// colours, column widths and row heights in twips, the cell under the mouse,
// a click event and a selection-changed event. It stands on the program's
// grid control.
#include "controls/GridCtrl.h"

#include <string>

class CIhmCtrlFlexGrid : public CGridCtrl, private IGridNotifySink {
public:
    explicit CIhmCtrlFlexGrid(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0,
        QWidget* parent = nullptr);

    std::string GetText() const;
    void SetText(const std::string& text);
    // Headings joined by "|"; a leading "^" centres a heading. Sets the
    // number of columns and the texts of row 0.
    void SetFormatString(const std::string& format);
    long GetRows() const { return GetRowCount(); }
    void SetRows(long n) { SetRowCount(int(n)); }
    long GetCols() const { return GetColumnCount(); }
    void SetCols(long n) { SetColumnCount(int(n)); }
    // The current cell; setting it collapses the selection onto it.
    long GetRow() const { return m_nRow; }
    void SetRow(long row);
    long GetCol() const { return m_nCol; }
    void SetCol(long col);
    // The selection's other corner.
    long GetRowSel() const { return m_nRowSel; }
    void SetRowSel(long row);
    long GetColSel() const { return m_nColSel; }
    void SetColSel(long col);
    void SetBackColorSel(long c) { m_crBackSel = COLORREF(c); update(); }
    long GetBackColorSel() const { return long(m_crBackSel); }
    void SetForeColorSel(long c) { m_crForeSel = COLORREF(c); update(); }
    long GetForeColorSel() const { return long(m_crForeSel); }
    // Selection highlight: 0 none, 1 always, 2 while focused.
    long GetProp24() const { return m_nProp24; }
    void SetProp24(long v) { m_nProp24 = v; viewport()->update(); }
    long GetMouseRow() const { return m_nMouseRow; }
    long GetMouseCol() const { return m_nMouseCol; }
    long GetProp29() const { return m_nProp29; }
    long GetProp30() const { return m_nProp30; }
    // 1: cell properties apply to the whole selection, 0: the current cell.
    void SetFillStyle(long v) { m_nFillStyle = v; }
    // The current cell's background, the default colour resolved.
    long GetCellBackColor() const;
    void SetCellBackColor(long c);
    void SetCellForeColor(long c);
    void SetCellAlignment(short a);
    std::string GetTextArray(long index) const;
    void SetTextArray(long index, const std::string& text);
    long GetColWidth(long col) const;   // twips
    void SetColWidth(long col, long twips);
    long GetRowHeight(long row) const;  // twips
    std::string GetTextMatrix(long row, long col) const { return GetCellText(int(row), int(col)); }
    void SetTextMatrix(long row, long col, const std::string& text) { SetCellText(int(row), int(col), text); }
    // Adds a row (cells separated by tabs) before position, at the end for -1.
    void AddItem(const std::string& text, long position = -1);

    // The cells hold codes of the module's screen character set: the display
    // font draws each code as the character the screen shows.
    void UseDisplayFont();

    // Screen pixels per inch across and down.
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;

    // The click (-600) and selection-changed (69) events.
    virtual void OnClickEvent() {}
    virtual void OnSelChangeEvent() {}

    COLORREF GetSelectionBackColour() const override { return m_crBackSel; }
    COLORREF GetSelectionTextColour() const override { return m_crForeSel; }
    bool IsSelectionShown() const override { return m_nProp24 == 1 || (m_nProp24 == 2 && hasFocus()); }

    // Sends WM_NOTIFY with the control id and code to the parent.
    long NotifyOwner(int code);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void PutSelection();
    long OnGridNotify(NMHDR* header) override;
    IGridNotifySink* ParentSink() const;

    long m_nProp29 = 0;
    long m_nProp30 = 0;

private:
    template <class F> void ForCells(F f);
    void UpdateMouseCell(QPoint p);

    long m_nRow = 0;
    long m_nCol = 0;
    long m_nRowSel = 0;
    long m_nColSel = 0;
    COLORREF m_crBackSel = 0x800000;
    COLORREF m_crForeSel = 0xFFFFFF;
    long m_nProp24 = 1;
    long m_nMouseRow = -1;
    long m_nMouseCol = -1;
    long m_nFillStyle = 0;
};

// Column 0 keeps its width; the other columns share the rest of the client
// width. Nothing with fewer than 2 columns.
void FitFlexGridColumns(CIhmCtrlFlexGrid& grid);
// Shrinks the control of id in the dialog (the grid itself when the dialog
// holds none) to the height of all its rows plus 6 pixels, never growing it.
void FitFlexGridHeight(CIhmCtrlFlexGrid& grid, QWidget* dialog, int id);
