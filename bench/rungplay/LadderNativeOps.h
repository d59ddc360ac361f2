#pragma once
// The ladder elements of a straight-line native translation, over the same
// module memory as the FBD blocks (NativeOps.h): each element's work in a
// running module (no start cycle), as a small inline function over constant
// operands. What a translation knows from the program is a constant here:
// the element's settings (a timer's mode, time base and presets, a counter's
// mode and preset, the input or output it names) are template arguments or
// constant arguments, so that each element compiles to its own few
// statements, with nothing looked up while the program runs. Whether an
// element runs (its execution bit) is known from the rung table when the
// list is translated: the translation calls only the elements that run.
#include <algorithm>

#include "NativeOps.h"

namespace bench::native {

// 161: discrete input n (0-15) to bit out.
inline void LdInput(Mem& m, unsigned out, unsigned n)
{
    SetB(m, out, (((n < 8 ? m.in18 >> n : m.in9G >> (n - 8))) & 1) != 0);
}

// 152: counter. FromPreset (any mode but 0): down from its preset, on at 0;
// else up from 0, on at its preset.
template <bool FromPreset>
inline void LdCounter(Mem& m, unsigned count, unsigned down, unsigned reset, unsigned out, uint8_t* valueW,
                      int16_t preset, unsigned before)
{
    const bool cnt = B(m, count);
    int32_t value = W(valueW);
    if (B(m, reset)) {
        value = FromPreset ? preset : 0;
    } else if (cnt && !V(m, before)) {
        if (B(m, down)) {
            if (value > 0)
                --value;
        } else if (value < 32767) {
            ++value;
        }
    }
    SetB(m, out, FromPreset ? value <= 0 : value >= preset);
    SetV(m, before, cnt);
    SetW(valueW, value);
}

// 166: output coil: state and mode from the coil, impulse, set and reset
// inputs; the state goes to discrete output n (0-15).
inline void LdOutput(Mem& m, unsigned coilB, unsigned impulseB, unsigned setB, unsigned resetB, unsigned stateB,
                     unsigned impulseBefore, uint8_t* modeC, unsigned n)
{
    bool s = B(m, stateB);
    uint8_t md = *modeC;
    const bool impulse = B(m, impulseB);
    const bool rising = impulse && !V(m, impulseBefore);
    switch (md) {
    case 0:
    case 1:
        if (B(m, coilB)) {
            s = true;
            md = 2;
        } else {
            s = false;
            if (impulse) {
                md = 3;
                s = rising;
            }
        }
        break;
    case 2: s = B(m, coilB); break;
    case 3:
        if (rising)
            s = !s;
        break;
    default: break;
    }
    if (B(m, resetB)) {
        s = false;
        md = 0;
    } else if (B(m, setB)) {
        s = true;
        md = 4;
    }
    uint8_t& byte = n < 8 ? m.out18 : m.out9A;
    const auto mask = static_cast<uint8_t>(1u << (n & 7));
    byte = s ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    SetV(m, impulseBefore, impulse);
    SetB(m, stateB, s);
    *modeC = md;
}

// 153: the state of a timer while it is worked on: its two counts, presets
// and step count, its millisecond snapshot, its output and whether it runs.
struct LdTimerState {
    int32_t a, b, sub;
    const int32_t pa, pb;
    uint8_t snap;
    bool out, run;

    void Restart(const Mem& m)
    {
        a = sub = 0;
        snap = static_cast<uint8_t>(m.ms);
    }
    void Step()
    {
        if (a < pa)
            ++a;
        else if (b < pb)
            ++b;
    }
    template <uint8_t Interval, int32_t PerStep>
    void Tick(uint8_t d)
    {
        if (d > Interval) {
            snap = static_cast<uint8_t>(snap + Interval);
            if (++sub >= PerStep) {
                sub = 0;
                Step();
            }
        }
    }
    // The time that passed since the snapshot, counted in steps of the time
    // base (1: 10 ms, 2: 0.1 s, 3: 1 s, 4: 1 min, 5: 1 h).
    template <uint8_t Base>
    void Time(const Mem& m)
    {
        const auto d = static_cast<uint8_t>(static_cast<uint8_t>(m.ms) - snap);
        if constexpr (Base == 1) {
            if (d >= 10) {
                const int32_t n = d / 10;
                snap = static_cast<uint8_t>(snap + 10 * n);
                if (a < pa)
                    a = std::min(a + n, pa);
                else if (b < pb)
                    b = std::min(b + n, pb);
            }
        } else if constexpr (Base == 2) {
            if (d > 100) {
                snap = static_cast<uint8_t>(snap + 100);
                Step();
            }
        } else if constexpr (Base == 3) {
            Tick<200, 5>(d);
        } else if constexpr (Base == 4) {
            Tick<240, 250>(d);
        } else if constexpr (Base == 5) {
            Tick<200, 18000>(d);
        }
    }
};

// 153: timer of mode 1-11 and time base 1-5, with presets pa and pb.
template <uint8_t Mode, uint8_t Base>
inline void LdTimer(Mem& m, unsigned cmdB, unsigned resetB, unsigned outB, uint8_t* aW, uint8_t* bW, int16_t pa,
                    int16_t pb, unsigned cmdBefore, uint8_t* snapC, uint8_t* subW, unsigned runV,
                    unsigned resetBefore)
{
    const bool cmd = B(m, cmdB), rst = B(m, resetB);
    const bool prevCmd = V(m, cmdBefore);
    LdTimerState t{W(aW), W(bW), W(subW), pa, pb, *snapC, B(m, outB), V(m, runV)};
    if (t.run)
        t.template Time<Base>(m);
    const bool rising = cmd && !prevCmd;
    const bool falling = !cmd && prevCmd;
    if constexpr (Mode == 1) {
        if (!cmd) {
            t.Restart(m);
            t.out = t.run = false;
        } else if (!rst) {
            t.run = true;
            t.out = t.a >= t.pa;
        } else {
            t.Restart(m);
            t.out = false;
        }
    } else if constexpr (Mode == 2) {
        if (rst) {
            t.Restart(m);
            t.out = t.run = false;
        } else if (t.run || rising) {
            t.run = true;
            t.out = t.a >= t.pa;
        } else {
            t.Restart(m);
            t.out = false;
        }
    } else if constexpr (Mode == 3) {
        if (rst) {
            t.Restart(m);
            t.out = t.run = false;
        } else if (cmd) {
            t.out = true;
        } else if (falling) {
            t.Restart(m);
            t.run = true;
        } else if (t.run) {
            t.out = t.a < t.pa;
        }
    } else if constexpr (Mode == 4 || Mode == 5) {
        if (rst) {
            t.a = t.sub = 0;
            t.out = t.run = false;
        } else if (Mode == 5 && cmd) {
            t.out = false;
        } else if (Mode == 4 ? rising : falling) {
            t.Restart(m);
            t.out = t.run = true;
        } else if (t.run) {
            t.out = t.a < t.pa;
        }
    } else if constexpr (Mode == 6) {
        if (rst || !cmd) {
            t.Restart(m);
            t.out = t.run = false;
        } else if (!prevCmd && !t.run) {
            t.out = t.run = true;
        } else if (t.run && t.a >= t.pa) {
            t.out = !t.out;
            t.Restart(m);
        }
    } else if constexpr (Mode == 7) {
        if (rst) {
            t.a = t.sub = 0;
            t.out = t.run = false;
        }
        if (rising) {
            t.Restart(m);
            t.out = t.run = true;
        } else if (!t.run) {
            t.out = false;
        } else if (t.a >= t.pa) {
            t.out = !t.out;
            t.Restart(m);
        }
    } else if constexpr (Mode == 8) {
        if (rst && !V(m, resetBefore)) {
            t.Restart(m);
            t.out = false;
        } else if (cmd) {
            t.run = true;
            t.out = t.a >= t.pa;
        } else {
            t.snap = static_cast<uint8_t>(m.ms);
            t.run = false;
            t.out = t.a >= t.pa;
        }
    } else if constexpr (Mode == 9) {
        if (rst) {
            t.Restart(m);
            t.b = 0;
            t.out = t.run = false;
        } else if (cmd) {
            if (!t.out)
                t.run = true;
            if (t.a >= t.pa) {
                t.out = true;
                t.run = false;
                t.snap = static_cast<uint8_t>(m.ms);
                t.sub = 0;
            } else {
                t.out = false;
            }
        } else if (!t.out) {
            t.a = t.b = t.sub = 0;
            t.run = false;
            t.snap = static_cast<uint8_t>(m.ms);
        } else {
            t.out = t.run = t.b < t.pb && t.a >= t.pa;
        }
    } else if constexpr (Mode == 10) {
        if (!rst && cmd) {
            t.run = true;
            t.out = t.a < t.pa;
            if (t.out)
                t.b = 0;
            else if (t.b >= t.pb)
                t.a = t.b = 0;
        } else {
            t.Restart(m);
            t.b = 0;
            t.out = t.run = false;
        }
    } else if constexpr (Mode == 11) {
        if (rst) {
            t.a = t.b = t.sub = 0;
            t.out = t.run = false;
        } else if (rising) {
            t.Restart(m);
            t.b = 0;
            t.out = t.run = true;
        } else if (!t.run) {
            t.out = false;
        } else if (t.a >= t.pa) {
            t.out = false;
            if (t.b >= t.pb)
                t.a = t.b = 0;
        } else {
            t.out = true;
            t.b = 0;
        }
    }
    SetB(m, outB, t.out);
    SetW(aW, t.a);
    SetW(bW, t.b);
    SetV(m, cmdBefore, cmd);
    *snapC = t.snap;
    SetW(subW, t.sub);
    SetV(m, runV, t.run);
    SetV(m, resetBefore, rst);
}

} // namespace bench::native
