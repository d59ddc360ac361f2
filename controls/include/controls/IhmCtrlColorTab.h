#pragma once
// Tab bar of the themed sheets: items on the page colour, their text white
// and centred on one line.
#include <QTabBar>

#include <string>

class CIhmCtrlColorTab final : public QTabBar {
public:
    static constexpr int MAX_TEXT = 128;

    explicit CIhmCtrlColorTab(QWidget* parent = nullptr);
    // The item's text as drawn: at most 128 characters.
    QString ItemText(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
