#pragma once
// Calendar time of the simulated module: conversions between the 64-bit local
// time (100-ns units since 1 January 1601) and the seven clock bytes, and the
// calendar arithmetic the firmware applies to IS133_Horloge itself.
#include <cstdint>
#include <optional>

namespace quarn::sim {

// The seven clock bytes: second, minute, hour, day of week (0 = Monday),
// day, month, year - 2000.
struct ClockBytes {
    uint8_t b[7];
};

// Days since 1 January 1970 of a proleptic Gregorian date (negative before).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) noexcept;
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) noexcept;

ClockBytes ClockFromTime(uint64_t fileTime) noexcept;
// nullopt when a field lies outside its calendar range (the time is then kept).
std::optional<uint64_t> TimeFromClock(const ClockBytes& clock) noexcept;

ClockBytes ReadClock() noexcept;
void WriteClock(const ClockBytes& clock) noexcept;
// WriteClock(ClockFromTime(fileTime)).
void WriteClockAt(uint64_t fileTime) noexcept;

// Length of a month of the module's calendar (a year byte divisible by 4 is a
// leap year); months outside 1..12 answer 31.
uint8_t MonthLength(uint8_t yearByte, uint8_t month) noexcept;

// Operations on IS133_Horloge.
uint8_t DaysInMonth() noexcept;
void ComputeDayOfWeek() noexcept;
enum class Shift { AddSeconds = 1, AddMinutes = 2, SubSeconds = 4, SubMinutes = 5 };
void ShiftClock(unsigned amount, Shift how) noexcept;
bool IsBeforeChange(uint8_t month, uint8_t sunday, uint8_t hour) noexcept;
void EvaluateSummerTime() noexcept;
void AfterClockSet() noexcept;

} // namespace quarn::sim
