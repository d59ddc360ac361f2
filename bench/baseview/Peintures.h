#pragma once
// Counts the pixels that the paints of a widget draw (an event filter on
// the widget), for the refresh benchmarks of the views.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

#include <cstdint>

class Peintures : public QObject {
public:
    int64_t pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += int64_t(r.width()) * r.height();
        return false;
    }
};
