#pragma once
// Truth-table grid: a click on a white cell of the last column (never
// column 0) toggles it between "0" and "1" while toggling is enabled.
#include "controls/IhmCtrlFlexGrid.h"

class CIhmCtrlEditGrid final : public CIhmCtrlFlexGrid {
public:
    CIhmCtrlEditGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    // Current cell (0,0); stores properties 29 and 30 and the screen's
    // pixels per inch.
    void PreSubclassWindow();
    void OnClickEvent() override;

    // Set by the owning page.
    bool m_bToggleEnabled = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_nEditedCell = -1;
    long m_nStored29 = 0;
    long m_nStored30 = 0;
    int m_nPpiY = 96;
    int m_nPpiX = 96;
};
