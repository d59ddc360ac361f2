#pragma once
// Operand access of one function-list entry. The operand bytes of the entry
// are resolved once (the list itself is in simulated memory); each stored
// address or bit number is then checked on use. A bad operand marks the walk
// as faulty, reads as 0 and is never written.
#include <cstdint>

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
