/*
 * Turns a dialog id into a new parameter or live-value page, and plugs this factory and the ladder
 * text functions into the services that other code calls. InstallParamPages does the plugging: it
 * hands CreeParamPage over as the page creator and fills two entries of the shared ladder
 * services. It has to run before pages or ladder texts are requested through those hooks.
 */
#include "parampages/ParamPages.h"

#include "blocks/FctPagesBlocs.h"
#include "ladder/LdServices.h"
#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmParamFbdTempos.h"
#include "parampages/IhmDlgParamMetier.h"
#include "parampages/IhmParamFbdBacklight.h"
#include "parampages/IhmParamFbdCompare.h"
#include "parampages/IhmParamFbdDisplay.h"
#include "parampages/IhmParamFbdEntrees.h"
#include "parampages/IhmParamFbdLogique.h"
#include "parampages/IhmParamFbdTimeSw.h"
#include "parampages/IhmParamLdCompare.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/IhmParamLdHorloge.h"
#include "parampages/IhmParamLdTexte.h"
#include "parampages/IhmValeurLd.h"

// The caller owns the page returned. It is only default-constructed at this point: the block, the
// record or the state must still be given to it before it is initialised.
std::unique_ptr<IFctParamPage> CreeParamPage(uint32_t idDialogue)
{
    // The labels are the classes' own IDD constants, so two pages sharing an id would not compile.
    // A new page needs its header included above and a case here.
    switch (idDialogue) {
    case CIhmParamFbdCounter::IDD: return std::make_unique<CIhmParamFbdCounter>();
    case CIhmParamFbdUpDownCounter::IDD: return std::make_unique<CIhmParamFbdUpDownCounter>();
    case CIhmParamFbdDelay::IDD: return std::make_unique<CIhmParamFbdDelay>();
    case CIhmParamFbdOneShot::IDD: return std::make_unique<CIhmParamFbdOneShot>();
    case CIhmParamFbdPulse::IDD: return std::make_unique<CIhmParamFbdPulse>();
    case CIhmParamFbdFlicker::IDD: return std::make_unique<CIhmParamFbdFlicker>();
    case CIhmParamFbdHourMeter::IDD: return std::make_unique<CIhmParamFbdHourMeter>();
    // FBD inputs, comparisons, logic tables, backlight, archive and business functions.
    case CIhmParamFbdInAna::IDD: return std::make_unique<CIhmParamFbdInAna>();
    case CIhmParamFbdInAnaF::IDD: return std::make_unique<CIhmParamFbdInAnaF>();
    case CIhmParamFbdInConst::IDD: return std::make_unique<CIhmParamFbdInConst>();
    case CIhmParamFbdInTorF::IDD: return std::make_unique<CIhmParamFbdInTorF>();
    case CIhmParamFbdGain::IDD: return std::make_unique<CIhmParamFbdGain>();
    case CIhmParamFbdCompare::IDD: return std::make_unique<CIhmParamFbdCompare>();
    case CIhmParamFbdZoneCmp::IDD: return std::make_unique<CIhmParamFbdZoneCmp>();
    case CIhmParamBooleen::IDD: return std::make_unique<CIhmParamBooleen>();
    case CIhmParamFbdSetReset::IDD: return std::make_unique<CIhmParamFbdSetReset>();
    case CIhmParamCamBloc::IDD: return std::make_unique<CIhmParamCamBloc>();
    case CIhmParamFbdDisplay::IDD: return std::make_unique<CIhmParamFbdDisplay>();
    case CIhmParamFbdBacklight::IDD: return std::make_unique<CIhmParamFbdBacklight>();
    case CIhmParamArchiveS::IDD: return std::make_unique<CIhmParamArchiveS>();
    case CIhmDlgParamMetier::IDD: return std::make_unique<CIhmDlgParamMetier>();
    // Time switch and ladder element pages.
    case CIhmParamFbdTimeSwJour::IDD: return std::make_unique<CIhmParamFbdTimeSwJour>();
    case CIhmParamFbdTimeSwitch::IDD: return std::make_unique<CIhmParamFbdTimeSwitch>();
    case CIhmParamLdHorloge::IDD: return std::make_unique<CIhmParamLdHorloge>();
    case CIhmParamLdTimer::IDD: return std::make_unique<CIhmParamLdTimer>();
    case CIhmParamLdCounter::IDD: return std::make_unique<CIhmParamLdCounter>();
    case CIhmParamLdHSCounter::IDD: return std::make_unique<CIhmParamLdHSCounter>();
    case CIhmParamLdAnalog::IDD: return std::make_unique<CIhmParamLdAnalog>();
    case CIhmParamLdCompareCount::IDD: return std::make_unique<CIhmParamLdCompareCount>();
    case CIhmParamLdTexte::IDD: return std::make_unique<CIhmParamLdTexte>();
    // The live-value pages of the ladder counter and timer.
    case CIhmValeurLdCounter::IDD: return std::make_unique<CIhmValeurLdCounter>();
    // The live-value pages are obtained by id like the others, though what they edit is the
    // block's running state and not its parameters.
    case CIhmValeurLdTimer::IDD: return std::make_unique<CIhmValeurLdTimer>();
    // An id with no page gives a null pointer, which the caller has to test.
    default: return nullptr;
    }
}

void InstallParamPages()
{
    SetFctCreateurPage(CreeParamPage);
    // The ladder texts: what the module shows, and the links of their value
    // fields.
    SLdServices& ld = LdServices();
    // The service expects the text in an output argument while BuildTexteLcd returns it, hence the
    // adapter. It captures nothing, so it holds no reference to this function's locals.
    ld.texteLcd = [](const FCTMET_DES_PARAM& record, CFctBase* bloc, std::string& texte) {
        texte = BuildTexteLcd(record, bloc);
    };
    // This function already has the form the service wants and is assigned directly.
    ld.lienTexteVariable = &LinkTexteVariable;
}
