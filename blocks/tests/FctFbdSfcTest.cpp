/*
 * Checks the step and transition symbols of types 42, 44, 45 and 48: where their pins sit, which
 * bitmap they use, how large they are and what their sheet contains. Blocks come straight from the
 * factory when only fixed properties matter, and from a definition when pins have to be created.
 * The pin points checked in the first test reappear in the second as the centres of the connection
 * boxes.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include "blocks/FctFbdSfc.h"
#include "blocks/FctParam.h"

namespace {

// One expected pin position for a block type and a pin key; -1, -1 stands for a key that has no
// point on the symbol.
struct Cas {
    uint16_t type;
    const char* nom;
    int x;
    int y;
};

TEST_F(FctTest, StepPinsSitAtTheFixedPointsOfTheirSymbol)
{
    // The first three characters choose the point: "O1D" alone gives the same 24, 0 as its long
    // name on type 44. Pins ending in L or R vary in y, those ending in U or D in x, and the other
    // coordinate is 0.
    const Cas cas[] = {
        {42, "I1L_REINITIALISATION", 0, 12}, {42, "I2L_TRANSITION", 0, 24},
        {42, "I1U_ENTREE 1 D'ETAPE", 12, 0}, {42, "I2U_ENTREE 2 D'ETAPE", 24, 0},
        {42, "O1R_SORTIE D'ETAPE", 0, 12}, {42, "O1D_SORTIE TRANSITION D'ETAPE", 24, 0},
        {44, "I1L_TRANSITION", 0, 24}, {44, "I2L_TRANSITION", -1, -1}, {44, "O1D", 24, 0},
        {45, "I1L_TRANSITION 1", 0, 24}, {45, "I2L_TRANSITION 2", 0, 36}, {45, "I1U", 24, 0},
        {45, "I2U", 36, 0}, {45, "O1D_SORTIE TRANSITION 1 DE DIVERGENCE EN OU", 24, 0},
        {45, "O2D_SORTIE TRANSITION 2 DE DIVERGENCE EN OU", 60, 0}, {45, "O2R", -1, -1},
        {48, "I1L_TRANSITION", 0, 36}, {48, "I3U", 48, 0}, {48, "I4U", 60, 0},
        {48, "O2R_SORTIE 2 DE CONVERGENCE EN ET", 0, 24}, {48, "O1D", 48, 0}, {48, "O2D", -1, -1},
        // No point: the hidden pin, a key in small letters, a short name.
        {42, "INV", -1, -1}, {44, "INV", -1, -1}, {45, "INV", -1, -1}, {48, "INV", -1, -1},
        {44, "i1l_TRANSITION", -1, -1}, {44, "I1", -1, -1}, {44, "", -1, -1},
    };
    for (const Cas& c : cas) {
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(c.type));
        // Starting at 0 means that an expected -1 must have been written by GetPositionPin.
        int x = 0;
        int y = 0;
        bloc->GetPositionPin(c.nom, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.type << " " << c.nom;
    }
}

TEST_F(FctTest, StepIsItsSymbolAndDrawsNoPinForInv)
{
    Define(DefBuilder(44, "STEP")
               .Entree("I1L_TRANSITION")
               .Entree("I1U_ENTREE 1 D'ETAPE", TYPE_DONNEE_JETON)
               .Entree("I2U_ENTREE 2 D'ETAPE", TYPE_DONNEE_JETON)
               .Entree("INV")
               .Sortie("O1R_SORTIE D'ETAPE")
               .Sortie("O1D_SORTIE TRANSITION D'ETAPE", TYPE_DONNEE_JETON));
    // Only bitmap 258 has a size, so the 38 by 38 result must come from the pin symbol (36 plus 2)
    // and not from bitmap 249.
    FctServices().bitmapSize = [](uint32_t id, int& cx, int& cy) {
        cx = id == 258 ? 36 : 0;
        cy = id == 258 ? 36 : 0;
        return id == 258;
    };
    auto bloc = Make(44);
    ASSERT_NE(dynamic_cast<CFctFbdSfcStep*>(bloc.get()), nullptr);
    EXPECT_EQ(bloc->GetModeType(), 0x1003u);
    EXPECT_EQ(bloc->GetBitmap(), 249u);
    EXPECT_EQ(bloc->GetBitmapEntree(0), 258u);
    EXPECT_EQ(bloc->GetBitmapSortie(0), 258u);
    EXPECT_EQ(bloc->GetBitmapEntree(1), 0u);
    int cx = 0;
    int cy = 0;
    bloc->CalcTaille(cx, cy);
    EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(38, 38));

    PinBuilderRecord pins;
    pins.rect = SFctRect{0, 0, 38, 38};
    bloc->CreateConnexions(&pins);
    // Each row holds 1 for an input or 0 for an output, the pin index, then x and y. A point 24
    // down gives y = 24 - 5 = 19. INV is input 3 and has no row.
    const std::vector<std::array<int, 4>> attendu = {
        {1, 0, -7, 24 - 5},  // left, centred 24 down
        {1, 1, 12 - 5, -9},  // up, centred 12 across
        {1, 2, 24 - 5, -9},
        {0, 0, 38, 12 - 5},  // right, centred 12 down
        {0, 1, 24 - 5, 39},  // down
    };
    EXPECT_EQ(pins.Places(), attendu);

    // These blocks are made without a Define in this test, so their mode and bitmaps belong to the
    // class and not to the definition.
    for (uint16_t type : {42, 45, 48}) {
        std::unique_ptr<CFctBase> autre(CFctGraphe::CreateBloc(type));
        EXPECT_EQ(autre->GetModeType(), 0x1003u) << type;
    }
    EXPECT_EQ(std::unique_ptr<CFctBase>(CFctGraphe::CreateBloc(42))->GetBitmapEntree(0), 257u);
    EXPECT_EQ(std::unique_ptr<CFctBase>(CFctGraphe::CreateBloc(45))->GetBitmap(), 250u);
    EXPECT_EQ(std::unique_ptr<CFctBase>(CFctGraphe::CreateBloc(48))->GetBitmapSortie(0), 262u);
}

TEST_F(FctTest, StepSheetShowsTheCommentPageAlone)
{
    Define(DefBuilder(42, "RESETABLE_INITIAL_STEP"));
    auto bloc = Make(42);
    bloc->SetDescriptions("Etape initiale;Etape initiale reinitialisable", "", "");
    // -1 tells a sheet with no parameter pages from a runner that was never called.
    int pages = -1;
    std::string titre;
    FctServices().runSheet = [&](CFctBase*, SPagesParam& p, const std::string& t, bool commune) {
        pages = p.nPages;
        titre = t;
        EXPECT_TRUE(commune);
        return FCT_IDCANCEL;
    };
    bloc->EditParam(0);
    EXPECT_EQ(pages, 0);
    // The sheet title is the part of the description after the semicolon.
    EXPECT_EQ(titre, "Etape initiale reinitialisable");
}

} // namespace
