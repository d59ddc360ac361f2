#pragma once
// The window shown while the program starts: the splash picture with the
// program's version in its lower right corner. It closes after one second,
// or earlier when start-up places the main window.
#include <QImage>
#include <QTimer>
#include <QWidget>

class CIhmSplashWnd : public QWidget {
public:
    enum : uint32_t { IDB_SPLASH = 357, IDS_VERSION = 34014 };
    enum : int { kDureeMs = 1000, kMargeTexte = 10 };

    // Nothing is shown until start-up enables the splash.
    static void EnableSplash(bool enable);
    // When enabled and none is shown: shows the splash over parent (none
    // when null) and paints it at once. No picture, no window.
    static void ShowSplash(QWidget* parent = nullptr);
    // Closes the splash when one is shown.
    static void HideSplash();
    // The splash shown, or null.
    static CIhmSplashWnd* Current();

    // "Version: 2.0.7" in the current language.
    static std::string VersionText();
    // Where the version text goes in a picture of that size: its measured
    // rectangle moved so that its lower right corner lies 10 pixels inside
    // the picture's.
    QRect VersionRect() const;

    ~CIhmSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CIhmSplashWnd(QImage picture, QWidget* parent);

    QImage m_picture;
    QFont m_font;
    QTimer m_timer;
};
