/*
 * Shows a row of elements as a bar with the used ones filled in, a marker and a count.
 * InitElements must come first, as SetElement ignores indexes outside the array, and Refresh
 * repaints after changes.
 */
#include "controls/IhmCtrlJauge.h"

#include "core/LangString.h"

#include <QPainter>

CIhmCtrlJauge::CIhmCtrlJauge(QWidget* parent) : QWidget(parent) {}

bool CIhmCtrlJauge::InitElements(int n)
{
    if (m_bAllocated || n < 0)
        return false;
    // make_unique sets the flags to 0, which agrees with a used count of 0. A second call is
    // refused.
    m_pElements = std::make_unique<int[]>(size_t(n));
    m_nElements = n;
    m_nUsed = 0;
    m_bAllocated = true;
    return true;
}

void CIhmCtrlJauge::SetElement(int index, bool used)
{
    if (index < 0 || index >= m_nElements)
        return;
    int flag = used ? 1 : 0;
    // An unchanged flag must not be counted again, or m_nUsed would drift.
    if (m_pElements[size_t(index)] == flag)
        return;
    m_pElements[size_t(index)] = flag;
    m_nUsed += used ? 1 : -1;
}

void CIhmCtrlJauge::Refresh() { repaint(); }

std::string CIhmCtrlJauge::GetText() const
{
    return platform::Format("%d %s / %d", m_nUsed, LoadLangString(34317).c_str(), m_nElements);
}

void CIhmCtrlJauge::Draw(CDC& dc, const CRect& client)
{
    dc.Draw3dRect(client, RGB(0, 0, 0), RGB(255, 255, 255));
    CRect in = client;
    in.DeflateRect(1, 1);
    dc.FillSolidRect(in, m_crBack);
    const int w = in.Width();
    const int n = m_nElements;
    for (int i = 0; i < n; ++i) {
        if (!m_pElements[size_t(i)])
            continue;
        // Neighbours share an edge, so rounding leaves no gaps: 100 pixels for 3 elements give
        // 0-33, 33-66 and 66-100.
        int a = in.left + w * i / n;
        int b = i == n - 1 ? in.right : in.left + w * (i + 1) / n;
        dc.FillSolidRect(CRect(a, in.top, b, in.bottom), m_crUsed);
    }
    if (n > 0 && m_nMarker >= 0 && m_nMarker < n) {
        // Keeps the two-pixel marker inside the right edge.
        int x = std::min(in.left + w * m_nMarker / n, in.right - 2);
        dc.FillSolidRect(CRect(x, in.top, x + 2, in.bottom), m_crMarker);
    }
    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(GetText(), in, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CIhmCtrlJauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    Draw(dc, CRect(0, 0, width(), height()));
}
