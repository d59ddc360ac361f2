#pragma once
// Clock fields that a display item of the program puts on the module's own
// screen (the FBD display block and the ladder text element): the time as
// hour and minute, the date as day, month and year, and the clock drift.
// Both flavours draw, edit and store them the same way.
#include <cstdint>

namespace quarn::sim::panel {

enum class ClockField : uint8_t { Hour, Minute, Day, Month, Year, Drift };

// Item kinds that show the clock: 1 the time (two fields), 2 the date (three
// fields, in the order of the date setting), 4 the drift (one field).
inline constexpr uint8_t kItemTime = 1;
inline constexpr uint8_t kItemDate = 2;
inline constexpr uint8_t kItemDrift = 4;

// Field `line` of a clock item of kind `kind`; false when there is none.
bool ClockFieldOf(uint8_t kind, unsigned line, ClockField& out);

// The field's value as it is edited (the year as 2000-2099, the drift signed)
// and its limits (the day up to the length of the clock's month).
int32_t ClockFieldValue(ClockField f);
void ClockFieldLimits(ClockField f, int32_t& lo, int32_t& hi);

// Writes an edited value when it differs from the clock: the time and date
// into IS133_Horloge followed by the clock-set step; the drift into
// IS133_Derive with the long-operation bit.
void StoreClockField(ClockField f, int32_t v);

// v changed by step within lo..hi, wrapping around at either end.
int32_t StepValue(int32_t v, bool raise, uint16_t step, int32_t lo, int32_t hi);

// Draws a clock item at screen position pos: the time "HH:MM", the date
// "DD/MM/YY" (or "MM/DD/YY"), the drift "+NN". Field `editLine` shows
// `editValue` instead of the clock's, or nothing when `hideEdit` (it blinks);
// editLine -1 for none.
void DrawClockItem(unsigned pos, uint8_t kind, int editLine, int32_t editValue, bool hideEdit);

// A signed number: its sign, then `width` digits with a point `point` digits
// from the right.
void DrawSigned(unsigned pos, int32_t v, unsigned width, unsigned point = 0);

} // namespace quarn::sim::panel
