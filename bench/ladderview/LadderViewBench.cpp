// A rung view of 120 rungs (a contact, four wires and a coil each) drawn by
// the base view, offscreen, in a run: a refresh of the live states in which
// the contacts of 4 rungs in sight switched, as the rung view makes it (the
// power flow, then each cell asked to be drawn again when what it shows
// changed, then the window's paint); the same refresh followed by a paint
// of the whole window, as a refresh drew it before; and a refresh in which
// nothing changed.
#include "Peintures.h"

#include <benchmark/benchmark.h>

#include "views/BaseView.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctServices.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxLdFond.h"
#include "graphics/IhmZone.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctStandardLD.h"

#include <QApplication>
#include <QPaintEvent>

#include <cstring>
#include <tuple>
#include <vector>
#include <memory>

namespace {

constexpr int kRangs = 120;
// The 120 rungs share these 16 contacts and 16 coils: rung r uses block r % 16, so switching one
// contact changes seven or eight rungs, most of them spread down the grid.
constexpr int kElements = 16;

// The document answers that it is a ladder program in simulation and ignores every notification. A
// redraw that a block asks for through it has no effect, so the benchmark alone decides when
// states are redrawn.
class DocumentBanc final : public IFctDocument {
public:
    int GetMode() const override { return FCT_MODE_SIMULATION; }
    int GetLangage() const override { return FCT_LANGAGE_LADDER; }
    void SetModified() override {}
    void SetProgrammeModifie() override {}
    void SaveUndo(uint32_t, int) override {}
    void EndUndoStep(int) override {}
    void RedrawViews(int, int) override {}
};

// The definitions of the rung grid, the discrete input contact and the
// output coil.
bool Definition(uint16_t type, SDefFonction* def)
{
    // Clearing first gives counts that start at 0 and labels that stay terminated, since each
    // strncpy below leaves the last byte alone. An unknown type still gets its record cleared and
    // filled in part before false is returned.
    std::memset(def, 0, sizeof *def);
    def->typeId = type;
    def->codeGenA = 1;
    def->codeGenB = 2;
    const auto pin = [](SDefPin& p, const char* nom) {
        std::strncpy(p.label, nom, DEF_TAILLE_LABEL - 1);
        p.typeDonnee = TYPE_DONNEE_LOGIQUE;
    };
    switch (type) {
    case LD_TYPE_DISPATCHER:
        std::strncpy(def->nom, "LD_DISPATCHER", DEF_TAILLE_NOM - 1);
        return true;
    case 161:
        std::strncpy(def->nom, "LD_IN_TOR", DEF_TAILLE_NOM - 1);
        std::strncpy(def->sorties[0].label, "O1R_ENTREE TOR", DEF_TAILLE_LABEL - 1);
        def->sorties[0].typeDonnee = TYPE_DONNEE_LOGIQUE;
        def->nbSorties = 1;
        return true;
    case 166:
        std::strncpy(def->nom, "LD_OUT_TOR", DEF_TAILLE_NOM - 1);
        // nbEntrees is both the index of the next pin and the running count, so it stands at 4
        // after the four names.
        for (const char* nom : {"I1L_ACTIF_ETAT", "I2L_ACTIF_FRONT", "I3L_SET", "I4L_RESET"})
            pin(def->entrees[def->nbEntrees++], nom);
        std::strncpy(def->sorties[0].label, "O1R_SORTIE", DEF_TAILLE_LABEL - 1);
        def->sorties[0].typeDonnee = TYPE_DONNEE_LOGIQUE;
        def->nbSorties = 1;
        return true;
    default:
        return false;
    }
}

// The rung view's drawing: the base view's background, then the rung
// grid's bands and lines under the cells.
class VueBanc final : public CIhmBaseView {
public:
    VueBanc()
    {
        m_nKind = GFX_VUE_LD_EDITION;
        m_grille.SetArea(CRect(10, 10, 1370, 10 + kRangs * GFX_LD_HAUTEUR_LIGNE + 1));
        m_grille.SetZone(std::make_unique<CIhmZone>());
    }
    // Built empty with the view; Ladder() gives it the cells, the rectangle and the program before
    // the first refresh.
    CGfxLdFond fond;

protected:
    // The base background goes first, as it would otherwise cover the bands and lines. The visible
    // rectangle reaches only the base call; the two draws after it get just the device context.
    void OnEraseBkgnd(CDC& dc, const CRect& visible) override
    {
        CIhmBaseView::OnEraseBkgnd(dc, visible);
        fond.Draw(dc);
        fond.DrawSeparateurs(dc);
    }
};

// Kept on the heap and handed over by pointer, because the graph holds the address of the document
// and the view's background that of the graph. The document is declared before the graph and so
// outlives it.
struct SLadder {
    DocumentBanc document;
    CFctGraphe graphe;
    std::unique_ptr<VueBanc> vue;
    std::vector<CFctBase*> entrees;
    // The view goes first, while the blocks its cells subscribed to still exist; then the graph
    // deletes the blocks, which leaves the pointers in entrees dangling.
    ~SLadder()
    {
        vue.reset();
        graphe.DeleteBlocs();
    }
};

std::unique_ptr<SLadder> Ladder()
{
    // The platform must be set before QApplication is built, as Qt reads it then. The application
    // keeps references to argc and argv, hence the statics, and a process may hold only one, which
    // later calls reuse.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "ladderview_bench";
    static char* argv[] = {nom, nullptr};
    static QApplication app(argc, argv);
    // The initialiser of a static runs once, so the block types are registered a single time
    // however often the benchmarks call Ladder().
    static const bool services = [] {
        ResetFctServices();
        FctServices().getDefFonction = &Definition;
        FctServices().messageBox = [](const std::string&, bool) {};
        RegisterBlocsLd();
        return true;
    }();
    (void)services;
    GfxDocument().mode = [] { return FCT_MODE_SIMULATION; };
    GfxLdDocument().champMarche = [] { return 21; };

    auto l = std::make_unique<SLadder>();
    l->graphe.Init(&l->document);
    auto* grille = dynamic_cast<CFctLdDispatcher*>(l->graphe.NewBloc(LD_TYPE_DISPATCHER, &l->document));
    grille->InitGrille(kRangs);
    // First parameter word of the next record. Each element takes one word plus one for each
    // sub-element: the contacts start at 2 and take 16, the coils start at 18 and take 5 * 16,
    // which leaves base at 98.
    uint16_t base = 2;
    for (const auto& [cle1, cle2, sous] : {std::tuple{'I', 'i', 0}, std::tuple{'Q', 'q', 4}}) {
        SEnregistrementLd e;
        e.nCle1 = static_cast<uint32_t>(cle1);
        e.nCle2 = static_cast<uint32_t>(cle2);
        e.nNombre = kElements;
        e.nPremier = '1';
        e.nBase = base;
        for (uint32_t s : {uint32_t(LD_BOBINE_ETAT), uint32_t(LD_BOBINE_FRONT), uint32_t('S'), uint32_t('R')})
            if (e.nSousElements < sous)
                e.sousElements[e.nSousElements++] = s;
        grille->AddEnregistrement(e);
        base = static_cast<uint16_t>(base + (e.nSousElements + 1) * kElements);
    }
    std::vector<CFctBase*> bobines;
    for (int i = 0; i < kElements; ++i) {
        // The letters and the numbers 0 to 15 match the two records declared above. The lists only
        // borrow the blocks, which belong to the graph.
        for (auto [type, lettre, liste] : {std::tuple{161, 'I', &l->entrees}, std::tuple{166, 'Q', &bobines}}) {
            CFctBase* bloc = l->graphe.NewBloc(static_cast<uint16_t>(type), &l->document);
            bloc->SetNumero(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(lettre), static_cast<uint8_t>(i)));
            liste->push_back(bloc);
        }
    }

    l->vue = std::make_unique<VueBanc>();
    VueBanc& vue = *l->vue;
    vue.resize(1400, 1000);
    vue.show();
    vue.OnInitialUpdate();
    vue.fond.SetGestCellules(&vue.GetGestVue());
    vue.fond.SetRectLogique(CRect(10, 10, 1370, 10 + kRangs * GFX_LD_HAUTEUR_LIGNE));
    vue.fond.SetProgramme(&l->graphe);
    // Each cell subscribes to the block it shows, so several cells follow the same block. Rungs 1,
    // 17, 33 and so on, counted from 0, all follow contact 1.
    for (int r = 0; r < kRangs; ++r) {
        AddAbonne(l->entrees[static_cast<size_t>(r % kElements)], vue.fond.GetCelluleLd(0, r));
        // Every column between contact and coil is marked as occupied, to carry the power flow
        // across. The grid takes the row first, while GetCelluleLd takes the column first.
        for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
            grille->SetCelluleOccupee(r, c, 1);
        AddAbonne(bobines[static_cast<size_t>(r % kElements)], vue.fond.GetCelluleLd(LD_COLONNE_BOBINE, r));
    }
    vue.RendreImage();
    return l;
}

void Rafraichissement(benchmark::State& state, int changements, bool fenetreEntiere)
{
    const auto l = Ladder();
    VueBanc& vue = *l->vue;
    // The flow is worked out before the cells are compared, or they would be judged on old states.
    // Updates only queue a paint, so the events are processed here to bring that paint inside the
    // timed iteration.
    const auto rafraichir = [&] {
        vue.fond.PropagerEtats();
        vue.fond.RedrawEtats();
        if (fenetreEntiere)
            vue.viewport()->update();
        QCoreApplication::processEvents();
    };
    Peintures peintures;
    vue.viewport()->installEventFilter(&peintures);
    // The first refresh of a run shows every cell.
    rafraichir();
    // Drops what the first refresh painted, so that the average covers the timed refreshes only.
    peintures.pixels = 0;
    int64_t refreshs = 0;
    for (auto _ : state) {
        // The contacts of rungs 2, 5, 8 and 11, in sight, switch.
        for (int i = 0; i < changements; ++i) {
            // Indices 1, 4, 7 and 10 for i from 0 to 3, which are rungs 2, 5, 8 and 11 when
            // counted from 1. The index must stay below kElements, so changements can be 5 at
            // most.
            CFctBase* entree = l->entrees[static_cast<size_t>(1 + 3 * i)];
            // The exclusive or flips the contact's only output, 0 to 1 and back on the next
            // iteration, so every refresh has a real change to show.
            entree->SetPinValeur(0, FCT_GROUPE_SORTIE, entree->GetPinValeur(0, FCT_GROUPE_SORTIE) ^ 1, false);
        }
        rafraichir();
        ++refreshs;
    }
    // Average per refresh, to set beside the viewport's area in the next counter; the test avoids
    // a division by zero when no iteration ran.
    state.counters["pixels"] = refreshs ? double(peintures.pixels) / double(refreshs) : 0;
    state.counters["fenetre"] = vue.viewport()->width() * vue.viewport()->height();
    state.counters["rangs"] = kRangs;
    vue.viewport()->removeEventFilter(&peintures);
}

void RafraichissementLadder(benchmark::State& state)
{
    Rafraichissement(state, 4, false);
}
BENCHMARK(RafraichissementLadder)->Unit(benchmark::kMillisecond);

// Differs from the benchmark above only in the update of the whole viewport, so the gap between
// their times is the cost of that wider paint.
void RafraichissementLadderFenetreEntiere(benchmark::State& state)
{
    Rafraichissement(state, 4, true);
}
BENCHMARK(RafraichissementLadderFenetreEntiere)->Unit(benchmark::kMillisecond);

// With no contact switched, the time left is that of the flow, the comparison of the cells and the
// event loop.
void RafraichissementLadderSansChangement(benchmark::State& state)
{
    Rafraichissement(state, 0, false);
}
BENCHMARK(RafraichissementLadderSansChangement)->Unit(benchmark::kMillisecond);

} // namespace
