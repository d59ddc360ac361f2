// Compiles a 256-block FBD program whose every input is linked, through the
// entry and the built-in catalogue, as the workshop does.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "ModelBuilder.h"
#include "../BenchModule.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"

namespace {

struct Libraries {
    void* logic = dlopen((std::string(QUARN_BIN_DIR) + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* compiler = dlopen((std::string(QUARN_BIN_DIR) + "/progbuild.so").c_str(), RTLD_NOW | RTLD_LOCAL);
};

void CompileLargestProgram(benchmark::State& state) {
    static Libraries libs;
    if (!libs.logic || !libs.compiler) {
        state.SkipWithError("libraries not found");
        return;
    }
    auto entry = reinterpret_cast<ProgBuildFn>(dlsym(libs.compiler, PROGBUILD_NOM_ENTREE));
    auto defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(libs.logic, LOGICDEFS_NOM_MODELE_LOGIQUE));
    auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(libs.logic, LOGICDEFS_NOM_MODELE_Q2));

    DeclarerModuleBench(q2);

    // AND4 and COUNTER blocks; each input fed by a logic output of an earlier
    // block, or, with the argument 1, of any block, so that feedback loops
    // run through the whole program.
    auto and4 = std::make_unique<SDefFonction>();
    auto counter = std::make_unique<SDefFonction>();
    const uint16_t idAnd4 = 2, idCounter = 5;
    if (defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &idAnd4, and4.get()) != 0 ||
        defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &idCounter, counter.get()) != 0) {
        state.SkipWithError("catalogue records missing");
        return;
    }
    modelbuilder::ModelBuilder mb;
    std::mt19937 random(42);
    const bool loops = (state.range(0) & 1) != 0;
    // The workshop compiles now and then: between two compilations the
    // allocator may have handed its free memory back to the system.
    const bool trimmed = (state.range(0) & 2) != 0;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        mb.Add(slot % 8 == 7 ? *counter : *and4, uint16_t(slot + 1), slot);
    for (int slot = loops ? 0 : 1; slot < MODELE_NB_FONCTIONS; ++slot) {
        for (int i = 0; i < mb.Block(slot).nbEntrees; ++i) {
            const int from = int(random() % uint32_t(loops ? MODELE_NB_FONCTIONS : slot));
            if (mb.OutputLink(from, 0).nbLiens < COMPIL_NB_LIENS_MAX)
                mb.Link(from, 0, slot, i);
        }
    }

    auto image = std::make_unique<SImageProgramme>();
    SRapportRessources report{};
    const uint16_t moduleCode = 1;
    for (auto _ : state) {
        if (trimmed) {
            state.PauseTiming();
            malloc_trim(0);
            state.ResumeTiming();
        }
        const int32_t rc = entry(PROGBUILD_CMD_FBD, nullptr, &mb.Model(), &moduleCode, nullptr, nullptr, 0,
                                 image.get(), &report, nullptr, libs.logic);
        if (rc != 0) {
            state.SkipWithError(("compilation failed: " + std::to_string(rc)).c_str());
            break;
        }
        benchmark::DoNotOptimize(image->zone2[0]);
    }
}

} // namespace

// Argument: 1 feedback loops, 2 the heap trimmed before each compilation.
BENCHMARK(CompileLargestProgram)->ArgName("loops+trimmed")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
