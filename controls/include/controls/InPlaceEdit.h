#pragma once
// The single-line editor a cell opens over itself. It ends on Tab, Return,
// Escape (which restores the text) or the loss of the focus, tells the grid
// with an end-of-edit notification carrying the text and the last key, and
// deletes itself.
#include <QLineEdit>

#include "gdi/Geometry.h"

#include <string>

class CGridCtrl;

class CInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    // first: 1 begun by the mouse, 13 Return, 8 Backspace, 9 or 32..40 keys
    // that select the whole text, any other character typed over it.
    CInPlaceEdit(CGridCtrl* grid, const CRect& rect, Qt::Alignment alignment, int id, int row, int col,
        const std::string& initialText, unsigned first);
    ~CInPlaceEdit() override;

    // Ends the edit now: the grid gets the notification, the editor goes.
    void EndEdit();
    // A character as the grid forwards it (Windows-1252 code or Unicode).
    void SendChar(unsigned ch);
    int Row() const { return m_nRow; }
    int Col() const { return m_nColumn; }
    unsigned LastKey() const { return m_nLastChar; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Widen();

    CGridCtrl* m_pGrid;
    int m_nID;
    int m_nRow;
    int m_nColumn;
    std::string m_sInitText;
    unsigned m_nLastChar = 0;
    bool m_bEnded = false;
    CRect m_Rect;
};
