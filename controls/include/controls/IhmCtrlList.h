#pragma once
// Themed list in report view with its themed header. Each cell is drawn by
// the list itself: selected rows in the highlight colours, and, for the
// lists that ask for it, the first column on the panel colour and grid
// lines between the rows and the columns.
#include "controls/IhmCtrlHeader.h"

#include "gdi/Dc.h"

#include <QTreeWidget>

#include <functional>
#include <string>

class CIhmCtrlList : public QTreeWidget {
public:
    static constexpr int MAX_TEXT = 256;

    explicit CIhmCtrlList(QWidget* parent = nullptr);

    // Owner-drawn items and header; a scale above 1 gives the list a larger
    // font. Nothing when the list shows no header.
    void InitOwnerDraw(int scale);
    // Item height: the font's character height + external leading + 1.
    int MeasureItem() const;
    CIhmCtrlHeader* GetHeader() const { return m_pHeader; }
    // The last column as wide as its widest text (or its heading), and at
    // least as the rest of the list beside the other columns.
    void FitLastColumn();

    // Grid lines: a line in the 3-D face colour along the bottom of every
    // row and along the right edge of every column, over whatever the
    // cells draw. Off at creation.
    void SetGridLines(bool on);
    bool HasGridLines() const { return m_bGridLines; }

    // The text of an owner-drawn cell, drawn in its zone with the cell's
    // colours and the list's font selected: the item's text, in
    // Windows-1252. A list whose texts carry marks of their own draws
    // them here.
    virtual void DrawItemText(CDC& dc, const CRect& zone, const QModelIndex& index) const;
    // The width the cell's text takes so drawn; -1 (the text's own width
    // in the list's font) unless the list draws it otherwise.
    virtual int ItemTextWidth(const QModelIndex& index) const;

    // Public on purpose: the one page that highlights the first column
    // turns it on right after InitOwnerDraw.
    bool m_bFirstColumnHighlight = false;

protected:
    // What measure gives, measured on a device context with the font the
    // cells' texts are drawn in.
    static int MeasureText(const std::function<int(CDC&)>& measure);
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::string m_strText;
    CIhmCtrlHeader* m_pHeader = nullptr;
    bool m_bGridLines = false;
};
