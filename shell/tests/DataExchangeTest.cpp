// Number fields of the dialogs, the centring of a window and the splash
// window, offscreen.
#include "AppTestSupport.h"
#include "DataExchange.h"
#include "SplashWnd.h"

#include "graphics/GfxBitmapFns.h"
#include "platform/Notifier.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Makes the application before the fixture's widgets.
struct WithApp {
    // As a base class it is built before any member of the fixture, while SetUp would run only
    // after the dialog had been constructed, too late for a widget.
    WithApp() { EnsureApp(); }
};

class DataExchangeTest : public ::testing::Test, private WithApp {
protected:
    void SetUp() override
    {
        // The dialog is the parent and deletes both fields, so the fixture only keeps pointers to
        // them.
        edit = new QLineEdit(&dialog);
        other = new QLineEdit(&dialog);
        // The exchange functions find a field by this number, so it has to be set before the first
        // UpdateData.
        SetControlId(*edit, 1001);
        SetControlId(*other, 1002);
        dialog.show();
        // Focus starts on the other field, so that a failed check which moves it to the checked
        // field can be seen.
        other->setFocus();
    }

    // Runs an exchange in the saving direction, from the field to the value. It returns false when
    // the text is refused, and the value then keeps what it held.
    bool Read(int& value)
    {
        return UpdateData(dialog, true, [&](CDataExchange& dx) { DDX_TextInt(dx, 1001, value); });
    }

    QDialog dialog;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard{notifier};
};

} // namespace

TEST_F(DataExchangeTest, integerFieldsReadWriteAndRefuse)
{
    struct Row {
        const char* text;
        bool ok;
        int value;
    };
    // The value starts at 5 for each row. Blanks around a number are ignored, an empty field is
    // accepted and leaves the 5, and "12x" is refused whole instead of being read as 12.
    const Row rows[] = {{" 12 ", true, 12}, {"-40", true, -40}, {"", true, 5}, {"12x", false, 5}, {"abc", false, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Clears the messages of the row before, since the checks below count those of one row
        // only.
        notifier.calls.clear();
        edit->setText(row.text);
        int value = 5;
        EXPECT_EQ(Read(value), row.ok);
        EXPECT_EQ(value, row.value);
        if (!row.ok) {
            ASSERT_EQ(notifier.calls.size(), 1u);
            EXPECT_EQ(notifier.calls[0].text, "Entrez un nombre entier.");
        } else {
            EXPECT_TRUE(notifier.calls.empty());
        }
    }

    int value = -7;
    // With false the direction is reversed: the value is written into the field.
    ASSERT_TRUE(UpdateData(dialog, false, [&](CDataExchange& dx) { DDX_TextInt(dx, 1001, value); }));
    EXPECT_EQ(edit->text(), "-7");
}

TEST_F(DataExchangeTest, rangeAndNonZeroChecksFailOnTheField)
{
    struct Row {
        int value;
        const char* message;
    };
    // The messages are single-byte text, so the accented letter is written as E9. A hex escape
    // runs on over following hex digits; here the letter r ends it.
    const Row rows[] = {{0, "Tapez un nombre diff\xE9rent de 0."},
        {101, "Entrez un nombre entier compris entre 1 et 100."}, {50, nullptr}};
    for (const Row& row : rows) {
        notifier.calls.clear();
        other->setFocus();
        const bool ok = UpdateData(dialog, true, [&](CDataExchange& dx) {
            // The range check receives only a value, so this call names the field that gets the
            // focus when the check fails.
            dx.PrepareCtrl(1001);
            // For 0 the lower bound is lowered to -5. Zero is then within the range and only the
            // non-zero check can refuse it; 101 fails the range 1 to 100, and 50 passes both.
            DDV_MinMaxIntNonZero(dx, row.value, row.value == 0 ? -5 : 1, 100);
        });
        EXPECT_EQ(ok, row.message == nullptr) << row.value;
        if (row.message) {
            ASSERT_EQ(notifier.calls.size(), 1u);
            EXPECT_EQ(notifier.calls[0].text, row.message);
            EXPECT_EQ(dialog.focusWidget(), edit);
        }
    }
    // Checks run only when the dialog's values are being saved.
    EXPECT_TRUE(UpdateData(dialog, false, [](CDataExchange& dx) { DDV_MinMaxIntNonZero(dx, 0, 1, 2); }));
}

TEST_F(DataExchangeTest, centringPutsTheWindowsCentreOnTheScreens)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    CenterWindowOnScreen(window);
    // The expected centre is that of the whole primary screen placed at the origin, not of the
    // area left free by task bars. Both centres come from QRect, so they round alike.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(window.frameGeometry().center().x(), QRect(QPoint(), screen).center().x());
    EXPECT_EQ(window.frameGeometry().center().y(), QRect(QPoint(), screen).center().y());
}

TEST(SplashTest, showsOnlyWithAPictureAndPlacesTheVersionInItsCorner)
{
    EnsureApp();
    SetBitmapResourceProvider(nullptr);
    CIhmSplashWnd::EnableSplash(true);
    // The splash is enabled, yet without a provider there is no picture, so no window is made.
    CIhmSplashWnd::ShowSplash();
    EXPECT_EQ(CIhmSplashWnd::Current(), nullptr);

    SetBitmapResourceProvider([](uint32_t id) {
        // Any other id gets a null image, which fill leaves alone.
        QImage image(id == CIhmSplashWnd::IDB_SPLASH ? QSize(300, 120) : QSize(), QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    });
    CIhmSplashWnd::ShowSplash();
    CIhmSplashWnd* splash = CIhmSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    // A second call while the window is up keeps it and doesn't make another.
    CIhmSplashWnd::ShowSplash();
    EXPECT_EQ(CIhmSplashWnd::Current(), splash);
    EXPECT_EQ(splash->size(), QSize(300, 120));
    EXPECT_EQ(CIhmSplashWnd::VersionText(), "Version: 2.0.7");
    const QRect text = splash->VersionRect();
    // QRect::right() is the last column inside, so 1 is added to get the edge: the text ends 10
    // pixels before the right and bottom of the 300 by 120 picture.
    EXPECT_EQ(text.right() + 1, 290);
    EXPECT_EQ(text.bottom() + 1, 110);

    // The version is drawn in white inside its rectangle.
    const QImage shot = splash->grab().toImage();
    // The picture is all black, so a white pixel in the rectangle can only come from the text. The
    // search stops at the first one.
    bool white = false;
    for (int y = text.top(); y <= text.bottom() && !white; ++y)
        for (int x = text.left(); x <= text.right() && !white; ++x)
            white = shot.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);

    // The window, the provider and the enabled flag are shared by the whole process, so they are
    // put back for the tests that follow.
    CIhmSplashWnd::HideSplash();
    EXPECT_EQ(CIhmSplashWnd::Current(), nullptr);
    SetBitmapResourceProvider(nullptr);
    CIhmSplashWnd::EnableSplash(false);
}
