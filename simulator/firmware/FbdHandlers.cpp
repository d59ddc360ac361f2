// The stateless FBD function codes and the compiler's data moves, and the FBD
// code table.
#include "FbdBlocks.h"
#include "FbdStateful.h"
#include "Ops.h"
#include "Threaded.h"

namespace quarn::sim {

namespace {

// A set reset bit wins over the input and forces the output off. The input is stored in V6 on both
// paths, so an input that stays high through a reset is compared with itself once the reset goes,
// and the output stays off until the input changes again.
template <class O>
void Toggle(O& o) // 1
{
    bool out = o.B(4);
    const bool in = o.B(0);
    if (o.B(2))
        out = false;
    else if (Edge(in, o.V(6)))
        out = !out;
    o.SetV(6, in);
    o.SetB(4, out);
}

// Code is a compile-time choice, so each instance holds one operation: 2 is AND, 21 NAND, 25 OR.
// The last branch takes whatever is left, which is 22 (NOR) here; a new code needs a branch of its
// own or it would act as NOR.
template <int Code, class O>
void Gate(O& o) // 2, 21, 22, 25
{
    // All four inputs are read before the output is written, so an entry that names the same bit
    // as an input and as the output still works from the old value.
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

template <class O>
void BoolTable(O& o) // 3
{
    // The inputs form an index from 0 to 15, with B0 as the lowest bit. With B0 and B4 set, i is 1
    // + 4 = 5 and bit 5 of the table is picked; a table of 0x0020 then gives t = 1.
    const unsigned i = o.B(0) + 2u * o.B(2) + 4u * o.B(4) + 8u * o.B(6);
    const bool t = (o.Q(10, 0) >> i) & 1;
    // A parameter byte of 1 passes the table bit on as it is, and any other value inverts it.
    o.SetB(8, o.P(10, 2) == 1 ? t : !t);
}

template <class O>
void Compare(O& o) // 4
{
    // A disabled comparison leaves its output as it was, rather than clearing it.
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
    // An operator outside 1-6 compares nothing: 0 gives a false output, and 7 or more a true one.
    default: r = op != 0; break;
    }
    o.SetB(10, r);
}

template <class O>
void Gain(O& o) // 9
{
    // While B0 is clear the output word keeps its last value, as it does for a zero divisor.
    if (!o.B(0))
        return;
    // The five parameters are words laid one after another from offset 10, two bytes apart. The
    // casts give them their sign back, so negative gains, offsets and limits work.
    const int32_t num = static_cast<int16_t>(o.Q(10, 0));
    const int32_t den = static_cast<int16_t>(o.Q(10, 2));
    const int32_t offset = static_cast<int16_t>(o.Q(10, 4));
    const int32_t high = static_cast<int16_t>(o.Q(10, 6));
    const int32_t low = static_cast<int16_t>(o.Q(10, 8));
    // A zero divisor has no quotient: the output keeps its last value.
    if (den == 0)
        return;
    // The product is formed in 32 bits before the division, so it cannot overflow: two 16-bit
    // factors give at most 2^30 in magnitude. The division drops the fraction towards zero: 5 * 3
    // / 2 + 10 is 7 + 10 = 17, and an input of -5 gives -7 + 10 = 3.
    int32_t y = o.W(2) * num / den + offset;
    // The upper limit is tested first and thus wins where the limits are crossed: with high 10 and
    // low 20, a result of 15 becomes 10, while a result of 5 becomes 20.
    if (y > high)
        y = high;
    else if (y < low)
        y = low;
    o.SetW(6, y);
}

// Data moves: bit, word, internal bit, byte and long from immediates or
// operands, some behind a retain guard.
template <class O>
void MoveBitImm(O& o) { o.SetB(0, o.Imm8(2) != 0); }                    // 11, 41
// The immediate follows the destination operand, whose slot is two bytes for a bit and four for a
// word, byte or long. That is why it stands at 2 in the bit moves and at 4 in the others.
template <class O>
void MoveWordImm(O& o) { o.SetW(0, o.Imm16(4)); }                       // 12, 63
template <class O>
void MoveIntBitImm(O& o) { o.SetV(0, o.Imm8(2) != 0); }                 // 13
template <class O>
void MoveByteImm(O& o) { o.SetC(0, o.Imm8(4)); }                        // 14
// The guard slot takes four bytes between destination and immediate, which moves the immediate
// from 2 to 6 here and from 4 to 8 in the word, byte and long forms. When Guard answers false, the
// destination is not written and keeps its value.
template <class O>
void MoveBitImmG(O& o) { if (o.Guard(2)) o.SetB(0, o.Imm8(6) != 0); }   // 15, 79
template <class O>
void MoveWordImmG(O& o) { if (o.Guard(4)) o.SetW(0, o.Imm16(8)); }      // 16, 64
template <class O>
void MoveIntBitImmG(O& o) { if (o.Guard(2)) o.SetV(0, o.Imm8(6) != 0); } // 17
template <class O>
void MoveByteImmG(O& o) { if (o.Guard(4)) o.SetC(0, o.Imm8(8)); }       // 18
template <class O>
void MoveBitToInt(O& o) { o.SetV(2, o.B(0)); }                          // 19
// With no immediate in the entry, the guard comes after both operands: at 4 for bits and at 8 for
// words.
template <class O>
void MoveBitToIntG(O& o) { if (o.Guard(4)) o.SetV(2, o.B(0)); }         // 20
template <class O>
void MoveBit(O& o) { o.SetB(2, o.B(0)); }                               // 65
template <class O>
void MoveBitG(O& o) { if (o.Guard(4)) o.SetB(2, o.B(0)); }              // 66
template <class O>
void MoveWord(O& o) { o.SetW(4, o.W(0)); }                              // 67, 73
template <class O>
void MoveWordG(O& o) { if (o.Guard(8)) o.SetW(4, o.W(0)); }             // 68, 74
template <class O>
void MoveLongImm(O& o) { o.SetL(0, o.Imm32(4)); }                       // 69
template <class O>
void MoveLongImmG(O& o) { if (o.Guard(4)) o.SetL(0, o.Imm32(8)); }      // 70

template <class O>
void Not(O& o) { o.SetB(2, !o.B(0)); } // 23

// The pulse lasts one pass, because V4 takes the input at the end and the next pass sees no
// difference unless the input changes again.
template <class O>
void EdgePulse(O& o) // 26
{
    const bool in = o.B(0);
    const uint8_t mode = o.P(6, 0);
    bool pulse = false;
    // Mode 2 lets only rising edges through, mode 3 only falling ones, and other values both. In a
    // start cycle no pulse is given, but V4 is still loaded below, so the first ordinary pass
    // compares with a real input state.
    if (!StartCycle() && in != o.V(4))
        pulse = in ? mode != 3 : mode != 2;
    o.SetB(2, pulse);
    o.SetV(4, in);
}

// A threshold switch with hysteresis, whose direction follows from the order of the two
// thresholds. While B0 is clear the output is kept.
template <class O>
void Trigger(O& o) // 27
{
    if (!o.B(0))
        return;
    const int x = o.W(2), t1 = o.W(6), t2 = o.W(10);
    // The old output is the starting value, so an input between the thresholds changes nothing.
    // With t1 = 10 and t2 = 20 the output goes on at 20, stays on at 15 and goes off at 10.
    bool out = o.B(14);
    if (t1 < t2) {
        if (x >= t2)
            out = true;
        else if (x <= t1)
            out = false;
    } else if (t1 > t2) {
        // With the thresholds the other way round the sense is inverted: for t1 = 20 and t2 = 10
        // the output goes on at 10 or below and off at 20 or above.
        if (x <= t2)
            out = true;
        else if (x >= t1)
            out = false;
    } else {
        // Equal thresholds leave no band to hold the state in, so the output is simply true while
        // the input equals that value.
        out = x == t1;
    }
    o.SetB(14, out);
}

template <class O>
void SetReset(O& o) // 28
{
    const bool s = o.B(0), r = o.B(2);
    // With neither input set the output is not written and so holds its state. The parameter
    // matters only when both are set: 1 lets set win (the output becomes s), and any other value
    // lets reset win (the output becomes !r). With a single input set both forms agree.
    if (s || r)
        o.SetB(4, o.P(6, 0) == 1 ? s : !r);
}

template <class O>
void Xor(O& o) { o.SetB(4, o.B(0) != o.B(2)); } // 31

template <class O>
void Zone(O& o) // 32
{
    if (!o.B(0))
        return;
    const int x = o.W(2);
    // Both bounds belong to the zone. If W6 is greater than W10 no value lies inside, and the
    // output is then constant: 0 when the parameter is 1, and 1 otherwise.
    const bool inside = o.W(6) <= x && x <= o.W(10);
    o.SetB(14, o.P(16, 0) == 1 ? inside : !inside);
}

// Channels 0-11 match the twelve bytes that ColdStart clears in AnaIn. A higher number in the list
// reads as 0 instead of reaching past them.
uint8_t AnalogueByte(uint8_t channel) { return channel <= 11 ? AnaIn[channel] : 0; }

template <class O>
void AnalogueIn(O& o) { o.SetW(0, AnalogueByte(o.P(4, 0))); } // 33

template <class O>
void FilteredAnalogue(O& o) // 34
{
    const uint8_t n = AnalogueByte(o.P(8, 0));
    // There is no earlier value to smooth from in a start cycle, so the output takes the raw input
    // and the filter starts from there.
    if (StartCycle()) {
        o.SetW(0, n);
        return;
    }
    // The filter has no state of its own: its previous value is the low byte of the output word,
    // so anything else that writes this word also moves the filter.
    const uint8_t p = static_cast<uint8_t>(o.W(0));
    const unsigned c = o.P(8, 1);
    // The new value is the input less c/256 of the remaining distance: from p = 100 to n = 200
    // with c = 128, 100 * 128 >> 8 is 50, which gives 150, then 175 in the next pass. Each branch
    // works on a difference that is not negative, so the shift rounds towards the input from
    // either side. As c is at most 255, a distance of 1 shrinks to 0 and a steady input is reached
    // exactly.
    const uint8_t v = p < n ? static_cast<uint8_t>(n - (((n - p) * c) >> 8))
                            : static_cast<uint8_t>(n + (((p - n) * c) >> 8));
    o.SetW(0, v);
}

template <class O>
void DiscreteIn(O& o) // 35
{
    bool v;
    // The list counts inputs from 1. A number of 0 wraps to 255, which names no input. For such a
    // number v is not set and the output bit keeps its value.
    if (DiscreteInputBit(static_cast<uint8_t>(o.P(2, 0) - 1), v))
        o.SetB(0, v);
}

template <class O>
void DiscreteOut(O& o) // 38
{
    // Numbering as for the inputs: the list counts from 1, and a 0 wraps to 255, which falls in
    // neither range below, so nothing is written.
    const uint8_t k = static_cast<uint8_t>(o.P(2, 0) - 1);
    const bool v = o.B(0);
    auto put = [v](uint8_t* mem, unsigned bit) { PutBitAt(mem, bit, v); };
    // Bit 4 of k is ignored, so numbers 17-32 reach the same outputs as 1-16. Number 10 gives k =
    // 9 and j = 9, which is bit 1 of IS143_Out_9_A.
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

template <class O>
void Const1(O& o) { o.SetB(0, true); }  // 39
template <class O>
void Const0(O& o) { o.SetB(0, false); } // 40
// The entry has no effect, but its code still needs a handler and a length (8 or 4 bytes), so that
// the walk can go on to the next entry.
template <class O> void StepOver(O&) {}                    // 37 (no simulation), 49

template <class O>
void SfcResetInitial(O& o) // 42
{
    // The step's own state B8 is both input and output. All operands are read first, so the new
    // state and the fired bit both come from the state before this pass.
    const bool r = o.B(0), t = o.B(2), a1 = o.B(4), a2 = o.B(6), x = o.B(8);
    bool nx, fired, resetOut;
    if (r) {
        nx = true; fired = false; resetOut = true;
    } else {
        // The transition fires if the step was active or is being activated in this very pass. An
        // activation also outranks leaving: with t and a1 both set, the step fires and is still
        // active afterwards, while with t and x alone it fires and goes inactive.
        fired = t && (a1 || a2 || x);
        nx = a1 || a2 || (!t && x);
        resetOut = false;
    }
    o.SetB(8, nx);
    o.SetB(10, fired);
    o.SetB(12, resetOut);
}

// The same step logic as SfcResetInitial, without the reset output. ResetSets is the state the
// step takes under reset: active for code 43, inactive for code 44.
template <bool ResetSets, class O>
void SfcStep(O& o) // 43, 44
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

template <class O>
void SfcOrDivergence(O& o) // 45
{
    const bool t1 = o.B(0), t2 = o.B(2), a1 = o.B(4), a2 = o.B(6), r = o.B(8), x = o.B(10);
    bool nx = false, f1 = false, f2 = false;
    // Under reset the three results keep their false initial values, so the step goes inactive and
    // neither branch fires.
    if (!r) {
        const bool active = a1 || a2 || x;
        // The branches are not exclusive: if both transitions are true in the same pass, both
        // fire. Either one is enough to end the step, unless an activation arrives in the same
        // pass.
        f1 = t1 && active;
        f2 = t2 && active;
        nx = a1 || a2 || (!t1 && !t2 && x);
    }
    o.SetB(10, nx);
    o.SetB(12, f1);
    o.SetB(14, f2);
}

template <class O>
void SfcOrConvergence(O& o) { o.SetB(8, o.B(0) || o.B(2) || o.B(4) || o.B(6)); } // 46

template <class O>
void SfcAndDivergence(O& o) // 47
{
    const bool v = o.B(0) || o.B(2);
    o.SetB(4, v);
    o.SetB(6, v);
}

// Waits until both branches have arrived and then passes one pulse on. An arrival is remembered in
// V18 or V20, so the two need not come in the same pass: B2 may pulse now and B6 many passes
// later.
template <class O>
void SfcAndConvergence(O& o) // 48
{
    const bool t = o.B(0);
    bool b1 = o.B(2) || o.B(4) || o.V(18);
    bool b2 = o.B(6) || o.B(8) || o.V(20);
    bool out = false;
    // Reset comes first and drops both remembered arrivals without a pulse. Otherwise the pulse
    // needs both arrivals and the transition, and it uses them up, so the next pass starts with
    // none.
    if (o.B(10)) {
        b1 = b2 = false;
    } else if (b1 && b2 && t) {
        out = true;
        b1 = b2 = false;
    }
    // B12 and B14 show which branches are still waiting, while V18 and V20 carry the same values
    // to the next pass. Both pairs are written after the decision, so a branch that has just been
    // used up already shows as 0.
    o.SetB(12, b1);
    o.SetB(14, b2);
    o.SetB(16, out);
    o.SetV(18, b1);
    o.SetV(20, b2);
}

template <class O>
void SecondClock(O& o) // 50
{
    const uint16_t base = CycleBase();
    // A cycle base of 0 counts as 1, so the counter still advances and the output keeps changing.
    const uint8_t c = static_cast<uint8_t>(o.C(2) + (base == 0 ? 1 : base));
    if (c <= 50) {
        o.SetC(2, c);
    } else {
        // The excess over 50 is carried on, so the average period holds when the base does not
        // divide 50. A count of exactly 50 does not switch yet: with base 10 from 0 the counter
        // runs 10, 20, 30, 40, 50, then 60 switches the output and leaves 10.
        o.SetC(2, c - 50);
        o.SetB(0, !o.B(0));
    }
}

template <uint8_t KeyBit, class O>
void FrontKey(O& o) // 51, 52, 54, 55, 56, 57
{
    // ESC held keeps the other keys from the program; the ESC block itself
    // reads 1 while ESC is held.
    const uint8_t key = IS147_Touche[0];
    // With a key byte of 0x21 the 0x20 block reads 0, because the ESC bit 0x01 is held too, and
    // the ESC block reads 1. The check of EtatTouchesZ applies to all the keys, ESC included.
    const bool escLibre = KeyBit == 0x01 || (key & 0x01) == 0;
    o.SetB(0, (key & KeyBit) != 0 && EtatTouchesZ[0] == 1 && escLibre);
}

// The request is only added, so several of these blocks can share the backlight: one with its
// input clear does not cancel another's request.
template <class O>
void Backlight(O& o) { IS204_Backlight[0] |= o.B(0) ? 1 : 0; } // 53

template <class O>
void Mux(O& o) { o.SetW(10, o.B(0) ? o.W(6) : o.W(2)); } // 58

// Only the value 1 reads as summer; the 2 and 3 that Entry.cpp also uses give 0.
template <class O>
void SummerTime(O& o) { o.SetB(0, IS133_EteHiver[0] == 1); } // 59

template <class O>
void ExtWordIn(O& o) // 60
{
    const uint8_t k = o.P(4, 0);
    // Only numbers 0x40-0x5F name an external word, and for others the output keeps its value. Bit
    // 4 is ignored, so 0x50 names the same word as 0x40.
    if ((k & 0xE0) != 0x40)
        return;
    const int n = k & 15;
    // Bytes outside the input image read as 0.
    auto at = [](int i) -> int { return i >= 0 && i < int(sizeof IS136_XdIn) ? IS136_XdIn[i] : 0; };
    // The high byte comes first: k = 0x42 gives n = 2 and takes bytes 3 and 4. For n = 0 the high
    // byte's index is -1, which is why the lookup takes a signed index.
    o.SetW(0, at(2 * n - 1) * 256 + at(2 * n));
}

template <class O>
void ExtWordOut(O& o) // 61
{
    const uint8_t k = o.P(4, 0);
    if ((k & 0xE0) != 0x40)
        return;
    const unsigned n = k & 15;
    // The unsigned copy keeps the sign out of the shift: -2 is 0xFFFE and goes out as 0xFF, then
    // 0xFE. With k = 0x42 these land in bytes 4 and 5.
    const uint16_t w = static_cast<uint16_t>(o.W(0));
    IS171_XdOut[2 * n] = static_cast<uint8_t>(w >> 8);
    IS171_XdOut[2 * n + 1] = static_cast<uint8_t>(w);
}

template <class O>
void ModuleState(O& o) // 62
{
    const uint16_t e = Etat();
    o.SetB(0, e & kEtatWarning);
    o.SetB(2, e & kEtatForcing);
    o.SetB(4, e & kEtatBit6);
    // This bit and the next split the start cycles by the retained flag: exactly one of them is
    // set in a start cycle, and neither outside one.
    o.SetB(6, StartCycle() && !(e & kEtatRetained));
    o.SetB(8, StartCycle() && (e & kEtatRetained));
    // The bit inverts itself in each pass that runs this block, so a pass never repeats the one
    // before; this is why code 62 gets no quiet rule in Build.
    o.SetB(10, !o.B(10));
    o.SetW(12, IS175_Erreur[0] & 0x3F);
}

template <class O>
void AddSub(O& o) // 80
{
    // A set B0 blocks the calculation, and the block reports that as it does an overflow: result 0
    // with the error bit B14 set.
    if (o.B(0)) {
        o.SetW(16, 0);
        o.SetB(14, true);
        return;
    }
    // The sum is formed in 32 bits so that an overflow of the word can be seen: 30000 + 10000 - 0
    // gives 40000, above 32767, and sets B14. An intermediate excess does no harm: with 10000
    // subtracted the result is 30000 and B14 stays clear.
    const int32_t r = int32_t{o.W(6)} + o.W(2) - o.W(10);
    o.SetW(16, r);
    o.SetB(14, r < -32768 || r > 32767);
}

template <class O>
void MulDiv(O& o) // 81
{
    const int32_t d = o.W(10);
    // A zero divisor is caught before the division and reported just like a blocked block: result
    // 0, error bit set.
    if (o.B(0) || d == 0) {
        o.SetW(16, 0);
        o.SetB(14, true);
        return;
    }
    // Multiplying first in 32 bits keeps the precision, and the product may exceed a word as long
    // as the quotient fits: 300 * 200 / 100 is 600, although 60000 is more than 32767. The
    // fraction is dropped towards zero.
    const int32_t r = int32_t{o.W(6)} * o.W(2) / d;
    o.SetW(16, r);
    o.SetB(14, r < -32768 || r > 32767);
}

template <class O>
void WordToBits(O& o) // 85
{
    // The word is read once before the loop, so writing the bits cannot change what is still to be
    // split. Its slot is four bytes long, so bit k goes to the operand at 4 + 2k: bit 0 at 4, bit
    // 15 at 34.
    const uint16_t w = static_cast<uint16_t>(o.W(0));
    for (unsigned k = 0; k < 16; ++k)
        o.SetB(4 + 2 * k, (w >> k) & 1);
}

template <class O>
void BitsToWord(O& o) // 86
{
    unsigned w = 0;
    for (unsigned k = 0; k < 16; ++k)
        w |= unsigned{o.B(2 * k)} << k;
    // The cast to 16 bits makes bit 15 the sign: with bits 0 and 15 set, w is 0x8001 and the word
    // becomes -32767.
    o.SetW(32, static_cast<int32_t>(static_cast<int16_t>(w)));
}

#if QUARN_THREADED_DISPATCH
// The threaded walk of the FBD codes (and of the ladder codes that share
// their handlers), every handler inlined. The display and the time switch
// resolve addresses of their own, which may fault.
#define QUARN_FBD_INLINED(X, O)                                                                    \
    X(Toggle, Toggle<FastOps>)                                                                     \
    X(And, Gate<2, FastOps>)                                                                       \
    X(Nand, Gate<21, FastOps>)                                                                     \
    X(Nor, Gate<22, FastOps>)                                                                      \
    X(Or, Gate<25, FastOps>)                                                                       \
    X(BoolTable, BoolTable<FastOps>)                                                               \
    X(Compare, Compare<FastOps>)                                                                   \
    X(Gain, Gain<FastOps>)                                                                         \
    X(MoveBitImm, MoveBitImm<FastOps>)                                                             \
    X(MoveWordImm, MoveWordImm<FastOps>)                                                           \
    X(MoveIntBitImm, MoveIntBitImm<FastOps>)                                                       \
    X(MoveByteImm, MoveByteImm<FastOps>)                                                           \
    X(MoveBitImmG, MoveBitImmG<FastOps>)                                                           \
    X(MoveWordImmG, MoveWordImmG<FastOps>)                                                         \
    X(MoveIntBitImmG, MoveIntBitImmG<FastOps>)                                                     \
    X(MoveByteImmG, MoveByteImmG<FastOps>)                                                         \
    X(MoveBitToInt, MoveBitToInt<FastOps>)                                                         \
    X(MoveBitToIntG, MoveBitToIntG<FastOps>)                                                       \
    X(Not, Not<FastOps>)                                                                           \
    X(EdgePulse, EdgePulse<FastOps>)                                                               \
    X(Trigger, Trigger<FastOps>)                                                                   \
    X(SetReset, SetReset<FastOps>)                                                                 \
    X(Xor, Xor<FastOps>)                                                                           \
    X(Zone, Zone<FastOps>)                                                                         \
    X(AnalogueIn, AnalogueIn<FastOps>)                                                             \
    X(FilteredAnalogue, FilteredAnalogue<FastOps>)                                                 \
    X(DiscreteIn, DiscreteIn<FastOps>)                                                             \
    X(StepOver, StepOver<FastOps>)                                                                 \
    X(DiscreteOut, DiscreteOut<FastOps>)                                                           \
    X(Const1, Const1<FastOps>)                                                                     \
    X(Const0, Const0<FastOps>)                                                                     \
    X(SfcResetInitial, SfcResetInitial<FastOps>)                                                   \
    X(SfcStepSet, SfcStep<true, FastOps>)                                                          \
    X(SfcStep, SfcStep<false, FastOps>)                                                            \
    X(SfcOrDivergence, SfcOrDivergence<FastOps>)                                                   \
    X(SfcOrConvergence, SfcOrConvergence<FastOps>)                                                 \
    X(SfcAndDivergence, SfcAndDivergence<FastOps>)                                                 \
    X(SfcAndConvergence, SfcAndConvergence<FastOps>)                                               \
    X(SecondClock, SecondClock<FastOps>)                                                           \
    X(KeyZ1, FrontKey<0x20, FastOps>)                                                              \
    X(KeyZ2, FrontKey<0x04, FastOps>)                                                              \
    X(KeyEsc, FrontKey<0x01, FastOps>)                                                             \
    X(KeyZ3, FrontKey<0x02, FastOps>)                                                              \
    X(KeyZ4, FrontKey<0x08, FastOps>)                                                              \
    X(KeyZ5, FrontKey<0x10, FastOps>)                                                              \
    X(Backlight, Backlight<FastOps>)                                                               \
    X(Mux, Mux<FastOps>)                                                                           \
    X(SummerTime, SummerTime<FastOps>)                                                             \
    X(ExtWordIn, ExtWordIn<FastOps>)                                                               \
    X(ExtWordOut, ExtWordOut<FastOps>)                                                             \
    X(ModuleState, ModuleState<FastOps>)                                                           \
    X(MoveBit, MoveBit<FastOps>)                                                                   \
    X(MoveBitG, MoveBitG<FastOps>)                                                                 \
    X(MoveWord, MoveWord<FastOps>)                                                                 \
    X(MoveWordG, MoveWordG<FastOps>)                                                               \
    X(MoveLongImm, MoveLongImm<FastOps>)                                                           \
    X(MoveLongImmG, MoveLongImmG<FastOps>)                                                         \
    X(AddSub, AddSub<FastOps>)                                                                     \
    X(MulDiv, MulDiv<FastOps>)                                                                     \
    X(WordToBits, WordToBits<FastOps>)                                                             \
    X(BitsToWord, BitsToWord<FastOps>)                                                             \
    X(PresetCounter, PresetCounter<FastOps>)                                                       \
    X(OnOffDelay, OnOffDelay<FastOps>)                                                             \
    X(Flicker, Flicker<FastOps>)                                                                   \
    X(HourMeter, HourMeter<FastOps>)                                                               \
    X(OneShot, OneShot<FastOps>)                                                                   \
    X(UpDownCounter, UpDownCounter<FastOps>)                                                       \
    X(FilteredDiscreteIn, FilteredDiscreteIn<FastOps>)                                             \
    X(Cam, Cam<FastOps>)                                                                           \
    X(Archive, Archive<FastOps>)                                                                   \
    X(FastCounter, FastCounter<FastOps>)
// This list and the one above together name the FastOps form of each handler that Build enters, so
// a code with a new handler belongs in one of them as well as in the table.
#define QUARN_FBD_CALLED(X, O)                                                                     \
    X(Display, Display<FastOps>)                                                                   \
    X(TimeSwitch, TimeSwitch<FastOps>)

// Defines FbdWalk, which Build hands to the table under the same condition; the two conditions
// must stay alike, or Build would name a walk that does not exist.
QUARN_THREADED_WALK(FbdWalk, QUARN_FBD_INLINED, QUARN_FBD_CALLED, FastOps)
#endif

// What each block does in the passes after one that changed nothing (see
// QuietRule). Blocks that read neither the milliseconds nor the clock do the
// same again; edges cannot come, so neither can the clock reads of the
// archive. Codes 50 and 62 change their output every few passes and have no
// rule.
bool QuietAlways(const FastOps&, SQuietNote&) { return true; }
// 5: counting a pulse while the output is on; off, a met target takes a
// fresh snapshot (held in reset).
bool QuietPresetCounter(const FastOps& o, SQuietNote& n)
{
    const uint8_t dir = o.P(28, 2);
    const int16_t value = o.W(8), preset = o.W(16);
    // The target depends on the counting direction: 0 counts as met from the preset upwards (value
    // 7, preset 5), 1 at zero or below, and any other direction is never met.
    const bool met = dir == 0 ? value >= preset : dir == 1 ? value <= 0 : false;
    if (met)
        n.TimeByte(o.Place(24), SQuietNote::Snapshot);
    // The answer is true when the next passes may be treated as quiet. Any note above is made
    // whatever the answer.
    return !o.B(6);
}
// 6: counting while the input differs from the output, unless held in
// reset; else a fresh snapshot.
bool QuietDelay(const FastOps& o, SQuietNote& n)
{
    // The snapshot is noted in all cases, even when the block turns out to be counting and the
    // answer is false.
    n.TimeByte(o.Place(24), SQuietNote::Snapshot);
    return o.B(2) || o.B(0) == o.B(4);
}
// 8: disabled or finished.
bool QuietFlicker(const FastOps& o, SQuietNote&) { return !o.B(0) || o.V(38); }
// 10: counting seconds while enabled, unless held in reset; the clock's
// second is noted every pass.
bool QuietHourMeter(const FastOps& o, SQuietNote& n)
{
    n.TimeByte(o.Place(22), SQuietNote::Second);
    return o.B(2) || !o.B(0);
}
// 24: counting while the pulse is on, unless held in reset.
bool QuietOneShot(const FastOps& o, SQuietNote&) { return o.B(2) || !o.B(4); }
// 29: the output follows the clock's minute.
bool QuietTimeSwitch(const FastOps&, SQuietNote& n)
{
    n.minuteClock = true;
    return true;
}
// 84: counting while a pulse is on in pulse mode.
bool QuietFastCounter(const FastOps& o, SQuietNote&) { return o.P(22, 3) == 0 || !o.B(4); }

// Evaluated by the compiler. Each Put gives a code its handler forms, the byte length of its entry
// and its layout: a kind letter with the operand's offset in the entry, and for P also the number
// of bytes used there. The offsets must match those the handler asks for: BoolTable reads
// parameter bytes 0-2, hence P10:3.
constexpr SCodeTable Build()
{
    SCodeTable t;
    t.Put(1, QUARN_HANDLER(Toggle), 8, "B0 B2 B4 V6");
    // Handlers with a template argument beside the operand type are written out in both forms,
    // since the same name stands for several codes.
    t.Put(2, Gate<2, Ops>, ByValue<Gate<2, FastOps>>, 10, "B0 B2 B4 B6 B8");
    t.Put(21, Gate<21, Ops>, ByValue<Gate<21, FastOps>>, 10, "B0 B2 B4 B6 B8");
    t.Put(22, Gate<22, Ops>, ByValue<Gate<22, FastOps>>, 10, "B0 B2 B4 B6 B8");
    t.Put(25, Gate<25, Ops>, ByValue<Gate<25, FastOps>>, 10, "B0 B2 B4 B6 B8");
    t.Put(3, QUARN_HANDLER(BoolTable), 14, "B0 B2 B4 B6 B8 P10:3");
    t.Put(4, QUARN_HANDLER(Compare), 16, "B0 W2 W6 B10 P12:1");
    t.Put(5, QUARN_HANDLER(PresetCounter), 32, "B0 B2 B4 B6 W8 W12 W16 V20 V22 C24 P28:5");
    t.Put(6, QUARN_HANDLER(OnOffDelay), 32, "B0 B2 B4 W6 W10 W14 W18 V22 C24");
    t.Put(7, QUARN_HANDLER(Display), 12, "B0 V6");
    t.Put(8, QUARN_HANDLER(Flicker), 44, "B0 B2 W4 W8 W12 W16 W20 W24 V28 C30 C34 V38 P40:1");
    t.Put(9, QUARN_HANDLER(Gain), 14, "B0 W2 W6 P10:10");
    t.Put(10, QUARN_HANDLER(HourMeter), 36, "B0 B2 B4 W6 W10 W14 W18 C22 C26 V30");
    t.Put(11, QUARN_HANDLER(MoveBitImm), 3, "B0");
    t.Put(41, QUARN_HANDLER(MoveBitImm), 3, "B0");
    t.Put(12, QUARN_HANDLER(MoveWordImm), 6, "W0");
    t.Put(63, QUARN_HANDLER(MoveWordImm), 6, "W0");
    t.Put(13, QUARN_HANDLER(MoveIntBitImm), 3, "V0");
    t.Put(14, QUARN_HANDLER(MoveByteImm), 5, "C0");
    t.Put(15, QUARN_HANDLER(MoveBitImmG), 7, "B0 P2:1");
    t.Put(79, QUARN_HANDLER(MoveBitImmG), 7, "B0 P2:1");
    t.Put(16, QUARN_HANDLER(MoveWordImmG), 10, "W0 P4:1");
    t.Put(64, QUARN_HANDLER(MoveWordImmG), 10, "W0 P4:1");
    t.Put(17, QUARN_HANDLER(MoveIntBitImmG), 7, "V0 P2:1");
    t.Put(18, QUARN_HANDLER(MoveByteImmG), 9, "C0 P4:1");
    t.Put(19, QUARN_HANDLER(MoveBitToInt), 4, "B0 V2");
    t.Put(20, QUARN_HANDLER(MoveBitToIntG), 8, "B0 V2 P4:1");
    t.Put(23, QUARN_HANDLER(Not), 4, "B0 B2");
    t.Put(24, QUARN_HANDLER(OneShot), 24, "B0 B2 B4 W6 W10 V14 C16 P20:1");
    t.Put(26, QUARN_HANDLER(EdgePulse), 10, "B0 B2 V4 P6:1");
    t.Put(27, QUARN_HANDLER(Trigger), 16, "B0 W2 W6 W10 B14");
    t.Put(28, QUARN_HANDLER(SetReset), 10, "B0 B2 B4 P6:1");
    // The layout names only B0 of the six bytes; the handler resolves the rest itself, which is
    // also why it is called rather than inlined in the threaded walk.
    t.Put(29, QUARN_HANDLER(TimeSwitch), 6, "B0");
    t.Put(30, QUARN_HANDLER(UpDownCounter), 26, "B0 B2 B4 B6 W8 B12 W14 V18 V20");
    t.Put(31, QUARN_HANDLER(Xor), 6, "B0 B2 B4");
    t.Put(32, QUARN_HANDLER(Zone), 20, "B0 W2 W6 W10 B14 P16:1");
    t.Put(33, QUARN_HANDLER(AnalogueIn), 8, "W0 P4:1");
    t.Put(34, QUARN_HANDLER(FilteredAnalogue), 12, "W0 P8:2");
    t.Put(35, QUARN_HANDLER(DiscreteIn), 6, "B0 P2:1");
    t.Put(36, QUARN_HANDLER(FilteredDiscreteIn), 10, "B0 C2 P6:2");
    t.Put(37, QUARN_HANDLER(StepOver), 8, "");
    t.Put(38, QUARN_HANDLER(DiscreteOut), 6, "B0 P2:1");
    t.Put(39, QUARN_HANDLER(Const1), 2, "B0");
    t.Put(40, QUARN_HANDLER(Const0), 2, "B0");
    t.Put(42, QUARN_HANDLER(SfcResetInitial), 14, "B0 B2 B4 B6 B8 B10 B12");
    t.Put(43, SfcStep<true, Ops>, ByValue<SfcStep<true, FastOps>>, 12, "B0 B2 B4 B6 B8 B10");
    t.Put(44, SfcStep<false, Ops>, ByValue<SfcStep<false, FastOps>>, 12, "B0 B2 B4 B6 B8 B10");
    t.Put(45, QUARN_HANDLER(SfcOrDivergence), 16, "B0 B2 B4 B6 B8 B10 B12 B14");
    t.Put(46, QUARN_HANDLER(SfcOrConvergence), 10, "B0 B2 B4 B6 B8");
    t.Put(47, QUARN_HANDLER(SfcAndDivergence), 8, "B0 B2 B4 B6");
    t.Put(48, QUARN_HANDLER(SfcAndConvergence), 22, "B0 B2 B4 B6 B8 B10 B12 B14 B16 V18 V20");
    t.Put(49, QUARN_HANDLER(StepOver), 4, "");
    t.Put(50, QUARN_HANDLER(SecondClock), 6, "B0 C2");
    t.Put(51, FrontKey<0x20, Ops>, ByValue<FrontKey<0x20, FastOps>>, 2, "B0");
    t.Put(52, FrontKey<0x04, Ops>, ByValue<FrontKey<0x04, FastOps>>, 2, "B0");
    t.Put(53, QUARN_HANDLER(Backlight), 12, "B0");
    t.Put(54, FrontKey<0x01, Ops>, ByValue<FrontKey<0x01, FastOps>>, 2, "B0");
    t.Put(55, FrontKey<0x02, Ops>, ByValue<FrontKey<0x02, FastOps>>, 2, "B0");
    t.Put(56, FrontKey<0x08, Ops>, ByValue<FrontKey<0x08, FastOps>>, 2, "B0");
    t.Put(57, FrontKey<0x10, Ops>, ByValue<FrontKey<0x10, FastOps>>, 2, "B0");
    t.Put(58, QUARN_HANDLER(Mux), 14, "B0 W2 W6 W10");
    t.Put(59, QUARN_HANDLER(SummerTime), 2, "B0");
    t.Put(60, QUARN_HANDLER(ExtWordIn), 8, "W0 P4:1");
    t.Put(61, QUARN_HANDLER(ExtWordOut), 8, "W0 P4:1");
    t.Put(62, QUARN_HANDLER(ModuleState), 16, "B0 B2 B4 B6 B8 B10 W12");
    t.Put(65, QUARN_HANDLER(MoveBit), 4, "B0 B2");
    t.Put(66, QUARN_HANDLER(MoveBitG), 8, "B0 B2 P4:1");
    t.Put(67, QUARN_HANDLER(MoveWord), 8, "W0 W4");
    t.Put(73, QUARN_HANDLER(MoveWord), 8, "W0 W4");
    t.Put(68, QUARN_HANDLER(MoveWordG), 12, "W0 W4 P8:1");
    t.Put(74, QUARN_HANDLER(MoveWordG), 12, "W0 W4 P8:1");
    t.Put(69, QUARN_HANDLER(MoveLongImm), 8, "L0");
    t.Put(70, QUARN_HANDLER(MoveLongImmG), 12, "L0 P4:1");
    t.Put(80, QUARN_HANDLER(AddSub), 20, "B0 W2 W6 W10 B14 W16");
    t.Put(81, QUARN_HANDLER(MulDiv), 20, "B0 W2 W6 W10 B14 W16");
    // The position pattern is read at 1 + the position (at most 255).
    t.Put(82, QUARN_HANDLER(Cam), 34, "B0 B2 B4 B6 B8 B10 B12 B14 B16 B18 B20 W22 V26 V28 P30:257");
    t.Put(83, QUARN_HANDLER(Archive), 48, "B0 B2 W4 W8 B12 W14 W18 W22 W26 W30 W34 W38 V42");
    t.Put(84, QUARN_HANDLER(FastCounter), 26, "B2 B4 W6 W10 W14 C18 P22:5");
    t.Put(85, QUARN_HANDLER(WordToBits), 36,
          "W0 B4 B6 B8 B10 B12 B14 B16 B18 B20 B22 B24 B26 B28 B30 B32 B34");
    t.Put(86, QUARN_HANDLER(BitsToWord), 36,
          "B0 B2 B4 B6 B8 B10 B12 B14 B16 B18 B20 B22 B24 B26 B28 B30 W32");
    // Codes without an entry have length 0 and get no rule. The loop has to run before the
    // assignments below, because it would otherwise overwrite the special rules of the counting
    // and timing blocks with the general one.
    for (unsigned code = 1; code <= 86; ++code)
        if (t.len[code] != 0 && code != 50 && code != 62)
            t.quiet[code] = QuietAlways;
    t.quiet[5] = QuietPresetCounter;
    t.quiet[6] = QuietDelay;
    t.quiet[8] = QuietFlicker;
    t.quiet[10] = QuietHourMeter;
    t.quiet[24] = QuietOneShot;
    t.quiet[29] = QuietTimeSwitch;
    t.quiet[84] = QuietFastCounter;
#if QUARN_THREADED_DISPATCH
    t.threaded = FbdWalk;
#endif
    return t;
}

// A constant with static storage, so the reference that FbdCodes hands out stays valid for the
// whole run.
constexpr SCodeTable kTable = Build();

} // namespace

bool DiscreteInputBit(uint8_t k, bool& value)
{
    // Only the low four bits choose the input within a group, so k = 16-31 reads the same inputs
    // as 0-15. For k = 9, j is 9 and bit 1 of the second byte is read.
    const unsigned j = k & 15;
    if (k < 32) {
        // Inputs 9-16 are the eight bits of the second input byte.
        value = j < 8 ? (IS135_In_1_8[0] >> j) & 1 : (IS135_In_9_G[0] >> (j - 8)) & 1;
        return true;
    }
    // k = 0x60-0x7F names the sixteen bits of IS172_XcIn, again with bit 4 ignored.
    if ((k & 0xE0) == 0x60) {
        value = BitAt(IS172_XcIn, j);
        return true;
    }
    // value is left untouched here, so a caller must look at the result before using it, as
    // DiscreteIn does.
    return false;
}

const SCodeTable& FbdCodes() { return kTable; }

// Both forms of each handler, for the code tables.
QUARN_HANDLER_FORMS(PresetCounter)
QUARN_HANDLER_FORMS(OnOffDelay)
QUARN_HANDLER_FORMS(Display)
QUARN_HANDLER_FORMS(Flicker)
QUARN_HANDLER_FORMS(HourMeter)
QUARN_HANDLER_FORMS(OneShot)
QUARN_HANDLER_FORMS(UpDownCounter)
QUARN_HANDLER_FORMS(FilteredDiscreteIn)
QUARN_HANDLER_FORMS(Cam)
QUARN_HANDLER_FORMS(Archive)
QUARN_HANDLER_FORMS(FastCounter)

} // namespace quarn::sim
