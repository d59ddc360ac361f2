// Function-list assembler.
#include "fbdasm/FbdAsm.h"

#include <stdexcept>
#include <string>

namespace quarn::fbdasm {

namespace {

// Operand bytes of each FBD and ladder code (0: not checked), stated here on their own so
// that a hand-assembled entry of the wrong size is refused before it runs.
uint8_t OperandLength(uint8_t code)
{
    // Indexed by the code itself, ten codes to a row. The lengths count operands only, not the
    // three bytes of code and block number that Fn writes before them.
    static const uint8_t kLen[90] = {
        0,  8,  10, 14, 16, 32, 32, 12, 44, 14, // 0-9
        36, 3,  6,  3,  5,  7,  10, 7,  9,  4,  // 10-19
        8,  10, 10, 4,  24, 10, 10, 16, 10, 6,  // 20-29
        26, 6,  20, 8,  12, 6,  10, 8,  6,  2,  // 30-39
        2,  3,  14, 12, 12, 16, 10, 8,  22, 4,  // 40-49
        6,  2,  2,  12, 2,  2,  2,  2,  14, 2,  // 50-59
        8,  8,  16, 6,  10, 4,  8,  8,  12, 8,  // 60-69
        12, 0,  0,  8,  12, 0,  0,  0,  0,  7,  // 70-79
        20, 20, 34, 48, 26, 36, 36, 0,  0,  0,  // 80-89
    };
    if (code < 90)
        return kLen[code];
    // The ladder elements.
    switch (code) {
    // Codes from 90 up are sparse, so they are listed one by one. An unlisted code falls to 0 and
    // goes unchecked, as code 71 does in the table.
    case 151: case 152: case 157: return 22;
    case 153: return 44;
    case 154: return 42;
    case 155: case 161: case 162: return 6;
    case 156: case 166: return 20;
    case 158: case 159: return 4;
    case 167: return 12;
    case 168: return 2;
    case 173: return 26;
    default: return 0;
    }
}

} // namespace

ListAsm& ListAsm::Fn(uint8_t code, std::initializer_list<Operand> operands, uint16_t block)
{
    unsigned bytes = 0;
    for (const Operand& op : operands)
        bytes += op.width;
    const uint8_t expected = OperandLength(code);
    // Checked before the first push_back, so a refused entry leaves both the list and the block
    // numbering as they were. Code 1 takes 8 bytes: two Addr operands pass, while an Addr and a
    // Bit make 6 and throw.
    if (expected != 0 && bytes != expected)
        throw std::logic_error("code " + std::to_string(code) + " takes " + std::to_string(expected)
                               + " operand bytes, not " + std::to_string(bytes));
    // Block 0 means "use the running number". An explicit number also moves the count: after an
    // entry given block 10, the next unnumbered one gets 11.
    const uint16_t number = block != 0 ? block : m_nextBlock;
    m_nextBlock = static_cast<uint16_t>(number + 1);
    m_bytes.push_back(code);
    m_bytes.push_back(static_cast<uint8_t>(number));
    m_bytes.push_back(static_cast<uint8_t>(number >> 8));
    // Lowest byte first, and only the operand's width is written: Imm16(-2) is held as 0xFFFE and
    // goes out as FE FF.
    for (const Operand& op : operands)
        for (unsigned i = 0; i < op.width; ++i)
            m_bytes.push_back(static_cast<uint8_t>(op.value >> (8 * i)));
    return *this;
}

// Nothing is checked here and the block count does not move, so a later Fn numbers its entry as if
// these bytes were absent.
ListAsm& ListAsm::Raw(std::initializer_list<uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
}

std::vector<uint8_t> ListAsm::Bytes() const
{
    // The end mark goes on a copy, so entries can still be appended after a call.
    std::vector<uint8_t> out = m_bytes;
    out.push_back(0);
    return out;
}

} // namespace quarn::fbdasm
