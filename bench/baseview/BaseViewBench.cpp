// The base view redrawing, in full, a sheet of 256 blocks (boxes, pins and
// number labels) and 400 links routed between them, offscreen; the goal is
// a frame time under 16 ms.
#include <benchmark/benchmark.h>

#include "views/BaseView.h"

#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"
#include "graphics/IhmZone.h"

#include <QApplication>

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

void RedessinComplet(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "baseview_bench";
    static char* argv[] = {nom, nullptr};
    static QApplication app(argc, argv);

    std::vector<std::unique_ptr<BlocBanc>> blocs;
    auto vue = std::make_unique<VueBanc>();
    vue->resize(2100, 2100);
    vue->OnInitialUpdate();
    std::vector<CGfxFonction*> boites;
    // 16 x 16 blocks, 120 units apart.
    for (int i = 0; i < 256; ++i) {
        blocs.push_back(std::make_unique<BlocBanc>());
        CGfxFonction* box = GfxCreateGraphiques(blocs.back().get(), &vue->GetGestVue());
        box->MoveTo(CPoint(60 + (i % 16) * 120, 60 + (i / 16) * 120));
        boites.push_back(box);
    }
    // 400 links, each from an output of a block to a free input of a
    // block further on.
    int liens = 0;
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
    for (auto _ : state) {
        const QImage image = vue->RendreImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["blocs"] = 256;
    state.counters["liens"] = liens;
    vue.reset();
}
BENCHMARK(RedessinComplet)->Unit(benchmark::kMillisecond);

} // namespace
