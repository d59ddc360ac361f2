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

class ElementCode {
public:
    static constexpr X64::Reg kBase = X64::Di;
    // The registers a run saves on entry and gives back on leaving, which
    // its templates may use as they like (an even count: a call from the
    // run finds the stack aligned as on entry).
    static constexpr X64::Reg kSaved[] = {X64::R12, X64::R13, X64::R14, X64::R15};

    explicit ElementCode(X64& code) : x(code) {}

    // Loads the base register.
    void Base() { x.MovImm64(kBase, reinterpret_cast<uintptr_t>(IS161_Bits)); }
    // Calls fn; the base register is loaded again after it.
    void Call(void (*fn)())
    {
        x.Call(fn);
        Base();
    }

    X64& x;
    // Every place reached lies within a 32-bit displacement of the base.
    bool ok = true;

    int32_t At(const uint8_t* p)
    {
        const int64_t d = p - IS161_Bits;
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
    void TestB(const FastOps& o, uint32_t off) { TestBit(o.BitRef(off).Ptr(), o.BitRef(off).Mask()); }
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
        PutBit(o.BitRef(off).Ptr(), o.BitRef(off).Mask(), offJumps);
    }
    // The bit operand at `to` = the bit operand at `from`.
    void CopyB(const FastOps& o, uint32_t to, uint32_t from) { PutB(o, to, {JumpUnlessB(o, from)}); }
    // reg32 = the bit operand at off (0 or 1).
    void LoadB(X64::Reg r, const FastOps& o, uint32_t off)
    {
        const HostRef b = o.BitRef(off);
        uint8_t n = 0;
        while ((1u << n) != b.Mask())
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
        const HostRef b = o.BitRef(off);
        const int32_t at = At(b.Ptr());
        x.Cmp32(now, was);
        const size_t same = x.Jump(X64::Zero);
        x.LoadZx8(X64::Ax, kBase, at);
        x.XorImm32(X64::Ax, b.Mask());
        x.Store8(kBase, at, X64::Ax);
        x.Bind(same);
    }
    // reg32 = the signed word operand at off; the word = reg16.
    void LoadW(X64::Reg r, const FastOps& o, uint32_t off) { x.LoadSx16(r, kBase, At(o.Place(off))); }
    void StoreW(const FastOps& o, uint32_t off, X64::Reg r) { x.Store16(kBase, At(o.Place(off)), r); }
    // reg32 = the byte operand at off; the byte = the low byte of rax (or
    // of rcx or rdx).
    void LoadC(X64::Reg r, const FastOps& o, uint32_t off) { x.LoadZx8(r, kBase, At(o.Place(off))); }
    void StoreC(const FastOps& o, uint32_t off, X64::Reg r = X64::Ax) { x.Store8(kBase, At(o.Place(off)), r); }
};

} // namespace quarn::sim
