// A program of 400 blocks (a discrete input, a chain of NOT blocks, a discrete
// output) written to the FBD simulator, then monitored pass after pass.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "ChainProgram.h"
#include "abi/ProgLoad.h"

namespace {

// Members initialise in declaration order, so loader must stay above entry, which is looked up
// through it. If progload.so does not open, entry stays null without a dlsym call, and the
// benchmarks test for that before using it.
struct Libraries {
    void* logic = bench::OpenLibrary("logicdefs.so");
    void* sim = bench::OpenLibrary("blockplay.so");
    void* loader = bench::OpenLibrary("progload.so");
    ProgLoadFn entry = loader ? reinterpret_cast<ProgLoadFn>(dlsym(loader, PROGLOAD_NOM_ENTREE)) : nullptr;
    std::unique_ptr<SDescModule> desc = std::make_unique<SDescModule>();

    // The result borrows desc and the library handles, so it must not outlive this object; the
    // static in Libs() keeps them valid for both benchmarks.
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
    // Built once, before the loop, so that the timing covers the loader call and not the building
    // of the image.
    auto image = bench::ChainImage();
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
    auto image = bench::ChainImage();
    SArgsChargeur w = l.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
    w.image = image.get();
    // The short-circuit keeps the order: forcing is opened only after the program has been written
    // successfully.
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
        // p.argument points at this array, so flipping bit 0 (0, 1, 0, ...) gives each pass a
        // changed input without rebuilding the arguments.
        inputs[0] ^= 1;
        if (AppelerChargeur(l.entry, p) != PROGLOAD_OK)
            state.SkipWithError("pass failed");
    }
}
BENCHMARK(MonitoringPass)->Unit(benchmark::kMicrosecond);

} // namespace
