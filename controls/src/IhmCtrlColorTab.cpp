#include "controls/IhmCtrlColorTab.h"

#include "controls/IhmCtrlTheme.h"

#include <QColor>
#include <QPainter>

CIhmCtrlColorTab::CIhmCtrlColorTab(QWidget* parent) : QTabBar(parent) {}

QString CIhmCtrlColorTab::ItemText(int index) const { return tabText(index).left(MAX_TEXT); }

void CIhmCtrlColorTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor page = ToQColor(THEME_PAGE_COLOR);
    painter.fillRect(rect(), page);
    const int courant = currentIndex();
    const int base = height() - 1;
    // The line the pages stand on runs under every tab but the current one,
    // which opens onto its page.
    painter.setPen(Qt::white);
    painter.drawLine(0, base, width() - 1, base);
    for (int i = 0; i < count(); ++i) {
        QRect r = tabRect(i);
        // Each tab in its raised frame (light top and left, dark right); the
        // other tabs stand lower than the current one.
        if (i != courant)
            r.setTop(r.top() + kRetraitTab);
        painter.fillRect(r.adjusted(1, 1, -1, i == courant ? 0 : -1), page);
        painter.setPen(Qt::white);
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.setPen(QColor(0x42, 0x41, 0x42));
        painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        painter.setPen(Qt::white);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, ItemText(i));
    }
}
