#pragma once
// Machine code for the elements of a compiled list (CodeGen.h): a run of
// entries whose code table gives an element template (SCodeTable::emit)
// becomes one function, each entry written out with its operands' host
// places as displacements off one base register (the start of the bit
// memory) and the setting its form was chosen by, if any, as a constant. The
// templates stand beside the handlers they write out, and do their work
// as those handlers do it in a pass outside the start cycles (SteadyOps):
// the threaded walk runs the code only there.
#include <cstdint>
#include <vector>

#include "CodeGen.h"
#include "Ops.h"

namespace quarn::sim {

class ElementCode;

// Code that several entries of a list call (the rung program): written once
// after the runs, its body by `write`, then a return; `calls` are the
// places of the calls to bind to it.
struct SSharedCode {
    void (*write)(ElementCode& e) = nullptr;
    std::vector<size_t> calls;

    // Drops the calls written from byte `from` on (a template refused).
    void Forget(size_t from)
    {
        while (!calls.empty() && calls.back() >= from)
            calls.pop_back();
    }
};

class ElementCode {
public:
    static constexpr X64::Reg kBase = X64::Di;
    // The registers a run saves on entry and gives back on leaving, which
    // its templates may use as they like (an even count: a call from the
    // run finds the stack aligned as on entry).
    static constexpr X64::Reg kSaved[] = {X64::R12, X64::R13, X64::R14, X64::R15};

    // layout: the operands of the entry being written; an operand the
    // template asks for that the layout does not give (at that offset, of
    // that kind) refuses the template.
    ElementCode(X64& code, const SOperandLayout& layout, std::vector<SSharedCode>& shared)
        : x(code), m_layout(&layout), m_shared(&shared)
    {
    }
    // For code that takes no operand (the rung evaluation's own).
    explicit ElementCode(X64& code) : x(code) {}

    // Loads the base register.
    void Base() { x.MovImm64(kBase, reinterpret_cast<uintptr_t>(IS161_Bits)); }
    // Calls fn; the base register is loaded again after it.
    void Call(void (*fn)())
    {
        x.Call(fn);
        Base();
    }

    // A call of the shared code that `write` writes; false where there is
    // no shared code (the caller then writes what it needs in place).
    bool CallShared(void (*write)(ElementCode& e))
    {
        if (m_shared == nullptr)
            return false;
        SSharedCode* c = nullptr;
        for (SSharedCode& s : *m_shared)
            if (s.write == write)
                c = &s;
        if (c == nullptr) {
            m_shared->push_back(SSharedCode{write, {}});
            c = &m_shared->back();
        }
        c->calls.push_back(x.CallForward());
        return true;
    }

    X64& x;
    // Every place reached lies within a 32-bit displacement of the base,
    // and every operand asked for is one the layout fills.
    bool ok = true;

    int32_t At(const uint8_t* p)
    {
        const int64_t d = p != nullptr ? p - IS161_Bits : int64_t{INT32_MAX} + 1;
        if (d < INT32_MIN || d > INT32_MAX) {
            ok = false;
            return 0;
        }
        return static_cast<int32_t>(d);
    }
    // The flags tell whether bit `mask` of byte p is set (NotZero); rax
    // is used.
    void TestBit(const uint8_t* p, uint8_t mask)
    {
        x.LoadZx8(X64::Ax, kBase, At(p));
        x.TestImm8(X64::Ax, mask);
    }
    void TestB(const FastOps& o, uint32_t off)
    {
        const HostRef b = Bit(o, off);
        TestBit(b.Ptr(), b.Mask());
    }
    // A jump, taken when the bit operand at off is clear (set: `set`).
    size_t JumpUnlessB(const FastOps& o, uint32_t off, bool set = true)
    {
        TestB(o, off);
        return x.Jump(set ? X64::Zero : X64::NotZero);
    }
    // The bit set on the path that comes here, cleared on the jumps in off.
    void PutBit(uint8_t* p, uint8_t mask, const std::vector<size_t>& off) { x.PutBit(kBase, At(p), mask, off); }
    void PutB(const FastOps& o, uint32_t off, const std::vector<size_t>& offJumps)
    {
        const HostRef b = Bit(o, off);
        PutBit(b.Ptr(), b.Mask(), offJumps);
    }
    // The bit operand at `to` = the bit operand at `from`.
    void CopyB(const FastOps& o, uint32_t to, uint32_t from) { PutB(o, to, {JumpUnlessB(o, from)}); }
    // reg32 = the bit operand at off (0 or 1).
    void LoadB(X64::Reg r, const FastOps& o, uint32_t off)
    {
        const HostRef b = Bit(o, off);
        uint8_t n = 0;
        while (n < 7 && (1u << n) != b.Mask())
            ++n;
        x.LoadZx8(r, kBase, At(b.Ptr()));
        if (n != 0)
            x.Shr32(r, n);
        x.AndImm32(r, 1);
    }
    // The bit operand at off turned over when reg32 `now` differs from
    // `was` (both 0 or 1), which is what it held: written only where it
    // changes, as the handlers' UpdateB does (rax is used).
    void UpdateB(const FastOps& o, uint32_t off, X64::Reg now, X64::Reg was)
    {
        const HostRef b = Bit(o, off);
        const int32_t at = At(b.Ptr());
        x.Cmp32(now, was);
        const size_t same = x.Jump(X64::Zero);
        x.LoadZx8(X64::Ax, kBase, at);
        x.XorImm32(X64::Ax, b.Mask());
        x.Store8(kBase, at, X64::Ax);
        x.Bind(same);
    }
    // reg32 = the signed word operand at off; the word = reg16.
    void LoadW(X64::Reg r, const FastOps& o, uint32_t off) { x.LoadSx16(r, kBase, WordAt(o, off)); }
    void StoreW(const FastOps& o, uint32_t off, X64::Reg r) { x.Store16(kBase, WordAt(o, off), r); }
    // The displacement of the word operand at off.
    int32_t WordAt(const FastOps& o, uint32_t off) { return At(Object(o, off, OperandKind::Word)); }
    // reg32 = the byte operand at off; the byte = the low byte of rax (or
    // of another register).
    void LoadC(X64::Reg r, const FastOps& o, uint32_t off)
    {
        x.LoadZx8(r, kBase, At(Object(o, off, OperandKind::Byte)));
    }
    void StoreC(const FastOps& o, uint32_t off, X64::Reg r = X64::Ax)
    {
        x.Store8(kBase, At(Object(o, off, OperandKind::Byte)), r);
    }

private:
    // Whether the layout has an operand at off of the kind (a bit: either
    // bit kind).
    bool Fills(uint32_t off, OperandKind kind) const
    {
        if (m_layout == nullptr)
            return false;
        const bool bit = kind == OperandKind::Bit || kind == OperandKind::IntBit;
        for (uint32_t i = 0; i < m_layout->count; ++i) {
            const SOperand& op = m_layout->ops[i];
            if (op.off == off
                && (op.kind == kind || (bit && (op.kind == OperandKind::Bit || op.kind == OperandKind::IntBit))))
                return true;
        }
        return false;
    }
    // The bit operand at off; a slot the layout does not fill as a bit, or
    // one without a bit, refuses the template (and stands for bit 0 of the
    // bit memory meanwhile, so that the writing goes on).
    HostRef Bit(const FastOps& o, uint32_t off)
    {
        const HostRef b = Fills(off, OperandKind::Bit) ? o.BitRef(off) : HostRef();
        if (b.Ptr() == nullptr || b.Mask() == 0 || (b.Mask() & (b.Mask() - 1)) != 0) {
            ok = false;
            return HostRef::Bit(IS161_Bits, 0);
        }
        return b;
    }
    // The host place of the word or byte operand at off, or null (At then
    // refuses the template).
    const uint8_t* Object(const FastOps& o, uint32_t off, OperandKind kind)
    {
        return Fills(off, kind) ? o.Place(off) : nullptr;
    }

    const SOperandLayout* m_layout = nullptr;
    std::vector<SSharedCode>* m_shared = nullptr;
};

} // namespace quarn::sim
