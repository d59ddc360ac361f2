// The placement pass of the floating panels that a change of the main
// window's size brings, in a simulation of a ladder program (a contact and a
// coil: the element bars of the run show beside the rungs), the program
// started whole offscreen with its window at 1400 x 1000 or 1024 x 768 (on a
// 1400 x 1000 screen):
// - after a change of size that leaves the panels where they are (the
//   pass brings them back inside their zones and finds they hide no bar);
// - after a change of size while both panels hide a bar: the pass places
//   them again together, each tried in the best place of each part of its
//   zone.
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"

#include "DocTemplate.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "frames/PlacementFlottant.h"
#include "ladder/FctLdDispatcher.h"

#include <benchmark/benchmark.h>

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace {

constexpr uint32_t kSimulation = 32812;

// The program of a test, started from the benchmark.
class Programme final : public ProgrammeTest {
public:
    using ProgrammeTest::Frame;
    using ProgrammeTest::NewProject;
    using ProgrammeTest::ProcessEvents;
    using ProgrammeTest::Run;
    using ProgrammeTest::SetUp;
    using ProgrammeTest::Start;
    using ProgrammeTest::TearDown;
    using ProgrammeTest::WaitFor;
    void TestBody() override {}
};

struct SRun {
    std::unique_ptr<Programme> programme;
    CIhmMainFrame* cadre = nullptr;
    QWidget* face = nullptr;
    QWidget* magneto = nullptr;
    QObject* suivi = nullptr;
};

// The program started with its window at that size, a ladder program with a
// contact and a coil in simulation; empty when a step failed.
SRun Demarrer(const QSize& taille)
{
    // A screen of 1400 x 1000 whose window changes (a resize) reach the
    // program at once.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUARN_ECRAN_BANC);
    SRun run;
    run.programme = std::make_unique<Programme>();
    Programme& p = *run.programme;
    p.SetUp();
    if (!p.Start())
        return {};
    run.cadre = p.Frame();
    run.cadre->resize(taille);
    run.cadre->show();
    if (!p.NewProject({}, true))
        return {};
    CIhmLdEditFrame* ld = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    PrendreCadreLd(*run.cadre->GetZoneMdi(), ld, vue, doc);
    if (!ld)
        return {};
    p.ProcessEvents();
    DeposerElementLd(*ld, *vue, doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('I', 0)), 0, 0);
    DeposerElementLd(*ld, *vue, doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('Q', 0)), LD_COLONNE_BOBINE, 0);
    if (!p.Run(kSimulation))
        return {};
    p.WaitFor([&] {
        for (CIhmProjetDocApp* projet : DocumentsOuverts())
            if (CDocTemplate* modele = ModeleDe(*projet))
                for (const auto& [kind, fenetre] : modele->GetCadres(*projet))
                    if (kind == ECadre::kFaceAvant && fenetre->isVisible())
                        run.face = fenetre;
        for (QDockWidget* barre : run.cadre->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
            if (barre->isFloating() && barre->isVisible())
                run.magneto = barre;
        return run.face && run.magneto;
    });
    p.ProcessEvents();
    run.suivi = run.cadre->findChild<QObject*>("SuiviFlottants", Qt::FindDirectChildrenOnly);
    if (!run.face || !run.magneto || !run.suivi)
        return {};
    return run;
}

// One pass after the window's size changed (by a pixel, back and forth),
// timed alone: the layouts of the change run before.
void Passe(benchmark::State& state, bool surLesBarres)
{
    const QSize taille(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SRun run = Demarrer(taille);
    if (!run.programme) {
        state.SkipWithError("the ladder run did not start");
        return;
    }
    bool petit = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (surLesBarres) {
            // Both panels over the tool bars in the window's top left corner.
            run.face->move(0, 0);
            run.magneto->move(run.cadre->mapToGlobal(QPoint(0, 0)));
        }
        petit = !petit;
        run.cadre->resize(taille - QSize(petit ? 1 : 0, 0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents(run.suivi, QEvent::MetaCall);
    }
    // The pass placed the panels off the tool bars again.
    if (surLesBarres && (run.face->pos() == QPoint(0, 0) || run.magneto->pos() == run.cadre->mapToGlobal(QPoint(0, 0))))
        state.SkipWithError("the pass left a panel over the tool bars");
    run.programme->TearDown();
}

void PasseSansDeplacement(benchmark::State& state)
{
    Passe(state, false);
}

void PasseQuiReplaceLesDeux(benchmark::State& state)
{
    Passe(state, true);
}

} // namespace

BENCHMARK(PasseSansDeplacement)->Args({1400, 1000})->Args({1024, 768})->Unit(benchmark::kMillisecond);
BENCHMARK(PasseQuiReplaceLesDeux)->Args({1400, 1000})->Args({1024, 768})->Unit(benchmark::kMillisecond);
