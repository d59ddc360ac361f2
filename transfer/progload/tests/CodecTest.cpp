// The program codec, the listers and the parameter readers and writers, with
// hand-made definitions.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecFixture.h"

namespace progload::test {
namespace {

// The parameter picks the memory map, so each test runs with both byte orders. Expected addresses
// and widths are therefore taken from `carte` and not written as constants.
class CodecTest : public ::testing::TestWithParam<bool> {
protected:
    // Each Add lists input, output, third-group, internal and parameter types, then the raw-value
    // flag. In these tests type 2 is a bit, 5 a two-byte word, 7 one byte and 9 four bytes.
    CodecTest() {
        defs.Add(23, {2}, {2});                                          // NOT
        defs.Add(5, {2, 2, 2}, {2, 5, 5}, {5}, {2, 7, 9}, {5, 1, 1, 1}); // counter-like
        defs.Add(9, {2, 5, 5}, {5}, {}, {}, {5, 5, 5});                  // gain-like
        defs.Add(12, {}, {5}, {}, {}, {}, true);                         // word constant
        defs.Add(14, {}, {}, {}, {7}, {}, true);                         // byte variable constant
        defs.Add(241, {2}, {2});                                         // business function
        defs.Add(201, {2}, {2});                                         // business function below 240
        carte = GetParam() ? CarteSimu() : CarteModule();
    }

    // Every operand kind: bit, byte-memory and parameter-area inputs, both
    // output kinds, third-group pins, both internal kinds, the parameter
    // reference and raw values of two widths, and a business code.
    std::vector<uint32_t> Programme() const {
        // A record is type, block number, inputs, outputs, third group, internals, then one
        // parameter reference or one raw value if the type has it. The second record reads as type
        // 5, block 2, inputs 0 1 2, outputs 10 0 2, third pin 6, internals 7 4 8, parameters at 8.
        // Bit 0x8000 in the third record's second input selects the parameter area, here offset 4.
        // The last 0 is the end mark.
        return {23, 1, 3, 4,
                5, 2, 0, 1, 2, 10, 0, 2, 6, 7, 4, 8, 8,
                9, 3, 5, 0x8004, 2, 6, 12,
                12, 4, 20, 0x1234,
                14, 5, 9, 0xAB,
                241, 0x0102, 7, 9,
                0};
    }

    FakeDefs defs;
    SCarteMemoire carte{};
    // Function 241 sits in slot 1, so its code byte is the map's first business code plus one: 240
    // + 1 = 241.
    STableMetier metiers = Metiers({0, 241, 0xFFFF});
};

TEST_P(CodecTest, roundTripGivesTheImageBack) {
    const auto mots = Programme();
    // The fill differs from zero, so the final check on octets[n - 1] proves that the end mark was
    // written.
    std::vector<uint8_t> octets(1024, 0xEE);
    size_t n = 0;
    ASSERT_EQ(CoderProgramme(mots.data(), mots.size(), octets.data(), octets.size(), n, metiers, carte, defs), 0);
    // Four spare words let the decoder stop at the end mark and not at the end of its buffer; they
    // are cut off before the comparison.
    std::vector<uint32_t> retour(mots.size() + 4, 0xDEADBEEF);
    ASSERT_EQ(DecoderProgramme(octets.data(), n, retour.data(), retour.size(), metiers, carte, defs), 0);
    retour.resize(mots.size());
    EXPECT_EQ(retour, mots);
    EXPECT_EQ(octets[n - 1], 0);
}

// Walks the coded bytes of one type 9 record, where each operand starts where the previous one's
// width ends.
TEST_P(CodecTest, operandsAreAreaAddressesInTheMapsOrder) {
    const std::vector<uint32_t> mots = {9, 3, 5, 0x8004, 2, 6, 12, 0};
    uint8_t octets[64] = {};
    size_t n = 0;
    ASSERT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, metiers, carte, defs), 0);
    const SZoneMemoire& zp = carte.zones[ZONE_PARAMETRES];
    const SZoneMemoire& zo = carte.zones[ZONE_OCTETS];
    const uint32_t w0 = carte.zones[ZONE_BITS].largeur;
    // code, block number (2 bytes), then the bit input, then the parameter-area input.
    EXPECT_EQ(octets[0], 9);
    EXPECT_EQ(LireValeur(octets + 1, 2, carte), 3u);
    EXPECT_EQ(LireValeur(octets + 3, w0, carte), 5u);
    EXPECT_EQ(LireValeur(octets + 3 + w0, zp.largeur, carte), zp.base + 4);
    EXPECT_EQ(LireValeur(octets + 3 + w0 + zp.largeur, zo.largeur, carte), zo.base + 2);
    // The two parameter-area operands are the input 0x8004 and the reference 12; the two
    // byte-memory ones are the input 2 and the output 6. With two-byte addresses throughout, as in
    // CarteModule, n is 3 + 2 + 4 + 4 + 1 = 14.
    EXPECT_EQ(n, 3 + w0 + 2u * zp.largeur + 2u * zo.largeur + 1);
}

// The smallest program is the end mark alone. Both buffers have exactly one element, so the codec
// must not ask for spare room.
TEST_P(CodecTest, emptyAreaIsOneZeroByte) {
    const uint32_t mot = 0;
    uint8_t octet = 0xFF;
    size_t n = 0;
    ASSERT_EQ(CoderProgramme(&mot, 1, &octet, 1, n, metiers, carte, defs), 0);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(octet, 0);
    uint32_t retour = 0xFFFFFFFF;
    ASSERT_EQ(DecoderProgramme(&octet, 1, &retour, 1, metiers, carte, defs), 0);
    EXPECT_EQ(retour, 0u);
}

// The code byte of a business function stands for its slot, not its id, so coding and decoding
// must use the same slot table.
TEST_P(CodecTest, businessCodesGoThroughTheSlotTable) {
    const std::vector<uint32_t> mots = {241, 1, 0, 1, 0};
    uint8_t octets[32] = {};
    size_t n = 0;
    ASSERT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, metiers, carte, defs), 0);
    EXPECT_EQ(octets[0], 241);
    // Kept apart because the calls below are handed the same n.
    const size_t longueur = n;
    // The highest slot with the id wins.
    EXPECT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, Metiers({241, 241}), carte, defs), 0);
    // Slot 1 gives 240 + 1 = 241; a search that stopped at slot 0 would give 240.
    EXPECT_EQ(octets[0], 241);
    EXPECT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, Metiers({0, 7}), carte, defs),
              CODEC_SANS_SLOT);
    EXPECT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, Metiers({}), carte, defs),
              CODEC_SANS_SLOT);
    // Code 243 means slot 3, which the two-slot table passed below does not have.
    octets[0] = 243;
    uint32_t retour[8] = {};
    EXPECT_EQ(DecoderProgramme(octets, longueur, retour, 8, Metiers({0, 241}), carte, defs), CODEC_SANS_SLOT);

    // A business function numbered below the first business code runs from
    // its slot too, and reads back as itself.
    const std::vector<uint32_t> basse = {201, 1, 0, 1, 0};
    ASSERT_EQ(CoderProgramme(basse.data(), basse.size(), octets, sizeof octets, n, Metiers({7, 201}), carte, defs), 0);
    // Id 201 is in slot 1 and so is coded as 241. The decoder gets 201 back only from the table.
    EXPECT_EQ(octets[0], 241);
    ASSERT_EQ(DecoderProgramme(octets, n, retour, 8, Metiers({7, 201}), carte, defs), 0);
    EXPECT_EQ(retour[0], 201u);
    EXPECT_EQ(CoderProgramme(basse.data(), basse.size(), octets, sizeof octets, n, Metiers({7}), carte, defs),
              CODEC_SANS_SLOT);
}

TEST_P(CodecTest, badImagesFailWithOne) {
    // A count is also the first invalid offset, since offsets start at 0. Taking it from the map
    // keeps the limit cases exact for both maps.
    const uint32_t nbOctets = carte.zones[ZONE_OCTETS].nombre;
    const uint32_t nbBits = carte.zones[ZONE_BITS].nombre;
    struct Cas {
        const char* quoi;
        std::vector<uint32_t> mots;
    };
    // Apart from the last two, which are cut short on purpose, each program is complete, so its
    // single bad word is what causes the refusal. Type 14 takes its raw width from a one-byte
    // variable: 0xFF would fit and 0x100 does not.
    const Cas cas[] = {
        {"word output at the area's count", {12, 1, nbOctets, 0, 0}},
        {"bit output at the area's count", {23, 1, 0, nbBits, 0}},
        {"parameter input beyond the area", {9, 1, 0, 0x8000 | 0x7FFF, 0, 0, 0, 0}},
        {"unknown type", {99, 1, 0, 0}},
        {"raw value wider than its width", {14, 1, 0, 0x100, 0}},
        {"block number beyond 16 bits", {23, 0x10000, 0, 0, 0}},
        {"record cut by the end of the area", {23, 1, 0}},
        {"no end mark", {23, 1, 0, 1}},
    };
    for (const Cas& c : cas) {
        uint8_t octets[64] = {};
        size_t n = 0;
        EXPECT_EQ(CoderProgramme(c.mots.data(), c.mots.size(), octets, sizeof octets, n, metiers, carte, defs),
                  CODEC_ERREUR)
            << c.quoi;
    }
    // A raw value whose width cannot be found: two outputs, no single variable.
    defs.Add(16, {}, {2, 5}, {}, {}, {}, true);
    // Types 12 and 14 have one output or one internal variable that gives the raw value's width.
    // Here the outputs are a bit and a word, so the raw value 1 has no width.
    const std::vector<uint32_t> mots = {16, 1, 0, 0, 1, 0};
    uint8_t octets[64] = {};
    size_t n = 0;
    EXPECT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, metiers, carte, defs), CODEC_ERREUR);
}

// Tries every size below the needed one, down to zero. The last step of each loop lacks room for
// the end mark alone, which must fail as well.
TEST_P(CodecTest, everyShortOutputOrInputFailsCleanly) {
    const auto mots = Programme();
    std::vector<uint8_t> octets(1024);
    size_t n = 0;
    ASSERT_EQ(CoderProgramme(mots.data(), mots.size(), octets.data(), octets.size(), n, metiers, carte, defs), 0);
    for (size_t cap = 0; cap < n; ++cap) {
        // One byte more than the capacity passed on, so that data() points to real storage even
        // when cap is 0.
        std::vector<uint8_t> court(cap + 1);
        size_t m = 0;
        EXPECT_EQ(CoderProgramme(mots.data(), mots.size(), court.data(), cap, m, metiers, carte, defs), CODEC_ERREUR)
            << cap;
    }
    std::vector<uint32_t> retour(mots.size());
    for (size_t len = 0; len < n; ++len) {
        // The copy holds exactly len bytes, so the decoder cannot find the missing end in memory
        // that follows.
        std::vector<uint8_t> tronque(octets.begin(), octets.begin() + static_cast<long>(len));
        EXPECT_EQ(DecoderProgramme(tronque.data(), len, retour.data(), retour.size(), metiers, carte, defs),
                  CODEC_ERREUR)
            << len;
    }
    for (size_t cap = 0; cap < mots.size(); ++cap)
        EXPECT_EQ(DecoderProgramme(octets.data(), n, retour.data(), cap, metiers, carte, defs), CODEC_ERREUR) << cap;
}

TEST_P(CodecTest, decoderRefusesAddressesOutsideTheirAreas) {
    // A byte-memory input that points into neither the byte memory nor the parameter area.
    const std::vector<uint32_t> mots = {9, 3, 5, 2, 2, 6, 12, 0};
    uint8_t octets[64] = {};
    size_t n = 0;
    ASSERT_EQ(CoderProgramme(mots.data(), mots.size(), octets, sizeof octets, n, metiers, carte, defs), 0);
    const uint32_t w0 = carte.zones[ZONE_BITS].largeur;
    const SZoneMemoire& zo = carte.zones[ZONE_OCTETS];
    // Skips the code, the two-byte block number and the bit input, then overwrites the second
    // operand. Base plus count is the first address after the byte memory.
    EcrireValeur(octets + 3 + w0, zo.largeur, zo.base + zo.nombre, carte);
    uint32_t retour[16] = {};
    EXPECT_EQ(DecoderProgramme(octets, n, retour, 16, metiers, carte, defs), CODEC_ERREUR);
}

INSTANTIATE_TEST_SUITE_P(Cartes, CodecTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "simulator" : "module"; });

// Covers the listers, which collect the variables or parameters a program uses, and the functions
// that read, write and sort such lists. The simulator's map is used unless a test takes another.
class ListesTest : public ::testing::Test {
protected:
    // Types 7, 29 and 159 have parameters whose layout depends on bytes in the parameter area, so
    // their lists here are not the full layout. Type 30 has a parameter type, 99, with no known
    // width.
    ListesTest() {
        defs.Add(23, {2}, {2});
        defs.Add(5, {2, 2, 2}, {2, 5, 5}, {5}, {2, 7, 9}, {5, 1, 1, 1});
        defs.Add(9, {2, 5, 5}, {5}, {}, {}, {5, 5, 5});
        defs.Add(7, {2}, {}, {}, {}, {7, 7, 7});
        defs.Add(29, {}, {2}, {}, {}, {1, 7, 7});
        defs.Add(159, {}, {}, {}, {}, {7});
        defs.Add(30, {}, {}, {}, {}, {99});
    }
    FakeDefs defs;
    SCarteMemoire carte = CarteSimu();
    // Where both are filled, `a` holds the bits and `b` the words. Each entry ends with its value.
    SListeVariables a{}, b{};
};

// Keeps type and address in list order and drops the value, so a comparison checks the sorting
// too.
std::vector<std::pair<uint32_t, uint32_t>> Entrees(const SListeVariables& l) {
    std::vector<std::pair<uint32_t, uint32_t>> v;
    for (int k = 0; k < l.nombre; ++k)
        v.emplace_back(l.entrees[k].type, l.entrees[k].adresse);
    return v;
}

TEST_F(ListesTest, liveListsHoldBitPinsAndWordOutputsByAddress) {
    const std::vector<uint32_t> prog = {23, 1, 9, 4,
                                        5, 2, 4, 1, 2, 10, 6, 2, 6, 7, 4, 8, 8,
                                        9, 3, 5, 0x8004, 0, 0, 12, 0};
    ASSERT_EQ(ListerVariables(prog.data(), prog.size(), a, b, carte, defs), 0);
    using P = std::pair<uint32_t, uint32_t>;
    // Bit 4 is the output of block 1 and an input of block 2, and it is listed twice: duplicates
    // stay. The internal bit 7 and the parameter input 0x8004 give no entry.
    EXPECT_EQ(Entrees(a), (std::vector<P>{{2, 1}, {2, 2}, {2, 4}, {2, 4}, {2, 5}, {2, 9}, {2, 10}}));
    EXPECT_EQ(Entrees(b), (std::vector<P>{{5, 0}, {5, 2}, {5, 6}}));
    // A type the logic model does not know stops the lister.
    const std::vector<uint32_t> inconnu = {23, 1, 0, 1, 77, 0};
    EXPECT_EQ(ListerVariables(inconnu.data(), inconnu.size(), a, b, carte, defs), CODEC_ERREUR);
}

// The lister reads the area image while it walks, because counts stored there decide where the
// next field starts.
TEST_F(ListesTest, parameterListFollowsEachLayout) {
    uint8_t zone[256] = {};
    zone[0] = 0x10; zone[3] = 2;           // display: text kind, 2 + 1 more bytes
    zone[20] = 0x08;                       // display: value kind
    // The weekly count follows the dated events: 41 holds their count, 42 to 47 the one event, so
    // it lies at 48. With no dated event it would lie at 42.
    zone[41] = 1; zone[48] = 1;            // time switch: 1 dated event, 1 weekly event
    // The letter count is at 120: two count bytes from 100, six two-byte cells from 102, four
    // single bytes from 114 and one two-byte field at 118.
    zone[100] = 1; zone[101] = 1; zone[120] = 0; // rung grid: 1 row, 1 group of 0 letters
    const std::vector<uint32_t> prog = {7, 1, 0, 0,
                                        7, 2, 0, 20,
                                        29, 3, 1, 40,
                                        159, 4, 100,
                                        5, 5, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 210,
                                        0};
    ASSERT_EQ(ListerParametres(prog.data(), prog.size(), a, carte, zone, sizeof zone, defs), 0);
    std::vector<std::pair<uint32_t, uint32_t>> attendu = {
        {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5},       // text display: 3 + (2 + 1)
        {7, 20}, {7, 21}, {7, 22}, {5, 23}, {5, 25}, {7, 27}, // value display
        {1, 40}, {7, 41}};
    for (uint32_t k = 0; k < 6; ++k)
        attendu.emplace_back(7, 42 + k);                      // 6 bytes of the dated event
    attendu.emplace_back(7, 48);
    for (uint32_t k = 0; k < 5; ++k)
        attendu.emplace_back(7, 49 + k);                      // 5 bytes of the weekly event
    attendu.insert(attendu.end(), {{7, 100}, {7, 101}});
    for (uint32_t k = 0; k < 6; ++k)
        attendu.emplace_back(8, 102 + 2 * k);                 // one row of six cells
    attendu.insert(attendu.end(), {{7, 114}, {7, 115}, {7, 116}, {7, 117}, {8, 118}, {7, 120}});
    attendu.insert(attendu.end(), {{5, 200}, {5, 210}, {1, 212}, {1, 213}, {1, 214}}); // third pin, then params
    // The lister's result is in address order. Sorting the expected pairs as well lets blocks be
    // added above in any order.
    std::stable_sort(attendu.begin(), attendu.end(), [](auto& x, auto& y) { return x.second < y.second; });
    EXPECT_EQ(Entrees(a), attendu);
}

TEST_F(ListesTest, parameterListFailures) {
    uint8_t zone[16] = {};
    const std::vector<uint32_t> largeurInconnue = {30, 1, 0, 0};
    EXPECT_EQ(ListerParametres(largeurInconnue.data(), largeurInconnue.size(), a, carte, zone, sizeof zone, defs),
              CODEC_ERREUR);
    // The layout byte of a time switch beyond the area image.
    const std::vector<uint32_t> horsZone = {29, 1, 0, 15, 0};
    // The switch starts at byte 15, the last of the image, so its count of dated events would be
    // at byte 16.
    EXPECT_EQ(ListerParametres(horsZone.data(), horsZone.size(), a, carte, zone, sizeof zone, defs), CODEC_ERREUR);
}

// For bit types the address is a bit number, for the others a byte offset. The initial value 9
// differs from every expected result, so an entry left unread shows up.
TEST_F(ListesTest, readersTakeWidthAndOrderFromTheType) {
    const uint8_t image[4] = {0x05, 0x80, 0x34, 0x12};
    a.nombre = 4;
    a.entrees[0] = {2, 0, 0, 9};
    a.entrees[1] = {3, 15, 0, 9};
    a.entrees[2] = {5, 2, 0, 9};
    a.entrees[3] = {7, 3, 0, 9};
    ASSERT_EQ(LireBits(image, sizeof image, a, carte), 0);
    EXPECT_EQ(a.entrees[0].valeur, 1u);
    // Bit 15 is bit 7 of byte 1, and 0x80 has it set.
    EXPECT_EQ(a.entrees[1].valeur, 1u);
    EXPECT_EQ(a.entrees[2].valeur, 0x1234u);
    EXPECT_EQ(a.entrees[3].valeur, 0x12u);
    EXPECT_EQ(LireMots(image, sizeof image, a, carte), CODEC_ERREUR); // a bit in a word list
    b.nombre = 1;
    b.entrees[0] = {9, 1, 0, 0};
    EXPECT_EQ(LireMots(image, sizeof image, b, carte), CODEC_ERREUR); // 4 bytes from byte 1
    EXPECT_EQ(LireParametres(image, sizeof image, b, carte), CODEC_ERREUR);
    b.entrees[0] = {9, 0, 0, 0};
    ASSERT_EQ(LireParametres(image, sizeof image, b, carte), 0);
    EXPECT_EQ(b.entrees[0].valeur, 0x12348005u);
    const SCarteMemoire be = CarteModule();
    ASSERT_EQ(LireParametres(image, sizeof image, b, be), 0);
    // The same four bytes read high byte first; only the map's byte order has changed.
    EXPECT_EQ(b.entrees[0].valeur, 0x05803412u);
}

// The whole list is checked before the first write, so a refused list leaves the area as it was.
TEST_F(ListesTest, parameterWritesCheckTheWholeValueAgainstTheArea) {
    // Shrinks only this test's map, so that the limit lies at the end of the 32-byte buffer.
    carte.zones[ZONE_PARAMETRES].nombre = 32;
    uint8_t zone[32] = {};
    struct Cas {
        uint32_t type;
        uint16_t adresse;
        bool accepte;
    };
    const Cas cas[] = {
        {7, 31, true},   // one byte at the last byte
        {5, 30, true},   // two bytes ending at the last byte
        {5, 31, false},  // one byte past the area
        {9, 30, false},  // four bytes at count - 2: two past the area
        {9, 28, true},
        {0, 0, false},   // no width
        {15, 0, false},
    };
    for (const Cas& c : cas) {
        std::memset(zone, 0xAA, sizeof zone);
        a.nombre = 2;
        a.entrees[0] = {7, 0, 0, 0x11};
        // The value is the same for every width. It does not fit one byte, yet {7, 31} is
        // accepted: here only type and address decide, unlike a raw value in a program.
        a.entrees[1] = {c.type, c.adresse, 0, 0x01020304};
        EXPECT_EQ(CoderParametres(a, zone, sizeof zone, carte) == CODEC_OK, c.accepte) << c.type << "@" << c.adresse;
        // A refused list writes nothing, not even its valid first entry.
        EXPECT_EQ(zone[0], c.accepte ? 0x11 : 0xAA);
    }
}

// Besides writing the values, the call reports the first changed byte and the length up to the
// last one, including the bytes between that no entry touches.
TEST_F(ListesTest, changeListGivesItsSmallestSpan) {
    uint8_t zone[8192] = {};
    a.nombre = 2;
    a.entrees[0] = {9, 20, 0, 0x44332211};
    a.entrees[1] = {7, 10, 0, 0x5A};
    uint32_t debut = 0, etendue = 0;
    ASSERT_EQ(CoderModifsParametres(a, zone, sizeof zone, debut, etendue, carte), 0);
    EXPECT_EQ(debut, 10u);
    // The four-byte value at 20 ends before 24, and 24 - 10 = 14. The gap from 11 to 19 is part of
    // the span.
    EXPECT_EQ(etendue, 14u);
    EXPECT_EQ(zone[10], 0x5A);
    EXPECT_EQ(zone[23], 0x44);
    a.nombre = 0;
    ASSERT_EQ(CoderModifsParametres(a, zone, sizeof zone, debut, etendue, carte), 0);
    // An empty list has no lowest address, so the start stays at the area's count with a span of
    // zero. Callers must look at the span before using the start.
    EXPECT_EQ(debut, 8192u);
    EXPECT_EQ(etendue, 0u);
    // One more than the entry array can hold must be refused, since there is no entry to read at
    // that index.
    a.nombre = LISTE_CAPACITE + 1;
    EXPECT_EQ(CoderModifsParametres(a, zone, sizeof zone, debut, etendue, carte), CODEC_ERREUR);
}

TEST_F(ListesTest, valueTableHoldsOnlyAddressesItHasRoomFor) {
    auto valeurs = std::make_unique<SValeursCible>();
    // Filling with 0xFF shows which flags a call clears: bitsValides[6] must drop to 0 although no
    // entry names it, or old values would still pass as valid.
    std::memset(valeurs.get(), 0xFF, sizeof *valeurs);
    a.nombre = 2;
    a.entrees[0] = {2, 7, 0, 1};
    // The simulator's map has bits 0 to 511, so 512 is the first number without a place in the
    // table.
    a.entrees[1] = {2, 512, 0, 1};
    b.nombre = 1;
    b.entrees[0] = {5, 255, 0, 0xBEEF};
    RemplirValeursVariables(a, b, *valeurs);
    EXPECT_EQ(valeurs->bits[7], 1u);
    EXPECT_EQ(valeurs->bitsValides[7], 1);
    EXPECT_EQ(valeurs->bitsValides[6], 0);
    EXPECT_EQ(valeurs->mots[255], 0xBEEFu);
    EXPECT_EQ(valeurs->motsValides[255], 1);
    EXPECT_EQ(valeurs->paramsValides[0], 0xFF); // the parameter part is not touched
    // Only this call resets the parameter flags, so the two fills can be made independently. The
    // entry's address is the index in the table, here 255.
    RemplirValeursParametres(b, *valeurs);
    EXPECT_EQ(valeurs->params[255], 0xBEEFu);
    EXPECT_EQ(valeurs->paramsValides[254], 0);
}

// The values number the entries in their original order. The two at address 5 must come out as 1
// then 3, which an unstable sort would not guarantee.
TEST_F(ListesTest, sortKeepsEqualAddressesInOrder) {
    a.nombre = 4;
    a.entrees[0] = {1, 5, 0, 1};
    a.entrees[1] = {2, 3, 0, 2};
    a.entrees[2] = {3, 5, 0, 3};
    a.entrees[3] = {4, 1, 0, 4};
    TrierParametres(a);
    EXPECT_EQ(a.entrees[0].valeur, 4u);
    EXPECT_EQ(a.entrees[1].valeur, 2u);
    EXPECT_EQ(a.entrees[2].valeur, 1u);
    EXPECT_EQ(a.entrees[3].valeur, 3u);
}

} // namespace
} // namespace progload::test
