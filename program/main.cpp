#include "AtelierApp.h"
#include "QtNotifier.h"
#include "Programme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>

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
            result = atelier.GetMainWnd() ? app.exec() : 0;
        } else {
            result = atelier.GetExitCode();
        }
        atelier.ExitInstance();
    }
    platform::SetNotifier(nullptr);
    return result;
}
