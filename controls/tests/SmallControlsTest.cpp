// The small custom controls: clock week chart, gauge, progress bar, masked
// entry, rotary knob and the grid conveniences.
#include "GridTestSupport.h"

#include "controls/AnalogTenths.h"
#include "controls/ControlBeep.h"
#include "controls/IhmCtrlClockGrid.h"
#include "controls/IhmCtrlColorEdit.h"
#include "controls/IhmCtrlGrid.h"
#include "controls/IhmCtrlJauge.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "controls/IhmCtrlProgress.h"
#include "controls/IhmCtrlRotary.h"
#include "core/LangString.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Intervals = std::vector<std::pair<int, int>>;

// The day counts from 0 for Monday to 6 for Sunday, while the switch points number the days from 1
// to 7. The times are narrowed to bytes.
SCanalHorloge Channel(int day, int onH, int onM, int offH, int offM)
{
    SCanalHorloge c;
    c.jours[day] = 1;
    c.nHeureOn = uint8_t(onH);
    c.nMinuteOn = uint8_t(onM);
    c.nHeureOff = uint8_t(offH);
    c.nMinuteOff = uint8_t(offM);
    return c;
}

TEST(ClockGridTest, switchOnCarriedFromSundayIntoMonday)
{
    // Sunday on 22:00 off 0:00, Monday on 0:00 off 6:00.
    SCanalHorloge table[4] = {Channel(6, 22, 0, 0, 0), Channel(0, 0, 0, 6, 0), {}, {}};
    // Sunday's switch-off at 0:00 belongs to the start of Sunday, not to the midnight after it.
    // The sorted week is Monday 0:00 on, Monday 6:00 off, Sunday 0:00 off, Sunday 22:00 on.
    auto points = CIhmCtrlClockGrid::MakeSwitchPoints(table);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.back(), (SClockSwitchPoint {7, 22, 0, 1}));
    auto rows = CIhmCtrlClockGrid::ComputeIntervals(points);
    EXPECT_EQ(rows[0], (Intervals {{0, 360}}));
    for (int d = 1; d < 6; ++d)
        EXPECT_TRUE(rows[size_t(d)].empty()) << d;
    // The last switch-on has no switch-off after it on its day, so the interval runs to the end of
    // the row at 24 x 60 = 1440 minutes.
    EXPECT_EQ(rows[6], (Intervals {{22 * 60, 24 * 60}}));
}

TEST(ClockGridTest, equalTimesPutSwitchOffFirst)
{
    // Channel 0 switches on at 8:00, channel 1 off at 8:00 on the same day.
    SCanalHorloge table[4] = {Channel(2, 8, 0, 9, 30), Channel(2, 7, 0, 8, 0), {}, {}};
    auto points = CIhmCtrlClockGrid::MakeSwitchPoints(table);
    ASSERT_EQ(points.size(), 4u);
    // If the switch-on came first, the switch-off at the same minute would follow it and end the
    // 8:00 to 9:30 stretch at once.
    EXPECT_EQ(points[1], (SClockSwitchPoint {3, 8, 0, 0}));
    EXPECT_EQ(points[2], (SClockSwitchPoint {3, 8, 0, 1}));
    auto rows = CIhmCtrlClockGrid::ComputeIntervals(points);
    // The two stretches meet at minute 480 but stay separate intervals: 420 to 480 and 480 to 570.
    EXPECT_EQ(rows[2], (Intervals {{7 * 60, 8 * 60}, {8 * 60, 9 * 60 + 30}}));
    EXPECT_TRUE(rows[0].empty());
}

TEST(ClockGridTest, paintsRedIntervalsOnTheThemeBackground)
{
    EnsureApp();
    SCanalHorloge table[4] = {Channel(6, 22, 0, 0, 0), Channel(0, 0, 0, 6, 0), {}, {}};
    CIhmCtrlClockGrid chart;
    chart.resize(400, 200);
    // The table must be handed over before the switch points are built from it, and both must be
    // done before the chart is painted.
    chart.SetHorlogeData(table);
    chart.BuildSwitchPoints();
    QImage img = chart.grab().toImage();
    EXPECT_EQ(FromQColor(img.pixelColor(1, 1)), CIhmCtrlClockGrid::BACK_COLOR);
    // Monday's row starts red; somewhere in its right half it is the row colour.
    int redInMonday = 0, rowColour = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            COLORREF c = FromQColor(img.pixelColor(x, y));
            // The count runs over the whole image, so it takes in Sunday's red as well as
            // Monday's.
            redInMonday += c == CIhmCtrlClockGrid::ON_COLOR;
            rowColour += c == CIhmCtrlClockGrid::ROW_COLOR;
        }
    EXPECT_GT(redInMonday, 0);
    // Red stands for 6 hours on Monday and 2 on Sunday, 8 of the week's 168, so the plain row
    // colour must cover far more.
    EXPECT_GT(rowColour, redInMonday);
}

TEST(JaugeTest, countsUsedRowsOnceAndInitialisesOnce)
{
    EnsureApp();
    CIhmCtrlJauge gauge;
    EXPECT_TRUE(gauge.InitElements(5));
    // The second call is refused and the count stays 5, so valid indexes remain 0 to 4.
    EXPECT_FALSE(gauge.InitElements(8));
    EXPECT_EQ(gauge.GetElementCount(), 5);
    // Setting a slot that is already set must not count twice, and 5 and -1 fall outside the range
    // and are ignored. That leaves slots 1 and 3, a count of 2.
    gauge.SetElement(1, true);
    gauge.SetElement(1, true);
    gauge.SetElement(3, true);
    gauge.SetElement(5, true);
    gauge.SetElement(-1, true);
    EXPECT_EQ(gauge.GetUsedCount(), 2);
    gauge.SetElement(1, false);
    // Clearing a slot that is already clear must not lower the count again: only slot 3 is left,
    // so it is 1.
    gauge.SetElement(1, false);
    EXPECT_EQ(gauge.GetUsedCount(), 1);
    EXPECT_EQ(gauge.GetText(), "1 " + LoadLangString(34317) + " / 5");
    EXPECT_EQ(LoadLangString(34317), "Ligne(s)");
}

TEST(JaugeTest, paintsUsedSlotsAndTheMarker)
{
    EnsureApp();
    CIhmCtrlJauge gauge;
    // A width of 102 less a border pixel on each side leaves 100, or 25 for each of the 4 slots.
    // Marker 2 therefore starts at 1 + 2 x 25 = 51, and x = 40 falls in the unused slot 1.
    gauge.resize(102, 20);
    gauge.InitElements(4);
    gauge.SetElement(0, true);
    gauge.m_nMarker = 2;
    QImage img = gauge.grab().toImage();
    // Inside is 100 pixels from x = 1: slot 0 is 1..25, the marker at 51..52.
    EXPECT_EQ(FromQColor(img.pixelColor(3, 2)), COLORREF(0x0865FF));
    EXPECT_EQ(FromQColor(img.pixelColor(40, 2)), COLORREF(0xC6C6C6));
    EXPECT_EQ(FromQColor(img.pixelColor(51, 2)), COLORREF(0xFFFF00));
    EXPECT_EQ(FromQColor(img.pixelColor(0, 0)), COLORREF(0));
}

TEST(ProgressTest, rangeOnceAndPositionClamped)
{
    EnsureApp();
    CIhmCtrlProgress bar;
    // A range of zero or less is refused without using up the one call that counts, so SetRange(8)
    // still succeeds and the later 20 does not.
    EXPECT_FALSE(bar.SetRange(0));
    EXPECT_FALSE(bar.SetRange(-4));
    EXPECT_TRUE(bar.SetRange(8));
    EXPECT_FALSE(bar.SetRange(20));
    // 2 of 8 is 25 %. A position beyond the range is clamped to it, so 50 becomes 8.
    bar.SetPos(2);
    EXPECT_EQ(bar.GetPercent(), 25);
    bar.SetPos(50);
    EXPECT_EQ(bar.GetPos(), 8);
    EXPECT_EQ(bar.GetPercent(), 100);
    bar.resize(100, 20);
    QImage img = bar.grab().toImage();
    // Filled over the whole inside at 100 %.
    EXPECT_EQ(FromQColor(img.pixelColor(3, 3)), CIhmCtrlProgress::FILL_COLOR);
    EXPECT_EQ(FromQColor(img.pixelColor(96, 16)), CIhmCtrlProgress::FILL_COLOR);
}

// A QWidget cannot be built before the QApplication exists. Members are constructed in the order
// of their declaration, so in the fixture below app has to stay above edit.
struct AppFirst {
    AppFirst() { EnsureApp(); }
};

class MaskEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetControlBeepHook([this] { ++beeps; });
        // "29:59" gives the highest character for each position and "__:__" is the template that
        // supplies the colon.
        edit.SetMask("00:00", "29:59", "__:__", "0123456789");
    }
    // The hook captures this fixture, so it has to be cleared before the fixture is destroyed, or
    // a later beep would call into a dead object.
    void TearDown() override { SetControlBeepHook({}); }
    std::string Text() const { return edit.text().toStdString(); }
    AppFirst app;
    CIhmCtrlMaskEdit edit;
    int beeps = 0;
};

TEST_F(MaskEditTest, digitsTypeTheTimeWithTheColonFromTheTemplate)
{
    for (char c : std::string("1234"))
        edit.OnChar(static_cast<unsigned char>(c));
    EXPECT_EQ(Text(), "12:34");
    // All positions are filled, so the fifth digit changes nothing and beeps.
    edit.OnChar('5');
    EXPECT_EQ(Text(), "12:34");
    EXPECT_EQ(beeps, 1);
}

TEST_F(MaskEditTest, refusesDigitsAboveTheHighestAndOthers)
{
    edit.setText("00:00");
    // QLineEdit::setText leaves the cursor at the end, where a digit would find no position left
    // to fill.
    edit.setCursorPosition(0);
    edit.OnChar('3');
    EXPECT_EQ(Text(), "00:00");
    EXPECT_EQ(edit.cursorPosition(), 0);
    edit.OnChar('a');
    edit.OnChar(8);   // Backspace ignored under the mask
    EXPECT_EQ(Text(), "00:00");
    // Typed digits overwrite the ones in place, and after the second the cursor steps over the
    // colon to position 3.
    edit.OnChar('2');
    edit.OnChar('3');
    EXPECT_EQ(Text(), "23:00");
    EXPECT_EQ(edit.cursorPosition(), 3);
    // The limit is checked position by position: "23:60" as a whole sorts before "29:59", yet the
    // 6 is refused because its own limit is 5.
    edit.OnChar('6');
    EXPECT_EQ(Text(), "23:00");
    edit.OnChar('5');
    edit.OnChar('9');
    EXPECT_EQ(Text(), "23:59");
    // Refused characters pass in silence; the beep is kept for typing past the end.
    EXPECT_EQ(beeps, 0);
}

TEST_F(MaskEditTest, keysUnderTheMask)
{
    edit.setFocus();
    QTest::keyClicks(&edit, "12");
    // The colon is added as soon as the second digit is in, without waiting for the third.
    EXPECT_EQ(Text(), "12:");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(Text(), "12:");
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Delete does not remove one character but puts the whole text back to the template.
    EXPECT_EQ(Text(), "__:__");

    CIhmCtrlMaskEdit plain;
    // An empty mask switches masking off, and the other arguments may then be null.
    plain.SetMask("", nullptr, nullptr, nullptr);
    EXPECT_FALSE(plain.IsMaskOn());
    QTest::keyClicks(&plain, "x:9");
    EXPECT_EQ(plain.text().toStdString(), "x:9");
    CIhmCtrlMaskEdit badTemplate;
    // The template has five characters and the mask two. Typing still works, and no colon or
    // underscore reaches the text.
    badTemplate.SetMask("00", "29", "__:__", "0123456789");
    QTest::keyClicks(&badTemplate, "19");
    EXPECT_EQ(badTemplate.text().toStdString(), "19");
}

TEST(RotaryTest, anglesGiveThePositions)
{
    const CPoint c(100, 100);
    // The y axis points down, so positive degrees turn clockwise on the screen. The radius of 1000
    // keeps the rounding to whole pixels from shifting the angle noticeably.
    auto at = [&](double degrees) {
        double r = degrees / 57.3;
        return CPoint(c.x + int(std::lround(1000 * std::cos(r))), c.y + int(std::lround(1000 * std::sin(r))));
    };
    // Degrees are worked out with the factor 57.3, so straight up is a hair
    // past -90 and gives 49, not 49.5 rounded up; 0 degrees is 82.5, rounded up.
    struct Case { double degrees; int position; };
    // The scale runs clockwise over 270 degrees, from 135 (position 0) to 45 (position 99). For
    // 180 degrees that is 45 / 270 x 99 = 16.5, rounded to 17. The gap at the bottom goes to the
    // nearer end: 60 and 89 give 99, 91 and 120 give 0.
    for (Case k : {Case {135, 0}, {45, 99}, {0, 83}, {180, 17}, {-90, 49}, {60, 99}, {89, 99}, {91, 0}, {120, 0}})
        EXPECT_EQ(CIhmCtrlRotary::PositionFromPoint(c, at(k.degrees)), k.position) << k.degrees;
    // At the centre the pointer counts as (1, 1): 45 degrees.
    EXPECT_EQ(CIhmCtrlRotary::PositionFromPoint(c, c), 99);
    auto [outer, inner] = CIhmCtrlRotary::NeedleFromPosition(c, 0);
    // Position 0 is at 135 degrees, so the needle points down and to the left. Its inner end is 15
    // pixels from the centre, give or take the rounding.
    EXPECT_LT(outer.x, c.x);
    EXPECT_GT(outer.y, c.y);
    EXPECT_NEAR(std::hypot(inner.x - c.x, inner.y - c.y), 15, 1);
}

TEST(RotaryTest, dragWritesTheAnalogByteAndNotifies)
{
    EnsureApp();
    QWidget parent;
    CIhmCtrlRotary knob(&parent);
    knob.resize(100, 60);
    knob.SetDlgCtrlID(77);
    uint8_t table[32] = {};
    knob.SetAnalogInputTable(table);
    knob.SetLinkedBlock(13);
    std::vector<std::pair<int, int>> notices;
    knob.SetNotifyHandler([&](int id, int code) { notices.emplace_back(id, code); });
    CPoint c = CIhmCtrlRotary::Centre(CRect(0, 0, 100, 60));
    knob.OnLButtonDown(CPoint(c.x + 20, c.y));   // 0 degrees
    EXPECT_EQ(knob.GetPosition(), 83);
    // Linked block 13 is written to entry 3 of the table, as a byte and not in tenths.
    EXPECT_EQ(table[3], ConvertDixiemesVersOctet(83));
    knob.OnMouseMove(CPoint(c.x + 1, c.y + 20));   // just right of straight down
    EXPECT_EQ(knob.GetPosition(), 99);
    EXPECT_EQ(knob.GetValueText(), "9.9 V");
    // Two pixels to the left the pointer has crossed straight down, so the value jumps from one
    // end of the scale to the other.
    knob.OnMouseMove(CPoint(c.x - 1, c.y + 20));
    EXPECT_EQ(knob.GetPosition(), 0);
    EXPECT_EQ(knob.GetValueText(), "0.0 V");
    knob.OnLButtonUp(CPoint(c.x - 1, c.y + 20));
    EXPECT_EQ(table[3], 0);
    // One notice comes from the press, one from each of the two moves and one from the release.
    EXPECT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices.front(), std::make_pair(77, 512));
    // Numbers beyond the table are not written.
    uint8_t guarded[32] = {};
    knob.SetAnalogInputTable(guarded);
    knob.SetLinkedBlock(40);
    // This press stands for position 83, whose byte is not 0, so a stray write on the press would
    // show in the table.
    knob.OnLButtonDown(CPoint(c.x + 20, c.y));
    knob.OnLButtonUp(CPoint(c.x + 20, c.y));
    for (uint8_t b : guarded)
        EXPECT_EQ(b, 0);
}

TEST(RotaryTest, paintsTheValueAndTheNeedle)
{
    EnsureApp();
    QWidget parent;
    parent.resize(200, 100);
    CIhmCtrlRotary knob(&parent);
    knob.setGeometry(0, 0, 100, 60);
    knob.SetPosition(50);
    parent.show();
    QImage img = knob.grab().toImage();
    int yellow = 0, green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            COLORREF c = FromQColor(img.pixelColor(x, y));
            // The colours are counted over the whole image because the exact pixels of the text
            // and needle depend on the font and on rounding.
            yellow += c == RGB(255, 255, 0);
            green += c == RGB(0, 255, 0);
        }
    EXPECT_GT(yellow, 5);
    EXPECT_GT(green, 0);
    EXPECT_EQ(knob.GetValueText(), "5.0 V");
}

// The owner only counts the calls, so an end of edit reported twice shows as 2.
struct CountingOwner : IInPlaceEditOwner {
    void EndInPlaceEdit() override { ++ends; }
    int ends = 0;
};

TEST(ColorEditTest, escapeRestoresAndTheOwnerEndsTheEditOnce)
{
    EnsureApp();
    CountingOwner owner;
    std::string caller = "Bloc";
    // The editor is made with new and never deleted here. The passes over deferred deletes after
    // each EndEdit give Qt the chance to destroy it, so the pointer is not used after them.
    auto* edit = new CIhmCtrlColorEdit(&owner);
    // The editor keeps the address of this string: it reads the text now and EndEdit writes it
    // back, so the string must outlive the edit.
    edit->SetTextBuffer(&caller);
    EXPECT_EQ(edit->text().toStdString(), "Bloc");
    edit->SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(FromQColor(edit->palette().color(QPalette::Base)), RGB(1, 2, 3));
    QTest::keyClicks(edit, "X");
    EXPECT_EQ(edit->text().toStdString(), "BlocX");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text().toStdString(), "Bloc");
    EXPECT_EQ(owner.ends, 1);
    // Losing the focus would normally end an edit too, but Escape has already done so and the
    // owner must not be told again.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(owner.ends, 1);
    edit->setText("Autre");
    edit->EndEdit();
    EXPECT_EQ(caller, "Autre");
    // Qt handles deferred deletes when control returns to an event loop. None runs in this test,
    // so they are delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Return keeps what was typed and ends the edit, once.
    CountingOwner second;
    auto* autre = new CIhmCtrlColorEdit(&second);
    autre->SetTextBuffer(&caller);
    QTest::keyClicks(autre, "2");
    QTest::keyClick(autre, Qt::Key_Return);
    EXPECT_EQ(autre->text().toStdString(), "Autre2");
    EXPECT_EQ(second.ends, 1);
    // Return has already told the owner, but the new text reaches the caller's string through
    // EndEdit.
    autre->EndEdit();
    EXPECT_EQ(caller, "Autre2");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AnalogTenthsTest, tenthsRoundTripThroughTheByte)
{
    EXPECT_EQ(ConvertDixiemesVersOctet(0), 0);
    EXPECT_EQ(ConvertDixiemesVersOctet(99), 255);
    // The 100 values are spread over 256 bytes, so neighbours never share a byte and each one can
    // come back unchanged.
    for (int t = 0; t <= 99; ++t)
        EXPECT_EQ(ConvertOctetVersDixiemes(ConvertDixiemesVersOctet(t)), t) << t;
    // Values above 99 are held at the top of the range and do not wrap round the byte.
    EXPECT_EQ(ConvertDixiemesVersOctet(150), 255);
}

TEST(IhmCtrlGridTest, addRowAndStretchLastColumn)
{
    EnsureApp();
    CIhmCtrlGrid grid(1, 3, 1, 1);
    grid.resize(300, 200);
    grid.SetColWidth(0, 40);
    grid.SetColWidth(1, 60);
    // AddRow returns the index of the new row. Row 0 is the heading, so the first one added is 1.
    EXPECT_EQ(grid.AddRow(), 1);
    EXPECT_EQ(grid.AddRow(), 2);
    EXPECT_EQ(grid.GetRowCount(), 3);
    grid.StretchLastColumn();
    // The last column takes what the first two leave: the client width less 40 + 60.
    EXPECT_EQ(grid.GetColWidth(2), grid.GetClientRect().Width() - 100);
    CIhmCtrlGrid single(1, 1, 0, 0);
    single.SetColWidth(0, 30);
    // A grid with a single column is left alone, and its width stays at 30.
    single.StretchLastColumn();
    EXPECT_EQ(single.GetColWidth(0), 30);
}

TEST(IhmCtrlGridTest, scrollToCellBringsTheRowToTheTop)
{
    EnsureApp();
    CIhmCtrlGrid grid(40, 3, 1, 1);
    grid.resize(200, 120);
    grid.show();
    // With false the row only has to come into view, wherever it lands. With true, as below, it
    // has to be the first row under the heading.
    grid.ScrollToCell(30, 1, false);
    CCellRange v = grid.GetVisibleNonFixedCellRange(nullptr, true);
    EXPECT_LE(v.minRow, 30);
    EXPECT_GE(v.maxRow, 30);
    grid.ScrollToCell(20, 1, true);
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange(nullptr, true).minRow, 20);
}

} // namespace
