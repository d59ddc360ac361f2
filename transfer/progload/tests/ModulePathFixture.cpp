/*
 * Loads seriallink.so, describes a module to the loader and builds the argument records that the
 * module path tests send. The constructor opens the library and resets the progress list and the
 * stop threshold, which are shared by the whole process. Args then ties the link record, the
 * description and the callbacks into one call, and Commande runs it. TenirPort decides who owns
 * the port: state 3 when the test holds it, state 0 when the loader opens it.
 */
#include "ModulePathFixture.h"

#include <cstring>

namespace progload::test {

std::vector<SAppelProgression>& Progressions() {
    static std::vector<SAppelProgression> appels;
    return appels;
}

void NoterProgression(uint32_t total, uint32_t fait, uint32_t essai) {
    Progressions().push_back({total, fait, essai});
}

int32_t ArretDemande() {
    // Compares against the reports gathered so far: a threshold of 0 stops at the first question,
    // 2 after two reports.
    return ArretApres() >= 0 && Progressions().size() >= static_cast<size_t>(ArretApres()) ? 1 : 0;
}

int& ArretApres() {
    static int n = -1;
    return n;
}

ModulePathTest::ModulePathTest() {
    seriallink = dlopen((std::string(QUARN_BIN_DIR) + "/seriallink.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(seriallink, nullptr) << dlerror();
    if (seriallink != nullptr)
        serie = reinterpret_cast<PFN_SERIALLINK>(dlsym(seriallink, "SERIALLINK"));
    std::memset(&liaison, 0, sizeof liaison);
    liaison.portHandle = -1;
    std::strncpy(liaison.portName, pty.PortName().c_str(), sizeof liaison.portName - 1);
    Decrire(false);
    Progressions().clear();
    ArretApres() = -1;
}

ModulePathTest::~ModulePathTest() {
    // The port must be closed before dlclose, because serie points into that library.
    if (serie != nullptr && liaison.portHandle >= 0)
        serie(SERIALLINK_CLOSE, nullptr, reinterpret_cast<uint8_t*>(&liaison), 0, 0, nullptr);
    if (seriallink != nullptr)
        dlclose(seriallink);
}

void ModulePathTest::Decrire(bool basEnPremier) {
    std::memset(desc.get(), 0, sizeof *desc);
    // Copies the nine characters without a terminator; the memset above provides it.
    std::memcpy(desc->designation, "Q2-MODULE", 9);
    desc->code = kModuleCode;
    desc->sortiesBit = {kBitsSorties, 2};
    desc->sortiesByte = {kOctetsSorties, 2};
    desc->viBit = {kBitsInternes, 2};
    desc->viByte = {kOctetsInternes, 2};
    desc->parametres = {kParametres, 2};
    desc->programmeByte = kProgramme;
    desc->programmeInitByte = kInit;
    desc->tailleFlash = 256;
    desc->nbSlotsMetier = 8;
    desc->littleEndian = basEnPremier ? 1 : 0;
    desc->cycleTotal = 10;
    // The fake module gets the same byte order as the description, otherwise words would arrive
    // swapped.
    Module().SetLowByteFirst(basEnPremier);
    Module().SetIdentification(kBaseOctets, kBaseInternes, kBaseParametres);
}

void ModulePathTest::TenirPort(bool tenir) {
    auto* record = reinterpret_cast<uint8_t*>(&liaison);
    if (tenir) {
        ASSERT_EQ(serie(SERIALLINK_OPEN, nullptr, record, 0, 0, nullptr), 0);
        liaison.portState = 3;
    } else {
        // A negative handle means that nothing is open, so releasing twice is harmless.
        if (liaison.portHandle >= 0)
            serie(SERIALLINK_CLOSE, nullptr, record, 0, 0, nullptr);
        liaison.portState = 0;
    }
}

SArgsChargeur ModulePathTest::Args(int32_t commande) const {
    SArgsChargeur a;
    a.cible = PROGLOAD_CIBLE_MODULE;
    a.commande = commande;
    a.liaison = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(&liaison));
    a.descModule = desc.get();
    a.progression = &NoterProgression;
    // The stop question only once a test asks for a stop: every other call
    // is a plain PROGLOAD call.
    if (ArretApres() >= 0)
        a.arret = &ArretDemande;
    a.hLogicDefs = libs.logicdefs;
    a.hSerialLink = seriallink;
    return a;
}

int32_t ModulePathTest::Commande(int32_t commande, uint8_t* argument) const {
    SArgsChargeur a = Args(commande);
    a.argument = argument;
    return Appeler(a);
}

} // namespace progload::test
