#pragma once
// The FBD function codes, shared by both flavours: the code table and the
// handlers of the blocks that keep state between cycles.
#include <cstdint>

#include "Firmware.h"

namespace quarn::sim {

// Handler and operand length of every code 0-255 (null / 0: no handler).
const Handler* FbdHandlers();
const uint8_t* FbdLengths();

// Raw discrete input k (input number - 1); false when k names no input.
bool DiscreteInputBit(uint8_t k, bool& value);

void PresetCounter(Ops& o);      // 5
void OnOffDelay(Ops& o);         // 6
void Display(Ops& o);            // 7
void Flicker(Ops& o);            // 8
void HourMeter(Ops& o);          // 10
void OneShot(Ops& o);            // 24
void TimeSwitch(Ops& o);         // 29
void UpDownCounter(Ops& o);      // 30
void FilteredDiscreteIn(Ops& o); // 36
void Cam(Ops& o);                // 82
void Archive(Ops& o);            // 83
void FastCounter(Ops& o);        // 84

} // namespace quarn::sim
