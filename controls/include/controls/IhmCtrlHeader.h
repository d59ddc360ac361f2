#pragma once
// Header of the themed lists: items on the panel colour with a raised frame.
#include <QHeaderView>

class CIhmCtrlHeader final : public QHeaderView {
public:
    static constexpr int MAX_TEXT = 256;

    explicit CIhmCtrlHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* e) override;
};
