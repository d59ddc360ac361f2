#include "blocks/FbdCompare.h"

#include <algorithm>

#include "blocks/FctParamBox.h"

uint32_t CFctFbdCompare::GetIconeOperateur(uint32_t code)
{
    switch (code) {
    case FBD_COMPARE_INFERIEUR: return 1004;
    case FBD_COMPARE_SUPERIEUR: return 1006;
    case FBD_COMPARE_DIFFERENT: return 1002;
    case FBD_COMPARE_INFERIEUR_EGAL: return 1005;
    case FBD_COMPARE_SUPERIEUR_EGAL: return 1007;
    default: return 1003; // "="
    }
}

std::string CFctFbdCompare::GetLabelEntree(int i) const
{
    const char* nom = i < GetNbEntrees() ? GetEntreeDescr(i) : nullptr;
    std::string label = nom != nullptr ? nom : "";
    RetirePrefixePin(label);
    return label;
}

void CFctFbdCompare::CalcRectParam(IFctDc& dc, FctRect& rect)
{
    const unsigned flags = FCT_DT_CALCRECT | FCT_DT_EXPANDTABS;
    rect = FctRect{};
    rect.right += dc.MesureTexte(GetLabelEntree(1) + " ", flags).Width();
    const FctRect t2 = dc.MesureTexte(GetLabelEntree(2) + " ", flags);
    rect.right += t2.Width() + TAILLE_ICONE;
    rect.bottom = std::max(t2.Height(), TAILLE_ICONE);
    rect.Inflate(1, 2);
}

void CFctFbdCompare::DrawParam(IFctDc& dc, const FctRect& rect)
{
    const unsigned mesure = FCT_DT_CALCRECT | FCT_DT_EXPANDTABS;
    const int x = rect.left;
    const int y = rect.top;
    const uint32_t operateur = GetParam(0) & 0xFF;

    // The labels are centred on the icon's height.
    const std::string t1 = GetLabelEntree(1) + " ";
    const FctRect r1 = dc.MesureTexte(t1, mesure);
    const int decalage = r1.Height() < TAILLE_ICONE ? (TAILLE_ICONE - r1.Height()) / 2 : 0;
    dc.DrawTexte(t1, {x, y + decalage, x + r1.Width(), y + decalage + r1.Height()}, FCT_DT_EXPANDTABS);
    dc.DrawIcone(GetIconeOperateur(operateur), x + r1.Width(), y);
    const std::string t2 = " " + GetLabelEntree(2);
    const FctRect r2 = dc.MesureTexte(t2, mesure);
    const int x2 = x + r1.Width() + TAILLE_ICONE;
    dc.DrawTexte(t2, {x2, y + decalage, x2 + r2.Width(), y + decalage + r2.Height()}, FCT_DT_EXPANDTABS);
}
