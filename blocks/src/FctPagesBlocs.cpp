// The maker of the block classes' parameter pages.
#include "blocks/FctPagesBlocs.h"

#include "blocks/FctBase.h"

namespace {

FctCreateurPage& Createur()
{
    static FctCreateurPage createur;
    return createur;
}

} // namespace

void SetFctCreateurPage(FctCreateurPage createur)
{
    Createur() = std::move(createur);
}

std::unique_ptr<IFctParamPage> CreateFctPage(uint32_t idDialogue)
{
    return Createur() ? Createur()(idDialogue) : nullptr;
}

int EditFctParamPage(CFctBase* bloc, int ligne, uint32_t idDialogue)
{
    if (bloc == nullptr) {
        return FCT_IDCANCEL;
    }
    std::unique_ptr<IFctParamPage> page = idDialogue != 0 ? CreateFctPage(idDialogue) : nullptr;
    SPagesParam pages;
    if (page) {
        page->SetFct(bloc);
        pages.pages[0] = page.get();
        pages.nPages = 1;
    }
    return bloc->EditParamSheet(pages, bloc->GetTitreLigne(ligne));
}
