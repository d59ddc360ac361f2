// Compiles a 256-block FBD program held by a program graph, as the project
// document does: the graph's model is filled from the blocks, the compiler
// runs on it with the built-in catalogue, and the identifiers go back into
// the blocks' pins.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "abi/DescModule.h"
#include "../BenchModule.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctModeleCompil.h"
#include "blocks/FctServices.h"
#include "core/DllEnsemble.h"
#include "platform/Sync.h"

namespace {

struct Libraries {
    void* logic = dlopen((std::string(QUARN_BIN_DIR) + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* compiler = dlopen((std::string(QUARN_BIN_DIR) + "/progbuild.so").c_str(), RTLD_NOW | RTLD_LOCAL);
};

// A 256-block graph of AND4 and COUNTER blocks, each input fed by the first
// output of an earlier block, joined as a link graphic joins two pins; and
// the module the compiler is given.
struct Programme {
    CFctGraphe graphe;
    bool ok = false;

    explicit Programme(const Libraries& libs)
    {
        auto defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(libs.logic, LOGICDEFS_NOM_MODELE_LOGIQUE));
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(libs.logic, LOGICDEFS_NOM_MODELE_Q2));
        FctServices().getDefFonction = [defs](uint16_t type, SDefFonction* def) {
            return defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def) == 0;
        };
        DeclarerModuleBench(q2);

        graphe.Init(nullptr);
        std::vector<CFctBase*> blocs;
        std::mt19937 random(42);
        for (int i = 0; i < FCT_NB_TABLE_BLOCS; ++i) {
            CFctBase* bloc = CFctGraphe::CreateBlocData(i % 8 == 7 ? 5 : 2);
            if (bloc == nullptr || graphe.AddBloc(bloc, 1) == 0) {
                return;
            }
            for (int j = 0; !blocs.empty() && j < bloc->GetData()->nEntrees; ++j) {
                CFctBase* source = blocs[random() % blocs.size()];
                if (source->GetSortie(0)->nLiens < FCT_NB_LIENS) {
                    bloc->SetLienEntree(j, source->GetSortie(0));
                    source->AddLienSortie(0, bloc->GetEntree(j));
                }
            }
            blocs.push_back(bloc);
        }
        ok = true;
    }
    ~Programme()
    {
        graphe.DeleteBlocs();
        for (uint16_t type : {2, 5}) {
            std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(type));
            bloc->FreeDescriptor();
        }
    }
};

// The bridge and the compiler's entry, called directly.
void CompileGraph(benchmark::State& state)
{
    static Libraries libs;
    if (!libs.logic || !libs.compiler) {
        state.SkipWithError("libraries not found");
        return;
    }
    auto entry = reinterpret_cast<ProgBuildFn>(dlsym(libs.compiler, PROGBUILD_NOM_ENTREE));
    Programme programme(libs);
    if (!programme.ok) {
        state.SkipWithError("program not made");
        return;
    }
    CFctGraphe& graphe = programme.graphe;
    auto image = std::make_unique<SImageProgramme>();
    SRapportRessources report{};
    const uint16_t moduleCode = 1;
    CFctModeleCompil modele;
    for (auto _ : state) {
        modele.Build(graphe);
        const int32_t rc = entry(PROGBUILD_CMD_FBD, nullptr, &modele.Modele(), &moduleCode, nullptr, nullptr, 0,
                                 image.get(), &report, nullptr, libs.logic);
        if (rc != 0) {
            state.SkipWithError(("compilation failed: " + std::to_string(rc)).c_str());
            break;
        }
        modele.RendreAdresses(graphe);
        benchmark::DoNotOptimize(image->zone2[0]);
    }
}

// As the project document compiles: the bridge, then the compiler wrapper's
// compile thread, waited for.
void CompileGraphThread(benchmark::State& state)
{
    static Libraries libs;
    CDllEnsemble ensemble;
    if (!libs.logic || !ensemble.modeleLogique.Load(std::string(QUARN_BIN_DIR) + "/logicdefs.so") ||
        !ensemble.compilateur.Load(std::string(QUARN_BIN_DIR) + "/progbuild.so")) {
        state.SkipWithError("libraries not found");
        return;
    }
    Programme programme(libs);
    if (!programme.ok) {
        state.SkipWithError("program not made");
        return;
    }
    auto modele = std::make_shared<CFctModeleCompil>();
    for (auto _ : state) {
        modele->Build(programme.graphe);
        const PCompilation compilation = ensemble.compilateur.BeginCompile(
            2, std::shared_ptr<SModeleProgramme>(modele, &modele->Modele()), 1, 0, 0);
        const uint32_t code = compilation && compilation->Attendre(60000) ? compilation->GetResultat() : 0xFFFF;
        if (code != 0) {
            state.SkipWithError(("compilation failed: " + std::to_string(code)).c_str());
            break;
        }
        modele->RendreAdresses(programme.graphe);
    }
    ensemble.compilateur.Unload();
    ensemble.modeleLogique.Unload();
}

} // namespace

BENCHMARK(CompileGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompileGraphThread)->Unit(benchmark::kMicrosecond);
