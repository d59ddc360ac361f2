/*
 * Checks the screen part of a display block: its text in 4 lines of 18 cells, the drawing with the
 * modification line below, and the parameters that change with the kind of display. TestDisplay is
 * both the block and the CFctDisplayBase, hence the calls that pass the block to itself. Place
 * sets kind, column, line and text; the drawing calls then ask the overridden methods for
 * position, text and mark. The fake surfaces give sizes that can be worked out by hand.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include "blocks/FctDisplayBase.h"
#include "blocks/FctParam.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// A display block as the FBD display class answers the screen slots: its
// text at (parameter 1, parameter 2), a mark on line 0 unless it shows text.
class TestDisplay : public CFctStandardFBD<7>, public CFctDisplayBase {
public:
    // Reads the position from the record it is given, while GetPositionModif reads the block's own
    // parameters.
    void GetPositionTexte(const FCTMET_DES_PARAM& p, int& colonne, int& ligne) override
    {
        colonne = static_cast<int>(p.params[1].nValeur);
        ligne = static_cast<int>(p.params[2].nValeur);
    }
    void GetTexteAffiche(std::string& texte, const FCTMET_DES_PARAM&) override { texte = caracteres; }
    int GetStyleLigne(int i) override
    {
        const uint32_t genre = GetParamMot(0);
        if (i != 0 || (genre & 0x7F) == FCT_AFFICHAGE_TEXTE) {
            return -1;
        }
        // The low seven bits are the kind and bit 7 allows modification. A number display, 8,
        // gives 0, and 0x88 gives 1; these select the unticked and the ticked mark. -1 means no
        // line at all.
        return static_cast<int>((genre >> 7) & 1);
    }
    void GetPositionModif(int, int& colonne, int& ligne) override
    {
        colonne = static_cast<int>(GetParamMot(1)) + 1;
        ligne = static_cast<int>(GetParamMot(2)) + 1;
    }
    std::string caracteres;
};

class DisplayTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        DefBuilder def(7, "DISPLAY");
        def.Entree("I1L_VALIDATION").Entree("I2L_VALEUR", TYPE_DONNEE_S16);
        for (const char* p : {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}) {
            def.Param(p);
        }
        // The block is a member, built before SetUp runs, so it loads its descriptor only now that
        // its type is defined. The data is allocated last, from that descriptor.
        Define(def);
        bloc.LoadDescriptor();
        bloc.AllocData();
    }
    void Place(uint32_t genre, int colonne, int ligne, const std::string& texte)
    {
        bloc.SetParamMot(0, genre);
        bloc.SetParamMot(1, static_cast<uint32_t>(colonne));
        bloc.SetParamMot(2, static_cast<uint32_t>(ligne));
        bloc.caracteres = texte;
    }
    // The screen text cut into its 72 cells.
    std::vector<std::string> Cellules()
    {
        std::string texte;
        bloc.GetTexteEcran(&bloc, texte);
        std::vector<std::string> cellules(1);
        for (char c : texte) {
            if (c == '\t' || c == '\n') {
                cellules.emplace_back();
            } else {
                cellules.back() += c;
            }
        }
        // Each line ends with a new line, so 4 x 17 tabs and 4 new lines make 72 separators and 73
        // pieces. The last piece must be empty and is dropped.
        EXPECT_EQ(cellules.back(), "");
        cellules.pop_back();
        return cellules;
    }

    TestDisplay bloc;
};

TEST_F(DisplayTest, ScreenTextRunsAcrossLinesAndStopsAtTheLastCell)
{
    Place(FCT_AFFICHAGE_TEXTE, 16, 0, "ABCDE");
    std::string texte;
    bloc.GetTexteEcran(&bloc, texte);
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 4);
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\t'), 4 * 17);
    std::vector<std::string> cellules = Cellules();
    ASSERT_EQ(cellules.size(), 72u);
    EXPECT_EQ(cellules[15], " ");
    EXPECT_EQ(cellules[16], " A ");
    EXPECT_EQ(cellules[17], " B ");
    EXPECT_EQ(cellules[18], " C "); // first cell of line 1
    EXPECT_EQ(cellules[20], " E ");
    EXPECT_EQ(cellules[21], " ");

    Place(FCT_AFFICHAGE_TEXTE, 15, 3, "0123456789");
    cellules = Cellules();
    ASSERT_EQ(cellules.size(), 72u);
    EXPECT_EQ(cellules[68], " ");
    // 3 x 18 + 15 = 69, so only three characters fit before cell 71; the other seven are dropped.
    EXPECT_EQ(cellules[69], " 0 ");
    EXPECT_EQ(cellules[71], " 2 ");
}

TEST_F(DisplayTest, ModificationLineUnderTheScreenOnlyWhenAllowed)
{
    const std::string marque = LoadLangString(IDS_FCT_MODIF_AUTORISEE);
    // The fake surface counts bytes. In code page 1252 the accented letter is one byte, so the
    // measured width equals the number of characters.
    ASSERT_EQ(marque, platform::Utf8ToCp1252("Modification autorisée en L%dC%d"));
    const std::string attendu = " " + platform::Utf8ToCp1252("Modification autorisée en L2C6") + " ";

    Place(FCT_AFFICHAGE_NOMBRE | FCT_AFFICHAGE_MODIFIABLE, 5, 1, "12");
    FakeDcCompact dc;
    SFctRect rect{10, 20, 10, 20};
    bloc.CalcRectEcran(&bloc, dc, rect);
    std::string ecran;
    bloc.GetTexteEcran(&bloc, ecran);
    int cx = 0;
    int cy = 0;
    FakeDcCompact().Mesure(ecran, cx, cy);
    int mx = 0;
    int my = 0;
    FakeDcCompact().Mesure(attendu, mx, my);
    // With tab stops every 8 characters a screen line is 17 x 8 + 1 = 137 characters, or 822 wide,
    // and the screen is 40 high. The modification line needs 32 x 6 + 12 = 204, so the screen sets
    // the width. The height adds 14, the mark's, as it is taller than the text line of 10.
    EXPECT_EQ(rect, (SFctRect{10, 20, 10 + std::max(cx, mx + 12), 20 + cy + 14}));
    // Measuring has to put back each font it selects; the fake keeps them as a stack.
    EXPECT_TRUE(dc.polices.empty());

    bloc.DrawEcran(&bloc, dc, 100, 200);
    ASSERT_EQ(dc.textes.size(), 2u);
    EXPECT_EQ(dc.textes[0].texte, ecran);
    EXPECT_EQ(dc.textes[0].police, "Q2normalFont/120");
    EXPECT_EQ(dc.textes[0].rect, (SFctRect{100, 200, 100 + cx, 200 + cy}));
    EXPECT_EQ(dc.textes[1].texte, attendu);
    EXPECT_EQ(dc.textes[1].rect.top, 200 + cy);
    EXPECT_EQ(dc.textes[1].police, "");
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.bitmaps[0].id, 737u); // ticked: modification allowed
    EXPECT_EQ(dc.bitmaps[0].y, 200 + cy);

    // Number without the allowed bit: the line is shown, its mark unticked.
    Place(FCT_AFFICHAGE_NOMBRE, 5, 1, "12");
    FakeDcCompact sansBit;
    bloc.DrawEcran(&bloc, sansBit, 0, 0);
    ASSERT_EQ(sansBit.bitmaps.size(), 1u);
    EXPECT_EQ(sansBit.bitmaps[0].id, 736u);

    // A text display has no modification line.
    Place(FCT_AFFICHAGE_TEXTE | FCT_AFFICHAGE_MODIFIABLE, 5, 1, "12");
    FakeDcCompact texte;
    bloc.DrawEcran(&bloc, texte, 0, 0);
    EXPECT_EQ(texte.textes.size(), 1u);
    EXPECT_TRUE(texte.bitmaps.empty());
    SFctRect r;
    bloc.CalcRectEcran(&bloc, texte, r);
    EXPECT_EQ(r.Height(), cy);
}

TEST_F(DisplayTest, LinkingTheValueInputMakesANumberDisplayAndUnlinkingAText)
{
    SFctData* data = bloc.GetData();
    bloc.SetParamMot(0, FCT_AFFICHAGE_TEXTE);
    bloc.SetParamMot(1, 4);
    bloc.SetParamMot(3, 6);
    // Changing from text to number resets the column and opens the limits to the full signed
    // 16-bit range, since those words held the text's length and characters before.
    CFctDisplayBase::SetModeAffichage(&bloc, true);
    EXPECT_EQ(bloc.GetParamMot(0), 8u);
    EXPECT_EQ(bloc.GetParamMot(1), 0u);
    EXPECT_EQ(static_cast<int32_t>(bloc.GetParamMot(3)), -32768);
    EXPECT_EQ(bloc.GetParamMot(4), 32767u);
    EXPECT_EQ(data->params[3].nType, TYPE_DONNEE_S16);
    EXPECT_EQ(data->params[4].nType, TYPE_DONNEE_S16);
    EXPECT_EQ(data->nMots, 6);

    // Already a number display (with the allowed bit): the limits stay.
    bloc.SetParamMot(0, 8 | FCT_AFFICHAGE_MODIFIABLE);
    bloc.SetParamMot(3, 10);
    CFctDisplayBase::SetModeAffichage(&bloc, true);
    EXPECT_EQ(bloc.GetParamMot(0), 8u | FCT_AFFICHAGE_MODIFIABLE);
    EXPECT_EQ(bloc.GetParamMot(3), 10u);

    CFctDisplayBase::SetModeAffichage(&bloc, false);
    EXPECT_EQ(bloc.GetParamMot(0), 16u);
    EXPECT_EQ(bloc.GetParamMot(3), 0u);
    EXPECT_EQ(bloc.GetParamMot(4), 0u);
    EXPECT_EQ(data->params[3].nType, TYPE_DONNEE_U8);
    EXPECT_EQ(data->nMots, 4);
}

TEST_F(DisplayTest, WordsInUseFollowTheKindAndStayInTheTable)
{
    SFctData* data = bloc.GetData();
    struct Cas {
        uint32_t genre;
        uint32_t longueur;
        int mots;
    };
    // Kinds 1, 2 and 4 use three words, whatever bit 7 says, and a number uses six. A text uses 4
    // plus its length, taken from the low 16 bits: 5 gives 9, 0x10003 counts as 3 and gives 7, and
    // 0xFFFF is held to the 10 parameters there are.
    for (const Cas& c : {Cas{1, 0, 3}, Cas{2 | 0x80, 0, 3}, Cas{4, 0, 3}, Cas{8, 0, 6},
                         Cas{16, 5, 9}, Cas{16, 0x10003, 7}, Cas{16, 0xFFFF, 10}}) {
        bloc.SetParamMot(0, c.genre);
        bloc.SetParamMot(3, c.longueur);
        CFctDisplayBase::UpdateNbMots(&bloc);
        EXPECT_EQ(data->nMots, c.mots) << c.genre << " " << c.longueur;
    }
    // An unknown kind keeps the count.
    bloc.SetParamMot(0, 3);
    CFctDisplayBase::UpdateNbMots(&bloc);
    EXPECT_EQ(data->nMots, 10);

    // This block never had its data allocated; both calls must return without touching or creating
    // it.
    TestDisplay vide;
    CFctDisplayBase::UpdateNbMots(&vide);
    CFctDisplayBase::SetModeAffichage(&vide, true);
    EXPECT_EQ(vide.GetData(), nullptr);
}

} // namespace
