/*
 * Checks an icon bar whose size comes from its pictures and whose icons are switched by bits of a
 * mask. Pictures supplies small coloured images through a global provider and must exist before
 * Create is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GfxTestSupport.h"
#include "graphics/GfxIconeBar.h"

namespace {

// Icons 101 and 102: 10 x 8 red and 6 x 6 blue squares.
struct Pictures {
    Pictures()
    {
        SetBitmapResourceProvider([](uint32_t id) {
            if (id != 101 && id != 102) {
                return QImage();
            }
            QImage image(id == 101 ? 10 : 6, id == 101 ? 8 : 6, QImage::Format_RGB32);
            image.fill(id == 101 ? QColor(255, 0, 0) : QColor(0, 0, 255));
            return image;
        });
    }
    // The provider is global, so it is removed for the tests that follow.
    ~Pictures() { SetBitmapResourceProvider(nullptr); }
};

} // namespace

TEST(GfxIconeBar, CreateSizesTheBarAndRefusesASecondTable)
{
    Pictures pictures;
    const SGfxIconeDef table[] = {{0, 0, 101}, {20, 4, 102}};
    CGfxIconeBar bar;
    EXPECT_FALSE(bar.Create(table, 0, 0xFFFFFF, true));
    EXPECT_FALSE(bar.Create(nullptr, 2, 0xFFFFFF, true));
    ASSERT_TRUE(bar.Create(table, 2, 0xFFFFFF, true));
    // Width is 20 + 6 from the second icon, height the larger of 8 and 4 + 6.
    EXPECT_EQ(bar.GetSize(), CSize(26, 10));
    EXPECT_EQ(bar.GetRect(), CRect(0, 0, 26, 10));
    EXPECT_FALSE(bar.Create(table, 2, 0xFFFFFF, true));
    // Two icons give indexes 0 and 1, so 2 is refused.
    EXPECT_FALSE(bar.SetEtat(2, 1));
}

TEST(GfxIconeBar, MaskSwitchesIconsAndOnlyChangedOnesAreInvalidated)
{
    Pictures pictures;
    const SGfxIconeDef table[] = {{0, 0, 101}, {20, 4, 102}};
    CGfxIconeBar bar;
    ASSERT_TRUE(bar.Create(table, 2, 0x00FF00, true));
    bar.MoveTo({100, 50});
    // Bit i drives icon i, and bit 0 is the one left clear.
    bar.SetEtats(0xFFFFFFFE);
    EXPECT_EQ(bar.GetEtat(0), 0u);
    EXPECT_EQ(bar.GetEtat(1), 1u);

    FakeVue vue;
    bar.SetZoom(2, 1);
    bar.InvalidateChanged(&vue, 0b01, 0b11);
    // The masks differ in bit 1 alone. Icon 1 sits at (120, 54), doubled by the zoom to (240,
    // 108).
    EXPECT_EQ(vue.invalides, (std::vector<CRect>{{240, 108, 252, 120}}));

    // Drawn: the bar colour where the icons are off, the blue icon on.
    CMemoryDC dc(300, 150);
    bar.SetZoom(1, 1);
    bar.Draw(dc);
    EXPECT_EQ(dc.GetPixel(102, 52), COLORREF(0x00FF00));
    // COLORREF keeps blue in the high byte.
    EXPECT_EQ(dc.GetPixel(122, 56), COLORREF(0xFF0000));
}
