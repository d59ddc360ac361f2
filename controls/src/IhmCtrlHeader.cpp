/*
 * Paints a header in the theme's panel colours: paintSection draws each item's frame and text, and
 * paintEvent fills the strip after the last item once the base class has painted.
 */
#include "controls/IhmCtrlHeader.h"

#include "controls/IhmCtrlTheme.h"
#include "gdi/Dc.h"
#include "platform/Text.h"

#include <QApplication>
#include <QPainter>

CIhmCtrlHeader::CIhmCtrlHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CIhmCtrlHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString().left(MAX_TEXT) : QString();
    painter->save();
    CDC dc(*painter);
    dc.SelectObject(CFont(LogFontFromQFont(QApplication::font())));
    dc.SelectObject(GetThemePanelBrush());
    // QRect's right and bottom are inside the rectangle, CRect's are one past it: a section from 0
    // to 99 becomes 0 to 100.
    const CRect r(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    dc.Rectangle(r);
    dc.Draw3dRect(r, RGB(255, 255, 255), RGB(0, 0, 0));
    dc.SetBkColor(THEME_PANEL_COLOR);
    CRect textRect(r.left + 5, r.top, r.right, r.bottom);
    dc.DrawText(platform::Utf8ToCp1252(text.toStdString()), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    painter->restore();
}

void CIhmCtrlHeader::paintEvent(QPaintEvent* e)
{
    QHeaderView::paintEvent(e);
    // The toolkit draws the strip beyond the last item in the style's own
    // colour: the header's background is the panel's there too.
    const int fin = length() - offset();
    const QRect reste = orientation() == Qt::Horizontal
        ? QRect(fin, 0, viewport()->width() - fin, viewport()->height())
        : QRect(0, fin, viewport()->width(), viewport()->height() - fin);
    if (reste.isValid()) {
        QPainter painter(viewport());
        painter.fillRect(reste, ToQColor(THEME_PANEL_COLOR));
    }
}
