/*
 * Loads, shares, measures, compares and draws pictures held as QImage. A resource is looked for
 * first as a file named by g_Ressources, then through the provider callback set at run time.
 * Shared pictures sit in a table counted by id, where each successful GfxGetBitmap is to be
 * matched by one GfxReleaseBitmap. Drawing copies the picture into a temporary memory context
 * first; for transparency, MakeMask prepares the picture and its mask, and DrawTransparent
 * combines them.
 */
#include "graphics/GfxBitmapFns.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/Ressources.h"

namespace {

GfxResourceProvider& Provider()
{
    // Built on first use, so it can be set during static initialisation; it stays empty until
    // SetBitmapResourceProvider is called.
    static GfxResourceProvider provider;
    return provider;
}

// A source device context holding a picture, for the raster operations of
// the device context.
std::unique_ptr<CMemoryDC> SourceDC(const QImage& image)
{
    // At least 1 x 1, so that an empty picture still gives a valid context.
    auto source = std::make_unique<CMemoryDC>(std::max(1, image.width()), std::max(1, image.height()));
    // Source mode copies the pixels with their alpha instead of blending them with what the new
    // context holds.
    source->Painter().setCompositionMode(QPainter::CompositionMode_Source);
    source->Painter().drawImage(0, 0, image);
    source->Painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
    return source;
}

// The program's pictures that are icons: the window's, the link pane's,
// the comparison operators', and those of the buttons of the welcome box,
// the header and footer editor and the time switch's calendar. A language
// file replaces them from its icon section, every other picture from its
// picture section.
bool IsIcon(uint32_t id)
{
    switch (id) {
    case 128:
    case 295: case 296: case 297: case 298: case 299: case 300:
    case 756: case 758: case 760: case 761: case 836: case 837:
        return true;
    default:
        return id >= 1000 && id <= 1007;
    }
}

} // namespace

GfxImage LoadBitmapFile(const std::string& file)
{
    auto image = std::make_shared<QImage>();
    if (file.empty() || !image->load(QString::fromLocal8Bit(file.c_str())) || image->isNull()) {
        return nullptr;
    }
    return image;
}

GfxImage LoadBitmapResource(uint32_t id)
{
    const std::string file = IsIcon(id) ? g_Ressources.LoadIcon(id) : g_Ressources.LoadBitmap(id);
    if (!file.empty()) {
        // A replacement file that does not load is passed over, and the provider is asked instead.
        if (GfxImage image = LoadBitmapFile(file)) {
            return image;
        }
    }
    if (!Provider()) {
        return nullptr;
    }
    QImage image = Provider()(id);
    if (image.isNull()) {
        return nullptr;
    }
    return std::make_shared<QImage>(std::move(image));
}

namespace {

struct SBitmapPartage {
    GfxImage image;
    int utilisations = 0;
};

// Never destroyed: a box that outlives the program's other statics still
// gives its picture back safely; what is left at exit is still reachable.
std::unordered_map<uint32_t, SBitmapPartage>& BitmapsPartages()
{
    static auto* cache = new std::unordered_map<uint32_t, SBitmapPartage>();
    return *cache;
}

} // namespace

GfxImage GfxGetBitmap(uint32_t id)
{
    auto& cache = BitmapsPartages();
    // The count only governs the table's entry: the returned pointer shares ownership, so an image
    // still held outlives its erasure.
    if (auto it = cache.find(id); it != cache.end()) {
        ++it->second.utilisations;
        return it->second.image;
    }
    GfxImage image = LoadBitmapResource(id);
    // A failure is not stored: the caller gets null, no use is counted, and the next call loads
    // again.
    if (image) {
        cache.emplace(id, SBitmapPartage{image, 1});
    }
    return image;
}

void GfxReleaseBitmap(uint32_t id)
{
    auto& cache = BitmapsPartages();
    const auto it = cache.find(id);
    // Two gets and two releases take the count through 1, 2, 1, 0, and the entry goes at 0. An
    // unknown id is ignored.
    if (it != cache.end() && --it->second.utilisations <= 0) {
        cache.erase(it);
    }
}

int GfxBitmapUtilisations(uint32_t id)
{
    const auto& cache = BitmapsPartages();
    const auto it = cache.find(id);
    return it != cache.end() ? it->second.utilisations : 0;
}

void SetBitmapResourceProvider(GfxResourceProvider provider)
{
    Provider() = std::move(provider);
}

bool HasBitmapResourceProvider()
{
    return static_cast<bool>(Provider());
}

CSize GetBitmapSize(const QImage* bitmap)
{
    if (bitmap == nullptr || bitmap->isNull()) {
        return {0, 0};
    }
    return {bitmap->width(), bitmap->height()};
}

CSize GetBitmapResSize(uint32_t id)
{
    const GfxImage image = LoadBitmapResource(id);
    return GetBitmapSize(image.get());
}

CSize GetBitmapFileSize(const std::string& file)
{
    const GfxImage image = LoadBitmapFile(file);
    return GetBitmapSize(image.get());
}

int CompareBitmaps(const QImage* a, const QImage* b)
{
    const bool nullA = a == nullptr || a->isNull();
    const bool nullB = b == nullptr || b->isNull();
    if (nullA || nullB) {
        // Two missing pictures count as equal; one missing picture differs from a present one.
        return nullA && nullB ? 1 : 0;
    }
    if (a->size() != b->size()) {
        return 0;
    }
    // Compared in one pixel format, as device-independent bits read with the
    // same header would be.
    const QImage pa = a->convertToFormat(QImage::Format_RGB32);
    const QImage pb = b->convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pa.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x) {
            // The top byte is masked out since it carries no colour in this format.
            if ((la[x] & 0xFFFFFF) != (lb[x] & 0xFFFFFF)) {
                return 0;
            }
        }
    }
    return 1;
}

uint32_t GetDIBSize(int bitsPerPixel, int planes, int width, int height)
{
    // Rows are padded to 32 bits: at 24 bits, a width of 5 gives 120 bits, rounded up to 128, so
    // 16 bytes. The product is made in 64 bits so that a wide row does not overflow an int.
    const int64_t ligne = ((int64_t(bitsPerPixel) * width + 31) & ~int64_t(31)) / 8;
    return static_cast<uint32_t>(ligne * planes * height);
}

uint32_t GetDIBHeaderSize(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 16:
    case 32:
        return 52; // header and three colour masks
    case 24:
        return 40;
    default:
        // One 4-byte palette entry per colour: 1064 bytes at 8 bits, 48 at 1 bit. The clamp keeps
        // the shift within the palette depths.
        return 40 + 4 * (1u << std::clamp(bitsPerPixel, 0, 8));
    }
}

void DrawBitmap(const QImage* bitmap, CDC& dc, const CRect& rect, bool stretch, bool creux, COLORREF fond,
    uint8_t numerateur, uint8_t denominateur)
{
    if (bitmap == nullptr || bitmap->isNull()) {
        return;
    }
    const auto source = SourceDC(*bitmap);
    const int w = bitmap->width();
    const int h = bitmap->height();
    // Stretching covers the whole rectangle, so the fill and the zoom factors are not used.
    if (stretch) {
        dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), source.get(), 0, 0, w, h, SRCCOPY);
        return;
    }
    if (!creux) {
        dc.FillSolidRect(rect, fond);
    }
    // Guards the divisions below: a zero in either factor means natural size.
    if (numerateur == 0 || denominateur == 0) {
        numerateur = denominateur = 1;
    }
    const int sw = w * numerateur / denominateur;
    const int sh = h * numerateur / denominateur;
    // Centred: a picture 40 wide at 3/2 becomes 60, and in a rectangle 100 wide starts 20 in. A
    // larger one starts at the rectangle's corner and keeps its full size.
    const int dx = std::max(0, (rect.Width() - sw) / 2);
    const int dy = std::max(0, (rect.Height() - sh) / 2);
    dc.StretchBlt(rect.left + dx, rect.top + dy, sw, sh, source.get(), 0, 0, w, h, SRCCOPY);
}

bool DrawBitmapResource(uint32_t id, CDC& dc, const CRect& rect, bool stretch, GfxImage* out)
{
    GfxImage image = LoadBitmapResource(id);
    if (!image) {
        return false;
    }
    DrawBitmap(image.get(), dc, rect, stretch, true, RGB(255, 255, 255), 1, 1);
    // Handed over only on success; on failure the caller's pointer is left as it was.
    if (out != nullptr) {
        *out = std::move(image);
    }
    return true;
}

QImage MakeMask(QImage& bitmap, COLORREF cle)
{
    if (bitmap.isNull()) {
        return {};
    }
    // Zero stands for white, so black cannot be asked for as the key.
    const COLORREF key = cle == 0 ? RGB(255, 255, 255) : cle;
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
    // The caller's picture is itself converted and changed: key pixels turn black in it and white
    // in the mask, so a second call with the same key no longer finds them.
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    QImage mask(bitmap.size(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* lb = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        auto* lm = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            if ((lb[x] & 0xFFFFFF) == k) {
                lm[x] = qRgb(255, 255, 255);
                lb[x] = qRgb(0, 0, 0);
            } else {
                lm[x] = qRgb(0, 0, 0);
            }
        }
    }
    return mask;
}

void DrawTransparent(const QImage& bitmap, CDC& dc, const CRect& dest, const QImage& mask, const CRect& source)
{
    if (bitmap.isNull()) {
        return;
    }
    // The mask's white takes a colour the picture does not use, which the
    // copy then leaves out: one pass with real transparency, where the mask
    // ANDed then the picture ORed is a black square on a printer or in a
    // PDF file, which cannot combine pixels with the page.
    QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const QImage masque = mask.convertToFormat(QImage::Format_RGB32);
    const auto utilisee = [&image](QRgb couleur) {
        for (int y = 0; y < image.height(); ++y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::find(ligne, ligne + image.width(), couleur) != ligne + image.width()) {
                return true;
            }
        }
        return false;
    };
    QRgb cle = qRgb(255, 0, 255);
    // The search covers the whole picture, masked pixels included, before any is repainted.
    // Magenta FF00FF is followed by 000302; the OR restores the opaque top byte that the pixels
    // carry. The step is odd, so it runs through all 24-bit colours and ends as soon as one is
    // unused.
    while (utilisee(cle)) {
        cle = (cle + 0x010203u) | 0xFF000000u;
    }
    // A mask of another size, or a null one, is ignored and the picture is drawn opaque.
    if (masque.size() == image.size()) {
        for (int y = 0; y < image.height(); ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(masque.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Any mask pixel that is not black counts as transparent, not just pure white.
                if ((m[x] & 0xFFFFFFu) != 0) {
                    ligne[x] = cle;
                }
            }
        }
    }
    const auto sourceDc = SourceDC(image);
    // The key is rebuilt channel by channel because QRgb and COLORREF store red and blue in
    // opposite order.
    dc.TransparentBlt(dest.left, dest.top, dest.Width(), dest.Height(), sourceDc.get(), source.left, source.top,
        source.Width(), source.Height(), RGB(qRed(cle), qGreen(cle), qBlue(cle)));
}
