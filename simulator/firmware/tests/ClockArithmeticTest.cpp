// The firmware's own calendar arithmetic on the clock bytes.
#include <gtest/gtest.h>

#include <vector>

#include "Clock.h"
#include "SimMemory.h"

namespace quarn::sim {
namespace {

// These tests put seven clock bytes in place, run one calendar routine and check the bytes it
// leaves or the answer it returns. The order is second, minute, hour, weekday (0 = Monday), day,
// month, year since 2000. The first three share IS133_Horloge and set it whole before each call,
// so no case depends on the one before; the last passes ClockBytes values instead.
std::vector<uint8_t> Clock() { return std::vector<uint8_t>(IS133_Horloge, IS133_Horloge + 7); }
void SetClock(std::vector<uint8_t> bytes) { std::memcpy(IS133_Horloge, bytes.data(), 7); }

TEST(ClockArithmeticTest, dayOfWeek)
{
    struct Case {
        uint8_t day, month, year, dow;
    };
    // 1 March 2000 is a Wednesday only with the leap day counted: from 1 January (5), 60 days on
    // gives 65 % 7 = 2.
    const Case cases[] = {{1, 1, 1, 0}, {29, 2, 4, 6}, {1, 3, 0, 2}, {31, 12, 99, 3}, {1, 1, 0, 5}};
    for (const Case& c : cases) {
        // The weekday starts at 9, which no case expects, so a routine that leaves the byte
        // unwritten fails.
        SetClock({0, 0, 0, 9, c.day, c.month, c.year});
        ComputeDayOfWeek();
        EXPECT_EQ(IS133_Horloge[3], c.dow) << int(c.day) << "/" << int(c.month) << "/" << int(c.year);
    }
}

TEST(ClockArithmeticTest, shiftCarriesAndBorrowsThroughEveryField)
{
    struct Case {
        std::vector<uint8_t> from;
        unsigned amount;
        Shift how;
        std::vector<uint8_t> to;
    };
    // The weekday is stepped from the byte given, not worked out from the date: 29 February 2004
    // expects 5 here, though dayOfWeek gives it 6. 255 minutes is 4 h 15, so 23:10 becomes 03:25
    // the next day.
    const Case cases[] = {
        {{0, 30, 23, 0, 31, 12, 1}, 60, Shift::AddMinutes, {0, 30, 0, 1, 1, 1, 2}},
        {{0, 30, 0, 6, 1, 3, 4}, 60, Shift::SubMinutes, {0, 30, 23, 5, 29, 2, 4}},
        {{0, 30, 0, 6, 1, 3, 5}, 60, Shift::SubMinutes, {0, 30, 23, 5, 28, 2, 5}},
        {{50, 59, 23, 6, 28, 2, 4}, 15, Shift::AddSeconds, {5, 0, 0, 0, 29, 2, 4}},
        {{5, 0, 0, 0, 1, 1, 10}, 10, Shift::SubSeconds, {55, 59, 23, 6, 31, 12, 9}},
        {{0, 0, 2, 6, 30, 4, 22}, 255, Shift::AddMinutes, {0, 15, 6, 6, 30, 4, 22}},
        {{0, 10, 23, 6, 30, 4, 22}, 255, Shift::AddMinutes, {0, 25, 3, 0, 1, 5, 22}},
    };
    for (const Case& c : cases) {
        SetClock(c.from);
        ShiftClock(c.amount, c.how);
        EXPECT_EQ(Clock(), c.to);
    }
}

TEST(ClockArithmeticTest, changePointIsADateNotASundayCount)
{
    // March 2026: Sundays 1, 8, 15, 22, 29.
    struct Case {
        uint8_t day, hour, sunday, hourOfChange;
        bool before;
    };
    const Case cases[] = {
        {29, 1, 5, 2, true}, {29, 2, 5, 2, false}, {30, 1, 5, 2, false}, {28, 23, 5, 2, true},
        {8, 1, 2, 2, true},  {9, 0, 2, 2, false},  {1, 3, 1, 2, false},  {31, 0, 4, 2, false},
    };
    for (const Case& c : cases) {
        SetClock({0, 0, c.hour, 0, c.day, 3, 26});
        EXPECT_EQ(IsBeforeChange(3, c.sunday, c.hourOfChange), c.before)
            << int(c.day) << " " << int(c.hour) << " sunday " << int(c.sunday);
    }
    // The month decides before the day: day 31 in February is still before the change, and 1 April
    // is past it.
    SetClock({0, 0, 0, 0, 31, 2, 26});
    EXPECT_TRUE(IsBeforeChange(3, 5, 2));
    SetClock({0, 0, 0, 0, 1, 4, 26});
    EXPECT_FALSE(IsBeforeChange(3, 5, 2));
}

TEST(ClockArithmeticTest, fileTimeConversionRoundTrips)
{
    // The weekday goes in as 0 and must come back as 3, a Thursday, so it is derived from the
    // date.
    ClockBytes c{{7, 8, 9, 0, 29, 2, 24}};
    const auto t = TimeFromClock(c);
    ASSERT_TRUE(t.has_value());
    const ClockBytes back = ClockFromTime(*t);
    EXPECT_EQ(std::vector<uint8_t>(back.b, back.b + 7), (std::vector<uint8_t>{7, 8, 9, 3, 29, 2, 24}));
    for (const ClockBytes& bad : {ClockBytes{{60, 0, 0, 0, 1, 1, 1}}, ClockBytes{{0, 0, 24, 0, 1, 1, 1}},
                                  ClockBytes{{0, 0, 0, 0, 0, 1, 1}}, ClockBytes{{0, 0, 0, 0, 29, 2, 1}},
                                  ClockBytes{{0, 0, 0, 0, 1, 13, 1}}, ClockBytes{{0, 0, 0, 0, 29, 2, 100}}})
        EXPECT_FALSE(TimeFromClock(bad).has_value());
}

} // namespace
} // namespace quarn::sim
