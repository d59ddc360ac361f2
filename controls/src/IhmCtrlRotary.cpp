/*
 * Rotary knob that turns the mouse direction around its centre into a position, shown as a voltage
 * and a needle. A press starts a drag, and each move during it recomputes the position, writes it
 * to the analog table, repaints and notifies. The release puts the cursor on the needle and ends
 * the drag. The backdrop is composed once, when the widget is first shown, and Draw lays the text
 * and needle over it.
 */
#include "controls/IhmCtrlRotary.h"

#include "controls/AnalogTenths.h"
#include "platform/Text.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

CIhmCtrlRotary::CIhmCtrlRotary(QWidget* parent) : QWidget(parent) {}

CPoint CIhmCtrlRotary::Centre(const CRect& client)
{
    // The knob sits 25 pixels left of the middle: a client 100 wide has its centre at x = 25.
    return CPoint((client.left + client.right - 50) / 2, (client.top + client.bottom) / 2);
}

// The scale runs clockwise on screen over 270 degrees, from lower left (135) to lower right (45),
// y growing downwards. A point up and left at 45 degrees gives -135, then 90 once shifted by -135
// and +360, and 99 * 90 / 270 = 33.
int CIhmCtrlRotary::PositionFromPoint(CPoint centre, CPoint p)
{
    int dx = p.x - centre.x;
    int dy = p.y - centre.y;
    if (dx == 0 && dy == 0)
        dx = dy = 1;
    double a = std::atan2(double(dy), double(dx)) * 57.3;
    // The quarter at the bottom is off the scale, so it snaps to the nearer end; exactly 90 goes
    // to the high end.
    if (a > 45.0 && a <= 90.0)
        a = 45.0;
    else if (a > 90.0 && a < 135.0)
        a = 135.0;
    a -= 135.0;
    if (a < 0.0)
        a += 360.0;
    int position = int(std::lround(99.0 * a * 0.003703703703703704));
    return std::clamp(position, 0, NB_POSITIONS);
}

std::pair<CPoint, CPoint> CIhmCtrlRotary::NeedleFromPosition(CPoint centre, int position)
{
    // Inverse of PositionFromPoint, in radians: 2.36 is about 135 degrees and 4.71 about 270, so 0
    // points to lower left and 99 to lower right.
    const double angle = position * 4.71 / 99.0 + 2.36;
    auto at = [&](double radius) {
        return CPoint(centre.x + int(std::lround(radius * std::cos(angle))),
            centre.y + int(std::lround(radius * std::sin(angle))));
    };
    return {at(20.0), at(15.0)};
}

std::string CIhmCtrlRotary::GetValueText() const
{
    // The position counts tenths: 47 reads "4.7 V".
    return platform::Format("%d.%d V", m_nPosition / 10, m_nPosition % 10);
}

void CIhmCtrlRotary::Notify()
{
    if (m_notify)
        m_notify(m_nID, NOTIFY_CODE);
}

void CIhmCtrlRotary::WriteSimulation()
{
    if (m_nBlock < 0 || !m_pAnalog)
        return;
    // Blocks from 10 up share the entries of the first ones: block 13 writes entry 3.
    int k = m_nBlock >= 10 ? m_nBlock - 10 : m_nBlock;
    // The entry written must lie in the table itself.
    if (k + 3 < ANALOG_TABLE_SIZE && k < ANALOG_TABLE_SIZE)
        m_pAnalog[k] = ConvertDixiemesVersOctet(m_nPosition);
}

void CIhmCtrlRotary::OnLButtonDown(CPoint p)
{
    if (m_bDragging)
        return;
    // The grab keeps the moves coming when the mouse leaves the widget during a drag.
    if (isVisible())
        grabMouse(m_curseurRotation);
    m_bDragging = true;
    // Handling the press as a move lets a simple click set the position.
    OnMouseMove(p);
}

void CIhmCtrlRotary::OnMouseMove(CPoint p)
{
    if (!m_bDragging)
        return;
    m_nPosition = PositionFromPoint(Centre(CRect(0, 0, width(), height())), p);
    WriteSimulation();
    update();
    Notify();
}

void CIhmCtrlRotary::OnLButtonUp(CPoint)
{
    if (!m_bDragging)
        return;
    m_ptNeedle = NeedleFromPosition(Centre(CRect(0, 0, width(), height())), m_nPosition).second;
    QCursor::setPos(mapToGlobal(QPoint(m_ptNeedle.x, m_ptNeedle.y)));
    releaseMouse();
    m_bDragging = false;
    Notify();
    WriteSimulation();
}

void CIhmCtrlRotary::Draw(CDC& dc)
{
    // Nothing is drawn until BuildBackground has run.
    if (m_background.isNull())
        return;
    dc.Painter().drawImage(0, 0, m_background);
    dc.SetTextColor(RGB(0, 255, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(GetValueText(), CRect(54, 20, 90, 33), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    auto [outer, inner] = NeedleFromPosition(Centre(CRect(0, 0, width(), height())), m_nPosition);
    m_ptNeedle = inner;
    CPen pen(PS_SOLID, 3, RGB(255, 255, 0));
    dc.SelectObject(pen);
    dc.MoveTo(outer);
    dc.LineTo(inner);
}

void CIhmCtrlRotary::BuildBackground()
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::lightGray);
    QPainter painter(&image);
    // The parent's own picture of this area makes the knob look transparent.
    if (QWidget* parent = parentWidget())
        painter.drawPixmap(0, 0, parent->grab(geometry()));
    if (!m_knob.isNull()) {
        // The alpha format is needed for the next step, where pure blue pixels are replaced by
        // fully transparent ones.
        QImage knob = m_knob.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < knob.height(); ++y)
            for (int x = 0; x < knob.width(); ++x)
                if ((knob.pixel(x, y) & 0xFFFFFF) == 0x0000FF)
                    knob.setPixel(x, y, 0);
        painter.drawImage(0, 0, knob);
    }
    if (!m_strCaption.empty()) {
        CDC dc(painter);
        LOGFONT lf;
        lf.lfHeight = 15;
        lf.lfWeight = FW_BOLD;
        lf.SetFaceName("Arial");
        dc.SelectObject(CFont(lf));
        dc.SetTextColor(RGB(0, 255, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(m_strCaption, CRect(59, 5, 78, 17), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    m_background = image;
}

void CIhmCtrlRotary::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    Draw(dc);
}

void CIhmCtrlRotary::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void CIhmCtrlRotary::mouseMoveEvent(QMouseEvent* e)
{
    OnMouseMove(CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void CIhmCtrlRotary::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void CIhmCtrlRotary::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_background.isNull())
        BuildBackground();
}
