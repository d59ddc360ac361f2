// Function-list assembler.
#include "fbdasm/FbdAsm.h"

namespace quarn::fbdasm {

ListAsm& ListAsm::Fn(uint8_t code, std::initializer_list<Operand> operands, uint16_t block)
{
    const uint16_t number = block != 0 ? block : m_nextBlock;
    m_nextBlock = static_cast<uint16_t>(number + 1);
    m_bytes.push_back(code);
    m_bytes.push_back(static_cast<uint8_t>(number));
    m_bytes.push_back(static_cast<uint8_t>(number >> 8));
    for (const Operand& op : operands)
        for (unsigned i = 0; i < op.width; ++i)
            m_bytes.push_back(static_cast<uint8_t>(op.value >> (8 * i)));
    return *this;
}

ListAsm& ListAsm::Raw(std::initializer_list<uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
}

std::vector<uint8_t> ListAsm::Bytes() const
{
    std::vector<uint8_t> out = m_bytes;
    out.push_back(0);
    return out;
}

} // namespace quarn::fbdasm
