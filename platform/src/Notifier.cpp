/*
 * Routes messages to one process-wide notifier, which is standard error until another is set. The
 * notifier is held by plain pointer and not owned, so it must outlive its use; the scoped helper
 * puts the former one back and must therefore be destroyed in reverse order of creation.
 */
#include "platform/Notifier.h"

#include <cstdio>

namespace platform {

namespace {

class StderrNotifier : public Notifier {
public:
    int Show(const std::string& text, unsigned style, unsigned) override
    {
        std::fprintf(stderr, "Quarn2: %s\n", text.c_str());
        return DefaultAnswer(style);
    }
};

StderrNotifier g_stderrNotifier;
Notifier* g_notifier = &g_stderrNotifier;

} // namespace

Notifier& CurrentNotifier()
{
    return *g_notifier;
}

void SetNotifier(Notifier* notifier)
{
    g_notifier = notifier ? notifier : &g_stderrNotifier;
}

// Picks the row by message type and the column by default button. MB_YESNO with MB_DEFBUTTON2
// takes row 4, column 1: IDNO. Rows with fewer than three buttons repeat their last one.
int DefaultAnswer(unsigned style)
{
    const unsigned defButton = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},
        {IDOK, IDCANCEL, IDCANCEL},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, IDNO},
        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const unsigned type = style & MB_TYPEMASK;
    return type < 6 ? buttons[type][defButton] : IDOK;
}

int RecordingNotifier::Show(const std::string& text, unsigned style, unsigned helpId)
{
    // The call is recorded even when no prepared answer is left and the default is given.
    calls.push_back({text, style, helpId});
    if (answers.empty())
        return DefaultAnswer(style);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

ScopedNotifier::ScopedNotifier(Notifier& notifier)
    : m_previous(&CurrentNotifier())
{
    SetNotifier(&notifier);
}

ScopedNotifier::~ScopedNotifier()
{
    SetNotifier(m_previous);
}

} // namespace platform
