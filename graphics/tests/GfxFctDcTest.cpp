// The block model's drawing surface selects the display screens' font and
// gives the previous one back; the module's text drawn through it stays in
// the frame it measures.
#include "graphics/GfxFctDc.h"

#include "abi/ProgramImage.h"
#include "blocks/FctDevTextes.h"
#include "core/DevQ2.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

void Application()
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char nom[] = "graphics_tests";
        static char* argv[] = {nom, nullptr};
        new QGuiApplication(argc, argv);
    }
}

} // namespace

TEST(GfxFctDcTest, theScreenFontIsSelectedAndTheFormerOneRestored)
{
    Application();
    CMemoryDC dc(10, 10);
    const std::string avant = dc.GetCurrentFont().GetLogFont().lfFaceName;
    CGfxFctDc surface(dc);
    IFctDcPolice& police = surface;
    police.SelectPolice("Q2normalFont", 120);
    EXPECT_EQ(std::string(dc.GetCurrentFont().GetLogFont().lfFaceName), "Q2normalFont");
    police.SelectPolice("Courier", 80);
    EXPECT_EQ(std::string(dc.GetCurrentFont().GetLogFont().lfFaceName), "Courier");
    police.RestorePolice();
    EXPECT_EQ(std::string(dc.GetCurrentFont().GetLogFont().lfFaceName), "Q2normalFont");
    police.RestorePolice();
    EXPECT_EQ(std::string(dc.GetCurrentFont().GetLogFont().lfFaceName), avant);
    // One restore too many leaves the font as it is.
    police.RestorePolice();
    EXPECT_EQ(std::string(dc.GetCurrentFont().GetLogFont().lfFaceName), avant);
}

// A module with a clock: its text is drawn in three parts with two lines
// between them, each part ending in a line break. Drawn with room to spare
// below, nothing falls under the measured frame and the last line reaches
// its bottom (no empty line between the parts).
TEST(GfxFctDcTest, theModuleTextDrawsInsideTheFrameItMeasures)
{
    Application();
    CDevQ2 module;
    module.GetDesc().cycleTotal = 10;
    module.m_bHorloge = 1;
    SEnteteProgramme entete{};
    entete.nbPeriodesBase = 2;
    const uint8_t heureEte[6] = {60, 1, 3, 5, 10, 5};
    for (int langage : {1, 2}) {
        const SDevTexteProjet projet{langage, &entete, heureEte};
        CMemoryDC dc(700, 700);
        CGfxFctDc surface(dc);
        SFctRect rect{10, 10, 10, 10};
        GetTextRectDevice(module, surface, rect, projet);
        ASSERT_GT(rect.Height(), 40);
        DrawTexteDevice(module, surface, {rect.left, rect.top, rect.right, rect.bottom + 300}, projet);
        const QImage& image = dc.GetImage();
        int basEncre = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    basEncre = y;
        EXPECT_LT(basEncre, rect.bottom) << langage;
        EXPECT_GT(basEncre, rect.bottom - dc.GetTextExtent("Ag").cy) << langage;
    }
}
