/*
 * Gives the settings a function that finds the active project document on demand, by searching the
 * top-level windows for the main frame.
 */
#include "bars/InstallBarres.h"

#include "ProjetDocInterface.h"
#include "Settings.h"
#include "frames/MainFrame.h"

#include <QApplication>

namespace {

std::optional<SDocumentEnCours> DocumentEnCours()
{
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* cadre = qobject_cast<CIhmMainFrame*>(fenetre))
            if (IIhmProjetDoc* doc = cadre->GetActiveProjetDoc())
                return SDocumentEnCours{doc->GetMode(), doc->GetLangage()};
    // No main frame, or one without an active document.
    return std::nullopt;
}

} // namespace

void InstallerBarres()
{
    SetDocumentEnCoursHook(&DocumentEnCours);
}
