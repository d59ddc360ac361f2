#pragma once
// A small assembler for the simulated module's function lists: entries of
// {code, block number, operands}, operands written little-endian with their
// simulated addresses, ended by a 0 code byte.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "abi/SimAddress.h"

namespace quarn::fbdasm {

struct Operand {
    uint8_t width;
    uint32_t value;
};

// Bit and internal-bit operands: a bit number.
inline Operand Bit(uint16_t n) { return {2, n}; }
// Word, long, byte and parameter operands: a simulated address.
inline Operand Addr(uint32_t a) { return {4, a}; }
inline Operand Imm8(uint8_t v) { return {1, v}; }
inline Operand Imm16(int16_t v) { return {2, static_cast<uint16_t>(v)}; }
inline Operand Imm32(int32_t v) { return {4, static_cast<uint32_t>(v)}; }

// Simulated addresses of bytes of the word, internal-word and parameter areas.
inline uint32_t Mots(uint32_t off) { return kSimBaseMots + off; }
inline uint32_t MotsInt(uint32_t off) { return kSimBaseMotsInt + off; }
inline uint32_t Param(uint32_t off) { return kSimBaseParam + off; }

class ListAsm {
public:
    // Appends one entry; block numbers count from 1 unless given.
    ListAsm& Fn(uint8_t code, std::initializer_list<Operand> operands, uint16_t block = 0);
    // Appends raw bytes (for malformed lists).
    ListAsm& Raw(std::initializer_list<uint8_t> bytes);
    // The list with its end mark.
    std::vector<uint8_t> Bytes() const;
    // The list without an end mark.
    const std::vector<uint8_t>& Unterminated() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint16_t m_nextBlock = 1;
};

} // namespace quarn::fbdasm
