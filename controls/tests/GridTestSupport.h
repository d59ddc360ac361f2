#pragma once
// What the grid tests share: one QApplication, a parent widget recording
// the grid's notifications, and a small font so that sizes are the same
// everywhere.
#include "controls/GridCtrl.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "controls_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

inline LOGFONT TestLogFont()
{
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName("DejaVu Sans");
    return lf;
}

struct Notice {
    int code;
    int row;
    int col;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// A parent that records every notification and answers with answer(code).
class RecordingParent : public QWidget, public IGridNotifySink {
public:
    RecordingParent() { resize(400, 300); }
    long OnGridNotify(NMHDR* header) override
    {
        Notice n {header->code, -1, -1};
        if (header->code != GVN_GETDISPINFO && header->code != GVN_ODCACHEHINT) {
            auto* g = reinterpret_cast<GridNotification*>(header);
            n.row = g->iRow;
            n.col = g->iColumn;
        }
        if (header->code == GVN_ODCACHEHINT)
            hints.push_back(reinterpret_cast<GridCacheHint*>(header)->range);
        notices.push_back(n);
        return answer ? answer(header->code) : 0;
    }
    void OnGridCommand(CGridCtrl&, int id, int code) override { commands.push_back({id, code}); }
    std::vector<Notice> Codes(int code) const
    {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (n.code == code)
                out.push_back(n);
        return out;
    }

    std::vector<Notice> notices;
    std::vector<CCellRange> hints;
    std::vector<std::pair<int, int>> commands;
    std::function<long(int)> answer;
};

// A grid of rows x cols with 1 heading row and column, every column 50
// pixels wide and every row 20 high, in a shown 400x300 parent.
class GridFixture {
public:
    explicit GridFixture(int rows = 6, int cols = 5, int fixedRows = 1, int fixedCols = 1)
    {
        EnsureApp();
        parent = std::make_unique<RecordingParent>();
        grid = new CGridCtrl(rows, cols, fixedRows, fixedCols, parent.get());
        grid->SetDlgCtrlID(1001);
        LOGFONT lf = TestLogFont();
        grid->SetGridFont(lf);
        grid->setFrameShape(QFrame::NoFrame);
        grid->setGeometry(0, 0, 400, 300);
        for (int c = 0; c < cols; ++c)
            grid->SetColWidth(c, 50);
        for (int r = 0; r < rows; ++r)
            grid->SetRowHeight(r, 20);
        parent->show();
        grid->setFocus();
    }
    // Centre of a cell in viewport coordinates.
    QPoint Centre(int row, int col)
    {
        CRect r;
        grid->GetCellRect(row, col, r);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Fill()
    {
        for (int r = 0; r < grid->GetRowCount(); ++r)
            for (int c = 0; c < grid->GetColumnCount(); ++c)
                grid->SetCellText(r, c, std::string(1, char('a' + c)) + std::to_string(r));
    }

    std::unique_ptr<RecordingParent> parent;
    CGridCtrl* grid;
};
