#pragma once
// Machine code generated for a program when it loads (x86-64 Linux): the
// code writer and the pages the code runs from. The code of each element
// is written beside the handler it stands for (the rung evaluation in
// RungFlat.cpp), from the few instructions below.
//
// The shape of the code: one function per program part, straight-line, no
// data of its own. Every operand is a constant of the instruction: a bit's
// byte is loaded from its displacement off one base register that holds the
// start of the bit memory, tested or changed in a register with its mask as
// an immediate, and stored back. What the interpreter keeps in step records
// (which way power flows, which bit, negated or not) is decided while the
// code is written, so that the code reads only the memory the program reads.
//
// The code is written into a plain buffer, then copied into pages mapped
// writable, which are then made executable (never both); they are unmapped
// when the code is dropped (a program changed, the library unloaded).
// Where no code can be generated (another processor, pages refused, the
// environment variable QUARN_SIM_NO_CODEGEN=1) the interpreter runs: the
// same results.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quarn::sim {

#if defined(__x86_64__) && defined(__linux__)
#define QUARN_CODEGEN 1
#else
#define QUARN_CODEGEN 0
#endif

// Whether code is to be generated: on x86-64 Linux, unless the environment
// asks for the interpreter (read when a flavour library is attached).
bool CodegenWanted() noexcept;

// Generated code in executable pages: a function without arguments or
// result. Empty: no code (the interpreter runs).
class GeneratedCode {
public:
    GeneratedCode() = default;
    GeneratedCode(const GeneratedCode&) = delete;
    GeneratedCode& operator=(const GeneratedCode&) = delete;
    GeneratedCode(GeneratedCode&& other) noexcept { *this = static_cast<GeneratedCode&&>(other); }
    GeneratedCode& operator=(GeneratedCode&& other) noexcept;
    ~GeneratedCode() { Drop(); }

    // Copies the bytes into fresh pages and makes them executable; empty
    // when the system refuses the pages.
    static GeneratedCode Install(const std::vector<uint8_t>& bytes) noexcept;

    explicit operator bool() const noexcept { return m_pages != nullptr; }
    void Run() const noexcept { reinterpret_cast<void (*)()>(m_pages)(); }
    // The code at byte `offset` of the pages.
    const void* At(size_t offset) const noexcept { return static_cast<const uint8_t*>(m_pages) + offset; }
    void Drop() noexcept;

private:
    void* m_pages = nullptr;
    size_t m_size = 0;
};

// The programs whose code was refused (over its budget, a template or the
// pages refused), by a digest of what the code is written from, so that a
// program compiled again as it was is not written again only to be refused
// again: it keeps the interpreter until it changes. The last few are kept,
// so that a program that goes to and fro between two forms is caught too.
class RefusedPrograms {
public:
    // FNV-1a over the parts, in order.
    class Digest {
    public:
        Digest& Add(const void* bytes, size_t n) noexcept;
        uint64_t Value() const noexcept { return m_value; }

    private:
        uint64_t m_value = 0xcbf29ce484222325ull;
    };
    bool Has(uint64_t digest) const noexcept;
    void Add(uint64_t digest) noexcept;

private:
    static constexpr unsigned kKept = 8;
    uint64_t m_digests[kKept] = {};
    unsigned m_count = 0;
    unsigned m_next = 0;
};

// The x86-64 instructions the generated code uses, appended to a buffer.
// Registers by number (0 rax, 1 rcx, 2 rdx, 4 rsp, 6 rsi, 7 rdi, 8-15
// r8-r15); byte instructions name the low byte of the register (al, cl,
// dl, spl, sil, dil, r8b-r15b), each form giving the REX prefix its
// registers need. Memory operands are a base register and a displacement.
// Jumps forward are written with a 32-bit displacement, filled in when
// their target is known (Bind). A register number the writer cannot encode
// (above 15) refuses the code (`refused`; an assertion in a debug build).
class X64 {
public:
    enum Reg : uint8_t {
        Ax = 0,
        Cx = 1,
        Dx = 2,
        Sp = 4,
        Si = 6,
        Di = 7,
        R8 = 8,
        R9 = 9,
        R10 = 10,
        R11 = 11,
        R12 = 12,
        R13 = 13,
        R14 = 14,
        R15 = 15,
    };
    enum Cond : uint8_t {
        Zero = 0x4,
        NotZero = 0x5,
        BelowEqual = 0x6, // unsigned
        Above = 0x7,
        Less = 0xC,
        GreaterEqual = 0xD,
        LessEqual = 0xE,
        Greater = 0xF,
    };
    // The opposite condition.
    static Cond Not(Cond c) { return static_cast<Cond>(c ^ 1); }

    std::vector<uint8_t> bytes;
    // A form was given a register it cannot encode: the code must not run.
    bool refused = false;

    // The entry mark of indirect-branch tracking; every function of
    // generated code starts with it.
    void Endbr64();

    // reg = imm (64 bits).
    void MovImm64(Reg r, uint64_t imm);
    // reg32 = imm (zero-extended).
    void MovImm32(Reg r, uint32_t imm);
    // reg32 = byte [base + disp] (zero-extended). The generated code reads
    // memory only with plain loads and writes it with plain stores: an
    // instruction that tests or changes a byte in memory itself waits far
    // longer on a byte an earlier store has just written.
    void LoadZx8(Reg dst, Reg base, int32_t disp);
    // test / or / and byte reg, imm
    void TestImm8(Reg r, uint8_t imm);
    void OrImm8(Reg r, uint8_t imm);
    void AndImm8(Reg r, uint8_t imm);
    // byte reg = 1 if cond, else 0
    void Set(Cond c, Reg r);
    // push / pop a 64-bit register
    void Push(Reg r);
    void Pop(Reg r);
    // byte dst &= src, dst |= src; test r, r
    void AndReg8(Reg dst, Reg src);
    void OrReg8(Reg dst, Reg src);
    void TestReg8(Reg r);
    // byte [base + disp] = reg, imm; byte reg |= [base + disp]
    void Store8(Reg base, int32_t disp, Reg src);
    void OrLoad8(Reg dst, Reg base, int32_t disp);
    void StoreImm8(Reg base, int32_t disp, uint8_t imm);
    // qword [base + disp] = imm (sign-extended)
    void StoreImm64(Reg base, int32_t disp, int32_t imm);
    // 32-bit forms, on any register: reg32 = signed
    // word [base + disp]; word [base + disp] = reg16; reg32 = src32;
    // reg32 = 0; reg32 += / compared with a signed immediate or a register;
    // reg32 += 1, -= 1.
    void LoadSx16(Reg dst, Reg base, int32_t disp) { Op(false, {0x0F, 0xBF}, dst, base, disp); }
    // reg32 = dword [base + disp]; reg32 compared with dword [base + disp].
    void Load32(Reg dst, Reg base, int32_t disp) { Op(false, {0x8B}, dst, base, disp); }
    void CmpLoad32(Reg a, Reg base, int32_t disp) { Op(false, {0x3B}, a, base, disp); }
    void Store16(Reg base, int32_t disp, Reg src);
    void Mov32(Reg dst, Reg src);
    void Zero32(Reg r);
    void AddImm32(Reg r, int32_t imm);
    void CmpImm32(Reg r, int32_t imm);
    void Cmp32(Reg a, Reg b);
    void Add32(Reg dst, Reg src);
    void XorImm32(Reg r, int32_t imm);
    void AndImm32(Reg r, int32_t imm);
    void Sub32(Reg dst, Reg src);
    // dst32 = src32 * imm; r32 >>= n (unsigned)
    void ImulImm32(Reg dst, Reg src, int32_t imm);
    void Shr32(Reg r, uint8_t n);
    void Test32(Reg r) { OpRR(false, {0x85}, r, r); }
    void Inc32(Reg r) { OpRR(false, {0xFF}, 0, r); }
    void Dec32(Reg r) { OpRR(false, {0xFF}, 1, r); }
    // A jump forward if cond (or always): returns the place of its
    // displacement, for Bind.
    size_t Jump(Cond c);
    size_t Jump();
    // The jumps at `at` land here.
    void Bind(size_t at);
    // Bit `mask` of byte [base + disp] set on the path that comes here,
    // cleared on the jumps in `off` (rcx is used).
    void PutBit(Reg base, int32_t disp, uint8_t mask, const std::vector<size_t>& off);
    void Ret();
    // A call of code further on (written later): returns the place of its
    // displacement, for Bind. The code called must keep the stack as it
    // finds it.
    size_t CallForward();
    // Calls fn (no arguments, no result) from code entered by a call, with
    // the stack aligned for it; rax and the registers fn may change are
    // lost.
    void Call(void (*fn)());

private:
    void Byte(uint8_t b) { bytes.push_back(b); }
    // The REX prefix where the instruction needs one: W for the 64-bit
    // width, R and B for a register above 7 in the ModRM reg and rm fields,
    // and the bare prefix for a byte register spl, bpl, sil or dil (without
    // it, 4-7 name ah, ch, dh, bh). byteReg, byteRm: the field holds a byte
    // register (not an opcode extension, a base or a wider register).
    void Rex(bool wide, uint8_t reg, uint8_t rm, bool byteReg = false, bool byteRm = false);
    // Instructions on registers alone or on [base + disp]: the prefix,
    // the opcode bytes, then the ModRM of the register or memory operand.
    void OpRR(bool wide, std::initializer_list<uint8_t> opcode, uint8_t reg, Reg rm, bool byteReg = false,
              bool byteRm = false);
    void Op(bool wide, std::initializer_list<uint8_t> opcode, uint8_t reg, Reg base, int32_t disp,
            bool byteReg = false);
    // Whether r names a register (refuses the code otherwise).
    bool Encodable(uint8_t r);
    void U32(uint32_t v);
    // The ModRM (and SIB) bytes and displacement of [base + disp] with
    // `reg` in the ModRM reg field (a register or an opcode extension).
    void Mem(uint8_t reg, Reg base, int32_t disp);
};

} // namespace quarn::sim
