// Constant, integer, flasher, module-status and season input blocks.
#include "blocks/FbdEntreesDiverses.h"

#include "blocks/FbdBlocs.h"
#include "core/LangString.h"
#include "platform/Text.h"

CFctFbdInConst::CFctFbdInConst()
{
    SetBitmaps(314, {314}, {314});
}

void CFctFbdInConst::GetTexteParam(std::string& texte)
{
    // The constant is read as a signed 16-bit number, so 0xFFFF shows as -1; the outer cast gives
    // %d the int it expects.
    texte = platform::Format("%s%s%d", LoadLangString(IDS_FBD_VALEUR_CONSTANTE).c_str(), " : ",
                             static_cast<int>(static_cast<int16_t>(GetValeurPinAux(0))));
}

CFctFbdInInteger::CFctFbdInInteger()
{
    SetBitmaps(738, {738}, {738});
}

CFctFbdIn1Sec::CFctFbdIn1Sec()
{
    SetBitmaps(315, {315}, {701});
}

CFctFbdInEtatModule::CFctFbdInEtatModule()
{
    SetBitmaps(4062, {4062}, {4062});
}

CFctFbdInEteHiver::CFctFbdInEteHiver()
{
    SetBitmaps(4041, {4041}, {4042});
}

// Reached through RegisterBlocsFbdEntreesTempos(), so a new block class of this group needs only
// its line here, with a number of its own.
void RegisterFbdEntreesDiverses()
{
    RegisterFbdClasse<CFctFbdInConst>(49);
    RegisterFbdClasse<CFctFbdInInteger>(60);
    RegisterFbdClasse<CFctFbdIn1Sec>(50);
    RegisterFbdClasse<CFctFbdInEtatModule>(62);
    RegisterFbdClasse<CFctFbdInEteHiver>(59);
}
