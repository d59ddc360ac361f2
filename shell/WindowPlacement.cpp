/*
 * Turns a window's position and state into a 44-byte record and back, and puts a window where a
 * record says. Of reads the window, ToBytes and FromBytes convert the record, and ApplyTo lists
 * the present screens, has VisibleRect fit the stored rectangle onto one of them, then shows the
 * window. Right and bottom edges are excluded throughout, unlike those of QRect.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Moves the caller's pointer on by four bytes; 300 is written as 2C 01 00 00.
void Put(uint8_t*& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get(const uint8_t*& in)
{
    uint32_t value = 0;
    // The byte is widened before the shift: as an int, a byte of 128 or more moved by 24 bits
    // would not fit.
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(*in++) << (8 * i);
    return value;
}

// A rectangle in 64-bit edges (right and bottom excluded), so that any two
// stored 32-bit corners can be ordered, measured and intersected.
struct SEdges {
    int64_t left, top, right, bottom;

    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
    static SEdges Of(const QRect& r)
    {
        // QRect::right() is left plus width minus 1, so the edge is computed: a screen 1920 wide
        // from 0 ends at 1920, not 1919.
        return {r.left(), r.top(), int64_t(r.left()) + r.width(), int64_t(r.top()) + r.height()};
    }
    int64_t OverlapArea(const SEdges& o) const
    {
        const int64_t w = std::min(right, o.right) - std::max(left, o.left);
        const int64_t h = std::min(bottom, o.bottom) - std::max(top, o.top);
        // Both sides are tested, as two negative ones would multiply to a positive area.
        return w > 0 && h > 0 ? w * h : 0;
    }
};

// The smallest window the placement gives, so that a window stored as a
// line or a point can still be seen and taken.
constexpr int64_t kMinimumSide = 100;

} // namespace

std::array<uint8_t, SWindowPlacement::kTaille> SWindowPlacement::ToBytes() const
{
    std::array<uint8_t, kTaille> bytes{};
    uint8_t* out = bytes.data();
    for (uint32_t v : {length, flags, showCmd, uint32_t(minX), uint32_t(minY), uint32_t(maxX), uint32_t(maxY),
             uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom)})
        Put(out, v);
    return bytes;
}

SWindowPlacement SWindowPlacement::FromBytes(const uint8_t* bytes)
{
    SWindowPlacement p;
    p.length = Get(bytes);
    p.flags = Get(bytes);
    p.showCmd = Get(bytes);
    for (int32_t* field : {&p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom})
        *field = static_cast<int32_t>(Get(bytes));
    return p;
}

SWindowPlacement SWindowPlacement::Of(const QWidget& window)
{
    SWindowPlacement p;
    // A widget can lack a valid normal geometry; its present one then serves.
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    p.left = normal.left();
    p.top = normal.top();
    p.right = normal.left() + normal.width();
    p.bottom = normal.top() + normal.height();
    // Minimised is tested first, so a window that is both minimised and maximised is recorded as
    // minimised.
    if (window.isMinimized())
        p.showCmd = SW_SHOWMINIMIZED;
    else if (window.isMaximized())
        p.showCmd = SW_SHOWMAXIMIZED;
    return p;
}

QRect SWindowPlacement::VisibleRect(const QList<QRect>& screens) const
{
    SEdges rect{left, top, right, bottom};
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);
    if (screens.isEmpty())
        return QRect(0, 0, 640, 480);

    // The primary screen stands unless another has a strictly larger overlap, so on a tie the
    // earlier screen wins.
    SEdges screen = SEdges::Of(screens.front());
    int64_t best = 0;
    for (const QRect& candidate : screens) {
        const SEdges area = SEdges::Of(candidate);
        if (const int64_t overlap = rect.OverlapArea(area); overlap > best) {
            best = overlap;
            screen = area;
        }
    }
    // The lower limit shrinks with a screen under 100 pixels, because clamp needs its limits in
    // order. On a 1920-wide screen a width of 0 becomes 100 and 5000 becomes 1920.
    const int64_t width = std::clamp(rect.Width(), std::min(kMinimumSide, screen.Width()), screen.Width());
    const int64_t height = std::clamp(rect.Height(), std::min(kMinimumSide, screen.Height()), screen.Height());
    // Uses the limited width, so the upper limit cannot fall below the screen's left: a window 800
    // wide at 1900 on a screen from 0 to 1920 moves to 1120.
    const int64_t x = std::clamp(rect.left, screen.left, screen.right - width);
    const int64_t y = std::clamp(rect.top, screen.top, screen.bottom - height);
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
}

void SWindowPlacement::ApplyTo(QWidget& window) const
{
    QList<QRect> screens;
    // The primary screen must come first, since VisibleRect falls back on the front of the list.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back(screen->availableGeometry());
    const QRect wanted = VisibleRect(screens);
    window.setGeometry(wanted);
    switch (showCmd) {
    case SW_SHOWMINIMIZED: window.showMinimized(); break;
    case SW_SHOWMAXIMIZED: window.showMaximized(); break;
    default: window.showNormal(); break;
    }
    // Once shown, the frame around the window is known: a window whose frame
    // passes the screen's edge is fitted inside the rectangle, frame and all.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
    // Margins outside 0 to 100 pixels are not taken for a frame, and the window then stays as
    // placed.
    const auto sane = [](int m) { return m >= 0 && m <= 100; };
    const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return s.contains(frame); });
    if (!onScreen && window.isVisible() && !window.isMinimized() && !window.isMaximized() && !margins.isNull()
        && sane(margins.left()) && sane(margins.top()) && sane(margins.right()) && sane(margins.bottom()))
        window.setGeometry(wanted.marginsRemoved(margins));
}
