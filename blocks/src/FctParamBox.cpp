#include "blocks/FctParamBox.h"

#include "blocks/FctBase.h"
#include "core/LangString.h"

namespace {

constexpr uint32_t IDS_PAS_DE_PARAMETRES = 38129; // "Pas de paramètres"

} // namespace

void CFctBase::GetTexteParam(std::string& texte)
{
    texte = LoadLangString(IDS_PAS_DE_PARAMETRES);
}

void CFctBase::CalcRectParam(IFctDc& dc, FctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    rect = dc.MesureTexte(texte, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    rect.Inflate(1, 1);
}

void CFctBase::DrawParam(IFctDc& dc, const FctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    dc.DrawTexte(texte, rect, FCT_DT_EXPANDTABS);
}

void RetirePrefixePin(std::string& nom)
{
    const size_t pos = nom.find('_');
    if (pos != std::string::npos) {
        nom.erase(0, pos + 1);
    }
}
