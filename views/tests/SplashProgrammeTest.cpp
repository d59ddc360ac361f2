// The splash of the running program: its picture ships in the program
// folder, so start-up can show it with the version in its corner.
#include "ProgrammeTestSupport.h"

#include "SplashWnd.h"

namespace {

class SplashProgrammeTest : public ProgrammeTest {};

} // namespace

TEST_F(SplashProgrammeTest, TheShippedPictureIsShownWithTheVersionInsideIt)
{
    ASSERT_TRUE(Start());
    // Start-up hid its splash when it placed the main window.
    EXPECT_EQ(CIhmSplashWnd::Current(), nullptr);
    CIhmSplashWnd::EnableSplash(true);
    CIhmSplashWnd::ShowSplash();
    CIhmSplashWnd* splash = CIhmSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_GE(splash->width(), 300);
    EXPECT_GE(splash->height(), 150);
    EXPECT_TRUE(splash->rect().contains(splash->VersionRect()));
    const QImage image = splash->grab().toImage();
    // The version is written in white over the picture's dark lower part.
    const QRect texte = splash->VersionRect();
    bool blanc = false;
    for (int x = texte.left(); x <= texte.right() && !blanc; ++x)
        blanc = (image.pixel(x, texte.center().y()) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_TRUE(blanc);
    // It closes by itself after a second.
    EXPECT_TRUE(WaitFor([] { return CIhmSplashWnd::Current() == nullptr; }, std::chrono::seconds(5)));
}
