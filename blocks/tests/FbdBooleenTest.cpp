// Truth-table block: the table of the connected inputs and its box.
#include "FbdTestSupport.h"

#include "blocks/FbdBooleen.h"

namespace {

class FbdBooleenTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        Define(DefBuilder(3, "BOOLEAN")
                   .Entree("I1L_ENTREE 1")
                   .Entree("I2L_ENTREE 2")
                   .Entree("I3L_ENTREE 3")
                   .Entree("I4L_ENTREE 4")
                   .Sortie("O1R_SORTIE")
                   .Param("P1", 0, TYPE_DONNEE_U16)
                   .Param("P2", 1, TYPE_DONNEE_BOOL));
    }

    // Marks inputs as connected, by index from 0. They can all share one source because these
    // tests only need the pointer to be set.
    void Connecte(CFctBase& bloc, std::initializer_list<int> entrees)
    {
        for (int i : entrees) {
            bloc.GetEntree(i)->pSource = &source;
        }
    }

    // A member of the fixture, so it outlives the blocks, which are local to each test.
    SFctSortieRec source;
};

TEST_F(FbdBooleenTest, ClassIsAFunctionBlockThatGivesItsPageTheBlock)
{
    CheckClasses({{3, FCT_MODE_TYPE_FONCTION, 130, 1, false}},
                 [](uint16_t, CFctBase* b) { return dynamic_cast<CFctFbdBooleen*>(b) != nullptr; });
    auto bloc = Make(3);
    bloc->EditParam(0);
    EXPECT_EQ(dialogues, std::vector<uint32_t>{155});
    EXPECT_EQ(pagesFct, std::vector<CFctBase*>{bloc.get()});
}

TEST_F(FbdBooleenTest, AllInputsConnectedGiveSixteenRows)
{
    auto bloc = Make(3);
    Connecte(*bloc, {0, 1, 2, 3});
    // Bits 0 and 15 turn on the first and last rows. The set bits above 15 belong to no row and
    // must not show.
    SetParam(*bloc, 0, 0xFFFF8001);
    std::string attendu = "ENTREE 1\tENTREE 2\tENTREE 3\tENTREE 4\tSORTIE\n";
    for (int r = 0; r < 16; ++r) {
        for (int i = 0; i < 4; ++i) {
            // Input 1 is the lowest bit of the row number and changes fastest: row 6 reads 0, 1,
            // 1, 0.
            attendu += std::to_string(r >> i & 1) + "\t";
        }
        attendu += (r == 0 || r == 15) ? "1\n" : "0\n";
    }
    EXPECT_EQ(Texte(*bloc), attendu);
}

TEST_F(FbdBooleenTest, UnconnectedInputsDropTheirRows)
{
    auto bloc = Make(3);
    // With inputs 2 and 4 unconnected, only rows whose bits 1 and 3 are 0 remain.
    Connecte(*bloc, {0, 2});
    // Output bit r of P1 whether or not row r is shown: rows 0, 1, 4, 5.
    SetParam(*bloc, 0, 0x0022);
    // 0x0022 has bits 1 and 5 set, so the second and fourth rows shown give 1. Counting bits by
    // displayed row would give 1 in the second row only.
    EXPECT_EQ(Texte(*bloc), "ENTREE 1\tENTREE 3\tSORTIE\n"
                            "0\t0\t0\n"
                            "1\t0\t1\n"
                            "0\t1\t0\n"
                            "1\t1\t1\n");
}

TEST_F(FbdBooleenTest, NoInputConnectedGivesTheFirstRowOnly)
{
    auto bloc = Make(3);
    // Without inputs only row 0 is left, and it reads bit 0. Bit 16 is set in both values to show
    // that it has no effect.
    SetParam(*bloc, 0, 0x10001);
    EXPECT_EQ(Texte(*bloc), "SORTIE\n1\n");
    SetParam(*bloc, 0, 0x10000);
    EXPECT_EQ(Texte(*bloc), "SORTIE\n0\n");
}

TEST_F(FbdBooleenTest, BoxPutsTheOptionLineAboveTheTable)
{
    auto bloc = Make(3);
    Connecte(*bloc, {0});
    FakeDc dc;
    SFctRect rect{0, 0, 0, 0};
    bloc->CalcRectParam(dc, rect);
    // "Sortie MARCHE si résultat VRAI" is wider than the table
    // (columns "ENTREE 1" and "SORTIE"); no inflating.
    const int option = 30 * 7;
    // Three vertical lines of one pixel, then 8 and 6 characters of 7 pixels: 101 in all, against
    // 210 for the option line.
    const int tableau = 3 + 8 * 7 + 6 * 7;
    EXPECT_GT(option, tableau);
    // The option line takes 13 pixels; below it come four horizontal grid lines and three text
    // rows, the header and two for the single input, which makes 56.
    EXPECT_EQ(rect, (SFctRect{0, 0, option, 13 + 4 + 3 * 13}));

    bloc->DrawParam(dc, SFctRect{10, 20, 10 + option, 20 + 56});
    ASSERT_GE(dc.textes.size(), 1u);
    EXPECT_EQ(platform::Cp1252ToUtf8(dc.textes[0].texte), "Sortie MARCHE si résultat VRAI");
    // The option line, then two columns by three rows of cells.
    ASSERT_EQ(dc.textes.size(), 1u + 6u);
    EXPECT_EQ(dc.textes[1].texte, "ENTREE 1");
    // A cell starts one pixel after its grid line: the table's left edge is at 10, so the text
    // starts at 11 and the next column at 11 + 56 + 1 = 68.
    EXPECT_EQ(dc.textes[1].rect, (SFctRect{11, 20 + 13 + 1, 11 + 56, 20 + 13 + 1 + 13}));
    EXPECT_EQ(dc.textes[2].rect.left, 11 + 56 + 1);
    // Two columns and three rows: three vertical and four horizontal lines.
    EXPECT_EQ(dc.traits.size(), 3u + 4u);

    // P2 was 1 so far and showed MARCHE. 0 gives ARRET, and a value that is neither still draws a
    // text, but an empty one.
    for (uint32_t p2 : {0u, 2u}) {
        SetParam(*bloc, 1, p2);
        dc.textes.clear();
        bloc->DrawParam(dc, rect);
        EXPECT_EQ(platform::Cp1252ToUtf8(dc.textes[0].texte), p2 == 0 ? "Sortie ARRET si résultat VRAI" : "");
    }
}

TEST(RetirePrefixePin, CutsUpToTheFirstUnderscore)
{
    // Only the first underscore counts, so the one in "ARRET_x" stays. A name without an
    // underscore is left as it is, and a lone underscore becomes empty.
    const std::vector<std::pair<std::string, std::string>> cas{
        {"I1L_ENTREE 1", "ENTREE 1"}, {"O4R_VALEUR CONSIGNE RETARD ARRET_x 0.1 S", "VALEUR CONSIGNE RETARD ARRET_x 0.1 S"},
        {"INV", "INV"}, {"_", ""}, {"", ""}};
    // Taken by copy, because RetirePrefixePin changes its argument in place and the table is
    // const.
    for (auto [nom, attendu] : cas) {
        RetirePrefixePin(nom);
        EXPECT_EQ(nom, attendu);
    }
}

} // namespace
