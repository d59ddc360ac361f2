/*
 * Shows a comparison as a small formula: the name of input 1, an operator icon, then the name of
 * input 2. CalcRectParam measures these parts and DrawParam places them again from left to right,
 * so a change of spacing or text in one must be made in the other. Both take the names from
 * GetLabelEntree; the operator matters only when drawing, because the icons all take TAILLE_ICONE.
 */
#include "blocks/FbdCompare.h"

#include <algorithm>

#include "blocks/FctParamBox.h"

namespace {

constexpr unsigned kMesure = FCT_DT_CALCRECT | FCT_DT_EXPANDTABS;

// The box a text takes from (0, 0).
SFctRect Mesure(IFctDc& dc, const std::string& texte)
{
    SFctRect r;
    dc.DrawText(texte, r, kMesure);
    return r;
}

} // namespace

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
    // An index past the inputs, or a missing description, gives an empty label, so callers can add
    // their blank and measure without a test.
    const char* nom = i < GetNbEntrees() ? GetEntreeDescr(i) : nullptr;
    std::string label = nom != nullptr ? nom : "";
    RetirePrefixePin(label);
    return label;
}

void CFctFbdCompare::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    rect = SFctRect{};
    rect.right += Mesure(dc, GetLabelEntree(1) + " ").Width();
    const SFctRect t2 = Mesure(dc, GetLabelEntree(2) + " ");
    rect.right += t2.Width() + TAILLE_ICONE;
    rect.bottom = std::max(t2.Height(), TAILLE_ICONE);
    rect.Inflate(1, 2);
}

void CFctFbdCompare::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    const int x = rect.left;
    const int y = rect.top;
    const uint32_t operateur = GetParam(0) & 0xFF;

    // The labels are centred on the icon's height.
    const std::string t1 = GetLabelEntree(1) + " ";
    SFctRect r1 = Mesure(dc, t1);
    // Half the spare height: a label 4 units lower than the icon moves down 2. A taller label
    // stays at the top instead of getting a negative offset.
    const int decalage = r1.Height() < TAILLE_ICONE ? (TAILLE_ICONE - r1.Height()) / 2 : 0;
    const int largeur1 = r1.Width();
    r1.Offset(x, y + decalage);
    dc.DrawText(t1, r1, FCT_DT_EXPANDTABS);
    dc.DrawBitmap(GetIconeOperateur(operateur), x + largeur1, y);
    const std::string t2 = " " + GetLabelEntree(2);
    SFctRect r2 = Mesure(dc, t2);
    r2.Offset(x + largeur1 + TAILLE_ICONE, y + decalage);
    dc.DrawText(t2, r2, FCT_DT_EXPANDTABS);
}
