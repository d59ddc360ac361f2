// Set/reset latch and "ALT" blocks.
#include "blocks/FbdBascules.h"

#include "blocks/FbdBlocs.h"
#include "core/LangString.h"

CFctFbdSetReset::CFctFbdSetReset()
{
    SetBitmaps(172, {172, 172, 172, 172, 172}, {172, 172, 172, 172, 172});
}

// The whole value of P1 decides, not its low byte.
void CFctFbdSetReset::GetTexteParam(std::string& texte)
{
    texte = LoadLangString(IDS_FBD_PRIORITE) + " : " +
            LoadLangString(GetParam(0) != 0 ? IDS_FBD_SET_PRIORITAIRE : IDS_FBD_RESET_PRIORITAIRE);
}

CFctFbdAlt::CFctFbdAlt()
{
    SetBitmaps(207, {207, 207, 207, 207, 207}, {207, 207, 207, 207, 207});
}

void RegisterFbdBascules()
{
    RegisterFbdClasse<CFctFbdSetReset>(28);
    RegisterFbdClasse<CFctFbdAlt>(1);
}
