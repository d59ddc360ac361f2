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
    painter.setPen(Qt::white);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        painter.fillRect(r, page);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, ItemText(i));
    }
}
