#pragma once
// Operand access of one function-list entry, in two forms with one interface,
// so that every handler is written once (as a template over the form):
// - Ops, the checked form: the operand bytes of the entry are resolved once
//   (the list itself is in simulated memory); each stored address or bit
//   number is then checked on use. A bad operand marks the walk as faulty,
//   reads as 0 and is never written.
// - FastOps, the form of an entry whose operands were all checked when its
//   list was compiled (CompiledList.h): addresses come translated, bit
//   numbers are known to lie in their memory, nothing is checked again.
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "Firmware.h"
#include "SimMemory.h"

namespace quarn::sim {

class Ops {
public:
    Ops(const uint8_t* bytes, uint32_t len, SimAddr at) : m_bytes(bytes), m_len(len), m_at(at) {}

    SimAddr At() const { return m_at; }

    uint8_t Imm8(uint32_t off) const { return Raw(off, 1) ? m_bytes[off] : 0; }
    int16_t Imm16(uint32_t off) const
    {
        return Raw(off, 2) ? static_cast<int16_t>(rd16(m_bytes + off)) : 0;
    }
    int32_t Imm32(uint32_t off) const
    {
        return Raw(off, 4) ? static_cast<int32_t>(rd32(m_bytes + off)) : 0;
    }
    SimAddr Addr(uint32_t off) const { return SimAddr{static_cast<uint32_t>(Imm32(off))}; }

    bool B(uint32_t off) const { return ReadBit(IS161_Bits, sizeof IS161_Bits, off); }
    void SetB(uint32_t off, bool v) const { WriteBit(IS161_Bits, sizeof IS161_Bits, off, v); }
    bool V(uint32_t off) const { return ReadBit(IS161_BitsInt, sizeof IS161_BitsInt, off); }
    void SetV(uint32_t off, bool v) const { WriteBit(IS161_BitsInt, sizeof IS161_BitsInt, off, v); }
    // A bit the handler read as `was` and writes as v (see FastOps).
    void UpdateB(uint32_t off, bool, bool v) const { SetB(off, v); }
    void UpdateV(uint32_t off, bool, bool v) const { SetV(off, v); }

    int16_t W(uint32_t off) const
    {
        const uint8_t* p = Target(off, 2);
        return p ? static_cast<int16_t>(rd16(p)) : 0;
    }
    void SetW(uint32_t off, int32_t v) const
    {
        if (uint8_t* p = Target(off, 2))
            wr16(p, static_cast<uint16_t>(v));
    }
    int32_t L(uint32_t off) const
    {
        const uint8_t* p = Target(off, 4);
        return p ? static_cast<int32_t>(rd32(p)) : 0;
    }
    void SetL(uint32_t off, int32_t v) const
    {
        if (uint8_t* p = Target(off, 4))
            wr32(p, static_cast<uint32_t>(v));
    }
    uint8_t C(uint32_t off) const
    {
        const uint8_t* p = Target(off, 1);
        return p ? *p : 0;
    }
    void SetC(uint32_t off, uint32_t v) const
    {
        if (uint8_t* p = Target(off, 1))
            *p = static_cast<uint8_t>(v);
    }
    // Byte k and u16 at byte k of the parameter record addressed at off.
    uint8_t P(uint32_t off, uint32_t k) const
    {
        const uint8_t* p = Resolve(SimAddr{Addr(off).value + k}, 1);
        return p ? *p : 0;
    }
    uint16_t Q(uint32_t off, uint32_t k) const
    {
        const uint8_t* p = Resolve(SimAddr{Addr(off).value + k}, 2);
        return p ? rd16(p) : 0;
    }
    // Retain guard of a parameter record: write the initial value?
    bool Guard(uint32_t off) const { return P(off, 0) != 0 || (Etat() & kEtatRetained) == 0; }

    static uint8_t* Resolve(SimAddr a, uint32_t len)
    {
        uint8_t* p = SimResolve(a, len);
        if (p == nullptr)
            g_fw.listFault = true;
        return p;
    }

private:
    bool Raw(uint32_t off, uint32_t n) const
    {
        if (off + n <= m_len)
            return true;
        g_fw.listFault = true;
        return false;
    }
    uint8_t* Target(uint32_t off, uint32_t n) const { return Resolve(Addr(off), n); }
    bool ReadBit(const uint8_t* mem, uint32_t room, uint32_t off) const
    {
        const uint32_t n = static_cast<uint16_t>(Imm16(off));
        if (n / 8 >= room) {
            g_fw.listFault = true;
            return false;
        }
        return BitAt(mem, n);
    }
    void WriteBit(uint8_t* mem, uint32_t room, uint32_t off, bool v) const
    {
        const uint32_t n = static_cast<uint16_t>(Imm16(off));
        if (n / 8 >= room) {
            g_fw.listFault = true;
            return;
        }
        PutBitAt(mem, n, v);
    }

    const uint8_t* m_bytes;
    uint32_t m_len;
    SimAddr m_at;
};

// A host reference of a checked operand: the address of the object an
// address names (word, long, byte, parameter record), or, for a bit, the
// address of its byte with the bit's mask beside it, so that a bit is reached
// with one load of its reference and none of the list, and tested or set with
// its mask as it stands (no shift or extraction to separate them).
class HostRef {
public:
    HostRef() = default;
    static HostRef Object(uint8_t* p) { return HostRef(p, 0); }
    static HostRef Bit(uint8_t* byte, uint32_t n) { return HostRef(byte, static_cast<uint8_t>(1u << (n & 7))); }

    uint8_t* Ptr() const { return m_p; }
    uint8_t* ObjectPtr() const { return m_p; }
    uint8_t Mask() const { return m_mask; }

private:
    HostRef(uint8_t* p, uint8_t mask) : m_p(p), m_mask(mask) {}
    uint8_t* m_p = nullptr;
    uint8_t m_mask = 0;
};

// The entry whose operands were checked when its list was compiled. bytes are
// the operand bytes in the list; refs hold, at operand offset / 2, the host
// reference of every operand the handler uses. Two words, so that a handler
// gets them in registers (see ByValue).
class FastOps {
public:
    FastOps() = default;
    FastOps(const uint8_t* bytes, const HostRef* refs) : m_bytes(bytes), m_refs(refs) {}

    // Only the cyclic list is compiled.
    SimAddr At() const { return SimAddr{kSimBaseProg + static_cast<uint32_t>(m_bytes - IS160_ProgNormal)}; }

    uint8_t Imm8(uint32_t off) const { return m_bytes[off]; }
    int16_t Imm16(uint32_t off) const { return static_cast<int16_t>(rd16(m_bytes + off)); }
    int32_t Imm32(uint32_t off) const { return static_cast<int32_t>(rd32(m_bytes + off)); }
    SimAddr Addr(uint32_t off) const { return SimAddr{rd32(m_bytes + off)}; }

    bool B(uint32_t off) const
    {
        const HostRef r = Ref(off);
        return (*r.Ptr() & r.Mask()) != 0;
    }
    void SetB(uint32_t off, bool v) const
    {
        const HostRef r = Ref(off);
        uint8_t* p = r.Ptr();
        *p = v ? static_cast<uint8_t>(*p | r.Mask()) : static_cast<uint8_t>(*p & ~r.Mask());
    }
    bool V(uint32_t off) const { return B(off); }
    void SetV(uint32_t off, bool v) const { SetB(off, v); }
    // A bit the handler read as `was` at its start, written as v: turned
    // over only when it changes, which spares the write of the many bits
    // that keep their value. It holds because nothing else the handler
    // writes reaches the bit (SCodeTable::updates: the list's compiler
    // checks it for every entry of such a code).
    void UpdateB(uint32_t off, bool was, bool v) const
    {
        if (v != was) {
            const HostRef r = Ref(off);
            *r.Ptr() = static_cast<uint8_t>(*r.Ptr() ^ r.Mask());
        }
    }
    void UpdateV(uint32_t off, bool was, bool v) const { UpdateB(off, was, v); }

    int16_t W(uint32_t off) const { return static_cast<int16_t>(rd16(Obj(off))); }
    void SetW(uint32_t off, int32_t v) const { wr16(Obj(off), static_cast<uint16_t>(v)); }
    int32_t L(uint32_t off) const { return static_cast<int32_t>(rd32(Obj(off))); }
    void SetL(uint32_t off, int32_t v) const { wr32(Obj(off), static_cast<uint32_t>(v)); }
    uint8_t C(uint32_t off) const { return *Obj(off); }
    void SetC(uint32_t off, uint32_t v) const { *Obj(off) = static_cast<uint8_t>(v); }
    uint8_t P(uint32_t off, uint32_t k) const { return Obj(off)[k]; }
    uint16_t Q(uint32_t off, uint32_t k) const { return rd16(Obj(off) + k); }
    bool Guard(uint32_t off) const { return P(off, 0) != 0 || (Etat() & kEtatRetained) == 0; }
    // The host byte of the byte operand at off.
    uint8_t* Place(uint32_t off) const { return Obj(off); }
    // The host byte that holds the bit operand at off.
    uint8_t* BitPlace(uint32_t off) const { return Ref(off).Ptr(); }
    // That byte and the bit's mask.
    HostRef BitRef(uint32_t off) const { return Ref(off); }

private:
    HostRef Ref(uint32_t off) const { return m_refs[off / 2]; }
    uint8_t* Obj(uint32_t off) const { return m_refs[off / 2].ObjectPtr(); }

    const uint8_t* m_bytes = nullptr;
    const HostRef* m_refs = nullptr;
};

using FastHandler = void (*)(FastOps);

// A FastOps entry run in a pass outside the start cycles: neither start mark
// of DC27_Ctrl (start under way, start just done) is set, which no handler
// writes, so that a handler run with it leaves out its start-cycle work at
// compile time. Only a threaded walk that the compiled list enters outside
// the start cycles runs handlers with it (SCodeTable::threadedOutsideStart).
class SteadyOps : public FastOps {
public:
    explicit SteadyOps(const FastOps& o) : FastOps(o) {}
};

// Whether a handler instantiated for O runs outside the start cycles.
template <class O> inline constexpr bool kSteadyPass = std::is_same_v<O, SteadyOps>;
// Whether O is an entry whose operands were checked when its list was
// compiled (FastOps or SteadyOps).
template <class O> inline constexpr bool kCompiledOps = std::is_base_of_v<FastOps, O>;

// The compiled form of a handler: its operands come by value, in registers,
// and not through the step that holds them, which spares every entry one
// dependent load before its first operand.
template <void (*H)(FastOps&)>
[[gnu::flatten]] void ByValue(FastOps o)
{
    H(o);
}

// What an entry of the cyclic list tells about the passes to come, as it
// stands after a pass that changed nothing: the bytes it rewrites in every
// pass with the time of that pass (a fresh snapshot of the low byte of the
// milliseconds, the clock's second) without deciding anything on them, and
// whether its output follows the clock's minute.
struct SQuietNote {
    enum Kind : uint8_t { Snapshot, Second };
    static constexpr uint32_t kRoom = 512;
    uint8_t* timeBytes[kRoom];
    Kind kinds[kRoom];
    uint32_t count = 0;
    bool full = false;
    bool minuteClock = false;
    void TimeByte(uint8_t* p, Kind kind)
    {
        if (count < kRoom) {
            kinds[count] = kind;
            timeBytes[count++] = p;
        } else {
            full = true;
        }
    }
};

// True when, with the same inputs and memory, every further pass of the
// entry does the same as the last one until the clock's minute changes (when
// it notes minuteClock), its time bytes aside. Null: no such certainty.
using QuietRule = bool (*)(const FastOps&, SQuietNote&);

// The operands a handler may use, by kind and offset, written as in the
// handler tables: "B0 W2 P10:3" is the bit at 0, the word addressed at 2 and
// a parameter record addressed at 10 of which 3 bytes are read. Operands a
// handler resolves itself (schedules, display descriptions) and immediates
// are not listed.
enum class OperandKind : uint8_t { Bit, IntBit, Word, Long, Byte, Param };

struct SOperand {
    OperandKind kind = OperandKind::Bit;
    uint8_t off = 0;
    uint16_t extent = 0; // bytes used at the address (parameter records)
};

struct SOperandLayout {
    uint8_t count = 0;
    SOperand ops[24] = {};
};

constexpr SOperandLayout ParseLayout(const char* text)
{
    SOperandLayout l;
    const char* p = text;
    while (*p != '\0') {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            break;
        SOperand op;
        switch (*p++) {
        case 'B': op.kind = OperandKind::Bit; break;
        case 'V': op.kind = OperandKind::IntBit; break;
        case 'W': op.kind = OperandKind::Word; op.extent = 2; break;
        case 'L': op.kind = OperandKind::Long; op.extent = 4; break;
        case 'C': op.kind = OperandKind::Byte; op.extent = 1; break;
        case 'P': op.kind = OperandKind::Param; break;
        default: throw "unknown operand kind";
        }
        unsigned off = 0;
        while (*p >= '0' && *p <= '9')
            off = off * 10 + static_cast<unsigned>(*p++ - '0');
        op.off = static_cast<uint8_t>(off);
        if (*p == ':') {
            ++p;
            unsigned extent = 0;
            while (*p >= '0' && *p <= '9')
                extent = extent * 10 + static_cast<unsigned>(*p++ - '0');
            op.extent = static_cast<uint16_t>(extent);
        }
        if (l.count == std::size(l.ops))
            throw "too many operands";
        l.ops[l.count++] = op;
    }
    return l;
}

// The form of a code's compiled handler that stands for one entry, chosen by
// a setting of that entry: a byte of one of its parameter records (a timer's
// mode, the input or output an element names). Given the entry's checked
// operands, returns that form and sets `setting` to the host byte it was
// chosen by and `value` to the value it was chosen for (the byte is read
// once: the entry's machine code is written for that value too); null (the
// general form) when there is none for that value. The form holds for as
// long as the byte keeps its value: a compiled list compares the byte again
// whenever it compares its own bytes, and chooses no form when an operand of
// the list may write the byte.
using SettingForm = FastHandler (*)(const FastOps& o, const uint8_t*& setting, uint8_t& value);

struct SStep;
struct SThreadLabels;
class ElementCode;

// Writes the machine code of one compiled entry that runs the form its
// setting chose (ElementCode.h), given the value the form was chosen for
// (0 for a code without settings), or false when it has none for it.
using ElementTemplate = bool (*)(ElementCode& code, const FastOps& o, uint8_t setting);
// The threaded walk over the handlers of a code table (Threaded.h): runs the
// steps from s up to one that leaves the walk or one whose handler set the
// list fault, and returns that step. Given labels, fills them and runs
// nothing.
using ThreadedWalk = const SStep* (*)(const SStep* s, SThreadLabels* labels) noexcept;

// The code table of a flavour: for each code 0-255 its checked and compiled
// handlers (null: no handler), its operand length and its operand layout.
struct SCodeTable {
    Handler checked[256] = {};
    FastHandler fast[256] = {};
    uint8_t len[256] = {};
    SOperandLayout layout[256] = {};
    QuietRule quiet[256] = {};
    // 1 + the offset of the bit operand whose execution bit gates the
    // element (0: the element always runs). A compiled list leaves out the
    // elements whose bit is clear and runs the others without asking again.
    uint8_t gate[256] = {};
    // The handler writes some bits only where they change from the value
    // it read at its start (UpdateB), and its compiled forms may leave a
    // word they do not change unwritten: an entry of such a code runs
    // compiled only when none of its operands reaches the memory of another
    // (a bit, or a word, long or byte).
    bool updates[256] = {};
    // The forms chosen by a setting (null: the code has none).
    SettingForm settingForm[256] = {};
    // The machine code of an entry (null: none); for a code with forms
    // chosen by a setting, of an entry running such a form.
    ElementTemplate emit[256] = {};
    // The threaded walk that runs these handlers, or null: the compiled
    // steps then run through their function pointers.
    ThreadedWalk threaded = nullptr;
    // The threaded walk runs its handlers with SteadyOps: a pass in a start
    // cycle runs the steps through their function pointers instead.
    bool threadedOutsideStart = false;

    constexpr void Put(unsigned code, Handler h, FastHandler f, uint8_t n, const char* operands)
    {
        checked[code] = h;
        fast[code] = f;
        len[code] = n;
        layout[code] = ParseLayout(operands);
        // Every operand lies within the entry (a table built at compile time
        // does not compile otherwise).
        for (uint32_t i = 0; i < layout[code].count; ++i) {
            const SOperand& op = layout[code].ops[i];
            const bool bit = op.kind == OperandKind::Bit || op.kind == OperandKind::IntBit;
            if (op.off + (bit ? 2u : 4u) > n)
                throw "operand beyond its entry";
        }
    }
};

// Both forms of a handler template, for SCodeTable::Put.
#define QUARN_HANDLER(fn) fn<::quarn::sim::Ops>, ::quarn::sim::ByValue<fn<::quarn::sim::FastOps>>
// Instantiates both forms of a handler template defined in a source file,
// the compiled form with the handler inlined into it.
#define QUARN_HANDLER_FORMS(fn)                                                                    \
    template void fn<::quarn::sim::Ops>(::quarn::sim::Ops&);                                       \
    template void fn<::quarn::sim::FastOps>(::quarn::sim::FastOps&);                               \
    template void ::quarn::sim::ByValue<fn<::quarn::sim::FastOps>>(::quarn::sim::FastOps);
// Declares the compiled form of such a handler, so that other source files
// use the one instantiated with it.
#define QUARN_HANDLER_EXTERN(fn)                                                                   \
    extern template void ::quarn::sim::ByValue<fn<::quarn::sim::FastOps>>(::quarn::sim::FastOps);

// The timing rule: one tenth of a second has passed when the low byte of
// milliseconde has moved 100 or more past the snapshot; the snapshot then
// moves by 100.
inline bool TenthElapsed(uint8_t& snapshot)
{
    if (static_cast<uint8_t>(MsLow() - snapshot) >= 100) {
        snapshot = static_cast<uint8_t>(snapshot + 100);
        return true;
    }
    return false;
}

} // namespace quarn::sim
