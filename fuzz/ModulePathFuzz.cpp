// The loader's module path behind the serial layer: the loader (progload.so,
// loaded from the program folder as the program loads it) runs module
// commands against a module whose replies are the input. The serial master
// it reaches by its handle is this program's own SERIALLINK: a read takes
// the next bytes of the input (a read past them fails as a silent module
// does), a write succeeds.
//
// Input: byte 0 the number of commands (1 to 4), then that many command
// bytes (module commands 1 to 47), one byte of options (bit 0: the module's
// low byte first; bit 1: the port held open elsewhere), then the replies.
#include "abi/DescModule.h"
#include "abi/ProgLoad.h"
#include "abi/ProgramImage.h"
#include "abi/SerialLink.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

ProgLoadFn g_entree = nullptr;
void* g_logicdefs = nullptr;
void* g_programme = nullptr;

const uint8_t* g_reponses = nullptr;
size_t g_reste = 0;

void* Ouvrir(const char* nom)
{
    void* h = dlopen((std::string(QUARN_BIN_DIR) + "/" + nom).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "module_path: %s\n", dlerror());
        std::abort();
    }
    return h;
}

void Progression(uint32_t, uint32_t, uint32_t) {}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t SERIALLINK(int32_t commande, SDllVersion*, uint8_t*,
    int32_t nombre, uint32_t, uint8_t* tampon)
{
    switch (commande) {
    case SERIALLINK_OPEN:
    case SERIALLINK_CLOSE:
        return SERIALLINK_OK;
    case SERIALLINK_READ:
        // The serial layer carries at most this many bytes a request.
        if (nombre < 0 || nombre > SERIALLINK_MAX_COUNT)
            __builtin_trap();
        if (g_reste < size_t(nombre))
            return SERIALLINK_FAILED;
        std::memcpy(tampon, g_reponses, size_t(nombre));
        g_reponses += nombre;
        g_reste -= size_t(nombre);
        return SERIALLINK_OK;
    case SERIALLINK_WRITE:
        if (nombre < 0 || nombre > SERIALLINK_MAX_COUNT)
            __builtin_trap();
        return SERIALLINK_OK;
    default:
        return SERIALLINK_FAILED;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Ouvrir("sharedvars.so");
    g_logicdefs = Ouvrir("logicdefs.so");
    void* progload = Ouvrir("progload.so");
    g_entree = reinterpret_cast<ProgLoadFn>(dlsym(progload, PROGLOAD_NOM_ENTREE));
    g_programme = dlopen(nullptr, RTLD_NOW);
    if (!g_entree || !g_programme || !dlsym(g_programme, "SERIALLINK")) {
        std::fprintf(stderr, "module_path: the loader or this program's serial master is missing\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t n = 1 + data[0] % 4;
    if (size < 2 + n)
        return 0;
    std::vector<int32_t> commandes;
    for (size_t i = 0; i < n; ++i)
        commandes.push_back(1 + data[1 + i] % 47);
    const uint8_t options = data[1 + n];
    // The replies on the heap, exactly their size, so that a read past them
    // is seen.
    std::vector<uint8_t> reponses(data + 2 + n, data + size);
    g_reponses = reponses.data();
    g_reste = reponses.size();

    auto desc = std::make_unique<SDescModule>();
    std::memcpy(desc->designation, "Q2-MODULE", 9);
    desc->code = 2;
    desc->sortiesBit = {256, 2};
    desc->sortiesByte = {128, 2};
    desc->viBit = {64, 2};
    desc->viByte = {64, 2};
    desc->parametres = {1024, 2};
    desc->programmeByte = 1024;
    desc->programmeInitByte = 1024;
    desc->tailleFlash = 256;
    desc->nbSlotsMetier = 8;
    desc->littleEndian = options & 1;
    desc->cycleTotal = 10;
    SLinkPortRecord liaison{};
    liaison.portHandle = -1;
    liaison.portState = (options & 2) ? 3 : 0;

    std::vector<uint8_t> argument(4096), tableMetiers(4096), tableSlots(4096), copieEntete(128);
    const uint8_t blocBrut[] = {4, 0, 0, 0, 1, 2, 3, 4};
    auto image = std::make_unique<SImageProgramme>();
    auto ecran = std::make_unique<SEcranModule>();
    auto valeurs = std::make_unique<SValeursCible>();
    auto modifications = std::make_unique<SListeVariables>();
    auto horloge = std::make_unique<SHorlogeModule>();
    SDllVersion version{};
    for (int32_t commande : commandes) {
        SArgsChargeur a;
        a.cible = PROGLOAD_CIBLE_MODULE;
        a.commande = commande;
        a.argument = argument.data();
        a.version = &version;
        a.image = image.get();
        a.tableMetiers = tableMetiers.data();
        a.tableSlots = tableSlots.data();
        a.blocBrut = blocBrut;
        a.ecran = ecran.get();
        a.valeurs = valeurs.get();
        a.modifications = modifications.get();
        a.copieEntete = copieEntete.data();
        a.horloge = horloge.get();
        a.liaison = reinterpret_cast<uint8_t*>(&liaison);
        a.descModule = desc.get();
        a.progression = &Progression;
        a.hLogicDefs = g_logicdefs;
        a.hSerialLink = g_programme;
        AppelerChargeur(g_entree, a);
    }
    return 0;
}
