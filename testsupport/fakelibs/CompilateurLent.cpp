// A compiler that takes its time: every call goes to the real compiler named
// by QUARN_COMPILATEUR_REEL, a compilation (commands 2 and 3) after a pause
// of QUARN_COMPILATEUR_PAUSE_MS milliseconds. Put in the place of progbuild
// in a copy of the program folder, it makes a compilation last.
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "abi/ProgBuild.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ProgBuildFn Reel()
{
    static const ProgBuildFn entree = [] {
        const char* chemin = std::getenv("QUARN_COMPILATEUR_REEL");
        void* bibliotheque = chemin ? dlopen(chemin, RTLD_NOW | RTLD_LOCAL) : nullptr;
        return bibliotheque ? reinterpret_cast<ProgBuildFn>(dlsym(bibliotheque, PROGBUILD_NOM_ENTREE)) : nullptr;
    }();
    return entree;
}

} // namespace

FAKE_EXPORT int32_t PROGBUILD(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                              const uint16_t* codeModule, const uint8_t* codeExt1, const uint8_t* codeExt2,
                              intptr_t reserve, SImageProgramme* image, SRapportRessources* rapport,
                              const uint32_t* tableCaracteres, void* logicdefs) noexcept
{
    const ProgBuildFn reel = Reel();
    if (!reel) {
        return PROGBUILD_ERR_MODELE_LOGIQUE;
    }
    if (commande == PROGBUILD_CMD_FBD || commande == PROGBUILD_CMD_LADDER) {
        if (const char* pause = std::getenv("QUARN_COMPILATEUR_PAUSE_MS")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(pause)));
        }
    }
    return reel(commande, version, modele, codeModule, codeExt1, codeExt2, reserve, image, rapport, tableCaracteres,
                logicdefs);
}
