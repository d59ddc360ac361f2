#pragma once
// The FBD function codes, shared by both flavours: the code table and the
// handlers of the blocks that keep state between cycles.
#include <cstdint>

#include "Firmware.h"
#include "Ops.h"

namespace quarn::sim {

struct SCodeTable;

// The FBD code table: handlers, operand lengths and layouts of codes 0-255.
const SCodeTable& FbdCodes();

// Raw discrete input k (input number - 1); false when k names no input.
bool DiscreteInputBit(uint8_t k, bool& value);

template <class O> void PresetCounter(O& o);      // 5
template <class O> void OnOffDelay(O& o);         // 6
template <class O> void Display(O& o);            // 7
template <class O> void Flicker(O& o);            // 8
template <class O> void HourMeter(O& o);          // 10
template <class O> void OneShot(O& o);            // 24
template <class O> void TimeSwitch(O& o);         // 29
template <class O> void UpDownCounter(O& o);      // 30
template <class O> void FilteredDiscreteIn(O& o); // 36
template <class O> void Cam(O& o);                // 82
template <class O> void Archive(O& o);            // 83
template <class O> void FastCounter(O& o);        // 84

} // namespace quarn::sim

QUARN_HANDLER_EXTERN(quarn::sim::PresetCounter)
QUARN_HANDLER_EXTERN(quarn::sim::OnOffDelay)
QUARN_HANDLER_EXTERN(quarn::sim::Display)
QUARN_HANDLER_EXTERN(quarn::sim::Flicker)
QUARN_HANDLER_EXTERN(quarn::sim::HourMeter)
QUARN_HANDLER_EXTERN(quarn::sim::OneShot)
QUARN_HANDLER_EXTERN(quarn::sim::TimeSwitch)
QUARN_HANDLER_EXTERN(quarn::sim::UpDownCounter)
QUARN_HANDLER_EXTERN(quarn::sim::FilteredDiscreteIn)
QUARN_HANDLER_EXTERN(quarn::sim::Cam)
QUARN_HANDLER_EXTERN(quarn::sim::Archive)
QUARN_HANDLER_EXTERN(quarn::sim::FastCounter)
