#pragma once
// The annotation box that a block draws beside its picture: the drawing
// surface it is drawn on (the graphics side supplies it over its device
// context), and the shared pieces of the box: the line with a mark bitmap,
// tables of tab-separated text, bitmaps, and the summary box with its
// retain line.
#include <cstdint>
#include <string>

class CFctBase;

// Text layout flags of IFctDc::DrawText.
enum : uint32_t {
    FCT_DT_EXPANDTABS = 0x40,
    FCT_DT_CALCRECT = 0x400,
};

// Texts and pictures of the box.
enum : uint32_t {
    IDS_FCT_PAS_DE_PARAMETRES = 38129, // "Pas de paramètres"
    IDS_FCT_REMANENCE = 36350,         // "Rémanence"
    IDB_FCT_REMANENT = 737,
    IDB_FCT_NON_REMANENT = 736,
};

struct SFctRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void Inflate(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    bool operator==(const SFctRect&) const = default;
};

// A drawing surface as the box code sees it.
class IFctDc {
public:
    virtual ~IFctDc() = default;
    // With FCT_DT_CALCRECT: sets the rectangle's right and bottom to the
    // extent of the text laid out from its left and top, and draws nothing.
    // Otherwise draws the text in the rectangle. Texts are Windows-1252
    // bytes. Returns the text's height.
    virtual int DrawText(const std::string& texte, SFctRect& rect, uint32_t flags) = 0;
    // The size of a bitmap by resource id; false when unknown.
    virtual bool GetBitmapSize(uint32_t id, int& cx, int& cy) = 0;
    // Draws a bitmap with its top-left corner at (x, y), white transparent.
    virtual void DrawBitmap(uint32_t id, int x, int y) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};

// Removes a pin name's prefix up to and including its first underscore
// ("I2L_VALEUR" gives "VALEUR"); a name without one is left as it is.
void RetirePrefixePin(std::string& nom);

// The size of a bitmap as the rectangle (0, 0, width, height); empty when
// the bitmap is unknown.
void CalcRectBitmap(IFctDc& dc, uint32_t id, SFctRect& rect);

// The line of a mark bitmap (737 when the flag is set, else 736) and the
// text of an id between blanks. Measuring gives its size from the origin;
// drawing puts the mark at the box's left edge on its bottom edge and the
// text one unit right of it, in the strip of the mark's height.
void CalcRectParamTexte(IFctDc& dc, uint32_t texteId, bool flag, SFctRect& rect);
void DrawParamTexte(IFctDc& dc, uint32_t texteId, bool flag, const SFctRect& rect);

// A table given as text: lines ended by a line feed (a last line without
// one is left out), cells separated by tabs, as many columns as the first
// line has cells. Measuring sets the rectangle's right and bottom; drawing
// spreads the rows over the rectangle's height and draws the grid.
void CalcRectTableau(IFctDc& dc, const std::string& texte, SFctRect& rect, int marge, bool uniforme);
void DrawTableau(IFctDc& dc, const std::string& texte, const SFctRect& rect, int marge, bool uniforme);

// The summary box with retain line: the block's summary above the retain
// line ("Rémanence" with the block's retentive mark). Measuring takes the
// height of both and the width of the wider, then inflates by 1 and 2.
void CalcRectParamRemanence(CFctBase& bloc, IFctDc& dc, SFctRect& rect);
void DrawParamRemanence(CFctBase& bloc, IFctDc& dc, const SFctRect& rect);
// The summary and the retain line below it, not inflated.
void CalcRectTexteRemanence(CFctBase& bloc, IFctDc& dc, SFctRect& rect);
// Adds the retain line below a measured box: its height added, the width
// the wider of the two.
void AddLigneRemanence(CFctBase& bloc, IFctDc& dc, SFctRect& rect);
