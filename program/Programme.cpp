#include "Programme.h"
#include "Services.h"

#include "AtelierApp.h"
#include "bars/InstallBarres.h"
#include "docs/ProjetDocApp.h"
#include "frames/FrameHooks.h"
#include "frames/Menus.h"

#include "dialogs/InstallDialogues.h"
#include "editviews/InstallVues.h"

#include <QApplication>
#include <QMainWindow>

void InstallerProgramme(SAppHooks& hooks)
{
    // The main frame's command installers are listed afresh: a second start
    // in one process (the end-to-end tests) gets each of them once.
    CommandesCadreHooks().clear();
    // The program's own services: documents, loader, pictures, help.
    InstallerServicesProgramme();
    // The dialogs first: the block model's parameter sheet and the pages.
    InstallerDialogues();
    // The views and frames of the project documents; with
    // QUARN_AFFICHE_MASQUE set, the sheets show their occupancy masks.
    InstallerVues();
    AfficherMasques(qEnvironmentVariableIsSet("QUARN_AFFICHE_MASQUE"));
    // The bars: what they learn of the document in use; the menus: a
    // disabled item shows its prompt as an enabled one does.
    InstallerBarres();
    InstallerStyleMenus();
    // The main frame, the document templates and the file commands.
    InstallerHooksCadre(hooks);
    InstallerHooksDocuments(hooks);

    // Once the main frame is up (the libraries and the catalogue are then
    // loaded too), every service that is still missing is logged.
    NoterHooksApplication(hooks);
    auto demarrer = std::move(hooks.demarrerCadre);
    hooks.demarrerCadre = [demarrer](QMainWindow& cadre) {
        const bool ok = !demarrer || demarrer(cadre);
        VerifierServices();
        return ok;
    };
}

void NommerApplication()
{
    QApplication::setOrganizationName("Aldervane");
    QApplication::setApplicationName("Quarnware2");
    // Every window carries its own title (the main window the product's
    // name): the window system adds no application name after it.
    QApplication::setApplicationDisplayName(QString());
}
