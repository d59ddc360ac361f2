// Pens, brushes, logical fonts and regions.
#include "gdi/Objects.h"

#include "gdi/Dc.h"
#include "gdi/Polices.h"
#include "platform/Text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPolygon>

#include <cstring>

// Stores the settings of pens, brushes and fonts, and wraps Qt regions behind calls that report
// their kind. A LOGFONT holds its face name as Windows-1252 bytes; CFont keeps such a record and
// builds a QFont from it only in ToQFont, while LogFontFromQFont goes the other way. In a record a
// negative height is a character height, a positive one a cell height, and zero takes a default.
// Rectangular and elliptic regions accept their corners in either order.
void LOGFONT::SetFaceName(const std::string& face)
{
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    // At most one byte less than the field is copied, so the zeros set above always leave a
    // terminator; a longer name is cut.
    std::memcpy(lfFaceName, face.data(), std::min(face.size(), sizeof lfFaceName - 1));
}

std::string LOGFONT::FaceName() const
{
    // The bounded length keeps the read inside the field even when no terminator is there.
    return std::string(lfFaceName, strnlen(lfFaceName, sizeof lfFaceName));
}

bool CPen::CreatePen(unsigned style, int width, COLORREF color)
{
    m_style = style;
    m_width = width < 0 ? 0 : width;
    m_color = color;
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    m_kind = Kind::Solid;
    m_color = color;
    return true;
}

bool CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    // A refused hatch leaves the brush as it was.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return false;
    m_kind = Kind::Hatch;
    m_hatch = hatch;
    m_color = color;
    return true;
}

bool CBrush::CreatePatternBrush(const std::array<uint8_t, 8>& rows)
{
    m_kind = Kind::Pattern;
    m_pattern = rows;
    return true;
}

CBrush CBrush::Null()
{
    CBrush b;
    b.m_kind = Kind::Null;
    return b;
}

CFont::CFont()
{
    m_lf.lfHeight = -11;
    m_lf.lfWeight = FW_NORMAL;
}

bool CFont::CreateFontIndirect(const LOGFONT& lf)
{
    m_lf = lf;
    return true;
}

bool CFont::CreatePointFont(int tenths, const std::string& face, const CDC* dc)
{
    LOGFONT lf;
    lf.lfHeight = tenths;
    lf.SetFaceName(face);
    return CreatePointFontIndirect(lf, dc);
}

bool CFont::CreatePointFontIndirect(const LOGFONT& lf, const CDC* dc)
{
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // The height is in tenths of a point, 720 to the inch: 100 at 96 dpi is 9600 / 720, rounded to
    // 13 pixels.
    int device = MulDiv(lf.lfHeight, dpi, 720);
    LOGFONT copy = lf;
    if (dc) {
        // Converting two points and subtracting cancels the mapping's origin, so only its scale
        // reaches the height.
        CPoint a(0, 0), b(0, device);
        dc->DPtoLP(a);
        dc->DPtoLP(b);
        device = b.y - a.y;
    }
    // The sign marks a character height for ToQFont, and abs also covers a mapping whose y axis
    // points up.
    copy.lfHeight = -std::abs(device);
    m_lf = copy;
    return true;
}

QFont CFont::ToQFont() const
{
    QFont f = Police(QString::fromStdString(platform::Cp1252ToUtf8(m_lf.FaceName())));
    int h = m_lf.lfHeight;
    if (h == 0)
        h = -11;
    if (h < 0) {
        f.setPixelSize(-h);
    } else {
        // A cell height: scale the character size so that ascent + descent
        // comes to the height asked for.
        f.setPixelSize(h);
        int cell = QFontMetrics(f).height();
        // For h = 20 and a measured cell of 24, the character size becomes 400 / 24, rounded to 17
        // pixels.
        if (cell > 0 && cell != h)
            f.setPixelSize(std::max(1, MulDiv(h, h, cell)));
    }
    f.setWeight(QFont::Weight(m_lf.lfWeight <= 0 ? 400 : std::clamp(int(m_lf.lfWeight), 1, 1000)));
    f.setItalic(m_lf.lfItalic != 0);
    f.setUnderline(m_lf.lfUnderline != 0);
    f.setStrikeOut(m_lf.lfStrikeOut != 0);
    if (m_lf.lfQuality == NONANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::NoAntialias);
    f.setKerning(false);
    return f;
}

LOGFONT LogFontFromQFont(const QFont& font)
{
    LOGFONT lf;
    QFontInfo info(font);
    // Written as a character height of at least one pixel, since zero would make ToQFont take its
    // default.
    lf.lfHeight = -std::max(1, info.pixelSize());
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.SetFaceName(platform::Utf8ToCp1252(info.family().toStdString()));
    return lf;
}

LOGFONT GetMessageBoxLogFont()
{
    if (!QGuiApplication::instance()) {
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        return lf;
    }
    return LogFontFromQFont(QGuiApplication::font());
}

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

CRect FromQRect(const QRect& r)
{
    // QRect::right() and bottom() name the last pixel inside, whereas CRect edges lie one past it,
    // so the edges come from the width and height.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

bool CRgn::CreateRectRgn(int l, int t, int r, int b)
{
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    m_region = rc.IsRectEmpty() ? QRegion() : QRegion(ToQRect(rc));
    return true;
}

bool CRgn::CreateEllipticRgn(int l, int t, int r, int b)
{
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    m_region = rc.IsRectEmpty() ? QRegion() : QRegion(ToQRect(rc), QRegion::Ellipse);
    return true;
}

bool CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode)
{
    if (!points || count < 3) {
        m_region = QRegion();
        // Too few points give an empty region and still succeed; only a negative count is a
        // failure.
        return count >= 0;
    }
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    m_region = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return true;
}

int CRgn::Kind() const
{
    if (m_region.isEmpty())
        return NULLREGION;
    return m_region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::CombineRgn(const CRgn& a, const CRgn& b, int mode)
{
    switch (mode) {
    case RGN_AND: m_region = a.m_region.intersected(b.m_region); break;
    case RGN_OR: m_region = a.m_region.united(b.m_region); break;
    case RGN_XOR: m_region = a.m_region.xored(b.m_region); break;
    case RGN_DIFF: m_region = a.m_region.subtracted(b.m_region); break;
    case RGN_COPY: m_region = a.m_region; break;
    // An unknown mode returns before any assignment, so the region keeps its former shape.
    default: return RGN_ERROR;
    }
    return Kind();
}

bool CRgn::RectInRegion(const CRect& r) const
{
    CRect rc = r;
    rc.NormalizeRect();
    return !rc.IsRectEmpty() && m_region.intersects(ToQRect(rc));
}

int CRgn::GetRgnBox(CRect& box) const
{
    box = m_region.isEmpty() ? CRect() : FromQRect(m_region.boundingRect());
    return Kind();
}

int CRgn::OffsetRgn(int dx, int dy)
{
    m_region.translate(dx, dy);
    return Kind();
}
