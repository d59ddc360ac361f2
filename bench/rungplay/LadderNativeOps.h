#pragma once
// The ladder elements of a straight-line native translation, over the same
// module memory as the FBD blocks (NativeOps.h): each element's work in a
// running module (no start cycle), written out as an inline function over
// constant operands. Whether an element runs (its execution bit) is known
// from the rung table when the list is translated, so the translation calls
// only the elements that run.
#include <algorithm>

#include "NativeOps.h"

namespace bench::native {

// 161: discrete input 1-16.
inline void LdInput(Mem& m, unsigned out, const uint8_t* prm)
{
    const auto k = static_cast<uint8_t>(prm[0] - 1);
    if ((k & 0xE0) != 0 || (k & 0x1F) >= 16)
        return;
    const unsigned n = k & 0x1F;
    SetB(m, out, n < 8 ? (m.in18 >> n) & 1 : (m.in9G >> (n - 8)) & 1);
}

// 152: counter, up or down from its preset.
inline void LdCounter(Mem& m, unsigned count, unsigned down, unsigned reset, unsigned out, uint8_t* valueW,
                      const uint8_t* presetW, unsigned before, const uint8_t* prm)
{
    const bool cnt = B(m, count);
    int32_t value = W(valueW);
    const int16_t preset = W(presetW);
    const uint8_t mode = prm[1];
    if (B(m, reset)) {
        value = mode == 0 ? 0 : preset;
    } else if (cnt && !V(m, before)) {
        if (B(m, down)) {
            if (value > 0)
                --value;
        } else if (value < 32767) {
            ++value;
        }
    }
    SetB(m, out, mode == 0 ? value >= preset : value <= 0);
    SetV(m, before, cnt);
    SetW(valueW, value);
}

// 166: output coil: state and mode from the coil, impulse, set and reset
// inputs; the state goes to discrete output 1-16.
inline void LdOutput(Mem& m, unsigned coilB, unsigned impulseB, unsigned setB, unsigned resetB, unsigned stateB,
                     unsigned impulseBefore, uint8_t* modeC, const uint8_t* prm)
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
    const auto code = static_cast<uint8_t>(prm[1] - 1);
    const unsigned n = code & 0x1F;
    if ((code & 0xE0) == 0 && n < 16) {
        uint8_t& byte = n < 8 ? m.out18 : m.out9A;
        const auto mask = static_cast<uint8_t>(1u << (n & 7));
        byte = s ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    }
    SetV(m, impulseBefore, impulse);
    SetB(m, stateB, s);
    *modeC = md;
}

// 153: timer of modes 1-11, counting in steps of its time base.
struct LdTimerState {
    int32_t a, b, pa, pb, sub;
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
    void Tick(uint8_t d, uint8_t interval, int32_t perStep)
    {
        if (d > interval) {
            snap = static_cast<uint8_t>(snap + interval);
            if (++sub >= perStep) {
                sub = 0;
                Step();
            }
        }
    }
    void Time(const Mem& m, uint8_t base)
    {
        const auto d = static_cast<uint8_t>(static_cast<uint8_t>(m.ms) - snap);
        switch (base) {
        case 1:
            if (d >= 10) {
                const int32_t n = d / 10;
                snap = static_cast<uint8_t>(snap + 10 * n);
                if (a < pa)
                    a = std::min(a + n, pa);
                else if (b < pb)
                    b = std::min(b + n, pb);
            }
            break;
        case 2:
            if (d > 100) {
                snap = static_cast<uint8_t>(snap + 100);
                Step();
            }
            break;
        case 3: Tick(d, 200, 5); break;
        case 4: Tick(d, 240, 250); break;
        case 5: Tick(d, 200, 18000); break;
        default: break;
        }
    }
};

inline void LdTimer(Mem& m, unsigned cmdB, unsigned resetB, unsigned outB, uint8_t* aW, uint8_t* bW,
                    const uint8_t* paW, const uint8_t* pbW, const uint8_t* baseW, unsigned cmdBefore,
                    uint8_t* snapC, uint8_t* subW, unsigned runV, unsigned resetBefore, const uint8_t* prm)
{
    const bool cmd = B(m, cmdB), rst = B(m, resetB);
    const bool prevCmd = V(m, cmdBefore), prevRst = V(m, resetBefore);
    LdTimerState t{W(aW), W(bW), W(paW), W(pbW), W(subW), *snapC, B(m, outB), V(m, runV)};
    if (t.run)
        t.Time(m, static_cast<uint8_t>(W(baseW)));
    const bool rising = cmd && !prevCmd;
    const bool falling = !cmd && prevCmd;
    switch (prm[1]) {
    case 1:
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
        break;
    case 2:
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
        break;
    case 3:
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
        break;
    case 4:
    case 5:
        if (rst) {
            t.a = t.sub = 0;
            t.out = t.run = false;
        } else if (prm[1] == 5 && cmd) {
            t.out = false;
        } else if (prm[1] == 4 ? rising : falling) {
            t.Restart(m);
            t.out = t.run = true;
        } else if (t.run) {
            t.out = t.a < t.pa;
        }
        break;
    case 6:
        if (rst || !cmd) {
            t.Restart(m);
            t.out = t.run = false;
        } else if (!prevCmd && !t.run) {
            t.out = t.run = true;
        } else if (t.run && t.a >= t.pa) {
            t.out = !t.out;
            t.Restart(m);
        }
        break;
    case 7:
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
        break;
    case 8:
        if (rst && !prevRst) {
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
        break;
    case 9:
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
        break;
    case 10:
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
        break;
    case 11:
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
        break;
    default: break;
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
