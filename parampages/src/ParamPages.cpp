#include "parampages/ParamPages.h"

#include "blocks/FctPagesBlocs.h"
#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmParamFbdTempos.h"
#include "parampages/IhmParamFbdTimeSw.h"
#include "parampages/IhmParamLdCompare.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/IhmParamLdHorloge.h"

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
    // Time switch and ladder element pages.
    case CIhmParamFbdTimeSwJour::IDD: return std::make_unique<CIhmParamFbdTimeSwJour>();
    case CIhmParamFbdTimeSwitch::IDD: return std::make_unique<CIhmParamFbdTimeSwitch>();
    case CIhmParamLdHorloge::IDD: return std::make_unique<CIhmParamLdHorloge>();
    case CIhmParamLdTimer::IDD: return std::make_unique<CIhmParamLdTimer>();
    case CIhmParamLdCounter::IDD: return std::make_unique<CIhmParamLdCounter>();
    case CIhmParamLdHSCounter::IDD: return std::make_unique<CIhmParamLdHSCounter>();
    case CIhmParamLdAnalog::IDD: return std::make_unique<CIhmParamLdAnalog>();
    case CIhmParamLdCompareCount::IDD: return std::make_unique<CIhmParamLdCompareCount>();
    case CIhmParamLdMem::IDD: return std::make_unique<CIhmParamLdMem>();
    default: return nullptr;
    }
}

void InstallParamPages() { SetFctCreateurPage(CreeParamPage); }
