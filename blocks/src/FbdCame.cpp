// Cam block.
#include "blocks/FbdCame.h"

#include <algorithm>

#include "blocks/FbdBlocs.h"
#include "blocks/FctParamBox.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// Parameter 1 holds the number of steps; step s (from 1) is parameter s + 1.
constexpr int kParamNbPas = 1;

} // namespace

CFctFbdCamBloc::CFctFbdCamBloc()
{
    SetBitmaps(881, {881}, {881});
}

void CFctFbdCamBloc::GetTexteParam(std::string& texte)
{
    texte = " " + LoadLangString(IDS_FBD_POSITION) + " ";
    for (int k = 1; k <= 8; ++k) {
        texte += "\t " + FormatLang(IDS_FBD_SORTIE_N, k) + " ";
    }
    texte += "\n";
    // A stored count beyond the step words (not reachable from the page)
    // shows the steps that exist.
    const int nbPas = std::min(static_cast<int>(GetParam(kParamNbPas) & 0xFF), FBD_CAM_NB_PAS);
    for (int s = 1; s <= nbPas; ++s) {
        const uint32_t pas = GetParam(kParamNbPas + s);
        texte += platform::Format(" %d", s);
        for (int b = 0; b < 8; ++b) {
            texte += platform::Format("\t %u", pas >> b & 1u);
        }
        texte += "\n";
    }
}

void CFctFbdCamBloc::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    CalcRectTableau(dc, texte, rect, 1, false);
    AddLigneRemanence(*this, dc, rect);
    rect.Inflate(1, 2);
}

void CFctFbdCamBloc::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    SFctRect table;
    CalcRectTableau(dc, texte, table, 1, false);
    table.Offset(rect.left, rect.top);
    table.right = std::max(table.right, rect.right);
    DrawTableau(dc, texte, table, 1, false);
    DrawParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), rect);
}

void RegisterFbdCame()
{
    RegisterFbdClasse<CFctFbdCamBloc>(82);
}
