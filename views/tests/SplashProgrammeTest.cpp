// The splash of the running program: its picture ships in the program
// folder, so start-up can show it with the version in its corner.
#include "ProgrammeTestSupport.h"

#include "SplashWnd.h"

#include "graphics/GfxBitmapFns.h"

#include <algorithm>

namespace {

class SplashProgrammeTest : public ProgrammeTest {};

// Whether a pixel is near white: every channel at 200 or more, which the
// core of a white glyph reaches whatever its face and smoothing.
bool PresqueBlanc(QRgb p)
{
    return qRed(p) >= 200 && qGreen(p) >= 200 && qBlue(p) >= 200;
}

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
    const QRect texte = splash->VersionRect();
    EXPECT_TRUE(splash->rect().contains(texte));

    // The window shows the shipped picture, with the version written in
    // white over its dark lower part: the pixels that differ from the
    // picture are near-white ones, all inside the version's rectangle, and
    // they span most of it.
    const GfxImage picture = LoadBitmapResource(CIhmSplashWnd::IDB_SPLASH);
    ASSERT_TRUE(picture && !picture->isNull());
    const QImage image = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fond = picture->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), fond.size());
    QRect encre;
    int blancs = 0;
    int ailleurs = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == fond.pixel(x, y))
                continue;
            if (!texte.adjusted(-1, -1, 1, 1).contains(x, y)) {
                ++ailleurs;
                continue;
            }
            encre |= QRect(x, y, 1, 1);
            blancs += PresqueBlanc(p) && !PresqueBlanc(fond.pixel(x, y));
        }
    }
    EXPECT_EQ(ailleurs, 0) << "pixels changed outside the version's rectangle";
    EXPECT_GE(blancs, 30) << "near-white text pixels";
    EXPECT_GE(encre.width(), texte.width() / 2);
    EXPECT_GE(encre.height(), texte.height() / 3);
    // It closes by itself after a second.
    EXPECT_TRUE(WaitFor([] { return CIhmSplashWnd::Current() == nullptr; }, std::chrono::seconds(60)));
}
