// The cyclic function list compiled for the walk. Every entry is checked
// once, when the list is compiled: its code, that its operands lie in the
// area, and every operand its handler may use (bit numbers inside their
// memory, addresses translated into host memory with the room the handler
// reads or writes there); each is kept as the host byte or object it names. An entry that passes runs with FastOps and no
// further checks; one that does not runs with the checked Ops, exactly as the
// checked walk would run it, so that a bad operand still reads as 0, is never
// written and stops the walk with the list error after its handler. Where the
// compiled form cannot follow the list (a business function steps Index
// itself, an unknown code, an entry cut off by the end of the area) it hands
// over to the checked walk.
//
// The entries that run with FastOps run one after the other through the
// flavour's threaded walk (Threaded.h) where it has one, and through their
// function pointers elsewhere and while forcings apply.
//
// An element gated by an execution bit (see SCodeTable::gate) whose bit is
// clear does nothing: it gets no step. The others run without asking again.
//
// An entry whose code has forms chosen by a setting (SCodeTable::settingForm)
// runs the form its setting chooses, the setting's value folded into it. The
// setting bytes are compared with the values the forms were chosen for
// whenever the list is, and no form is chosen while an operand of the list
// may write one of them.
//
// The list lives in simulated memory and may change between walks (a
// program written, a menu edit): before a walk that follows a possible write
// (SAreaWatch) the bytes the form was compiled from, and the execution bits,
// are compared with the list and the bits, and any difference compiles it
// again. Within a walk nothing changes
// them: a list whose operands may write into a program area is not compiled
// at all.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "ElementCode.h"
#include "Firmware.h"
#include "Ops.h"
#include "Threaded.h"

namespace quarn::sim {

namespace {

constexpr uint32_t kListRoom = sizeof IS160_ProgNormal;

enum class StepKind : uint8_t {
    Fast,    // the entry's operands were all checked
    Checked, // the entry runs with its operands checked on use
    Rest,    // the checked walk takes over at this entry
    End,     // the end mark
};

// What a step is, beside what the walk reads for each entry (SStep, whose
// fast handler is null on every step but a Fast one).
struct SStepInfo {
    Handler checked;
    const uint8_t* bytes;   // operand bytes in the list
    uint32_t at;            // simulated address of the operands (Rest, End: of the entry)
    uint8_t len;
    StepKind kind;
    uint8_t code;
    bool bySetting;         // runs the form its setting chose
    uint8_t setting;        // the setting's value it was chosen for
};

// A setting byte a step's form was chosen by, and its value then.
struct SSettingUse {
    const uint8_t* at;
    uint8_t value;
};

// How many operands of the compiled list touch each byte of the data areas
// (saturating), so that a byte one block rewrites with the time can be known
// to be read by no other.
struct SCoverage {
    uint8_t mots[sizeof IS161_Mots];
    uint8_t motsInt[sizeof IS161_MotsInt];
    uint8_t param[sizeof IS162_ParamNormal];
    uint8_t bits[sizeof IS161_Bits];
    uint8_t bitsInt[sizeof IS161_BitsInt];
    uint8_t slot[sizeof IS184_Slot];

    // The count of a host byte, or null outside the data areas.
    uint8_t* Of(const uint8_t* p)
    {
        const auto in = [p](const uint8_t* area, size_t size) { return p >= area && p < area + size; };
        if (in(IS161_Mots, sizeof IS161_Mots))
            return mots + (p - IS161_Mots);
        if (in(IS161_MotsInt, sizeof IS161_MotsInt))
            return motsInt + (p - IS161_MotsInt);
        if (in(IS162_ParamNormal, sizeof IS162_ParamNormal))
            return param + (p - IS162_ParamNormal);
        if (in(IS161_Bits, sizeof IS161_Bits))
            return bits + (p - IS161_Bits);
        if (in(IS161_BitsInt, sizeof IS161_BitsInt))
            return bitsInt + (p - IS161_BitsInt);
        if (in(IS184_Slot, sizeof IS184_Slot))
            return slot + (p - IS184_Slot);
        return nullptr;
    }
    void Add(const uint8_t* p, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (uint8_t* c = Of(p + i); c != nullptr && *c < 255)
                ++*c;
    }
};

struct SCompiledList {
    bool built = false;
    bool coverageBuilt = false;
    SCoverage coverage;
    SAreaWatch watch;
    uint32_t imageLength = 0;     // list bytes the steps were compiled from
    uint32_t writtenForms = 0;    // g_fw.writtenFormsGeneration when its code was written
    uint32_t stepCount = 0;       // steps compiled, the end's included
    // The pass of the last compile; whether the steps wait for their
    // machine code until the list settles (see SFirmwareState::listPass).
    uint32_t compiledPass = 0;
    bool codePending = false;
    uint8_t image[kListRoom];
    uint8_t execImage[sizeof IS161_Bits_Exec]; // the execution bits then
    SStep steps[kListRoom / 3 + 1];
    SStepInfo info[kListRoom / 3 + 1];
    HostRef slots[kListRoom / 2 + 1];
    SSettingUse settings[kListRoom / 3 + 1];
    uint32_t settingCount = 0;
    // The code table the labels below were taken for: the code of the
    // threaded walk that runs each handler, each code compiled, and the one
    // that leaves it.
    const SCodeTable* labelsOf = nullptr;
    SThreadLabels labels;
    const void* codeLabels[256] = {};
    const void* leaveLabel = nullptr;
    // The end mark's step where the steps from the first are all compiled
    // (null otherwise), and the simulated address of that mark: where a
    // pass of the threaded walk stops in nearly every cycle.
    const SStep* end = nullptr;
    uint32_t endAt = 0;
    // The machine code of the first steps (nearly always the whole list)
    // while the steps stand for the list as it was at the watch's epoch;
    // null otherwise. The pass of nearly every cycle runs it and asks
    // nothing more of the list (RunCompiledList).
    const SStep* (*firstCode)() = nullptr;
    // The quiet rules asked in the next pass (NoteQuietInNextPass): each
    // step's rule just before the step runs, with the memory as the step
    // reads it; noted counts the steps asked, quiet whether all answered yes.
    SQuietNote* noteNext = nullptr;
    SQuietNote* noteForLast = nullptr; // the note the last pass filled
    uint32_t noted = 0;
    bool notedQuiet = false;
    // The machine code of the runs of entries that have it.
    GeneratedCode code;
    // The lists whose code was refused.
    RefusedPrograms refused;
};

SCompiledList g_list;

bool InProgramArea(uint32_t addr)
{
    const uint32_t area = addr >> 16;
    return area == kSimBaseProg >> 16 || area == kSimBaseInit >> 16;
}

// Settings are taken from the parameter area only.
bool InParamArea(const uint8_t* p)
{
    return p != nullptr && p >= IS162_ParamNormal && p < IS162_ParamNormal + sizeof IS162_ParamNormal;
}

bool SettingsHold()
{
    for (uint32_t i = 0; i < g_list.settingCount; ++i)
        if (*g_list.settings[i].at != g_list.settings[i].value)
            return false;
    return true;
}

// Whether a word, long or byte operand of a compiled entry (the only
// operands a handler writes through) covers a setting byte.
bool OperandMayWriteSetting(uint32_t steps)
{
    static bool isSetting[sizeof IS162_ParamNormal];
    std::memset(isSetting, 0, sizeof isSetting);
    for (uint32_t i = 0; i < g_list.settingCount; ++i)
        isSetting[g_list.settings[i].at - IS162_ParamNormal] = true;
    const SCodeTable& codes = *g_fw.flavour->codes;
    for (uint32_t k = 0; k < steps; ++k) {
        const SStepInfo& in = g_list.info[k];
        if (in.kind != StepKind::Fast && in.kind != StepKind::Checked)
            continue;
        const SOperandLayout& layout = codes.layout[in.code];
        for (uint32_t i = 0; i < layout.count; ++i) {
            const SOperand& op = layout.ops[i];
            if (op.kind != OperandKind::Word && op.kind != OperandKind::Long && op.kind != OperandKind::Byte)
                continue;
            const uint8_t* p = g_list.steps[k].ops.Place(op.off);
            for (uint32_t b = 0; b < op.extent; ++b)
                if (InParamArea(p) && InParamArea(p + b) && isSetting[p + b - IS162_ParamNormal])
                    return true;
        }
    }
    return false;
}

// Checks the operands of one entry against its layout and fills its slots;
// false when one of them would be refused on use. writesProgram is set when
// an operand the handler may write names a program area.
bool CheckOperands(const SOperandLayout& layout, const uint8_t* bytes, HostRef* slots, bool& writesProgram)
{
    bool ok = true;
    for (uint32_t i = 0; i < layout.count; ++i) {
        const SOperand& op = layout.ops[i];
        switch (op.kind) {
        case OperandKind::Bit:
        case OperandKind::IntBit: {
            const bool internal = op.kind == OperandKind::IntBit;
            const uint32_t n = rd16(bytes + op.off);
            uint8_t* byte = (internal ? IS161_BitsInt : IS161_Bits) + n / 8u;
            if (n / 8u < (internal ? sizeof IS161_BitsInt : sizeof IS161_Bits))
                slots[op.off / 2] = HostRef::Bit(byte, n);
            else
                ok = false;
            break;
        }
        case OperandKind::Word:
        case OperandKind::Long:
        case OperandKind::Byte:
        case OperandKind::Param: {
            const uint32_t addr = rd32(bytes + op.off);
            if (op.kind != OperandKind::Param && InProgramArea(addr))
                writesProgram = true;
            uint8_t* p = SimResolve(SimAddr{addr}, op.extent);
            slots[op.off / 2] = HostRef::Object(p);
            ok = ok && p != nullptr;
            break;
        }
        }
    }
    return ok;
}

// Whether two operands of an entry reach the same memory: two bits that are
// one, a word, long or byte that covers a bit's byte, or two words, longs or
// bytes that overlap.
bool OperandsMeet(const SOperandLayout& layout, const HostRef* slots)
{
    const auto isObject = [](const SOperand& op) {
        return op.kind == OperandKind::Word || op.kind == OperandKind::Long || op.kind == OperandKind::Byte;
    };
    for (uint32_t i = 0; i < layout.count; ++i) {
        const SOperand& a = layout.ops[i];
        if (isObject(a)) {
            const uint8_t* p = slots[a.off / 2].ObjectPtr();
            for (uint32_t j = i + 1; j < layout.count; ++j) {
                const SOperand& b = layout.ops[j];
                const uint8_t* q = slots[b.off / 2].ObjectPtr();
                if (isObject(b) && p < q + b.extent && q < p + a.extent)
                    return true;
            }
            continue;
        }
        if (a.kind != OperandKind::Bit && a.kind != OperandKind::IntBit)
            continue;
        const HostRef bit = slots[a.off / 2];
        for (uint32_t j = 0; j < layout.count; ++j) {
            const SOperand& b = layout.ops[j];
            if (j == i)
                continue;
            const HostRef other = slots[b.off / 2];
            if (b.kind == OperandKind::Bit || b.kind == OperandKind::IntBit) {
                if (other.Ptr() == bit.Ptr() && other.Mask() == bit.Mask())
                    return true;
            } else if (b.kind != OperandKind::Param && bit.Ptr() >= other.ObjectPtr()
                       && bit.Ptr() < other.ObjectPtr() + b.extent) {
                return true;
            }
        }
    }
    return false;
}

// The most machine code a list gets: past it, the list runs its compiled
// handlers as it does where pages are refused. (Every template writes a few
// hundred bytes at most, and the rung program is written once, so a list of
// the area's room stays well within it.)
constexpr size_t kListCodeBudget = 256 * 1024;

// Writes each run of entries whose forms have machine code (ElementCode.h)
// as one function, which the first step of the run holds and the threaded
// walk runs in its place. Only a walk that runs outside the start cycles
// runs it, as the templates do their work. The code the runs share (the
// rung program) follows them, written once. No code at all when it would
// outgrow the budget, when the shared code or the pages are refused (the
// answer is then true), or when memory runs out.
bool EmitRunsWithin(uint32_t steps)
{
    const SCodeTable& codes = *g_fw.flavour->codes;
    X64 x;
    x.bytes.reserve(4096);
    struct SRun {
        uint32_t first;
        size_t at;
    };
    std::vector<SRun> runs;
    std::vector<SSharedCode> shared;
    for (uint32_t k = 0; k < steps;) {
        const size_t start = x.bytes.size();
        x.Endbr64();
        for (const X64::Reg r : ElementCode::kSaved)
            x.Push(r);
        ElementCode(x).Base();
        uint32_t j = k;
        for (; j < steps; ++j) {
            const SStepInfo& in = g_list.info[j];
            const bool form = in.bySetting || codes.settingForm[in.code] == nullptr;
            const ElementTemplate t = in.kind == StepKind::Fast && form ? codes.emit[in.code] : nullptr;
            const size_t before = x.bytes.size();
            const size_t sharedBefore = shared.size();
            ElementCode e(x, codes.layout[in.code], shared);
            if (t == nullptr || !t(e, g_list.steps[j].ops, in.setting) || !e.ok || x.refused) {
                x.bytes.resize(before);
                x.refused = false;
                for (SSharedCode& c : shared)
                    c.Forget(before);
                shared.resize(sharedBefore);
                break;
            }
            if (x.bytes.size() > kListCodeBudget)
                return true;
        }
        if (j == k) {
            x.bytes.resize(start);
            ++k;
            continue;
        }
        x.MovImm64(X64::Ax, reinterpret_cast<uintptr_t>(&g_list.steps[j]));
        for (size_t r = std::size(ElementCode::kSaved); r-- > 0;)
            x.Pop(ElementCode::kSaved[r]);
        x.Ret();
        runs.push_back(SRun{k, start});
        k = j;
    }
    if (runs.empty())
        return false;
    for (const SSharedCode& c : shared) {
        for (size_t at : c.calls)
            x.Bind(at);
        ElementCode e(x);
        c.write(e);
        x.Ret();
        if (!e.ok || x.refused)
            return true;
    }
    if (x.bytes.size() > kListCodeBudget)
        return true;
    g_list.code = GeneratedCode::Install(x.bytes);
    if (!g_list.code)
        return true;
    for (const SRun& r : runs) {
        SStep& step = g_list.steps[r.first];
        step.code = reinterpret_cast<const SStep* (*)()>(const_cast<void*>(g_list.code.At(r.at)));
        step.label = g_list.labels.generated;
    }
    return false;
}

// What the list's code is written from: the list and its execution bits as
// compiled, and the settings its forms were chosen by.
uint64_t ListDigest()
{
    RefusedPrograms::Digest d;
    d.Add(g_list.image, g_list.imageLength).Add(g_list.execImage, sizeof g_list.execImage);
    for (uint32_t i = 0; i < g_list.settingCount; ++i)
        d.Add(&g_list.settings[i].value, 1);
    return d.Value();
}

void EmitRuns(uint32_t steps) noexcept
{
    g_list.code.Drop();
    g_list.codePending = false;
    const SCodeTable& codes = *g_fw.flavour->codes;
    if (!g_fw.generatedCode || g_list.labels.generated == nullptr || !codes.threadedOutsideStart)
        return;
    // A list whose code was refused as it stands runs its compiled handlers
    // until it changes.
    const uint64_t digest = ListDigest();
    if (g_list.refused.Has(digest))
        return;
    try {
        if (EmitRunsWithin(steps))
            g_list.refused.Add(digest);
    } catch (const std::bad_alloc&) {
        // No code: the compiled handlers run.
        g_list.code.Drop();
    }
    g_list.firstCode = g_list.steps[0].code;
}

[[gnu::noinline]] void Compile()
{
    const SFlavour& fl = *g_fw.flavour;
    const SCodeTable& codes = *fl.codes;
    if (g_list.labelsOf != &codes) {
        SThreadLabels& labels = g_list.labels;
        labels = SThreadLabels{};
        if (codes.threaded != nullptr)
            codes.threaded(nullptr, &labels);
        for (uint32_t c = 0; c < 256; ++c)
            g_list.codeLabels[c] = labels.For(codes.fast[c]);
        g_list.leaveLabel = labels.leave;
        g_list.labelsOf = &codes;
    }
    g_list.settingCount = 0;
    const uint8_t* list = IS160_ProgNormal;
    uint32_t pos = 0;
    uint32_t seen = 0;
    uint32_t steps = 0;
    uint32_t slots = 0;
    bool writesProgram = false;
    for (;;) {
        SStep& step = g_list.steps[steps];
        SStepInfo& s = g_list.info[steps++];
        step = SStep{};
        step.label = g_list.leaveLabel;
        s = SStepInfo{};
        s.at = kSimBaseProg + pos;
        s.kind = StepKind::Rest;
        if (pos >= kListRoom) {
            seen = kListRoom;
            break;
        }
        const uint8_t code = list[pos];
        seen = pos + 1;
        if (code == 0) {
            s.kind = StepKind::End;
            break;
        }
        const Handler h = code <= fl.maxCode ? codes.checked[code] : nullptr;
        const uint32_t len = codes.len[code];
        if (h == nullptr || pos + 3 + len > kListRoom) {
            // A business function, a code without handler or an entry the
            // area cuts off: the checked walk knows what to do.
            break;
        }
        const uint32_t operands = pos + 3;
        if (const uint8_t gate = codes.gate[code]; gate != 0 && !ExecBit(rd16(list + operands + gate - 1))) {
            --steps; // an element that does not run
            pos = operands + len;
            continue;
        }
        HostRef* entrySlots = g_list.slots + slots;
        const uint32_t slotCount = (len + 1) / 2;
        std::fill(entrySlots, entrySlots + slotCount, HostRef());
        slots += slotCount;
        s.bytes = list + operands;
        s.at = kSimBaseProg + operands;
        s.len = static_cast<uint8_t>(len);
        s.checked = h;
        s.code = code;
        step.ops = FastOps(s.bytes, entrySlots);
        const bool ok = CheckOperands(codes.layout[code], s.bytes, entrySlots, writesProgram)
                        && !(codes.updates[code] && OperandsMeet(codes.layout[code], entrySlots));
        s.kind = ok && codes.fast[code] != nullptr ? StepKind::Fast : StepKind::Checked;
        if (s.kind == StepKind::Fast) {
            step.fast = codes.fast[code];
            step.label = g_list.codeLabels[code];
            const uint8_t* setting = nullptr;
            uint8_t value = 0;
            const FastHandler form =
                codes.settingForm[code] != nullptr ? codes.settingForm[code](step.ops, setting, value) : nullptr;
            if (form != nullptr && InParamArea(setting)) {
                step.fast = form;
                step.label = g_list.labels.For(form);
                g_list.settings[g_list.settingCount++] = SSettingUse{setting, value};
                s.bySetting = true;
                s.setting = value;
            }
        }
        pos = operands + len;
    }
    if (g_list.settingCount != 0 && OperandMayWriteSetting(steps)) {
        // The list may change a setting while it runs: every entry runs its
        // general form.
        for (uint32_t k = 0; k < steps; ++k) {
            if (g_list.info[k].bySetting) {
                g_list.steps[k].fast = codes.fast[g_list.info[k].code];
                g_list.steps[k].label = g_list.codeLabels[g_list.info[k].code];
                g_list.info[k].bySetting = false;
            }
        }
        g_list.settingCount = 0;
    }
    if (writesProgram) {
        // The list may rewrite a program area while it runs: it is walked
        // checked, entry by entry, as it stands at each step.
        g_list.steps[0] = SStep{};
        g_list.steps[0].label = g_list.leaveLabel;
        g_list.info[0] = SStepInfo{};
        g_list.info[0].at = kSimBaseProg;
        g_list.info[0].kind = StepKind::Rest;
        g_list.settingCount = 0;
    }
    // A list compiled again in the pass after its last compile (its forms
    // change from pass to pass) gets its code only once it settles.
    const bool settling = g_list.built && g_list.compiledPass + 1 >= g_fw.listPass;
    g_list.compiledPass = g_fw.listPass;
    g_list.stepCount = steps;
    g_list.code.Drop();
    g_list.codePending = !writesProgram && settling;
    std::memcpy(g_list.image, list, seen);
    std::memcpy(g_list.execImage, IS161_Bits_Exec, sizeof g_list.execImage);
    g_list.imageLength = seen;
    if (!writesProgram && !settling)
        EmitRuns(steps);
    g_list.writtenForms = g_fw.writtenFormsGeneration;
    uint32_t k = 0;
    while (g_list.info[k].kind == StepKind::Fast)
        ++k;
    g_list.end = g_list.info[k].kind == StepKind::End ? &g_list.steps[k] : nullptr;
    g_list.endAt = g_list.info[k].at;
    g_list.firstCode = g_list.steps[0].code;
    g_list.built = true;
    g_list.coverageBuilt = false;
}

void BuildCoverage()
{
    SCoverage& c = g_list.coverage;
    std::memset(&c, 0, sizeof c);
    const SCodeTable& codes = *g_fw.flavour->codes;
    for (uint32_t k = 0; g_list.info[k].kind == StepKind::Fast; ++k) {
        const SOperandLayout& layout = codes.layout[g_list.info[k].code];
        const FastOps& ops = g_list.steps[k].ops;
        for (uint32_t i = 0; i < layout.count; ++i) {
            const SOperand& op = layout.ops[i];
            if (op.kind == OperandKind::Bit || op.kind == OperandKind::IntBit)
                c.Add(ops.BitPlace(op.off), 1);
            else
                c.Add(ops.Place(op.off), op.extent);
        }
    }
    g_list.coverageBuilt = true;
}

} // namespace

void ForgetCompiledList() noexcept
{
    g_list.built = false;
    g_list.firstCode = nullptr;
}

namespace {

// The walk over the steps. Forcing: the forcing bit of the state word, which
// no handler writes, so that it stands for the whole walk. The forcings come
// before each entry: such walks run the steps through their function
// pointers, the others through the flavour's threaded walk where it has one
// (and, where that walk takes the start marks as clear, outside the start
// cycles: no handler writes DC27_Ctrl either).
// The threaded walk the steps run through, or null.
template <bool Forcing, bool Noting>
ThreadedWalk ThreadedFor(const SCodeTable& codes) noexcept
{
    return Forcing || Noting || (codes.threadedOutsideStart && (Ctrl() & (kCtrlStarting | kCtrlStarted)) != 0)
               ? nullptr
               : codes.threaded;
}

// The walk from step s; walked: the threaded walk has just run the steps
// up to s.
template <bool Forcing, bool Noting = false>
[[gnu::noinline]] void WalkSteps(const SStep* s = g_list.steps, bool walked = false) noexcept
{
    const bool& fault = g_fw.listFault;
    const ThreadedWalk threaded = ThreadedFor<Forcing, Noting>(*g_fw.flavour->codes);
    for (;;) {
        // The run of entries whose operands were all checked: nearly every
        // entry of a list. It stops at another step or after a handler that
        // found a bad operand.
        if (walked) {
            walked = false;
        } else if (threaded != nullptr) {
            s = threaded(s, nullptr);
        } else {
            while (s->fast != nullptr) {
                if constexpr (Forcing)
                    ApplyForcings();
                if constexpr (Noting) {
                    // An entry before this one may have rewritten what it
                    // reads since the last pass ended: its rule is asked
                    // now, not after the pass.
                    const QuietRule rule = g_fw.flavour->codes->quiet[g_list.info[s - g_list.steps].code];
                    if (g_list.notedQuiet && (rule == nullptr || !rule(s->ops, *g_list.noteForLast)))
                        g_list.notedQuiet = false;
                    ++g_list.noted;
                }
                s->fast(s->ops);
                if (fault) [[unlikely]]
                    break;
                ++s;
            }
        }
        const SStepInfo& in = g_list.info[s - g_list.steps];
        if (!fault) {
            if (in.kind == StepKind::Checked) {
                if constexpr (Forcing)
                    ApplyForcings();
                Ops o(in.bytes, in.len, SimAddr{in.at});
                in.checked(o);
            } else {
                wr32(Index, in.at);
                if (in.kind == StepKind::Rest)
                    return WalkChecked();
                if constexpr (Forcing)
                    ApplyForcings();
                return;
            }
        }
        if (fault) [[unlikely]] {
            wr32(Index, in.at + in.len);
            return StopWalk();
        }
        ++s;
    }
}

} // namespace

void NoteQuietInNextPass(SQuietNote& note) noexcept
{
    note.count = 0;
    note.full = false;
    note.minuteClock = false;
    g_list.noteNext = &note;
    g_list.noteForLast = nullptr;
    g_list.noted = 0;
    g_list.notedQuiet = true;
}

bool NoteQuietList(SQuietNote& note) noexcept
{
    const bool asked = g_list.noteNext == nullptr && &note == g_list.noteForLast;
    g_list.noteForLast = nullptr;
    // The form must stand for the list as it is, every entry compiled, and
    // every rule must have been asked in the pass just run.
    if (!asked || !g_list.built || g_list.watch.MayHaveChanged())
        return false;
    uint32_t k = 0;
    while (g_list.info[k].kind == StepKind::Fast)
        ++k;
    if (g_list.info[k].kind != StepKind::End || g_list.noted != k || !g_list.notedQuiet || note.full)
        return false;
    if (!g_list.coverageBuilt)
        BuildCoverage();
    // A time byte that another operand reads or writes would carry the time
    // into that block.
    for (uint32_t i = 0; i < note.count; ++i) {
        const uint8_t* c = g_list.coverage.Of(note.timeBytes[i]);
        if (c == nullptr || *c != 1)
            return false;
    }
    return true;
}

namespace {

// The pass in every case: the list compiled again where it may have changed,
// the rules noted where asked, the forcings applied.
[[gnu::noinline]] void RunCompiledListInGeneral() noexcept
{
    if (!g_list.built
        || (g_list.watch.MayHaveChanged()
            && (g_list.writtenForms != g_fw.writtenFormsGeneration
                || std::memcmp(g_list.image, IS160_ProgNormal, g_list.imageLength) != 0
                || std::memcmp(g_list.execImage, IS161_Bits_Exec, sizeof g_list.execImage) != 0
                || !SettingsHold())))
        Compile();
    else if (g_list.codePending && g_list.compiledPass != g_fw.listPass) {
        // The list settled: a pass left it as it was. (A rung program
        // compiled meanwhile is written out with it.)
        EmitRuns(g_list.stepCount);
        g_list.writtenForms = g_fw.writtenFormsGeneration;
    }
    g_list.watch.Checked();
    if (g_list.noteNext != nullptr) {
        g_list.noteForLast = g_list.noteNext;
        g_list.noteNext = nullptr;
        if (Etat() & kEtatForcing)
            WalkSteps<true, true>();
        else
            WalkSteps<false, true>();
    } else if (Etat() & kEtatForcing) {
        WalkSteps<true>();
    } else if (const ThreadedWalk threaded = ThreadedFor<false, false>(*g_fw.flavour->codes)) {
        // The pass of nearly every cycle, kept free of the general walk's
        // work: the threaded walk runs the list up to its end mark, or
        // from where the machine code of its first entries (nearly always
        // the whole list) leaves it.
        const SStep* s = g_list.steps[0].code != nullptr ? g_list.steps[0].code() : g_list.steps;
        if (s != g_list.end)
            s = threaded(s, nullptr);
        if (s == g_list.end && !g_fw.listFault) [[likely]]
            wr32(Index, g_list.endAt);
        else
            WalkSteps<false>(s, true);
    } else {
        WalkSteps<false>();
    }
}

} // namespace

void RunCompiledList() noexcept
{
    ++g_fw.listPass;
    // The pass of nearly every cycle: the list as it was compiled (no write
    // since), outside the start cycles, no forcing, no rule to ask. The code
    // is generated only for a flavour whose threaded walk runs outside the
    // start cycles, and it hands what it leaves to that walk.
    if (g_list.firstCode != nullptr && !g_list.watch.MayHaveChanged() && g_list.noteNext == nullptr
        && (Etat() & kEtatForcing) == 0 && (Ctrl() & (kCtrlStarting | kCtrlStarted)) == 0) [[likely]] {
        const SStep* s = g_list.firstCode();
        if (s != g_list.end) [[unlikely]]
            s = g_fw.flavour->codes->threaded(s, nullptr);
        if (s == g_list.end && !g_fw.listFault) [[likely]]
            wr32(Index, g_list.endAt);
        else
            WalkSteps<false>(s, true);
        return;
    }
    RunCompiledListInGeneral();
}

} // namespace quarn::sim
