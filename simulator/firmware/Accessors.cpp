// Business-function accessors: a business function reads and writes its
// operands in the function list through these, exchanging values through
// PtrData1 and PtrData2 relative to Index. Every address they follow goes
// through the simulated address map; a bad one marks the walk as faulty.
#include "Ops.h"

namespace quarn::sim {

namespace {

uint32_t P1() { return rd32(PtrData1); }
uint32_t P2() { return rd32(PtrData2); }
void SetP1Low8(uint8_t v) { PtrData1[0] = v; }
void SetP1Low16(uint16_t v) { wr16(PtrData1, v); }

// The operand bytes at offset (low byte of PtrData1) from Index.
const uint8_t* Operand(uint32_t n)
{
    return Ops::Resolve(SimAddr{rd32(Index) + PtrData1[0]}, n);
}

uint8_t* BitCell(uint8_t* mem, uint32_t room, uint8_t& mask)
{
    const uint8_t* op = Operand(2);
    if (op == nullptr)
        return nullptr;
    const uint16_t n = rd16(op);
    if (n / 8u >= room) {
        g_fw.listFault = true;
        return nullptr;
    }
    mask = static_cast<uint8_t>(1u << (n & 7));
    return mem + n / 8;
}

void ReadBitTo(uint8_t* mem, uint32_t room)
{
    uint8_t mask;
    const uint8_t* cell = BitCell(mem, room, mask);
    SetP1Low8(cell != nullptr && (*cell & mask) ? 1 : 0);
}

void WriteBitFrom(uint8_t* mem, uint32_t room)
{
    uint8_t mask;
    if (uint8_t* cell = BitCell(mem, room, mask))
        *cell = PtrData2[0] ? (*cell | mask) : (*cell & static_cast<uint8_t>(~mask));
}

// The object whose 32-bit address is the operand.
uint8_t* Addressed(uint32_t n, uint32_t extra = 0)
{
    const uint8_t* op = Operand(4);
    if (op == nullptr)
        return nullptr;
    return Ops::Resolve(SimAddr{rd32(op) + extra}, n);
}

} // namespace

} // namespace quarn::sim

using namespace quarn::sim;

#define QUARN_ACCESSOR extern "C" __attribute__((visibility("default"))) void

QUARN_ACCESSOR lit_bit_metier() noexcept { ReadBitTo(IS161_Bits, sizeof IS161_Bits); }
QUARN_ACCESSOR ecrit_bit_metier() noexcept { WriteBitFrom(IS161_Bits, sizeof IS161_Bits); }
QUARN_ACCESSOR lit_bit_var_metier() noexcept { ReadBitTo(IS161_BitsInt, sizeof IS161_BitsInt); }
QUARN_ACCESSOR ecrit_bit_var_metier() noexcept { WriteBitFrom(IS161_BitsInt, sizeof IS161_BitsInt); }

QUARN_ACCESSOR lit_s16_metier() noexcept
{
    const uint8_t* p = Addressed(2);
    SetP1Low16(p ? rd16(p) : 0);
}

QUARN_ACCESSOR ecrit_s16_metier() noexcept
{
    if (uint8_t* p = Addressed(2))
        wr16(p, static_cast<uint16_t>(P2()));
}

QUARN_ACCESSOR lit_u8_var_metier() noexcept
{
    const uint8_t* p = Addressed(1);
    SetP1Low8(p ? *p : 0);
}

QUARN_ACCESSOR ecrit_u8_var_metier() noexcept
{
    if (uint8_t* p = Addressed(1))
        *p = PtrData2[0];
}

QUARN_ACCESSOR lit_s16_par_metier() noexcept
{
    const uint8_t* p = Addressed(2, PtrData2[0]);
    SetP1Low16(p ? rd16(p) : 0);
}

QUARN_ACCESSOR lit_u8_par_metier() noexcept
{
    const uint8_t* p = Addressed(1, PtrData2[0]);
    SetP1Low8(p ? *p : 0);
}

QUARN_ACCESSOR IncIndex_metier() noexcept { wr32(Index, rd32(Index) + PtrData1[0]); }

QUARN_ACCESSOR DC53_LoadFlashByte_Metier() noexcept
{
    const uint32_t n = Nbr[0] == 0 ? 256 : Nbr[0];
    const uint8_t* src = Ops::Resolve(SimAddr{P1()}, n);
    uint8_t* dst = Ops::Resolve(SimAddr{P2()}, n);
    if (src == nullptr || dst == nullptr)
        return;
    // One byte at a time in increasing order, as overlapping copies expect.
    for (uint32_t i = 0; i < n; ++i)
        dst[i] = src[i];
}
