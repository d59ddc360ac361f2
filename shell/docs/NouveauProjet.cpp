#include "docs/NouveauProjet.h"

#include "docs/ProjetDocApp.h"
#include "frames/CadreInterface.h"

#include "blocks/FctGraphe.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Notifier.h"

#include <QDebug>

#include <vector>

namespace {

enum : uint32_t {
    IDS_LANGAGE_INCOMPATIBLE = 41001,
    IDS_MOINS_DE_LIGNES = 41006,
    IDS_UNDO_CHANGER_MODULE = 39019,
    ID_CONFIGURATION = 32915,
    ID_CONFIGURATION_MODULE = 33111,
    ID_EDIT_UNDO = 57643,
    ID_RENUMEROTER_BLOCS = 32828,
    ID_RENUMEROTER_LIENS = 32907,
    ID_COULEURS = 32932,
    ID_CHOIX_MODULE = 32920,
    ID_MODE_EDITION = 32811,
};

std::vector<const CDevExtension*> Extensions(const CBaseGestObjet& gest)
{
    std::vector<const CDevExtension*> liste;
    for (POSITION pos = gest.GetHeadPosition(); pos != nullptr;)
        if (auto* x = dynamic_cast<const CDevExtension*>(CBaseGestObjet::GetNext(pos)))
            liste.push_back(x);
    return liste;
}

CIhmProjetDocApp* DocumentActif(IIhmMainFrame* cadre)
{
    return cadre ? dynamic_cast<CIhmProjetDocApp*>(cadre->GetActiveProjetDoc()) : nullptr;
}

} // namespace

// A new document of the language through its template.
CIhmProjetDocApp* NouveauDocument(int langage)
{
    CIhmDocManager* manager = GetDocManager();
    if (!manager)
        return nullptr;
    for (CDocTemplate* modele : manager->GetTemplates()) {
        const bool ld = dynamic_cast<CIhmLdDocTemplate*>(modele) != nullptr;
        const bool fbd = !ld && dynamic_cast<CIhmDocTemplateFaceAvant*>(modele) == nullptr
            && dynamic_cast<CIhmDocTemplate*>(modele) != nullptr;
        if ((langage == IIhmProjetDoc::kLangageLd && ld) || (langage == IIhmProjetDoc::kLangageFbd && fbd))
            return dynamic_cast<CIhmProjetDocApp*>(modele->OpenDocumentFile({}));
    }
    return nullptr;
}

namespace {

// The rung lines a module offers in its ladder mode (0 without one).
uint32_t LignesLadder(const CDevQ2& module)
{
    const CDevModeFonc* mode = module.FindModeFonc(IIhmProjetDoc::kLangageLd);
    const CDevRemarqBloc* grille = mode ? mode->FindRemarqBloc(LD_TYPE_DISPATCHER) : nullptr;
    uint32_t lignes = 0;
    return grille && grille->GetPropVal(PROP_MAXLIGNELD, &lignes) ? lignes : 0;
}

} // namespace

ChoixModule& ChoixModuleHook()
{
    static ChoixModule hook;
    return hook;
}

Bienvenue& BienvenueHook()
{
    static Bienvenue hook;
    return hook;
}

void NouveauProjet(IIhmMainFrame* cadre)
{
    const ChoixModule& assistant = ChoixModuleHook();
    if (!assistant) {
        qCritical("Quarn2: the module choice wizard is not installed");
        return;
    }
    CIhmProjetDocApp* doc = DocumentActif(cadre);
    SChoixModule choix;
    if (doc) {
        choix.moduleCourant = doc->Doc().GetModule();
        choix.extensionsCourantes = doc->Doc().GetModule();
        choix.langageCourant = doc->GetLangage();
    }
    if (!assistant(choix))
        return;
    const std::vector<const CDevExtension*> extensions = Extensions(choix.extensions);

    if (doc && doc->GetLangage() == choix.langage) {
        CIhmProjetDoc& projet = doc->Doc();
        // Fewer rung lines: the lines beyond them would go.
        const auto* grille = dynamic_cast<const CFctLdDispatcher*>(projet.GetGraphe()->FindLdDispatcher());
        if (choix.langage == IIhmProjetDoc::kLangageLd && choix.module && grille
            && LignesLadder(*choix.module) < static_cast<uint32_t>(grille->GetNbLignes())
            && MessageBoxLang(IDS_MOINS_DE_LIGNES, platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
            return;
        if (!choix.module)
            return;
        // What the new module would delete (elements placed in the rungs
        // that it lacks, blocks its mode forbids) is listed before anything
        // changes; Cancel keeps the project as it was.
        if (!projet.ConfirmerPerdus(projet.CollecterPerdus(*choix.module, choix.langage)))
            return;
        // A simulation or a monitoring reads and writes the blocks of the
        // module it started on: it ends, as Mode > Edition ends it, before
        // the module change deletes or rebuilds any of them.
        if (projet.GetMode() != IIhmProjetDoc::kEdition
            && (!cadre || !cadre->SwitchMode(ID_MODE_EDITION) || projet.GetMode() != IIhmProjetDoc::kEdition))
            return;
        CDevQ2& courant = *projet.GetModule();
        std::vector<const CDevBase*> devices(extensions.begin(), extensions.end());
        const bool change = courant.GetNom() != choix.module->GetNom() || courant.CompareExtensions(devices) != 1;
        if (change)
            projet.SaveUndo(IDS_UNDO_CHANGER_MODULE, true);
        if (!projet.SetModuleExtension(*choix.module, extensions)) {
            if (change)
                projet.RestoreUndo();
            return;
        }
        projet.SupprimerBlocs(projet.CollecterBlocsInterdits(choix.langage));
        if (change)
            projet.OnDocModifie(0);
        if (cadre)
            cadre->OnModeDocument();
        return;
    }
    if (doc) {
        if (MessageBoxLang(IDS_LANGAGE_INCOMPATIBLE, platform::MB_YESNO | platform::MB_ICONWARNING)
            != platform::IDYES) {
            // The catalogue module the wizard set goes back to the project's
            // own language.
            if (choix.module)
                choix.module->SetModeFonc(static_cast<uint16_t>(doc->GetLangage()));
            return;
        }
        if (!CloseCurrentDocument(cadre) || !DocumentsOuverts().empty() || !choix.module)
            return;
    }
    if (!choix.module)
        return;
    CIhmProjetDocApp* nouveau = NouveauDocument(choix.langage);
    if (!nouveau)
        return;
    nouveau->Doc().InitNewDocument(*choix.module, extensions);
    nouveau->Doc().SetModifiedFlag(false);
    if (cadre) {
        cadre->SetVueActive(nouveau, choix.langage == IIhmProjetDoc::kLangageLd ? IIhmMainFrame::kVueLdEdition
                                                                                 : IIhmMainFrame::kVueEdition);
        cadre->OnModeDocument();
    }
}

void InstallerCommandesProjet(IIhmMainFrame& cadre)
{
    IIhmMainFrame* pCadre = &cadre;
    const auto sur = [pCadre](void (CIhmProjetDoc::*commande)()) {
        return [pCadre, commande] {
            if (CIhmProjetDocApp* doc = DocumentActif(pCadre)) {
                (doc->Doc().*commande)();
                pCadre->MettreAJourCommandes();
            }
        };
    };
    cadre.SetCommande(ID_CONFIGURATION, sur(&CIhmProjetDoc::OnConfigurationProgramme));
    cadre.SetCommande(ID_CONFIGURATION_MODULE, sur(&CIhmProjetDoc::OnConfigurationProgramme));
    // Undo keeps every view's zoom and scroll position (the frame's undo).
    cadre.SetCommande(ID_EDIT_UNDO, [pCadre] {
        if (DocumentActif(pCadre))
            pCadre->Annuler();
    });
    cadre.SetCommande(ID_RENUMEROTER_BLOCS, sur(&CIhmProjetDoc::OnRenumeroterFonctions));
    cadre.SetCommande(ID_RENUMEROTER_LIENS, sur(&CIhmProjetDoc::OnRenumeroterLiens));
    cadre.SetCommande(ID_COULEURS, sur(&CIhmProjetDoc::OnModifierCouleurs));
    // The module of the project in use, or a new project when none is open.
    cadre.SetCommande(ID_CHOIX_MODULE, [pCadre] {
        NouveauProjet(pCadre);
        pCadre->MettreAJourCommandes();
    });
}
