// The x86-64 code writer against the bytes the instruction encoding gives
// (checked with the system assembler): every form, with a register of each
// class (rax-rdx, the byte registers spl-dil that need a bare REX prefix,
// r8-r15), and memory bases that need a SIB byte (rsp, r12) or a
// displacement (r13).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CodeGen.h"
#include "ElementCode.h"

namespace {

using quarn::sim::X64;
using R = X64::Reg;

// The tests here have an X64 write instructions into its byte buffer and compare them, as hex
// text, with the expected encoding; no generated code is run. A table drives the first test, one
// fresh writer per row. The other two check refusal: the writer marks itself refused for a
// register it cannot encode, and ElementCode drops its ok flag for an operand that does not fit
// the layout. Hex puts a space before each pair except the first, so its text matches the table's
// strings exactly, and an empty buffer gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string s;
    for (uint8_t b : bytes) {
        char t[4];
        std::snprintf(t, sizeof t, s.empty() ? "%02x" : " %02x", b);
        s += t;
    }
    return s;
}

// One row of the table: write receives an empty X64 and emits the form, and bytes is what Hex must
// then return, in lower case with single spaces. The label what appears only in failure messages.
struct SForm {
    const char* what;
    std::function<void(X64&)> write;
    const char* bytes;
};

// Its eight bytes all differ, so a wrong byte order or a truncated immediate shows at once: little
// endian, it reads 88 77 66 55 44 33 22 11. It also serves as the target of the call row, where
// the address is only encoded and never called.
constexpr uint64_t kImm64 = 0x1122334455667788;

// A row can be checked by hand. For movzx r9d, [r12+16], 45 is the REX prefix 40 plus 4 (r9 is a
// high register) plus 1 (r12 is a high base), 0f b6 is the opcode, 4c holds the low register bits
// and asks for a SIB byte and a one-byte displacement, 24 is the SIB byte and 10 is the
// displacement. Offsets outside -128 to 127, such as 0x200, take four bytes. Add, cmp, xor and and
// with a 32-bit immediate keep all four immediate bytes even for small values, so a change to the
// shorter encoding has to change these rows too.
const SForm kForms[] = {
    {"movabs rax", [](X64& x) { x.MovImm64(R::Ax, kImm64); }, "48 b8 88 77 66 55 44 33 22 11"},
    {"movabs rdi", [](X64& x) { x.MovImm64(R::Di, kImm64); }, "48 bf 88 77 66 55 44 33 22 11"},
    {"movabs r8", [](X64& x) { x.MovImm64(R::R8, kImm64); }, "49 b8 88 77 66 55 44 33 22 11"},
    {"movabs r15", [](X64& x) { x.MovImm64(R::R15, kImm64); }, "49 bf 88 77 66 55 44 33 22 11"},
    {"mov eax, imm", [](X64& x) { x.MovImm32(R::Ax, 0x12345678); }, "b8 78 56 34 12"},
    {"mov esi, imm", [](X64& x) { x.MovImm32(R::Si, 0x12345678); }, "be 78 56 34 12"},
    {"mov r12d, imm", [](X64& x) { x.MovImm32(R::R12, 0x12345678); }, "41 bc 78 56 34 12"},
    {"movzx eax, [rdi+16]", [](X64& x) { x.LoadZx8(R::Ax, R::Di, 16); }, "0f b6 47 10"},
    {"movzx esi, [rsp+8]", [](X64& x) { x.LoadZx8(R::Si, R::Sp, 8); }, "0f b6 74 24 08"},
    {"movzx r9d, [r12+16]", [](X64& x) { x.LoadZx8(R::R9, R::R12, 16); }, "45 0f b6 4c 24 10"},
    {"movzx eax, [r13+0x1000]", [](X64& x) { x.LoadZx8(R::Ax, R::R13, 0x1000); }, "41 0f b6 85 00 10 00 00"},
    {"movzx r15d, [r15-4]", [](X64& x) { x.LoadZx8(R::R15, R::R15, -4); }, "45 0f b6 7f fc"},
    {"test al, imm", [](X64& x) { x.TestImm8(R::Ax, 0x40); }, "f6 c0 40"},
    {"test sil, imm", [](X64& x) { x.TestImm8(R::Si, 0x40); }, "40 f6 c6 40"},
    {"test dil, imm", [](X64& x) { x.TestImm8(R::Di, 0x40); }, "40 f6 c7 40"},
    {"test r8b, imm", [](X64& x) { x.TestImm8(R::R8, 0x40); }, "41 f6 c0 40"},
    {"test r15b, imm", [](X64& x) { x.TestImm8(R::R15, 0x40); }, "41 f6 c7 40"},
    {"or cl, imm", [](X64& x) { x.OrImm8(R::Cx, 0x81); }, "80 c9 81"},
    {"or sil, imm", [](X64& x) { x.OrImm8(R::Si, 0x81); }, "40 80 ce 81"},
    {"or r12b, imm", [](X64& x) { x.OrImm8(R::R12, 0x81); }, "41 80 cc 81"},
    {"and dl, imm", [](X64& x) { x.AndImm8(R::Dx, 0x7e); }, "80 e2 7e"},
    {"and dil, imm", [](X64& x) { x.AndImm8(R::Di, 0x7e); }, "40 80 e7 7e"},
    {"and r9b, imm", [](X64& x) { x.AndImm8(R::R9, 0x7e); }, "41 80 e1 7e"},
    {"setne al", [](X64& x) { x.Set(X64::NotZero, R::Ax); }, "0f 95 c0"},
    {"sete sil", [](X64& x) { x.Set(X64::Zero, R::Si); }, "40 0f 94 c6"},
    {"setg dil", [](X64& x) { x.Set(X64::Greater, R::Di); }, "40 0f 9f c7"},
    {"setl r12b", [](X64& x) { x.Set(X64::Less, R::R12); }, "41 0f 9c c4"},
    {"push rax", [](X64& x) { x.Push(R::Ax); }, "50"},
    {"push r12", [](X64& x) { x.Push(R::R12); }, "41 54"},
    {"pop r15", [](X64& x) { x.Pop(R::R15); }, "41 5f"},
    {"and al, cl", [](X64& x) { x.AndReg8(R::Ax, R::Cx); }, "20 c8"},
    {"and sil, dil", [](X64& x) { x.AndReg8(R::Si, R::Di); }, "40 20 fe"},
    {"and r8b, al", [](X64& x) { x.AndReg8(R::R8, R::Ax); }, "41 20 c0"},
    {"and al, r9b", [](X64& x) { x.AndReg8(R::Ax, R::R9); }, "44 20 c8"},
    {"or cl, al", [](X64& x) { x.OrReg8(R::Cx, R::Ax); }, "08 c1"},
    {"or r10b, sil", [](X64& x) { x.OrReg8(R::R10, R::Si); }, "41 08 f2"},
    {"test al, al", [](X64& x) { x.TestReg8(R::Ax); }, "84 c0"},
    {"test sil, sil", [](X64& x) { x.TestReg8(R::Si); }, "40 84 f6"},
    {"test r11b, r11b", [](X64& x) { x.TestReg8(R::R11); }, "45 84 db"},
    {"mov [rdi+16], al", [](X64& x) { x.Store8(R::Di, 16, R::Ax); }, "88 47 10"},
    {"mov [r12+16], al", [](X64& x) { x.Store8(R::R12, 16, R::Ax); }, "41 88 44 24 10"},
    {"mov [rsp-8], sil", [](X64& x) { x.Store8(R::Sp, -8, R::Si); }, "40 88 74 24 f8"},
    {"mov [rdi+0x200], r8b", [](X64& x) { x.Store8(R::Di, 0x200, R::R8); }, "44 88 87 00 02 00 00"},
    {"mov [r13+0], dil", [](X64& x) { x.Store8(R::R13, 0, R::Di); }, "41 88 7d 00"},
    {"or cl, [rsp-3]", [](X64& x) { x.OrLoad8(R::Cx, R::Sp, -3); }, "0a 4c 24 fd"},
    {"or sil, [rdi+4]", [](X64& x) { x.OrLoad8(R::Si, R::Di, 4); }, "40 0a 77 04"},
    {"or r9b, [r13+8]", [](X64& x) { x.OrLoad8(R::R9, R::R13, 8); }, "45 0a 4d 08"},
    {"mov byte [rsp-8], 0", [](X64& x) { x.StoreImm8(R::Sp, -8, 0); }, "c6 44 24 f8 00"},
    {"mov byte [r12+1], 0x7f", [](X64& x) { x.StoreImm8(R::R12, 1, 0x7f); }, "41 c6 44 24 01 7f"},
    {"mov byte [rdi+0x1000], 5", [](X64& x) { x.StoreImm8(R::Di, 0x1000, 5); }, "c6 87 00 10 00 00 05"},
    {"mov qword [rsp-16], 1", [](X64& x) { x.StoreImm64(R::Sp, -16, 1); }, "48 c7 44 24 f0 01 00 00 00"},
    {"mov qword [r8+8], -1", [](X64& x) { x.StoreImm64(R::R8, 8, -1); }, "49 c7 40 08 ff ff ff ff"},
    {"mov qword [r12+0x100], 7", [](X64& x) { x.StoreImm64(R::R12, 0x100, 7); }, "49 c7 84 24 00 01 00 00 07 00 00 00"},
    {"mov [rdi+2], ax", [](X64& x) { x.Store16(R::Di, 2, R::Ax); }, "66 89 47 02"},
    {"mov [rdi+2], si", [](X64& x) { x.Store16(R::Di, 2, R::Si); }, "66 89 77 02"},
    {"mov [r12+2], r9w", [](X64& x) { x.Store16(R::R12, 2, R::R9); }, "66 45 89 4c 24 02"},
    {"movsx eax, word [rdi+6]", [](X64& x) { x.LoadSx16(R::Ax, R::Di, 6); }, "0f bf 47 06"},
    {"movsx r10d, word [r12+6]", [](X64& x) { x.LoadSx16(R::R10, R::R12, 6); }, "45 0f bf 54 24 06"},
    {"mov eax, [rdi+0x300]", [](X64& x) { x.Load32(R::Ax, R::Di, 0x300); }, "8b 87 00 03 00 00"},
    {"mov r11d, [r14+4]", [](X64& x) { x.Load32(R::R11, R::R14, 4); }, "45 8b 5e 04"},
    {"cmp eax, [rdi+8]", [](X64& x) { x.CmpLoad32(R::Ax, R::Di, 8); }, "3b 47 08"},
    {"cmp r9d, [r12+8]", [](X64& x) { x.CmpLoad32(R::R9, R::R12, 8); }, "45 3b 4c 24 08"},
    {"mov edx, r12d", [](X64& x) { x.Mov32(R::Dx, R::R12); }, "44 89 e2"},
    {"mov r12d, edx", [](X64& x) { x.Mov32(R::R12, R::Dx); }, "41 89 d4"},
    {"mov r14d, r15d", [](X64& x) { x.Mov32(R::R14, R::R15); }, "45 89 fe"},
    {"xor eax, eax", [](X64& x) { x.Zero32(R::Ax); }, "31 c0"},
    {"xor r11d, r11d", [](X64& x) { x.Zero32(R::R11); }, "45 31 db"},
    {"add esi, 100", [](X64& x) { x.AddImm32(R::Si, 100); }, "81 c6 64 00 00 00"},
    {"add r11d, 100", [](X64& x) { x.AddImm32(R::R11, 100); }, "41 81 c3 64 00 00 00"},
    {"cmp esi, 2", [](X64& x) { x.CmpImm32(R::Si, 2); }, "81 fe 02 00 00 00"},
    {"cmp r13d, 18000", [](X64& x) { x.CmpImm32(R::R13, 18000); }, "41 81 fd 50 46 00 00"},
    {"xor r12d, 1", [](X64& x) { x.XorImm32(R::R12, 1); }, "41 81 f4 01 00 00 00"},
    {"and ecx, 0xff", [](X64& x) { x.AndImm32(R::Cx, 0xff); }, "81 e1 ff 00 00 00"},
    {"and r10d, 0xff", [](X64& x) { x.AndImm32(R::R10, 0xff); }, "41 81 e2 ff 00 00 00"},
    {"sub ecx, edx", [](X64& x) { x.Sub32(R::Cx, R::Dx); }, "29 d1"},
    {"sub r9d, r10d", [](X64& x) { x.Sub32(R::R9, R::R10); }, "45 29 d1"},
    {"imul eax, ecx, 205", [](X64& x) { x.ImulImm32(R::Ax, R::Cx, 205); }, "69 c1 cd 00 00 00"},
    {"imul r8d, r11d, 10", [](X64& x) { x.ImulImm32(R::R8, R::R11, 10); }, "45 69 c3 0a 00 00 00"},
    {"shr eax, 11", [](X64& x) { x.Shr32(R::Ax, 11); }, "c1 e8 0b"},
    {"shr r10d, 11", [](X64& x) { x.Shr32(R::R10, 11); }, "41 c1 ea 0b"},
    {"cmp esi, r9d", [](X64& x) { x.Cmp32(R::Si, R::R9); }, "44 39 ce"},
    {"cmp r8d, r10d", [](X64& x) { x.Cmp32(R::R8, R::R10); }, "45 39 d0"},
    {"add edx, ecx", [](X64& x) { x.Add32(R::Dx, R::Cx); }, "01 ca"},
    {"add r8d, eax", [](X64& x) { x.Add32(R::R8, R::Ax); }, "41 01 c0"},
    {"test esi, esi", [](X64& x) { x.Test32(R::Si); }, "85 f6"},
    {"test r12d, r12d", [](X64& x) { x.Test32(R::R12); }, "45 85 e4"},
    {"inc esi", [](X64& x) { x.Inc32(R::Si); }, "ff c6"},
    {"inc r8d", [](X64& x) { x.Inc32(R::R8); }, "41 ff c0"},
    {"dec r11d", [](X64& x) { x.Dec32(R::R11); }, "41 ff cb"},
    {"endbr64", [](X64& x) { x.Endbr64(); }, "f3 0f 1e fa"},
    {"call through rax, the stack aligned",
     [](X64& x) { x.Call(reinterpret_cast<void (*)()>(kImm64)); },
     "48 83 ec 08 48 b8 88 77 66 55 44 33 22 11 ff d0 48 83 c4 08"},
    {"jz over ret",
     [](X64& x) {
         // Jump returns a handle to its displacement, still open, and Bind fills it with the
         // distance from the end of the jump to the current position. Only the one-byte ret lies
         // between, hence 01 00 00 00.
         const size_t j = x.Jump(X64::Zero);
         x.Ret();
         x.Bind(j);
     },
     "0f 84 01 00 00 00 c3"},
    {"jmp to the next instruction", [](X64& x) { x.Bind(x.Jump()); }, "e9 00 00 00 00"},
    {"call over ret",
     [](X64& x) {
         // The call uses the same handle and Bind as a jump, and its displacement also counts from
         // the end of the instruction, so skipping ret gives 1 again.
         const size_t c = x.CallForward();
         x.Ret();
         x.Bind(c);
     },
     "e8 01 00 00 00 c3"},
    {"bit set or cleared, r12 base",
     [](X64& x) {
         // The handle is not bound here: PutBit takes the list of jumps that mean "off" and binds
         // them to its clearing half. The jz skips 6 + 3 + 5 bytes of the setting half and the
         // 5-byte jmp, 19 or 0x13; the jmp skips the 14 bytes (0x0e) of the clearing half. The
         // clearing mask 0xef is the complement of 0x10.
         const size_t off = x.Jump(X64::Zero);
         x.PutBit(R::R12, 3, 0x10, {off});
     },
     // jz off; movzx ecx,[r12+3]; or cl,0x10; mov [r12+3],cl; jmp done;
     // off: movzx ecx,[r12+3]; and cl,0xef; mov [r12+3],cl; done:
     "0f 84 13 00 00 00 41 0f b6 4c 24 03 80 c9 10 41 88 4c 24 03 e9 0e 00 00 00"
     " 41 0f b6 4c 24 03 80 e1 ef 41 88 4c 24 03"},
};

TEST(CodeWriterTest, everyFormGivesItsRegistersTheirEncoding)
{
    for (const SForm& f : kForms) {
        // A new writer for each row keeps bytes and refused from carrying over, so one wrong form
        // fails alone and the rest are still checked.
        X64 x;
        f.write(x);
        EXPECT_EQ(Hex(x.bytes), f.bytes) << f.what;
        // Matching bytes are not enough: a writer that also marked itself refused would have its
        // code rejected, so the flag must stay clear for every form listed.
        EXPECT_FALSE(x.refused) << f.what;
    }
}

// An instruction holds three bits of a register number and the REX prefix one more, so 0 to 15 is
// all that can be expressed. Number 16 has to be refused, because cutting it to four bits would
// silently name rax.
TEST(CodeWriterTest, aRegisterBeyondR15RefusesTheCode)
{
    X64 x;
#ifdef NDEBUG
    // With NDEBUG the writer carries on after the bad register and only records the refusal, so
    // the flag is what a caller has to look at.
    x.Push(static_cast<R>(16));
    EXPECT_TRUE(x.refused);
#else
    // Without NDEBUG the same call is expected to end the process with this message. EXPECT_DEATH
    // runs it in a child process, so the test program itself survives.
    EXPECT_DEATH(x.Push(static_cast<R>(16)), "cannot encode");
#endif
}

// An element template asks for its operands by offset and kind: a slot the
// entry's layout does not fill with that kind, or a bit slot without a bit,
// refuses the template instead of writing a displacement to address 0 (or
// looking for a bit that is not there).
TEST(CodeWriterTest, anOperandTheLayoutDoesNotFillRefusesTheTemplate)
{
    using quarn::sim::ElementCode;
    using quarn::sim::FastOps;
    using quarn::sim::HostRef;
    // The operands take 12 bytes: a bit address at 0, a word address at 2, a byte address at 6 and
    // an internal bit at 10. The word's four bytes cover offsets 2 to 5, so offset 4 falls inside
    // it and names no operand; one of the cases relies on that.
    const quarn::sim::SOperandLayout layout = quarn::sim::ParseLayout("B0 W2 C6 V10");
    const uint8_t bytes[12] = {};
    struct SCase {
        const char* what;
        bool filled; // the slots hold what the layout names
        std::function<void(ElementCode&, const FastOps&)> write;
        bool ok;
    };
    const SCase cases[] = {
        {"each operand as its kind",
         true,
         [](ElementCode& e, const FastOps& o) {
             // Each operand is asked for at its own offset and as its own kind, and ok must still
             // be true after all four calls. This is the control for the refusals below: without
             // it, a template that refused everything would pass them.
             e.LoadB(R::Ax, o, 0);
             e.LoadW(R::Cx, o, 2);
             e.LoadC(R::Dx, o, 6);
             e.UpdateB(o, 10, R::Ax, R::Cx);
         },
         true},
        {"a word read as a bit", true, [](ElementCode& e, const FastOps& o) { e.LoadB(R::Ax, o, 2); }, false},
        {"a bit read as a word", true, [](ElementCode& e, const FastOps& o) { e.LoadW(R::Ax, o, 0); }, false},
        {"a word stored as a byte", true, [](ElementCode& e, const FastOps& o) { e.StoreC(o, 2); }, false},
        {"an offset the layout lacks", true, [](ElementCode& e, const FastOps& o) { e.StoreW(o, 4, R::Ax); }, false},
        {"a bit slot left empty", false, [](ElementCode& e, const FastOps& o) { e.TestB(o, 0); }, false},
        {"a bit slot without a bit (mask 0)", false, [](ElementCode& e, const FastOps& o) { e.LoadB(R::Ax, o, 10); },
         false},
        {"a word slot left empty", false, [](ElementCode& e, const FastOps& o) { e.LoadW(R::Ax, o, 2); }, false},
    };
    for (const SCase& c : cases) {
        // There is one slot for every two operand bytes, so an operand at offset n uses slot n /
        // 2: offsets 0, 2, 6 and 10 fill slots 0, 1, 3 and 5. Slots 2 and 4 stay empty because
        // they are the second halves of the two four-byte addresses.
        HostRef slots[6];
        if (c.filled) {
            slots[0] = HostRef::Bit(IS161_Bits + 2, 3);
            slots[1] = HostRef::Object(IS161_Mots + 4);
            slots[3] = HostRef::Object(IS161_MotsInt + 1);
            slots[5] = HostRef::Bit(IS161_BitsInt, 9);
        } else {
            // The layout still says bit at offset 10, so the kind check alone would accept this
            // slot; the refusal has to come from the missing bit mask. Slots 0 and 1 are left
            // empty for the other two unfilled cases.
            slots[5] = HostRef::Object(IS161_Bits); // an object where a bit belongs
        }
        X64 x;
        std::vector<quarn::sim::SSharedCode> shared;
        ElementCode e(x, layout, shared);
        c.write(e, FastOps(bytes, slots));
        // Only the flag is compared. What a refused template has already written into x is not
        // checked.
        EXPECT_EQ(e.ok, c.ok) << c.what;
    }
}

} // namespace
