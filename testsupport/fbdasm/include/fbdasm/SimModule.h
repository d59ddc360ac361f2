#pragma once
// Loads sharedvars.so and one firmware flavour from the program folder, as the
// loader does, and gives typed access to the shared variables by export name.
// Unloading both on destruction gives the next instance fresh memory; an
// instance refuses to load while either library is still resident.
#include <cstdint>
#include <string>
#include <vector>

#include "abi/SimEntry.h"

namespace quarn::fbdasm {

class SimModule {
public:
    SimModule(const std::string& binDir, const char* flavour = "blockplay", const char* entry = "BLOCKPLAY");
    ~SimModule();
    SimModule(const SimModule&) = delete;
    SimModule& operator=(const SimModule&) = delete;

    bool Loaded() const { return m_entry != nullptr; }
    const std::string& Error() const { return m_error; }

    int32_t Entry(int32_t command, SDllVersion* version = nullptr) const { return m_entry(command, version); }
    int32_t ColdStart() const { return Entry(1); }
    int32_t Advance() const { return Entry(2); }

    uint8_t* Var(const char* name) const;            // a shared variable, or nullptr
    void* FlavourSymbol(const char* name) const;     // an export found through the flavour's handle
    void* Shared() const { return m_shared; }

    uint8_t U8(const char* name, uint32_t off = 0) const { return Var(name)[off]; }
    uint16_t U16(const char* name, uint32_t off = 0) const;
    int16_t S16(const char* name, uint32_t off = 0) const { return static_cast<int16_t>(U16(name, off)); }
    uint32_t U32(const char* name, uint32_t off = 0) const;
    uint64_t U64(const char* name, uint32_t off = 0) const;
    void SetU8(const char* name, uint32_t off, uint8_t v) const { Var(name)[off] = v; }
    void SetU16(const char* name, uint32_t off, uint16_t v) const;
    void SetU32(const char* name, uint32_t off, uint32_t v) const;
    void SetBytes(const char* name, uint32_t off, const std::vector<uint8_t>& bytes) const;

    // Bit n of IS161_Bits / IS161_BitsInt.
    bool BitOf(const char* name, uint32_t n) const { return (Var(name)[n / 8] >> (n & 7)) & 1; }
    void SetBitOf(const char* name, uint32_t n, bool v) const;

    // Writes a function list into the cyclic or initial program area.
    void SetProgram(const std::vector<uint8_t>& list) const { SetArea("IS160_ProgNormal", 8192, list); }
    void SetInit(const std::vector<uint8_t>& list) const { SetArea("IS166_InitNormal", 16384, list); }

private:
    void SetArea(const char* name, uint32_t room, const std::vector<uint8_t>& list) const;

    void* m_shared = nullptr;
    void* m_flavour = nullptr;
    SimulatorEntry m_entry = nullptr;
    std::string m_error;
};

} // namespace quarn::fbdasm
