// Cam block: the step table and its box.
#include "FbdTestSupport.h"

#include "blocks/FbdCame.h"

namespace {

class FbdCameTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        DefBuilder def(82, "CAM_BLOC_S");
        def.Entree("I1L_AVANCER").Entree("I2L_RECULER").Entree("I3L_REMISE A ZERO");
        for (const char* sortie : {"O1R_SORTIE 1", "O2R_SORTIE 2", "O3R_SORTIE 3", "O4R_SORTIE 4", "O5R_SORTIE 5",
                                   "O6R_SORTIE 6", "O7R_SORTIE 7", "O8R_SORTIE 8"}) {
            def.Sortie(sortie);
        }
        def.Sortie("O9R_POSITION", TYPE_DONNEE_S16);
        def.Param("P1_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL).Param("P2_CAM SIZE", 1, 7);
        // P3 to P52 are the fifty step words, at parameter indexes 2 to 51: step s is at index s +
        // 1.
        for (int p = 3; p <= 52; ++p) {
            noms.push_back("P" + std::to_string(p));
        }
        // A second loop, because adding to the vector may move the strings and invalidate pointers
        // taken earlier. As a member, the vector also keeps the names alive for the whole test.
        for (const auto& nom : noms) {
            def.Param(nom.c_str(), 0, 7);
        }
        Define(def);
    }

    static std::string Entete()
    {
        std::string entete = " Position ";
        for (int k = 1; k <= 8; ++k) {
            entete += "\t S" + std::to_string(k) + " ";
        }
        return entete + "\n";
    }
    // The expected row of step s, counted from 1. Output 1 is bit 0 and comes first, so 0x80 gives
    // a 1 in the last column only.
    static std::string Ligne(int s, uint32_t pas)
    {
        std::string ligne = " " + std::to_string(s);
        for (int b = 0; b < 8; ++b) {
            ligne += "\t " + std::to_string(pas >> b & 1);
        }
        return ligne + "\n";
    }

    std::vector<std::string> noms;
};

TEST_F(FbdCameTest, ClassGivesItsStepPageTheBlock)
{
    CheckClasses({{82, FCT_MODE_TYPE_FONCTION, 881, 1, false}},
                 [](uint16_t, CFctBase* b) { return dynamic_cast<CFctFbdCamBloc*>(b) != nullptr; });
    auto bloc = Make(82);
    bloc->EditParam(0);
    EXPECT_EQ(dialogues, std::vector<uint32_t>{106});
    EXPECT_EQ(pagesFct, std::vector<CFctBase*>{bloc.get()});
}

TEST_F(FbdCameTest, TableShowsOneRowPerStepOutputOneFirst)
{
    auto bloc = Make(82);
    // The step count starts at 1 and the step words at 0: one row of zeros.
    EXPECT_EQ(Texte(*bloc), Entete() + Ligne(1, 0));
    SetParam(*bloc, 1, 3);
    SetParam(*bloc, 2, 0x01);
    // Bit 8 has no output and is dropped, which leaves 0x80, output 8 alone.
    SetParam(*bloc, 3, 0x180);
    SetParam(*bloc, 4, 0xA5);
    EXPECT_EQ(Texte(*bloc), Entete() + Ligne(1, 1) + Ligne(2, 0x80) + Ligne(3, 0xA5));
    // No steps leaves the header line alone.
    SetParam(*bloc, 1, 0);
    EXPECT_EQ(Texte(*bloc), Entete());
    // Only the low byte of the step count counts.
    SetParam(*bloc, 1, 258);
    // 258 is 0x102, so its low byte gives two rows.
    EXPECT_EQ(Texte(*bloc), Entete() + Ligne(1, 1) + Ligne(2, 0x80));
}

TEST_F(FbdCameTest, StoredStepCountBeyondTheStepWordsShowsFiftyRows)
{
    auto bloc = Make(82);
    // Step 50 is the last parameter.
    SetParam(*bloc, 51, 0xFF);
    // 200 fits in the low byte, so taking that byte does not limit it; the number of step words
    // does.
    SetParam(*bloc, 1, 200);
    const std::string texte = Texte(*bloc);
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 1 + 50);
    EXPECT_NE(texte.find(Ligne(50, 0xFF)), std::string::npos);
    // Row labels are followed by a tab, so this would find a row for step 51.
    EXPECT_EQ(texte.find(" 51\t"), std::string::npos);
}

TEST_F(FbdCameTest, BoxHoldsTheTableAboveTheRetainLineAndWidensIt)
{
    auto bloc = Make(82);
    FakeDc dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    // Columns " Position " (10) and eight " Sk " (4); two rows.
    const int largeur = 10 * 1 + 10 * 7 + 8 * 4 * 7;
    // Nine columns need ten vertical lines of one pixel, which gives 10 + 70 + 224 = 304 in width.
    // The height is three horizontal lines, the header and one step row, then the retain line,
    // grown by 2.
    EXPECT_EQ(rect, (SFctRect{-1, -2, largeur + 1, 3 + 2 * 13 + 13 + 2}));

    // 50 pixels wider than measured, to tell the grid, which stays at 304, from the retain line,
    // which fills the given width.
    SFctRect place{0, 0, largeur + 50, 3 + 2 * 13 + 13};
    bloc->DrawParam(dc, place);
    // The grid keeps its measured columns: its horizontal lines end on the
    // last column boundary, the table's last pixel column.
    ASSERT_FALSE(dc.traits.empty());
    EXPECT_EQ(dc.traits.back().right, largeur - 1);
    ASSERT_FALSE(dc.textes.empty());
    EXPECT_EQ(platform::Cp1252ToUtf8(dc.textes.back().texte), " Rémanence ");
    EXPECT_EQ(dc.textes.back().rect.right, largeur + 50);
}

} // namespace
