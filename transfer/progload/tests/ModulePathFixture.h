#pragma once
// The loader's module path against a fake module on a pseudo-terminal, with
// seriallink.so passed to the loader by its handle as the program does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Bibliotheques.h"
#include "abi/SerialLink.h"
#include "fakemodule/FakeModulePty.h"

namespace progload::test {

// Every progress call seen, in order.
struct SAppelProgression {
    uint32_t total;
    uint32_t fait;
    uint32_t essai;
};
std::vector<SAppelProgression>& Progressions();
void NoterProgression(uint32_t total, uint32_t fait, uint32_t essai);
// The number of progress reports after which the stop question says stop;
// -1 never (each test starts with -1), and the calls then go through PROGLOAD
// without a question.
int& ArretApres();
int32_t ArretDemande();

// Module areas of the fixture's description.
inline constexpr uint16_t kModuleCode = 2;
inline constexpr uint16_t kBitsSorties = 256;
inline constexpr uint16_t kOctetsSorties = 128;
inline constexpr uint16_t kBitsInternes = 64;
inline constexpr uint16_t kOctetsInternes = 64;
inline constexpr uint16_t kParametres = 1024;
inline constexpr uint16_t kProgramme = 1024;
inline constexpr uint16_t kInit = 1024;
inline constexpr uint16_t kBaseOctets = 0x7020;  // after the 32 bytes of output bits
inline constexpr uint16_t kBaseInternes = 0x7100;
inline constexpr uint16_t kBaseParametres = 0x2A00;

// Sets the serial time-out for the whole test program before anything opens
// a port: a silent request then costs 1 s, while a reply that a loaded
// machine delays still comes well within it.
struct DelaiCourt {
    DelaiCourt() { ::setenv(SERIALLINK_TIMEOUT_ENV, "1000", 1); }
};

class ModulePathTest : public ::testing::Test {
protected:
    ModulePathTest();
    ~ModulePathTest() override;

    // A module description with 2-byte operands; `basEnPremier` sets the
    // module's byte order.
    void Decrire(bool basEnPremier);
    // Holds the port open for the whole test (state 3) or lets the loader
    // open and close it around each block (state 0).
    void TenirPort(bool tenir);

    SArgsChargeur Args(int32_t commande) const;
    int32_t Commande(int32_t commande, uint8_t* argument = nullptr) const;
    int32_t Appeler(const SArgsChargeur& a) const { return libs.Appeler(a); }

    testsupport::FakeModule& Module() { return pty.Module(); }
    uint8_t EtatPort() const { return liaison.portState; }

    DelaiCourt delai;
    testsupport::FakeModulePty pty;
    Bibliotheques libs;
    void* seriallink = nullptr;
    PFN_SERIALLINK serie = nullptr;
    SLinkPortRecord liaison{};
    std::unique_ptr<SDescModule> desc = std::make_unique<SDescModule>();
};

} // namespace progload::test
