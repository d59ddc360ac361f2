#pragma once
// Access to the shared variables from the firmware: little-endian loads and
// stores, the state words, and the one translation of 32-bit simulated
// addresses into host memory.
#include <cstdint>
#include <cstring>

#include "abi/SharedVars.h"
#include "abi/SimAddress.h"

namespace quarn::sim {

inline uint16_t rd16(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }
inline uint32_t rd32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline uint64_t rd64(const uint8_t* p) { uint64_t v; std::memcpy(&v, p, 8); return v; }
inline void wr16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void wr32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void wr64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// Bit n of a bit memory: bit n % 8 of byte n / 8. The caller checks the room.
inline bool BitAt(const uint8_t* mem, uint32_t n) { return ((mem[n / 8] >> (n & 7)) & 1) != 0; }
inline void PutBitAt(uint8_t* mem, uint32_t n, bool v)
{
    const uint8_t mask = static_cast<uint8_t>(1u << (n & 7));
    mem[n / 8] = v ? (mem[n / 8] | mask) : (mem[n / 8] & static_cast<uint8_t>(~mask));
}

// Execution bits of the ladder elements: an element runs only while the bit
// its gate operand names is set. No simulated address reaches them: only the
// front panel, the cold start and the workshop (between entry calls) write
// them.
inline constexpr uint32_t kExecBitCount = 8 * sizeof IS161_Bits_Exec;
inline bool ExecBit(uint32_t n) noexcept { return n < kExecBitCount && BitAt(IS161_Bits_Exec, n); }

// A 32-bit address in the simulated module's address space (never a host pointer).
struct SimAddr {
    uint32_t value;
};

// What a stored address is used for. Data covers every area of the module's
// memory; the host entry cells of the business slots resolve only for a
// business call, so that no operand of a function list can reach them.
enum class SimAccess { Data, BusinessEntry };

// Host memory behind [addr, addr + len) when the whole range lies inside one
// area of the address map open to that access; nullptr otherwise. len 0 asks
// for a position inside an area (its end included).
uint8_t* SimResolve(SimAddr addr, uint32_t len, SimAccess access = SimAccess::Data) noexcept;

// IS163_EtatQ2 bits.
enum EtatBits : uint16_t {
    kEtatRun = 0x0001,
    kEtatForcing = 0x0002,
    kEtatWarning = 0x0004,
    kEtatStopRequest = 0x0008,
    kEtatRetained = 0x0020,
    kEtatBit6 = 0x0040,
    kEtatColdStart = 0x0080,
    kEtatStartRequest = 0x0200,
    kEtatFatalStop = 0x0400,
    kEtatLongOperation = 0x1000,
};

// DC27_Ctrl bits.
enum CtrlBits : uint32_t {
    kCtrlStarting = 0x01,
    kCtrlStarted = 0x02,
    kCtrlOverrun = 0x08,
    kCtrlBit4 = 0x10,
};

inline uint16_t Etat() { return rd16(IS163_EtatQ2); }
inline void SetEtat(uint16_t v) { wr16(IS163_EtatQ2, v); }
inline void EtatSet(uint16_t bits) { SetEtat(Etat() | bits); }
inline void EtatClear(uint16_t bits) { SetEtat(Etat() & static_cast<uint16_t>(~bits)); }
inline uint32_t Ctrl() { return rd32(DC27_Ctrl); }
inline void SetCtrl(uint32_t v) { wr32(DC27_Ctrl, v); }
inline bool StartCycle() { return (Ctrl() & kCtrlStarting) != 0; }
inline uint8_t MsLow() { return milliseconde[0]; }
inline bool ProgramValid() { return IS156_TableConf2[256] == 0x55; }
inline uint16_t CycleBase() { return rd16(IS156_TableConf2 + 210); }
inline bool Running() { return (Etat() & kEtatRun) != 0; }
// The module has a clock (EEPROM image byte 28, bit 3).
inline bool ClockPresent() { return (IS131_Eeprom[28] & 0x08) != 0; }

} // namespace quarn::sim
