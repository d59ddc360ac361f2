#pragma once
// The 44-byte window placement record kept in the settings file and in the
// project files' view records, and its conversion to and from a Qt window.
#include <array>
#include <cstdint>

#include <QList>
#include <QRect>

class QWidget;

struct SWindowPlacement {
    enum : uint32_t { kTaille = 44 };
    enum : uint32_t { SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

    uint32_t length = kTaille;
    uint32_t flags = 0;
    uint32_t showCmd = SW_SHOWNORMAL;
    int32_t minX = -1, minY = -1;
    int32_t maxX = -1, maxY = -1;
    // The window's frame rectangle in its normal state.
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    // The stored bytes, little-endian, in field order.
    std::array<uint8_t, kTaille> ToBytes() const;
    static SWindowPlacement FromBytes(const uint8_t* bytes);

    // Reads the window's normal geometry and its state.
    static SWindowPlacement Of(const QWidget& window);
    // The normal rectangle as it can be shown on screens whose available
    // areas are given (the first one is the primary screen): corners put in
    // order, the size limited to the screen it shows most on (the primary
    // screen when it shows on none) and the rectangle moved wholly onto that
    // screen. The stored values may be anything; nothing overflows.
    QRect VisibleRect(const QList<QRect>& screens) const;
    // Moves and sizes the window to the normal rectangle made visible on the
    // present screens, and shows it in the state of showCmd (normal,
    // minimised or maximised; any other value shows it normally).
    void ApplyTo(QWidget& window) const;
};
