// A program of 400 blocks (a discrete input, a chain of NOT blocks, a discrete
// output) written to the FBD simulator, then monitored pass after pass.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <string>

#include "abi/ProgLoad.h"

namespace {

constexpr uint32_t kNots = 400;

struct Libraries {
    void* Open(const char* name) {
        return dlopen((std::string(QUARN_BIN_DIR) + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void* logic = Open("logicdefs.so");
    void* sim = Open("blockplay.so");
    void* loader = Open("progload.so");
    ProgLoadFn entry = loader ? reinterpret_cast<ProgLoadFn>(dlsym(loader, PROGLOAD_NOM_ENTREE)) : nullptr;
    std::unique_ptr<SDescModule> desc = std::make_unique<SDescModule>();

    SArgsChargeur Args(int32_t command) const {
        SArgsChargeur a;
        a.cible = PROGLOAD_CIBLE_SIMU_FBD;
        a.commande = command;
        a.descModule = desc.get();
        a.hLogicDefs = logic;
        a.hBlockPlay = sim;
        return a;
    }
};

std::unique_ptr<SImageProgramme> ChainImage() {
    auto image = std::make_unique<SImageProgramme>();
    std::memset(image.get(), 0, sizeof *image);
    image->entete.nbPeriodesBase = 1;
    uint32_t* w = image->zone2;
    int at = 0;
    auto put = [&](std::initializer_list<uint32_t> words) {
        for (uint32_t x : words)
            w[at++] = x;
    };
    put({35, 1, 0, 0});
    for (uint32_t k = 1; k <= kNots; ++k)
        put({23, 1 + k, k - 1, k});
    put({38, 2 + kNots, kNots, 1, 0});
    image->nbParams = 2;
    image->params[0] = {7, 0, 1};
    image->params[1] = {7, 1, 1};
    return image;
}

Libraries& Libs() {
    static Libraries libs;
    return libs;
}

void WriteProgram(benchmark::State& state) {
    Libraries& l = Libs();
    if (!l.entry || !l.logic || !l.sim) {
        state.SkipWithError("libraries not found");
        return;
    }
    auto image = ChainImage();
    SArgsChargeur a = l.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
    a.image = image.get();
    for (auto _ : state)
        if (AppelerChargeur(l.entry, a) != PROGLOAD_OK)
            state.SkipWithError("write failed");
}
BENCHMARK(WriteProgram)->Unit(benchmark::kMicrosecond);

void MonitoringPass(benchmark::State& state) {
    Libraries& l = Libs();
    if (!l.entry || !l.logic || !l.sim) {
        state.SkipWithError("libraries not found");
        return;
    }
    uint8_t speed[5] = {1, 0, 0, 0, 1};
    SArgsChargeur s = l.Args(PROGLOAD_CMD_SET_VITESSE_SIMU);
    s.argument = speed;
    AppelerChargeur(l.entry, s);
    auto image = ChainImage();
    SArgsChargeur w = l.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
    w.image = image.get();
    if (AppelerChargeur(l.entry, w) != PROGLOAD_OK
        || AppelerChargeur(l.entry, l.Args(PROGLOAD_CMD_OUVRIR_FORCAGE)) != PROGLOAD_OK) {
        state.SkipWithError("start failed");
        return;
    }
    auto values = std::make_unique<SValeursCible>();
    uint8_t inputs[15] = {};
    SArgsChargeur p = l.Args(PROGLOAD_CMD_SCRUTATION);
    p.argument = inputs;
    p.valeurs = values.get();
    for (auto _ : state) {
        inputs[0] ^= 1;
        if (AppelerChargeur(l.entry, p) != PROGLOAD_OK)
            state.SkipWithError("pass failed");
    }
}
BENCHMARK(MonitoringPass)->Unit(benchmark::kMicrosecond);

} // namespace
