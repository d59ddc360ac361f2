#include "SplashWnd.h"

#include "core/LangString.h"
#include "gdi/Polices.h"
#include "graphics/GfxBitmapFns.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

namespace {

bool g_enabled = false;
CIhmSplashWnd* g_splash = nullptr;

} // namespace

void CIhmSplashWnd::EnableSplash(bool enable)
{
    g_enabled = enable;
}

void CIhmSplashWnd::ShowSplash(QWidget* parent)
{
    if (!g_enabled || g_splash)
        return;
    const GfxImage picture = LoadBitmapResource(IDB_SPLASH);
    if (!picture || picture->isNull())
        return;
    g_splash = new CIhmSplashWnd(*picture, parent);
    g_splash->show();
    g_splash->repaint();
    // The window system maps the window through the event queue: without
    // this the splash would never reach the screen before start-up ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Its time on screen counts from here: counted from its making, a slow
    // first paint (fonts loaded, a busy machine) could use it all up and
    // hide the splash before it was ever seen.
    if (g_splash)
        g_splash->m_timer.start(kDureeMs);
}

void CIhmSplashWnd::HideSplash()
{
    if (!g_splash)
        return;
    // The timer that calls this belongs to the splash: delete it only once
    // its signal has returned.
    g_splash->hide();
    g_splash->deleteLater();
    g_splash = nullptr;
    if (QWidget* main = QApplication::activeWindow())
        main->update();
}

CIhmSplashWnd* CIhmSplashWnd::Current()
{
    return g_splash;
}

std::string CIhmSplashWnd::VersionText()
{
    return platform::Format("%s%d.%d.%d", LoadLangString(IDS_VERSION).c_str(), 2, 0, 7);
}

CIhmSplashWnd::CIhmSplashWnd(QImage picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(std::move(picture))
    , m_font(Police(QStringLiteral("Arial")))
{
    m_font.setPointSize(10);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [] { HideSplash(); });
}

CIhmSplashWnd::~CIhmSplashWnd()
{
    if (g_splash == this)
        g_splash = nullptr;
}

QRect CIhmSplashWnd::VersionRect() const
{
    const QString text = QString::fromStdString(platform::Cp1252ToUtf8(VersionText()));
    QRect measured = QFontMetrics(m_font).boundingRect(QRect(), Qt::AlignCenter, text);
    measured.moveBottomRight(QPoint(m_picture.width() - kMargeTexte - 1, m_picture.height() - kMargeTexte - 1));
    return measured;
}

void CIhmSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawText(VersionRect(), Qt::AlignCenter | Qt::TextSingleLine,
        QString::fromStdString(platform::Cp1252ToUtf8(VersionText())));
}
