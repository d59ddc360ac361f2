/*
 * Carries a window's place and show state between a live QWidget and a fixed byte form of eleven
 * 32-bit values. ToBytes and FromBytes must keep the same field order, because the bytes hold no
 * names or tags.
 */
#include "WindowPlacement.h"

#include <QRect>
#include <QWidget>

namespace {

// Least significant byte first on any host: 0x01020304 goes out as 04 03 02 01.
void Put(uint8_t*& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get(const uint8_t*& in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(*in++) << (8 * i);
    return value;
}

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

// No length is passed, so the caller must supply all 44 bytes.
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
    // A maximized or minimized window gives the rectangle it will return to.
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    p.left = normal.left();
    p.top = normal.top();
    // QRect::right() would be one less: left 10 and width 100 give 110 here.
    p.right = normal.left() + normal.width();
    p.bottom = normal.top() + normal.height();
    if (window.isMinimized())
        p.showCmd = SW_SHOWMINIMIZED;
    else if (window.isMaximized())
        p.showCmd = SW_SHOWMAXIMIZED;
    return p;
}

void SWindowPlacement::ApplyTo(QWidget& window) const
{
    // Set before the show state, so that a maximized window has this rectangle to return to.
    window.setGeometry(QRect(left, top, right - left, bottom - top));
    switch (showCmd) {
    case SW_SHOWMINIMIZED: window.showMinimized(); break;
    case SW_SHOWMAXIMIZED: window.showMaximized(); break;
    default: window.showNormal(); break;
    }
}
