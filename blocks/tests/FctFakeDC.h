#pragma once
// Fakes of the drawing side: a pin builder that records the pins it makes
// around a chosen rectangle, and a drawing surface that measures text by
// characters and records what is drawn.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "blocks/FctBase.h"
#include "blocks/FctDisplayBase.h"
#include "blocks/FctParamBox.h"

// Pin graphics made around a block graphic (48 x 36 unless a test chooses
// another rectangle): pins are 11 x 8 along the upper and lower sides, 6 x 11
// along the left and right ones.
struct PinBuilderRecord : IFctPinBuilder {
    struct Pin {
        int kind, index;
        bool vertical, sized;
        int x = 0, y = 0;
    };
    void GetRect(int& l, int& t, int& r, int& b) override
    {
        l = rect.left;
        t = rect.top;
        r = rect.right;
        b = rect.bottom;
    }
    void CreatePin(int kind, int index, bool vertical, int& cx, int& cy) override
    {
        cx = vertical ? 11 : 6;
        cy = vertical ? 8 : 11;
        pins.push_back({kind, index, vertical, true});
    }
    void CreatePinSansTaille(int kind, int index) override { pins.push_back({kind, index, false, false}); }
    void PlacePin(int x, int y) override
    {
        pins.back().x = x;
        pins.back().y = y;
    }
    // {kind, index, x, y} of each pin, in the order made.
    std::vector<std::array<int, 4>> Places() const
    {
        std::vector<std::array<int, 4>> places;
        for (const Pin& p : pins) {
            places.push_back({p.kind, p.index, p.x, p.y});
        }
        return places;
    }

    SFctRect rect{0, 0, 48, 36};
    std::vector<Pin> pins;
};

// Characters 7 wide and lines 13 high unless chosen otherwise, tab stops
// every 8 characters (when the flags expand tabs), a last new line starting
// no further line. Bitmaps have the sizes of `tailles` (unknown ids: none).
// The surface can change its font; texts drawn record the font in use.
class FakeDc : public IFctDc, public IFctDcPolice {
public:
    struct Texte {
        std::string texte;
        SFctRect rect;
        uint32_t flags;
        std::string police;
    };
    struct Bitmap {
        uint32_t id;
        int x;
        int y;
    };

    FakeDc() = default;
    FakeDc(int largeurCaractere, int hauteurLigne, std::map<uint32_t, std::pair<int, int>> taillesBitmaps)
        : largeur(largeurCaractere), hauteur(hauteurLigne), tailles(std::move(taillesBitmaps))
    {
    }

    // The size of a text as DrawText measures it.
    void Mesure(const std::string& texte, int& cx, int& cy, uint32_t flags = FCT_DT_EXPANDTABS) const
    {
        int lignes = 0;
        int colonnes = 0;
        int plusLarge = 0;
        for (char c : texte) {
            if (c == '\n') {
                ++lignes;
                plusLarge = std::max(plusLarge, colonnes);
                colonnes = 0;
            } else if (c == '\t' && (flags & FCT_DT_EXPANDTABS)) {
                colonnes = (colonnes / 8 + 1) * 8;
            } else {
                ++colonnes;
            }
        }
        if (colonnes > 0 || lignes == 0) {
            ++lignes;
            plusLarge = std::max(plusLarge, colonnes);
        }
        cx = plusLarge * largeur;
        cy = lignes * hauteur;
    }

    int DrawText(const std::string& texte, SFctRect& rect, uint32_t flags) override
    {
        int cx = 0;
        int cy = 0;
        Mesure(texte, cx, cy, flags);
        if (flags & FCT_DT_CALCRECT) {
            ++mesures;
            rect.right = rect.left + cx;
            rect.bottom = rect.top + cy;
        } else {
            textes.push_back({texte, rect, flags, polices.empty() ? std::string() : polices.back()});
        }
        return cy;
    }
    void SelectPolice(const std::string& face, int taille) override
    {
        polices.push_back(face + "/" + std::to_string(taille));
    }
    void RestorePolice() override { polices.pop_back(); }
    bool GetBitmapSize(uint32_t id, int& cx, int& cy) override
    {
        const auto it = tailles.find(id);
        if (it == tailles.end()) {
            return false;
        }
        cx = it->second.first;
        cy = it->second.second;
        return true;
    }
    void DrawBitmap(uint32_t id, int x, int y) override { bitmaps.push_back({id, x, y}); }
    void MoveTo(int x, int y) override { position = {x, y, x, y}; }
    void LineTo(int x, int y) override
    {
        traits.push_back({position.left, position.top, x, y});
        position = {x, y, x, y};
    }

    int largeur = 7;
    int hauteur = 13;
    std::map<uint32_t, std::pair<int, int>> tailles{
        {IDB_FCT_REMANENT, {13, 13}}, {IDB_FCT_NON_REMANENT, {13, 13}}, {733, {72, 52}}, {735, {72, 52}}};
    int mesures = 0;
    std::vector<std::string> polices;
    std::vector<Texte> textes;
    std::vector<Bitmap> bitmaps;
    std::vector<SFctRect> traits;
    SFctRect position;
};

// The compact surface of the screen-box tests: characters 6 wide, lines 10
// high, the mark bitmaps (736, 737) 12 x 14, taller than a text line.
struct FakeDcCompact : FakeDc {
    FakeDcCompact() : FakeDc(6, 10, {{IDB_FCT_NON_REMANENT, {12, 14}}, {IDB_FCT_REMANENT, {12, 14}}}) {}
};
