// Parameter boxes of the ladder elements: the summary with the retain and
// lock marks (and the timer's diagram) under it, and the text element's
// screen.
#include <algorithm>
#include <vector>

#include "LdChecksDetail.h"
#include "blocks/FctParam.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"

namespace {

enum : uint32_t {
    IDS_LD_VERROUILLAGE = 36349, // "Verrouillage"
};

struct SMarqueLd {
    uint32_t texteId;
    bool flag;
};

// The marks of a box, top first.
std::vector<SMarqueLd> Marques(const CFctBase& bloc, const SBoiteLd& boite)
{
    // The order matters to both callers: CalcRectBoiteLd adds the heights from first to last, and
    // DrawBoiteLd walks the list backwards because it stacks from the bottom edge.
    std::vector<SMarqueLd> marques;
    if (boite.bRemanence) {
        marques.push_back({IDS_FCT_REMANENCE, bloc.IsRemanent()});
    }
    if (boite.bVerrouillage) {
        marques.push_back({IDS_LD_VERROUILLAGE, IsVerrouilleLd(&bloc)});
    }
    return marques;
}

// A line under the box: its height added, the box as wide as the wider.
void AjouteLigne(SFctRect& rect, const SFctRect& ligne)
{
    rect.bottom += ligne.Height();
    // The width is the larger of the two, so a narrow line never shrinks the box; left and top
    // stay where they were.
    rect.right = rect.left + std::max(rect.Width(), ligne.Width());
}

} // namespace

// Measures what DrawBoiteLd paints, so a line added to one must be added to the other. The text
// sets the first rectangle, each mark and then the diagram extend it downwards, and the margin
// comes last so that it surrounds the whole.
void CalcRectBoiteLd(CFctBase& bloc, const SBoiteLd& boite, IFctDc& dc, SFctRect& rect)
{
    std::string texte;
    bloc.GetTexteParam(texte);
    dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    for (const SMarqueLd& m : Marques(bloc, boite)) {
        SFctRect ligne;
        CalcRectParamTexte(dc, m.texteId, m.flag, ligne);
        AjouteLigne(rect, ligne);
    }
    if (boite.nDiagramme != 0) {
        SFctRect diagramme;
        CalcRectBitmap(dc, boite.nDiagramme, diagramme);
        AjouteLigne(rect, diagramme);
    }
    rect.Inflate(1, 2);
}

// The text is laid out from the top, the rest from the bottom upwards. With a bottom of 100, a
// diagram 30 high and two marks 12 high, the diagram starts at 70, the lock mark at 58 and the
// retain mark at 46.
void DrawBoiteLd(CFctBase& bloc, const SBoiteLd& boite, IFctDc& dc, const SFctRect& rect)
{
    std::string texte;
    bloc.GetTexteParam(texte);
    SFctRect haut = rect;
    dc.DrawText(texte, haut, FCT_DT_EXPANDTABS);
    int bas = rect.bottom;
    if (boite.nDiagramme != 0) {
        SFctRect diagramme;
        CalcRectBitmap(dc, boite.nDiagramme, diagramme);
        // A bitmap that measures no height is not drawn and takes no room from the marks above it.
        if (diagramme.Height() > 0) {
            dc.DrawBitmap(boite.nDiagramme, rect.left, bas - diagramme.Height());
            bas -= diagramme.Height();
        }
    }
    const std::vector<SMarqueLd> marques = Marques(bloc, boite);
    for (auto m = marques.rbegin(); m != marques.rend(); ++m) {
        SFctRect mesure;
        CalcRectParamTexte(dc, m->texteId, m->flag, mesure);
        DrawParamTexte(dc, m->texteId, m->flag, SFctRect{rect.left, bas - mesure.Height(), rect.right, bas});
        bas -= mesure.Height();
    }
}

// ---------------------------------------------------------------- timer

uint32_t CFctLdTimer::GetDiagramme(int mode)
{
    static constexpr uint32_t diagrammes[] = {1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};
    // Mode 1 gives 1011 and mode 11 gives 1021; any other mode gives 0, which the box functions
    // take as no diagram.
    return mode >= 1 && mode <= 11 ? diagrammes[mode - 1] : 0;
}

bool CFctLdTimer::GetBoiteLd(SBoiteLd& boite)
{
    // The mode stays 0, and the box without a diagram, when the element has no such parameter or
    // pin.
    int32_t mode = 0;
    GetValeurLd(this, "P2_MODE", mode);
    boite = {true, true, GetDiagramme(mode)};
    return true;
}

// ---------------------------------------------------------------- text element

std::string CFctLdText::GetTexteParam()
{
    std::string texte;
    GetTexteEcran(this, texte);
    return texte;
}

void CFctLdText::GetTexteAffiche(std::string& texte, const FCTMET_DES_PARAM& params)
{
    texte.clear();
    if (const auto& hook = LdServices().texteLcd) {
        hook(params, this, texte);
        return;
    }
    // Parameters 1-72 hold the screen characters line by line.
    for (int k = 1; k <= FCT_ECRAN_COLONNES * FCT_ECRAN_LIGNES && params.params[k].pCle != nullptr; ++k) {
        // Only the low byte of the value is the character. An entry without a key ends the text
        // early, so it may be shorter than the screen.
        texte += static_cast<char>(params.params[k].nValeur & 0xFF);
    }
}
