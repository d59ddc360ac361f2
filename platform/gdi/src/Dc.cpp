// The device context over QPainter: state, mapping, clipping and shapes.
#include "gdi/Dc.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <cmath>

namespace {

// SetROP2 stores whatever value it is given, so the choice is made here: a mode not listed paints
// plainly over the destination. Prepare applies the result to pens and brushes alike.
QPainter::CompositionMode RopMode(int rop2)
{
    switch (rop2) {
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Extents of the isotropic mode: the viewport extent shrinks on one axis so
// that one logical unit has the same size both ways.
void Isotropic(CSize win, CSize& vp)
{
    // A zero window extent has no scale to compare, and the divisions below need both.
    if (win.cx == 0 || win.cy == 0)
        return;
    // Signs are left out of the comparison and put back on the result, so a flipped axis stays
    // flipped. With a window of 100 x 100 and a viewport of 200 x -100, sx is 2 and sy is 1, and
    // vp.cx shrinks to 100 while vp.cy stays -100.
    double sx = std::abs(double(vp.cx) / win.cx);
    double sy = std::abs(double(vp.cy) / win.cy);
    if (sx > sy)
        vp.cx = (vp.cx < 0 ? -1 : 1) * MulDiv(std::abs(win.cx), std::abs(vp.cy), std::abs(win.cy));
    else if (sy > sx)
        vp.cy = (vp.cy < 0 ? -1 : 1) * MulDiv(std::abs(win.cy), std::abs(vp.cx), std::abs(win.cx));
}

// Whether the pen draws dashes or dots rather than a solid line.
bool Pointille(const CPen& pen)
{
    // PS_NULL also answers true here, so callers rule out a null pen first.
    return pen.BaseStyle() != PS_SOLID && pen.BaseStyle() != PS_INSIDEFRAME;
}

} // namespace

CDC::CDC() = default;

CDC::CDC(QPainter& painter, DcOptions options)
{
    Attach(painter, options);
}

CDC::~CDC() = default;

// Binds the context to a painter and records the painter's transform and clip as the base that the
// mapping and clips are built on. It has to come before any drawing, since Prepare uses m_painter
// without a test.
void CDC::Attach(QPainter& painter, DcOptions options)
{
    m_painter = &painter;
    m_options = options;
    QPaintDevice* dev = painter.device();
    if (dev && (dev->devType() == QInternal::Printer))
        m_options.printing = true;
    m_base = painter.worldTransform();
    if (painter.hasClipping()) {
        // The painter's clip is in its logical units; keep it in device units.
        m_baseClip = m_base.map(painter.clipRegion());
    }
    const int type = dev ? dev->devType() : 0;
    // Only screen-like surfaces skip drawing that falls outside the clip. On a printer, or a
    // device of another type, HorsClip answers false and every call reaches the painter.
    m_elague = !m_options.printing
        && (type == QInternal::Image || type == QInternal::Widget || type == QInternal::Pixmap);
    // Edges fall on whole pixels, which the rounding in CosmeticLine and DeviceRect counts on.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
}

QPaintDevice* CDC::Device() const
{
    return m_painter ? m_painter->device() : nullptr;
}

int CDC::GetDeviceCaps(int index) const
{
    // A preview answers for the printer behind it.
    QPaintDevice* dev = m_options.preview && m_attrib ? m_attrib : Device();
    if (!dev)
        return 0;
    switch (index) {
    case LOGPIXELSX: return dev->logicalDpiX();
    case LOGPIXELSY: return dev->logicalDpiY();
    case HORZRES: return dev->width();
    case VERTRES: return dev->height();
    case BITSPIXEL: return dev->depth();
    case PLANES: return 1;
    case NUMCOLORS:
        // A colour count given in the options wins over the device. Otherwise a device of depth 1
        // answers 2 and a deeper one -1.
        if (m_options.numColors)
            return m_options.numColors;
        return dev->depth() <= 1 ? 2 : -1;
    default: return 0;
    }
}

// Pushes a copy of m_s and returns its level, counted from 1. The path being built is kept outside
// m_s, so saving and restoring leave it alone.
int CDC::SaveDC()
{
    m_saved.push_back(m_s);
    return int(m_saved.size());
}

bool CDC::RestoreDC(int level)
{
    if (m_saved.empty())
        return false;
    // Negative levels count back from the latest save: with three saved states, -1 becomes 3 + 1 -
    // 1 = 3 and -3 becomes 1. Anything outside 1 to the number of saves is refused and changes
    // nothing.
    if (level < 0)
        level = int(m_saved.size()) + 1 + level;
    if (level < 1 || level > int(m_saved.size()))
        return false;
    m_s = m_saved[size_t(level - 1)];
    // The bounds kept may be those of the clip replaced.
    m_clipBorne = UINT64_MAX;
    // The restored level and those above it are dropped, so the same level cannot be restored
    // twice without another SaveDC.
    m_saved.resize(size_t(level - 1));
    return true;
}

// The selectors and setters from here on hand back the previous value, which lets a caller put it
// back afterwards. Nothing reaches the painter until Prepare, so changing state between drawings
// costs only the copy.
CPen CDC::SelectObject(const CPen& pen) { return std::exchange(m_s.pen, pen); }
CBrush CDC::SelectObject(const CBrush& brush) { return std::exchange(m_s.brush, brush); }
CFont CDC::SelectObject(const CFont& font) { return std::exchange(m_s.font, font); }
// The top byte is dropped, so the value handed back later is a plain 24-bit colour.
COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(m_s.textColor, c & 0xFFFFFF); }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(m_s.bkColor, c & 0xFFFFFF); }
int CDC::SetBkMode(int mode) { return std::exchange(m_s.bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE); }
int CDC::SetROP2(int mode) { return std::exchange(m_s.rop2, mode); }
CPoint CDC::SetBrushOrg(int x, int y) { return std::exchange(m_s.brushOrg, CPoint(x, y)); }
unsigned CDC::SetTextAlign(unsigned align) { return std::exchange(m_s.textAlign, align); }

int CDC::SetMapMode(int mode)
{
    int old = m_s.mapMode;
    m_s.mapMode = mode;
    // MM_TEXT is one pixel a unit, so the extents go back to 1. Other modes keep the extents
    // already in place until SetWindowExt or SetViewportExt changes them.
    if (mode == MM_TEXT) {
        m_s.winExt = {1, 1};
        m_s.vpExt = {1, 1};
    }
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_s.winOrg, CPoint(x, y)); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) { return SetWindowOrg(m_s.winOrg.x + dx, m_s.winOrg.y + dy); }
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_s.vpOrg, CPoint(x, y)); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) { return SetViewportOrg(m_s.vpOrg.x + dx, m_s.vpOrg.y + dy); }

CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize old = m_s.winExt;
    if (m_s.mapMode == MM_ANISOTROPIC || m_s.mapMode == MM_ISOTROPIC) {
        // A zero extent is ignored because Mapping divides by the window extent. Outside the two
        // scalable modes the call changes nothing and just returns the current extent.
        if (cx != 0 && cy != 0)
            m_s.winExt = {cx, cy};
    }
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize old = m_s.vpExt;
    if (m_s.mapMode == MM_ANISOTROPIC || m_s.mapMode == MM_ISOTROPIC) {
        if (cx != 0 && cy != 0)
            m_s.vpExt = {cx, cy};
        // The fit is made here and not in SetWindowExt, so in isotropic mode the window extent has
        // to be set first; changing it later leaves the viewport as fitted to the old one.
        if (m_s.mapMode == MM_ISOTROPIC)
            Isotropic(m_s.winExt, m_s.vpExt);
    }
    return old;
}

// The full transform from logical units to device pixels. Qt applies the left factor first: the
// ScaleDrawing zoom in logical units, then the window-to-viewport mapping, then the transform the
// painter had at Attach.
QTransform CDC::Mapping() const
{
    double sx = 1, sy = 1;
    if (m_s.mapMode != MM_TEXT) {
        sx = double(m_s.vpExt.cx) / m_s.winExt.cx;
        sy = double(m_s.vpExt.cy) / m_s.winExt.cy;
    }
    // The offset sends the window origin to the viewport origin. With origins 10 and 5, a window
    // extent of 100 and a viewport extent of 200, sx is 2 and the offset is 5 - 20 = -15, so x =
    // 10 lands on 5.
    QTransform t(sx, 0, 0, sy, m_s.vpOrg.x - m_s.winOrg.x * sx, m_s.vpOrg.y - m_s.winOrg.y * sy);
    return m_s.scale * t * m_base;
}

void CDC::ScaleDrawing(CPoint origin, double factor)
{
    // The offset keeps origin fixed: with origin 100 and factor 2 it is -100, so 100 stays at 100
    // and 110 goes to 120.
    const QTransform s(factor, 0, 0, factor, origin.x * (1 - factor), origin.y * (1 - factor));
    // The new zoom goes on the left, so it acts before those already set. It belongs to m_s, and
    // RestoreDC therefore undoes it.
    m_s.scale = s * m_s.scale;
}

// Converts with the origins and extents alone, in integers. The ScaleDrawing zoom and the
// painter's base transform are not included, unlike in Mapping, so the two agree only when both
// are identity, apart from rounding.
void CDC::LPtoDP(CPoint& p) const
{
    if (m_s.mapMode == MM_TEXT) {
        p = CPoint(p.x - m_s.winOrg.x + m_s.vpOrg.x, p.y - m_s.winOrg.y + m_s.vpOrg.y);
        return;
    }
    // MulDiv rounds halves away from zero: an offset of 3 with a viewport extent of 1 and a window
    // extent of 2 gives 2, and -3 gives -2.
    p = CPoint(MulDiv(p.x - m_s.winOrg.x, m_s.vpExt.cx, m_s.winExt.cx) + m_s.vpOrg.x,
        MulDiv(p.y - m_s.winOrg.y, m_s.vpExt.cy, m_s.winExt.cy) + m_s.vpOrg.y);
}

void CDC::DPtoLP(CPoint& p) const
{
    if (m_s.mapMode == MM_TEXT) {
        p = CPoint(p.x - m_s.vpOrg.x + m_s.winOrg.x, p.y - m_s.vpOrg.y + m_s.winOrg.y);
        return;
    }
    p = CPoint(MulDiv(p.x - m_s.vpOrg.x, m_s.winExt.cx, m_s.vpExt.cx) + m_s.winOrg.x,
        MulDiv(p.y - m_s.vpOrg.y, m_s.winExt.cy, m_s.vpExt.cy) + m_s.winOrg.y);
}

// The corners are converted separately and not put in order again, so an extent of opposite sign
// returns a rectangle with its edges swapped. StretchBlt normalizes the result for that reason.
void CDC::LPtoDP(CRect& r) const
{
    CPoint a = r.TopLeft(), b = r.BottomRight();
    LPtoDP(a);
    LPtoDP(b);
    r = CRect(a, b);
}

void CDC::DPtoLP(CRect& r) const
{
    CPoint a = r.TopLeft(), b = r.BottomRight();
    DPtoLP(a);
    DPtoLP(b);
    r = CRect(a, b);
}

// The widest area the context may draw in, in device pixels: the whole device cut by the clip the
// painter came with. Without a device it is empty.
QRegion CDC::DeviceBounds() const
{
    QPaintDevice* dev = Device();
    QRegion all = dev ? QRegion(0, 0, dev->width(), dev->height()) : QRegion();
    if (m_baseClip)
        all = all.intersected(*m_baseClip);
    return all;
}

QRegion CDC::CurrentClip() const
{
    // An empty clip region is still a clip and lets nothing through; only an absent one falls back
    // to the device bounds.
    return m_s.clip ? *m_s.clip : DeviceBounds();
}

void CDC::SetClip(QRegion clip)
{
    m_s.clip = std::move(clip);
    // Each new clip takes a number not used before. Prepare and HorsClip compare numbers instead
    // of regions to learn whether what they hold is out of date, so m_s.clip should not be
    // replaced without going through here.
    m_s.clipGen = ++m_clipSuivant;
}

void CDC::ResetClip()
{
    m_s.clip.reset();
    m_s.clipGen = 0;
}

// Tells whether a box in device pixels lies wholly outside the clip, so that its drawing can be
// skipped. A false answer is no promise that anything shows; the painter still clips.
bool CDC::HorsClip(const QRectF& box) const
{
    if (!m_elague)
        return false;
    // The bounds are worked out again only when the clip generation differs. Loops that test each
    // segment or point then pay for a rectangle comparison rather than for a region.
    if (m_clipBorne != m_s.clipGen) {
        const QRegion clip = CurrentClip();
        m_borne = clip.boundingRect();
        // The region is kept only when it has several rectangles; with one, its bounding rectangle
        // already tells everything.
        m_regionBorne = clip.rectCount() > 1 ? clip : QRegion();
        m_clipBorne = m_s.clipGen;
    }
    if (!box.intersects(QRectF(m_borne)))
        return true;
    // The parts of a paint spread over the window: what falls between them
    // is left out too.
    return !m_regionBorne.isEmpty() && !m_regionBorne.intersects(box.toAlignedRect());
}

bool CDC::HorsClipLogique(const CRect& r, int marge) const
{
    if (!m_elague)
        return false;
    CRect n = r;
    n.NormalizeRect();
    const QRectF box = Mapping().mapRect(QRectF(n.left, n.top, n.Width(), n.Height()));
    // The margin, in device pixels, also gives thin shapes an area. The box of a horizontal line
    // has no height, and QRectF::intersects answers false for such a box, so without a margin the
    // line would be taken as outside.
    return HorsClip(box.adjusted(-marge, -marge, marge, marge));
}

int CDC::MargePen() const
{
    if (m_s.pen.IsNull() || m_s.pen.IsCosmetic())
        return 2;
    // A wide pen in logical units; its joins and caps reach at most twice
    // its width beyond the geometry.
    const QTransform t = Mapping();
    const double echelle = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    // A pen 5 units wide at a scale of 1.5 gives 15 + 2 = 17 pixels. The larger of the two axis
    // scales is used so that the margin is enough both ways.
    return int(std::ceil(2 * m_s.pen.Width() * echelle)) + 2;
}

namespace {
QRect DeviceRect(const QTransform& t, const CRect& r)
{
    CRect n = r;
    n.NormalizeRect();
    // Map the corners so that the excluded edges stay excluded.
    QPointF a = t.map(QPointF(n.left, n.top));
    QPointF b = t.map(QPointF(n.right, n.bottom));
    // Taking the smaller and larger values keeps the result in order under a flipped axis. At a
    // scale of 1.5, edges 1 and 3 map to 1.5 and 4.5 and round to 2 and 5. A neighbour starting at
    // 3 also starts at 5, leaving no gap or overlap.
    int l = int(std::lround(std::min(a.x(), b.x())));
    int tp = int(std::lround(std::min(a.y(), b.y())));
    int rr = int(std::lround(std::max(a.x(), b.x())));
    int bb = int(std::lround(std::max(a.y(), b.y())));
    return QRect(l, tp, rr - l, bb - tp);
}

int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

int CDC::IntersectClipRect(const CRect& r)
{
    // The clip is stored in device pixels, so a later change of mapping does not move it.
    SetClip(CurrentClip().intersected(QRegion(DeviceRect(Mapping(), r))));
    return RegionKind(*m_s.clip);
}

int CDC::ExcludeClipRect(const CRect& r)
{
    SetClip(CurrentClip().subtracted(QRegion(DeviceRect(Mapping(), r))));
    return RegionKind(*m_s.clip);
}

int CDC::SelectClipRgn(const CRgn* region, int mode)
{
    if (!region) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        // A null region with RGN_COPY takes the context's own clip away; the painter's original
        // clip still holds through DeviceBounds.
        ResetClip();
        return RegionKind(DeviceBounds());
    }
    // A region is in pixels from the painter's base origin and ignores the logical mapping; only
    // m_base applies.
    QRegion origin = m_base.map(region->Region());
    QRegion cur = CurrentClip();
    switch (mode) {
    case RGN_COPY: SetClip(origin.intersected(DeviceBounds())); break;
    case RGN_AND: SetClip(cur.intersected(origin)); break;
    // Union and exclusive-or can reach beyond the drawable area, so they are cut back to it, as a
    // copied region is. AND and DIFF only ever shrink the current clip and need no such cut.
    case RGN_OR: SetClip(cur.united(origin).intersected(DeviceBounds())); break;
    case RGN_XOR: SetClip(cur.xored(origin).intersected(DeviceBounds())); break;
    case RGN_DIFF: SetClip(cur.subtracted(origin)); break;
    default: return RGN_ERROR;
    }
    return RegionKind(*m_s.clip);
}

int CDC::GetClipBox(CRect& box) const
{
    QRegion clip = CurrentClip();
    if (clip.isEmpty()) {
        box = CRect();
        return NULLREGION;
    }
    QTransform inv = Mapping().inverted();
    QRect b = clip.boundingRect();
    QPointF a = inv.map(QPointF(b.left(), b.top()));
    // Left plus width is used because QRect::right() is one less than the excluded edge.
    QPointF c = inv.map(QPointF(b.left() + b.width(), b.top() + b.height()));
    // Rounding goes outwards so that the box covers the whole clip: pixels 0 to 5 at a scale of 2
    // are 0 to 2.5 units, and the box runs from 0 to 3.
    box = CRect(int(std::floor(std::min(a.x(), c.x()))), int(std::floor(std::min(a.y(), c.y()))),
        int(std::ceil(std::max(a.x(), c.x()))), int(std::ceil(std::max(a.y(), c.y()))));
    return RegionKind(clip);
}

bool CDC::PtVisible(const CPoint& p) const
{
    QPointF d = Mapping().map(QPointF(p.x, p.y));
    // The floor picks the pixel that contains the mapped point; GetPixel does the same.
    return CurrentClip().contains(QPoint(int(std::floor(d.x())), int(std::floor(d.y()))));
}

bool CDC::RectVisible(const CRect& r) const
{
    return CurrentClip().intersects(DeviceRect(Mapping(), r));
}

QPen CDC::MakePen(const CPen& pen) const
{
    if (pen.IsNull())
        return QPen(Qt::NoPen);
    QPen p(ToQColor(pen.Color()));
    p.setCosmetic(pen.IsCosmetic());
    // Qt draws a cosmetic pen of width 0 one pixel wide, so a width of 1 asked for is also passed
    // as 0.
    p.setWidth(pen.IsCosmetic() ? 0 : pen.Width());
    switch (pen.BaseStyle()) {
    case PS_DASH: p.setDashPattern({18, 6}); break;
    case PS_DOT: p.setDashPattern({3, 3}); break;
    case PS_DASHDOT: p.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: p.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    case PS_ALTERNATE: p.setDashPattern({1, 1}); break;
    default: break;
    }
    if (!pen.IsCosmetic()) {
        // A dash pattern of a wide pen counts in pen widths in Qt.
        if (Pointille(pen)) {
            QVector<qreal> d = p.dashPattern();
            for (auto& v : d)
                v = std::max<qreal>(1, v / pen.Width());
            p.setDashPattern(d);
        }
        switch (pen.Style() & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE: p.setCapStyle(Qt::SquareCap); break;
        case PS_ENDCAP_FLAT: p.setCapStyle(Qt::FlatCap); break;
        default: p.setCapStyle(Qt::RoundCap); break;
        }
        switch (pen.Style() & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL: p.setJoinStyle(Qt::BevelJoin); break;
        case PS_JOIN_MITER: p.setJoinStyle(Qt::MiterJoin); break;
        default: p.setJoinStyle(Qt::RoundJoin); break;
        }
    } else {
        p.setCapStyle(Qt::FlatCap);
    }
    return p;
}

QBrush CDC::MakeBrush(const CBrush& brush) const
{
    switch (brush.GetKind()) {
    case CBrush::Kind::Null: return QBrush(Qt::NoBrush);
    case CBrush::Kind::Solid: return QBrush(ToQColor(brush.Color()));
    case CBrush::Kind::Hatch: {
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
            Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        QBrush b(ToQColor(brush.Color()), styles[brush.Hatch()]);
        // Qt passes a brush through the world transform as well. The inverse mapping cancels that
        // when the painter is set to Mapping(), leaving only the shift to the brush origin in
        // device pixels.
        b.setTransform(QTransform::fromTranslate(m_s.brushOrg.x, m_s.brushOrg.y) * Mapping().inverted());
        return b;
    }
    case CBrush::Kind::Pattern: {
        QImage img(8, 8, QImage::Format_RGB32);
        // The colours are those of the context at the time of drawing, so a later SetTextColor or
        // SetBkColor changes how the same pattern brush looks.
        QRgb fg = ToQColor(m_s.textColor).rgb();
        QRgb bg = ToQColor(m_s.bkColor).rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, (brush.Pattern()[size_t(y)] & (0x80 >> x)) ? bg : fg);
        QBrush b(img);
        // Patterns keep to device pixels from the brush origin, whatever the mapping.
        b.setTransform(QTransform::fromTranslate(m_s.brushOrg.x, m_s.brushOrg.y) * Mapping().inverted());
        return b;
    }
    }
    return QBrush();
}

// Brings the painter into line with the context's state before a drawing: clip, transform, raster
// mode, pen, brush and background. Callers that want another transform or composition mode set it
// after this call, since this one overwrites both.
void CDC::Prepare(bool usePen, bool useBrush)
{
    QPainter& p = *m_painter;
    // The clip is set on the painter only when it changed since it was
    // last set: the painter keeps it in device units whatever transform
    // follows. Generation 0 stands for no clip of the context's own, so the
    // painter's is kept 1 apart from it.
    const uint64_t pose = m_s.clipGen + 1;
    if (m_clipPose != pose) {
        if (m_s.clip || m_baseClip) {
            p.setWorldTransform(m_base);
            // setClipRegion reads its region in the painter's current units. The clip is therefore
            // taken back through the inverse of m_base while m_base is the transform in force, and
            // so lands on its own device pixels.
            p.setClipRegion(m_base.inverted().map(CurrentClip()));
        } else {
            p.setClipping(false);
        }
        m_clipPose = pose;
    }
    p.setWorldTransform(Mapping());
    p.setCompositionMode(RopMode(m_s.rop2));
    p.setPen(usePen ? MakePen(m_s.pen) : QPen(Qt::NoPen));
    p.setBrush(useBrush ? MakeBrush(m_s.brush) : QBrush(Qt::NoBrush));
    p.setBackgroundMode(m_s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(QBrush(ToQColor(m_s.bkColor)));
    // MakeBrush already puts the brush origin into the brush's transform; an origin on the painter
    // would shift it a second time.
    p.setBrushOrigin(0, 0);
}

CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_s.pos, CPoint(x, y));
}

// Draws with whatever pen the painter holds and leaves the painter's transform at identity, so a
// caller that goes on drawing in logical units has to set Mapping() again.
void CDC::CosmeticLine(CPoint a, CPoint b)
{
    // A one-pixel line stops one device pixel short of its end: the flat cap
    // of an aliased Qt line leaves its last pixel out.
    QTransform t = Mapping();
    QPointF da = t.map(QPointF(a.x, a.y)), db = t.map(QPointF(b.x, b.y));
    int x0 = int(std::lround(da.x())), y0 = int(std::lround(da.y()));
    int x1 = int(std::lround(db.x())), y1 = int(std::lround(db.y()));
    // Ends that round to the same pixel draw nothing: at a scale of 0.1, a line from 0 to 4 ends
    // at 0.4, which rounds to 0.
    if (x0 == x1 && y0 == y1)
        return;
    // The end points are in device pixels already: the painter's own
    // transform (a scrolled window's offset) is in the mapping.
    m_painter->setWorldTransform(QTransform());
    m_painter->drawLine(x0, y0, x1, y1);
}

bool CDC::LineTo(int x, int y)
{
    CPoint from = m_s.pos;
    // The position moves before any return, so a line recorded in a path, drawn with a null pen or
    // skipped as out of view still sets the start of the next one.
    m_s.pos = CPoint(x, y);
    if (m_pathOpen) {
        // A new subpath starts only when the pen is not already where the path ends. Successive
        // lines then stay connected and get joins, and a MoveTo in between breaks them.
        if (m_path.isEmpty() || m_path.currentPosition() != QPointF(from.x, from.y))
            m_path.moveTo(from.x, from.y);
        m_path.lineTo(x, y);
        return true;
    }
    if (m_s.pen.IsNull())
        return true;
    if (HorsClipLogique(CRect(from.x, from.y, x, y), MargePen()))
        return true;
    Prepare(true, false);
    const bool styled = Pointille(m_s.pen);
    if (m_s.pen.IsCosmetic()) {
        if (styled && m_s.bkMode == OPAQUE) {
            // The gaps of a styled line take the background colour.
            QPen gap(ToQColor(m_s.bkColor));
            gap.setCosmetic(true);
            gap.setWidth(0);
            m_painter->setPen(gap);
            CosmeticLine(from, m_s.pos);
            m_painter->setWorldTransform(Mapping());
            m_painter->setPen(MakePen(m_s.pen));
        }
        CosmeticLine(from, m_s.pos);
    } else if (from == m_s.pos) {
        // A wide pen's zero-length line is its end cap alone (a round or
        // square dot), which the painter would leave out.
        const int cap = m_s.pen.Style() & PS_ENDCAP_MASK;
        if (cap != PS_ENDCAP_FLAT) {
            const double d = m_s.pen.Width();
            // The dot is centred on the point: a width of 6 at (10, 10) covers 7 to 13 both ways.
            const QRectF point(from.x - d / 2, from.y - d / 2, d, d);
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(QBrush(ToQColor(m_s.pen.Color())));
            if (cap == PS_ENDCAP_SQUARE)
                m_painter->drawRect(point);
            else
                m_painter->drawEllipse(point);
        }
    } else {
        m_painter->drawLine(QPoint(from.x, from.y), QPoint(x, y));
    }
    return true;
}

bool CDC::Rectangle(const CRect& rc)
{
    CRect r = rc;
    r.NormalizeRect();
    if (m_pathOpen) {
        // Path shapes are recorded in logical units; Mapping is applied when the path is used, so
        // a change of mapping after recording moves it.
        m_path.addRect(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
        return true;
    }
    // One unit across leaves no room for an outline and an inside, so the shape is filled whole in
    // the pen's colour, or with the brush when the pen is null. An empty rectangle draws nothing
    // and still succeeds.
    if (r.Width() < 2 || r.Height() < 2) {
        if (!r.IsRectEmpty())
            FillRect(r, m_s.pen.IsNull() ? m_s.brush : CBrush(m_s.pen.Color()));
        return true;
    }
    if (HorsClipLogique(r, MargePen()))
        return true;
    // Half the width is taken off each side so that the stroke stays inside. A pen of 4 in a
    // rectangle from 0 to 20 follows 2 to 17 and covers 0 to 20, right edge excluded.
    if (m_s.pen.BaseStyle() == PS_INSIDEFRAME && !m_s.pen.IsCosmetic())
        r.DeflateRect(m_s.pen.Width() / 2, m_s.pen.Width() / 2);
    Prepare(false, true);
    // For a rectangle from 0 to 10 at one pixel a unit, the fill takes pixels 0 to 8 and a
    // one-pixel outline reaches 9, since drawRect draws its far edge at left plus width. With a
    // null pen, row and column 9 stay untouched.
    if (!m_s.brush.IsNull())
        m_painter->fillRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), m_painter->brush());
    if (!m_s.pen.IsNull()) {
        Prepare(true, false);
        m_painter->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    }
    return true;
}

bool CDC::Ellipse(const CRect& rc)
{
    CRect r = rc;
    r.NormalizeRect();
    if (m_pathOpen) {
        m_path.addEllipse(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
        return true;
    }
    if (r.IsRectEmpty() || HorsClipLogique(r, MargePen()))
        return true;
    if (m_s.pen.BaseStyle() == PS_INSIDEFRAME && !m_s.pen.IsCosmetic())
        r.DeflateRect(m_s.pen.Width() / 2, m_s.pen.Width() / 2);
    Prepare(true, true);
    m_painter->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    return true;
}

bool CDC::Polyline(const CPoint* points, int count)
{
    if (!points || count < 2)
        return false;
    const bool large = !m_s.pen.IsNull() && !m_s.pen.IsCosmetic() && !Pointille(m_s.pen);
    // Thin, styled and null pens, and an open path, go through LineTo one segment at a time, so
    // gaps, recording and skipping behave as for single lines. The current position is put back
    // afterwards: a polyline does not move it.
    if (m_pathOpen || !large) {
        CPoint keep = m_s.pos;
        m_s.pos = points[0];
        for (int i = 1; i < count; ++i)
            LineTo(points[i]);
        m_s.pos = keep;
        return true;
    }
    // A wide pen draws each run of segments in the clip as one line, joined
    // at its corners by the pen's join: one outline to fill for the run, not
    // one for each segment with its two ends.
    bool prepare = false;
    // Prepare runs with the first visible run, so a polyline wholly out of view leaves the painter
    // untouched.
    const auto trace = [&](int de, int a) {
        if (!prepare) {
            Prepare(true, false);
            prepare = true;
        }
        QPolygon run(a - de + 1);
        for (int i = de; i <= a; ++i)
            run.setPoint(i - de, points[i].x, points[i].y);
        m_painter->drawPolyline(run);
    };
    const int marge = MargePen();
    int debut = -1;
    for (int i = 1; i < count; ++i) {
        // With six points and only the segment from 2 to 3 out of view, the runs traced are points
        // 0 to 2 and 3 to 5. The last one is closed after the loop.
        const bool dedans = !HorsClipLogique(CRect(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y), marge);
        if (dedans && debut < 0) {
            debut = i - 1;
        } else if (!dedans && debut >= 0) {
            trace(debut, i - 1);
            debut = -1;
        }
    }
    if (debut >= 0)
        trace(debut, count - 1);
    return true;
}

bool CDC::Polygon(const CPoint* points, int count, int fillMode)
{
    if (!points || count < 2)
        return false;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    if (m_pathOpen) {
        m_path.addPolygon(QPolygonF(poly));
        m_path.closeSubpath();
        return true;
    }
    const QRect borne = poly.boundingRect();
    // QPolygon's bounding rectangle includes its last row and column, while CRect excludes them,
    // hence the added 1.
    if (HorsClipLogique(CRect(borne.left(), borne.top(), borne.right() + 1, borne.bottom() + 1), MargePen()))
        return true;
    Prepare(true, true);
    m_painter->drawPolygon(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return true;
}

bool CDC::Arc(const CRect& rc, const CPoint& start, const CPoint& end)
{
    CRect r = rc;
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return false;
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // Angles counter-clockwise, y pointing up as Qt wants them.
    double a0 = std::atan2(cy - start.y, start.x - cx) * 180 / M_PI;
    double a1 = std::atan2(cy - end.y, end.x - cx) * 180 / M_PI;
    double span = a1 - a0;
    // The arc runs counter-clockwise from start to end. From the right (0) to the top (90) spans
    // 90 degrees, from the top to the right -90 + 360 = 270, and equal directions give the full
    // turn.
    if (span <= 0)
        span += 360;
    if (HorsClipLogique(r, MargePen()))
        return true;
    Prepare(true, false);
    // Qt counts angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    m_painter->drawArc(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), int(std::lround(a0 * 16)),
        int(std::lround(span * 16)));
    return true;
}

void CDC::FillRect(const CRect& rc, const CBrush& brush)
{
    CRect r = rc;
    r.NormalizeRect();
    if (r.IsRectEmpty() || brush.IsNull() || HorsClipLogique(r, 1))
        return;
    Prepare(false, false);
    // Fills ignore the SetROP2 mode that Prepare has just applied.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(ToQRect(r), MakeBrush(brush));
}

void CDC::FillSolidRect(const CRect& r, COLORREF color)
{
    FillRect(r, CBrush(color));
}

void CDC::FrameRect(const CRect& rc, const CBrush& brush)
{
    CRect r = rc;
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    // The border is four strips one logical unit thick, lying inside the rectangle; the inside is
    // left as it was.
    FillRect(CRect(r.left, r.top, r.right, r.top + 1), brush);
    FillRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), brush);
    FillRect(CRect(r.left, r.top, r.left + 1, r.bottom), brush);
    FillRect(CRect(r.right - 1, r.top, r.right, r.bottom), brush);
}

void CDC::Draw3dRect(const CRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    int x = r.left, y = r.top, cx = r.Width(), cy = r.Height();
    // The light strips stop one unit short, so the top right and bottom left corners belong to
    // bottomRight. In a width of 10, the top strip covers 0 to 8 and the right strip covers 9.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(CRect(x + cx - 1, y, x + cx, y + cy), bottomRight);
    FillSolidRect(CRect(x, y + cy - 1, x + cx, y + cy), bottomRight);
}

bool CDC::DrawEdge(CRect& r, unsigned edge, unsigned flags)
{
    CRect rc = r;
    // Paints one ring of the edge and then moves rc in on the sides drawn, so the next ring, the
    // middle and the adjusted rectangle start inside it. Bottom and right come last and take the
    // corners they share.
    auto ring = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_TOP)
            FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), tl);
        if (flags & BF_LEFT)
            FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), tl);
        if (flags & BF_BOTTOM)
            FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), br);
        if (flags & BF_RIGHT)
            FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), br);
        if (flags & BF_LEFT) rc.left++;
        if (flags & BF_TOP) rc.top++;
        if (flags & BF_RIGHT) rc.right--;
        if (flags & BF_BOTTOM) rc.bottom--;
    };
    if (edge & BDR_RAISEDOUTER)
        ring(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
        ring(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    if (edge & BDR_RAISEDINNER)
        ring(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    else if (edge & BDR_SUNKENINNER)
        ring(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    if (flags & BF_MIDDLE)
        FillSolidRect(rc, GetSysColor(COLOR_3DFACE));
    // The caller gets back what is left inside: two rings on all sides turn 0 to 20 into 2 to 18.
    if (flags & BF_ADJUST)
        r = rc;
    return true;
}

void CDC::InvertRect(const CRect& rc)
{
    PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), DSTINVERT);
}

bool CDC::FillRgn(const CRgn& region, const CBrush& brush)
{
    if (brush.IsNull())
        return true;
    Prepare(false, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath path;
    path.addRegion(region.Region());
    // The region is in pixels from the base origin, as in SelectClipRgn, so the logical mapping
    // set by Prepare is replaced.
    m_painter->setWorldTransform(m_base);
    m_painter->fillPath(path, MakeBrush(brush));
    return true;
}

bool CDC::PatBlt(int x, int y, int cx, int cy, uint32_t rop)
{
    CRect r(x, y, x + cx, y + cy);
    r.NormalizeRect();
    if (r.IsRectEmpty() || HorsClipLogique(r, 1))
        return true;
    Prepare(false, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRect q = ToQRect(r);
    switch (rop) {
    case PATCOPY: m_painter->fillRect(q, MakeBrush(m_s.brush)); return true;
    case BLACKNESS: m_painter->fillRect(q, Qt::black); return true;
    case WHITENESS: m_painter->fillRect(q, Qt::white); return true;
    case DSTINVERT:
        // This mode inverts what is already there and ignores the source colour; black just marks
        // the area.
        m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        m_painter->fillRect(q, Qt::black);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    default: return false;
    }
}

bool CDC::SetPixel(int x, int y, COLORREF c)
{
    FillSolidRect(CRect(x, y, x + 1, y + 1), c);
    return true;
}

void CDC::SetPixels(const std::vector<CPoint>& points, COLORREF c)
{
    if (points.empty())
        return;
    // One Prepare serves all the points, where calling SetPixel for each would set up the painter
    // every time.
    Prepare(false, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor couleur = ToQColor(c);
    for (const CPoint& p : points)
        if (!HorsClipLogique(CRect(p.x, p.y, p.x + 1, p.y + 1), 1))
            m_painter->fillRect(QRect(p.x, p.y, 1, 1), couleur);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    QImage* img = const_cast<CDC*>(this)->Image();
    // Without an image to read, or with a point outside it, the answer is 0xFFFFFFFF, which no
    // 24-bit colour can equal.
    if (!img)
        return 0xFFFFFFFF;
    QPointF d = Mapping().map(QPointF(x, y));
    int dx = int(std::floor(d.x())), dy = int(std::floor(d.y()));
    if (!img->valid(dx, dy))
        return 0xFFFFFFFF;
    return FromQColor(QColor(img->pixel(dx, dy)));
}

namespace {

// The image with every pixel of one colour made transparent.
QImage SansCouleur(const QImage& image, QRgb couleur)
{
    QImage part = image.convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < part.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(yy));
        for (int xx = 0; xx < part.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == (couleur & 0xFFFFFF))
                line[xx] = 0;
    }
    return part;
}

} // namespace

bool CDC::BitBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, uint32_t rop)
{
    return StretchBlt(x, y, cx, cy, src, sx, sy, cx, cy, rop);
}

bool CDC::StretchBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, uint32_t rop)
{
    // These operations use no source, so src may be null for them.
    if (rop == PATCOPY || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, cx, cy, rop);
    if (!src || !src->Image())
        return false;
    if (rop != SRCAND && rop != SRCPAINT && rop != SRCINVERT && rop != SRCCOPY && rop != NOTSRCCOPY)
        return false;
    if (HorsClipLogique(CRect(x, y, x + cx, y + cy), 1))
        return true;
    CRect srcRect(sx, sy, sx + scx, sy + scy);
    // The source rectangle is in the source context's logical units and is converted with its own
    // mapping. The part is copied out before anything is drawn, so source and destination may be
    // the same image.
    src->LPtoDP(srcRect);
    srcRect.NormalizeRect();
    QImage part = src->Image()->copy(ToQRect(srcRect));
    if (rop == NOTSRCCOPY)
        part.invertPixels();
    Prepare(false, false);
    if ((rop == SRCAND || rop == SRCPAINT) && !m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        // A printer or a PDF file cannot combine pixels with what is already
        // on the page. The masked drawing of a picture (the mask ANDed, then
        // the picture, black where it is transparent, ORed) is made there by
        // leaving out what would not change the page: the white of the
        // mask, the black of the picture.
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter->drawImage(QRect(x, y, cx, cy), SansCouleur(part, rop == SRCAND ? qRgb(255, 255, 255) : qRgb(0, 0, 0)));
        return true;
    }
    switch (rop) {
    case SRCAND: m_painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: m_painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case SRCCOPY:
    // Source mode replaces the destination pixels outright instead of blending by alpha.
    case NOTSRCCOPY: m_painter->setCompositionMode(QPainter::CompositionMode_Source); break;
    default: return false;
    }
    m_painter->drawImage(QRect(x, y, cx, cy), part);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

bool CDC::TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, COLORREF key)
{
    if (!src || !src->Image())
        return false;
    if (HorsClipLogique(CRect(x, y, x + cx, y + cy), 1))
        return true;
    CRect srcRect(sx, sy, sx + scx, sy + scy);
    src->LPtoDP(srcRect);
    srcRect.NormalizeRect();
    // The key colour is removed at the source's own size, before drawImage stretches the result.
    // Going through ToQColor turns the byte order of a COLORREF into that of a QRgb.
    const QImage part = SansCouleur(src->Image()->copy(ToQRect(srcRect)), ToQColor(key).rgb());
    Prepare(false, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->drawImage(QRect(x, y, cx, cy), part);
    return true;
}

// Starts recording and discards any earlier path. Until EndPath, line and shape calls that test
// m_pathOpen add to the path instead of drawing; after it, the path can be widened, filled,
// stroked or turned into a region.
bool CDC::BeginPath()
{
    m_path = QPainterPath();
    m_pathOpen = true;
    m_pathClosed = false;
    return true;
}

bool CDC::EndPath()
{
    if (!m_pathOpen)
        return false;
    m_pathOpen = false;
    m_pathClosed = true;
    return true;
}

void CDC::AbortPath()
{
    m_path = QPainterPath();
    m_pathOpen = false;
    m_pathClosed = false;
}

// Hands over the path and empties the context's own, so a finished path serves once: a second
// FillPath or StrokePath without a new BeginPath and EndPath returns false.
void CDC::TakePath(QPainterPath& out)
{
    out = m_path;
    m_path = QPainterPath();
    m_pathClosed = false;
}

bool CDC::WidenPath()
{
    if (!m_pathClosed || m_s.pen.IsNull())
        return false;
    QPainterPathStroker stroker(MakePen(m_s.pen));
    // A cosmetic pen may have width 0, from which the stroker could make no outline, so at least
    // one unit is used.
    stroker.setWidth(std::max(1, m_s.pen.Width()));
    // The outline replaces the path, which stays finished and ready for FillPath or PathToRegion.
    // Simplifying merges the parts that overlap where segments meet.
    m_path = stroker.createStroke(m_path).simplified();
    return true;
}

bool CDC::FillPath()
{
    if (!m_pathClosed)
        return false;
    QPainterPath path;
    TakePath(path);
    Prepare(false, true);
    m_painter->fillPath(path, MakeBrush(m_s.brush));
    return true;
}

bool CDC::StrokePath()
{
    if (!m_pathClosed)
        return false;
    QPainterPath path;
    TakePath(path);
    Prepare(true, false);
    m_painter->drawPath(path);
    return true;
}

bool CDC::StrokeAndFillPath()
{
    if (!m_pathClosed)
        return false;
    QPainterPath path;
    TakePath(path);
    Prepare(true, true);
    // One call draws both, the outline over the fill, with the pen and brush that Prepare has set.
    m_painter->drawPath(path);
    return true;
}

bool CDC::PathToRegion(CRgn& region)
{
    if (!m_pathClosed)
        return false;
    QPainterPath path;
    TakePath(path);
    QRegion r;
    for (const QPolygonF& sub : Mapping().map(path).toFillPolygons())
        r = r.united(QRegion(sub.toPolygon(), Qt::WindingFill));
    // The polygons are in device pixels. Taking m_base off gives the units a CRgn is in, and
    // SelectClipRgn puts it back when the region is used as a clip.
    region.SetRegion(m_base.inverted().map(r));
    return true;
}

CMemoryDC::CMemoryDC(int width, int height, COLORREF fill)
    : m_image(std::max(1, width), std::max(1, height), QImage::Format_RGB32)
{
    m_image.fill(ToQColor(fill));
    m_own.begin(&m_image);
    // The painter has to be active on the image by now, since Attach reads its device and
    // transform.
    Attach(m_own, {});
}

CMemoryDC::~CMemoryDC()
{
    // The painter is ended while the image still exists, whatever order the members are destroyed
    // in.
    m_own.end();
}
