#pragma once
// Gauge of the used rows of the ladder program, shown in the status bar:
// one slot per row, filled when the row holds something, and a marker at
// the top row shown by the view.
#include "gdi/Dc.h"

#include <QWidget>

#include <memory>

class CIhmCtrlJauge final : public QWidget {
public:
    explicit CIhmCtrlJauge(QWidget* parent = nullptr);

    // Allocates n flags, all clear; false when already done.
    bool InitElements(int n);
    // Ignored out of range; keeps the used count in step with the flags.
    void SetElement(int index, bool used);
    // Repaints at once.
    void Refresh();

    int GetElementCount() const { return m_nElements; }
    int GetUsedCount() const { return m_nUsed; }
    std::string GetText() const;

    // Row shown at the top of the view, -1 for none; set by the view.
    int m_nMarker = -1;

    void Draw(CDC& dc, const CRect& client);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::unique_ptr<int[]> m_pElements;
    int m_nElements = 0;
    int m_nUsed = 0;
    COLORREF m_crText = 0;
    COLORREF m_crUsed = 0x0865FF;
    COLORREF m_crBack = 0xC6C6C6;
    COLORREF m_crMarker = 0xFFFF00;
    bool m_bAllocated = false;
};
