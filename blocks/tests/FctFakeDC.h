#pragma once
// Fakes of the drawing side: a pin builder around a chosen rectangle, and a
// drawing surface that measures text by characters (6 units a character,
// tabs to the next multiple of 8 characters, 10 units a line) and records
// what is drawn.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "blocks/FctBase.h"
#include "blocks/FctDisplayBase.h"
#include "blocks/FctParamBox.h"

// Pin graphics made around a block graphic of a chosen rectangle: kind,
// index and the place of each (pins are 11 x 8 along the upper and lower
// sides, 6 x 11 along the left and right ones).
struct PinsPlaces : IFctPinBuilder {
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
        places.push_back({kind, index, 0, 0});
    }
    void CreatePinSansTaille(int kind, int index) override { places.push_back({kind, index, -1, -1}); }
    void PlacePin(int x, int y) override
    {
        places.back()[2] = x;
        places.back()[3] = y;
    }
    SFctRect rect;
    std::vector<std::array<int, 4>> places;
};

// The mark bitmaps (736, 737) are 12 x 14, taller than a text line.
class FakeDC : public IFctDc, public IFctDcPolice {
public:
    struct STexte {
        std::string texte;
        SFctRect rect;
        std::string police;
    };
    struct SBitmap {
        uint32_t id;
        int x;
        int y;
    };

    static constexpr int kLargeur = 6;
    static constexpr int kHauteur = 10;

    static void Mesure(const std::string& texte, int& cx, int& cy)
    {
        int lignes = 0;
        int colonnes = 0;
        int plusLarge = 0;
        for (char c : texte) {
            if (c == '\n') {
                ++lignes;
                plusLarge = std::max(plusLarge, colonnes);
                colonnes = 0;
            } else if (c == '\t') {
                colonnes = (colonnes / 8 + 1) * 8;
            } else {
                ++colonnes;
            }
        }
        if (colonnes > 0 || lignes == 0) {
            ++lignes;
            plusLarge = std::max(plusLarge, colonnes);
        }
        cx = plusLarge * kLargeur;
        cy = lignes * kHauteur;
    }

    int DrawText(const std::string& texte, SFctRect& r, uint32_t format) override
    {
        int cx = 0;
        int cy = 0;
        Mesure(texte, cx, cy);
        if (format & FCT_DT_CALCRECT) {
            r.right = r.left + cx;
            r.bottom = r.top + cy;
        } else {
            textes.push_back({texte, r, polices.empty() ? std::string() : polices.back()});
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
        if (id != 736 && id != 737) {
            return false;
        }
        cx = 12;
        cy = 14;
        return true;
    }
    void DrawBitmap(uint32_t id, int x, int y) override { bitmaps.push_back({id, x, y}); }
    void MoveTo(int x, int y) override { point = {x, y}; }
    void LineTo(int x, int y) override
    {
        lignes.push_back(SFctRect{point[0], point[1], x, y});
        point = {x, y};
    }

    std::vector<std::string> polices;
    std::vector<STexte> textes;
    std::vector<SBitmap> bitmaps;
    std::vector<SFctRect> lignes;
    std::array<int, 2> point{};
};
