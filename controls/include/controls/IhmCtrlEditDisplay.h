#pragma once
// Editor of the module's text screen: one cell per character. Text is typed
// through the display character set; fields are placed, moved by dragging
// whole zones and deleted. The caret passes over a field as a whole.
#include "controls/IhmCtrlFlexGrid.h"
#include "controls/IhmDisplayZone.h"

#include <QTimer>

class CIhmCtrlEditDisplay : public CIhmCtrlFlexGrid {
public:
    static constexpr COLORREF CELL_BACK = 0xC8C8C8;
    static constexpr COLORREF CELL_TEXT = 0x000080;
    static constexpr COLORREF FIELD_MODIFIABLE = 0x008000;
    static constexpr COLORREF FIELD_FIXED = 0x0000FF;

    CIhmCtrlEditDisplay(int rows, int cols, QWidget* parent = nullptr);

    // Sets the cells up (widths, colours, blanks), an empty screen and the
    // blink timer. Call once the control has its size.
    void PreSubclassWindow();

    // Puts Col/Row and ColSel/RowSel (only those that changed) and
    // remembers the selection.
    void SelectCells(int col1, int row1, int col2, int row2);
    // The selection as a normalised rectangle of at least one cell.
    CRect GetSelection() const;
    // Starts dragging a zone brought from outside the editor (a page's
    // list), held by the cell (grabCol, grabRow) of the zone: the mouse
    // then places it where it is released over the editor.
    void BeginDrag(const SIhmDisplayZone& zone, int grabCol, int grabRow);
    bool AddField(SIhmDisplayZone zone);
    void ClearScreen();
    void SetSelectionModifiable(bool on);
    // 0 or 1 when all modifiable fields of the selection agree, else 2.
    int GetSelectionModifiable() const;
    void RewriteCells(const CRect& r);
    void RewriteCells() { RewriteCells(GridRect()); }
    // The whole screen drawn again from its zone: the cells' colours, the
    // fields' own, and the characters.
    void RedrawScreen()
    {
        DrawZone(m_screen);
        RewriteCells();
    }

    const SIhmDisplayZone& GetScreenZone() const { return m_screen; }
    SIhmDisplayZone& ScreenZone() { return m_screen; }
    bool IsDragging() const { return m_bDragging; }
    // The cursor shape the drag shows: arrow over a good place, "no" else.
    Qt::CursorShape GetDragCursor() const { return m_cursor; }

    void OnChar(unsigned ch) override;
    void OnKeyDown(unsigned key) override;
    void OnLButtonDown(CPoint point) override;
    void OnMouseMove(CPoint point, bool leftDown) override;
    void OnLButtonUp(CPoint point) override;
    void OnSelChangeEvent() override;
    void OnBlinkTimer();

    // Whether the editor has the keyboard focus; tests may stand in for it.
    virtual bool HasEditorFocus() const { return hasFocus(); }

private:
    CRect GridRect() const { return CRect(0, 0, GetColumnCount(), GetRowCount()); }
    CRect Widened(CRect r) const;
    void SelectRect(const CRect& r);
    void ColourRect(const CRect& r, COLORREF text, COLORREF back);
    void DrawZone(const SIhmDisplayZone& zone);
    void StepBack();
    void DeleteSelection();
    void RestorePreDrag();
    CCellID CellAt(CPoint point);

    bool m_bDragging = false;
    SIhmDisplayZone m_dragged;
    SIhmDisplayZone m_screen;
    SIhmDisplayZone m_saved;
    CPoint m_grab;
    CPoint m_dragOrigin;        // where the dragged zone was cut from
    bool m_bFromOutside = false; // the dragged zone came from outside the screen (BeginDrag)
    int m_sel[4] = {0, 0, 0, 0};   // first column, first row, last column, last row
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    QTimer m_timer;
};
