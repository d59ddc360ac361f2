/*
 * Tests for bitmap objects, their shared picture cache and the drawing helpers, run on real BMP
 * files and in-memory DCs. The file tests use a fixture that writes pictures to a temporary
 * directory and records messages so they can be counted. The cache and the resource provider are
 * global state, so they are reset after use to keep one test from affecting the next. The table
 * tests store the cache in a buffer, empty it and read the buffer back, whole or damaged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/BaseBuffer.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxBitmapInfo.h"
#include "platform/Notifier.h"

namespace fs = std::filesystem;

namespace {

const COLORREF kRouge = RGB(255, 0, 0);
const COLORREF kVert = RGB(0, 255, 0);
const COLORREF kBlanc = RGB(255, 255, 255);

// The components are passed one by one because COLORREF keeps red in its low byte and Qt's packed
// colour keeps it higher up.
QImage Uni(int w, int h, COLORREF c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    return image;
}

class GfxBitmapFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two simultaneous runs of the program out of each other's files.
        dir = fs::temp_directory_path() / ("gfxbmp_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Also deletes the temporary files of restored pictures, as the table test below checks.
        CGfxBitmapCache::Clear();
        fs::remove_all(dir);
    }
    std::string Save(const std::string& name, const QImage& image)
    {
        const std::string path = (dir / name).string();
        // EXPECT rather than ASSERT: gtest's fatal assertions can't be used in a function that
        // returns a value. Saving under an existing name replaces the file, which the sharing test
        // relies on.
        EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        return path;
    }
    std::vector<uint8_t> StoreTable()
    {
        std::vector<uint8_t> bloc(1 << 16);
        CBaseBuffer out(true, MEDIUM_FICHIER);
        out.SetBuffer(bloc.data(), bloc.size());
        CGfxBitmapCache::SerializeTable(out);
        // Trimmed to the bytes really written, so that the reading tests can check the exact end
        // and cut the table short.
        bloc.resize(out.GetOffset());
        return bloc;
    }

    fs::path dir;
    platform::RecordingNotifier notifier;
    // Declared after the recorder, so it is destroyed first and the recorder outlives its use.
    platform::ScopedNotifier guard{notifier};
};

} // namespace

TEST_F(GfxBitmapFiles, SameUnchangedFileSharesOneRecordUntilTheLastUserLeaves)
{
    const std::string file = Save("a.bmp", Uni(4, 4, kRouge));
    auto a = CreateGfxBitmap({0, 0}, {10, 10}, file);
    auto b = CreateGfxBitmap({20, 0}, {10, 10}, file);
    a->Bind();
    b->Bind();
    ASSERT_NE(a->GetInfo(), nullptr);
    EXPECT_EQ(a->GetInfo(), b->GetInfo());
    EXPECT_EQ(a->GetIdImage(), b->GetIdImage());
    EXPECT_EQ(CGfxBitmapCache::GetCount(), 1u);
    EXPECT_EQ(CGfxBitmapCache::CountUsedPictures(), 1u);

    // The same name with other pixels is another picture.
    Save("a.bmp", Uni(4, 4, kVert));
    auto c = CreateGfxBitmap({0, 0}, {10, 10}, file);
    c->Bind();
    // The path is the same, so only the changed contents can tell the two pictures apart; a and b
    // still hold the first record.
    EXPECT_NE(c->GetInfo(), a->GetInfo());
    EXPECT_EQ(CGfxBitmapCache::GetCount(), 2u);

    a.reset();
    // b still uses the first record, so the count drops only when it leaves too.
    EXPECT_EQ(CGfxBitmapCache::GetCount(), 2u);
    b.reset();
    c.reset();
    EXPECT_EQ(CGfxBitmapCache::GetCount(), 0u);
    EXPECT_TRUE(notifier.calls.empty());
}

TEST_F(GfxBitmapFiles, MissingFileShowsTheAccessMessageAndDrawsOnlyTheFrame)
{
    const std::string file = (dir / "absent.bmp").string();
    auto bitmap = CreateGfxBitmap({2, 2}, {20, 20}, file);
    bitmap->SetCouleurPen(kRouge);
    CMemoryDC dc(30, 30);
    // Bind is not called here: drawing alone must look for the file and report its absence once.
    bitmap->Draw(dc);
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_NE(notifier.calls[0].text.find(file), std::string::npos);
    // Masked because the style combines several flags and only the icon matters here.
    EXPECT_EQ(notifier.calls[0].style & platform::MB_ICONERROR, platform::MB_ICONERROR);
    // The object starts at (2, 2), so x = 2 is its left frame, while (12, 12) lies inside and must
    // keep the DC's white.
    EXPECT_EQ(dc.GetPixel(2, 10), kRouge);
    EXPECT_EQ(dc.GetPixel(12, 12), kBlanc);
}

TEST(GfxBitmapDraw, UnstretchedPictureIsScaledAndCentredOnTheBackground)
{
    const QImage image = Uni(16, 16, kRouge);
    CMemoryDC dc(60, 50, RGB(0, 0, 0));
    // Doubled to 32 wide in a 40-wide rectangle, the picture leaves 4 on each side and covers x
    // from 14 to 45. Its 32 rows exceed the 30 available, so it starts at the top edge and the
    // excess is cut off.
    DrawBitmap(&image, dc, {10, 10, 50, 40}, false, false, kVert, 2, 1);
    // 32 x 32 at (4, 0) inside the 40 x 30 rectangle, the rest filled.
    EXPECT_EQ(dc.GetPixel(13, 20), kVert);
    EXPECT_EQ(dc.GetPixel(14, 10), kRouge);
    EXPECT_EQ(dc.GetPixel(45, 20), kRouge);
    EXPECT_EQ(dc.GetPixel(46, 20), kVert);
    EXPECT_EQ(dc.GetPixel(9, 20), RGB(0, 0, 0));

    CMemoryDC stretched(60, 50, RGB(0, 0, 0));
    DrawBitmap(&image, stretched, {10, 10, 50, 40}, true, false, kVert, 2, 1);
    EXPECT_EQ(stretched.GetPixel(10, 10), kRouge);
    // The right and bottom edges are exclusive: (49, 39) is the last pixel filled and x = 50 stays
    // black.
    EXPECT_EQ(stretched.GetPixel(49, 39), kRouge);
    EXPECT_EQ(stretched.GetPixel(50, 20), RGB(0, 0, 0));
}

TEST(GfxBitmapDraw, MaskAndTransparentBlitKeepTheBackgroundUnderTheKeyColour)
{
    QImage image = Uni(4, 4, kRouge);
    image.setPixel(1, 1, qRgb(255, 255, 255));
    // The mask is white at the key-coloured pixel and black elsewhere. MakeMask also blackens that
    // pixel in the picture itself, which is why image isn't const.
    const QImage mask = MakeMask(image, 0);
    EXPECT_EQ(QColor(mask.pixel(1, 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(mask.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::black));

    CMemoryDC dc(20, 20, kVert);
    DrawTransparent(image, dc, {0, 0, 8, 8}, mask, {0, 0, 4, 4});
    EXPECT_EQ(dc.GetPixel(0, 0), kRouge);
    // Source pixel (1, 1) covers x and y from 2 to 3 in the target.
    EXPECT_EQ(dc.GetPixel(2, 2), kVert); // under the key colour, scaled 2:1
    EXPECT_EQ(dc.GetPixel(10, 10), kVert);
}

TEST(GfxBitmapDraw, SizesAndComparisons)
{
    const QImage a = Uni(3, 5, kRouge);
    // The same pixels in another storage format must compare equal, so the test is on colours and
    // not on raw bytes.
    QImage b = a.convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(GetBitmapSize(&a), CSize(3, 5));
    EXPECT_EQ(GetBitmapSize(nullptr), CSize(0, 0));
    EXPECT_EQ(CompareBitmaps(nullptr, nullptr), 1);
    EXPECT_EQ(CompareBitmaps(&a, nullptr), 0);
    EXPECT_EQ(CompareBitmaps(&a, &b), 1);
    // One unit of blue in the very last pixel: a comparison that stopped early would miss it.
    b.setPixel(2, 4, qRgb(0, 0, 1));
    EXPECT_EQ(CompareBitmaps(&a, &b), 0);
    // Same colour and same number of pixels, so only the dimensions differ.
    const QImage c = Uni(5, 3, kRouge);
    EXPECT_EQ(CompareBitmaps(&a, &c), 0);

    struct Cas {
        int bits;
        int width;
        uint32_t size;
        uint32_t header;
    };
    // Rows are padded to 4 bytes: 33 pixels of 1 bit need 8 bytes, 3 pixels of 24 bits need 9 and
    // take 12. The header is 40 bytes plus 4 per palette entry, so 48 for 2 colours and 1064 for
    // 256; at 16 and 32 bits, three 4-byte colour masks make it 52.
    const Cas cas[] = {{1, 33, 8 * 2, 48}, {8, 3, 4 * 2, 1064}, {24, 3, 12 * 2, 40}, {32, 3, 12 * 2, 52},
        {16, 3, 8 * 2, 52}};
    for (const Cas& c : cas) {
        EXPECT_EQ(GetDIBSize(c.bits, 1, c.width, 2), c.size) << c.bits;
        EXPECT_EQ(GetDIBHeaderSize(c.bits), c.header) << c.bits;
    }
}

TEST(GfxBitmapDraw, ResourcePicturesComeFromTheProvider)
{
    // An unknown id gets a null image, which must be reported as a size of 0 by 0.
    SetBitmapResourceProvider([](uint32_t id) { return id == 4060 ? Uni(8, 6, kRouge) : QImage(); });
    EXPECT_EQ(GetBitmapResSize(4060), CSize(8, 6));
    EXPECT_EQ(GetBitmapResSize(4061), CSize(0, 0));
    auto res = CreateGfxBitmapRes({0, 0}, {10, 10}, 4060, false);
    CMemoryDC dc(20, 20);
    res->Draw(dc);
    EXPECT_EQ(dc.GetPixel(0, 0), kRouge);
    // The picture is only 8 by 6, so red at (9, 9) shows that it was stretched over the whole 10
    // by 10 object.
    EXPECT_EQ(dc.GetPixel(9, 9), kRouge);
    EXPECT_EQ(dc.GetPixel(10, 10), kBlanc);
    // The provider is global and would otherwise serve later tests. The rest needs no picture,
    // since the id is what gets saved.
    SetBitmapResourceProvider(nullptr);

    std::vector<uint8_t> bloc(128);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bloc.data(), bloc.size());
    res->Serialize(out);
    ASSERT_EQ(out.GetOffset(), 8u + 35u + 12u + 4u);
    CBaseBuffer in(false, MEDIUM_FICHIER);
    // Reading starts past the first 8 bytes, which Serialize on the object does not consume
    // itself.
    in.SetBuffer(bloc.data() + 8, out.GetOffset() - 8);
    CGfxBitmapRes lu;
    lu.Serialize(in);
    EXPECT_EQ(lu.GetIdRessource(), 4060u);
    EXPECT_TRUE(lu.IsCreux());
}

TEST_F(GfxBitmapFiles, PictureTableCarriesTheBytesIntoTemporaryFiles)
{
    const std::string file = Save("p.bmp", Uni(5, 5, kRouge));
    const std::string gone = Save("q.bmp", Uni(2, 2, kVert));
    auto a = CreateGfxBitmap({0, 0}, {10, 10}, file);
    auto b = CreateGfxBitmap({0, 0}, {10, 10}, gone);
    a->Bind();
    b->Bind();
    // Removed after the binding and before the store, so the record exists but its bytes can no
    // longer be read.
    fs::remove(gone);
    const std::vector<uint8_t> table = StoreTable();
    // The picture whose file went is written without bytes (and reported).
    ASSERT_EQ(notifier.calls.size(), 1u);

    // Taken now, because the objects are destroyed before the table is read back.
    const uint32_t idA = a->GetIdImage();
    const uint32_t idB = b->GetIdImage();
    a.reset();
    b.reset();
    // With the cache empty, whatever is found after the load must come from the table.
    ASSERT_EQ(CGfxBitmapCache::GetCount(), 0u);

    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetVersion(2, 0, 0, 15);
    std::vector<uint8_t> copie = table;
    in.SetBuffer(copie.data(), copie.size());
    CGfxBitmapCache::SerializeTable(in);
    // The reader must consume exactly what was written, including the entry without bytes.
    EXPECT_TRUE(in.IsEnd());
    ASSERT_EQ(CGfxBitmapCache::GetCount(), 2u);

    CGfxBitmapInfo* lu = CGfxBitmapCache::FindById(idA);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->GetName(), file);
    EXPECT_NE(lu->GetFichier(), file);
    // rfind with position 0 looks only at the start of the name, so a result of 0 means it begins
    // with "cbmp".
    EXPECT_EQ(fs::path(lu->GetFichier()).filename().string().rfind("cbmp", 0), 0u);
    const QImage attendu = Uni(5, 5, kRouge);
    EXPECT_EQ(CompareBitmaps(lu->GetBitmap(), &attendu), 1);
    ASSERT_NE(CGfxBitmapCache::FindById(idB), nullptr);
    // The record keeps its id even though it has no picture to show.
    EXPECT_EQ(CGfxBitmapCache::FindById(idB)->GetBitmap(), nullptr);

    // Its file gone (the project opened on another computer), a picture
    // bound by that name alone is the restored one, without a message.
    fs::remove(file);
    auto ailleurs = CreateGfxBitmap({0, 0}, {1, 1}, file);
    ailleurs->Bind();
    EXPECT_EQ(ailleurs->GetInfo(), lu);
    // Still the single message from the store: neither the load nor this binding added one.
    EXPECT_EQ(notifier.calls.size(), 1u);

    // A picture bound by id after the load is the restored one; new
    // pictures never reuse an id read from the file.
    auto relu = std::make_unique<CGfxBitmap>();
    // The temporary source lives until the end of this statement, long enough for the copy.
    relu->Copy(CreateGfxBitmap({0, 0}, {1, 1}, file).get());
    const std::string temp = lu->GetFichier();
    EXPECT_TRUE(fs::exists(temp));
    auto neuf = CreateGfxBitmap({0, 0}, {1, 1}, Save("r.bmp", Uni(1, 1, kVert)));
    neuf->Bind();
    EXPECT_GT(neuf->GetIdImage(), std::max(idA, idB));
    neuf.reset();
    relu.reset();
    ailleurs.reset();
    // Its last user gone, the restored picture stays (for an undo that
    // brings a user back), its file with it.
    EXPECT_EQ(CGfxBitmapCache::FindById(idA), lu);
    EXPECT_TRUE(fs::exists(temp));
    // Clearing the cache, and not the departure of the last user, is what deletes the restored
    // file.
    CGfxBitmapCache::Clear();
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(GfxBitmapFiles, BadTablesFailWithoutCrashing)
{
    const std::string file = Save("p.bmp", Uni(5, 5, kRouge));
    auto a = CreateGfxBitmap({0, 0}, {10, 10}, file);
    a->Bind();
    // Stored while the object is alive, as its record leaves the cache with its last user.
    std::vector<uint8_t> table = StoreTable();
    a.reset();

    std::vector<uint8_t> mauvais = table;
    // One flipped bit in the first byte is enough for the table to be refused.
    mauvais[0] ^= 1;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetVersion(2, 0, 0, 15);
    in.SetBuffer(mauvais.data(), mauvais.size());
    EXPECT_THROW(CGfxBitmapCache::SerializeTable(in), CBaseFileException);

    // Cuts the table every 7 bytes, starting from an empty buffer, so that reading breaks off at
    // many different fields. Each length is shorter than the whole, so every pass must throw.
    for (size_t n = 0; n < table.size(); n += 7) {
        CBaseBuffer court(false, MEDIUM_FICHIER);
        court.SetVersion(2, 0, 0, 15);
        court.SetBuffer(table.data(), n);
        EXPECT_THROW(CGfxBitmapCache::SerializeTable(court), CBaseException) << n;
        // Drops any records read before the failure, so each pass starts from an empty cache.
        CGfxBitmapCache::Clear();
    }
}
