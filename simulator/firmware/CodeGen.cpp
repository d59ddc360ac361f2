// The code writer and the pages of generated code (see CodeGen.h).
#include "CodeGen.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#if QUARN_CODEGEN
#include <sys/mman.h>
#endif

namespace quarn::sim {

// Writes x86-64 instructions byte by byte into a vector and moves finished code into executable
// pages. Most instruction forms go through OpRR or Op, which emit the prefix, the opcode and the
// operand in that order. Forward jumps and calls leave a zero displacement and return its offset
// for Bind; that has to be filled in before GeneratedCode::Install, which copies the bytes and
// leaves the pages read-only. RefusedPrograms separately remembers a few digests.
bool CodegenWanted() noexcept
{
    if (!QUARN_CODEGEN)
        return false;
    const char* no = std::getenv("QUARN_SIM_NO_CODEGEN");
    // Only the exact value 1 turns generation off; an empty or different value leaves it on.
    return no == nullptr || std::strcmp(no, "1") != 0;
}

GeneratedCode& GeneratedCode::operator=(GeneratedCode&& other) noexcept
{
    // On self-assignment, Drop would unmap the very pages to be kept.
    if (this != &other) {
        Drop();
        m_pages = other.m_pages;
        m_size = other.m_size;
        // The source is emptied so that its destructor does not unmap pages that now belong here.
        other.m_pages = nullptr;
        other.m_size = 0;
    }
    return *this;
}

GeneratedCode GeneratedCode::Install(const std::vector<uint8_t>& bytes) noexcept
{
    GeneratedCode code;
#if QUARN_CODEGEN
    // mmap refuses a length of zero, so empty input returns early as no code.
    if (bytes.empty())
        return code;
    void* p = mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return code;
    std::memcpy(p, bytes.data(), bytes.size());
    code.m_pages = p;
    code.m_size = bytes.size();
    // Write access goes as execute access comes. If that fails, the pages are dropped, so the
    // caller gets an empty object instead of pages that cannot run.
    if (mprotect(p, bytes.size(), PROT_READ | PROT_EXEC) != 0)
        code.Drop();
#else
    (void)bytes;
#endif
    return code;
}

void GeneratedCode::Drop() noexcept
{
#if QUARN_CODEGEN
    if (m_pages != nullptr)
        munmap(m_pages, m_size);
#endif
    // Clearing the pointer lets Drop be called again, as the destructor does, without a second
    // unmapping.
    m_pages = nullptr;
    m_size = 0;
}

void X64::U32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        Byte(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller still emits its bytes after a refusal, and `refused` stays set, so it has to be
// checked before the code is installed.
bool X64::Encodable(uint8_t r)
{
    assert(r < 16 && "a register the code writer cannot encode");
    if (r >= 16)
        refused = true;
    return r < 16;
}

void X64::Endbr64()
{
    for (uint8_t b : {0xF3, 0x0F, 0x1E, 0xFA})
        Byte(b);
}

void X64::Rex(bool wide, uint8_t reg, uint8_t rm, bool byteReg, bool byteRm)
{
    Encodable(reg);
    Encodable(rm);
    // Only the fourth bit of each register number goes here; the low three go into the ModRM or
    // opcode byte. A wide form with r9 as rm gives 0x40 | 8 | 1 = 0x49.
    const auto rex = static_cast<uint8_t>(0x40 | (wide ? 8 : 0) | (reg & 8 ? 4 : 0) | (rm & 8 ? 1 : 0));
    const auto uniform = [](uint8_t r) { return r >= 4 && r < 8; }; // spl, bpl, sil, dil
    if (rex != 0x40 || (byteReg && uniform(reg)) || (byteRm && uniform(rm)))
        Byte(rex);
}

void X64::OpRR(bool wide, std::initializer_list<uint8_t> opcode, uint8_t reg, Reg rm, bool byteReg, bool byteRm)
{
    Rex(wide, reg, rm, byteReg, byteRm);
    for (uint8_t b : opcode)
        Byte(b);
    // Mode 11 means both operands are registers. Mov32(Cx, R8) comes out as 44 89 C1: prefix for
    // r8, opcode, then 0xC0 | 0 << 3 | 1.
    Byte(static_cast<uint8_t>(0xC0 | (reg & 7) << 3 | (rm & 7)));
}

void X64::Op(bool wide, std::initializer_list<uint8_t> opcode, uint8_t reg, Reg base, int32_t disp, bool byteReg)
{
    Rex(wide, reg, base, byteReg);
    for (uint8_t b : opcode)
        Byte(b);
    Mem(reg, base, disp);
}

void X64::Store16(Reg base, int32_t disp, Reg src)
{
    // The operand-size prefix has to come before REX, which counts only directly in front of the
    // opcode.
    Byte(0x66);
    Op(false, {0x89}, src, base, disp);
}

void X64::Mov32(Reg dst, Reg src)
{
    OpRR(false, {0x89}, src, dst);
}

void X64::Zero32(Reg r)
{
    // The xor changes the flags, so this cannot stand between a compare and the jump that uses it.
    OpRR(false, {0x31}, r, r);
}

void X64::AddImm32(Reg r, int32_t imm)
{
    // Opcode 0x81 is shared: the ModRM reg field selects the operation, 0 for add, 4 for and, 6
    // for xor, 7 for compare.
    OpRR(false, {0x81}, 0, r);
    U32(static_cast<uint32_t>(imm));
}

void X64::CmpImm32(Reg r, int32_t imm)
{
    OpRR(false, {0x81}, 7, r);
    U32(static_cast<uint32_t>(imm));
}

void X64::XorImm32(Reg r, int32_t imm)
{
    OpRR(false, {0x81}, 6, r);
    U32(static_cast<uint32_t>(imm));
}

void X64::AndImm32(Reg r, int32_t imm)
{
    OpRR(false, {0x81}, 4, r);
    U32(static_cast<uint32_t>(imm));
}

void X64::Sub32(Reg dst, Reg src)
{
    OpRR(false, {0x29}, src, dst);
}

void X64::ImulImm32(Reg dst, Reg src, int32_t imm)
{
    // Here the reg field is the destination, the reverse of the 0x89 and 0x01 forms, hence dst
    // first.
    OpRR(false, {0x69}, dst, src);
    U32(static_cast<uint32_t>(imm));
}

void X64::Shr32(Reg r, uint8_t n)
{
    OpRR(false, {0xC1}, 5, r);
    Byte(n);
}

void X64::Cmp32(Reg a, Reg b)
{
    OpRR(false, {0x39}, b, a);
}

void X64::Add32(Reg dst, Reg src)
{
    OpRR(false, {0x01}, src, dst);
}

void X64::Mem(uint8_t reg, Reg base, int32_t disp)
{
    // Always with a displacement (mod 01 or 10): rbp and r13 as a base need
    // one, and rsp and r12 need a SIB byte.
    const bool short8 = disp >= -128 && disp <= 127;
    // A one-byte displacement is sign-extended, hence the range -128..127. Register 1 with [rdi +
    // 16] gives 4F 10; a displacement of 200 takes four bytes.
    Byte(static_cast<uint8_t>((short8 ? 0x40 : 0x80) | (reg & 7) << 3 | (base & 7)));
    if ((base & 7) == Sp)
        Byte(0x24); // SIB: rsp or r12 as the base, no index
    if (short8)
        Byte(static_cast<uint8_t>(disp));
    else
        U32(static_cast<uint32_t>(disp));
}

void X64::MovImm64(Reg r, uint64_t imm)
{
    // The register sits in the low bits of the opcode, so its fourth bit is passed as rm.
    Rex(true, 0, r);
    Byte(static_cast<uint8_t>(0xB8 + (r & 7)));
    U32(static_cast<uint32_t>(imm));
    U32(static_cast<uint32_t>(imm >> 32));
}

void X64::MovImm32(Reg r, uint32_t imm)
{
    Rex(false, 0, r);
    Byte(static_cast<uint8_t>(0xB8 + (r & 7)));
    U32(imm);
}

void X64::Push(Reg r)
{
    Rex(false, 0, r);
    Byte(static_cast<uint8_t>(0x50 + (r & 7)));
}

void X64::Pop(Reg r)
{
    Rex(false, 0, r);
    Byte(static_cast<uint8_t>(0x58 + (r & 7)));
}

void X64::LoadZx8(Reg dst, Reg base, int32_t disp)
{
    Op(false, {0x0F, 0xB6}, dst, base, disp);
}

void X64::TestImm8(Reg r, uint8_t imm)
{
    OpRR(false, {0xF6}, 0, r, false, true);
    Byte(imm);
}

void X64::OrImm8(Reg r, uint8_t imm)
{
    OpRR(false, {0x80}, 1, r, false, true);
    Byte(imm);
}

void X64::AndImm8(Reg r, uint8_t imm)
{
    OpRR(false, {0x80}, 4, r, false, true);
    Byte(imm);
}

void X64::Set(Cond c, Reg r)
{
    // Writes only the low byte; the upper bits of the register keep their old value.
    OpRR(false, {0x0F, static_cast<uint8_t>(0x90 | c)}, 0, r, false, true);
}

void X64::AndReg8(Reg dst, Reg src)
{
    OpRR(false, {0x20}, src, dst, true, true);
}

void X64::OrReg8(Reg dst, Reg src)
{
    OpRR(false, {0x08}, src, dst, true, true);
}

void X64::TestReg8(Reg r)
{
    OpRR(false, {0x84}, r, r, true, true);
}

void X64::Store8(Reg base, int32_t disp, Reg src)
{
    Op(false, {0x88}, src, base, disp, true);
}

void X64::OrLoad8(Reg dst, Reg base, int32_t disp)
{
    Op(false, {0x0A}, dst, base, disp, true);
}

void X64::StoreImm8(Reg base, int32_t disp, uint8_t imm)
{
    Op(false, {0xC6}, 0, base, disp);
    Byte(imm);
}

void X64::StoreImm64(Reg base, int32_t disp, int32_t imm)
{
    Op(true, {0xC7}, 0, base, disp);
    U32(static_cast<uint32_t>(imm));
}

size_t X64::Jump(Cond c)
{
    Byte(0x0F);
    Byte(static_cast<uint8_t>(0x80 | c));
    U32(0);
    // An offset rather than a pointer, because the vector may move its bytes as it grows.
    return bytes.size() - 4;
}

size_t X64::Jump()
{
    Byte(0xE9);
    U32(0);
    return bytes.size() - 4;
}

void X64::Bind(size_t at)
{
    // Displacements count from the end of their own four bytes: a field at 10 bound when 50 bytes
    // are written gets 50 - 14 = 36.
    const auto rel = static_cast<uint32_t>(static_cast<int64_t>(bytes.size()) - static_cast<int64_t>(at + 4));
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(rel >> (8 * i));
}

void X64::PutBit(Reg base, int32_t disp, uint8_t mask, const std::vector<size_t>& off)
{
    LoadZx8(Cx, base, disp);
    OrImm8(Cx, mask);
    Store8(base, disp, Cx);
    // Without this jump the path that sets the bit would run on into the code that clears it.
    const size_t done = Jump();
    for (size_t j : off)
        Bind(j);
    LoadZx8(Cx, base, disp);
    AndImm8(Cx, static_cast<uint8_t>(~mask));
    Store8(base, disp, Cx);
    Bind(done);
}

void X64::Ret()
{
    Byte(0xC3);
}

size_t X64::CallForward()
{
    Byte(0xE8);
    U32(0);
    return bytes.size() - 4;
}

void X64::Call(void (*fn)())
{
    // rsp is 8 past a multiple of 16 on entry: sub rsp, 8; call rax;
    // add rsp, 8.
    for (uint8_t b : {0x48, 0x83, 0xEC, 0x08})
        Byte(b);
    // The address goes through rax because a relative call reaches only 2 GB either way, and the
    // pages may lie farther from fn.
    MovImm64(Ax, reinterpret_cast<uintptr_t>(fn));
    Byte(0xFF);
    Byte(0xD0);
    for (uint8_t b : {0x48, 0x83, 0xC4, 0x08})
        Byte(b);
}

// Only the byte sequence counts, not how it is split: adding "ab" then "c" gives the same value as
// "a" then "bc".
RefusedPrograms::Digest& RefusedPrograms::Digest::Add(const void* bytes, size_t n) noexcept
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) {
        m_value ^= p[i];
        m_value *= 0x100000001b3ull;
    }
    return *this;
}

bool RefusedPrograms::Has(uint64_t digest) const noexcept
{
    // Only the filled entries are compared, so a digest of 0 does not match an unused slot.
    for (unsigned i = 0; i < m_count; ++i)
        if (m_digests[i] == digest)
            return true;
    return false;
}

void RefusedPrograms::Add(uint64_t digest) noexcept
{
    if (Has(digest))
        return;
    // Once all eight slots are full, m_next points at the oldest entry, which is overwritten.
    // Skipping duplicates above keeps one program from pushing out the others.
    m_digests[m_next] = digest;
    m_next = (m_next + 1) % kKept;
    if (m_count < kKept)
        ++m_count;
}

} // namespace quarn::sim
