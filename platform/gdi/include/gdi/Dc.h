#pragma once
// A device context over QPainter: the selected pen, brush and font, text and
// background colours, mapping modes, clipping, raster operations and the
// text layout of DrawText. Drawing code takes a CDC& and so draws alike on a
// widget, a memory image, a printer or a print preview.
#include "gdi/Objects.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// DrawText flags.
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

// Background modes, mix modes, mapping modes, text alignment.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {
    R2_BLACK = 1,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_COPYPEN = 13,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};
enum : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum : unsigned { TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };

// Raster operations of the block transfers.
enum : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008,
    PATCOPY = 0x00F00021,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// Edges of DrawEdge.
enum : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = 0x5,
    EDGE_SUNKEN = 0xA,
    EDGE_ETCHED = 0x6,
    EDGE_BUMP = 0x9,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = 0xF,
    BF_MIDDLE = 0x800,
    BF_ADJUST = 0x2000,
};

// Device capabilities.
enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, LOGPIXELSX = 88, LOGPIXELSY = 90 };

// What kind of output a context draws on.
struct DcOptions {
    bool printing = false;    // a printer (set by itself for printer and PDF devices)
    bool preview = false;     // a print preview: output on screen, layout of the attribute device
    int numColors = 0;        // colours the device reports; 0 works it out from the device
};

// Which device's font metrics lay text out: the output device, or the
// attribute device (the printer behind a print preview).
enum class TextDevice { Output, Attribute };

class CDC {
public:
    // Wraps an active painter, which stays the caller's. The painter's
    // transform and clip at that moment are the device's origin and bounds.
    explicit CDC(QPainter& painter, DcOptions options = {});
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The painter, for drawing of the caller's own: what it does to the
    // painter's clip is not known, so the next drawing sets the clip again.
    QPainter& Painter()
    {
        m_clipPose = 0;
        return *m_painter;
    }
    QPaintDevice* Device() const;
    bool IsPrinting() const { return m_options.printing; }
    bool IsPreview() const { return m_options.preview; }
    // The device whose metrics lay text out in TextDevice::Attribute (and
    // in every measurement when the context is a preview); none: the output.
    void SetAttribDevice(QPaintDevice* device) { m_attrib = device; }
    QPaintDevice* AttribDevice() const { return m_attrib; }
    // Capabilities of the output device, or of the attribute device in a
    // preview.
    int GetDeviceCaps(int index) const;
    // The image behind a memory context, else none.
    virtual QImage* Image() { return nullptr; }

    // State saving: SaveDC returns the new level; RestoreDC(-1) restores the
    // last saved state, RestoreDC(n) the one saved at level n.
    int SaveDC();
    bool RestoreDC(int level);

    // Selection returns the object selected before.
    CPen SelectObject(const CPen& pen);
    CBrush SelectObject(const CBrush& brush);
    CFont SelectObject(const CFont& font);
    const CPen& GetCurrentPen() const { return m_s.pen; }
    const CBrush& GetCurrentBrush() const { return m_s.brush; }
    const CFont& GetCurrentFont() const { return m_s.font; }

    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_s.textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_s.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_s.bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return m_s.rop2; }
    CPoint SetBrushOrg(int x, int y);
    CPoint GetBrushOrg() const { return m_s.brushOrg; }
    unsigned SetTextAlign(unsigned align);

    // Mapping: device = (logical - window origin) * viewport extent /
    // window extent + viewport origin; the extents count only in the
    // isotropic and anisotropic modes.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_s.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const { return m_s.winOrg; }
    CSize SetWindowExt(int cx, int cy);
    CPoint SetViewportOrg(int x, int y);
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_s.vpOrg; }
    CSize SetViewportExt(int cx, int cy);
    void LPtoDP(CPoint& p) const;
    void LPtoDP(CRect& r) const;
    void DPtoLP(CPoint& p) const;
    void DPtoLP(CRect& r) const;
    // What is drawn from here on is shrunk or grown by factor about the
    // logical point origin, over the mapping. The conversions above, fonts
    // made for the context and text measures stay those of the unscaled
    // context, so a layout measured here draws at factor times its size.
    // SaveDC and RestoreDC keep and restore it.
    void ScaleDrawing(CPoint origin, double factor);

    // Clipping: rectangles in logical units, regions in device units.
    int IntersectClipRect(const CRect& r);
    int ExcludeClipRect(const CRect& r);
    int SelectClipRgn(const CRgn* region, int mode = RGN_COPY);
    int GetClipBox(CRect& box) const;
    bool PtVisible(const CPoint& p) const;
    bool RectVisible(const CRect& r) const;

    // Lines exclude their last pixel; shapes fill with the brush and outline
    // with the pen inside [left, right - 1] x [top, bottom - 1].
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(const CPoint& p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(const CPoint& p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_s.pos; }
    bool Rectangle(const CRect& r);
    bool Ellipse(const CRect& r);
    bool Polyline(const CPoint* points, int count);
    bool Polygon(const CPoint* points, int count, int fillMode = ALTERNATE);
    // Counter-clockwise arc of the ellipse in r from the ray to start to the ray to end.
    bool Arc(const CRect& r, const CPoint& start, const CPoint& end);

    void FillRect(const CRect& r, const CBrush& brush);
    void FillSolidRect(const CRect& r, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color) { FillSolidRect(CRect(x, y, x + cx, y + cy), color); }
    // One-pixel frame just inside r.
    void FrameRect(const CRect& r, const CBrush& brush);
    void Draw3dRect(const CRect& r, COLORREF topLeft, COLORREF bottomRight);
    bool DrawEdge(CRect& r, unsigned edge, unsigned flags);
    void InvertRect(const CRect& r);
    bool FillRgn(const CRgn& region, const CBrush& brush);
    bool PatBlt(int x, int y, int cx, int cy, uint32_t rop);
    bool SetPixel(int x, int y, COLORREF c);
    // SetPixel of each point, in one go.
    void SetPixels(const std::vector<CPoint>& points, COLORREF c);
    // Only on memory contexts; 0xFFFFFFFF otherwise or outside.
    COLORREF GetPixel(int x, int y) const;
    // Copies from a memory context (src) with a raster operation.
    bool BitBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, uint32_t rop);
    bool StretchBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, uint32_t rop);

    // Copies src, leaving out its pixels of the key colour.
    bool TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, COLORREF key);

    // Paths: between BeginPath and EndPath, MoveTo, LineTo, Polyline,
    // Polygon, Rectangle and Ellipse record outlines instead of drawing.
    bool BeginPath();
    bool EndPath();
    void AbortPath();
    // Replaces the path by the area the current pen would cover stroking it.
    bool WidenPath();
    bool FillPath();
    bool StrokePath();
    bool StrokeAndFillPath();
    // The path as a region in device units; the path is used up.
    bool PathToRegion(CRgn& region);

    // Text: Windows-1252 bytes.
    bool TextOut(int x, int y, const std::string& text);
    // Lays text out in r by the DT_ flags; with DT_CALCRECT only measures,
    // setting r's right and bottom. Returns the height of the text (with
    // DT_VCENTER or DT_BOTTOM the offset from r's top to its bottom).
    int DrawText(const std::string& text, CRect& r, unsigned format, TextDevice device = TextDevice::Output);
    int DrawText(const std::string& text, const CRect& r, unsigned format)
    {
        CRect copy = r;
        return DrawText(text, copy, format & ~unsigned(DT_CALCRECT));
    }
    CSize GetTextExtent(const std::string& text) const;
    CSize GetOutputTextExtent(const std::string& text) const { return GetTextExtent(text); }
    bool GetTextMetrics(TEXTMETRIC& tm) const;

protected:
    CDC();
    void Attach(QPainter& painter, DcOptions options);

private:
    struct State {
        CPen pen;
        CBrush brush;
        CFont font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        CPoint brushOrg;
        unsigned textAlign = 0;
        int mapMode = MM_TEXT;
        CPoint winOrg, vpOrg;
        CSize winExt {1, 1}, vpExt {1, 1};
        QTransform scale; // logical to logical, before the mapping
        std::optional<QRegion> clip; // device units
        uint64_t clipGen = 0;        // changes with clip; restored with it
        CPoint pos;
    };

    QTransform Mapping() const;
    QRegion DeviceBounds() const;
    QRegion CurrentClip() const;
    void SetClip(QRegion clip);
    void ResetClip();
    // Whether a drawing whose device pixels all lie within box (device
    // units) can change nothing on a screen device: box misses the clip.
    bool HorsClip(const QRectF& box) const;
    bool HorsClipLogique(const CRect& r, int marge) const;
    // Device pixels a line or outline of the current pen may cover beyond
    // its geometry.
    int MargePen() const;
    void Prepare(bool usePen, bool useBrush);
    QPen MakePen(const CPen& pen) const;
    QBrush MakeBrush(const CBrush& brush) const;
    void CosmeticLine(CPoint a, CPoint b);
    QFont MeasureFont() const;
    QPaintDevice* MeasureDevice(TextDevice device) const;

    bool Recording() const { return m_pathOpen; }
    void TakePath(QPainterPath& out);

    QPainter* m_painter = nullptr;
    QPainterPath m_path;
    bool m_pathOpen = false;
    bool m_pathClosed = false;
    DcOptions m_options;
    QPaintDevice* m_attrib = nullptr;
    QTransform m_base;
    std::optional<QRegion> m_baseClip;
    // Drawing outside the clip is left out on screen devices only: printers
    // and other devices get every call as made.
    bool m_elague = false;
    // Clip generations: the last one given out, the one set on the painter
    // (0 none), and the one whose bounds are kept.
    uint64_t m_clipSuivant = 0;
    uint64_t m_clipPose = 0;
    mutable uint64_t m_clipBorne = UINT64_MAX;
    mutable QRect m_borne;
    mutable QRegion m_regionBorne; // the clip when it is more than a rectangle
    State m_s;
    std::vector<State> m_saved;
};

// A context drawing on an image of its own (RGB, filled with a colour):
// the memory bitmap of flicker-free painting, and what tests probe.
class CMemoryDC : public CDC {
public:
    CMemoryDC(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~CMemoryDC() override;
    QImage* Image() override { return &m_image; }
    // The image; the painter stays open, so copy what is kept.
    const QImage& GetImage() const { return m_image; }

private:
    QImage m_image;
    QPainter m_own;
};

// Draws text through the attribute context when dc is a print preview's,
// else through its output context; returns the height of the text.
int DrawTextDC(CDC& dc, const std::string& text, CRect& r, unsigned format);

// The characters that Windows-1252 bytes show when a device context draws
// them, for code that draws such text with a QPainter of its own: each byte
// shows its font's glyph, the soft hyphen (0xAD) included, which stands as
// the hyphen U+2010 since the text engine would hide it.
QString DrawnText(const std::string& text);
