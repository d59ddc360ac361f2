// The program's library wrappers and business-function managers. Kept in a
// file of their own so that only what uses them (the program) makes them.
#include "core/DevCatalogue.h"
#include "core/DevModeleLogique.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "platform/Paths.h"

namespace {

CDllEnsemble s_Ensemble;
CDllGestMetier s_GestMetier(&s_Ensemble);
CDllGestMetier s_GestMetierCtlg(&s_Ensemble);

} // namespace

CDllDC4C& g_DllVariables = s_Ensemble.variables;
CDllDC4A& g_DllSimulationLd = s_Ensemble.simulationLd;
CDllDC44& g_DllSimulationFbd = s_Ensemble.simulationFbd;
CDllDC41& g_DllModeleLogique = s_Ensemble.modeleLogique;
CDllDC42& g_DllCompilateur = s_Ensemble.compilateur;
CDllDC43& g_DllMonitoring = s_Ensemble.monitoring;
CDllDC45& g_DllDecompilateur = s_Ensemble.decompilateur;
CDllDC46& g_DllChargeur = s_Ensemble.chargeur;
CDllDC47& g_DllCommunication = s_Ensemble.communication;
CDllGestMetier& g_GestMetier = s_GestMetier;
CDllGestMetier& g_GestMetierCtlg = s_GestMetierCtlg;

CDllEnsemble& DllEnsemble()
{
    return s_Ensemble;
}

bool LoadAllLibraries(const std::string& folder)
{
    if (!s_Ensemble.LoadAll(folder.empty() ? platform::ProgramFolder() : folder)) {
        return false;
    }
    g_pDevModeleLogique = &s_Ensemble.modeleLogique;
    return true;
}

void UnloadAllLibraries()
{
    if (g_pDevModeleLogique == &s_Ensemble.modeleLogique) {
        g_pDevModeleLogique = nullptr;
    }
    s_Ensemble.UnloadAtExit();
    s_GestMetier.UnloadAll();
    s_GestMetierCtlg.UnloadAll();
}

void ScanAllMetiers()
{
    // The catalogue, read after this, completes each performance record with
    // the entries of the business functions found here.
    DevCatalogue().SetCompleterPerformances([](SPerformances& perf) {
        s_GestMetier.ListMetiers(perf);
        s_GestMetierCtlg.ListMetiers(perf);
    });
    s_GestMetier.ScanMetiers(true);
    s_GestMetier.CheckCompatibilite();
    s_GestMetierCtlg.SetDossier(2);
    s_GestMetierCtlg.ScanMetiers(true);
}
