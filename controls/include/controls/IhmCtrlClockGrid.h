#pragma once
// Week chart of the clock block: one row per day, the hours across, the
// switched-on intervals of the four channels in red.
#include "core/CanalHorloge.h"
#include "gdi/Dc.h"

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

struct SClockSwitchPoint {
    uint8_t jour = 0;   // 1..7, Monday first
    uint8_t heure = 0;
    uint8_t minute = 0;
    uint8_t on = 0;     // 1 switch-on, 0 switch-off
    friend bool operator==(const SClockSwitchPoint&, const SClockSwitchPoint&) = default;
};

class CIhmCtrlClockGrid final : public QWidget {
public:
    static constexpr int MAX_POINTS = 56;
    static constexpr COLORREF BACK_COLOR = RGB(0x9F, 0xBF, 0xE0);   // 0xE0BF9F
    static constexpr COLORREF ROW_COLOR = 0x66DAF4;
    static constexpr COLORREF LINE_COLOR = 0x808080;
    static constexpr COLORREF ON_COLOR = 0x0000FF;

    explicit CIhmCtrlClockGrid(QWidget* parent = nullptr);

    // Attaches the table of four channels (not owned).
    void SetHorlogeData(const SCanalHorloge* table);
    // Rebuilds the sorted switching points from the table and repaints.
    void BuildSwitchPoints();
    const std::vector<SClockSwitchPoint>& GetSwitchPoints() const { return m_points; }

    // The points of the flagged days of the four channels, sorted by day,
    // then time, a switch-off before a switch-on at the same time.
    static std::vector<SClockSwitchPoint> MakeSwitchPoints(const SCanalHorloge* table);
    // Per day (0 = Monday) the switched-on intervals in minutes from the
    // day's start (1440 = the row end); the state at Monday 0:00 is the one
    // of the week's last point.
    static std::array<std::vector<std::pair<int, int>>, 7> ComputeIntervals(
        const std::vector<SClockSwitchPoint>& points);

    void Draw(CDC& dc, const CRect& client);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_bAttached = false;
    const SCanalHorloge* m_pTable = nullptr;
    CFont m_font;
    std::vector<SClockSwitchPoint> m_points;
};
