/*
 * Turns a display item's kind and line into a clock field, and reads, limits, stores and draws
 * that field straight from the clock and configuration memory. The file keeps no state of its own.
 * Drawing goes from ClockFieldOf to ClockFieldValue, unless the caller passes the value being
 * edited. Storing checks the value against ClockFieldLimits again, so a value outside the range is
 * dropped silently and not clamped.
 */
#include "PanelFields.h"

#include "Clock.h"
#include "Menu.h"
#include "SimMemory.h"

namespace quarn::sim::panel {

namespace {

// Month before day when the date setting (byte 215 of the configuration) is 2.
bool MonthFirst() { return IS156_TableConf2[215] == 2; }

} // namespace

bool ClockFieldOf(uint8_t kind, unsigned line, ClockField& out)
{
    switch (kind) {
    case kItemTime:
        if (line > 1)
            return false;
        out = line == 0 ? ClockField::Hour : ClockField::Minute;
        return true;
    case kItemDate:
        if (line > 2)
            return false;
        if (line == 2)
            out = ClockField::Year;
        else
            out = (line == 0) != MonthFirst() ? ClockField::Day : ClockField::Month;
        return true;
    case kItemDrift:
        if (line != 0)
            return false;
        out = ClockField::Drift;
        return true;
    default: return false;
    }
}

int32_t ClockFieldValue(ClockField f)
{
    const uint8_t* c = IS133_Horloge;
    switch (f) {
    case ClockField::Hour: return c[2];
    case ClockField::Minute: return c[1];
    case ClockField::Day: return c[4];
    case ClockField::Month: return c[5];
    case ClockField::Year: return 2000 + c[6];
    case ClockField::Drift: return static_cast<int8_t>(IS133_Derive[0]);
    }
    return 0;
}

void ClockFieldLimits(ClockField f, int32_t& lo, int32_t& hi)
{
    lo = 0;
    hi = 0;
    switch (f) {
    case ClockField::Hour: hi = 23; break;
    case ClockField::Minute: hi = 59; break;
    case ClockField::Day: lo = 1; hi = DaysInMonth(); break;
    case ClockField::Month: lo = 1; hi = 12; break;
    case ClockField::Year: lo = 2000; hi = 2099; break;
    case ClockField::Drift: lo = -31; hi = 31; break;
    }
}

void StoreClockField(ClockField f, int32_t v)
{
    int32_t lo = 0, hi = 0;
    ClockFieldLimits(f, lo, hi);
    // An unchanged value returns here, so confirming without an edit sets no long-operation bit
    // and runs no clock-set step.
    if (v < lo || v > hi || v == ClockFieldValue(f))
        return;
    if (f == ClockField::Drift) {
        IS133_Derive[0] = static_cast<uint8_t>(static_cast<int8_t>(v));
        EtatSet(kEtatLongOperation);
        return;
    }
    // Indexed by the enum order Hour to Year; Drift has returned above, so the index stays within
    // 0..4.
    static constexpr uint8_t kByte[] = {2, 1, 4, 5, 6};
    const uint8_t index = static_cast<uint8_t>(f);
    IS133_Horloge[kByte[index]] = static_cast<uint8_t>(f == ClockField::Year ? v - 2000 : v);
    AfterClockSet();
}

int32_t StepValue(int32_t v, bool raise, uint16_t step, int32_t lo, int32_t hi)
{
    // Overshoot lands on the opposite limit and is not carried over: 55 raised by 10 within 0..59
    // gives 0, not 5.
    const int32_t n = raise ? v + step : v - step;
    if (n > hi)
        return lo;
    if (n < lo)
        return hi;
    return n;
}

void DrawSigned(unsigned pos, int32_t v, unsigned width, unsigned point)
{
    menu::PutChar(pos, v < 0 ? '-' : '+');
    menu::PutNumber(pos + 1, static_cast<uint32_t>(v < 0 ? -v : v), width, point);
}

void DrawClockItem(unsigned pos, uint8_t kind, int editLine, int32_t editValue, bool hideEdit)
{
    const unsigned fields = kind == kItemTime ? 2 : kind == kItemDate ? 3 : kind == kItemDrift ? 1 : 0;
    for (unsigned line = 0; line < fields; ++line) {
        ClockField f;
        if (!ClockFieldOf(kind, line, f))
            continue;
        const bool edited = static_cast<int>(line) == editLine;
        const unsigned at = pos + 3 * line;
        if (line > 0)
            menu::PutChar(at - 1, kind == kItemTime ? ':' : '/');
        if (edited && hideEdit)
            continue;
        const int32_t v = edited ? editValue : ClockFieldValue(f);
        if (f == ClockField::Drift)
            DrawSigned(at, v, 2);
        else
            menu::PutNumber(at, static_cast<uint32_t>(f == ClockField::Year ? v - 2000 : v), 2);
    }
}

} // namespace quarn::sim::panel
