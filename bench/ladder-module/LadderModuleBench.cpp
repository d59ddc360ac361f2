// What the user waits for when a ladder project is made (File > New) and
// when the module of a ladder project changes (Contrôleur > module choice),
// the program started whole offscreen: the time is the longest gap of the
// event loop over the command (without the time a loaded machine kept the
// thread from a processor), the module choice answered at once. The element
// blocks of every family and the bars of the frame are made again each time.
// Apart, the part of it the bar of element families takes: its buttons made
// again in the frame on screen, and the frame laid out; and the part the
// element blocks take: every family's elements of the module's ladder mode
// made in a graph of their own, and deleted.
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"

#include "bars/BarFct.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "ladder/FctLdDispatcher.h"

#include <benchmark/benchmark.h>

#include <QDialog>
#include <QLayout>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kNouveau = 57600;
constexpr uint32_t kFermer = 57602;
constexpr uint32_t kChoixModule = 32920;
constexpr int kLadder = 1;
// The largest module and a smaller one, both with their ladder mode.
const char* const kModules[] = {"Q2M26RDN", "Q2M20RAD"};

class Programme final : public ProgrammeTest {
public:
    using ProgrammeTest::AnswerMessage;
    using ProgrammeTest::AnswerNextDialog;
    using ProgrammeTest::ForgetDialogAnswers;
    using ProgrammeTest::ChoisirModule;
    using ProgrammeTest::Frame;
    using ProgrammeTest::NewProject;
    using ProgrammeTest::ProcessEvents;
    using ProgrammeTest::Run;
    using ProgrammeTest::RunMesure;
    using ProgrammeTest::SCommandeMesuree;
    using ProgrammeTest::SetUp;
    using ProgrammeTest::Start;
    using ProgrammeTest::TearDown;
    void TestBody() override {}
};

std::unique_ptr<Programme> Demarrer()
{
    auto programme = std::make_unique<Programme>();
    programme->SetUp();
    if (!programme->Start())
        return nullptr;
    programme->Frame()->resize(1400, 1000);
    programme->Frame()->show();
    return programme;
}

void Noter(benchmark::State& state, const Programme::SCommandeMesuree& mesure)
{
    state.SetIterationTime(std::chrono::duration<double>(mesure.ecart).count());
    state.counters["horloge_ms"] += std::chrono::duration<double, std::milli>(mesure.duree).count();
}

// File > New of a ladder project on the module, the project before closed.
void NouveauLadder(benchmark::State& state)
{
    const std::unique_ptr<Programme> p = Demarrer();
    if (!p) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::string module = kModules[state.range(0)];
    for (auto _ : state) {
        p->Run(kFermer);
        p->ChoisirModule(module, kLadder);
        const auto mesure = p->RunMesure(kNouveau);
        if (!mesure.lancee) {
            state.SkipWithError("File > New was disabled");
            break;
        }
        Noter(state, mesure);
    }
    state.counters["horloge_ms"] /= static_cast<double>(state.iterations());
    p->TearDown();
}

// The first File > New of a ladder project in the program: each iteration
// starts the program again. What a process made once (the types'
// descriptors) stays, and the memory the blocks took is given them again:
// only the first iteration of a process is the user's first New
// (`premier_ms`, its wait; the benchmark runs first for that).
void PremierNouveauLadder(benchmark::State& state)
{
    const std::string module = kModules[state.range(0)];
    bool premier = true;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<Programme> p = Demarrer();
        if (!p) {
            state.SkipWithError("the program did not start");
            break;
        }
        p->ChoisirModule(module, kLadder);
        state.ResumeTiming();
        const auto mesure = p->RunMesure(kNouveau);
        state.PauseTiming();
        if (!mesure.lancee) {
            state.SkipWithError("File > New was disabled");
            break;
        }
        Noter(state, mesure);
        if (std::exchange(premier, false))
            state.counters["premier_ms"] = static_cast<double>(mesure.ecart.count());
        p->TearDown();
        state.ResumeTiming();
    }
    state.counters["horloge_ms"] /= static_cast<double>(state.iterations());
}

// The module of a ladder project changed, from one module to the other and
// back.
void ChangementModule(benchmark::State& state)
{
    const std::unique_ptr<Programme> p = Demarrer();
    if (!p || !p->NewProject(kModules[0], true)) {
        state.SkipWithError("no ladder project");
        return;
    }
    int suivant = 1;
    for (auto _ : state) {
        p->ChoisirModule(kModules[suivant], kLadder);
        // Fewer rung lines on the smaller module, and elements it lacks:
        // they go.
        p->AnswerMessage(platform::IDYES);
        p->AnswerNextDialog([](QDialog& liste) { liste.accept(); });
        const auto mesure = p->RunMesure(kChoixModule);
        p->ForgetDialogAnswers();
        if (!mesure.lancee) {
            state.SkipWithError("the module choice was disabled");
            break;
        }
        Noter(state, mesure);
        suivant = 1 - suivant;
    }
    state.counters["horloge_ms"] /= static_cast<double>(state.iterations());
    p->TearDown();
}

// The family bar of a ladder frame on screen given 13 buttons again (their
// tips differ from the last ones, so that they are made again), then the
// frame laid out, as a module change does.
void BarreFamilles(benchmark::State& state)
{
    const std::unique_ptr<Programme> p = Demarrer();
    if (!p || !p->NewProject(kModules[0], true)) {
        state.SkipWithError("no ladder project");
        return;
    }
    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    PrendreCadreLd(*p->Frame()->GetZoneMdi(), cadre, vue, doc);
    auto* barre = cadre ? qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes()) : nullptr;
    p->ProcessEvents();
    if (!barre || !barre->isVisible()) {
        state.SkipWithError("no family bar on screen");
        return;
    }
    std::vector<CIhmQ2BarFct::SBoutonGroupe> groupes[2];
    for (int k = 0; k < 13; ++k)
        for (int v = 0; v < 2; ++v) {
            CIhmQ2BarFct::SBoutonGroupe b;
            b.id = CIhmQ2BarFct::ID_PREMIER_GROUPE + static_cast<uint32_t>(k);
            b.images = {CIhmQ2BarFct::IDB_NORMAL, CIhmQ2BarFct::IDB_ENFONCE, CIhmQ2BarFct::IDB_ENFONCE,
                CIhmQ2BarFct::IDB_INACTIF};
            b.bulle = QString("%1 %2").arg(k).arg(v);
            groupes[v].push_back(b);
        }
    int v = 0;
    for (auto _ : state) {
        barre->SetGroupes(groupes[v], {});
        for (QWidget* w : {static_cast<QWidget*>(barre), static_cast<QWidget*>(cadre)}) {
            QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
            if (w->layout())
                w->layout()->activate();
        }
        v = 1 - v;
    }
    p->TearDown();
}

// The element blocks and the grid of the module's ladder mode made in an
// empty graph (what File > New makes of them), then deleted with the graph.
void ElementsLadder(benchmark::State& state)
{
    const std::unique_ptr<Programme> p = Demarrer();
    CIhmProjetDoc* doc = p ? p->NewProject(kModules[state.range(0)], true) : nullptr;
    const CDevModeFonc* mode = doc && doc->GetModule()
        ? doc->GetModule()->FindModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER)) : nullptr;
    if (mode == nullptr) {
        state.SkipWithError("no ladder mode");
        return;
    }
    double blocs = 0;
    for (auto _ : state) {
        CFctGraphe graphe;
        graphe.Init(doc);
        if (CreateElementsLd(graphe, *mode, doc) == nullptr) {
            state.SkipWithError("no grid made");
            break;
        }
        blocs = static_cast<double>(graphe.GetBlocs().GetCount());
        graphe.DeleteBlocs();
    }
    state.counters["blocs"] = blocs;
    p->TearDown();
}

} // namespace

BENCHMARK(PremierNouveauLadder)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ElementsLadder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BarreFamilles)->Unit(benchmark::kMillisecond);
BENCHMARK(NouveauLadder)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(ChangementModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
