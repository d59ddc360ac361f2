/*
 * Fills the application's hooks with the steps that register the document templates, create the
 * main frame and start it.
 */
#include "frames/FrameHooks.h"
#include "frames/MainFrame.h"

#include "AtelierApp.h"
#include "DocTemplate.h"

void InstallerHooksCadre(SAppHooks& hooks)
{
    hooks.ajouterModeles = &AjouterModeles;
    hooks.creerCadre = []() -> std::unique_ptr<QMainWindow> {
        auto cadre = std::make_unique<CIhmMainFrame>();
        // A frame that fails to build is destroyed here, and the caller gets null.
        if (!cadre->Creer())
            return nullptr;
        // New document windows need the frame's MDI area.
        if (CIhmDocManager* manager = GetDocManager())
            manager->SetZoneMdi(cadre->GetZoneMdi());
        return cadre;
    };
    hooks.demarrerCadre = [](QMainWindow& fenetre) {
        if (auto* cadre = qobject_cast<CIhmMainFrame*>(&fenetre)) {
            cadre->ShowModeBars(IIhmProjetDoc::kEdition);
            cadre->SetModeLabel(IIhmProjetDoc::kEdition);
            cadre->MettreAJourPaneLiaison();
        }
        return true;
    };
}
