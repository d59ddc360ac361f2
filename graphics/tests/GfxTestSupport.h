/*
 * Stands in for the surroundings of a graphic object, so its behaviour can be observed without a
 * real view. Calls are either noted in public vectors that a test reads afterwards, or answered
 * from public fields that a test sets beforehand. The occupancy mask is the one with real logic:
 * it turns rectangles into grid cells through a CIhmZone supplied by the test and keeps a code per
 * occupied cell. Grid and view use simple arithmetic and fixed answers, with one replaceable
 * function for the link search.
 */
#pragma once
// Shared fixtures of the graphic-object tests: a fake view manager that
// records the mask bracket and invalidations, and a subscriber that records
// what it is told.
#include <string>
#include <vector>

#include "core/BaseGestObjet.h"
#include "graphics/GfxObjet.h"

// Being both an object manager and an IGfxGestVue lets it stand wherever either is asked for. The
// kind set in the constructor marks it as the view manager for code that looks at m_nKind.
class FakeGestVue final : public CBaseGestObjet, public IGfxGestVue {
public:
    FakeGestVue() : CBaseGestObjet(false) { m_nKind = OBJ_GFX_GEST_VUE; }

    // The rectangle is turned into text at the moment of the call. A change bracketed by the two
    // calls therefore leaves the old place under "retire" and the new one under "marque", in the
    // order they happened.
    void RetireMasque(CGfxObjet* objet) override { journal.push_back("retire " + Texte(objet->GetRect())); }
    void MarqueMasque(CGfxObjet* objet) override { journal.push_back("marque " + Texte(objet->GetRect())); }
    bool HasVue() const override { return hasVue; }
    void InvalidateVue(const CRect& rect) override { invalides.push_back(rect); }
    // Setting hasVue to false also takes the view font away, so a test can follow the path that
    // falls back on GetFonteDefaut.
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
        // The code is noted before the base class handles it, so notifications set off by that
        // handling come later in the list. Forwarding keeps the normal reaction of the object.
        codes.push_back(code);
        CGfxObjet::OnNotify(source, code, payload, size);
    }
    std::vector<uint32_t> codes;
};

#include <cstdlib>
#include <functional>
#include <map>

#include "graphics/GfxGestObjet.h"

// An occupancy mask over a grid zone: cells keyed by (column, row), walked
// cell by cell as the view's mask walks them.
class FakeMasque final : public IGfxMasque {
public:
    // The zone is held by reference, not copied. It must outlive the mask, and SetPas changes the
    // step of the caller's own zone. Cells already marked keep their old column and row.
    explicit FakeMasque(CIhmZone& zone) : m_zone(zone) {}

    void Reset(const CRect*) override { cellules.clear(); }
    void SetPas(uint16_t pas) override { m_zone.SetPas(pas); }
    void MarkRect(const CRect& rect, uint32_t code) override
    {
        // Without this exit a code of 0 would create entries that hold nothing. The map keeps only
        // cells with at least one bit set, which lets a test compare its size or contents
        // directly.
        if (rect.IsRectEmpty() || code == 0) {
            return;
        }
        Parcourt(rect, [&](std::pair<int, int> c) { cellules[c] |= code; });
    }
    void ClearRect(const CRect& rect, uint32_t code) override
    {
        Parcourt(rect, [&](std::pair<int, int> c) {
            auto it = cellules.find(c);
            // The condition also does the clearing. A cell holding 3 becomes 2 when code 1 is
            // cleared and stays; clearing 2 next brings it to 0 and erases it. Erasing is possible
            // inside the walk because Parcourt steps through coordinates, not through the map.
            if (it != cellules.end() && (it->second &= ~code) == 0) {
                cellules.erase(it);
            }
        });
    }
    uint32_t GetMasqueRect(const CRect& rect) const override
    {
        // The codes of the covered cells are combined by OR: one cell with 1 and another with 4
        // give 5. Free cells add nothing, and 0 means the whole rectangle is free.
        uint32_t code = 0;
        Parcourt(rect, [&](std::pair<int, int> c) {
            auto it = cellules.find(c);
            code |= it != cellules.end() ? it->second : 0;
        });
        return code;
    }
    uint32_t FindObstacle(const CPoint& a, const CPoint& b, CPoint& atteint) const override
    {
        const SIhmCellule ca = m_zone.GetCellule(a);
        const SIhmCellule cb = m_zone.GetCellule(b);
        const int pas = m_zone.GetPasX();
        atteint = CPoint(cb.nColonne * pas, cb.nLigne * pas);
        if (ca.nColonne == cb.nColonne || ca.nLigne == cb.nLigne) {
            const bool vertical = ca.nColonne == cb.nColonne;
            int i = vertical ? ca.nLigne : ca.nColonne;
            const int fin = vertical ? cb.nLigne : cb.nColonne;
            const int dir = fin >= i ? 1 : -1;
            // Neighbouring cells, or twice the same cell, have nothing to test between them, and
            // atteint keeps the corner of the cell of b.
            if (std::abs(fin - i) < 2) {
                return 0;
            }
            // The walk begins at the cell of a and goes on while more than one step remains. From
            // column 0 to 4 it looks at 0, 1 and 2. The first occupied cell ends it, and atteint
            // receives that cell's corner: cell (3, 2) with a step of 12 gives (36, 24).
            while (std::abs(fin - i) > 1) {
                const auto c = vertical ? std::pair(ca.nColonne, i) : std::pair(i, ca.nLigne);
                auto it = cellules.find(c);
                if (it != cellules.end() && it->second != 0) {
                    atteint = CPoint(c.first * pas, c.second * pas);
                    return it->second;
                }
                i += dir;
            }
            return 0;
        }
        atteint = CPoint(cb.nColonne, cb.nLigne);
        return 0;
    }

    uint32_t At(int colonne, int ligne) const
    {
        // Uses find because operator[] would add an empty cell just by looking.
        auto it = cellules.find({colonne, ligne});
        return it != cellules.end() ? it->second : 0;
    }

    std::map<std::pair<int, int>, uint32_t> cellules;

private:
    template <class F>
    void Parcourt(const CRect& rect, F f) const
    {
        SIhmCellule hg;
        SIhmCellule bd;
        m_zone.GetCellules(rect, hg, bd);
        // Both bounds are included, so a rectangle within a single cell still visits that cell
        // once. The order is row by row.
        for (int l = hg.nLigne; l <= bd.nLigne; ++l) {
            for (int c = hg.nColonne; c <= bd.nColonne; ++c) {
                f({c, l});
            }
        }
    }
    CIhmZone& m_zone;
};

class FakeGrille final : public IGfxGrille {
public:
    CRect GetRect() const override { return area; }
    int GetPas() const override { return pas; }
    // Half a step is added before the integer division, so the nearest multiple wins: with a step
    // of 12, 17 becomes 12 and 18 becomes 24. A step of 0 means no snapping and also avoids a
    // division by zero.
    int SnapValue(int v) const override { return pas == 0 ? v : (v + pas / 2) / pas * pas; }
    CPoint SnapPoint(const CPoint& p) const override { return {SnapValue(p.x), SnapValue(p.y)}; }
    void SnapToSide(CPoint& p, const CSize& s) const override
    {
        // The right edge of the object is compared with the middle of the area, and p.y is left
        // alone. In the default area an object 48 wide at x = 1200 reaches 1248, past 1200, and
        // goes to 2352, flush with the right side.
        p.x = p.x + s.cx >= (area.left + area.right) / 2 ? area.right - s.cx : area.left - s.cx;
    }
    // Sharing an edge with occupe gives an empty intersection and is allowed. As long as occupe is
    // empty, no place is refused.
    bool IsPlacable(const CRect& r) const override { return (r & occupe).IsRectEmpty(); }
    CRect area{0, 0, 2400, 2400};
    CRect occupe;
    int pas = 12;
};

class FakeVue final : public IGfxVue {
public:
    uint32_t GetKindVue() const override { return kind; }
    bool HasFenetre() const override { return true; }
    void Invalidate(const CRect& rect, bool) override { invalides.push_back(rect); }
    CFont* GetFonte(int) override { return nullptr; }
    uint8_t GetNumerateur() const override { return num; }
    uint8_t GetDenominateur() const override { return den; }
    IGfxGrille* GetGrille() override { return grille; }
    CPoint GetScrollPosition() const override { return {}; }
    std::vector<CGfxLien*> GetLiensSegment(const CPoint& a, const CPoint& b) override
    {
        // Calling an empty std::function throws, so a test that sets no search gets an empty list
        // instead.
        return liensSegment ? liensSegment(a, b) : std::vector<CGfxLien*>{};
    }

    uint32_t kind = GFX_VUE_EDITION;
    uint8_t num = 1;
    uint8_t den = 1;
    // Borrowed from the test, which keeps the grid alive. Null by default, so callers meet a view
    // without a grid unless one is set.
    IGfxGrille* grille = nullptr;
    std::vector<CRect> invalides;
    std::function<std::vector<CGfxLien*>(const CPoint&, const CPoint&)> liensSegment;
};
