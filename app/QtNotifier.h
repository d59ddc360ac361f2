#pragma once
// The notifier of the running program: every message box is a QMessageBox
// with the program's title and the icon and buttons its style asks for.
#include "platform/Notifier.h"

class CQtNotifier : public platform::Notifier {
public:
    int Show(const std::string& text, unsigned style, unsigned helpId) override;
};
