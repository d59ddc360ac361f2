// sharedvars.so: the simulated module's memory as exported variables, and the
// library's single entry.
#include "abi/SharedVars.h"

#include <cstring>

#include "abi/SimEntry.h"

// The header's declarations give each variable C linkage and default visibility.
#define QUARN_SHAREDVAR_DEFINE(name, room) uint8_t name[room] = {};
QUARN_SHAREDVARS_ALL(QUARN_SHAREDVAR_DEFINE)
#undef QUARN_SHAREDVAR_DEFINE

SimBusinessFn SlotEntreesHote[kSimSlotCount] = {};

namespace {

void put(uint8_t* dst, const void* src, size_t n) { std::memcpy(dst, src, n); }

// The few variables that start with values of their own. They are written once,
// when the library is loaded; afterwards only the users change them.
__attribute__((constructor)) void loadInitialValues()
{
    static const uint8_t modbus[8] = {0x00, 0x11, 0x01, 0x00, 0xFA, 0x00, 0x00, 0x00};
    put(ConfigDefautModbusFlash, modbus, sizeof modbus);

    static const uint8_t langues[6] = {1, 1, 1, 1, 1, 1};
    put(IS156_Langues, langues, sizeof langues);

    uint8_t* c = IS156_TableConf2;
    put(c + 0, "file", 4);
    put(c + 128, "username", 8);
    put(c + 160, "Project_test", 12);
    c[185] = 1;
    c[200] = 1;
    c[208] = 3;
    c[210] = 1; // u16 cycle time: 1
    c[211] = 0;
    c[212] = 1;
    c[213] = 0x10;
    c[214] = 2;
    static const uint8_t link[4] = {0x11, 0x01, 0x00, 0xFA};
    put(c + 234, link, sizeof link);
    c[248] = 0xFA;
    put(c + 252, "vide", 4);
    c[256] = 0x55;

    static const uint8_t ete[6] = {0x3C, 0x01, 0x03, 0x05, 0x0A, 0x05};
    put(IS133_HeureEte, ete, sizeof ete);

    SimuTime[0] = 10;
    NbrCycleSimu[0] = 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t SHAREDVARS(int32_t command,
                                                                     SDllVersion* version) noexcept
{
    if (command == 0) {
        if (version != nullptr) {
            version->composant = 76;
            version->majeur = 1;
            version->mineur = 5;
        }
        return 0;
    }
    if (command >= 1 && command <= 3)
        return 2;
    return 1;
}
