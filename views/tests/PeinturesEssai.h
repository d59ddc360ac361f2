#pragma once
// What the tests of the live-value refreshes share: the parts of a window
// that its paint events draw, and what a view shows against a drawing of
// the whole window.
#include "views/BaseView.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Gathers the parts of a widget that its paint events draw.
class PeinturesVues : public QObject {
public:
    explicit PeinturesVues(QWidget* cible) { cible->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

inline int Surface(const QRegion& region)
{
    int surface = 0;
    for (const QRect& r : region)
        surface += r.width() * r.height();
    return surface;
}

// What the window shows (the image its paint events drew into) against a
// drawing of the whole window: the number of pixels that differ where the
// window can be seen (another window may stand over part of it, which is
// drawn when it comes into view).
inline int PixelsPerimes(CIhmBaseView& vue)
{
    // A one-pixel part gives back the image as the paints left it.
    const QImage ecran = vue.RendreImage(QRect(0, 0, 1, 1)).copy();
    const QImage entier = vue.RendreImage().copy();
    if (ecran.size() != entier.size())
        return -1;
    const QRegion visible = vue.viewport()->visibleRegion() - QRect(0, 0, 1, 1);
    int differents = 0;
    for (const QRect& r : visible)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                differents += ecran.pixel(x, y) != entier.pixel(x, y);
    return differents;
}

// The window drawn again in tiles against a drawing of the whole window.
inline int PixelsParTuiles(CIhmBaseView& vue)
{
    const QImage entier = vue.RendreImage().copy();
    for (int y = 0; y < entier.height(); y += 40)
        for (int x = 0; x < entier.width(); x += 48)
            vue.RendreImage(QRect(x, y, 48, 40));
    const QImage parties = vue.RendreImage(QRect(0, 0, 1, 1)).copy();
    int differents = 0;
    for (int y = 0; y < entier.height(); ++y)
        for (int x = 0; x < entier.width(); ++x)
            differents += parties.pixel(x, y) != entier.pixel(x, y);
    return differents;
}
