// The rung evaluation list compiled for the evaluation of code 159. Which way
// power flows at each entry (on to the right, a parallel branch, a coil)
// depends only on the columns of the list, never on the bits: it is worked
// out once, when the list changes, and the evaluation then only reads the
// contacts and moves power. So is whether power can be pending at a column
// (only a branch leaves it there): where it cannot, the step skips it. A
// plain rung (contacts in series, then one coil) whose columns no later
// entry looks at becomes a single step: the coil takes the AND of its
// contacts.
#include <algorithm>
#include <cstring>
#include <new>

#include "CodeGen.h"
#include "ElementCode.h"
#include "Ladder.h"

namespace quarn::sim::ladder {

namespace {

enum class RungOp : uint8_t {
    Series,    // on to the right, nothing pending at the previous column
    Right,     // on to the right, joining what is pending at the previous column
    Branch,    // a parallel branch from column c - 1
    Start,     // a branch from the left rail right after a coil (nothing to leave pending)
    CoilDirect,// a coil right after column 5, nothing pending there
    Coil,
    Chain,     // series contacts then a direct coil: the next `count` steps are the contacts
    Chain2,    // a Chain of two contacts whose coil is not bit 0, the commonest rung
    Rail2,     // a Chain2 powered from the rail, its contacts plain
    Rail2N,    // the same, the second contact negated
    Rail2NP,   // the same, the first contact negated
    Rail2NN,   // the same, both contacts negated
    End,       // after the last step
};

struct SRungStep {
    const void* code; // the evaluation's code for op, filled in before the first evaluation
    uint8_t* byte;  // the byte of IS161_Bits holding the bit
    uint8_t mask;   // the bit in it
    uint16_t bit;   // contact or coil bit (below 1024)
    uint8_t from;   // the column power comes from (pc for Right, c - 1 for Branch)
    uint8_t pc;     // previous column
    uint8_t c;      // this entry's column
    bool negated;
    uint8_t flip;   // mask when negated, else 0
    RungOp op;
    uint8_t count;  // Chain: its contacts
    bool fromRail;  // Chain: the first contact is powered from the rail, not from cur
};

struct SRungProgram {
    bool built = false;
    bool coded = false; // every step holds its code
    SAreaWatch watch;
    uint32_t entries = 0;                      // list entries the steps came from
    uint32_t count = 0;                        // steps
    uint8_t image[3 * kRungListMaxEntries + 2]; // those entries and the coil count
    SRungStep steps[kRungListMaxEntries + 1]; // and the End step
    GeneratedCode code; // the steps as machine code, or none (EvaluateSteps runs them)
    // Moves on at each compile. The cyclic list's code writes the steps'
    // code out within its own (WriteRungEvaluation): the generation it was
    // written from, and the write epoch at which the steps were last found
    // to be still that generation. That code runs while no write may have
    // happened since; otherwise it calls EvaluateRungsWrittenOut.
    uint32_t generation = 0;
    uint32_t writtenGeneration = 0;
    uint32_t writtenEpoch = 0;
    // The list pass of the last compile, and whether the steps wait for
    // their code until a pass leaves them as they are (see
    // SFirmwareState::listPass): a rung list rebuilt in every pass is
    // evaluated by EvaluateSteps, not written out again and again.
    uint32_t compiledPass = 0;
    bool codePending = false;
    // The step lists whose code was refused.
    RefusedPrograms refused;
};

SRungProgram g_rungs;

// The list entries the evaluation walks: up to the last coil the count
// names, within the list room.
uint32_t EntriesUsed()
{
    uint32_t remaining = rd16(IS200_tab_ladder + kRungListCountAt);
    uint32_t e = 0;
    for (; remaining != 0 && e < kRungListMaxEntries; ++e)
        if (IS200_tab_ladder[3 * e] > 5)
            --remaining;
    return e;
}

// The list is compared with the entries the steps came from only after a
// possible write (SAreaWatch).
bool Current()
{
    if (!g_rungs.built)
        return false;
    if (!g_rungs.watch.MayHaveChanged())
        return true;
    if (rd16(g_rungs.image + 3 * g_rungs.entries) != rd16(IS200_tab_ladder + kRungListCountAt))
        return false;
    return std::memcmp(g_rungs.image, IS200_tab_ladder, 3 * g_rungs.entries) == 0;
}

// The p columns a step reads and writes.
uint32_t Reads(const SRungStep& s)
{
    switch (s.op) {
    case RungOp::Branch:
    case RungOp::Start: return 1u << s.from;
    case RungOp::Coil: return 1u << 5;
    default: return 0;
    }
}

uint32_t Writes(const SRungStep& s)
{
    switch (s.op) {
    case RungOp::Series:
    case RungOp::Branch:
    case RungOp::Start: return 1u << s.c;
    case RungOp::Right: return (1u << s.c) | (1u << s.pc);
    case RungOp::Coil: return 1u << 5;
    default: return 0;
    }
}

// Drops the plain wires that only pass power on: a wire reads bit 1, which
// stays 1 through the evaluation unless a coil writes it, so such a step
// leaves cur as it is, and it can go when no later step reads the column it
// writes before that column is written again.
void DropIdleWires(uint32_t entries)
{
    bool bitOneConstant = true;
    for (uint32_t e = 0; e < entries; ++e)
        if ((g_rungs.steps[e].op == RungOp::Coil || g_rungs.steps[e].op == RungOp::CoilDirect)
            && g_rungs.steps[e].bit == 1)
            bitOneConstant = false;
    bool drop[kRungListMaxEntries] = {};
    uint32_t live = 0;
    for (uint32_t e = entries; e-- > 0;) {
        const SRungStep& s = g_rungs.steps[e];
        drop[e] = bitOneConstant && s.op == RungOp::Series && s.bit == 1 && !s.negated && !(live & (1u << s.c));
        live = (live & ~Writes(s)) | Reads(s);
    }
    uint32_t n = 0;
    for (uint32_t e = 0; e < entries; ++e)
        if (!drop[e])
            g_rungs.steps[n++] = g_rungs.steps[e];
    g_rungs.count = n;
}

// Folds each run of series contacts (Start or Series steps) that ends in a
// direct coil into one Chain step, when no later step reads a column the
// contacts wrote: only cur then carries their power, and the chain computes
// it in one go. The Chain step takes the coil's place ahead of its contacts.
void FuseChains()
{
    const uint32_t n = g_rungs.count;
    uint32_t liveAfter[kRungListMaxEntries];
    uint32_t live = 0;
    for (uint32_t e = n; e-- > 0;) {
        liveAfter[e] = live;
        live = (live & ~Writes(g_rungs.steps[e])) | Reads(g_rungs.steps[e]);
    }
    uint32_t out = 0;
    for (uint32_t e = 0; e < n;) {
        const SRungStep& first = g_rungs.steps[e];
        uint32_t j = e;
        uint32_t written = 0;
        if (first.op == RungOp::Start || first.op == RungOp::Series) {
            for (written = Writes(g_rungs.steps[j++]); j < n && g_rungs.steps[j].op == RungOp::Series; ++j)
                written |= Writes(g_rungs.steps[j]);
        }
        const uint32_t contacts = j - e;
        if (contacts == 0 || contacts > 255 || j == n || g_rungs.steps[j].op != RungOp::CoilDirect
            || (written & liveAfter[j]) != 0) {
            g_rungs.steps[out++] = g_rungs.steps[e++];
            continue;
        }
        SRungStep chain = g_rungs.steps[j];
        chain.count = static_cast<uint8_t>(contacts);
        chain.fromRail = first.op == RungOp::Start;
        // Bit 0 is cleared again after its coil: the general chain does it.
        chain.op = contacts != 2 || chain.bit == 0 ? RungOp::Chain
                   : chain.fromRail                 ? RungOp::Rail2
                                                    : RungOp::Chain2;
        if (chain.op == RungOp::Rail2) {
            const bool firstNegated = g_rungs.steps[e].negated, secondNegated = g_rungs.steps[e + 1].negated;
            chain.op = firstNegated ? (secondNegated ? RungOp::Rail2NN : RungOp::Rail2NP)
                                    : (secondNegated ? RungOp::Rail2N : RungOp::Rail2);
        }
        // out <= e: the contacts move down after their chain step.
        std::memmove(g_rungs.steps + out + 1, g_rungs.steps + e, contacts * sizeof(SRungStep));
        g_rungs.steps[out] = chain;
        out += 1 + contacts;
        e = j + 1;
    }
    g_rungs.count = out;
}

GeneratedCode EmitSteps() noexcept;

// Out of line: the evaluation that may call it saves no register for it.
[[gnu::noinline]] void Compile()
{
    const uint32_t entries = EntriesUsed();
    unsigned pc = 0;
    uint32_t pending = 0; // columns where a branch may have left power pending
    bool railConstant = true;
    for (uint32_t e = 0; e < entries; ++e)
        if (IS200_tab_ladder[3 * e] == 0)
            railConstant = false;
    for (uint32_t e = 0; e < entries; ++e) {
        const uint8_t* entry = IS200_tab_ladder + 3 * e;
        // Columns beyond the coil column count as the coil column.
        const unsigned c = std::min<unsigned>(entry[0], 6);
        const uint16_t cell = rd16(entry + 1);
        SRungStep& s = g_rungs.steps[e];
        s.bit = cell & 0x3FF;
        s.byte = IS161_Bits + s.bit / 8;
        s.mask = static_cast<uint8_t>(1u << (s.bit & 7));
        s.negated = (cell & 0x400) != 0;
        s.flip = s.negated ? s.mask : 0;
        s.pc = static_cast<uint8_t>(pc);
        s.c = static_cast<uint8_t>(c);
        const uint32_t pcBit = 1u << pc;
        if (c > 5) {
            s.op = pc == 5 && !(pending & pcBit) ? RungOp::CoilDirect : RungOp::Coil;
            pending &= ~(1u << 5);
        } else if (c > pc) {
            s.op = pending & pcBit ? RungOp::Right : RungOp::Series;
            s.from = static_cast<uint8_t>(pc);
            pending &= ~pcBit;
        } else {
            // Column 0 is the left rail: an entry there is powered from it.
            s.from = static_cast<uint8_t>(c == 0 ? 0 : c - 1);
            // Right after a coil no power stands at the previous column, and
            // the rail stays powered while no entry lies in column 0.
            s.op = pc == 6 && s.from == 0 && railConstant ? RungOp::Start : RungOp::Branch;
            pending |= pcBit;
        }
        pc = c;
    }
    DropIdleWires(entries);
    FuseChains();
    g_rungs.steps[g_rungs.count] = SRungStep{};
    g_rungs.steps[g_rungs.count].op = RungOp::End;
    std::memcpy(g_rungs.image, IS200_tab_ladder, 3 * entries);
    wr16(g_rungs.image + 3 * entries, rd16(IS200_tab_ladder + kRungListCountAt));
    const bool settling = g_rungs.built && g_rungs.compiledPass + 1 >= g_fw.listPass;
    g_rungs.compiledPass = g_fw.listPass;
    g_rungs.entries = entries;
    g_rungs.built = true;
    g_rungs.coded = false;
    g_rungs.code.Drop();
    g_rungs.codePending = g_fw.generatedCode && settling;
    if (g_fw.generatedCode && !settling)
        g_rungs.code = EmitSteps();
    ++g_rungs.generation;
    // The list's code that holds the former steps is written again before
    // the list next runs (RunCompiledList looks after a possible write).
    ++g_fw.writtenFormsGeneration;
    ProgramAreasMayChange();
}

// The evaluation of the compiled steps. It calls nothing, so that it keeps
// its values in the registers a call may take and saves none on entry.
[[gnu::noinline]] void EvaluateSteps() noexcept
{
    uint8_t* bits = IS161_Bits;
    PutBitAt(bits, 0, false);
    PutBitAt(bits, 1, true);
    // Power and pending power by column (0 the left rail, 6 past the coils,
    // never powered). cur is the power of the previous entry's column (equal
    // to p[pc]): power flows from entry to entry through it, the arrays serve
    // the branches and the coils. After a coil no step reads it: a coil, a
    // rung from the rail or a branch follows, and what a branch leaves
    // pending at column 6 is never read, so the coils leave it as it is.
    uint8_t p[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    uint8_t q[8] = {};
    uint8_t cur = 1;
    auto contact = [](const SRungStep& s) { return static_cast<uint8_t>(((*s.byte ^ s.flip) & s.mask) != 0); };
    auto coil = [](const SRungStep& s, uint8_t r) {
        *s.byte = r ? (*s.byte | s.mask) : (*s.byte & static_cast<uint8_t>(~s.mask));
    };
    // Bit 0 is cleared after every coil: it stays clear through the whole
    // evaluation, since only a coil of bit 0 itself can set it. Only such a
    // coil clears it again.
    const SRungStep* s = g_rungs.steps;
    // Each step jumps straight to the next one's code (one indirect jump per
    // kind of step, which the processor predicts far better than the single
    // jump of a switch whose kinds alternate along a rung); the End step
    // returns.
    static void* const kCode[] = {&&series, &&right, &&branch, &&start, &&coilDirect,
                                  &&coil,   &&chain, &&chain2, &&rail2, &&rail2n,
                                  &&rail2np, &&rail2nn, &&end};
    if (!g_rungs.coded) {
        for (uint32_t k = 0; k <= g_rungs.count; ++k)
            g_rungs.steps[k].code = kCode[static_cast<uint8_t>(g_rungs.steps[k].op)];
        g_rungs.coded = true;
    }
#define QUARN_NEXT_STEP                                                                            \
    do {                                                                                           \
        ++s;                                                                                       \
        goto* s->code;                                                                             \
    } while (false)
    goto* s->code;
series:
    cur = static_cast<uint8_t>(cur & contact(*s));
    p[s->c] = cur;
    QUARN_NEXT_STEP;
start:
    cur = contact(*s);
    p[s->c] = cur;
    QUARN_NEXT_STEP;
right: {
    const uint8_t v = contact(*s);
    const uint8_t from = static_cast<uint8_t>(cur | q[s->pc]);
    p[s->pc] = from;
    q[s->pc] = 0;
    cur = static_cast<uint8_t>(from & v);
    p[s->c] = cur;
    QUARN_NEXT_STEP;
}
branch: {
    const uint8_t v = contact(*s);
    q[s->pc] = static_cast<uint8_t>(q[s->pc] | cur);
    cur = static_cast<uint8_t>(p[s->from] & v);
    p[s->c] = cur;
    QUARN_NEXT_STEP;
}
coilDirect:
    coil(*s, cur);
    if (s->bit == 0) [[unlikely]]
        bits[0] &= 0xFE;
    QUARN_NEXT_STEP;
coil: {
    const uint8_t r = static_cast<uint8_t>(p[5] | q[5]);
    p[5] = r;
    coil(*s, r);
    q[5] = 0;
    if (s->bit == 0) [[unlikely]]
        bits[0] &= 0xFE;
    QUARN_NEXT_STEP;
}
chain: {
    const SRungStep* c = s + 1;
    const SRungStep* const last = c + s->count;
    // Contact by contact, as branches (see chain2).
    uint8_t r = s->fromRail ? 1 : cur;
    for (; r != 0 && c != last; ++c)
        r = contact(*c);
    coil(*s, r);
    if (s->bit == 0) [[unlikely]]
        bits[0] &= 0xFE;
    s = last - 1;
    QUARN_NEXT_STEP;
}
chain2:
    // Tested one by one, as branches: the processor then runs on past a
    // contact whose byte an earlier coil has just written, instead of
    // waiting for the store.
    if (cur != 0 && contact(s[1]) != 0 && contact(s[2]) != 0)
        *s->byte = static_cast<uint8_t>(*s->byte | s->mask);
    else
        *s->byte = static_cast<uint8_t>(*s->byte & ~s->mask);
    s += 2;
    QUARN_NEXT_STEP;
    // From the rail, each contact's negation known: its bit is tested as it
    // stands.
#define QUARN_RAIL2(label, first, second)                                                          \
    label:                                                                                         \
    if ((*s[1].byte & s[1].mask) first 0 && (*s[2].byte & s[2].mask) second 0)                    \
        *s->byte = static_cast<uint8_t>(*s->byte | s->mask);                                       \
    else                                                                                           \
        *s->byte = static_cast<uint8_t>(*s->byte & ~s->mask);                                      \
    s += 2;                                                                                        \
    QUARN_NEXT_STEP;
    QUARN_RAIL2(rail2, !=, !=)
    QUARN_RAIL2(rail2n, !=, ==)
    QUARN_RAIL2(rail2np, ==, !=)
    QUARN_RAIL2(rail2nn, ==, ==)
#undef QUARN_RAIL2
end:
    return;
#undef QUARN_NEXT_STEP
}

// The steps as machine code (CodeGen.h): the work of EvaluateSteps, each
// step's template written out with its bit's byte and mask as constants.
// Registers: kBits the bit memory (loaded before), al cur, cl a contact, a
// coil's power or the byte of a bit; p and q lie below the stack pointer
// (the code calls nothing), p[c] at kP + c and q[c] at kQ + c.
void WriteSteps(X64& x, const X64::Reg kBits)
{
    constexpr X64::Reg kCur = X64::Ax, kV = X64::Cx, kSp = X64::Sp;
    constexpr int32_t kP = -16, kQ = -8;
    const auto at = [](const SRungStep& s) { return static_cast<int32_t>(s.byte - IS161_Bits); };
    // cl = the contact's bit (zero or not), to test against its mask.
    const auto load = [&](const SRungStep& s) { x.LoadZx8(kV, kBits, at(s)); };
    // r = the contact's power (its bit, or the bit's opposite when negated).
    const auto contact = [&](const SRungStep& s, X64::Reg r) {
        load(s);
        x.TestImm8(kV, s.mask);
        x.Set(s.negated ? X64::Zero : X64::NotZero, r);
    };
    // The coil's bit set where power came (the jumps in `off` land where
    // it is cleared); bit 0 cleared again after its own coil.
    const auto coil = [&](const SRungStep& s, const std::vector<size_t>& off) {
        x.PutBit(kBits, at(s), s.mask, off);
        if (s.bit == 0) {
            x.LoadZx8(kV, kBits, 0);
            x.AndImm8(kV, 0xFE);
            x.Store8(kBits, 0, kV);
        }
    };
    // Bit 0 cleared, bit 1 set; p[0] = 1, cur = 1.
    x.LoadZx8(kV, kBits, 0);
    x.AndImm8(kV, 0xFE);
    x.OrImm8(kV, 0x02);
    x.Store8(kBits, 0, kV);
    x.StoreImm64(kSp, kP, 1);
    x.StoreImm64(kSp, kQ, 0);
    x.MovImm32(kCur, 1);
    for (uint32_t k = 0; k < g_rungs.count; ++k) {
        const SRungStep& s = g_rungs.steps[k];
        switch (s.op) {
        case RungOp::Series:
            contact(s, kV);
            x.AndReg8(kCur, kV);
            x.Store8(kSp, kP + s.c, kCur);
            break;
        case RungOp::Start:
            contact(s, kCur);
            x.Store8(kSp, kP + s.c, kCur);
            break;
        case RungOp::Right:
            // from = cur | q[pc]; p[pc] = from; q[pc] = 0; cur = from & v
            x.LoadZx8(kV, kSp, kQ + s.pc);
            x.OrReg8(kCur, kV);
            x.Store8(kSp, kP + s.pc, kCur);
            x.StoreImm8(kSp, kQ + s.pc, 0);
            contact(s, kV);
            x.AndReg8(kCur, kV);
            x.Store8(kSp, kP + s.c, kCur);
            break;
        case RungOp::Branch:
            // q[pc] |= cur; cur = p[from] & v
            x.LoadZx8(kV, kSp, kQ + s.pc);
            x.OrReg8(kV, kCur);
            x.Store8(kSp, kQ + s.pc, kV);
            contact(s, kV);
            x.LoadZx8(kCur, kSp, kP + s.from);
            x.AndReg8(kCur, kV);
            x.Store8(kSp, kP + s.c, kCur);
            break;
        case RungOp::CoilDirect: {
            x.TestReg8(kCur);
            coil(s, {x.Jump(X64::Zero)});
            break;
        }
        case RungOp::Coil: {
            // r = p[5] | q[5]; p[5] = r; q[5] = 0; cur is left as it is.
            x.LoadZx8(kV, kSp, kP + 5);
            x.OrLoad8(kV, kSp, kQ + 5);
            x.Store8(kSp, kP + 5, kV);
            x.StoreImm8(kSp, kQ + 5, 0);
            x.TestReg8(kV);
            coil(s, {x.Jump(X64::Zero)});
            break;
        }
        case RungOp::Chain:
        case RungOp::Chain2:
        case RungOp::Rail2:
        case RungOp::Rail2N:
        case RungOp::Rail2NP:
        case RungOp::Rail2NN: {
            // Series contacts then the coil: the first contact without
            // power leaves the coil off.
            std::vector<size_t> off;
            if (!s.fromRail) {
                x.TestReg8(kCur);
                off.push_back(x.Jump(X64::Zero));
            }
            for (uint32_t c = 1; c <= s.count; ++c) {
                const SRungStep& t = g_rungs.steps[k + c];
                load(t);
                x.TestImm8(kV, t.mask);
                off.push_back(x.Jump(t.negated ? X64::NotZero : X64::Zero));
            }
            coil(s, off);
            k += s.count;
            break;
        }
        case RungOp::End:
            break;
        }
    }
}

// The most machine code the rung program gets: past it, EvaluateSteps runs
// the steps (720 entries, the room of the list, stay well within it).
constexpr size_t kRungCodeBudget = 64 * 1024;

// The steps as a function of their own, rdx the bit memory; none past the
// budget, when the pages are refused or when memory runs out. Steps whose
// code was refused as they stand are evaluated by EvaluateSteps until the
// list changes.
GeneratedCode EmitSteps() noexcept
{
#if QUARN_CODEGEN
    const uint64_t digest = RefusedPrograms::Digest().Add(g_rungs.image, 3 * g_rungs.entries + 2).Value();
    if (g_rungs.refused.Has(digest))
        return {};
    try {
        X64 x;
        x.bytes.reserve(4096);
        x.Endbr64();
        x.MovImm64(X64::Dx, reinterpret_cast<uintptr_t>(IS161_Bits));
        WriteSteps(x, X64::Dx);
        x.Ret();
        GeneratedCode code;
        if (!x.refused && x.bytes.size() <= kRungCodeBudget)
            code = GeneratedCode::Install(x.bytes);
        if (!code)
            g_rungs.refused.Add(digest);
        return code;
    } catch (const std::bad_alloc&) {
        return {};
    }
#else
    return {};
#endif
}

// The steps for the list as it stands, compiled again where it changed,
// and their code written once they have settled.
void Refresh() noexcept
{
    if (!Current()) {
        Compile();
    } else if (g_rungs.codePending && g_rungs.compiledPass != g_fw.listPass) {
        g_rungs.codePending = false;
        g_rungs.code = EmitSteps();
    }
    g_rungs.watch.Checked();
}

// The body of the rung program that the list's code calls (rdi the bit
// memory): the steps, written once for all its rung evaluations.
void WriteRungProgram(ElementCode& e)
{
    WriteSteps(e.x, ElementCode::kBase);
}

} // namespace

void EvaluateRungsCompiled() noexcept
{
    Refresh();
    if (g_rungs.code)
        g_rungs.code.Run();
    else
        EvaluateSteps();
}

void EvaluateRungsWrittenOut() noexcept
{
    EvaluateRungsCompiled();
    if (g_rungs.generation == g_rungs.writtenGeneration)
        g_rungs.writtenEpoch = g_fw.writeEpoch;
}

bool WriteRungEvaluation(ElementCode& e)
{
    Refresh();
    if (!g_rungs.code)
        return false;
    g_rungs.writtenGeneration = g_rungs.generation;
    g_rungs.writtenEpoch = 0; // the first pass checks the list
    // The rung program called while the write epoch is the one at which its
    // steps were last found current, else the call that checks them.
    X64& x = e.x;
    x.Load32(X64::Ax, ElementCode::kBase, e.At(reinterpret_cast<const uint8_t*>(&g_fw.writeEpoch)));
    x.CmpLoad32(X64::Ax, ElementCode::kBase, e.At(reinterpret_cast<const uint8_t*>(&g_rungs.writtenEpoch)));
    const size_t check = x.Jump(X64::NotZero);
    if (!e.CallShared(WriteRungProgram))
        WriteSteps(x, ElementCode::kBase);
    const size_t done = x.Jump();
    x.Bind(check);
    e.Call(EvaluateRungsWrittenOut);
    x.Bind(done);
    return true;
}

} // namespace quarn::sim::ladder
