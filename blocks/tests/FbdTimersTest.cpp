// Delay, blinker, monostable and pulse blocks: summaries, boxes and sheets.
#include "FbdTestSupport.h"

#include "blocks/FbdTimers.h"

namespace {

using platform::Cp1252ToUtf8;
using platform::Utf8ToCp1252;

// Checks the summaries, parameter boxes and sheets of four timing blocks. Set-points are auxiliary
// pins and modes are parameters, so tests change them with SetAux and SetParam and read the effect
// through Texte. Box tests follow the drawing order: CalcRectParam sizes the rectangle from the
// current summary, then DrawParam fills it, with FakeDc recording texts and pictures. Expected
// widths come from Largeur, which counts Windows-1252 bytes at 7 pixels each, so an accented
// letter counts once.
class FbdTimersTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        // Auxiliary pins are indexed in the order they are declared, apart from the outputs: O2R
        // is auxiliary 0 and O4R is auxiliary 1. The retain flag is parameter 0 here, but
        // parameter 1 on types 8 and 24, which have a mode before it.
        Define(DefBuilder(6, "DELAY")
                   .Entree("I1L_COMMANDE")
                   .Entree("I2L_REMISE A ZERO")
                   .Sortie("O1R_SORTIE")
                   .Sortie("O3R_VALEUR COURANTE RETARD MARCHE x 0.1 S", TYPE_DONNEE_S16)
                   .Sortie("O5R_VALEUR COURANTE RETARD ARRET x 0.1 S", TYPE_DONNEE_S16)
                   .Aux("O2R_VALEUR CONSIGNE RETARD MARCHE x 0.1 S")
                   .Aux("O4R_VALEUR CONSIGNE RETARD ARRET_x 0.1 S")
                   .Param("P1_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
        Define(DefBuilder(8, "FLICKER")
                   .Entree("I1L_COMMANDE")
                   .Sortie("O1R_SORTIE")
                   .Aux("O2R_VALEUR CONSIGNE MARCHE x 0.1 S")
                   .Aux("O4R_VALEUR CONSIGNE ARRET x 0.1 S")
                   .Aux("O6R_NOMBRE/DUREE CYCLES x 0.1 S")
                   .Param("P1", 3, 7)
                   .Param("P2_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
        Define(DefBuilder(24, "ONE SHOT")
                   .Entree("I1L_COMMANDE")
                   .Entree("I2L_REMISE A ZERO")
                   .Sortie("O1R_SORTIE")
                   .Aux("O2R_VALEUR CONSIGNE MARCHE x 0.1 S")
                   .Param("P1", 0, TYPE_DONNEE_BOOL)
                   .Param("P2_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
        Define(DefBuilder(26, "PULSE").Entree("I1L_COMMANDE").Sortie("O1R_SORTIE").Param("P1", 2, 7));
    }

    // The width of a text of the fake surface (one line).
    static int Largeur(const std::string& utf8) { return static_cast<int>(Utf8ToCp1252(utf8).size()) * 7; }
};

TEST_F(FbdTimersTest, ClassesAreFunctionBlocksWithTheirPictures)
{
    // Types 24 and 26 hold five pictures each, yet CheckClasses expects a count of 0 from
    // GetNbEntreesBitmap because they are function blocks.
    CheckClasses({{6, FCT_MODE_TYPE_FONCTION, 180, 1, false},
                  {8, FCT_MODE_TYPE_FONCTION, 168, 1, false},
                  {24, FCT_MODE_TYPE_FONCTION, 4037, 5, false},
                  {26, FCT_MODE_TYPE_FONCTION, 183, 5, false}},
                 [](uint16_t type, CFctBase* b) {
                     switch (type) {
                     case 6: return dynamic_cast<CFctFbdDelay*>(b) != nullptr;
                     case 8: return dynamic_cast<CFctFbdFlicker*>(b) != nullptr;
                     case 24: return dynamic_cast<CFctFbdOneShot*>(b) != nullptr;
                     default: return dynamic_cast<CFctFbdPulse*>(b) != nullptr;
                     }
                 });
}

TEST_F(FbdTimersTest, DelayShowsBothDelaysAsSignedNumbers)
{
    auto bloc = Make(6);
    EXPECT_EQ(Texte(*bloc), "Retard MARCHE : 0 x 100 ms\nRetard ARRET : 0 x 100 ms");
    // 0xFFFF must read as -1, and 32767 is the largest value that stays positive.
    SetAux(*bloc, 0, 0xFFFF);
    SetAux(*bloc, 1, 32767);
    EXPECT_EQ(Texte(*bloc), "Retard MARCHE : -1 x 100 ms\nRetard ARRET : 32767 x 100 ms");
}

TEST_F(FbdTimersTest, BlinkerModeLineByLowByteOfP1)
{
    auto bloc = Make(8);
    SetAux(*bloc, 0, 5);
    SetAux(*bloc, 1, 7);
    SetAux(*bloc, 2, 12);
    const std::string temps = "Temps de marche : 5 x 100 ms\nTemps d'arrêt : 7 x 100 ms\n";
    // Auxiliary 2 has a double role: a number of blinks in mode 1, a duration in mode 2. 0x102 has
    // low byte 2 and so acts as mode 2. For 0 and 4 the last line is empty, but the line break
    // before it remains.
    const std::vector<std::pair<uint32_t, std::string>> cas{
        {3, "Clignotement continu"},
        {1, "Nombre de clignotements : 12"},
        {2, "Durée de clignotement : 12 x 100 ms"},
        {0x102, "Durée de clignotement : 12 x 100 ms"},
        {0, ""},
        {4, ""},
    };
    // Before any edit the block shows continuous blinking, from the default P1 of 3 in its
    // definition.
    EXPECT_EQ(Texte(*bloc), temps + cas[0].second);
    for (const auto& [p1, fin] : cas) {
        SetParam(*bloc, 0, p1);
        EXPECT_EQ(Texte(*bloc), temps + fin) << p1;
    }
}

TEST_F(FbdTimersTest, MonostableFunctionByLowByteOfP1)
{
    auto bloc = Make(24);
    SetAux(*bloc, 0, 30);
    EXPECT_EQ(Texte(*bloc), "Temps de marche : 30 x 100 ms\nFonction B");
    SetParam(*bloc, 0, 1);
    EXPECT_EQ(Texte(*bloc), "Temps de marche : 30 x 100 ms\nFonction H");
    // 256 is not zero, but its low byte is, so the text returns to function B.
    SetParam(*bloc, 0, 256);
    EXPECT_EQ(Texte(*bloc), "Temps de marche : 30 x 100 ms\nFonction B");
}

TEST_F(FbdTimersTest, PulseEdgeByLowByteOfP1)
{
    auto bloc = Make(26);
    const std::string debut = "Impulsion quand l'entrée passe : ";
    EXPECT_EQ(Texte(*bloc), debut + "de ARRET à MARCHE");
    // 0x201 has low byte 1 and therefore means both edges. Values 0 and 4 leave the introduction
    // with nothing after it.
    const std::vector<std::pair<uint32_t, std::string>> cas{
        {1, "de ARRET à MARCHE et de MARCHE à ARRET"}, {3, "de MARCHE à ARRET"}, {0x201, "de ARRET à MARCHE et de MARCHE à ARRET"},
        {0, ""}, {4, ""}};
    for (const auto& [p1, fin] : cas) {
        SetParam(*bloc, 0, p1);
        EXPECT_EQ(Texte(*bloc), debut + fin) << p1;
    }
}

TEST_F(FbdTimersTest, SummariesReadTheRunningValuesOutsideEdition)
{
    auto bloc = Make(24);
    // Edition says 3 and function B, the running values say 4 and function H. A summary mixing the
    // two sets would fail.
    bloc->GetPinAux(0)->nValeurEdit = 3;
    bloc->GetPinAux(0)->nValeur = 4;
    SetParam(*bloc, 0, 0, 1);
    document.mode = FCT_MODE_SUPERVISION;
    EXPECT_EQ(Texte(*bloc), "Temps de marche : 4 x 100 ms\nFonction H");
}

TEST_F(FbdTimersTest, DelayBoxHoldsTheSummaryAboveTheRetainLine)
{
    auto bloc = Make(6);
    FakeDc dc;
    // An empty rectangle gives the anchor point; the box must grow from (10, 20) and not from the
    // origin.
    SFctRect rect{10, 20, 10, 20};
    bloc->CalcRectParam(dc, rect);
    const int texte = Largeur("Retard MARCHE : 0 x 100 ms");
    // The longer line has 26 characters, so it is 182 pixels wide and the right edge falls at 193.
    // Below y = 20 come two text lines of 13, a retain line of 13 and a margin of 2, which gives
    // 61.
    EXPECT_EQ(rect, (SFctRect{9, 18, 10 + texte + 1, 20 + 2 * 13 + 13 + 2}));

    bloc->DrawParam(dc, rect);
    ASSERT_EQ(dc.textes.size(), 2u);
    EXPECT_EQ(dc.textes[0].rect, rect);
    EXPECT_EQ(Cp1252ToUtf8(dc.textes[1].texte), " Rémanence ");
    // The retain line takes the bottom 13 pixels of the box, with its text starting 14 pixels from
    // the left to leave room for the mark.
    EXPECT_EQ(dc.textes[1].rect, (SFctRect{rect.left + 14, rect.bottom - 13, rect.right, rect.bottom}));
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    // A new block (retain parameter 1) is not retentive; 0 makes it so.
    EXPECT_EQ(dc.bitmaps[0].id, 736u);
    EXPECT_EQ(dc.bitmaps[0].x, rect.left);
    EXPECT_EQ(dc.bitmaps[0].y, rect.bottom - 13);
    // The flag works in reverse: 0 means retentive. The recorder keeps the pictures of the first
    // draw, hence the look at the last entry.
    SetParam(*bloc, 0, 0);
    bloc->DrawParam(dc, rect);
    EXPECT_EQ(dc.bitmaps.back().id, 737u);
}

TEST_F(FbdTimersTest, RetainLineWiderThanTheSummaryWidensTheBox)
{
    auto bloc = Make(8);
    FakeDc dc;
    // A mark picture that makes the retain line wider than the summary.
    SFctRect rect;
    // At 400 pixels, the mark plus its 77-pixel text outgrows the widest summary line, which is
    // 196. The width becomes 400 + 77 + 2 = 479, and the taller mark also sets the retain line's
    // height to 20.
    dc.tailles[736] = {400, 20};
    bloc->CalcRectParam(dc, rect);
    EXPECT_EQ(rect.Width(), 400 + Largeur(" Rémanence ") + 2);
    EXPECT_EQ(rect.Height(), 3 * 13 + 20 + 4);
}

TEST_F(FbdTimersTest, MonostableBoxPutsTheFunctionPictureBetweenTextAndRetainLine)
{
    auto bloc = Make(24);
    FakeDc dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    const int texte = Largeur("Temps de marche : 0 x 100 ms");
    // From top to bottom: two text lines (26), the function picture (52) and the retain line (13).
    // With margins of 2 above and below, the box is 95 high.
    EXPECT_EQ(rect, (SFctRect{-1, -2, texte + 1, 2 * 13 + 13 + 52 + 2}));

    // Drawing at another place than the one measured shows that positions follow the rectangle
    // passed to DrawParam.
    SFctRect place{100, 200, 100 + rect.Width(), 200 + rect.Height()};
    bloc->DrawParam(dc, place);
    ASSERT_EQ(dc.bitmaps.size(), 2u);
    EXPECT_EQ(dc.bitmaps[0].id, 733u);
    EXPECT_EQ(dc.bitmaps[0].x, 100);
    // The picture starts right under the two text lines, 26 pixels below the top.
    EXPECT_EQ(dc.bitmaps[0].y, 200 + 26);
    EXPECT_EQ(dc.bitmaps[1].id, 736u);
    SetParam(*bloc, 0, 1);
    bloc->DrawParam(dc, place);
    // Index 2 is the first picture of the second draw, as the function picture is recorded before
    // the retain mark. Function B shows 733 and function H 735.
    EXPECT_EQ(dc.bitmaps[2].id, 735u);
}

TEST_F(FbdTimersTest, PulseKeepsTheRootBoxWithoutRetainLine)
{
    auto bloc = Make(26);
    FakeDc dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    // The margin is 1 pixel on every side here, against 2 above and below on the boxes with a
    // retain line: one line of 13 ends at 14.
    EXPECT_EQ(rect, (SFctRect{-1, -1, Largeur("Impulsion quand l'entrée passe : de ARRET à MARCHE") + 1, 14}));
    bloc->DrawParam(dc, rect);
    EXPECT_EQ(dc.textes.size(), 1u);
    // This block has no retain parameter, so neither a mark nor a second text may be drawn.
    EXPECT_TRUE(dc.bitmaps.empty());
}

TEST_F(FbdTimersTest, EachTimerOpensItsPage)
{
    const std::vector<std::pair<uint16_t, uint32_t>> cas{{6, 2021}, {8, 2014}, {24, 2015}, {26, 2022}};
    for (const auto& [type, dialogue] : cas) {
        auto bloc = Make(type);
        bloc->EditParam(0);
        // The recorders are not emptied between types, so the last entry is the one that belongs
        // to the current block.
        EXPECT_EQ(dialogues.back(), dialogue);
        EXPECT_EQ(sheets.back().nPages, 1);
    }
    EXPECT_TRUE(pagesFct.empty());
}

} // namespace
