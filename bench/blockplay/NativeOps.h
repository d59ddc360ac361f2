/*
 * Carries out an FBD program pass directly on one Mem: each block function reads its operands
 * there, computes in wider integers and writes its outputs and state back. Blocks therefore depend
 * on call order, since a later block sees the bits an earlier one set in the same pass. What must
 * last between passes (counts, previous inputs, clock snapshots) lives in Mem too, not in the
 * functions. The caller fills Mem first and moves ms on before each pass; the delays and flickers
 * measure time by it alone.
 */
#pragma once
// What a straight-line native translation of an FBD function list runs on:
// the module memory its blocks use, and each block's work written out as an
// inline function over constant operands, so that a translated list compiles
// to code with no dispatch, no operand decoding and no checks. The
// reference the simulator's speed is measured against.
#include <cstdint>
#include <cstring>

namespace bench::native {

// The arrays have no initial values of their own; Copy fills them. The blocks take param through
// const pointers and leave the inputs and base alone.
struct Mem {
    uint8_t bits[512];
    uint8_t bitsInt[256];
    uint8_t mots[256];
    uint8_t motsInt[256];
    uint8_t param[8192];
    uint8_t in18 = 0, in9G = 0;
    uint8_t out18 = 0, out9A = 0;
    uint16_t ms = 0;   // milliseconds, wrapping
    uint16_t base = 1; // cycle time
};

// Bit 19 is bit 3 of byte 2. The number is not checked against the array.
inline bool B(const Mem& m, unsigned n) { return ((m.bits[n >> 3] >> (n & 7)) & 1) != 0; }
inline void SetB(Mem& m, unsigned n, bool v)
{
    const auto mask = static_cast<uint8_t>(1u << (n & 7));
    m.bits[n >> 3] = v ? static_cast<uint8_t>(m.bits[n >> 3] | mask) : static_cast<uint8_t>(m.bits[n >> 3] & ~mask);
}
// The same numbering over bitsInt, where blocks keep their previous inputs and running flags.
inline bool V(const Mem& m, unsigned n) { return ((m.bitsInt[n >> 3] >> (n & 7)) & 1) != 0; }
inline void SetV(Mem& m, unsigned n, bool v)
{
    const auto mask = static_cast<uint8_t>(1u << (n & 7));
    m.bitsInt[n >> 3] =
        v ? static_cast<uint8_t>(m.bitsInt[n >> 3] | mask) : static_cast<uint8_t>(m.bitsInt[n >> 3] & ~mask);
}
inline int16_t W(const uint8_t* p)
{
    // memcpy lets a word start at any byte offset; the value is signed.
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void SetW(uint8_t* p, int32_t v)
{
    // Keeps the low 16 bits: 40000 is read back by W as -25536.
    const auto u = static_cast<uint16_t>(v);
    std::memcpy(p, &u, 2);
}

// A tenth of a second has passed since the snapshot: the snapshot moves on
// by one tenth.
inline bool Tenth(const Mem& m, uint8_t& snap)
{
    // Works modulo 256 on the low byte of ms: now 30, snapshot 180 gives 106, so a tenth has
    // passed. Gaps must stay under 256 ms to be told apart.
    if (static_cast<uint8_t>(static_cast<uint8_t>(m.ms) - snap) >= 100) {
        // Adding 100 instead of taking the current time carries the remaining 6 ms into the next
        // tenth.
        snap = static_cast<uint8_t>(snap + 100);
        return true;
    }
    return false;
}

// 2 AND, 25 OR of four inputs.
inline void And(Mem& m, unsigned a, unsigned b, unsigned c, unsigned d, unsigned out)
{
    SetB(m, out, B(m, a) && B(m, b) && B(m, c) && B(m, d));
}
inline void Or(Mem& m, unsigned a, unsigned b, unsigned c, unsigned d, unsigned out)
{
    SetB(m, out, B(m, a) || B(m, b) || B(m, c) || B(m, d));
}

// 4: compare two words by the operator in the parameter, when enabled.
inline void Compare(Mem& m, unsigned en, const uint8_t* a, const uint8_t* b, unsigned out, const uint8_t* prm)
{
    // When disabled, the output keeps its last result.
    if (!B(m, en))
        return;
    const int x = W(a), y = W(b);
    bool r;
    switch (prm[0]) {
    case 1: r = x == y; break;
    case 2: r = x < y; break;
    case 3: r = x > y; break;
    case 4: r = x != y; break;
    case 5: r = x <= y; break;
    case 6: r = x >= y; break;
    default: r = prm[0] != 0; break;
    }
    SetB(m, out, r);
}

// 6: on/off delay.
inline void Delay(Mem& m, unsigned in, unsigned reset, unsigned out, uint8_t* onCount, uint8_t* offCount,
                  const uint8_t* onDelay, const uint8_t* offDelay, unsigned before, uint8_t* snapshot)
{
    const bool x = B(m, in);
    const bool was = V(m, before);
    bool o = B(m, out);
    int32_t on = W(onCount), off = W(offCount);
    uint8_t snap = *snapshot;
    // Reset wins over any edge or running count.
    if (B(m, reset)) {
        on = off = 0;
        o = false;
        snap = static_cast<uint8_t>(m.ms);
    } else if (x && !was) {
        // An input that returns while the output is still on only cancels the pending switch-off.
        off = 0;
        if (!o) {
            on = 0;
            if (W(onDelay) == 0)
                o = true;
        }
    } else if (!x && was) {
        if (!o) {
            on = off = 0;
        } else if (W(offDelay) == 0) {
            on = off = 0;
            o = false;
        }
    } else if (x == o) {
        // At rest the snapshot follows the clock, so a delay is measured from the last pass before
        // the edge.
        snap = static_cast<uint8_t>(m.ms);
    } else if (Tenth(m, snap)) {
        // Input and output differ here: an output that is on is waiting to go off. With an on
        // delay of 5, the fifth tenth switches it on.
        if (o) {
            if (++off >= W(offDelay)) {
                on = off = 0;
                o = false;
            }
        } else if (++on >= W(onDelay)) {
            o = true;
        }
    }
    SetV(m, before, x);
    SetB(m, out, o);
    SetW(onCount, on);
    SetW(offCount, off);
    *snapshot = snap;
}

// 8: flicker.
inline void Flicker(Mem& m, unsigned en, unsigned out, uint8_t* onCount, uint8_t* offCount, uint8_t* totalW,
                    const uint8_t* onTime, const uint8_t* offTime, const uint8_t* limitW, unsigned running,
                    uint8_t* snapPulseB, uint8_t* snapTotalB, unsigned finishedBit, const uint8_t* prm)
{
    if (!B(m, en)) {
        SetB(m, out, false);
        SetW(onCount, 0);
        SetW(offCount, 0);
        SetW(totalW, 0);
        SetV(m, running, false);
        SetV(m, finishedBit, false);
        return;
    }
    // Once finished, the block stays off until the enable drops and clears this flag.
    if (V(m, finishedBit))
        return;
    const uint8_t mode = prm[0];
    bool o = B(m, out);
    int32_t on = W(onCount), off = W(offCount), total = W(totalW);
    const int32_t limit = W(limitW);
    uint8_t snapPulse = *snapPulseB, snapTotal = *snapTotalB;
    bool finished = false;
    if (!V(m, running)) {
        SetV(m, running, true);
        o = true;
        on = off = 0;
        // The first pulse starts now and counts as 1; in mode 2 the total counts tenths instead.
        total = mode == 2 ? 0 : 1;
        snapPulse = snapTotal = static_cast<uint8_t>(m.ms);
    } else {
        if (mode == 2 && Tenth(m, snapTotal) && ++total >= limit) {
            o = false;
            finished = true;
        }
        // Pulse and total have separate snapshots, because Tenth uses up the tenth it reports.
        if (!finished && Tenth(m, snapPulse)) {
            if (o) {
                if (++on >= W(onTime)) {
                    o = false;
                    off = 0;
                }
            } else if (++off >= W(offTime)) {
                // With a limit of 3, mode 1 ends after the third pulse's off time, not at its
                // start.
                if (mode == 1 && total >= limit) {
                    finished = true;
                } else {
                    on = off = 0;
                    if (mode != 2)
                        ++total;
                    o = true;
                }
            }
        }
    }
    SetB(m, out, o);
    SetW(onCount, on);
    SetW(offCount, off);
    SetW(totalW, total);
    *snapPulseB = snapPulse;
    *snapTotalB = snapTotal;
    SetV(m, finishedBit, finished);
}

// 30: up/down counter.
inline void UpDown(Mem& m, unsigned up, unsigned down, unsigned reset, unsigned load, const uint8_t* preset,
                   unsigned out, uint8_t* valueW, unsigned upBefore, unsigned downBefore)
{
    const bool u = B(m, up), d = B(m, down);
    int32_t value = W(valueW);
    if (B(m, reset)) {
        value = 0;
    } else if (B(m, load)) {
        value = W(preset);
    } else {
        // Only rising edges count. At 32767 an up edge is ignored, so both edges in one pass give
        // 32766.
        if (u && !V(m, upBefore) && value < 32767)
            ++value;
        if (d && !V(m, downBefore) && value > -32768)
            --value;
    }
    SetW(valueW, value);
    SetB(m, out, value >= W(preset));
    // Stored during reset and load too, so an input held through them is not counted afterwards.
    SetV(m, upBefore, u);
    SetV(m, downBefore, d);
}

// 35: discrete input, 38: discrete output (inputs and outputs 1-16).
inline void Input(Mem& m, unsigned out, const uint8_t* prm)
{
    // Parameter 0 wraps to 255 and is ignored, leaving the output bit alone.
    const auto k = static_cast<uint8_t>(prm[0] - 1);
    if (k >= 32)
        return;
    // 17 to 32 fold onto 1 to 16: parameter 17 reads input 1.
    const unsigned j = k & 15;
    SetB(m, out, j < 8 ? (m.in18 >> j) & 1 : (m.in9G >> (j - 8)) & 1);
}
inline void Output(Mem& m, unsigned in, const uint8_t* prm)
{
    const auto k = static_cast<uint8_t>(prm[0] - 1);
    if (k >= 32)
        return;
    const unsigned j = k & 15;
    uint8_t& byte = j < 8 ? m.out18 : m.out9A;
    const auto mask = static_cast<uint8_t>(1u << (j < 8 ? j : j - 8));
    byte = B(m, in) ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

// 50: one-second clock, half a period of 50 cycle-time units.
inline void SecondClock(Mem& m, unsigned out, uint8_t* count)
{
    // With base 10, a count of 50 becomes 60: 10 is kept and the output toggles, then again every
    // five passes.
    const auto c = static_cast<uint8_t>(*count + (m.base == 0 ? 1 : m.base));
    if (c <= 50) {
        *count = c;
    } else {
        *count = static_cast<uint8_t>(c - 50);
        SetB(m, out, !B(m, out));
    }
}

// 80: add and subtract, out of range flagged.
inline void AddSub(Mem& m, unsigned block, const uint8_t* a, const uint8_t* b, const uint8_t* c, unsigned range,
                   uint8_t* result)
{
    if (B(m, block)) {
        // A blocked block gives zero and raises the range flag.
        SetW(result, 0);
        SetB(m, range, true);
        return;
    }
    // The sum cannot overflow 32 bits. 30000 + 10000 - 0 stores -25536 and sets the flag, which is
    // tested on the full value.
    const int32_t r = W(b) + W(a) - W(c);
    SetW(result, r);
    SetB(m, range, r < -32768 || r > 32767);
}

// One program pass of the translated list (generated).
void Pass(Mem& m);

} // namespace bench::native
