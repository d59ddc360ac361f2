// Simulated calendar time through the entry: the clock bytes against an
// independent calendar over a century, and the summer/winter changes.
#include "SimFixture.h"

#include <ctime>

namespace quarn::sim::test {
namespace {

struct Civil {
    int year, month, day, hour, minute, second;
};

int64_t UnixOf(const Civil& c)
{
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    return static_cast<int64_t>(timegm(&t));
}

uint64_t FileTimeOf(const Civil& c, int extraMs = 0)
{
    return static_cast<uint64_t>(UnixOf(c) + 11644473600LL) * 10000000ULL + uint64_t(extraMs) * 10000ULL;
}

// Clock bytes of a calendar instant, weekday 0 = Monday, from the C library.
std::vector<uint8_t> BytesOf(int64_t unix)
{
    const std::time_t tt = static_cast<std::time_t>(unix);
    std::tm t{};
    gmtime_r(&tt, &t);
    return {static_cast<uint8_t>(t.tm_sec), static_cast<uint8_t>(t.tm_min), static_cast<uint8_t>(t.tm_hour),
            static_cast<uint8_t>((t.tm_wday + 6) % 7), static_cast<uint8_t>(t.tm_mday),
            static_cast<uint8_t>(t.tm_mon + 1), static_cast<uint8_t>(t.tm_year + 1900 - 2000)};
}

int LastSunday(int year, int month)
{
    for (int day = 31; day > 21; --day) {
        const int64_t u = UnixOf({year, month, day, 12, 0, 0});
        const auto b = BytesOf(u);
        if (b[5] == month && b[3] == 6)
            return day;
    }
    return 0;
}

class ClockTest : public SimTest {
protected:
    std::vector<uint8_t> Clock() const
    {
        const uint8_t* c = sim->Var("IS133_Horloge");
        return std::vector<uint8_t>(c, c + 7);
    }
    void SetClock(const Civil& c)
    {
        sim->SetBytes("IS133_Horloge", 0,
                      {uint8_t(c.second), uint8_t(c.minute), uint8_t(c.hour), 0, uint8_t(c.day),
                       uint8_t(c.month), uint8_t(c.year - 2000)});
        ASSERT_EQ(sim->Entry(3), 0);
    }
    // Advances by `seconds` of simulated time in one call.
    void AdvanceSeconds(uint32_t seconds)
    {
        sim->SetU32("Coeff_Acceleration", 0, seconds * 100);
        Advance();
        sim->SetU32("Coeff_Acceleration", 0, 1);
    }
    uint8_t State() const { return sim->U8("IS133_EteHiver"); }
};

TEST_F(ClockTest, clockAcrossMonthEndsAndLeapYearsOverACentury)
{
    Boot(ListAsm());
    for (int year = 2001; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int days = BytesOf(UnixOf({month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1, 0, 0, 0}) - 86400)[4];
            const Civil last{year, month, days, 23, 59, 59};
            SetClock(last);
            ASSERT_EQ(sim->U64("NanoHeureLocale"), FileTimeOf(last)) << year << "-" << month;
            AdvanceSeconds(1);
            ASSERT_EQ(Clock(), BytesOf(UnixOf(last) + 1)) << year << "-" << month << "-" << days;
        }
    }
}

TEST_F(ClockTest, summerTimeChangesOverTheYears)
{
    sim->SetU8("IS131_Eeprom", 28, 29); // automatic change on, as the loader sets it
    Boot(ListAsm());
    for (int year = 2001; year <= 2099; ++year) {
        SCOPED_TRACE(year);
        const int march = LastSunday(year, 3);
        SetClock({year, 3, march, 1, 59, 59});
        ASSERT_EQ(State(), 2);
        AdvanceSeconds(1);
        ASSERT_EQ(Clock(), BytesOf(UnixOf({year, 3, march, 2, 0, 0})));
        Advance();
        ASSERT_EQ(State(), 1);
        ASSERT_EQ(Clock(), BytesOf(UnixOf({year, 3, march, 3, 0, 0})));
        ASSERT_EQ(sim->U64("NanoHeureLocale"), FileTimeOf({year, 3, march, 3, 0, 0}, 10));

        const int october = LastSunday(year, 10);
        SetClock({year, 10, october, 2, 59, 59});
        ASSERT_EQ(State(), 1);
        AdvanceSeconds(1);
        Advance();
        ASSERT_EQ(State(), 2);
        ASSERT_EQ(Clock(), BytesOf(UnixOf({year, 10, october, 2, 0, 0})));
        ASSERT_EQ(sim->U64("NanoHeureLocale"), FileTimeOf({year, 10, october, 2, 0, 0}, 10));
        // The hour repeated in winter does not change back again.
        Advance(20);
        ASSERT_EQ(State(), 2);
        ASSERT_EQ(sim->U8("IS133_Horloge", 2), 2);
    }
}

// One advance of many cycles looks at the change points once, at its end:
// the points it carries the clock over in between are kept all the same,
// also when it runs over hours at once.
TEST_F(ClockTest, aLongAdvanceOverAChangePointStillChangesTheTime)
{
    sim->SetU8("IS131_Eeprom", 28, 29); // automatic change on, as the loader sets it
    Boot(ListAsm());
    for (const int year : {2024, 2031}) {
        SCOPED_TRACE(year);
        const int march = LastSunday(year, 3);
        SetClock({year, 3, march, 1, 59, 55});
        ASSERT_EQ(State(), 2);
        AdvanceSeconds(10);
        EXPECT_EQ(State(), 1);
        EXPECT_EQ(Clock(), BytesOf(UnixOf({year, 3, march, 3, 0, 5})));
        EXPECT_EQ(sim->U64("NanoHeureLocale"), FileTimeOf({year, 3, march, 3, 0, 5}));
        // Two hours in one advance.
        SetClock({year, 3, march, 1, 30, 0});
        ASSERT_EQ(State(), 2);
        AdvanceSeconds(7200);
        EXPECT_EQ(State(), 1);
        EXPECT_EQ(Clock(), BytesOf(UnixOf({year, 3, march, 4, 30, 0})));

        const int october = LastSunday(year, 10);
        SetClock({year, 10, october, 2, 59, 55});
        ASSERT_EQ(State(), 1);
        AdvanceSeconds(10);
        EXPECT_EQ(State(), 2);
        EXPECT_EQ(Clock(), BytesOf(UnixOf({year, 10, october, 2, 0, 5})));
        // The hour repeated in winter does not change back again.
        AdvanceSeconds(3600);
        EXPECT_EQ(State(), 2);
        EXPECT_EQ(Clock(), BytesOf(UnixOf({year, 10, october, 3, 0, 5})));
    }
}

TEST_F(ClockTest, stateWorkedOutFromAnyDayOfTheChangeMonths)
{
    Boot(ListAsm());
    // 2026: last Sundays 29 March and 25 October.
    struct Case {
        Civil at;
        uint8_t state;
    };
    const Case cases[] = {
        {{2026, 3, 28, 12, 0, 0}, 2},
        {{2026, 3, 29, 1, 59, 0}, 2},
        {{2026, 3, 29, 3, 0, 0}, 1},
        {{2026, 3, 30, 1, 0, 0}, 1},  // the Monday after, before 02:00
        {{2026, 3, 31, 0, 30, 0}, 1},
        {{2026, 10, 24, 23, 0, 0}, 1},
        {{2026, 10, 25, 2, 30, 0}, 1},
        {{2026, 10, 25, 3, 0, 0}, 2},
        {{2026, 10, 26, 1, 0, 0}, 2}, // the Monday after, before 03:00
        {{2026, 10, 31, 2, 0, 0}, 2},
        {{2026, 7, 1, 0, 0, 0}, 1},
        {{2026, 12, 1, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SetClock(c.at);
        EXPECT_EQ(State(), c.state) << c.at.month << "-" << c.at.day << " " << c.at.hour;
        EXPECT_EQ(sim->U8("IS133_Horloge", 2), c.at.hour); // determining never shifts
    }

    // Second Sunday of March to the first of November: 8 March and 1 November 2026.
    sim->SetBytes("IS133_HeureEte", 0, {60, 1, 3, 2, 11, 1});
    const Case other[] = {
        {{2026, 3, 8, 1, 0, 0}, 2},
        {{2026, 3, 11, 1, 0, 0}, 1},
        {{2026, 3, 14, 23, 0, 0}, 1},
        {{2026, 11, 1, 2, 0, 0}, 1},
        {{2026, 11, 2, 0, 0, 0}, 2},
    };
    for (const Case& c : other) {
        SetClock(c.at);
        EXPECT_EQ(State(), c.state) << c.at.month << "-" << c.at.day << " " << c.at.hour;
    }
}

TEST_F(ClockTest, summerTimeSwitchedOffChangesNothing)
{
    sim->SetU8("IS131_Eeprom", 28, 29);
    sim->SetBytes("IS133_HeureEte", 0, {60, 0, 3, 5, 10, 5});
    Boot(ListAsm());
    SetClock({2026, 3, 29, 1, 59, 59});
    EXPECT_EQ(State(), 3);
    AdvanceSeconds(1);
    Advance(3);
    EXPECT_EQ(sim->U8("IS133_Horloge", 2), 2);
    EXPECT_EQ(State(), 3);
}

TEST_F(ClockTest, shiftBackBorrowsAcrossMonthEndsAndTheLeapDay)
{
    sim->SetU8("IS131_Eeprom", 28, 29);
    struct Case {
        std::vector<uint8_t> settings;
        Civil change; // summer until this Sunday, 03:00
        Civil after;  // 255 minutes earlier
    };
    const Case cases[] = {
        {{255, 1, 1, 1, 3, 1}, {2020, 3, 1, 3, 0, 0}, {2020, 2, 29, 22, 45, 0}},
        {{255, 1, 3, 5, 10, 1}, {2006, 10, 1, 3, 0, 0}, {2006, 9, 30, 22, 45, 0}},
        {{255, 1, 3, 5, 5, 1}, {2022, 5, 1, 3, 0, 0}, {2022, 4, 30, 22, 45, 0}},
    };
    for (const Case& c : cases) {
        Reload();
        sim->SetU8("IS131_Eeprom", 28, 29);
        sim->SetBytes("IS133_HeureEte", 0, c.settings);
        Boot(ListAsm());
        Civil before = c.change;
        before.hour = 2;
        before.minute = 59;
        before.second = 59;
        SetClock(before);
        ASSERT_EQ(State(), 1);
        AdvanceSeconds(1);
        Advance();
        EXPECT_EQ(State(), 2);
        EXPECT_EQ(Clock(), BytesOf(UnixOf(c.after))) << c.change.year;
        EXPECT_EQ(sim->U64("NanoHeureLocale"), FileTimeOf(c.after, 10));
    }
}

} // namespace
} // namespace quarn::sim::test
