/*
 * Shows message boxes asked for with Win32-style flags as Qt boxes, and turns the button pressed
 * back into an ID code. CQtNotifier::Show does the work and returns once the user has answered.
 * CNotifierThreadIhm::Show stands in front of it so that any thread may ask: on the application's
 * thread it passes the call on, while on another it queues the box there and returns the default
 * answer at once.
 */
#include "QtNotifier.h"

#include "SplashWnd.h"

#include "core/LangString.h"
#include "platform/Text.h"
#include "platform/Travail.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

namespace {

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(text));
}

// The defaults are indexed by the default-button flag, 0 to 2. Shorter sets repeat their last
// button, so asking for the third button of a yes/no box still gives No.
struct SButtons {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaults[3];
};

SButtons ButtonsFor(unsigned type)
{
    using B = QMessageBox;
    switch (type) {
    case platform::MB_OKCANCEL:
        return {B::Ok | B::Cancel, {B::Ok, B::Cancel, B::Cancel}};
    case platform::MB_ABORTRETRYIGNORE:
        return {B::Abort | B::Retry | B::Ignore, {B::Abort, B::Retry, B::Ignore}};
    case platform::MB_YESNOCANCEL:
        return {B::Yes | B::No | B::Cancel, {B::Yes, B::No, B::Cancel}};
    case platform::MB_YESNO:
        return {B::Yes | B::No, {B::Yes, B::No, B::No}};
    case platform::MB_RETRYCANCEL:
        return {B::Retry | B::Cancel, {B::Retry, B::Cancel, B::Cancel}};
    default:
        return {B::Ok, {B::Ok, B::Ok, B::Ok}};
    }
}

int AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return platform::IDOK;
    case QMessageBox::Cancel: return platform::IDCANCEL;
    case QMessageBox::Abort: return platform::IDABORT;
    case QMessageBox::Retry: return platform::IDRETRY;
    case QMessageBox::Ignore: return platform::IDIGNORE;
    case QMessageBox::Yes: return platform::IDYES;
    case QMessageBox::No: return platform::IDNO;
    default: return platform::IDCANCEL;
    }
}

} // namespace

int CQtNotifier::Show(const std::string& text, unsigned style, unsigned)
{
    const unsigned type = style & platform::MB_TYPEMASK;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style & platform::MB_ICONMASK) {
    case platform::MB_ICONERROR: icon = QMessageBox::Critical; break;
    case platform::MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case platform::MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case platform::MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default:
        // A box that asks for no icon of its own gets the exclamation mark,
        // but for the abort/retry/ignore and retry/cancel sets.
        if (type != platform::MB_ABORTRETRYIGNORE && type != platform::MB_RETRYCANCEL)
            icon = QMessageBox::Warning;
        break;
    }
    const SButtons set = ButtonsFor(type);
    QString title = FromCp1252(LoadLangString(57344));
    if (title.isEmpty())
        title = FromCp1252(LoadLangString(128));
    // While the splash is the window in front, the box has no owner: it
    // must outlive the splash, which closes on its own.
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner == CIhmSplashWnd::Current())
        owner = nullptr;
    QMessageBox box(icon, title, FromCp1252(text), set.buttons, owner);
    // The third button is tested before the second, and neither flag means the first: MB_YESNO
    // with MB_DEFBUTTON2 gives 1, which is No.
    const unsigned def = (style & platform::MB_DEFBUTTON3) ? 2 : (style & platform::MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(set.defaults[def]);
    // exec runs an event loop of its own, so timers and queued calls still run while the box is
    // open.
    return AnswerOf(box.exec());
}

int CNotifierThreadIhm::Show(const std::string& text, unsigned style, unsigned helpId)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Called directly, the box gives the user's real answer. Without an application there is no
    // event loop to queue the box on, so that case goes straight through too.
    if (!app || QThread::currentThread() == app->thread())
        return m_Affichage.Show(text, style, helpId);
    // Work whose wait the user cancelled tells nothing more.
    if (const platform::Travail* travail = platform::Travail::Courant(); travail && travail->IsAbandonne())
        return platform::DefaultAnswer(style);
    platform::Notifier* affichage = &m_Affichage;
    // The text is captured by copy because the caller's string may be gone when the box opens;
    // m_Affichage is captured by address, so this notifier must outlive the queued call. The
    // user's answer is dropped there.
    QMetaObject::invokeMethod(
        app, [affichage, text, style, helpId] { affichage->Show(text, style, helpId); }, Qt::QueuedConnection);
    return platform::DefaultAnswer(style);
}
