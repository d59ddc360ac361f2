/*
 * Shows a week of clock switching times as seven day rows with bars where the output is on. The
 * channel table becomes a sorted list of switch points, the list becomes on-intervals for each
 * day, and painting turns those into rectangles. SetHorlogeData only stores the pointer, so
 * BuildSwitchPoints must be called after it, and again after each change to the table, before new
 * times appear. The table is borrowed and must stay alive as long as it is set.
 */
#include "controls/IhmCtrlClockGrid.h"

#include "core/LangString.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

CIhmCtrlClockGrid::CIhmCtrlClockGrid(QWidget* parent) : QWidget(parent)
{
    LOGFONT lf;
    lf.lfHeight = 11;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lf.SetFaceName("Arial");
    m_font.CreateFontIndirect(lf);
}

void CIhmCtrlClockGrid::SetHorlogeData(const SCanalHorloge* table)
{
    m_pTable = table;
    m_bAttached = table != nullptr;
}

std::vector<SClockSwitchPoint> CIhmCtrlClockGrid::MakeSwitchPoints(const SCanalHorloge* table)
{
    std::vector<SClockSwitchPoint> points;
    if (!table)
        return points;
    // The table must hold NB_CANAUX_HORLOGE entries, as no length is passed. Day index 0 becomes
    // day 1, and each active day adds one on point and one off point.
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SCanalHorloge& ch = table[c];
        for (int d = 0; d < 7; ++d) {
            if (!ch.jours[d])
                continue;
            points.push_back({uint8_t(d + 1), ch.nHeureOn, ch.nMinuteOn, 1});
            points.push_back({uint8_t(d + 1), ch.nHeureOff, ch.nMinuteOff, 0});
        }
    }
    auto before = [](const SClockSwitchPoint& a, const SClockSwitchPoint& b) {
        if (a.jour != b.jour)
            return a.jour < b.jour;
        int ta = a.heure * 60 + a.minute;
        int tb = b.heure * 60 + b.minute;
        if (ta != tb)
            return ta < tb;
        // At the same minute off comes before on. If one channel stops at 12:00 and another starts
        // then, the first bar closes and a new one opens; the other way round, the off would end
        // the new period at once.
        return a.on == 0 && b.on != 0;
    };
    std::stable_sort(points.begin(), points.end(), before);
    return points;
}

void CIhmCtrlClockGrid::BuildSwitchPoints()
{
    if (!m_pTable)
        return;
    m_points = MakeSwitchPoints(m_pTable);
    update();
}

std::array<std::vector<std::pair<int, int>>, 7> CIhmCtrlClockGrid::ComputeIntervals(
    const std::vector<SClockSwitchPoint>& points)
{
    std::array<std::vector<std::pair<int, int>>, 7> rows;
    // The week wraps round: if its last point switches on, day 1 begins already on, from minute 0.
    bool on = !points.empty() && points.back().on != 0;
    size_t i = 0;
    for (int day = 1; day <= 7; ++day) {
        int start = on ? 0 : -1;
        // `i` runs through the list once for all days, so the points must be sorted by day.
        for (; i < points.size() && points[i].jour == day; ++i) {
            // A time past the day's end is drawn at the row end.
            int t = std::min(points[i].heure * 60 + points[i].minute, 24 * 60);
            if (points[i].on) {
                // Channels are not counted. On at 8:00 and 9:00 with off at 10:00 and 11:00 gives
                // one bar from 480 to 600; the second off finds nothing open.
                if (start < 0)
                    start = t;
                on = true;
            } else {
                if (start >= 0)
                    rows[size_t(day - 1)].emplace_back(start, t);
                start = -1;
                on = false;
            }
        }
        // An open period is cut at midnight and goes on in the next row: on at 22:00 and off at
        // 6:00 the next day gives 1320 to 1440 and then 0 to 360.
        if (start >= 0)
            rows[size_t(day - 1)].emplace_back(start, 24 * 60);
    }
    return rows;
}

void CIhmCtrlClockGrid::Draw(CDC& dc, const CRect& client)
{
    if (!m_pTable)
        return;
    dc.FillSolidRect(client, BACK_COLOR);
    dc.SelectObject(m_font);
    dc.SetBkMode(TRANSPARENT);
    const int h = dc.GetTextExtent("abcdef").cy;
    // The height holds eight lines of text, the hours and seven days, with seven gaps: a height of
    // 200 and lines of 11 leave gaps of 16.
    const int g = (client.Height() - 8 * h) / 7;
    std::string labels[7];
    int labelWidth = 0;
    for (int k = 0; k < 7; ++k) {
        labels[k] = LoadLangString(uint32_t(38162 + k));
        labelWidth = std::max(labelWidth, int(dc.GetTextExtent(labels[k]).cx));
    }
    labelWidth += 4;
    const int w = dc.GetTextExtent("00").cx;
    // The distance between hours is one label plus one of 23 gaps. A width of 500, day labels of
    // 30 and hour labels of 14 give 134 / 23 + 14 = 19.
    const int s = (client.Width() - 24 * w - labelWidth) / 23 + w;
    const int x0 = client.left + labelWidth;
    for (int hour = 0; hour <= 24; ++hour) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", hour);
        int x = x0 + hour * s;
        dc.DrawText(text, CRect(x - w, client.top, x + w, client.top + h), DT_CENTER | DT_SINGLELINE);
    }
    auto rows = ComputeIntervals(m_points);
    // Hours and minutes are scaled apart so that full hours fall exactly on the hour lines. With a
    // distance of 19, minute 90 lies at 19 + 9 = 28 from the start.
    auto xOf = [&](int minutes) { return x0 + (minutes / 60) * s + (minutes % 60) * s / 60; };
    for (int k = 0; k < 7; ++k) {
        int y = client.top + h + g + k * (h + g);
        dc.DrawText(labels[k], CRect(client.left, y, x0, y + h), DT_LEFT | DT_SINGLELINE);
        dc.FillSolidRect(CRect(x0, y, x0 + 24 * s, y + h), ROW_COLOR);
        for (auto [a, b] : rows[size_t(k)])
            dc.FillSolidRect(CRect(xOf(a), y, xOf(b), y + h), ON_COLOR);
    }
    CPen grey(PS_SOLID, 1, LINE_COLOR);
    // Drawn last, so the hour lines stay visible across the bars.
    dc.SelectObject(grey);
    for (int hour = 0; hour <= 24; ++hour) {
        int x = x0 + hour * s;
        dc.MoveTo(x, client.top + h);
        dc.LineTo(x, client.top + 8 * (h + g));
    }
}

void CIhmCtrlClockGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CDC dc(painter);
    Draw(dc, CRect(0, 0, width(), height()));
}
