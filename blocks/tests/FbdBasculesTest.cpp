// Set/reset latch and "ALT" blocks.
#include "FbdTestSupport.h"

#include "blocks/FbdBascules.h"

namespace {

class FbdBasculesTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        // P1 starts at 0, which the summary shows as RESET having priority.
        Define(DefBuilder(28, "SET RESET")
                   .Entree("I1L_SET")
                   .Entree("I2L_RESET")
                   .Sortie("O1R_SORTIE")
                   .Param("P1", 0, TYPE_DONNEE_BOOL));
        Define(DefBuilder(1, "ALT").Entree("I1L_COMMANDE").Entree("I2L_REMISE A ZERO").Sortie("O1R_SORTIE"));
    }
};

TEST_F(FbdBasculesTest, ClassesAreFunctionBlocksWithTheirPictures)
{
    CheckClasses({{28, FCT_MODE_TYPE_FONCTION, 172, 5, false}, {1, FCT_MODE_TYPE_FONCTION, 207, 5, false}},
                 [](uint16_t type, CFctBase* b) {
                     return type == 28 ? dynamic_cast<CFctFbdSetReset*>(b) != nullptr
                                       : dynamic_cast<CFctFbdAlt*>(b) != nullptr;
                 });
}

TEST_F(FbdBasculesTest, LatchPriorityTestsTheWholeValue)
{
    auto bloc = Make(28);
    EXPECT_EQ(Texte(*bloc), "Priorité : RESET prioritaire");
    // 256 has an empty low byte and 0x80000000 is negative as a signed number, so a test of the
    // low byte or of "greater than 0" would fail here.
    for (uint32_t p1 : {1u, 256u, 0x80000000u}) {
        SetParam(*bloc, 0, p1);
        EXPECT_EQ(Texte(*bloc), "Priorité : SET prioritaire") << p1;
    }
    // The stored value is 0 and the running value is 1. The summary must follow the running one in
    // simulation, so it names SET although the stored value means RESET.
    SetParam(*bloc, 0, 0, 1);
    document.mode = FCT_MODE_SIMULATION;
    EXPECT_EQ(Texte(*bloc), "Priorité : SET prioritaire");
}

TEST_F(FbdBasculesTest, AltHasNoPageAndNoSummaryInAnyMode)
{
    auto bloc = Make(1);
    for (int mode : {FCT_MODE_EDITION, FCT_MODE_SIMULATION, FCT_MODE_SUPERVISION}) {
        document.mode = mode;
        EXPECT_EQ(Texte(*bloc), "Pas de paramètres");
    }
    // The ALT block still runs a sheet, but with no pages, so the only dialog recorded is the
    // latch's 130.
    bloc->EditParam(0);
    Make(28)->EditParam(0);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].nPages, 0);
    EXPECT_EQ(sheets[1].nPages, 1);
    EXPECT_EQ(dialogues, std::vector<uint32_t>{130});
    FakeDc dc;
    SFctRect rect;
    Make(28)->CalcRectParam(dc, rect);
    // One text line of 13 pixels and 2 of margin: the latch has no retain line to make room for.
    EXPECT_EQ(rect.Height(), 13 + 2);
}

} // namespace
