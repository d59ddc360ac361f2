// The memory archive, its error codes and the size pass.
#include <cstring>
#include <functional>

#include "BaseTestSupport.h"
#include "core/LangString.h"

using namespace basetest;

namespace {

constexpr uint32_t kNoBlock = 0xFFFFFFFF; // marker: no exception expected

// Runs op and returns the code of the CBaseException it throws, or kNoBlock
// when it throws nothing.
uint32_t CodeOf(const std::function<void()>& op)
{
    // Only CBaseException is turned into a code. Any other exception passes through and fails the
    // calling test.
    try {
        op();
    } catch (const CBaseException& e) {
        return e.GetCode();
    }
    return kNoBlock;
}

} // namespace

class BaseBufferTest : public BaseCoreTest {};

TEST_F(BaseBufferTest, encodingsAreLittleEndianWithoutTags)
{
    MemStore store(64);
    store.ar.WriteByte(0xAB);
    store.ar.WriteWord(0x1234);
    store.ar.WriteDWord(0xDEADBEEF);
    store.ar.WriteString("abc");
    store.ar.WriteString("");
    store.ar.WriteBool(true);
    store.ar.WriteBool(false);
    store.ar.WriteRect({1, -2, 3, 4});
    store.ar.WritePoint({-1, 2});
    const uint8_t raw[] = {9, 8};
    store.ar.WriteBytes(raw, 2);
    // In order: 1 byte, 2 of word, 4 of double word, "abc" with its NUL, a lone NUL for the empty
    // string, two booleans, 16 bytes of rectangle, 8 of point and 2 raw ones, 40 in all. Negative
    // coordinates are stored in two's complement, so -2 becomes FE FF FF FF.
    const std::vector<uint8_t> expected = {
        0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 'a', 'b', 'c', 0, 0, 1, 0,
        1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0,
        0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 9, 8};
    EXPECT_EQ(store.Written(), expected);

    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    // The reader is given the bytes written, not the whole block of 64, so IsEnd at the end shows
    // that the reads consumed exactly what the writes produced.
    in.SetBuffer(store.bytes.data(), store.ar.GetOffset());
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    // The strings and booleans start with values that the reads must change, so a read that left
    // its target untouched would be noticed.
    std::string s1 = "x", s2 = "x";
    bool t = false, f = true;
    SBaseRect r;
    SBasePoint p;
    uint8_t back[2] = {};
    in.ReadByte(b);
    in.ReadWord(w);
    in.ReadDWord(d);
    in.ReadString(s1);
    EXPECT_EQ(in.GetOffset(), 11u); // "abc" and its NUL: four bytes on
    in.ReadString(s2);
    in.ReadBool(t);
    in.ReadBool(f);
    in.ReadRect(r);
    in.ReadPoint(p);
    EXPECT_EQ(in.ReadBytes(back, 2), 2u);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(s1, "abc");
    EXPECT_EQ(s2, "");
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(r, (SBaseRect{1, -2, 3, 4}));
    EXPECT_EQ(p, (SBasePoint{-1, 2}));
    EXPECT_EQ(back[1], 8);
}

TEST_F(BaseBufferTest, booleanIsTrueOnlyForTheByteOne)
{
    uint8_t bytes[] = {0, 1, 2, 0xFF};
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes, sizeof bytes);
    const bool expected[] = {false, true, false, false};
    for (bool want : expected) {
        // Starting from the opposite of the expected value makes a ReadBool that stores nothing
        // fail. The bytes 2 and 0xFF must give false, although C++ would convert them to true.
        bool value = !want;
        in.ReadBool(value);
        EXPECT_EQ(value, want);
    }
}

TEST_F(BaseBufferTest, fixedStringTakesNPlusOneBytesAndStopsAtTheFirstNul)
{
    uint8_t bytes[] = {'a', 'b', 0, 'z', 0, 'c', 'd', 'e', 'f', 'g'};
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes, sizeof bytes);
    std::string text;
    // A length of 4 consumes five bytes: the text ends at the NUL after "ab", but the 'z' and the
    // last 0 belong to the field and are passed over as well.
    in.ReadFixedString(text, 4);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(in.GetOffset(), 5u);
    in.ReadFixedString(text, 3); // no NUL among the four bytes
    EXPECT_EQ(text, "cdef");
    // One byte is left and a length of 1 needs two, so the read throws and the cursor stays at 9.
    EXPECT_EQ(CodeOf([&] { in.ReadFixedString(text, 1); }), CBaseException::kDonneesInattendues);
    EXPECT_EQ(in.GetOffset(), 9u);
}

TEST_F(BaseBufferTest, fullBlockAcceptsExactlyItsSize)
{
    uint8_t block[4];
    CBaseBuffer ar(true, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(block, sizeof block);
    EXPECT_FALSE(ar.IsEnd());
    ar.WriteDWord(7);
    EXPECT_EQ(CodeOf([&] { ar.WriteDWord(8); }), CBaseException::kPlusDePlace);
    // The refused write has left the cursor at 4, the exact end of the block, so the archive is
    // full but not past its end.
    EXPECT_TRUE(ar.IsEnd());
    EXPECT_EQ(ar.GetOffset(), 4u);
}

// The error code of every operation without a block and with too few bytes.
TEST_F(BaseBufferTest, errorCodeMatrix)
{
    struct Op {
        const char* name;
        std::function<void(CBaseBuffer&)> run;
        size_t needs;        // bytes the operation takes
        uint32_t noBlock;    // code without a block
        uint32_t tooFew;     // code with one byte too few
    };
    std::string text;
    SBaseRect rect;
    SBasePoint point;
    uint8_t raw[8];
    // Running short gives 0 (kPlusDePlace) for writes and 2 (kDonneesInattendues) for reads.
    // Without a block the reads differ among themselves: ReadByte, ReadWord and ReadBool give 2 as
    // if data had run out, the others 1. The two skips give 0 in both cases, even on a reading
    // archive.
    const Op ops[] = {
        {"WriteByte", [](CBaseBuffer& a) { a.WriteByte(1); }, 1, 1, 0},
        {"WriteWord", [](CBaseBuffer& a) { a.WriteWord(1); }, 2, 1, 0},
        {"WriteDWord", [](CBaseBuffer& a) { a.WriteDWord(1); }, 4, 1, 0},
        {"WriteString", [](CBaseBuffer& a) { a.WriteString("ab"); }, 3, 1, 0},
        {"WriteRect", [](CBaseBuffer& a) { a.WriteRect({}); }, 16, 1, 0},
        {"WritePoint", [](CBaseBuffer& a) { a.WritePoint({}); }, 8, 1, 0},
        {"WriteBytes", [](CBaseBuffer& a) { a.WriteBytes("xyz", 3); }, 3, 1, 0},
        {"WriteBool", [](CBaseBuffer& a) { a.WriteBool(true); }, 1, 1, 0},
        {"ReadByte", [](CBaseBuffer& a) { uint8_t v; a.ReadByte(v); }, 1, 2, 2},
        {"ReadWord", [](CBaseBuffer& a) { uint16_t v; a.ReadWord(v); }, 2, 2, 2},
        {"ReadDWord", [](CBaseBuffer& a) { uint32_t v; a.ReadDWord(v); }, 4, 1, 2},
        {"ReadFixedString", [&](CBaseBuffer& a) { a.ReadFixedString(text, 2); }, 3, 1, 2},
        {"ReadRect", [&](CBaseBuffer& a) { a.ReadRect(rect); }, 16, 1, 2},
        {"ReadPoint", [&](CBaseBuffer& a) { a.ReadPoint(point); }, 8, 1, 2},
        {"ReadBytes", [&](CBaseBuffer& a) { a.ReadBytes(raw, 3); }, 3, 1, 2},
        {"ReadBool", [](CBaseBuffer& a) { bool v; a.ReadBool(v); }, 1, 2, 2},
        {"SkipEightBytes", [](CBaseBuffer& a) { a.SkipEightBytes(); }, 8, 0, 0},
        {"Skip", [](CBaseBuffer& a) { a.Skip(5); }, 5, 0, 0},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        // The direction comes from the name: an entry starting with "Write" gets a storing archive
        // and any other a reading one. A new entry must keep to this.
        const bool storing = std::string(op.name).rfind("Write", 0) == 0;
        CBaseBuffer none(storing, MEDIUM_PRESSE_PAPIER);
        EXPECT_EQ(CodeOf([&] { op.run(none); }), op.noBlock);

        std::vector<uint8_t> block(op.needs + 4, 0);
        block[op.needs + 3] = 0; // a string read finds its NUL in room
        CBaseBuffer shortBy1(storing, MEDIUM_PRESSE_PAPIER);
        // The short block starts four bytes in and stops one byte before the end of the vector.
        // For WriteDWord that is bytes 4 to 6 of 8. For an operation of one byte the size is 0
        // with a real address, which is not the same as having no block: WriteByte gives 0 here
        // and 1 above.
        shortBy1.SetBuffer(block.data() + 4, op.needs - 1);
        EXPECT_EQ(CodeOf([&] { op.run(shortBy1); }), op.tooFew);

        CBaseBuffer exact(storing, MEDIUM_PRESSE_PAPIER);
        exact.SetBuffer(block.data(), op.needs);
        EXPECT_EQ(CodeOf([&] { op.run(exact); }), kNoBlock);
        EXPECT_TRUE(exact.IsEnd());
    }
}

TEST_F(BaseBufferTest, failingPrimitivesLeaveTheCursorWhereItWas)
{
    uint8_t bytes[] = {'a', 'b', 'c', 1, 2, 3};
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes, sizeof bytes);
    // Moving on first makes the starting point 1, so a cursor wrongly reset to 0 would be told
    // apart from one left in place.
    in.Skip(1);
    std::string text = "kept";
    EXPECT_EQ(CodeOf([&] { in.ReadString(text); }), CBaseException::kDonneesInattendues);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(in.GetOffset(), 1u);
    uint32_t big = 0;
    // From 1 to 3: three bytes remain and a double word takes four.
    in.Skip(2);
    EXPECT_EQ(CodeOf([&] { in.ReadDWord(big); }), CBaseException::kDonneesInattendues);
    EXPECT_EQ(in.GetOffset(), 3u);

    uint8_t out[3];
    CBaseBuffer ar(true, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(out, sizeof out);
    ar.WriteByte(1);
    // Two bytes remain and "abc" takes four with its NUL. The offset below shows that the write
    // did not advance partway before failing.
    EXPECT_EQ(CodeOf([&] { ar.WriteString("abc"); }), CBaseException::kPlusDePlace);
    EXPECT_EQ(ar.GetOffset(), 1u);
}

TEST_F(BaseBufferTest, skippingNothingWithoutABlockChangesNothing)
{
    CBaseBuffer none(false, MEDIUM_PRESSE_PAPIER);
    // Skip returns the offset reached, not the distance: further down, Skip(2) after eight bytes
    // gives 10. A skip of zero passes even without a block, where a longer one throws.
    EXPECT_EQ(none.Skip(0), 0u);
    EXPECT_TRUE(none.IsEnd());
    uint8_t block[10] = {};
    CBaseBuffer ar(true, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(block, sizeof block);
    EXPECT_EQ(ar.SkipEightBytes(), 8u);
    EXPECT_EQ(ar.Skip(2), 10u);
    ar.SetStoring(false);
    EXPECT_FALSE(ar.IsStoring());
    EXPECT_EQ(ar.GetMedium(), uint32_t(MEDIUM_PRESSE_PAPIER));
}

TEST_F(BaseBufferTest, everyPrefixOfARecordThrowsAndNeverReadsOutside)
{
    MemStore store(128);
    CFakeObjet fake(OBJ_GFX_TEXTE, 42, "hello");
    fake.Serialize(store.ar);
    store.ar.WriteRect({1, 2, 3, 4});
    const std::vector<uint8_t> full = store.Written();
    // The loop stops short of the full size, so each prefix lacks at least one byte and some read
    // has to throw, at the latest the one of the rectangle.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A block of exactly cut bytes on the heap: reading past it would be
        // caught by the sanitizers.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[cut ? cut : 1]);
        std::copy(full.begin(), full.begin() + static_cast<long>(cut), bytes.get());
        CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
        // With cut at 0 the archive has a real address and a size of zero, and must report missing
        // data like the other prefixes.
        in.SetBuffer(bytes.get(), cut);
        const uint32_t code = CodeOf([&] {
            // The kind and the id are read here because Serialize writes them when storing but
            // leaves them to the reader when loading.
            uint32_t kind, id;
            in.ReadDWord(kind);
            in.ReadDWord(id);
            CFakeObjet back;
            back.Serialize(in);
            SBaseRect r;
            in.ReadRect(r);
        });
        EXPECT_EQ(code, CBaseException::kDonneesInattendues);
    }
}

TEST_F(BaseBufferTest, sizePassCountsWhatAStoreWrites)
{
    CBaseBufferTaille size(MEDIUM_PRESSE_PAPIER);
    EXPECT_TRUE(size.IsStoring());
    size.WriteRect({});
    size.WriteString("ab");
    // 16 bytes of rectangle and 3 for "ab" with its NUL.
    EXPECT_EQ(size.GetTaille(), 19u);
    size.WriteByte(0);
    size.WriteWord(0);
    size.WriteDWord(0);
    size.WritePoint({});
    // Only the length counts in a size pass, so a null source is not read.
    size.WriteBytes(nullptr, 5);
    size.WriteBool(true);
    EXPECT_EQ(size.GetTaille(), 19u + 1 + 2 + 4 + 8 + 5 + 1);
    uint8_t v;
    // The size pass can only store: a read finds no data, and a skip finds no room.
    EXPECT_EQ(CodeOf([&] { size.ReadByte(v); }), CBaseException::kDonneesInattendues);
    EXPECT_EQ(CodeOf([&] { size.Skip(1); }), CBaseException::kPlusDePlace);
}

TEST_F(BaseBufferTest, messagesComeFromTheTextsOfTheirCodes)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {CBaseException::kPlusDePlace, IDS_BASE_ERR_PLUS_DE_PLACE},
        {CBaseException::kPasDeMemoire, IDS_BASE_ERR_PAS_DE_MEMOIRE},
        {CBaseException::kDonneesInattendues, IDS_BASE_ERR_DONNEES},
    };
    for (const auto& [code, textId] : cases) {
        CBaseException e(code);
        EXPECT_EQ(e.GetErrorMessage(), LoadLangString(textId));
        // Room for three characters and the NUL, which is why the comparison takes the first three
        // of the text.
        char small[4];
        // Starts at 99 so that the 0 expected below has to come from the call.
        uint32_t help = 99;
        EXPECT_TRUE(e.GetErrorMessage(small, sizeof small, &help));
        EXPECT_EQ(std::string(small), LoadLangString(textId).substr(0, 3));
        EXPECT_EQ(help, 0u);
    }
    // The byte E9 is an accented e in Latin-1. The literal is split after it because the next
    // letter, e, is itself a hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(CBaseException(CBaseException::kDonneesInattendues).GetErrorMessage(), "Donn\xE9""es inattendues");
    // The thrower's detail is kept for a developer, and stays out of the
    // message, which the language file gives whole.
    CBaseException detailed(CBaseException::kDonneesInattendues, "type 0x1");
    EXPECT_EQ(detailed.GetDetail(), "type 0x1");
    EXPECT_EQ(detailed.GetErrorMessage(), LoadLangString(IDS_BASE_ERR_DONNEES));
    EXPECT_STREQ(detailed.what(), detailed.GetErrorMessage().c_str());
}
