// The up/down counter and the zone comparator.
#include "blocks/FctFbdCompteurZone.h"

#include <algorithm>

#include "blocks/FctDessin.h"
#include "blocks/FctPagesBlocs.h"
#include "core/LangString.h"

CFctFbdUpDownCounter::CFctFbdUpDownCounter()
{
    SetBitmapsUniformes(185, 5);
}

void CFctFbdUpDownCounter::EditParam(int ligne)
{
    EditFctParamPage(this, ligne, IDD_FCT_UPDOWN_COUNTER);
}

void CFctFbdUpDownCounter::CalcRectParam(IFctDC& dc, SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    SFctRect marque{rect.left, rect.bottom, rect.left, rect.bottom};
    CalcRectParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), marque, 0, 0);
    rect.bottom += marque.Height();
    rect.right = rect.left + std::max(rect.Width(), marque.Width());
    rect.Inflate(1, 2);
}

void CFctFbdUpDownCounter::DrawParam(IFctDC& dc, const SFctRect& rect)
{
    SFctRect ligne = rect;
    dc.DrawText("", ligne, FCT_DT_EXPANDTABS);
    SFctRect marque{rect.left, rect.bottom, rect.left, rect.bottom};
    CalcRectParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), marque, 0, 0);
    marque.Offset(0, -marque.Height());
    DrawParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), marque, 0, 0);
}

CFctFbdZoneCmp::CFctFbdZoneCmp()
{
    SetBitmapsUniformes(186, 5);
}

void CFctFbdZoneCmp::EditParam(int ligne)
{
    EditFctParamPage(this, ligne, IDD_FCT_ZONE_CMP);
}

void CFctFbdZoneCmp::GetTexteParam(std::string& texte)
{
    texte = LoadLangString((GetParam(0) & 0xFF) == 1 ? IDS_FCT_ZONE_MARCHE : IDS_FCT_ZONE_ARRET);
}

void RegisterFctFbdCompteurZone()
{
    CFctGraphe::RegisterBloc(30, [] { return static_cast<CFctBase*>(new CFctFbdUpDownCounter()); });
    CFctGraphe::RegisterBloc(32, [] { return static_cast<CFctBase*>(new CFctFbdZoneCmp()); });
}
