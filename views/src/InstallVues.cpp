#include "editviews/InstallVues.h"

#include "editviews/DessinProgramme.h"
#include "editviews/IhmEditView.h"
#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmSupervisionView.h"

#include "DocTemplate.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"

#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmLdDoc.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxRegister.h"

#include <QWidget>

void InstallerVues()
{
    // The graphics that views write into project files, undo snapshots and
    // the clipboard read back.
    RegisterGfxKindLoaders();

    // The front panel: the module's face over the document's monitoring.
    ModelesHooks().cadres[ECadre::kFaceAvant] = [](IIhmProjetDoc& doc) -> QWidget* {
        auto* projet = dynamic_cast<CIhmProjetDocApp*>(&doc);
        return new CIhmFaceAvantFrame(doc, new CIhmFaceAvantView(projet ? &projet->Doc() : nullptr));
    };

    // The supervision sheet, in its own frame.
    ModelesHooks().cadres[ECadre::kSupervision] = [](IIhmProjetDoc& doc) -> QWidget* {
        auto* projet = dynamic_cast<CIhmProjetDocApp*>(&doc);
        if (!projet)
            return nullptr;
        auto* vue = new CIhmSupervisionView;
        vue->SetDocument(&projet->Doc());
        return new CIhmSupervisionFrame(doc, vue);
    };
    // A pin of the supervision sheet passes a forcing on to its source when
    // its block is one of the running program's: the forcing goes to the
    // active document's target.
    GfxDocument().forcageSupervision = [](CFctBase* bloc) {
        const CIhmProjetDoc* doc = ProjetActif();
        return bloc != nullptr && doc != nullptr && doc->GetMode() != FCT_MODE_EDITION
            && bloc->GetGraphe() == doc->GetGraphe();
    };

    // The FBD sheet lays the module's terminals out again when the module
    // or its extensions change.
    IhmDocServices().moduleChanged = [](CIhmProjetDoc& doc) {
        if (auto* vue = dynamic_cast<CIhmEditView*>(doc.GetLiveObjet(GFX_VUE_EDITION)))
            vue->BuildPlots();
    };
    // Blocks about to be deleted (a module change) leave the rungs, the
    // supervision sheet and the FBD sheet first.
    IhmDocServices().releaseBlocks = &LacherBlocsVues;
    // The label numbering walks the links of the FBD sheet.
    IhmDocServices().linkLabels = [](CIhmProjetDoc& doc) {
        auto* vue = dynamic_cast<CIhmEditView*>(doc.GetLiveObjet(GFX_VUE_EDITION));
        return vue ? vue->LiensLibelles() : std::vector<IFctLienLibelle*>{};
    };
    // A compilation that names blocks marks them on the FBD sheet.
    IhmDocServices().markNamedBlocks = [](CIhmProjetDoc& doc) {
        if (auto* vue = dynamic_cast<CIhmEditView*>(doc.GetLiveObjet(GFX_VUE_EDITION)))
            vue->MarquerBlocs();
    };
    // A program read back from a module is drawn on the FBD sheet, over
    // the terminals of its module.
    IhmDocServices().drawProgramme = [](CIhmProjetDoc& doc, const std::vector<SFctPlacement>& placement) {
        if (auto* vue = dynamic_cast<CIhmEditView*>(doc.GetLiveObjet(GFX_VUE_EDITION))) {
            vue->BuildPlots();
            DessinerProgramme(*vue, placement);
        }
    };
    // A block's pins take the placed-I/O mask codes while its box stands on
    // a terminal of the sheet.
    GfxDocument().plotBord = [](CFctBase* bloc) {
        CBaseGestObjet boites(false);
        CollectAbonnes(bloc, &boites, 1, OBJ_GFX_FONCTION);
        auto* box = dynamic_cast<CGfxFonction*>(boites.GetHead());
        boites.RemoveAll();
        return box != nullptr && box->GetTerminal() != nullptr;
    };

    // The ladder cells ask the active project: whether its module keeps an
    // element (a type its mode allows, not on an extension it lacks), and
    // the symbol fonts of its rung view.
    SGfxLdDocument& ld = GfxLdDocument();
    ld.filtreModule = [](CFctBase* bloc) {
        const CIhmProjetDoc* doc = ProjetActif();
        const CDevModeFonc* mode = doc && doc->GetModule() ? doc->GetModule()->GetModeFoncCourant() : nullptr;
        const CDevRemarqBloc* regle = mode && bloc ? mode->FindRemarqBloc(bloc->GetType()) : nullptr;
        if (regle && regle->m_nRegle == REGLE_INTERDITE)
            return false;
        if (!doc || !bloc)
            return true;
        CBaseGestObjet liste(false);
        liste.AddObjet(bloc);
        doc->FilterObjetsModule(liste);
        const bool offert = liste.GetCount() != 0;
        liste.RemoveAll();
        return offert;
    };
    ld.policeSymbole = [](int index) -> const CFont* {
        auto* doc = dynamic_cast<CIhmLdDoc*>(ProjetActif());
        auto* vue = doc ? dynamic_cast<CIhmLdEditView*>(doc->GetVueLd()) : nullptr;
        return vue ? vue->GetPoliceSymbole(index) : nullptr;
    };

    // A program document's editing frame: the FBD sheet over the document.
    ModelesHooks().cadres[ECadre::kEdition] = [](IIhmProjetDoc& doc) -> QWidget* {
        auto* projet = dynamic_cast<CIhmProjetDocApp*>(&doc);
        if (!projet)
            return nullptr;
        // A ladder program is entered on its rung grid.
        if (doc.GetLangage() == IIhmProjetDoc::kLangageLd) {
            auto* rungs = new CIhmLdEditView;
            rungs->SetDocument(&projet->Doc());
            return new CIhmLdEditFrame(doc, rungs);
        }
        auto* vue = new CIhmEditView;
        vue->SetDocument(&projet->Doc());
        return new CIhmEditFrame(doc, vue);
    };
}
