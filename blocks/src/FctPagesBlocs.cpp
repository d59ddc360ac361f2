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
