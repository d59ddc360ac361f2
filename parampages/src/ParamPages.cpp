#include "parampages/ParamPages.h"

#include "blocks/FctPagesBlocs.h"
#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmParamFbdTempos.h"

std::unique_ptr<IFctParamPage> CreeParamPage(uint32_t idDialogue)
{
    switch (idDialogue) {
    case CIhmParamFbdCounter::IDD: return std::make_unique<CIhmParamFbdCounter>();
    case CIhmParamFbdUpDownCounter::IDD: return std::make_unique<CIhmParamFbdUpDownCounter>();
    case CIhmParamFbdDelay::IDD: return std::make_unique<CIhmParamFbdDelay>();
    case CIhmParamFbdOneShot::IDD: return std::make_unique<CIhmParamFbdOneShot>();
    case CIhmParamFbdPulse::IDD: return std::make_unique<CIhmParamFbdPulse>();
    case CIhmParamFbdFlicker::IDD: return std::make_unique<CIhmParamFbdFlicker>();
    case CIhmParamFbdHourMeter::IDD: return std::make_unique<CIhmParamFbdHourMeter>();
    default: return nullptr;
    }
}

void InstallParamPages() { SetFctCreateurPage(CreeParamPage); }
