#pragma once
// Progress bar with its percentage written across it: white over the filled
// part, black over the rest.
#include "gdi/Dc.h"

#include <QWidget>

class CIhmCtrlProgress final : public QWidget {
public:
    static constexpr COLORREF FILL_COLOR = 0x632C00;
    static constexpr COLORREF EMPTY_COLOR = 0xC6C6C6;

    explicit CIhmCtrlProgress(QWidget* parent = nullptr);

    // Once only; a maximum below 1 is refused. Returns whether it was taken.
    bool SetRange(int maximum);
    // Stored clamped to 0..maximum.
    void SetPos(int position);
    int GetPos() const { return m_nPos; }
    int GetMax() const { return m_nMax; }
    // position x 100 / maximum; 0 without a maximum.
    int GetPercent() const;

    void Draw(CDC& dc, const CRect& client);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_nMax = 0;
    int m_nPos = 0;
    bool m_bMaxSet = false;
    CFont m_font;
};
