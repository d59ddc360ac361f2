#include "program/Programme.h"

#include "AtelierApp.h"
#include "docs/ProjetDocApp.h"
#include "frames/FrameHooks.h"

#include "dialogs/InstallDialogues.h"
#include "editviews/InstallVues.h"

#include <QApplication>

void InstallerProgramme(SAppHooks& hooks)
{
    // The dialogs first: the block model's parameter sheet and the pages.
    InstallerDialogues();
    // The views and frames of the project documents.
    InstallerVues();
    // The main frame, the document templates and the file commands.
    InstallerHooksCadre(hooks);
    InstallerHooksDocuments(hooks);
}

void NommerApplication()
{
    QApplication::setOrganizationName("Aldervane");
    QApplication::setApplicationName("Quarnware2");
    QApplication::setApplicationDisplayName("Quarnware 2");
}
