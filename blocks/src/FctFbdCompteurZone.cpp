// The up/down counter and the zone comparator.
#include "blocks/FctFbdCompteurZone.h"

#include "blocks/FctParamBox.h"
#include "core/LangString.h"

CFctFbdUpDownCounter::CFctFbdUpDownCounter()
{
    SetBitmaps(185, {185, 185, 185, 185, 185}, {185, 185, 185, 185, 185});
}

void CFctFbdUpDownCounter::EditParam(int ligne)
{
    EditParamAvecPage(ligne, IDD_FCT_UPDOWN_COUNTER, false);
}

// Measures what DrawParam draws. The two have to change together, or the line no longer fits its
// rectangle.
void CFctFbdUpDownCounter::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    CalcRectParamRemanence(*this, dc, rect);
}

// A blank first line: the box shows the mark alone.
void CFctFbdUpDownCounter::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    SFctRect ligne = rect;
    dc.DrawText("", ligne, FCT_DT_EXPANDTABS);
    // Drawn in the whole of rect, not in the copy, because the blank text above may have altered
    // the copy.
    DrawParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), rect);
}

CFctFbdZoneCmp::CFctFbdZoneCmp()
{
    SetBitmaps(186, {186, 186, 186, 186, 186}, {186, 186, 186, 186, 186});
}

void CFctFbdZoneCmp::EditParam(int ligne)
{
    EditParamAvecPage(ligne, IDD_FCT_ZONE_CMP, false);
}

void CFctFbdZoneCmp::GetTexteParam(std::string& texte)
{
    // Only the low byte counts: 0x0101 selects IDS_FCT_ZONE_MARCHE just as 1 does, while 0 and 2
    // select the other text.
    texte = LoadLangString((GetParam(0) & 0xFF) == 1 ? IDS_FCT_ZONE_MARCHE : IDS_FCT_ZONE_ARRET);
}

void RegisterFctFbdCompteurZone()
{
    RegisterFbdClasse<CFctFbdUpDownCounter>();
    RegisterFbdClasse<CFctFbdZoneCmp>();
}
