#pragma once
// Shared fixtures of the graphic-object tests: a fake view manager that
// records the mask bracket and invalidations, and a subscriber that records
// what it is told.
#include <string>
#include <vector>

#include "core/BaseGestObjet.h"
#include "graphics/GfxObjet.h"

class FakeGestVue final : public CBaseGestObjet, public IGfxGestVue {
public:
    FakeGestVue() : CBaseGestObjet(false) { m_nKind = OBJ_GFX_GEST_VUE; }

    void RetireMasque(CGfxObjet* objet) override { journal.push_back("retire " + Texte(objet->GetRect())); }
    void MarqueMasque(CGfxObjet* objet) override { journal.push_back("marque " + Texte(objet->GetRect())); }
    bool HasVue() const override { return hasVue; }
    void InvalidateVue(const CRect& rect) override { invalides.push_back(rect); }
    CFont* GetFonteVue() override { return hasVue ? &fonte : nullptr; }
    CFont* GetFonteDefaut(uint32_t choix) override { return choix == 0 ? &defaut0 : &defaut1; }

    static std::string Texte(const CRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom);
    }

    std::vector<std::string> journal;
    std::vector<CRect> invalides;
    bool hasVue = true;
    CFont fonte;
    CFont defaut0;
    CFont defaut1;
};

// A graphic object that also keeps every notification it receives.
class RecordingGfx final : public CGfxObjet {
public:
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        codes.push_back(code);
        CGfxObjet::OnNotify(source, code, payload, size);
    }
    std::vector<uint32_t> codes;
};
