#include "QtNotifier.h"

#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Aldervane");
    QApplication::setApplicationName("Quarnware2");
    QApplication::setApplicationDisplayName("Quarnware 2");

    CQtNotifier notifier;
    platform::SetNotifier(&notifier);

    // The program's libraries come from its own folder; start-up ends at the
    // first one that cannot be loaded (the failure has been shown).
    if (!LoadAllLibraries()) {
        platform::SetNotifier(nullptr);
        return 1;
    }
    ScanAllMetiers();

    int result = 0;
    {
        QMainWindow frame;
        frame.setWindowTitle("Quarnware 2");
        auto* label = new QLabel(QObject::tr("Quarnware 2"), &frame);
        label->setAlignment(Qt::AlignCenter);
        frame.setCentralWidget(label);
        frame.resize(800, 600);
        frame.show();
        result = app.exec();
    }

    UnloadAllLibraries();
    platform::SetNotifier(nullptr);
    return result;
}
