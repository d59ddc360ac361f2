/*
 * Progress bar with its percentage written across the filled and empty parts in contrasting
 * colours. SetRange has to succeed before SetPos has an effect; until then Draw stops at the empty
 * frame.
 */
#include "controls/IhmCtrlProgress.h"

#include "platform/Text.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

CIhmCtrlProgress::CIhmCtrlProgress(QWidget* parent) : QWidget(parent)
{
    LOGFONT lf;
    lf.lfHeight = 13;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.SetFaceName("Arial");
    m_font.CreateFontIndirect(lf);
}

bool CIhmCtrlProgress::SetRange(int maximum)
{
    // The maximum can be set once only. Refusing values below 1 keeps the divisions in GetPercent
    // and Draw away from zero.
    if (m_bMaxSet || maximum < 1)
        return false;
    m_nMax = maximum;
    m_bMaxSet = true;
    return true;
}

void CIhmCtrlProgress::SetPos(int position)
{
    // Without a maximum the position is kept at 0, so that no later range
    // can be overrun by it.
    m_nPos = std::clamp(position, 0, m_nMax);
    update();
}

int CIhmCtrlProgress::GetPercent() const
{
    if (!m_bMaxSet)
        return 0;
    // The 64-bit product cannot overflow, and the division truncates: 199 of 200 gives 99, so 100
    // appears only at the maximum.
    return int(int64_t(m_nPos) * 100 / m_nMax);
}

void CIhmCtrlProgress::Draw(CDC& dc, const CRect& client)
{
    CRect frame = client;
    dc.DrawEdge(frame, BDR_SUNKENOUTER, BF_RECT);
    CRect in = client;
    in.DeflateRect(1, 1);
    dc.FillSolidRect(in, EMPTY_COLOR);
    if (!m_bMaxSet)
        return;
    // An inside of 200 pixels starting at 1, at position 50 of 200, splits at 1 + 50 = 51.
    const int split = in.left + int(int64_t(in.Width()) * m_nPos / m_nMax);
    CRect filled(in.left, in.top, split, in.bottom);
    CRect rest(split, in.top, in.right, in.bottom);
    dc.FillSolidRect(filled, FILL_COLOR);
    const std::string text = platform::Format("%d %%", GetPercent());
    dc.SelectObject(m_font);
    dc.SetBkMode(OPAQUE);
    const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Same text laid out on the whole inside, clipped to each part.
    dc.SaveDC();
    dc.IntersectClipRect(filled);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkColor(FILL_COLOR);
    dc.DrawText(text, in, format);
    // Lifts the first clip; intersecting it with the second part would leave nothing to draw.
    dc.RestoreDC(-1);
    dc.SaveDC();
    dc.IntersectClipRect(rest);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(EMPTY_COLOR);
    dc.DrawText(text, in, format);
    dc.RestoreDC(-1);
}

void CIhmCtrlProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    Draw(dc, CRect(0, 0, width(), height()));
}
