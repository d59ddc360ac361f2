#pragma once
// The one road of every message box. The user interface installs a notifier
// that shows a dialog; tests install a RecordingNotifier; before either, the
// default writes the text to standard error and answers the default button.
#include <deque>
#include <string>
#include <vector>

namespace platform {

// Message-box styles and answers, with the values the message-box callers use.
enum MessageStyle : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum MessageAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // text is Windows-1252; returns the button pressed.
    virtual int Show(const std::string& text, unsigned style, unsigned helpId) = 0;
};

// The notifier in use; never null.
Notifier& CurrentNotifier();
// Installs a notifier (not owned); null restores the default one.
void SetNotifier(Notifier* notifier);

// The answer a box gives when nobody is there to press a button.
int DefaultAnswer(unsigned style);

class RecordingNotifier : public Notifier {
public:
    struct Call {
        std::string text;
        unsigned style = 0;
        unsigned helpId = 0;
    };
    std::vector<Call> calls;
    // Scripted answers, taken in order; when empty, DefaultAnswer(style).
    std::deque<int> answers;

    int Show(const std::string& text, unsigned style, unsigned helpId) override;
};

// Installs a notifier for the lifetime of the guard (tests).
class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier& notifier);
    ~ScopedNotifier();
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

private:
    Notifier* m_previous;
};

} // namespace platform
