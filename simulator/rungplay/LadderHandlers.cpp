// The ladder element handlers and the ladder code table. Codes 1-86 are the
// FBD codes (the compiler's data moves among them); 151-173 are the ladder
// elements.
#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>
#include <utility>
#include <type_traits>

#include "ElementCode.h"
#include "FbdBlocks.h"
#include "Ladder.h"
#include "Ops.h"
#include "Threaded.h"

namespace quarn::sim::ladder {

SLadderState g_ld;

namespace {

// The element runs only while its execution bit (the bit number stored at
// operand offset `off`) is set. A compiled list holds only the elements whose
// bit is set (the gate of the code table): there the answer is known.
template <class O>
bool Executes(const O& o, uint32_t off)
{
    if constexpr (kCompiledOps<O>)
        return true;
    else
        return ExecBit(static_cast<uint16_t>(o.Imm16(off)));
}

// Whether a start mark of DC27_Ctrl is set (start under way or just done):
// known to be clear in a pass outside the start cycles.
template <class O>
bool StartMarks()
{
    if constexpr (kSteadyPass<O>)
        return false;
    else
        return (Ctrl() & (kCtrlStarting | kCtrlStarted)) != 0;
}

int16_t AnalogueChannel(uint8_t ch)
{
    return ch >= 2 && ch <= 13 ? AnaIn[ch - 2] : 0;
}

// The comparison of code 1 to 6 (>, >=, ==, !=, <=, <); `unchanged` for
// any other code.
template <class T> bool Compare(uint8_t op, T a, T b, bool unchanged)
{
    switch (op) {
    case 1: return a > b;
    case 2: return a >= b;
    case 3: return a == b;
    case 4: return a != b;
    case 5: return a <= b;
    case 6: return a < b;
    default: return unchanged;
    }
}

template <class O>
void AnalogueComparator(O& o) // 151
{
    if (!Executes(o, 0))
        return;
    const int32_t h = o.W(10);
    const uint8_t op = o.P(18, 0);
    const uint8_t c1 = o.P(18, 1);
    const uint8_t c2 = o.P(18, 2);
    const int16_t a = c1 != 0xFF ? AnalogueChannel(c1) : o.W(14);
    const int16_t b = c2 != 0xFF ? AnalogueChannel(c2) : o.W(14);
    // Code 7: b within a's hysteresis band.
    const bool out = op == 7 ? a - h <= b && b <= a + h : Compare(op, a, b, o.B(0));
    o.SetB(0, out);
    o.SetW(2, a);
    o.SetW(6, b);
}

template <class O>
void CounterComparator(O& o) // 157
{
    if (!Executes(o, 8))
        return;
    const uint32_t a = static_cast<uint32_t>(int32_t{o.W(0)} + o.W(10));
    const uint32_t b = static_cast<uint32_t>(int32_t{o.W(4)} + o.W(14));
    o.SetB(8, Compare(o.P(18, 0), a, b, o.B(8)));
}

template <class O>
void ZKeyContact(O& o) // 162
{
    if (!Executes(o, 0))
        return;
    const uint8_t key = IS147_Touche[0];
    const bool on = (o.P(2, 0) & key) != 0 && EtatTouchesZ[0] == 1 && (key & 0x01) == 0
                    && IS156_TableConf2[204] >= 16;
    o.SetB(0, on);
}

// The coil logic shared by the output coil and the internal memory: state s
// and mode m from the coil, impulse, set and reset inputs; marks: a start
// mark is set (no impulse edge then).
inline void CoilLogic(bool& s, uint8_t& m, bool coil, bool impulse, bool prevImpulse, bool set, bool reset,
                      bool marks)
{
    const bool p = marks ? impulse : prevImpulse;
    const bool rising = impulse && !p;
    switch (m) {
    case 0:
    case 1:
        if (coil) {
            s = true;
            m = 2;
        } else {
            s = false;
            if (impulse) {
                m = 3;
                s = rising;
            }
        }
        break;
    case 2: s = coil; break;
    case 3:
        if (rising)
            s = !s;
        break;
    default: break;
    }
    if (reset) {
        s = false;
        m = 0;
    } else if (set) {
        s = true;
        m = 4;
    }
}

// The handlers below that take a setting as a template argument (an output,
// counter or timer mode, an input) run with it as a constant when it is not
// -1 or 0: the forms of the compiled list chosen by that setting (see
// SettingForm).
template <class O, int Output = -1>
void OutputCoil(O& o) // 166
{
    const bool was = o.B(8);
    bool s = was;
    uint8_t m = o.C(12);
    const bool t = o.B(2);
    const bool before = o.V(10);
    CoilLogic(s, m, o.B(0), t, before, o.B(4), o.B(6), StartMarks<O>());
    const uint8_t code = static_cast<uint8_t>(Output >= 0 ? Output : o.P(16, 1) - 1);
    const unsigned n = code & 0x1F;
    auto put = [s](uint8_t* mem, unsigned bit) { PutBitAt(mem, bit, s); };
    switch (code & 0xE0) {
    case 0x00:
        if (n < 8)
            put(IS143_Out_1_8, n);
        else
            put(IS143_Out_9_A, n - 8); // bits 0-23: within the variable's room
        break;
    case 0x60:
        if (n < 8 * sizeof IS173_XcOut)
            put(IS173_XcOut, n);
        break;
    default: break;
    }
    o.UpdateV(10, before, t);
    o.UpdateB(8, was, s);
    o.SetC(12, m);
}

// The template of OutputCoil, its output number n (0-15) the constant of
// its form: edx the state, r12d what it was, esi the mode.
bool OutputCoilCode(ElementCode& e, const FastOps& o, uint8_t output)
{
    X64& x = e.x;
    const unsigned n = output - 1u;
    if (n >= 16)
        return false;
    constexpr X64::Reg kState = X64::Dx, kWas = X64::R12, kMode = X64::Si;
    e.LoadC(kMode, o, 12);
    e.LoadB(kWas, o, 8);
    x.Mov32(kState, kWas);
    std::vector<size_t> done;
    // Mode 2 (the state follows the coil), the one a coil keeps.
    x.CmpImm32(kMode, 2);
    const size_t not2 = x.Jump(X64::NotZero);
    x.Zero32(kState);
    e.TestB(o, 0);
    x.Set(X64::NotZero, kState);
    done.push_back(x.Jump());
    // Modes 0 and 1.
    x.Bind(not2);
    x.CmpImm32(kMode, 1);
    const size_t not01 = x.Jump(X64::Above);
    const size_t noCoil = e.JumpUnlessB(o, 0);
    x.MovImm32(kState, 1);
    x.MovImm32(kMode, 2);
    done.push_back(x.Jump());
    x.Bind(noCoil);
    x.Zero32(kState);
    done.push_back(e.JumpUnlessB(o, 2));
    x.MovImm32(kMode, 3);
    done.push_back(e.JumpUnlessB(o, 10, false)); // rising: the impulse was clear
    x.MovImm32(kState, 1);
    done.push_back(x.Jump());
    // Mode 3: a rising impulse turns the state over.
    x.Bind(not01);
    x.CmpImm32(kMode, 3);
    done.push_back(x.Jump(X64::NotZero));
    done.push_back(e.JumpUnlessB(o, 2));
    done.push_back(e.JumpUnlessB(o, 10, false));
    x.XorImm32(kState, 1);
    for (size_t j : done)
        x.Bind(j);
    // Reset, else set.
    const size_t noReset = e.JumpUnlessB(o, 6);
    x.Zero32(kState);
    x.Zero32(kMode);
    const size_t resetDone = x.Jump();
    x.Bind(noReset);
    const size_t noSet = e.JumpUnlessB(o, 4);
    x.MovImm32(kState, 1);
    x.MovImm32(kMode, 4);
    x.Bind(resetDone);
    x.Bind(noSet);
    x.Test32(kState);
    e.PutBit(n < 8 ? IS143_Out_1_8 : IS143_Out_9_A, static_cast<uint8_t>(1u << (n & 7)), {x.Jump(X64::Zero)});
    e.CopyB(o, 10, 2);
    e.UpdateB(o, 8, kState, kWas);
    x.Mov32(X64::Ax, kMode);
    e.StoreC(o, 12);
    return true;
}

template <class O>
void InternalMemory(O& o) // 156
{
    if (!Executes(o, 8))
        return;
    const uint32_t n = static_cast<uint16_t>(o.Imm16(0));
    // Bits N-1 .. N+3: state, coil, impulse, set and reset.
    if (n == 0 || (n + 3) / 8 >= sizeof IS161_Bits) {
        g_fw.listFault = true;
        return;
    }
    auto bit = [](uint32_t k) { return BitAt(IS161_Bits, k); };
    bool s = bit(n - 1);
    uint8_t m = o.C(12);
    const bool t = bit(n + 1);
    CoilLogic(s, m, bit(n), t, o.V(10), bit(n + 2), bit(n + 3), StartMarks<O>());
    o.SetB(8, s);
    o.SetV(10, t);
    o.SetC(12, m);
}

template <class O, int Mode = -1>
void Counter(O& o) // 152
{
    if (!Executes(o, 0))
        return;
    const bool cnt = o.B(0);
    // The direction counts only on an edge: a compiled entry, whose
    // operands cannot fault, reads it there.
    const bool dirRead = !kCompiledOps<O> && o.B(2);
    const bool rst = o.B(4);
    int32_t value = o.W(8);
    const int16_t preset = o.W(12);
    const uint8_t mode = static_cast<uint8_t>(Mode >= 0 ? Mode : o.P(18, 1));
    const bool before = o.V(16);
    bool prev = before;
    if (StartMarks<O>())
        prev = cnt;
    if (!kSteadyPass<O> && (Ctrl() & kCtrlStarting) && (o.P(18, 0) != 0 || !(Etat() & kEtatRetained)))
        value = mode == 0 ? 0 : preset;
    if (rst) {
        value = mode == 0 ? 0 : preset;
    } else if (cnt && !prev) {
        if (kCompiledOps<O> ? o.B(2) : dirRead) {
            if (value > 0)
                --value;
        } else if (value < 32767) {
            ++value;
        }
    }
    o.SetB(6, mode == 0 ? value >= preset : value <= 0);
    o.UpdateV(16, before, cnt);
    o.SetW(8, value);
}

// The template of Counter, its mode (0 up, else down) the constant of its
// form: esi the value.
bool CounterCode(ElementCode& e, const FastOps& o, uint8_t mode)
{
    X64& x = e.x;
    std::vector<size_t> done;
    e.LoadW(X64::Si, o, 8);
    const size_t noReset = e.JumpUnlessB(o, 4);
    if (mode == 0)
        x.Zero32(X64::Si);
    else
        e.LoadW(X64::Si, o, 12);
    done.push_back(x.Jump());
    x.Bind(noReset);
    // An edge of the count input.
    done.push_back(e.JumpUnlessB(o, 0));
    done.push_back(e.JumpUnlessB(o, 16, false));
    const size_t up = e.JumpUnlessB(o, 2);
    x.Test32(X64::Si);
    done.push_back(x.Jump(X64::LessEqual));
    x.Dec32(X64::Si);
    done.push_back(x.Jump());
    x.Bind(up);
    x.CmpImm32(X64::Si, 32767);
    done.push_back(x.Jump(X64::GreaterEqual));
    x.Inc32(X64::Si);
    for (size_t j : done)
        x.Bind(j);
    if (mode == 0) {
        e.LoadW(X64::Dx, o, 12);
        x.Cmp32(X64::Si, X64::Dx);
        e.PutB(o, 6, {x.Jump(X64::Less)});
    } else {
        x.Test32(X64::Si);
        e.PutB(o, 6, {x.Jump(X64::Greater)});
    }
    e.CopyB(o, 16, 0);
    e.StoreW(o, 8, X64::Si);
    return true;
}

struct TimerState {
    int32_t a, b, pa, pb;
    int32_t sub;
    uint8_t snap;
    bool out, run;

    void Restart()
    {
        a = 0;
        sub = 0;
        snap = MsLow();
    }
    void Step()
    {
        if (a < pa)
            ++a;
        else if (b < pb)
            ++b;
    }
    void Time(uint8_t base)
    {
        const uint8_t d = static_cast<uint8_t>(MsLow() - snap);
        switch (base) {
        case 1: {
            const int32_t n = d / 10;
            if (n > 0) {
                snap = static_cast<uint8_t>(snap + 10 * n);
                if (a < pa)
                    a = std::min(a + n, pa);
                else if (b < pb)
                    b = std::min(b + n, pb);
            }
            break;
        }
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
};

template <class O, int Mode = 0>
void Timer(O& o) // 153
{
    if (!Executes(o, 0))
        return;
    const bool cmd = o.B(0);
    const bool rst = o.B(2);
    const uint8_t mode = static_cast<uint8_t>(Mode != 0 ? Mode : o.P(40, 1));
    const bool outWas = o.B(4), runWas = o.V(36), cmdWas = o.V(26), rstWas = o.V(38);
    // The second value and its preset: only a running timer (its time) and
    // modes 9-11 change B. A compiled entry, whose words do not overlap
    // (SCodeTable::updates), leaves it unread and unwritten otherwise.
    const bool withB = !kCompiledOps<O> || runWas || mode >= 9;
    TimerState t{o.W(6), withB ? o.W(10) : 0, o.W(14), withB ? o.W(18) : 0, o.W(32), o.C(28), outWas, runWas};
    bool prevCmd = cmdWas;
    bool prevRst = rstWas;
    const uint32_t ctrl = kSteadyPass<O> ? 0 : Ctrl();
    if (ctrl & (kCtrlStarting | kCtrlStarted)) {
        prevCmd = cmd;
        prevRst = rst;
        t.snap = MsLow();
        if (!(ctrl & kCtrlStarted))
            return;
        if (mode == 6)
            prevCmd = false;
    }
    if (t.run)
        t.Time(static_cast<uint8_t>(o.W(22)));
    const bool rising = cmd && !prevCmd;
    const bool falling = !cmd && prevCmd;
    switch (mode) {
    case 1:
        if (!cmd) {
            t.Restart();
            t.out = t.run = false;
        } else if (!rst) {
            t.run = true;
            t.out = t.a >= t.pa;
        } else {
            t.Restart();
            t.out = false;
        }
        break;
    case 2:
        if (rst) {
            t.Restart();
            t.out = t.run = false;
        } else if (t.run) {
            t.out = t.a >= t.pa;
        } else if (rising) {
            t.run = true;
            t.out = t.a >= t.pa;
        } else {
            t.Restart();
            t.out = false;
        }
        break;
    case 3:
        if (rst) {
            t.Restart();
            t.out = t.run = false;
        } else if (cmd) {
            t.out = true;
        } else if (falling) {
            t.Restart();
            t.run = true;
        } else if (t.run) {
            t.out = t.a < t.pa;
        }
        break;
    case 4:
        if (rst) {
            t.a = t.sub = 0;
            t.out = t.run = false;
        } else if (rising) {
            t.Restart();
            t.out = t.run = true;
        } else if (t.run) {
            t.out = t.a < t.pa;
        }
        break;
    case 5:
        if (rst) {
            t.a = t.sub = 0;
            t.out = t.run = false;
        } else if (cmd) {
            t.out = false;
        } else if (falling) {
            t.Restart();
            t.out = t.run = true;
        } else if (t.run) {
            t.out = t.a < t.pa;
        }
        break;
    case 6:
        if (rst || !cmd) {
            t.Restart();
            t.out = t.run = false;
        } else if (!prevCmd && !t.run) {
            t.out = t.run = true;
        } else if (t.run && t.a >= t.pa) {
            t.out = !t.out;
            t.Restart();
        }
        break;
    case 7:
        if (rst) {
            t.a = t.sub = 0;
            t.out = t.run = false;
        }
        if (rising) {
            t.Restart();
            t.out = t.run = true;
        } else if (!t.run) {
            t.out = false;
        } else if (t.a >= t.pa) {
            t.out = !t.out;
            t.Restart();
        }
        break;
    case 8:
        if (rst && !prevRst) {
            t.Restart();
            t.out = false;
        } else if (cmd) {
            t.run = true;
            t.out = t.a >= t.pa;
        } else {
            t.snap = MsLow();
            t.run = false;
            t.out = t.a >= t.pa;
        }
        break;
    case 9:
        if (rst) {
            t.Restart();
            t.b = 0;
            t.out = t.run = false;
        } else if (cmd) {
            if (!t.out)
                t.run = true;
            if (t.a >= t.pa) {
                t.out = true;
                t.run = false;
                t.snap = MsLow();
                t.sub = 0;
            } else {
                t.out = false;
            }
        } else if (!t.out) {
            t.a = t.b = 0;
            t.run = false;
            t.snap = MsLow();
            t.sub = 0;
        } else {
            t.run = true;
            if (t.b >= t.pb || t.a < t.pa) {
                t.out = t.run = false;
            } else {
                t.out = true;
            }
        }
        break;
    case 10:
        if (!rst && cmd) {
            t.run = true;
            if (t.a < t.pa) {
                t.out = true;
                t.b = 0;
            } else {
                t.out = false;
                if (t.b >= t.pb)
                    t.a = t.b = 0;
            }
        } else {
            t.Restart();
            t.b = 0;
            t.out = t.run = false;
        }
        break;
    case 11:
        if (rst) {
            t.a = t.b = t.sub = 0;
            t.out = t.run = false;
        } else if (rising) {
            t.Restart();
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
    o.UpdateB(4, outWas, t.out);
    o.SetW(6, t.a);
    if (withB)
        o.SetW(10, t.b);
    o.UpdateV(26, cmdWas, cmd);
    o.SetC(28, t.snap);
    o.SetW(32, t.sub);
    o.UpdateV(36, runWas, t.run);
    o.UpdateV(38, rstWas, rst);
}

// The template of Timer, its mode the constant of its form. Registers: esi
// the first value, r8d the second, r9d and r10d their presets, r11d the
// step count, edx the millisecond snapshot (its low byte), r12d and r13d
// the output and the running state (0 or 1), r14d and r15d what they were.
// The second value and its preset are read, and the second value written,
// where the handler does (withB).
bool TimerCode(ElementCode& e, const FastOps& o, uint8_t mode)
{
    X64& x = e.x;
    if (mode < 1 || mode > 11)
        return false;
    constexpr X64::Reg kA = X64::Si, kB = X64::R8, kPa = X64::R9, kPb = X64::R10, kSub = X64::R11,
                       kSnap = X64::Dx, kOut = X64::R12, kRun = X64::R13, kOutWas = X64::R14, kRunWas = X64::R15;
    enum Bit { Cmd, Rst, PrevCmd, PrevRst, Out, Run };
    const auto test = [&](Bit b) {
        switch (b) {
        case Cmd: e.TestB(o, 0); break;
        case Rst: e.TestB(o, 2); break;
        case PrevCmd: e.TestB(o, 26); break;
        case PrevRst: e.TestB(o, 38); break;
        case Out: x.Test32(kOut); break;
        case Run: x.Test32(kRun); break;
        }
    };
    // A jump taken when the bit is clear, or set.
    const auto ifClear = [&](Bit b) {
        test(b);
        return x.Jump(X64::Zero);
    };
    const auto ifSet = [&](Bit b) {
        test(b);
        return x.Jump(X64::NotZero);
    };
    const auto put = [&](Bit b, uint8_t v) { x.MovImm32(b == Out ? kOut : kRun, v); };
    // out = the first value compared with its preset.
    const auto outWhere = [&](X64::Cond c) {
        x.Cmp32(kA, kPa);
        x.Set(c, kOut);
    };
    const auto turnOut = [&] { x.XorImm32(kOut, 1); };
    const auto snapshot = [&] { x.LoadZx8(kSnap, ElementCode::kBase, e.At(milliseconde)); };
    const auto restart = [&] {
        x.Zero32(kA);
        x.Zero32(kSub);
        snapshot();
    };
    // Step: the first value, else the second, one further up to its preset.
    const auto step = [&](std::vector<size_t>& done) {
        x.Cmp32(kA, kPa);
        const size_t second = x.Jump(X64::GreaterEqual);
        x.Inc32(kA);
        done.push_back(x.Jump());
        x.Bind(second);
        x.Cmp32(kB, kPb);
        done.push_back(x.Jump(X64::GreaterEqual));
        x.Inc32(kB);
    };
    e.LoadW(kA, o, 6);
    e.LoadW(kPa, o, 14);
    e.LoadW(kSub, o, 32);
    e.LoadC(kSnap, o, 28);
    e.LoadB(kOutWas, o, 4);
    x.Mov32(kOut, kOutWas);
    e.LoadB(kRunWas, o, 36);
    x.Mov32(kRun, kRunWas);
    const auto ifNotRunBefore = [&] {
        x.Test32(kRunWas);
        return x.Jump(X64::Zero);
    };
    // The second value and its preset, where they are read: in modes 9-11
    // always, in the others only by a timer that was running (its time),
    // whose one test then also passes over the time of a stopped timer. The
    // modes below 9 use neither on the paths that follow a stopped timer.
    std::vector<size_t> timed;
    if (mode < 9)
        timed.push_back(ifNotRunBefore());
    e.LoadW(kB, o, 10);
    e.LoadW(kPb, o, 18);

    // The time of a running timer, by its time base; ecx the milliseconds
    // since the snapshot (a byte).
    {
        if (mode >= 9)
            timed.push_back(ifNotRunBefore());
        x.LoadZx8(X64::Cx, ElementCode::kBase, e.At(milliseconde));
        x.Sub32(X64::Cx, kSnap);
        x.AndImm32(X64::Cx, 0xFF);
        x.LoadZx8(X64::Ax, ElementCode::kBase, e.WordAt(o, 22));
        std::vector<size_t> base[6];
        for (int32_t b = 1; b <= 5; ++b) {
            x.CmpImm32(X64::Ax, b);
            base[b].push_back(x.Jump(X64::Zero));
        }
        timed.push_back(x.Jump());
        // 1: n = d / 10 steps of 10 ms at once (d * 205 >> 11 for d below 256).
        for (size_t j : base[1])
            x.Bind(j);
        x.ImulImm32(X64::Ax, X64::Cx, 205);
        x.Shr32(X64::Ax, 11);
        x.Test32(X64::Ax);
        timed.push_back(x.Jump(X64::Zero));
        x.ImulImm32(X64::Cx, X64::Ax, 10);
        x.Add32(kSnap, X64::Cx);
        for (const auto& [value, preset] : {std::pair{kA, kPa}, std::pair{kB, kPb}}) {
            x.Cmp32(value, preset);
            const size_t next = x.Jump(X64::GreaterEqual);
            x.Add32(value, X64::Ax);
            x.Cmp32(value, preset);
            timed.push_back(x.Jump(X64::LessEqual));
            x.Mov32(value, preset);
            timed.push_back(x.Jump());
            x.Bind(next);
        }
        timed.push_back(x.Jump());
        // 2: one step per 0.1 s.
        for (size_t j : base[2])
            x.Bind(j);
        x.CmpImm32(X64::Cx, 100);
        timed.push_back(x.Jump(X64::BelowEqual));
        x.AddImm32(kSnap, 100);
        step(timed);
        timed.push_back(x.Jump());
        // 3-5: one step per perStep intervals.
        for (const auto& [b, interval, perStep] : {std::tuple{3, 200, 5}, std::tuple{4, 240, 250},
                                                  std::tuple{5, 200, 18000}}) {
            for (size_t j : base[b])
                x.Bind(j);
            x.CmpImm32(X64::Cx, interval);
            timed.push_back(x.Jump(X64::BelowEqual));
            x.AddImm32(kSnap, interval);
            x.Inc32(kSub);
            x.CmpImm32(kSub, perStep);
            timed.push_back(x.Jump(X64::Less));
            x.Zero32(kSub);
            step(timed);
            timed.push_back(x.Jump());
        }
        for (size_t j : timed)
            x.Bind(j);
    }

    // The mode. `end` collects the jumps past it.
    std::vector<size_t> end;
    const auto endHere = [&] { end.push_back(x.Jump()); };
    // On a reset: the first value and the step count cleared (by a restart
    // when `restarting`), the second value too when `withSecond`, output and
    // running state off; the mode ends there when `last`.
    const auto onReset = [&](bool restarting, bool withSecond, bool last) {
        const size_t noRst = ifClear(Rst);
        if (restarting) {
            restart();
        } else {
            x.Zero32(kA);
            x.Zero32(kSub);
        }
        if (withSecond)
            x.Zero32(kB);
        put(Out, 0);
        put(Run, 0);
        if (last)
            endHere();
        x.Bind(noRst);
    };
    // On a rising command: a restart (the second value cleared too when
    // `withSecond`), output and running state on.
    const auto onRising = [&](bool withSecond) {
        const size_t noCmd = ifClear(Cmd);
        const size_t wasCmd = ifSet(PrevCmd);
        restart();
        if (withSecond)
            x.Zero32(kB);
        put(Out, 1);
        put(Run, 1);
        endHere();
        x.Bind(noCmd);
        x.Bind(wasCmd);
    };
    // Stopped, the output off.
    const auto offUnlessRunning = [&] {
        const size_t running = ifSet(Run);
        put(Out, 0);
        endHere();
        x.Bind(running);
    };
    // Running, the output on until the preset.
    const auto onWhileRunning = [&] {
        end.push_back(ifClear(Run));
        outWhere(X64::Less);
    };
    switch (mode) {
    case 1: {
        const size_t cmd = ifSet(Cmd);
        restart();
        put(Out, 0);
        put(Run, 0);
        endHere();
        x.Bind(cmd);
        const size_t rst = ifSet(Rst);
        put(Run, 1);
        outWhere(X64::GreaterEqual);
        endHere();
        x.Bind(rst);
        restart();
        put(Out, 0);
        break;
    }
    case 2: {
        onReset(true, false, true);
        const size_t running = ifSet(Run);
        const size_t noCmd = ifClear(Cmd);
        const size_t wasCmd = ifSet(PrevCmd);
        put(Run, 1);
        x.Bind(running);
        outWhere(X64::GreaterEqual);
        endHere();
        x.Bind(noCmd);
        x.Bind(wasCmd);
        restart();
        put(Out, 0);
        break;
    }
    case 3:
    case 5: {
        onReset(mode == 3, false, true);
        const size_t noCmd = ifClear(Cmd);
        put(Out, mode == 3 ? 1 : 0);
        endHere();
        x.Bind(noCmd);
        const size_t notFalling = ifClear(PrevCmd);
        restart();
        if (mode == 5)
            put(Out, 1);
        put(Run, 1);
        endHere();
        x.Bind(notFalling);
        onWhileRunning();
        break;
    }
    case 4:
        onReset(false, false, true);
        onRising(false);
        onWhileRunning();
        break;
    case 6: {
        const size_t rst = ifSet(Rst);
        const size_t cmd = ifSet(Cmd);
        x.Bind(rst);
        restart();
        put(Out, 0);
        put(Run, 0);
        endHere();
        x.Bind(cmd);
        const size_t wasCmd = ifSet(PrevCmd);
        const size_t running = ifSet(Run);
        put(Out, 1);
        put(Run, 1);
        endHere();
        x.Bind(wasCmd);
        x.Bind(running);
        end.push_back(ifClear(Run));
        x.Cmp32(kA, kPa);
        end.push_back(x.Jump(X64::Less));
        turnOut();
        restart();
        break;
    }
    case 7:
        onReset(false, false, false);
        onRising(false);
        offUnlessRunning();
        x.Cmp32(kA, kPa);
        end.push_back(x.Jump(X64::Less));
        turnOut();
        restart();
        break;
    case 8: {
        const size_t noRst = ifClear(Rst);
        const size_t wasRst = ifSet(PrevRst);
        restart();
        put(Out, 0);
        endHere();
        x.Bind(noRst);
        x.Bind(wasRst);
        const size_t noCmd = ifClear(Cmd);
        put(Run, 1);
        outWhere(X64::GreaterEqual);
        endHere();
        x.Bind(noCmd);
        snapshot();
        put(Run, 0);
        outWhere(X64::GreaterEqual);
        break;
    }
    case 9: {
        onReset(true, true, true);
        const size_t noCmd = ifClear(Cmd);
        const size_t on = ifSet(Out);
        put(Run, 1);
        x.Bind(on);
        x.Cmp32(kA, kPa);
        const size_t below = x.Jump(X64::Less);
        put(Out, 1);
        put(Run, 0);
        snapshot();
        x.Zero32(kSub);
        endHere();
        x.Bind(below);
        put(Out, 0);
        endHere();
        x.Bind(noCmd);
        const size_t on2 = ifSet(Out);
        x.Zero32(kA);
        x.Zero32(kB);
        put(Run, 0);
        snapshot();
        x.Zero32(kSub);
        endHere();
        x.Bind(on2);
        put(Run, 1);
        x.Cmp32(kB, kPb);
        const size_t stop = x.Jump(X64::GreaterEqual);
        x.Cmp32(kA, kPa);
        const size_t stop2 = x.Jump(X64::Less);
        put(Out, 1);
        endHere();
        x.Bind(stop);
        x.Bind(stop2);
        put(Out, 0);
        put(Run, 0);
        break;
    }
    case 10: {
        const size_t rst = ifSet(Rst);
        const size_t noCmd = ifClear(Cmd);
        put(Run, 1);
        x.Cmp32(kA, kPa);
        const size_t reached = x.Jump(X64::GreaterEqual);
        put(Out, 1);
        x.Zero32(kB);
        endHere();
        x.Bind(reached);
        put(Out, 0);
        x.Cmp32(kB, kPb);
        end.push_back(x.Jump(X64::Less));
        x.Zero32(kA);
        x.Zero32(kB);
        endHere();
        x.Bind(rst);
        x.Bind(noCmd);
        restart();
        x.Zero32(kB);
        put(Out, 0);
        put(Run, 0);
        break;
    }
    case 11: {
        onReset(false, true, true);
        onRising(true);
        offUnlessRunning();
        x.Cmp32(kA, kPa);
        const size_t below = x.Jump(X64::Less);
        put(Out, 0);
        x.Cmp32(kB, kPb);
        end.push_back(x.Jump(X64::Less));
        x.Zero32(kA);
        x.Zero32(kB);
        endHere();
        x.Bind(below);
        put(Out, 1);
        x.Zero32(kB);
        break;
    }
    default: break;
    }
    for (size_t j : end)
        x.Bind(j);

    // The writes, in the handler's order; the second value where it was
    // read.
    e.UpdateB(o, 4, kOut, kOutWas);
    e.StoreW(o, 6, kA);
    const size_t noB = mode >= 9 ? 0 : ifNotRunBefore();
    e.StoreW(o, 10, kB);
    if (mode < 9)
        x.Bind(noB);
    e.CopyB(o, 26, 0);
    e.StoreC(o, 28, kSnap);
    e.StoreW(o, 32, kSub);
    e.UpdateB(o, 36, kRun, kRunWas);
    e.CopyB(o, 38, 2);
    return true;
}

template <class O>
void TextElement(O& o) // 154
{
    const SimAddr self = o.At();
    if (o.B(2)) {
        if (rd32(TabDisplayActif) == self.value)
            Compteur_FBD_Display[0] = 0;
        return;
    }
    if (!o.B(0))
        return;
    if (g_ld.textDisplayState == 0) {
        g_fw.programHasDisplay = true;
        g_ld.textPending = 1;
        return;
    }
    if (g_ld.textDisplayState != 1)
        return;
    const SimAddr descAt = o.Addr(38);
    const uint8_t* desc = Ops::Resolve(descAt, 83);
    if (desc == nullptr)
        return;
    g_fw.displayLineCount = 0;
    uint8_t& counter = Compteur_FBD_Display[0];
    if (counter == 1)
        counter = 0;
    // Only one text is shown at a time: entry 0 (or the entry the counter
    // names, kept within the table).
    const uint8_t slot = std::min<uint8_t>(counter, 31);
    wr32(TabDisplayActif + 4u * slot, self.value);
    static constexpr uint8_t kKindAt[5] = {0, 73, 76, 79, 82};
    for (unsigned k = 0; k < 5; ++k) {
        unsigned lines;
        switch (desc[kKindAt[k]] & 0x7F) {
        case 1: lines = 2; break;
        case 2: lines = 3; break;
        case 4: case 8: case 16: case 32: lines = 1; break;
        default: lines = 0; break;
        }
        for (unsigned l = 0; l < lines && g_fw.displayLineCount < std::size(g_fw.displayLines); ++l)
            g_fw.displayLines[g_fw.displayLineCount++] = static_cast<uint16_t>(k * 256u + l);
    }
    counter = 1;
}

template <class O>
void RungList(O& o) // 158
{
    if (!BuildRungList(o.Addr(0).value))
        g_fw.listFault = true;
}

template <class O>
void RungEvaluation(O&) // 159
{
    if constexpr (kCompiledOps<O>)
        return EvaluateRungsCompiled();
    uint8_t* bits = IS161_Bits;
    auto get = [bits](uint32_t n) { return BitAt(bits, n); };
    auto put = [bits](uint32_t n, bool v) { PutBitAt(bits, n, v); };
    put(0, false);
    put(1, true);
    bool p[7] = {true, false, false, false, false, false, false};
    bool q[7] = {};
    unsigned pc = 0;
    uint32_t remaining = rd16(IS200_tab_ladder + kRungListCountAt);
    for (uint32_t e = 0; remaining != 0 && e < kRungListMaxEntries; ++e) {
        const uint8_t* entry = IS200_tab_ladder + 3 * e;
        // Columns beyond the coil column count as the coil column.
        const unsigned c = std::min<unsigned>(entry[0], 6);
        const uint16_t cell = rd16(entry + 1);
        const uint32_t n = cell & 0x3FF;
        bool v = get(n);
        if (cell & 0x400)
            v = !v;
        if (c > 5) {
            const bool r = p[5] || q[5];
            p[5] = r;
            put(n, r);
            q[5] = false;
            put(0, false);
            --remaining;
        } else if (c > pc) {
            p[pc] = p[pc] || q[pc];
            p[c] = p[pc] && v;
            q[pc] = false;
        } else {
            q[pc] = q[pc] || p[pc];
            // Column 0 is the left rail: an entry there is powered from it.
            p[c] = (c == 0 ? p[0] : p[c - 1]) && v;
        }
        pc = c;
    }
}

// The template of RungEvaluation: the rung evaluation's own machine code
// (RungFlat.cpp) written out in place, or the call that first compares its
// list and runs it.
bool RungEvaluationCode(ElementCode& e, const FastOps&, uint8_t)
{
    if (!WriteRungEvaluation(e))
        e.Call(EvaluateRungsCompiled);
    return true;
}

// The ladder forms of the shared handlers: each runs only while its execution
// bit is set.
template <class O, void (*H)(O&)>
void Gated(O& o)
{
    if (Executes(o, 0))
        H(o);
}

template <class O, int Input = -1>
void LadderDiscreteIn(O& o) // 161
{
    if (!Executes(o, 0))
        return;
    const uint8_t k = static_cast<uint8_t>(Input >= 0 ? Input : o.P(2, 0) - 1);
    const unsigned n = k & 0x1F;
    bool v;
    switch (k & 0xE0) {
    case 0x00:
        if (n < 8)
            v = (IS135_In_1_8[0] >> n) & 1;
        else if (n < 16)
            v = (IS135_In_9_G[0] >> (n - 8)) & 1;
        else
            v = (IS135_In_H_R[(n - 16) / 8] >> (n & 7)) & 1;
        break;
    case 0x60:
        if (n >= 16)
            return; // beyond the two bytes of IS135_In_H_R
        v = (IS135_In_H_R[n / 8] >> (n & 7)) & 1;
        break;
    default: return;
    }
    o.SetB(0, v);
}

// The template of LadderDiscreteIn, its input number (0-15) the constant
// of its form.
bool LadderDiscreteInCode(ElementCode& e, const FastOps& o, uint8_t input)
{
    const unsigned k = input - 1u;
    if (k >= 16)
        return false;
    e.TestBit(k < 8 ? IS135_In_1_8 : IS135_In_9_G, static_cast<uint8_t>(1u << (k & 7)));
    e.PutB(o, 0, {e.x.Jump(X64::Zero)});
    return true;
}

// What each element does in the passes after one that changed nothing (see
// QuietRule). Elements that read neither the milliseconds nor the clock do
// the same again; so does an element whose execution bit is clear. A text
// element keeps state of the panel's own and has no rule.
bool QuietAlways(const FastOps&, SQuietNote&) { return true; }
// 153: counting while it runs; stopped, some modes take a fresh snapshot in
// every pass (the others leave it).
bool QuietTimer(const FastOps& o, SQuietNote& n)
{
    if (!Executes(o, 0))
        return true;
    if (o.V(36))
        return false;
    const bool cmd = o.B(0), rst = o.B(2);
    bool fresh;
    switch (o.P(40, 1)) {
    case 1: case 2: case 8: case 9: case 10: fresh = true; break;
    case 3: fresh = rst; break;
    case 6: fresh = rst || !cmd; break;
    default: fresh = false; break;
    }
    if (fresh)
        n.TimeByte(o.Place(28), SQuietNote::Snapshot);
    return true;
}
// 155: the output follows the clock's minute.
bool QuietTimeSwitch(const FastOps& o, SQuietNote& n)
{
    n.minuteClock = n.minuteClock || Executes(o, 0);
    return true;
}
// 173: counting while a pulse is on in pulse mode.
bool QuietFastCounter(const FastOps& o, SQuietNote&) { return !Executes(o, 0) || o.P(22, 3) == 0 || !o.B(4); }

// The forms chosen by a setting, by the setting's value.
struct TimerForms { // 153: the mode
    template <int V> static constexpr FastHandler kOf = ByValue<Timer<FastOps, V>>;
};
struct CounterForms { // 152: the mode
    template <int V> static constexpr FastHandler kOf = ByValue<Counter<FastOps, V>>;
};
struct OutputForms { // 166: the output number
    template <int V> static constexpr FastHandler kOf = ByValue<OutputCoil<FastOps, V - 1>>;
};
struct InputForms { // 161: the input number
    template <int V> static constexpr FastHandler kOf = ByValue<LadderDiscreteIn<FastOps, V - 1>>;
};

template <class F, int First, int... V>
constexpr std::array<FastHandler, sizeof...(V)> FormsFrom(std::integer_sequence<int, V...>)
{
    return {F::template kOf<First + V>...};
}

// The form of F for the setting at byte `Byte` of the record at operand
// offset `Off`, for the values First to First + Count - 1.
template <class F, uint32_t Off, uint32_t Byte, int First, int Count>
FastHandler ChooseForm(const FastOps& o, const uint8_t*& setting, uint8_t& value)
{
    static constexpr auto kForms = FormsFrom<F, First>(std::make_integer_sequence<int, Count>());
    setting = o.Place(Off) + Byte;
    value = *setting;
    const int i = value - First;
    return i >= 0 && i < Count ? kForms[static_cast<size_t>(i)] : nullptr;
}

#if QUARN_THREADED_DISPATCH
// The threaded walk of the ladder codes, the elements inlined. The internal
// memory, the text, the rung list and the time switch may fault (the first
// three check addresses of their own); the codes shared with the FBD
// flavour run through their pointers.
#define QUARN_LADDER_INLINED(X, O)                                                                 \
    X(AnalogueComparator, AnalogueComparator<O>)                                                   \
    X(Counter, Counter<O>)                                                                         \
    X(Timer, Timer<O>)                                                                             \
    X(CounterComparator, CounterComparator<O>)                                                     \
    X(RungEvaluation, RungEvaluation<O>)                                                           \
    X(LadderDiscreteIn, LadderDiscreteIn<O>)                                                       \
    X(ZKeyContact, ZKeyContact<O>)                                                                 \
    X(OutputCoil, OutputCoil<O>)                                                                   \
    X(Timer1, Timer<O, 1>) X(Timer2, Timer<O, 2>) X(Timer3, Timer<O, 3>)                           \
    X(Timer4, Timer<O, 4>) X(Timer5, Timer<O, 5>) X(Timer6, Timer<O, 6>)                           \
    X(Timer7, Timer<O, 7>) X(Timer8, Timer<O, 8>) X(Timer9, Timer<O, 9>)                           \
    X(Timer10, Timer<O, 10>) X(Timer11, Timer<O, 11>)                                              \
    X(Counter0, Counter<O, 0>) X(Counter1, Counter<O, 1>)                                          \
    QUARN_LADDER_NUMBERED(X, O, Output, OutputCoil)                                                \
    QUARN_LADDER_NUMBERED(X, O, Input, LadderDiscreteIn)
// The forms of an element for the numbers 0-15.
#define QUARN_LADDER_NUMBERED(X, O, tag, fn)                                                       \
    X(tag##0, fn<O, 0>) X(tag##1, fn<O, 1>) X(tag##2, fn<O, 2>)                                    \
    X(tag##3, fn<O, 3>) X(tag##4, fn<O, 4>) X(tag##5, fn<O, 5>)                                    \
    X(tag##6, fn<O, 6>) X(tag##7, fn<O, 7>) X(tag##8, fn<O, 8>)                                    \
    X(tag##9, fn<O, 9>) X(tag##10, fn<O, 10>) X(tag##11, fn<O, 11>)                                \
    X(tag##12, fn<O, 12>) X(tag##13, fn<O, 13>) X(tag##14, fn<O, 14>)                              \
    X(tag##15, fn<O, 15>)
#define QUARN_LADDER_CALLED(X, O)                                                                  \
    X(TextElement, TextElement<O>)                                                                 \
    X(TimeSwitch, Gated<O, TimeSwitch<O>>)                                                         \
    X(InternalMemory, InternalMemory<O>)                                                           \
    X(RungList, RungList<O>)                                                                       \
    X(FastCounter, Gated<O, FastCounter<O>>)

QUARN_THREADED_WALK(LadderWalk, QUARN_LADDER_INLINED, QUARN_LADDER_CALLED, SteadyOps)
#endif

SCodeTable Build()
{
    SCodeTable t;
    const SCodeTable& fbd = FbdCodes();
    for (unsigned c = 1; c <= 86; ++c) {
        t.checked[c] = fbd.checked[c];
        t.fast[c] = fbd.fast[c];
        t.len[c] = fbd.len[c];
        t.layout[c] = fbd.layout[c];
        t.quiet[c] = fbd.quiet[c];
    }
    t.Put(151, QUARN_HANDLER(AnalogueComparator), 22, "B0 W2 W6 W10 W14 P18:3");
    t.Put(152, QUARN_HANDLER(Counter), 22, "B0 B2 B4 B6 W8 W12 V16 P18:2");
    t.Put(153, QUARN_HANDLER(Timer), 44, "B0 B2 B4 W6 W10 W14 W18 W22 V26 C28 W32 V36 V38 P40:2");
    t.Put(154, QUARN_HANDLER(TextElement), 42, "B0 B2");
    t.Put(155, (Gated<Ops, TimeSwitch<Ops>>), ByValue<Gated<FastOps, TimeSwitch<FastOps>>>, 6, "B0");
    // The five bits of the memory are checked by the handler itself.
    t.Put(156, QUARN_HANDLER(InternalMemory), 20, "B8 V10 C12");
    t.Put(157, QUARN_HANDLER(CounterComparator), 22, "W0 W4 B8 W10 W14 P18:1");
    t.Put(158, QUARN_HANDLER(RungList), 4, "");
    t.Put(159, QUARN_HANDLER(RungEvaluation), 4, "");
    t.Put(161, QUARN_HANDLER(LadderDiscreteIn), 6, "B0 P2:1");
    t.Put(162, QUARN_HANDLER(ZKeyContact), 6, "B0 P2:1");
    t.Put(166, QUARN_HANDLER(OutputCoil), 20, "B0 B2 B4 B6 B8 V10 C12 P16:2");
    t.Put(167, fbd.checked[53], fbd.fast[53], 12, "B0");
    t.Put(168, fbd.checked[59], fbd.fast[59], 2, "B0");
    t.Put(173, (Gated<Ops, FastCounter<Ops>>), ByValue<Gated<FastOps, FastCounter<FastOps>>>, 26, "B2 B4 W6 W10 W14 C18 P22:5");
    for (unsigned c : {151, 152, 153, 155, 161, 162, 173})
        t.gate[c] = 1;
    for (unsigned c : {152, 153, 166})
        t.updates[c] = true;
    for (unsigned c : {156, 157})
        t.gate[c] = 9;
    for (unsigned c : {151, 152, 156, 157, 159, 161, 162, 166})
        t.quiet[c] = QuietAlways;
    t.quiet[153] = QuietTimer;
    t.quiet[155] = QuietTimeSwitch;
    t.quiet[167] = fbd.quiet[53];
    t.quiet[168] = fbd.quiet[59];
    t.quiet[173] = QuietFastCounter;
    t.settingForm[152] = ChooseForm<CounterForms, 18, 1, 0, 2>;
    t.settingForm[153] = ChooseForm<TimerForms, 40, 1, 1, 11>;
    t.settingForm[161] = ChooseForm<InputForms, 2, 0, 1, 16>;
    t.settingForm[166] = ChooseForm<OutputForms, 16, 1, 1, 16>;
    t.emit[152] = CounterCode;
    t.emit[153] = TimerCode;
    t.emit[159] = RungEvaluationCode;
    t.emit[161] = LadderDiscreteInCode;
    t.emit[166] = OutputCoilCode;
#if QUARN_THREADED_DISPATCH
    t.threaded = LadderWalk;
    t.threadedOutsideStart = true;
#endif
    return t;
}

const SCodeTable& TableOnce()
{
    static const SCodeTable t = Build();
    return t;
}

} // namespace

const SCodeTable& LadderCodes() { return TableOnce(); }
const uint8_t* LadderLengths() { return TableOnce().len; }

} // namespace quarn::sim::ladder
