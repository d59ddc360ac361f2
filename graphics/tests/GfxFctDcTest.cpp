// The block model's drawing surface selects the display screens' font and
// gives the previous one back.
#include "graphics/GfxFctDc.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

TEST(GfxFctDcTest, theScreenFontIsSelectedAndTheFormerOneRestored)
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char nom[] = "graphics_tests";
        static char* argv[] = {nom, nullptr};
        new QGuiApplication(argc, argv);
    }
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
