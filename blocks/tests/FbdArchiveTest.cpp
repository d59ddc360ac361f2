// Archive block.
#include "FbdTestSupport.h"

#include "blocks/FbdArchive.h"

namespace {

class FbdArchiveTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        // P1 is the only parameter and starts at 1, so a new block shows the retain line as
        // switched on.
        Define(DefBuilder(83, "ARCHIVE_S")
                   .Entree("I1L_MEMORISATION")
                   .Entree("I2L_REMISE A ZERO")
                   .Entree("I3L_1ERE_VALEUR", TYPE_DONNEE_S16)
                   .Entree("I4L_2E_VALEUR", TYPE_DONNEE_S16)
                   .Sortie("O1R_ARCHIVE VALIDE")
                   .Param("P1_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
    }
};

TEST_F(FbdArchiveTest, ClassGivesItsRetainPageTheBlock)
{
    CheckClasses({{83, FCT_MODE_TYPE_FONCTION, 886, 1, false}},
                 [](uint16_t, CFctBase* b) { return dynamic_cast<CFctFbdArchiveS*>(b) != nullptr; });
    auto bloc = Make(83);
    bloc->EditParam(0);
    EXPECT_EQ(dialogues, std::vector<uint32_t>{2040});
    EXPECT_EQ(pagesFct, std::vector<CFctBase*>{bloc.get()});
    EXPECT_EQ(Texte(*bloc), "Pas de paramètres");
}

TEST_F(FbdArchiveTest, BoxKeepsTheRoomOfTheTextButShowsTheRetainLineOnly)
{
    auto bloc = Make(83);
    FakeDc dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    // "Pas de paramètres" has 17 characters of 7 pixels. The height is one 13-pixel line for that
    // text and one for the retain line, and the whole is grown by 1 sideways and 2 up and down.
    EXPECT_EQ(rect, (SFctRect{-1, -2, 17 * 7 + 1, 13 + 13 + 2}));
    bloc->DrawParam(dc, rect);
    ASSERT_EQ(dc.textes.size(), 1u);
    EXPECT_EQ(platform::Cp1252ToUtf8(dc.textes[0].texte), " Rémanence ");
    // The retain line takes the last 13 pixels of the box, although the text above it is not
    // drawn.
    EXPECT_EQ(dc.textes[0].rect.top, rect.bottom - 13);
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.bitmaps[0].id, 736u);
    SetParam(*bloc, 0, 0);
    bloc->DrawParam(dc, rect);
    // The fake keeps the bitmaps of both drawings, so the second one is at index 1; P1 = 0 changes
    // the icon from 736 to 737.
    EXPECT_EQ(dc.bitmaps[1].id, 737u);
}

} // namespace
