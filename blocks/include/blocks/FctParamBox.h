#pragma once
// The surface a block's parameter box is measured and drawn on. The block
// model stays headless: the graphics layer implements it over its device
// context, in the context's current font, and tests implement it with fixed
// metrics.
#include <cstdint>
#include <string>

// Text layout flags, with the values of the device context's DrawText.
enum : unsigned {
    FCT_DT_EXPANDTABS = 0x40,
    FCT_DT_CALCRECT = 0x400,
};

struct FctRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void Inflate(int dx, int dy)
    {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
};

class IFctDc {
public:
    virtual ~IFctDc() = default;
    // The box the text takes when laid out with the flags, from (0, 0).
    virtual FctRect MesureTexte(const std::string& texte, unsigned flags) = 0;
    // Draws the text into the rectangle with the flags.
    virtual void DrawTexte(const std::string& texte, const FctRect& rect, unsigned flags) = 0;
    // Draws the icon of a resource id, at its own size, top-left at (x, y).
    virtual void DrawIcone(uint32_t id, int x, int y) = 0;
};

// Removes everything up to and including the first underscore of a pin name
// ("I2L_VALEUR 1" gives "VALEUR 1"); a name without one stays whole.
void RetirePrefixePin(std::string& nom);
