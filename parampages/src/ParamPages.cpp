#include "parampages/ParamPages.h"

#include "blocks/FctPagesBlocs.h"
#include "parampages/IhmParamFbdCounter.h"

std::unique_ptr<IFctParamPage> CreeParamPage(uint32_t idDialogue)
{
    switch (idDialogue) {
    case CIhmParamFbdCounter::IDD: return std::make_unique<CIhmParamFbdCounter>();
    default: return nullptr;
    }
}

void InstallParamPages() { SetFctCreateurPage(CreeParamPage); }
