#include "editviews/InstallVues.h"

#include "editviews/IhmEditView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "DocTemplate.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"

#include "core/BaseAbonne.h"
#include "editors/IhmDocServices.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxRegister.h"

#include <QWidget>

void InstallerVues()
{
    // The graphics that views write into project files, undo snapshots and
    // the clipboard read back.
    RegisterGfxKindLoaders();

    // The FBD sheet lays the module's terminals out again when the module
    // or its extensions change.
    IhmDocServices().moduleChanged = [](CIhmProjetDoc& doc) {
        if (auto* vue = dynamic_cast<CIhmEditView*>(doc.GetLiveObjet(GFX_VUE_EDITION)))
            vue->BuildPlots();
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
