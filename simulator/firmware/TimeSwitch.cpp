// Time switch (code 29): the output follows the latest scheduled event that
// has occurred, searched back from the present clock.
#include "Clock.h"
#include "FbdBlocks.h"
#include "Ops.h"

namespace quarn::sim {

namespace {

// Comparable instant: year, month, day, hour, minute in that order.
int64_t Key(int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute)
{
    return ((((year * 16 + month) * 32 + day) * 256 + hour) * 256) + minute;
}

constexpr int64_t kFirstYear = 2001;
// A weekly event is searched this many days back at most; every pair of
// non-empty masks that can match at all matches within it.
constexpr int kWeeklySearchDays = 400;

struct Now {
    int64_t year;
    unsigned month, day, hour, minute;
    int64_t key;
};

// Latest occurrence of a dated event not after now, or -1.
int64_t LatestDated(const uint8_t* e, const Now& now)
{
    const unsigned yy = e[1], mm = e[2], dd = e[3], hh = e[4], mi = e[5];
    if (dd == 0 || mm > 12)
        return -1;
    int64_t year = yy ? 2000 + yy : now.year;
    unsigned month = mm ? mm : (yy && year < now.year ? 12 : now.month);
    const int64_t start = Key(kFirstYear, 1, 1, 0, 0);
    while (year >= kFirstYear) {
        if (year <= now.year && dd <= MonthLength(static_cast<uint8_t>(year - 2000), static_cast<uint8_t>(month))) {
            const int64_t k = Key(year, month, dd, hh, mi);
            if (k <= now.key)
                return k >= start ? k : -1;
        }
        if (mm == 0 && month > 1) {
            --month; // every month: step back a month
        } else if (yy == 0) {
            --year; // every year: step back a year
            if (mm == 0)
                month = 12;
        } else {
            return -1;
        }
    }
    return -1;
}

// Latest occurrence of a weekly event not after now, or -1.
int64_t LatestWeekly(const uint8_t* e, const Now& now)
{
    const uint8_t weeks = e[1], days = e[2];
    const unsigned hh = e[3], mi = e[4];
    if ((weeks & 0x1F) == 0 || (days & 0x7F) == 0)
        return -1;
    const int64_t today = DaysFromCivil(now.year, now.month, now.day);
    const int64_t first = DaysFromCivil(kFirstYear, 1, 1);
    for (int back = 0; back < kWeeklySearchDays && today - back >= first; ++back) {
        const int64_t t = today - back;
        int64_t y;
        unsigned m, d;
        CivilFromDays(t, y, m, d);
        const unsigned dow = static_cast<unsigned>(((t % 7) + 7 + 3) % 7); // 0 = Monday
        if (!((weeks >> ((d - 1) / 7)) & 1) || !((days >> dow) & 1))
            continue;
        const int64_t k = Key(y, m, d, hh, mi);
        if (k <= now.key)
            return k;
    }
    return -1;
}

} // namespace

template <class O>
void TimeSwitch(O& o) // 29
{
    const SimAddr at = o.Addr(2);
    const uint8_t* head = Ops::Resolve(at, 2);
    if (head == nullptr)
        return;
    const uint32_t dated = head[1];
    const uint8_t* weeklyHead = Ops::Resolve(SimAddr{at.value + 2 + 6 * dated}, 1);
    if (weeklyHead == nullptr)
        return;
    const uint32_t weekly = weeklyHead[0];
    const uint8_t* s = Ops::Resolve(at, 3 + 6 * dated + 5 * weekly);
    if (s == nullptr)
        return;

    const uint8_t* c = IS133_Horloge;
    Now now{2000 + c[6], c[5], c[4], c[2], c[1], 0};
    if (now.month < 1 || now.month > 12 || now.day < 1 || now.day > 31)
        return;
    now.key = Key(now.year, now.month, now.day, now.hour, now.minute);

    int64_t best = -1;
    bool state = false;
    for (uint32_t i = 0; i < dated; ++i) {
        const uint8_t* e = s + 2 + 6 * i;
        const int64_t k = LatestDated(e, now);
        if (k >= 0 && k >= best) {
            best = k;
            state = (e[0] >> 6) & 1;
        }
    }
    const uint8_t* w = s + 3 + 6 * dated;
    for (uint32_t i = 0; i < weekly; ++i) {
        const uint8_t* e = w + 5 * i;
        const int64_t k = LatestWeekly(e, now);
        if (k >= 0 && k >= best) {
            best = k;
            state = (e[0] >> 6) & 1;
        }
    }
    o.SetB(0, best >= 0 && state);
}

// Both forms of each handler, for the code tables.
QUARN_HANDLER_FORMS(TimeSwitch)

} // namespace quarn::sim
