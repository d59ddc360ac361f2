/*
 * Checks the text, size and drawing of parameter boxes against a fake device context that records
 * texts, bitmaps and lines. Each test has a rectangle computed, then calls the matching draw
 * method and compares what was recorded. Expected sizes rest on the fake's fixed metrics, 6 per
 * character and 10 per line of text.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include "core/LangString.h"
#include "platform/Text.h"

namespace {

TEST_F(FctTest, RootBoxSaysNoParametersAndGrowsByOne)
{
    Define(DefBuilder(3, "GAIN"));
    auto bloc = Make(3);
    std::string texte;
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, LoadLangString(38129));
    FakeDC dc;
    SFctRect rect{0, 0, 0, 0};
    bloc->CalcRectParam(dc, rect);
    int cx = 0;
    int cy = 0;
    FakeDC::Mesure(texte, cx, cy);
    EXPECT_EQ(rect, (SFctRect{-1, -1, cx + 1, cy + 1}));
    bloc->DrawParam(dc, rect);
    ASSERT_EQ(dc.textes.size(), 1u);
    EXPECT_EQ(dc.textes[0].texte, texte);

    bloc->SetCommentaire("pompe");
    std::string colonne;
    bloc->GetTexteColonne(7, colonne);
    EXPECT_EQ(colonne, "pompe");
    // The string still holds "pompe" here, so the empty result shows that a column without text
    // clears its argument.
    bloc->GetTexteColonne(3, colonne);
    EXPECT_EQ(colonne, "");
}

TEST_F(FctTest, MarkLineIsAsTallAsItsBitmapAndDrawsItBottomAligned)
{
    InstallTailleMarques();
    FakeDC dc;
    SFctRect rect{5, 7, 0, 0};
    CFctBase::CalcRectParamTexte(dc, 36350, true, rect, 0, 0);
    const std::string texte = " " + LoadLangString(36350) + " ";
    ASSERT_EQ(texte, platform::Utf8ToCp1252(" Rémanence "));
    // The text has 11 characters, so right is 5 + 12 + 66 = 83; the height follows the bitmap's
    // 14, not the text's 10.
    EXPECT_EQ(rect, (SFctRect{5, 7, 5 + 12 + 6 * static_cast<int>(texte.size()), 7 + 14}));
    CFctBase::DrawParamTexte(dc, 36350, false, SFctRect{5, 7, 100, 30}, 0, 0);
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.bitmaps[0].id, 736u);
    EXPECT_EQ(dc.bitmaps[0].y, 30 - 14);
    EXPECT_EQ(dc.textes.at(0).rect.left, 5 + 12 + 1);
}

TEST_F(FctTest, TableCountsEndedLinesAndMeasuresEmptyCellsAsX)
{
    FakeDC dc;
    // Widths by cell: "ab" 12, "" as "x" 6, "cdef" 24; the unended last line is left out.
    const std::string texte = "ab\t\n\tcdef\nzzzzzzzzzz";
    SFctRect rect{0, 0, 0, 0};
    CFctBase::CalcRectTableau(dc, texte, rect, 1, false);
    EXPECT_EQ(rect, (SFctRect{0, 0, 3 * 1 + 12 + 24, 3 * 1 + 2 * 10}));
    SFctRect uniforme{0, 0, 0, 0};
    CFctBase::CalcRectTableau(dc, texte, uniforme, 2, true);
    // Uniform columns all take the widest cell, 24, so with rules of 2 the width is 6 + 48 = 54.
    EXPECT_EQ(uniforme.right, 3 * 2 + 24 + 24);

    CFctBase::DrawTableau(dc, texte, rect, 1, false);
    ASSERT_EQ(dc.textes.size(), 4u);
    EXPECT_EQ(dc.textes[3].texte, "cdef");
    EXPECT_EQ(dc.textes[3].rect, (SFctRect{1 + 12 + 1, 1 + 11, 14 + 24, 12 + 10}));
    // Three vertical lines, then three horizontal ones.
    ASSERT_EQ(dc.lignes.size(), 6u);
    EXPECT_EQ(dc.lignes[2], (SFctRect{38, 0, 38, 22}));
    EXPECT_EQ(dc.lignes[5], (SFctRect{0, 22, 38, 22}));

    SFctRect vide{0, 0, 0, 0};
    CFctBase::CalcRectTableau(dc, "sans fin de ligne", vide, 1, false);
    // No line has ended, so there are no cells and one rule's thickness is left each way.
    EXPECT_EQ(vide, (SFctRect{0, 0, 1, 1}));
}

} // namespace
