// The base view redrawing a sheet of 256 blocks (boxes, pins and number
// labels) and 400 links routed between them, offscreen: in full, the part
// a drag invalidates (the outlines' old and new places), and the parts a
// live-value refresh invalidates (the value labels of 16 pins across the
// window, each drawn on its own as a paint of their region does); then a
// whole refresh of the live values in simulation, as the document makes it
// after a cycle: every block told, and what changed drawn by the window's
// paint.
#include "Peintures.h"

#include <benchmark/benchmark.h>

#include "views/BaseView.h"

#include "blocks/FctBase.h"
#include "blocks/FctPasseGraphiques.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"
#include "graphics/IhmZone.h"

#include <QApplication>
#include <QPaintEvent>

#include <memory>
#include <vector>

namespace {

// A block of two inputs on the left and two outputs on the right.
class BlocBanc final : public CFctBase {
public:
    BlocBanc()
    {
        m_nKind = OBJ_FONCTION;
        AllocData();
    }
    uint8_t GetNbEntrees() const override { return 2; }
    uint8_t GetNbSorties() const override { return 2; }
    uint32_t GetEntreeType(int) const override { return 2; }
    uint32_t GetSortieType(int) const override { return 2; }
    const char* GetEntreeDescr(int i) const override { return i == 0 ? "I1L" : "I2L"; }
    const char* GetSortieDescr(int i) const override { return i == 0 ? "O1R" : "O2R"; }
    void CalcTaille(int& cx, int& cy) override
    {
        cx = 48;
        cy = 36;
    }
};

class VueBanc : public CIhmBaseView {
public:
    VueBanc()
    {
        m_nKind = GFX_VUE_EDITION;
        m_grille.SetArea(CRect(20, 20, 2020, 2020));
        m_grille.SetZone(std::make_unique<CIhmZone>());
        m_grille.ToggleAffichage();
    }
};

CGfxConnexion* Pin(CGfxFonction* box, uint32_t type, uint32_t numero)
{
    CBaseGestObjet pins(false);
    CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
    CGfxConnexion* trouve = nullptr;
    for (POSITION pos = pins.GetHeadPosition(); pos && !trouve;)
        if (auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos));
            pin->GetType() == type && pin->GetNumero() == numero)
            trouve = pin;
    pins.RemoveAll();
    return trouve;
}

struct SFeuille {
    std::vector<std::unique_ptr<BlocBanc>> blocs;
    std::unique_ptr<VueBanc> vue;
    std::vector<CGfxFonction*> boites;
    int liens = 0;
    ~SFeuille() { vue.reset(); }
};

std::unique_ptr<SFeuille> Feuille()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "baseview_bench";
    static char* argv[] = {nom, nullptr};
    static QApplication app(argc, argv);

    auto f = std::make_unique<SFeuille>();
    auto& blocs = f->blocs;
    f->vue = std::make_unique<VueBanc>();
    auto& vue = f->vue;
    // A window of a screen's size, shown (offscreen) so that its viewport
    // takes that size: some 90 blocks of the sheet are in view.
    vue->resize(1400, 1000);
    vue->show();
    vue->OnInitialUpdate();
    auto& boites = f->boites;
    // 16 x 16 blocks, 120 units apart.
    for (int i = 0; i < 256; ++i) {
        blocs.push_back(std::make_unique<BlocBanc>());
        CGfxFonction* box = GfxCreateGraphiques(blocs.back().get(), &vue->GetGestVue());
        box->MoveTo(CPoint(60 + (i % 16) * 120, 60 + (i / 16) * 120));
        boites.push_back(box);
    }
    // 400 links, each from an output of a block to a free input of a
    // block further on.
    int& liens = f->liens;
    for (int i = 0; liens < 400; ++i) {
        const int de = i % 255;
        const int a = (de + 1 + i / 255 * 17) % 256;
        CGfxConnexion* source = Pin(boites[de], GFX_PIN_SORTIE, static_cast<uint32_t>(i % 2));
        CGfxConnexion* dest = Pin(boites[a], GFX_PIN_ENTREE, static_cast<uint32_t>((i / 255) % 2));
        if (!source || !dest || CountAbonnes(dest, OBJ_GFX_LIEN) > 0)
            continue;
        vue->AddGfxObjet(CGfxLien::Create(source, dest, false));
        ++liens;
    }
    vue->RendreImage();
    return f;
}

void RedessinComplet(benchmark::State& state)
{
    const auto f = Feuille();
    for (auto _ : state) {
        const QImage image = f->vue->RendreImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["blocs"] = 256;
    state.counters["liens"] = f->liens;
    state.counters["vw"] = f->vue->viewport()->width();
    state.counters["vh"] = f->vue->viewport()->height();
}
BENCHMARK(RedessinComplet)->Unit(benchmark::kMillisecond);

// A block's outline dragged by 12 units: its old and new places drawn again.
void RedessinDeplacement(benchmark::State& state)
{
    const auto f = Feuille();
    CRect r = f->boites[2 * 16 + 5]->GetRect();
    int pas = 12;
    for (auto _ : state) {
        CRect ancien = r;
        r.OffsetRect(pas, pas);
        pas = -pas;
        ancien.UnionRect(ancien, r);
        ancien.InflateRect(2, 2);
        const QImage image = f->vue->RendreImage(QRect(ancien.left, ancien.top, ancien.Width(), ancien.Height()));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RedessinDeplacement)->Unit(benchmark::kMillisecond);

// The value labels of 16 pins spread over the sheet drawn again, one by one.
void RedessinValeurs(benchmark::State& state)
{
    const auto f = Feuille();
    std::vector<QRect> zones;
    for (int i = 0; i < 16; ++i) {
        CRect r = f->boites[static_cast<size_t>(i / 4 * 32 + i % 4 * 3)]->GetRect();
        zones.emplace_back(r.right - 8, r.top, 40, 16);
    }
    for (auto _ : state) {
        for (const QRect& z : zones)
            benchmark::DoNotOptimize(f->vue->RendreImage(z).constBits());
    }
}
BENCHMARK(RedessinValeurs)->Unit(benchmark::kMillisecond);

// A refresh of the live values in simulation in which the first output of
// 16 blocks spread over the sheet changed: each block's graphics asked to
// show its state, then the window's paint of what they invalidated.
void RafraichissementValeurs(benchmark::State& state)
{
    const auto f = Feuille();
    GfxDocument().mode = [] { return 2; };
    const auto rafraichir = [&f] {
        const CFctPasseGraphiques passe;
        for (const auto& bloc : f->blocs)
            bloc->NotifyGraphiques(3, 1);
        QCoreApplication::processEvents();
    };
    Peintures peintures;
    f->vue->viewport()->installEventFilter(&peintures);
    // The first refresh of a run shows every value.
    f->vue->viewport()->update();
    rafraichir();
    peintures.pixels = 0;
    int64_t refreshs = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i)
            f->blocs[static_cast<size_t>(i / 4 * 32 + i % 4 * 3)]->GetSortie(0)->nValeur ^= 1;
        rafraichir();
        ++refreshs;
    }
    state.counters["pixels"] = refreshs ? double(peintures.pixels) / double(refreshs) : 0;
    state.counters["fenetre"] = f->vue->viewport()->width() * f->vue->viewport()->height();
    f->vue->viewport()->removeEventFilter(&peintures);
    GfxDocument().mode = nullptr;
}
BENCHMARK(RafraichissementValeurs)->Unit(benchmark::kMillisecond);

} // namespace
