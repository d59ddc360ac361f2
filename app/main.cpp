/*
 * Runs the program: notifier first, then the start-up steps, a plain main window and the
 * shut-down.
 */
#include "QtNotifier.h"
#include "Startup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Aldervane");
    QApplication::setApplicationName("Quarnware2");
    QApplication::setApplicationDisplayName("Quarnware 2");

    // Installed before StartUp, whose failures are shown through it.
    CQtNotifier notifier;
    platform::SetNotifier(&notifier);

    if (!StartUp()) {
        platform::SetNotifier(nullptr);
        return 1;
    }

    int result = 0;
    {
        // The block destroys the window before ShutDown unloads the libraries.
        QMainWindow frame;
        frame.setWindowTitle("Quarnware 2");
        auto* label = new QLabel(QObject::tr("Quarnware 2"), &frame);
        label->setAlignment(Qt::AlignCenter);
        frame.setCentralWidget(label);
        frame.resize(800, 600);
        frame.show();
        result = app.exec();
    }

    ShutDown();
    platform::SetNotifier(nullptr);
    return result;
}
