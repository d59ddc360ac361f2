#include "editviews/InstallVues.h"

#include "editviews/IhmEditView.h"
#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "DocTemplate.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"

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
        return new CIhmFaceAvantView(projet ? &projet->Doc() : nullptr);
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
