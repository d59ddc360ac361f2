#pragma once
// Drawing objects as values: pens, brushes, logical fonts and regions. A
// device context (gdi/Dc.h) takes copies of them when they are selected.
#include "gdi/Color.h"
#include "gdi/Geometry.h"

#include <QFont>
#include <QRegion>

#include <array>
#include <cstdint>
#include <string>

class CDC;
class QPaintDevice;

// Pen styles; PS_GEOMETRIC with an end cap and a join gives a wide pen
// whose ends are as asked.
enum : unsigned {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0x0F,
    PS_ENDCAP_ROUND = 0x000,
    PS_ENDCAP_SQUARE = 0x100,
    PS_ENDCAP_FLAT = 0x200,
    PS_ENDCAP_MASK = 0xF00,
    PS_JOIN_ROUND = 0x0000,
    PS_JOIN_BEVEL = 0x1000,
    PS_JOIN_MITER = 0x2000,
    PS_JOIN_MASK = 0xF000,
    PS_COSMETIC = 0x00000,
    PS_GEOMETRIC = 0x10000,
};

// Hatch styles.
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };

// Font weights, character sets, precisions and qualities of LOGFONT.
enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : uint8_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    OUT_DEFAULT_PRECIS = 0,
    OUT_CHARACTER_PRECIS = 2,
    CLIP_DEFAULT_PRECIS = 0,
    CLIP_CHARACTER_PRECIS = 1,
    DEFAULT_QUALITY = 0,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
};

// A logical font. Height below 0 is the character height in logical units,
// above 0 the cell height (character plus internal leading), 0 a default
// size. Escapement in tenths of a degree, counter-clockwise. The face name
// is Windows-1252 text.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    void SetFaceName(const std::string& face);
    std::string FaceName() const;
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

// Font measurements in logical units.
struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    int tmOverhang = 0;
    uint8_t tmItalic = 0;
};

class CPen {
public:
    // Width 0 (or 1 for a cosmetic pen) is one device pixel whatever the
    // mapping; a wider pen is in logical units.
    CPen() = default;
    CPen(unsigned style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(unsigned style, int width, COLORREF color);
    static CPen Null() { return CPen(PS_NULL, 0, 0); }

    unsigned Style() const { return m_style; }
    unsigned BaseStyle() const { return m_style & PS_STYLE_MASK; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsNull() const { return BaseStyle() == PS_NULL; }
    // One device pixel wide, whatever the mapping.
    bool IsCosmetic() const { return m_width <= 1 && !(m_style & PS_GEOMETRIC); }
    friend bool operator==(const CPen&, const CPen&) = default;

private:
    unsigned m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = 0;
};

class CBrush {
public:
    enum class Kind { Solid, Null, Hatch, Pattern };
    // A solid brush of the colour.
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color);
    bool CreateHatchBrush(int hatch, COLORREF color);
    // An 8x8 monochrome pattern, one byte a row, bit 7 the leftmost pixel.
    // Drawn as a monochrome bitmap is: 0 bits in the text colour, 1 bits in
    // the background colour of the device context, aligned on its brush
    // origin in device pixels.
    bool CreatePatternBrush(const std::array<uint8_t, 8>& rows);
    // The hollow brush: nothing is filled.
    static CBrush Null();

    Kind GetKind() const { return m_kind; }
    COLORREF Color() const { return m_color; }
    int Hatch() const { return m_hatch; }
    const std::array<uint8_t, 8>& Pattern() const { return m_pattern; }
    bool IsNull() const { return m_kind == Kind::Null; }
    friend bool operator==(const CBrush&, const CBrush&) = default;

private:
    Kind m_kind = Kind::Solid;
    COLORREF m_color = RGB(255, 255, 255);
    int m_hatch = 0;
    std::array<uint8_t, 8> m_pattern {};
};

class CFont {
public:
    CFont();
    explicit CFont(const LOGFONT& lf) { CreateFontIndirect(lf); }
    bool CreateFontIndirect(const LOGFONT& lf);
    // A font of the face at a size in tenths of a point: the height is
    // worked out from the vertical resolution of dc (96 dots an inch without
    // one) and brought into its logical units.
    bool CreatePointFont(int tenths, const std::string& face, const CDC* dc = nullptr);
    bool CreatePointFontIndirect(const LOGFONT& lf, const CDC* dc = nullptr);
    const LOGFONT& GetLogFont() const { return m_lf; }
    // The Qt font for a device: pixel-sized in the device's units.
    QFont ToQFont() const;
    friend bool operator==(const CFont& a, const CFont& b) { return a.m_lf == b.m_lf; }

private:
    LOGFONT m_lf;
};

// The font the system uses in message boxes, as a logical font: the
// application's general font.
LOGFONT GetMessageBoxLogFont();
// A logical font of a Qt font, height negative in pixels.
LOGFONT LogFontFromQFont(const QFont& font);

// Region kinds returned by combinations and clip queries.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
// Combination modes.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Polygon fill modes.
enum : int { ALTERNATE = 1, WINDING = 2 };

// A region of whole pixels. Rectangles exclude their right and bottom
// edges, as everywhere.
class CRgn {
public:
    CRgn() = default;
    bool CreateRectRgn(int l, int t, int r, int b);
    bool CreateRectRgnIndirect(const CRect& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }
    bool CreateEllipticRgn(int l, int t, int r, int b);
    bool CreateEllipticRgnIndirect(const CRect& r) { return CreateEllipticRgn(r.left, r.top, r.right, r.bottom); }
    bool CreatePolygonRgn(const CPoint* points, int count, int fillMode);
    // this = a (mode) b; the kind of the result.
    int CombineRgn(const CRgn& a, const CRgn& b, int mode);
    bool PtInRegion(int x, int y) const { return m_region.contains(QPoint(x, y)); }
    bool PtInRegion(const CPoint& p) const { return PtInRegion(p.x, p.y); }
    // True when any part of the rectangle lies in the region.
    bool RectInRegion(const CRect& r) const;
    int GetRgnBox(CRect& box) const;
    int OffsetRgn(int dx, int dy);
    bool EqualRgn(const CRgn& o) const { return m_region == o.m_region; }
    int Kind() const;

    const QRegion& Region() const { return m_region; }
    void SetRegion(const QRegion& r) { m_region = r; }

private:
    QRegion m_region;
};

// Qt rectangle of a rectangle whose right and bottom edges are excluded.
QRect ToQRect(const CRect& r);
CRect FromQRect(const QRect& r);
