#include "editviews/InstallVues.h"

#include "editviews/IhmEditView.h"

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

    // A program document's editing frame: the FBD sheet over the document.
    ModelesHooks().cadres[ECadre::kEdition] = [](IIhmProjetDoc& doc) -> QWidget* {
        auto* projet = dynamic_cast<CIhmProjetDocApp*>(&doc);
        if (!projet)
            return nullptr;
        // The ladder document's frame comes with its rung view; until then
        // its window stays empty.
        if (doc.GetLangage() != IIhmProjetDoc::kLangageFbd)
            return new QWidget;
        auto* vue = new CIhmEditView;
        vue->SetDocument(&projet->Doc());
        return new CIhmEditFrame(doc, vue);
    };
}
