// Discrete, pulse-width-modulated and integer output blocks.
#include "FbdTestSupport.h"

#include "blocks/FbdSorties.h"

namespace {

// Checks three output blocks, each defined with one input pin and one parameter for the physical
// terminal. The factory's classes and pictures are compared first, then each block's sheet is
// opened through the recorders of FbdTest. Binding a terminal is checked last, by reading
// parameter 0 back.
class FbdSortiesTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        Define(DefBuilder(38, "OUT_TOR").Entree("I1L_SORTIE TOR").Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
        Define(DefBuilder(37, "OUT_PWM")
                   .Entree("I1L_SORTIE PWM", TYPE_DONNEE_S16)
                   .Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
        Define(DefBuilder(61, "INTEGER_OUT")
                   .Entree("I1L_SORTIE VALEUR", TYPE_DONNEE_S16)
                   .Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
    }
};

TEST_F(FbdSortiesTest, ClassesCarryTheirCategoryAndPictureChoices)
{
    // Type 38 has fifteen picture choices with two distinct states each, so the checks below look
    // at index 14, the last one, as well as index 0.
    CheckClasses({{38, FCT_MODE_TYPE_SORTIE, 336, 15, true},
                  {37, FCT_MODE_TYPE_SORTIE, 345, 1, false},
                  {61, FCT_MODE_TYPE_SORTIE, 739, 1, false}},
                 [](uint16_t type, CFctBase* b) {
                     switch (type) {
                     case 38: return dynamic_cast<CFctFbdOutTor*>(b) != nullptr;
                     case 37: return dynamic_cast<CFctFbdOutPWM*>(b) != nullptr;
                     default: return dynamic_cast<CFctFbdOutInteger*>(b) != nullptr;
                     }
                 });
    std::unique_ptr<CFctBase> tor(CFctGraphe::CreateBloc(38));
    EXPECT_EQ(tor->GetBitmapEntree(14), 749u);
    EXPECT_EQ(tor->GetBitmapSortie(14), 742u);
    EXPECT_EQ(tor->GetBitmapSortie(0), 4039u);
}

TEST_F(FbdSortiesTest, SheetShowsTheCommonPageAndNoSummary)
{
    for (uint16_t type : {38, 37, 61}) {
        SCOPED_TRACE(type);
        auto bloc = Make(type);
        bloc->SetDescriptions("Sortie;Paramètres de la sortie", "", "");
        // The sheets list is emptied on each pass, but dialogues is not: it has to stay empty
        // across all three types.
        sheets.clear();
        bloc->EditParam(0);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].nPages, 0);
        EXPECT_EQ(sheets[0].titre, "Paramètres de la sortie");
        EXPECT_TRUE(dialogues.empty());
        EXPECT_EQ(Texte(*bloc), "Pas de paramètres");
        // The terminal the block drives is written by binding, not by a page.
        bloc->SetSortiePhysique(3, 1);
        // The two binding arguments end up in a single parameter word: (3, 1) is stored as 35.
        EXPECT_EQ(bloc->GetParamMot(0), 35u);
    }
}

} // namespace
