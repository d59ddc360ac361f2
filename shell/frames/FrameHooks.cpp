#include "frames/FrameHooks.h"
#include "frames/MainFrame.h"

#include "AtelierApp.h"
#include "DocTemplate.h"

#include "core/DllDC46.h"
#include "core/DllEnsemble.h"

void InstallerHooksCadre(SAppHooks& hooks)
{
    hooks.ajouterModeles = &AjouterModeles;
    hooks.creerCadre = []() -> std::unique_ptr<QMainWindow> {
        auto cadre = std::make_unique<CIhmMainFrame>();
        if (!cadre->Creer())
            return nullptr;
        // The languages of the language popups: those the loader knows on the
        // ladder simulator.
        cadre->m_EtatLangue = [](unsigned langue, int& etat) {
            uint32_t code = 0;
            const bool ok = g_DllChargeur.GetEtatLangue(2, static_cast<uint8_t>(langue), &code);
            etat = static_cast<int>(code);
            return ok;
        };
        if (CIhmDocManager* manager = GetDocManager())
            manager->SetZoneMdi(cadre->GetZoneMdi());
        return cadre;
    };
    hooks.demarrerCadre = [](QMainWindow& fenetre) {
        if (auto* cadre = qobject_cast<CIhmMainFrame*>(&fenetre)) {
            // The bars where the user left them, then those of edition.
            cadre->ChargerEtatsLangues();
            cadre->LoadBarState();
            cadre->ShowModeBars(IIhmProjetDoc::kEdition);
            cadre->SetModeLabel(IIhmProjetDoc::kEdition);
            cadre->MettreAJourPaneLiaison();
        }
        return true;
    };
}

IIhmMainFrame* CadreDe(const QWidget* widget)
{
    return widget ? qobject_cast<CIhmMainFrame*>(widget->window()) : nullptr;
}

CIhmMainFrame& CadreConcret(IIhmMainFrame& cadre)
{
    // The main frame is the one implementation of its interface.
    return dynamic_cast<CIhmMainFrame&>(cadre);
}
