#pragma once
// Edit field that takes only characters of the module's display set and
// holds their display codes, shown in the display font.
#include <QLineEdit>

class CIhmCtrlEditY2 final : public QLineEdit {
public:
    explicit CIhmCtrlEditY2(QWidget* parent = nullptr);

    // Control codes up to 30 pass unchanged; others go through the display
    // table, and a character it cannot show beeps and is dropped.
    void OnChar(unsigned ch);
    // The display font at 14 points.
    void InitFont();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
