#pragma once
// The notifier of the running program: every message box is a QMessageBox
// with the program's title and the icon and buttons its style asks for.
#include "platform/Notifier.h"

class CQtNotifier : public platform::Notifier {
public:
    int Show(const std::string& text, unsigned style, unsigned helpId) override;
};

// The road of every message in the program: a message asked for on the
// user-interface thread is shown at once by the notifier given; one asked
// for by a worker thread (compilation, transfer, monitoring) is handed to the
// user-interface thread, which shows it, and the worker goes on with the
// box's default answer (a worker never waits for the user: the user-interface
// thread may itself be waiting for the worker to end).
class CNotifierThreadIhm : public platform::Notifier {
public:
    explicit CNotifierThreadIhm(platform::Notifier& affichage) : m_Affichage(affichage) {}
    int Show(const std::string& text, unsigned style, unsigned helpId) override;

private:
    platform::Notifier& m_Affichage;
};
