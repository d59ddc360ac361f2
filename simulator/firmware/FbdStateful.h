/*
 * Runs one scan of a block per call: inputs, parameters and remembered state are read through the
 * operand accessor O, the new state is worked out in locals, then outputs and state are stored
 * back through O. Edge-driven blocks store the current input level near the end, after the
 * comparison, so the next call can see a change. Timed blocks keep a clock snapshot and a tick
 * count, advancing the count when TenthElapsed reports a tick. Most blocks touch only their own
 * operands, but Display fills shared tables in g_fw, HourMeter and Archive read the shared clock,
 * and FastCounter exchanges data with a shared counter record.
 */
#pragma once
// FBD blocks that keep state between cycles: counters, delays, flicker, hour
// meter, one-shot, filtered input, cam, archive, high-speed counter, display.
// Defined here so that the threaded walk (FbdHandlers.cpp) runs them inlined
// like the others.
#include <iterator>

#include "FbdBlocks.h"
#include "Ops.h"

namespace quarn::sim {

// Rising edge of a bit input against its remembered value; the start cycle
// sees none.
inline bool Edge(bool now, bool before) { return now && !before && !StartCycle(); }

// Counts up to the preset (dir 0) or down to zero (dir 1); other directions count but never meet a
// target. With pulse output and preset 3, the third up edge turns the output on and puts the value
// straight back to 0.
template <class O>
void PresetCounter(O& o) // 5
{
    const uint16_t pulseLength = o.Q(28, 0);
    const uint8_t dir = o.P(28, 2);
    const bool pulseOutput = o.P(28, 3) != 0;
    // When true, a start cycle loads the preset into a block whose dir is not 0; when false, the
    // stored value carries on.
    const bool keep = o.P(28, 4) != 0 || (Etat() & kEtatRetained) == 0;
    const bool up = o.B(0), down = o.B(2), reset = o.B(4);
    int16_t value = o.W(8);
    const int16_t preset = o.W(16);
    int16_t count = o.W(12);
    uint8_t snap = o.C(24);
    bool out = o.B(6);

    if (StartCycle()) {
        if (dir != 0 && keep)
            value = preset;
    } else {
        if (up && !o.V(20))
            value = static_cast<int16_t>(value + 1);
        if (down && !o.V(22))
            value = static_cast<int16_t>(value - 1);
    }
    const int16_t reload = dir == 1 ? preset : 0;
    const bool met = dir == 0 ? value >= preset : dir == 1 ? value <= 0 : false;
    bool skipReset = false;
    if (!met) {
        if (!pulseOutput)
            out = false;
    } else {
        // While the target stays met, this restarts the pulse timing each cycle, so the pulse
        // length runs from the last cycle that met it.
        snap = MsLow();
        count = 0;
        out = true;
        if (pulseOutput) {
            value = reload;
            // The value has just been reloaded, and honouring the reset input as well would cancel
            // the pulse in the cycle that starts it.
            skipReset = true;
        }
    }
    bool skipPulse = false;
    if (!skipReset && reset) {
        value = reload;
        out = false;
        skipPulse = true;
    }
    if (!skipPulse && out) {
        if (count >= static_cast<int32_t>(pulseLength)) {
            count = 0;
            out = false;
        } else if (TenthElapsed(snap)) {
            ++count;
        }
    }
    // Stored on the start cycle too, so an input already high at start is not counted as an edge
    // in the next cycle.
    o.SetV(20, up);
    o.SetV(22, down);
    o.SetC(24, snap);
    o.SetB(6, out);
    o.SetW(8, value);
    o.SetW(12, count);
}

// Output follows the input after separate on and off delays, counted in tenths. An input that
// returns to its old level before the delay ends cancels the pending change.
template <class O>
void OnOffDelay(O& o) // 6
{
    const bool in = o.B(0);
    const bool before = StartCycle() ? in : o.V(22);
    bool out = o.B(4);
    int32_t on = o.W(6), off = o.W(10);
    const int32_t onDelay = o.W(14), offDelay = o.W(18);
    uint8_t snap = o.C(24);

    if (o.B(2)) {
        on = off = 0;
        out = false;
        snap = MsLow();
    } else if (in && !before) {
        off = 0;
        if (!out) {
            on = 0;
            if (onDelay == 0)
                out = true;
        }
    } else if (!in && before) {
        if (!out) {
            on = off = 0;
        } else if (offDelay == 0) {
            on = off = 0;
            out = false;
        }
    } else if (in == out) {
        // Nothing is pending, so the snapshot is kept fresh; otherwise the first tick after an
        // input change would measure from an old time.
        snap = MsLow();
    } else if (TenthElapsed(snap)) {
        if (out) {
            if (++off >= offDelay) {
                on = off = 0;
                out = false;
            }
        } else if (++on >= onDelay) {
            out = true;
        }
    }
    o.SetV(22, in);
    o.SetB(4, out);
    o.SetW(6, on);
    o.SetW(10, off);
    o.SetC(24, snap);
}

template <class O>
void Display(O& o) // 7
{
    (void)o.V(6);
    if (!o.B(0))
        return;
    if (g_fw.displayMode == 0) {
        g_fw.programHasDisplay = true;
        return;
    }
    if (g_fw.displayMode != 1)
        return;
    const uint8_t* desc = Ops::Resolve(o.Addr(8), 1);
    if (desc == nullptr)
        return;
    unsigned lines;
    switch (*desc & 0x7F) {
    case 1: lines = 2; break;
    case 2: lines = 3; break;
    case 4: case 8: case 16: lines = 1; break;
    default: return; // a kind with nothing to show registers nothing
    }
    // Both the slot index for this block and the count of blocks registered so far; zero marks the
    // start of a new list.
    uint8_t& counter = Compteur_FBD_Display[0];
    if (counter == 0)
        g_fw.displayLineCount = 0;
    if (counter >= 32)
        return;
    // Four bytes per entry, with the 32-entry cap above bounding the index.
    wr32(TabDisplayActif + 4u * counter, o.At().value);
    for (unsigned l = 0; l < lines && g_fw.displayLineCount < std::size(g_fw.displayLines); ++l)
        g_fw.displayLines[g_fw.displayLineCount++] = static_cast<uint16_t>(counter * 256u + l);
    ++counter;
    g_fw.displayBlockCount = counter;
}

// Alternates on and off times while enabled. Mode 1 stops after a number of pulses, mode 2 after a
// total time in tenths, and other modes run until disabled.
template <class O>
void Flicker(O& o) // 8
{
    if (!o.B(0)) {
        o.SetB(2, false);
        o.SetW(4, 0);
        o.SetW(8, 0);
        o.SetW(12, 0);
        o.SetV(28, false);
        o.SetV(38, false);
        return;
    }
    // A finished sequence stays off until the enable input drops, which clears this latch.
    if (o.V(38))
        return;
    const uint8_t mode = o.P(40, 0);
    bool out = o.B(2);
    int32_t on = o.W(4), off = o.W(8), total = o.W(12);
    const int32_t onTime = o.W(16), offTime = o.W(20), limit = o.W(24);
    uint8_t snapPulse = o.C(30), snapTotal = o.C(34);
    bool finished = false;

    if (!o.V(28)) {
        o.SetV(28, true);
        out = true;
        on = off = 0;
        // In the pulse-counting modes the first pulse is already under way, so total starts at 1.
        // With mode 1 and limit 3 it reaches 3 when the third pulse begins, and the block finishes
        // after that pulse's off time.
        total = mode == 2 ? 0 : 1;
        snapPulse = snapTotal = MsLow();
    } else {
        // Checked before the pulse timing, so the time limit can cut a pulse short.
        if (mode == 2 && TenthElapsed(snapTotal) && ++total >= limit) {
            out = false;
            finished = true;
        }
        if (!finished && TenthElapsed(snapPulse)) {
            if (out) {
                if (++on >= onTime) {
                    out = false;
                    off = 0;
                }
            } else if (++off >= offTime) {
                if (mode == 1 && total >= limit) {
                    finished = true;
                } else {
                    on = off = 0;
                    if (mode != 2)
                        ++total;
                    out = true;
                }
            }
        }
    }
    o.SetB(2, out);
    o.SetW(4, on);
    o.SetW(8, off);
    o.SetW(12, total);
    o.SetC(30, snapPulse);
    o.SetC(34, snapTotal);
    o.SetV(38, finished);
}

// Accumulates enabled time by watching the clock's seconds value change. One change adds one
// second, whatever the size of the jump.
template <class O>
void HourMeter(O& o) // 10
{
    const bool enable = o.B(0);
    const uint8_t second = IS133_Horloge[0];
    if (o.B(2)) {
        o.SetW(6, 0);
        o.SetW(10, 0);
        o.SetC(26, 0);
        o.SetB(4, false);
    } else {
        int32_t hours = o.W(6), minutes = o.W(10);
        uint8_t seconds = o.C(26);
        // Requires enable in the previous cycle as well, so the change seen on the enabling cycle
        // is not credited.
        if (enable && o.V(30) && second != o.C(22)) {
            if (++seconds >= 60) {
                seconds = 0;
                if (++minutes >= 60) {
                    minutes = 0;
                    if (hours < 32767)
                        ++hours;
                }
            }
        }
        o.SetW(6, hours);
        o.SetW(10, minutes);
        o.SetC(26, seconds);
        const int32_t presetHours = o.W(14);
        // Compares hours first, then minutes: with a preset of 2 h 30, both 2:30 and 3:00 turn the
        // output on.
        o.SetB(4, hours > presetHours || (hours == presetHours && minutes >= o.W(18)));
    }
    o.SetC(22, second);
    o.SetV(30, enable);
}

// A trigger edge starts a pulse of W(10) tenths. Further edges during the pulse do not extend it,
// and a trigger still held at the end does not start another.
template <class O>
void OneShot(O& o) // 24
{
    const bool trigger = o.B(0);
    bool out = o.B(4);
    int32_t count = o.W(6);
    uint8_t snap = o.C(16);
    if (o.B(2)) {
        count = 0;
        out = false;
    } else if (out) {
        // With this parameter at 1, releasing the trigger ends the pulse early.
        if (o.P(20, 0) == 1 && !trigger) {
            out = false;
        } else if (TenthElapsed(snap) && ++count >= o.W(10)) {
            out = false;
        }
    } else if (Edge(trigger, o.V(14))) {
        out = true;
        count = 0;
        snap = MsLow();
    }
    o.SetV(14, trigger);
    o.SetB(4, out);
    o.SetW(6, count);
    o.SetC(16, snap);
}

template <class O>
void UpDownCounter(O& o) // 30
{
    const bool up = o.B(0), down = o.B(2);
    int32_t value = o.W(14);
    // Reset wins over load, and load over counting. Input levels are still remembered below, so an
    // edge during either is dropped rather than counted later.
    if (o.B(4)) {
        value = 0;
    } else if (o.B(6)) {
        value = o.W(8);
    } else {
        // Saturates instead of wrapping. Simultaneous edges cancel except at a limit: at 32767 the
        // up edge is ignored and the down edge gives 32766.
        if (Edge(up, o.V(18)) && value < 32767)
            ++value;
        if (Edge(down, o.V(20)) && value > -32768)
            --value;
    }
    o.SetW(14, value);
    o.SetB(12, value >= o.W(8));
    o.SetV(18, up);
    o.SetV(20, down);
}

template <class O>
void FilteredDiscreteIn(O& o) // 36
{
    bool raw;
    if (!DiscreteInputBit(static_cast<uint8_t>(o.P(6, 0) - 1), raw))
        return;
    const bool out = o.B(0);
    const uint8_t counter = o.C(2);
    const uint8_t length = o.P(6, 1);
    // Counter 0 means no sample yet, so the raw level is taken at once. Afterwards a new level
    // must persist: with length 3 the counter goes 1, 2, 3, 4 and the fourth differing cycle is
    // accepted.
    if (counter == 0 || (raw != out && counter > length)) {
        o.SetB(0, raw);
        o.SetC(2, 1);
    } else if (raw != out) {
        // Held at 255 because a wrap to 0 would look like a first sample and accept the raw level.
        o.SetC(2, counter == 255 ? 255 : counter + 1);
    } else {
        o.SetC(2, 1);
    }
}

template <class O>
void Cam(O& o) // 82
{
    const bool next = o.B(0), prev = o.B(2);
    const uint8_t count = o.P(30, 1) == 0 ? 1 : o.P(30, 1);
    int32_t pos = o.W(22);
    // Clamping covers a zeroed position and one beyond the step count, keeping the pattern lookup
    // below within the configured steps.
    if (pos < 1)
        pos = 1;
    if (pos > count)
        pos = count;
    if (o.B(4)) {
        pos = 1;
    } else {
        if (Edge(next, o.V(26)))
            pos = pos >= count ? 1 : pos + 1;
        if (Edge(prev, o.V(28)))
            pos = pos <= 1 ? count : pos - 1;
    }
    // Positions start at 1 and patterns follow the count byte, so position 1 reads parameter byte
    // 2. Bits 0 to 7 drive the outputs at offsets 6 to 20.
    const uint8_t pattern = o.P(30, static_cast<uint32_t>(pos) + 1);
    for (unsigned k = 0; k < 8; ++k)
        o.SetB(6 + 2 * k, (pattern >> k) & 1);
    o.SetW(22, pos);
    o.SetV(26, next);
    o.SetV(28, prev);
}

// Latches clock fields and two input words on a trigger edge. The flag at 12 stays set until
// reset, which leaves the captured values in place; a later edge overwrites them.
template <class O>
void Archive(O& o) // 83
{
    const bool trigger = o.B(0);
    if (o.B(2)) {
        o.SetB(12, false);
    } else if (Edge(trigger, o.V(42))) {
        const uint8_t* c = IS133_Horloge;
        o.SetW(14, c[1]);
        o.SetW(18, c[2]);
        o.SetW(22, c[4]);
        o.SetW(26, c[5]);
        o.SetW(30, 2000 + c[6]);
        o.SetW(34, o.W(4));
        o.SetW(38, o.W(8));
        o.SetB(12, true);
    }
    o.SetV(42, trigger);
}

template <class O>
void FastCounter(O& o) // 84
{
    // IS203_CompteurRapide: u16 value, u16 preset, u8 direction, u8 pulse mode, u8 reached.
    uint8_t* rec = IS203_CompteurRapide;
    const uint16_t pulseLength = o.Q(22, 0);
    const uint8_t dir = o.P(22, 2);
    const uint8_t pulseMode = o.P(22, 3);
    const bool keepRetained = o.P(22, 4) == 0 && (Etat() & kEtatRetained) != 0;
    const int16_t preset = o.W(14);
    const uint16_t reload = dir ? static_cast<uint16_t>(preset) : 0;
    bool out = o.B(4);
    int32_t count = o.W(10);
    uint8_t snap = o.C(18);

    // Reseeds the shared record before use. A start cycle without retention begins from the reload
    // value; other entries restore the block's stored word.
    if (StartCycle() || (Ctrl() & kCtrlStarted) != 0) {
        if (!StartCycle() || keepRetained) {
            wr16(rec, static_cast<uint16_t>(o.W(6)));
            rec[6] = pulseMode ? 0 : out;
        } else {
            wr16(rec, reload);
            rec[6] = 0;
        }
    }
    if (o.B(2)) {
        rec[6] = 0;
        wr16(rec, reload);
        count = 0;
        out = false;
    } else if (pulseMode) {
        // In pulse mode the reached flag is consumed as an event. Being tested first, a new one
        // during a running pulse restarts its timing.
        if (rec[6]) {
            rec[6] = 0;
            out = true;
            snap = MsLow();
            count = 0;
        } else if (out) {
            if (count >= static_cast<int32_t>(pulseLength))
                out = false;
            else if (TenthElapsed(snap))
                ++count;
        }
    } else {
        out = rec[6] != 0;
    }
    wr16(rec + 2, static_cast<uint16_t>(preset));
    rec[4] = dir;
    rec[5] = pulseMode;
    o.SetB(4, out);
    o.SetW(6, 0); // no hardware counter in the simulated module
    o.SetW(10, count);
    o.SetC(18, snap);
}

} // namespace quarn::sim
