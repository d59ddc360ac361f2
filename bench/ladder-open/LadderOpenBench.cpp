// Reading a ladder program's rung grid from its stream, as opening a project
// does, for grids of growing size up to the 2048 parameter words the module
// allows. The reported complexity should be linear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "blocks/FctGraphe.h"
#include "blocks/FctServices.h"
#include "core/BaseBuffer.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctStandardLD.h"

namespace {

constexpr size_t kEntete = 10; // the object header before the block's record
constexpr uint8_t kFormat = 20;

void InstallServices()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ResetFctServices();
    FctServices().getDefFonction = [](uint16_t type, SDefFonction* def) {
        if (type != LD_TYPE_DISPATCHER)
            return false;
        std::memset(def, 0, sizeof *def);
        std::strncpy(def->nom, "LD_DISPATCHER", DEF_TAILLE_NOM - 1);
        def->typeId = type;
        return true;
    };
    FctServices().messageBox = [](const std::string&, bool) {};
    RegisterBlocsLd();
}

std::unique_ptr<CFctLdDispatcher> NewGrille()
{
    return std::unique_ptr<CFctLdDispatcher>(
        dynamic_cast<CFctLdDispatcher*>(CFctGraphe::CreateBlocData(LD_TYPE_DISPATCHER)));
}

// The stream of a grid whose first `mots` parameter words are in use.
std::vector<uint8_t> GrilleStockee(int mots)
{
    auto grille = NewGrille();
    grille->InitGrille((mots - 2) / 6);
    grille->GetData()->nMots = static_cast<uint16_t>(mots);
    for (int k = 2; k < mots; ++k)
        grille->SetParamMot(k, static_cast<uint32_t>(k));
    std::vector<uint8_t> bytes(1 << 22);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetVersion(0, 0, 0, kFormat);
    out.SetBuffer(bytes.data(), bytes.size());
    grille->Serialize(out);
    bytes.resize(out.GetOffset());
    return bytes;
}

void BM_OpenLadderGrid(benchmark::State& state)
{
    InstallServices();
    const int mots = static_cast<int>(state.range(0));
    std::vector<uint8_t> bytes = GrilleStockee(mots);
    for (auto _ : state) {
        auto copie = NewGrille();
        CBaseBuffer in(false, MEDIUM_FICHIER);
        in.SetVersion(0, 0, 0, kFormat);
        in.SetBuffer(bytes.data() + kEntete, bytes.size() - kEntete);
        copie->Serialize(in);
        if (copie->GetParamMot(mots - 1) != static_cast<uint32_t>(mots - 1))
            state.SkipWithError("the grid was not read back");
        benchmark::DoNotOptimize(copie.get());
    }
    state.SetComplexityN(mots);
}

BENCHMARK(BM_OpenLadderGrid)->RangeMultiplier(2)->Range(256, 2048)->Complexity(benchmark::oN);

} // namespace
