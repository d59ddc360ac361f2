/*
 * Hands the settings and the simulation buttons two callbacks that look up the active project
 * document by walking the application's top-level windows afresh on each call, so that no document
 * pointer is kept between calls.
 */
#include "bars/InstallBarres.h"
#include "bars/BarreFonction.h"

#include "ProjetDocInterface.h"
#include "Settings.h"
#include "frames/CadreInterface.h"

#include <QApplication>

namespace {

std::optional<SDocumentEnCours> DocumentEnCours()
{
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* cadre = CadreDe(fenetre))
            if (IIhmProjetDoc* doc = cadre->GetActiveProjetDoc())
                return SDocumentEnCours{doc->GetMode(), doc->GetLangage()};
    return std::nullopt;
}

// The simulated module is stopped: its outputs are off whatever the rungs say.
bool SortiesEteintes()
{
    // The first frame with an active document decides alone: a false from it ends the search.
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* cadre = CadreDe(fenetre))
            if (IIhmProjetDoc* doc = cadre->GetActiveProjetDoc())
                return doc->GetMode() == IIhmProjetDoc::kSimulation && doc->GetEtatSimu() != IIhmProjetDoc::kSimuPause
                    && doc->GetEtatCible() == 22;
    return false;
}

} // namespace

void InstallerBarres()
{
    SetDocumentEnCoursHook(&DocumentEnCours);
    CIhmQ2SimuWndBtn::SetSortiesEteintes(&SortiesEteintes);
}
