// The stateless FBD function codes and the compiler's data moves, and the FBD
// code table.
#include "FbdBlocks.h"
#include "Ops.h"

namespace quarn::sim {

namespace {

// Rising edge of a bit input against its remembered value; the start cycle
// sees none.
bool Rising(bool now, bool before) { return now && !before && !StartCycle(); }

void Toggle(Ops& o) // 1
{
    bool out = o.B(4);
    const bool in = o.B(0);
    if (o.B(2))
        out = false;
    else if (Rising(in, o.V(6)))
        out = !out;
    o.SetV(6, in);
    o.SetB(4, out);
}

template <int Code>
void Gate(Ops& o) // 2, 21, 22, 25
{
    const bool a = o.B(0), b = o.B(2), c = o.B(4), d = o.B(6);
    bool r;
    if constexpr (Code == 2)
        r = a && b && c && d;
    else if constexpr (Code == 21)
        r = !(a && b && c && d);
    else if constexpr (Code == 25)
        r = a || b || c || d;
    else
        r = !(a || b || c || d);
    o.SetB(8, r);
}

void BoolTable(Ops& o) // 3
{
    const unsigned i = o.B(0) + 2u * o.B(2) + 4u * o.B(4) + 8u * o.B(6);
    const bool t = (o.Q(10, 0) >> i) & 1;
    o.SetB(8, o.P(10, 2) == 1 ? t : !t);
}

void Compare(Ops& o) // 4
{
    if (!o.B(0))
        return;
    const int a = o.W(2), b = o.W(6);
    const uint8_t op = o.P(12, 0);
    bool r;
    switch (op) {
    case 1: r = a == b; break;
    case 2: r = a < b; break;
    case 3: r = a > b; break;
    case 4: r = a != b; break;
    case 5: r = a <= b; break;
    case 6: r = a >= b; break;
    default: r = op != 0; break;
    }
    o.SetB(10, r);
}

void Gain(Ops& o) // 9
{
    if (!o.B(0))
        return;
    const int32_t num = static_cast<int16_t>(o.Q(10, 0));
    const int32_t den = static_cast<int16_t>(o.Q(10, 2));
    const int32_t offset = static_cast<int16_t>(o.Q(10, 4));
    const int32_t high = static_cast<int16_t>(o.Q(10, 6));
    const int32_t low = static_cast<int16_t>(o.Q(10, 8));
    // A zero divisor has no quotient: the output keeps its last value.
    if (den == 0)
        return;
    int32_t y = o.W(2) * num / den + offset;
    if (y > high)
        y = high;
    else if (y < low)
        y = low;
    o.SetW(6, y);
}

// Data moves: bit, word, internal bit, byte and long from immediates or
// operands, some behind a retain guard.
void MoveBitImm(Ops& o) { o.SetB(0, o.Imm8(2) != 0); }                    // 11, 41
void MoveWordImm(Ops& o) { o.SetW(0, o.Imm16(4)); }                       // 12, 63
void MoveIntBitImm(Ops& o) { o.SetV(0, o.Imm8(2) != 0); }                 // 13
void MoveByteImm(Ops& o) { o.SetC(0, o.Imm8(4)); }                        // 14
void MoveBitImmG(Ops& o) { if (o.Guard(2)) o.SetB(0, o.Imm8(6) != 0); }   // 15, 79
void MoveWordImmG(Ops& o) { if (o.Guard(4)) o.SetW(0, o.Imm16(8)); }      // 16, 64
void MoveIntBitImmG(Ops& o) { if (o.Guard(2)) o.SetV(0, o.Imm8(6) != 0); } // 17
void MoveByteImmG(Ops& o) { if (o.Guard(4)) o.SetC(0, o.Imm8(8)); }       // 18
void MoveBitToInt(Ops& o) { o.SetV(2, o.B(0)); }                          // 19
void MoveBitToIntG(Ops& o) { if (o.Guard(4)) o.SetV(2, o.B(0)); }         // 20
void MoveBit(Ops& o) { o.SetB(2, o.B(0)); }                               // 65
void MoveBitG(Ops& o) { if (o.Guard(4)) o.SetB(2, o.B(0)); }              // 66
void MoveWord(Ops& o) { o.SetW(4, o.W(0)); }                              // 67, 73
void MoveWordG(Ops& o) { if (o.Guard(8)) o.SetW(4, o.W(0)); }             // 68, 74
void MoveLongImm(Ops& o) { o.SetL(0, o.Imm32(4)); }                       // 69
void MoveLongImmG(Ops& o) { if (o.Guard(4)) o.SetL(0, o.Imm32(8)); }      // 70

void Not(Ops& o) { o.SetB(2, !o.B(0)); } // 23

void EdgePulse(Ops& o) // 26
{
    const bool in = o.B(0);
    const uint8_t mode = o.P(6, 0);
    bool pulse = false;
    if (!StartCycle() && in != o.V(4))
        pulse = in ? mode != 3 : mode != 2;
    o.SetB(2, pulse);
    o.SetV(4, in);
}

void Trigger(Ops& o) // 27
{
    if (!o.B(0))
        return;
    const int x = o.W(2), t1 = o.W(6), t2 = o.W(10);
    bool out = o.B(14);
    if (t1 < t2) {
        if (x >= t2)
            out = true;
        else if (x <= t1)
            out = false;
    } else if (t1 > t2) {
        if (x <= t2)
            out = true;
        else if (x >= t1)
            out = false;
    } else {
        out = x == t1;
    }
    o.SetB(14, out);
}

void SetReset(Ops& o) // 28
{
    const bool s = o.B(0), r = o.B(2);
    if (s || r)
        o.SetB(4, o.P(6, 0) == 1 ? s : !r);
}

void Xor(Ops& o) { o.SetB(4, o.B(0) != o.B(2)); } // 31

void Zone(Ops& o) // 32
{
    if (!o.B(0))
        return;
    const int x = o.W(2);
    const bool inside = o.W(6) <= x && x <= o.W(10);
    o.SetB(14, o.P(16, 0) == 1 ? inside : !inside);
}

uint8_t AnalogueByte(uint8_t channel) { return channel <= 11 ? AnaIn[channel] : 0; }

void AnalogueIn(Ops& o) { o.SetW(0, AnalogueByte(o.P(4, 0))); } // 33

void FilteredAnalogue(Ops& o) // 34
{
    const uint8_t n = AnalogueByte(o.P(8, 0));
    if (StartCycle()) {
        o.SetW(0, n);
        return;
    }
    const uint8_t p = static_cast<uint8_t>(o.W(0));
    const unsigned c = o.P(8, 1);
    const uint8_t v = p < n ? static_cast<uint8_t>(n - (((n - p) * c) >> 8))
                            : static_cast<uint8_t>(n + (((p - n) * c) >> 8));
    o.SetW(0, v);
}

void DiscreteIn(Ops& o) // 35
{
    bool v;
    if (DiscreteInputBit(static_cast<uint8_t>(o.P(2, 0) - 1), v))
        o.SetB(0, v);
}

void DiscreteOut(Ops& o) // 38
{
    const uint8_t k = static_cast<uint8_t>(o.P(2, 0) - 1);
    const bool v = o.B(0);
    auto put = [v](uint8_t* mem, unsigned bit) { PutBitAt(mem, bit, v); };
    const unsigned j = k & 15;
    if (k < 32) {
        if (j < 8)
            put(IS143_Out_1_8, j);
        else
            put(IS143_Out_9_A, j - 8);
    } else if ((k & 0xE0) == 0x60) {
        put(IS173_XcOut, j); // bits 8-15 fall in the variable's second byte
    }
}

void Const1(Ops& o) { o.SetB(0, true); }  // 39
void Const0(Ops& o) { o.SetB(0, false); } // 40
void StepOver(Ops&) {}                    // 37 (no simulation), 49

void SfcResetInitial(Ops& o) // 42
{
    const bool r = o.B(0), t = o.B(2), a1 = o.B(4), a2 = o.B(6), x = o.B(8);
    bool nx, fired, resetOut;
    if (r) {
        nx = true; fired = false; resetOut = true;
    } else {
        fired = t && (a1 || a2 || x);
        nx = a1 || a2 || (!t && x);
        resetOut = false;
    }
    o.SetB(8, nx);
    o.SetB(10, fired);
    o.SetB(12, resetOut);
}

template <bool ResetSets>
void SfcStep(Ops& o) // 43, 44
{
    const bool t = o.B(0), a1 = o.B(2), a2 = o.B(4), r = o.B(6), x = o.B(8);
    bool nx, fired;
    if (r) {
        nx = ResetSets; fired = false;
    } else {
        fired = t && (a1 || a2 || x);
        nx = a1 || a2 || (!t && x);
    }
    o.SetB(8, nx);
    o.SetB(10, fired);
}

void SfcOrDivergence(Ops& o) // 45
{
    const bool t1 = o.B(0), t2 = o.B(2), a1 = o.B(4), a2 = o.B(6), r = o.B(8), x = o.B(10);
    bool nx = false, f1 = false, f2 = false;
    if (!r) {
        const bool active = a1 || a2 || x;
        f1 = t1 && active;
        f2 = t2 && active;
        nx = a1 || a2 || (!t1 && !t2 && x);
    }
    o.SetB(10, nx);
    o.SetB(12, f1);
    o.SetB(14, f2);
}

void SfcOrConvergence(Ops& o) { o.SetB(8, o.B(0) || o.B(2) || o.B(4) || o.B(6)); } // 46

void SfcAndDivergence(Ops& o) // 47
{
    const bool v = o.B(0) || o.B(2);
    o.SetB(4, v);
    o.SetB(6, v);
}

void SfcAndConvergence(Ops& o) // 48
{
    const bool t = o.B(0);
    bool b1 = o.B(2) || o.B(4) || o.V(18);
    bool b2 = o.B(6) || o.B(8) || o.V(20);
    bool out = false;
    if (o.B(10)) {
        b1 = b2 = false;
    } else if (b1 && b2 && t) {
        out = true;
        b1 = b2 = false;
    }
    o.SetB(12, b1);
    o.SetB(14, b2);
    o.SetB(16, out);
    o.SetV(18, b1);
    o.SetV(20, b2);
}

void SecondClock(Ops& o) // 50
{
    const uint16_t base = CycleBase();
    const uint8_t c = static_cast<uint8_t>(o.C(2) + (base == 0 ? 1 : base));
    if (c <= 50) {
        o.SetC(2, c);
    } else {
        o.SetC(2, c - 50);
        o.SetB(0, !o.B(0));
    }
}

template <uint8_t KeyBit>
void FrontKey(Ops& o) // 51, 52, 54, 55, 56, 57
{
    const uint8_t key = IS147_Touche[0];
    o.SetB(0, (key & KeyBit) != 0 && EtatTouchesZ[0] == 1 && (key & 0x01) == 0);
}

void Backlight(Ops& o) { IS204_Backlight[0] |= o.B(0) ? 1 : 0; } // 53

void Mux(Ops& o) { o.SetW(10, o.B(0) ? o.W(6) : o.W(2)); } // 58

void SummerTime(Ops& o) { o.SetB(0, IS133_EteHiver[0] == 1); } // 59

void ExtWordIn(Ops& o) // 60
{
    const uint8_t k = o.P(4, 0);
    if ((k & 0xE0) != 0x40)
        return;
    const int n = k & 15;
    // Bytes outside the input image read as 0.
    auto at = [](int i) -> int { return i >= 0 && i < int(sizeof IS136_XdIn) ? IS136_XdIn[i] : 0; };
    o.SetW(0, at(2 * n - 1) * 256 + at(2 * n));
}

void ExtWordOut(Ops& o) // 61
{
    const uint8_t k = o.P(4, 0);
    if ((k & 0xE0) != 0x40)
        return;
    const unsigned n = k & 15;
    const uint16_t w = static_cast<uint16_t>(o.W(0));
    IS171_XdOut[2 * n] = static_cast<uint8_t>(w >> 8);
    IS171_XdOut[2 * n + 1] = static_cast<uint8_t>(w);
}

void ModuleState(Ops& o) // 62
{
    const uint16_t e = Etat();
    o.SetB(0, e & kEtatWarning);
    o.SetB(2, e & kEtatForcing);
    o.SetB(4, e & kEtatBit6);
    o.SetB(6, StartCycle() && !(e & kEtatRetained));
    o.SetB(8, StartCycle() && (e & kEtatRetained));
    o.SetB(10, !o.B(10));
    o.SetW(12, IS175_Erreur[0] & 0x3F);
}

void AddSub(Ops& o) // 80
{
    if (o.B(0)) {
        o.SetW(16, 0);
        o.SetB(14, true);
        return;
    }
    const int32_t r = int32_t{o.W(6)} + o.W(2) - o.W(10);
    o.SetW(16, r);
    o.SetB(14, r < -32768 || r > 32767);
}

void MulDiv(Ops& o) // 81
{
    const int32_t d = o.W(10);
    if (o.B(0) || d == 0) {
        o.SetW(16, 0);
        o.SetB(14, true);
        return;
    }
    const int32_t r = int32_t{o.W(6)} * o.W(2) / d;
    o.SetW(16, r);
    o.SetB(14, r < -32768 || r > 32767);
}

void WordToBits(Ops& o) // 85
{
    const uint16_t w = static_cast<uint16_t>(o.W(0));
    for (unsigned k = 0; k < 16; ++k)
        o.SetB(4 + 2 * k, (w >> k) & 1);
}

void BitsToWord(Ops& o) // 86
{
    unsigned w = 0;
    for (unsigned k = 0; k < 16; ++k)
        w |= unsigned{o.B(2 * k)} << k;
    o.SetW(32, static_cast<int32_t>(static_cast<int16_t>(w)));
}

struct Tables {
    Handler h[256] = {};
    uint8_t len[256] = {};
    constexpr void Put(int code, Handler fn, uint8_t n) { h[code] = fn; len[code] = n; }
};

constexpr Tables Build()
{
    Tables t;
    t.Put(1, Toggle, 8);
    t.Put(2, Gate<2>, 10);
    t.Put(21, Gate<21>, 10);
    t.Put(22, Gate<22>, 10);
    t.Put(25, Gate<25>, 10);
    t.Put(3, BoolTable, 14);
    t.Put(4, Compare, 16);
    t.Put(5, PresetCounter, 32);
    t.Put(6, OnOffDelay, 32);
    t.Put(7, Display, 12);
    t.Put(8, Flicker, 44);
    t.Put(9, Gain, 14);
    t.Put(10, HourMeter, 36);
    t.Put(11, MoveBitImm, 3);
    t.Put(41, MoveBitImm, 3);
    t.Put(12, MoveWordImm, 6);
    t.Put(63, MoveWordImm, 6);
    t.Put(13, MoveIntBitImm, 3);
    t.Put(14, MoveByteImm, 5);
    t.Put(15, MoveBitImmG, 7);
    t.Put(79, MoveBitImmG, 7);
    t.Put(16, MoveWordImmG, 10);
    t.Put(64, MoveWordImmG, 10);
    t.Put(17, MoveIntBitImmG, 7);
    t.Put(18, MoveByteImmG, 9);
    t.Put(19, MoveBitToInt, 4);
    t.Put(20, MoveBitToIntG, 8);
    t.Put(23, Not, 4);
    t.Put(24, OneShot, 24);
    t.Put(26, EdgePulse, 10);
    t.Put(27, Trigger, 16);
    t.Put(28, SetReset, 10);
    t.Put(29, TimeSwitch, 6);
    t.Put(30, UpDownCounter, 26);
    t.Put(31, Xor, 6);
    t.Put(32, Zone, 20);
    t.Put(33, AnalogueIn, 8);
    t.Put(34, FilteredAnalogue, 12);
    t.Put(35, DiscreteIn, 6);
    t.Put(36, FilteredDiscreteIn, 10);
    t.Put(37, StepOver, 8);
    t.Put(38, DiscreteOut, 6);
    t.Put(39, Const1, 2);
    t.Put(40, Const0, 2);
    t.Put(42, SfcResetInitial, 14);
    t.Put(43, SfcStep<true>, 12);
    t.Put(44, SfcStep<false>, 12);
    t.Put(45, SfcOrDivergence, 16);
    t.Put(46, SfcOrConvergence, 10);
    t.Put(47, SfcAndDivergence, 8);
    t.Put(48, SfcAndConvergence, 22);
    t.Put(49, StepOver, 4);
    t.Put(50, SecondClock, 6);
    t.Put(51, FrontKey<0x20>, 2);
    t.Put(52, FrontKey<0x04>, 2);
    t.Put(53, Backlight, 12);
    t.Put(54, FrontKey<0x01>, 2);
    t.Put(55, FrontKey<0x02>, 2);
    t.Put(56, FrontKey<0x08>, 2);
    t.Put(57, FrontKey<0x10>, 2);
    t.Put(58, Mux, 14);
    t.Put(59, SummerTime, 2);
    t.Put(60, ExtWordIn, 8);
    t.Put(61, ExtWordOut, 8);
    t.Put(62, ModuleState, 16);
    t.Put(65, MoveBit, 4);
    t.Put(66, MoveBitG, 8);
    t.Put(67, MoveWord, 8);
    t.Put(73, MoveWord, 8);
    t.Put(68, MoveWordG, 12);
    t.Put(74, MoveWordG, 12);
    t.Put(69, MoveLongImm, 8);
    t.Put(70, MoveLongImmG, 12);
    t.Put(80, AddSub, 20);
    t.Put(81, MulDiv, 20);
    t.Put(82, Cam, 34);
    t.Put(83, Archive, 48);
    t.Put(84, FastCounter, 26);
    t.Put(85, WordToBits, 36);
    t.Put(86, BitsToWord, 36);
    return t;
}

constexpr Tables kTables = Build();

} // namespace

bool DiscreteInputBit(uint8_t k, bool& value)
{
    const unsigned j = k & 15;
    if (k < 32) {
        // Inputs 9-16 are the eight bits of the second input byte.
        value = j < 8 ? (IS135_In_1_8[0] >> j) & 1 : (IS135_In_9_G[0] >> (j - 8)) & 1;
        return true;
    }
    if ((k & 0xE0) == 0x60) {
        value = BitAt(IS172_XcIn, j);
        return true;
    }
    return false;
}

const Handler* FbdHandlers() { return kTables.h; }
const uint8_t* FbdLengths() { return kTables.len; }

} // namespace quarn::sim
