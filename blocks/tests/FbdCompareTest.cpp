// The comparator's operator icons and its parameter box.
#include "FbdDefTestSupport.h"

#include "blocks/FbdCompare.h"

TEST(FbdCompare, OperatorIcons)
{
    // clang-format off
    const std::pair<uint32_t, uint32_t> cas[] = {
        {1, 1003}, {2, 1004}, {3, 1006}, {4, 1002}, {5, 1005}, {6, 1007},
        {0, 1003}, {7, 1003}, {255, 1003}, {0x104, 1003},
    };
    // clang-format on
    for (const auto& [code, icone] : cas) {
        EXPECT_EQ(CFctFbdCompare::GetIconeOperateur(code), icone) << code;
    }
}

TEST_F(FbdDefTest, ComparatorBoxIsBothLabelsAroundTheOperatorIcon)
{
    auto bloc = Bloc(4);
    FakeDc dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    // "VALEUR 1 " and "VALEUR 2 " (9 characters each), the 32-pixel icon,
    // at least 32 high, then grown by (1, 2).
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.top, -2);
    EXPECT_EQ(rect.Width(), 63 + 63 + 32 + 2);
    EXPECT_EQ(rect.Height(), 32 + 4);

    // A new comparator shows "="; its labels are centred on the icon.
    bloc->DrawParam(dc, {100, 50, 0, 0});
    ASSERT_EQ(dc.textes.size(), 2u);
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.textes[0].texte, "VALEUR 1 ");
    EXPECT_EQ(dc.textes[0].rect.left, 100);
    EXPECT_EQ(dc.textes[0].rect.top, 50 + (32 - 13) / 2);
    EXPECT_EQ(dc.textes[0].flags, FCT_DT_EXPANDTABS);
    EXPECT_EQ(dc.bitmaps[0].id, 1003u);
    EXPECT_EQ(dc.bitmaps[0].x, 100 + 63);
    EXPECT_EQ(dc.bitmaps[0].y, 50);
    EXPECT_EQ(dc.textes[1].texte, " VALEUR 2");
    EXPECT_EQ(dc.textes[1].rect.left, 100 + 63 + 32);
    EXPECT_EQ(dc.textes[1].rect.top, 50 + 9);

    // The operator is the low byte of P1.
    bloc->SetParamMot(0, 0x105);
    bloc->DrawParam(dc, {0, 0, 0, 0});
    EXPECT_EQ(dc.bitmaps.back().id, 1005u);
}
