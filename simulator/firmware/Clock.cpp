// Calendar conversions and the clock arithmetic of the simulated module.
#include "Clock.h"

#include <cstdint>

#include "SimMemory.h"

namespace quarn::sim {

namespace {

// Converts between 100-ns file times and the seven clock bytes, and does calendar arithmetic in
// place on IS133_Horloge. Both directions go through a day count relative to 1 January 1970, with
// the time of day handled apart. ClockFromTime keeps its last result in s_second, which
// WriteClockAt also reads. After the clock has been set, AfterClockSet bounds the day before it
// works out the weekday and the season, since both are derived from that day.
constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Days from 1 January 1601 (file time 0) to 1 January 1970.
constexpr int64_t kDays1601To1970 = 134'774;

constexpr uint8_t kMonthNormal[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint8_t kMonthLeap[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

enum ClockField { kSec, kMin, kHour, kDow, kDay, kMonth, kYear };

// Day of week of a date, 0 = Monday ... 6 = Sunday.
unsigned WeekdayOf(int64_t year, unsigned month, unsigned day)
{
    // A remainder keeps the sign of the dividend in C++, so 7 is added before the last modulo to
    // keep dates before 1970 within 0..6.
    const int64_t days = DaysFromCivil(year, month, day);
    // 1 January 1970 was a Thursday (3).
    return static_cast<unsigned>(((days % 7) + 7 + 3) % 7);
}

} // namespace

int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) noexcept
{
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no later month.
    year -= month <= 2 ? 1 : 0;
    // Rounds towards minus infinity: year -1 gives (-1 - 399) / 400 = -1, where plain division
    // would give 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m, counted from March = 0: April gives
    // 155 / 5 = 31, May 308 / 5 = 61.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) noexcept
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap cycle stays
    // in its year: day 1460 gives 1459 / 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The inverse of the month formula in DaysFromCivil: day 31 of the March-based year gives 157
    // / 153 = 1, April, and then day 31 - 31 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

namespace {

// The time moves by a few milliseconds per cycle: the clock bytes of the last
// second asked for are kept, and so is the calendar date of the last day.
struct {
    // An empty range at first, so that no time matches before the first conversion.
    uint64_t from = 1, to = 0; // the second [from, to) the bytes stand for
    ClockBytes bytes{};
} s_second;

} // namespace

ClockBytes ClockFromTime(uint64_t fileTime) noexcept
{
    if (fileTime >= s_second.from && fileTime < s_second.to)
        return s_second.bytes;
    static struct {
        // No file time yields this day count, so the first call fills the date.
        int64_t days = INT64_MIN;
        uint8_t dow = 0, day = 0, month = 0, year = 0;
    } s_date;
    const int64_t days = static_cast<int64_t>(fileTime / kTicksPerDay) - kDays1601To1970;
    const uint64_t secOfDay = (fileTime % kTicksPerDay) / kTicksPerSecond;
    if (days != s_date.days) {
        int64_t year;
        unsigned month, day;
        CivilFromDays(days, year, month, day);
        s_date.dow = static_cast<uint8_t>(WeekdayOf(year, month, day));
        s_date.day = static_cast<uint8_t>(day);
        s_date.month = static_cast<uint8_t>(month);
        s_date.year = static_cast<uint8_t>(year - 2000);
        s_date.days = days;
    }
    ClockBytes c{};
    c.b[kSec] = static_cast<uint8_t>(secOfDay % 60);
    c.b[kMin] = static_cast<uint8_t>(secOfDay / 60 % 60);
    c.b[kHour] = static_cast<uint8_t>(secOfDay / 3600);
    c.b[kDow] = s_date.dow;
    c.b[kDay] = s_date.day;
    c.b[kMonth] = s_date.month;
    c.b[kYear] = s_date.year;
    // Rounded down to the whole second, so the range holds just the times that share these bytes:
    // 25,000,000 gives 20,000,000 up to but excluding 30,000,000.
    s_second.from = fileTime - fileTime % kTicksPerSecond;
    s_second.to = s_second.from + kTicksPerSecond;
    s_second.bytes = c;
    return c;
}

// The weekday byte is neither checked nor used, and the result is the start of the second.
std::optional<uint64_t> TimeFromClock(const ClockBytes& c) noexcept
{
    const int64_t year = 2000 + c.b[kYear];
    const unsigned month = c.b[kMonth];
    // The month has to be checked before it indexes the length tables below.
    if (month < 1 || month > 12 || c.b[kSec] > 59 || c.b[kMin] > 59 || c.b[kHour] > 23)
        return std::nullopt;
    // The full Gregorian rule, unlike MonthLength: for year byte 100 (2100), February has 28 days
    // here and 29 there.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const unsigned length = (leap ? kMonthLeap : kMonthNormal)[month];
    if (c.b[kDay] < 1 || c.b[kDay] > length)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, c.b[kDay]) + kDays1601To1970;
    const uint64_t secs = (uint64_t{c.b[kHour]} * 60 + c.b[kMin]) * 60 + c.b[kSec];
    return static_cast<uint64_t>(days) * kTicksPerDay + secs * kTicksPerSecond;
}

ClockBytes ReadClock() noexcept
{
    ClockBytes c;
    std::memcpy(c.b, IS133_Horloge, 7);
    return c;
}

void WriteClock(const ClockBytes& c) noexcept { std::memcpy(IS133_Horloge, c.b, 7); }

void WriteClockAt(uint64_t fileTime) noexcept
{
    // Every cycle of an accelerated advance comes here: within the kept
    // second the bytes go straight from the cache.
    if (fileTime >= s_second.from && fileTime < s_second.to)
        std::memcpy(IS133_Horloge, s_second.bytes.b, 7);
    else
        WriteClock(ClockFromTime(fileTime));
}

uint8_t MonthLength(uint8_t yearByte, uint8_t month) noexcept
{
    if (month < 1 || month > 12)
        return 31;
    return (yearByte % 4 == 0 ? kMonthLeap : kMonthNormal)[month];
}

uint8_t DaysInMonth() noexcept { return MonthLength(IS133_Horloge[kYear], IS133_Horloge[kMonth]); }

void ComputeDayOfWeek() noexcept
{
    const int m = IS133_Horloge[kMonth];
    if (m < 1 || m > 12)
        return;
    // March is month 1 and February month 12, so January and February belong to the year before.
    const int y = IS133_Horloge[kYear] + 2000 - (14 - m) / 12;
    const int k = 12 - (14 - m) % 12;
    // The -15 stands for the century terms y / 400 - y / 100, which are constant for y from 1999
    // to 2099. 1 January 2000 has y = 1999, k = 11: 499 + 28 + 1999 + 1 - 15 = 2512, remainder 6,
    // stored as 5, Saturday.
    const int w = (y / 4 + (k * 31) / 12 + y + IS133_Horloge[kDay] - 15) % 7;
    IS133_Horloge[kDow] = static_cast<uint8_t>(w == 0 ? 6 : w - 1);
}

void ShiftClock(unsigned amount, Shift how) noexcept
{
    // Worked in plain integers so that any amount carries or borrows through
    // every field; the stored fields are single bytes.
    uint8_t* c = IS133_Horloge;
    int sec = c[kSec], min = c[kMin], hour = c[kHour], dow = c[kDow], day = c[kDay];
    int month = c[kMonth], year = c[kYear];
    const int a = static_cast<int>(amount);
    switch (how) {
    case Shift::AddSeconds: sec += a; break;
    case Shift::AddMinutes: min += a; break;
    case Shift::SubSeconds: sec -= a; break;
    case Shift::SubMinutes: min -= a; break;
    }
    // Each field is settled before the next, which takes its carry. 23:59:50 on 31 December of
    // year 24 plus 20 seconds ends as 00:00:10 on 1 January of year 25.
    while (sec >= 60) { sec -= 60; ++min; }
    while (sec < 0) { sec += 60; --min; }
    while (min >= 60) { min -= 60; ++hour; }
    while (min < 0) { min += 60; --hour; }
    while (hour >= 24) {
        hour -= 24;
        dow = dow >= 6 ? 0 : dow + 1;
        // The length is that of the month being left, so it is taken before the month moves on.
        if (++day > MonthLength(static_cast<uint8_t>(year), static_cast<uint8_t>(month))) {
            day = 1;
            if (++month > 12) {
                month = 1;
                year = (year + 1) & 0xFF;
            }
        }
    }
    while (hour < 0) {
        hour += 24;
        dow = dow <= 0 ? 6 : dow - 1;
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                // Adding 255 modulo 256 is one year back; year 0 becomes 255.
                year = (year + 255) & 0xFF;
            }
            // The day depends on the month just entered, so month and year move first: a day back
            // from 1 March of year 24 is 29 February.
            day = MonthLength(static_cast<uint8_t>(year), static_cast<uint8_t>(month));
        }
    }
    c[kSec] = static_cast<uint8_t>(sec);
    c[kMin] = static_cast<uint8_t>(min);
    c[kHour] = static_cast<uint8_t>(hour);
    c[kDow] = static_cast<uint8_t>(dow);
    c[kDay] = static_cast<uint8_t>(day);
    c[kMonth] = static_cast<uint8_t>(month);
    c[kYear] = static_cast<uint8_t>(year);
}

// A `sunday` of 1 to 4 picks that Sunday of the month, 0 the first and anything else the last. The
// hour counts only on the change day itself.
bool IsBeforeChange(uint8_t month, uint8_t sunday, uint8_t hour) noexcept
{
    const uint8_t* c = IS133_Horloge;
    if (c[kMonth] < month)
        return true;
    if (c[kMonth] > month)
        return false;
    // The change day is worked out as a date, so that every day after it (not
    // only the change Sunday) counts as past the change.
    const uint8_t length = MonthLength(c[kYear], month);
    const unsigned firstDow = month >= 1 && month <= 12 ? WeekdayOf(2000 + c[kYear], month, 1) : 0;
    // If the 1st is a Saturday (5), the first Sunday is (13 - 5) % 7 + 1 = 2.
    const unsigned firstSunday = (6 + 7 - firstDow) % 7 + 1;
    unsigned changeDay;
    if (sunday >= 1 && sunday <= 4) {
        changeDay = firstSunday + 7u * (sunday - 1u);
    } else if (sunday == 0) {
        changeDay = firstSunday;
    } else {
        changeDay = firstSunday;
        while (changeDay + 7 <= length)
            changeDay += 7;
    }
    if (c[kDay] != changeDay)
        return c[kDay] < changeDay;
    return c[kHour] < hour;
}

// The clock is shifted only when the state goes from 2 to 1 or from 1 to 2; from any other state
// the season is just recorded. Summer is the span from the start change to the end change within
// one calendar year.
void EvaluateSummerTime() noexcept
{
    const uint8_t* ete = IS133_HeureEte;
    if (ete[1] == 0)
        return;
    const uint8_t state = IS133_EteHiver[0];
    // With a 60-minute shift, the end change at 3:00 sets the clock back to 2:00, which is before
    // 3 again. In state 2 the limit is hour 0, so the whole change day counts as past the end and
    // summer does not start again.
    const bool summer = !IsBeforeChange(ete[2], ete[3], 2)
                        && IsBeforeChange(ete[4], ete[5], state == 2 ? 0 : 3);
    if (summer) {
        if (state == 2) {
            ShiftClock(ete[0], Shift::AddMinutes);
            ComputeDayOfWeek();
        }
        IS133_EteHiver[0] = 1;
    } else {
        if (state == 1) {
            ShiftClock(ete[0], Shift::SubMinutes);
            ComputeDayOfWeek();
        }
        IS133_EteHiver[0] = 2;
    }
}

void AfterClockSet() noexcept
{
    const uint8_t length = DaysInMonth();
    if (IS133_Horloge[kDay] > length)
        IS133_Horloge[kDay] = length;
    ComputeDayOfWeek();
    // State 3 is neither summer nor winter, so the evaluation records the season without shifting
    // the time just set.
    IS133_EteHiver[0] = 3;
    EvaluateSummerTime();
}

} // namespace quarn::sim
