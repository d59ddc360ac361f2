#include "AtelierApp.h"
#include "QtNotifier.h"
#include "Programme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QPointer>

namespace {

// The main window closed (not minimised): the program ends, even with
// another window still up, so that no process is left without its main
// window. Its placement is kept first for the next start.
class CFinProgramme final : public QObject {
public:
    explicit CFinProgramme(CAtelierApp& atelier) : m_Atelier(atelier) {}

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        auto* fenetre = qobject_cast<QWidget*>(objet);
        if (fenetre && evenement->type() == QEvent::Hide && !evenement->spontaneous() && !fenetre->isMinimized())
            QMetaObject::invokeMethod(this, [this, garde = QPointer<QWidget>(fenetre)] {
                if (garde && !garde->isVisible() && !garde->isMinimized()) {
                    m_Atelier.SaveWindowPlacement();
                    QCoreApplication::quit();
                }
            }, Qt::QueuedConnection);
        return QObject::eventFilter(objet, evenement);
    }

private:
    CAtelierApp& m_Atelier;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    NommerApplication();

    CQtNotifier boites;
    CNotifierThreadIhm notifier(boites);
    platform::SetNotifier(&notifier);

    int result = 1;
    {
        SAppHooks hooks;
        InstallerProgramme(hooks);
        CAtelierApp atelier(std::move(hooks));
        QStringList args = QApplication::arguments();
        args.removeFirst();
        if (atelier.InitInstance(args)) {
            // The placement is kept before the main window goes away, so that
            // the settings file can place it at the next start.
            QObject::connect(&app, &QApplication::lastWindowClosed, [&atelier] { atelier.SaveWindowPlacement(); });
            // The main window closed (its documents closed, saved as the user
            // chose): the program ends, even with another window still up,
            // so that no process is left without its main window.
            CFinProgramme fin(atelier);
            if (atelier.GetMainWnd())
                atelier.GetMainWnd()->installEventFilter(&fin);
            result = atelier.GetMainWnd() && atelier.GetMainWnd()->isVisible() ? app.exec() : 0;
        } else {
            result = atelier.GetExitCode();
        }
        atelier.ExitInstance();
    }
    platform::SetNotifier(nullptr);
    return result;
}
