#pragma once
// Tab bar of the themed sheets: items on the page colour, their text white
// and centred on one line, each in a raised frame; the current tab stands
// higher than the others and opens onto its page.
#include <QTabBar>

#include <string>

class CIhmCtrlColorTab final : public QTabBar {
public:
    static constexpr int MAX_TEXT = 128;
    // How much lower than the current tab the other tabs stand.
    static constexpr int kRetraitTab = 2;

    explicit CIhmCtrlColorTab(QWidget* parent = nullptr);
    // The item's text as drawn: at most 128 characters.
    QString ItemText(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
