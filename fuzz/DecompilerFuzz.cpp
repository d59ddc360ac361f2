// Coverage-guided fuzzer of the decompiler: the input fills the parameter
// count, the start of the block table and the start of the parameter table.
// A crash, a sanitizer report, a leak or a double release stops the run.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "LiberationModele.h"
#include "abi/LogicDefs.h"
#include "abi/ProgParse.h"

namespace {

void* g_logicdefs = nullptr;
std::unique_ptr<SImageProgramme> g_image;

void* Allouer(size_t taille) { return std::malloc(taille); }
void Liberer(void* bloc) { std::free(bloc); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_logicdefs = dlopen((std::string(QUARN_BIN_DIR) + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (g_logicdefs == nullptr) {
        std::fprintf(stderr, "logicdefs.so: %s\n", dlerror());
        std::abort();
    }
    g_image = std::make_unique<SImageProgramme>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    constexpr size_t MOTS = 1024;
    SImageProgramme& image = *g_image;
    std::memset(&image, 0, sizeof image);
    if (taille < 2)
        return 0;
    image.nbParams = uint32_t(data[0] | data[1] << 8);
    data += 2;
    taille -= 2;
    const size_t zone2 = std::min(taille, MOTS * 4);
    std::memcpy(image.zone2, data, zone2);
    std::memcpy(image.params, data + zone2, std::min(taille - zone2, sizeof image.params));

    auto modele = std::make_unique<SModeleProgramme>();
    uint16_t detail = 0;
    const int32_t code = PROGPARSE(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), &image, g_logicdefs, &detail,
                                   &Allouer, &Liberer);
    if (code != 0 && code != 10 && code != 50 && code != 60)
        std::abort();
    if (code != 10 && detail != 0)
        std::abort();
    progparse_test::LibererModeleAvec(*modele, &Liberer);
    return 0;
}
