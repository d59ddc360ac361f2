// Fetching texts by number, as a menu or a bar made again does: with a
// language file of 3,000 texts in the program folder, and with none.
#include <benchmark/benchmark.h>

#include "core/LangString.h"
#include "core/Ressources.h"
#include "platform/Paths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLangue = 7;
constexpr uint32_t kPremier = 30000;
constexpr uint32_t kNombre = 3000;

// A program folder of its own, with or without its language file.
class Dossier {
public:
    explicit Dossier(bool fichier)
        : m_dir(std::filesystem::temp_directory_path() / ("quarn_texts_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
        if (fichier) {
            std::ofstream out(m_dir / ("Lang_" + std::to_string(kLangue) + ".ini"), std::ios::binary);
            out << "[CHAINES]\n";
            for (uint32_t id = kPremier; id < kPremier + kNombre; ++id)
                out << id << "=Texte num\xE9ro " << id << " de la langue, avec sa suite\\n\n";
        }
        platform::SetProgramFolder(m_dir.string());
        g_Ressources.SetLangue(kLangue);
    }
    ~Dossier()
    {
        std::filesystem::remove_all(m_dir);
        platform::SetProgramFolder({});
        g_Ressources.SetLangue(kLangue);
    }

private:
    std::filesystem::path m_dir;
};

void Textes(benchmark::State& state)
{
    const Dossier dossier(state.range(0) != 0);
    uint32_t id = kPremier;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadLangString(id));
        id = id + 7 < kPremier + kNombre ? id + 7 : kPremier;
    }
}
BENCHMARK(Textes)->ArgName("fichier")->Arg(1)->Arg(0);

} // namespace
