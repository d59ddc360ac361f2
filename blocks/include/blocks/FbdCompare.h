#pragma once
// Blocks that compare signed 16-bit values into a logic output: the
// comparator, whose operator is its parameter P1, and the Schmitt trigger.
#include "blocks/FctStandard.h"

// Operators of the comparator (P1, low byte): value 1, operator, value 2.
enum : uint8_t {
    FBD_COMPARE_EGAL = 1,
    FBD_COMPARE_INFERIEUR = 2,
    FBD_COMPARE_SUPERIEUR = 3,
    FBD_COMPARE_DIFFERENT = 4,
    FBD_COMPARE_INFERIEUR_EGAL = 5,
    FBD_COMPARE_SUPERIEUR_EGAL = 6,
};

class CFctFbdCompare final : public CFctStandardFBD<4> {
public:
    static constexpr uint32_t DIALOGUE_PAGE = 531;
    // Operator icons are square, of this size.
    static constexpr int TAILLE_ICONE = 32;

    CFctFbdCompare() { SetBitmaps(166, {166}, {166}); }
    // The compare page, which shows the labels of inputs 1 and 2.
    void EditParam(int ligne) override { EditParamAvecPage(ligne, DIALOGUE_PAGE, true); }
    // Box: "label 1 ", the operator's icon, " label 2" on one line.
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;

    // The icon resource of an operator code; any code outside 1 to 6 shows
    // as "=".
    static uint32_t GetIconeOperateur(uint32_t code);

private:
    // The name of input i without its pin prefix.
    std::string GetLabelEntree(int i) const;
};

class CFctFbdSchmitt final : public CFctStandardFBD<27> {
public:
    CFctFbdSchmitt() { SetBitmaps(171, {171, 171, 171, 171, 171}, {171, 171, 171, 171, 171}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};
