#pragma once
// Themed list in report view with its themed header. Each cell is drawn by
// the list itself: selected rows in the highlight colours, and, for the
// lists that ask for it, the first column on the panel colour.
#include "controls/IhmCtrlHeader.h"

#include <QTreeWidget>

#include <string>

class CIhmCtrlList final : public QTreeWidget {
public:
    static constexpr int MAX_TEXT = 256;

    explicit CIhmCtrlList(QWidget* parent = nullptr);

    // Owner-drawn items and header; a scale above 1 gives the list a larger
    // font. Nothing when the list shows no header.
    void InitOwnerDraw(int scale);
    // Item height: the font's character height + external leading + 1.
    int MeasureItem() const;
    CIhmCtrlHeader* GetHeader() const { return m_pHeader; }

    // Public on purpose: the one page that highlights the first column
    // turns it on right after InitOwnerDraw.
    bool m_bFirstColumnHighlight = false;

private:
    std::string m_strText;
    CIhmCtrlHeader* m_pHeader = nullptr;
};
