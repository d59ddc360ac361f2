// Front-key input blocks.
#include "FbdTestSupport.h"

#include "blocks/FbdTouches.h"

namespace {

// Registers one definition per front key before each test, each with a single output and no input
// or parameter. The tests then create blocks by type number and check the class made, its two
// picture ids and its empty parameter page.
class FbdTouchesTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        const std::vector<std::pair<uint16_t, const char*>> touches{
            {51, "O1R_BOUTON A"}, {52, "O1R_BOUTON B"},  {54, "O1R_BOUTON ESC"},
            {55, "O1R_BOUTON OK"}, {56, "O1R_BOUTON +"}, {57, "O1R_BOUTON -"}};
        for (const auto& [type, sortie] : touches) {
            Define(DefBuilder(type).Sortie(sortie));
        }
    }
};

TEST_F(FbdTouchesTest, EachKeyHasItsClassAndTwoPictureIds)
{
    CheckClasses({{51, FCT_MODE_TYPE_ENTREE, 316, 1, true},
                  {52, FCT_MODE_TYPE_ENTREE, 318, 1, true},
                  {54, FCT_MODE_TYPE_ENTREE, 725, 1, true},
                  {55, FCT_MODE_TYPE_ENTREE, 727, 1, true},
                  {56, FCT_MODE_TYPE_ENTREE, 729, 1, true},
                  {57, FCT_MODE_TYPE_ENTREE, 731, 1, true}},
                 [](uint16_t type, CFctBase* b) {
                     // The default branch is the check for 57. A type added to the table without
                     // its own case would also be tested against CFctFbdInBtMoins.
                     switch (type) {
                     case 51: return dynamic_cast<CFctFbdInBtA*>(b) != nullptr;
                     case 52: return dynamic_cast<CFctFbdInBtB*>(b) != nullptr;
                     case 54: return dynamic_cast<CFctFbdInBtEsc*>(b) != nullptr;
                     case 55: return dynamic_cast<CFctFbdInBtOk*>(b) != nullptr;
                     case 56: return dynamic_cast<CFctFbdInBtPlus*>(b) != nullptr;
                     default: return dynamic_cast<CFctFbdInBtMoins*>(b) != nullptr;
                     }
                 });
    // These are the ids GetBitmapSortie gives for output 0. They differ from the ids in the class
    // table, for example 702 against 316 for type 51.
    const std::vector<std::pair<uint16_t, uint32_t>> actives{{51, 702}, {52, 703}, {54, 726},
                                                             {55, 728}, {56, 730}, {57, 732}};
    for (const auto& [type, active] : actives) {
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(type));
        EXPECT_EQ(bloc->GetBitmapSortie(0), active) << type;
    }
}

TEST_F(FbdTouchesTest, KeyBlocksHaveOneOutputAndTheCommonPageOnly)
{
    for (uint16_t type : {51, 52, 54, 55, 56, 57}) {
        SCOPED_TRACE(type);
        auto bloc = Make(type);
        EXPECT_EQ(bloc->GetNbEntrees(), 0);
        EXPECT_EQ(bloc->GetNbSorties(), 1);
        EXPECT_EQ(bloc->GetNbParams(), 0);
        // Emptied for each key, so the count of one below belongs to this EditParam call and not
        // to the keys before it.
        sheets.clear();
        bloc->EditParam(0);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].nPages, 0);
        EXPECT_EQ(Texte(*bloc), "Pas de paramètres");
    }
    // Read after the loop, so it covers the six EditParam calls together.
    EXPECT_TRUE(dialogues.empty());
}

} // namespace
