// The forcing tables: latch, momentary forcing, release one, release all.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "CodecFixture.h"
#include "Forcage.h"

namespace progload::test {
namespace {

// Applies forcing requests directly to tables owned by the fixture and checks the answer, the
// entry count and the raw bytes. A request splits its index high byte first, so 512 travels as 2,
// 0. Operation 1 forces momentarily through the fugitive record, 2 latches an entry, 3 releases
// one and 4 releases all. Count and tables persist between calls in a test, so each request acts
// on what the earlier ones left.
SForcage F(uint8_t objet, uint8_t op, uint16_t index, uint8_t haut, uint8_t bas) {
    return SForcage{objet, op, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index), haut, bas};
}

class ForcageTest : public ::testing::Test {
protected:
    int Appliquer(const SForcage& f, int cible = 1) {
        return AppliquerForcage(f, nombre, capacite, verrou.data(), fugitif.data(), carte, cible);
    }
    // {kind, index, value} of every used entry.
    std::vector<std::array<uint32_t, 3>> Entrees() const {
        std::vector<std::array<uint32_t, 3>> v;
        for (int k = 0; k < nombre; ++k) {
            // An entry is six bytes with the index low byte first, the reverse of the request:
            // index 5 is stored as 5, 0 at offsets 2 and 3.
            const uint8_t* e = verrou.data() + 6 * k;
            v.push_back({e[0], uint32_t(e[2] | e[3] << 8), e[4]});
        }
        return v;
    }

    SCarteMemoire carte = CarteSimu();
    uint16_t nombre = 0;
    // Must match the number of entries in verrou, which is passed as a bare pointer: the capacity
    // is what tells the callee where the table ends.
    uint16_t capacite = 4;
    std::array<uint8_t, 6 * 4> verrou{};
    std::array<uint8_t, 12> fugitif{};
};

using E = std::vector<std::array<uint32_t, 3>>;

TEST_F(ForcageTest, badObjectsAndOperationsAnswerSixty) {
    const SForcage cas[] = {
        F(FORCAGE_BIT, 2, 512, 0, 1),    // beyond the bit area
        F(FORCAGE_OCTET, 2, 256, 0, 1),  // beyond the byte area
        F(FORCAGE_MOT, 2, 255, 0, 1),    // a word at the last byte
        F(3, 2, 0, 0, 1),
        F(FORCAGE_BIT, 0, 0, 0, 1),
        F(FORCAGE_BIT, 5, 0, 0, 1),
    };
    for (const SForcage& f : cas)
        EXPECT_EQ(Appliquer(f), PROGLOAD_FORCAGE_INVALIDE) << int(f.objet) << "/" << int(f.operation);
    EXPECT_EQ(nombre, 0);
    // A word covers two bytes, so 254 is the last valid index: it takes 254 and 255, while 255
    // would also need 256.
    EXPECT_EQ(Appliquer(F(FORCAGE_MOT, 2, 254, 0, 1)), 0);
}

TEST_F(ForcageTest, latchingTwiceKeepsOneEntryWithTheLastValue) {
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, 5, 0, 1)), 0);
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, 5, 0, 0)), 0);
    // A bit latched at 0 is still a used entry; only a release removes it.
    EXPECT_EQ(Entrees(), (E{{ENTREE_BIT, 5, 0}}));
}

TEST_F(ForcageTest, bitsAndBytesWithTheSameIndexAreDistinct) {
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, 3, 0, 1)), 0);
    ASSERT_EQ(Appliquer(F(FORCAGE_OCTET, 2, 3, 0, 0x42)), 0);
    EXPECT_EQ(Entrees(), (E{{ENTREE_BIT, 3, 1}, {ENTREE_OCTET, 3, 0x42}}));
    // The kind is matched as well as the index, so releasing byte 3 leaves bit 3 latched.
    ASSERT_EQ(Appliquer(F(FORCAGE_OCTET, 3, 3, 0, 0)), 0);
    EXPECT_EQ(Entrees(), (E{{ENTREE_BIT, 3, 1}}));
    EXPECT_EQ(Appliquer(F(FORCAGE_OCTET, 3, 3, 0, 0)), PROGLOAD_FORCAGE_INTROUVABLE);
}

TEST_F(ForcageTest, wordsTakeTwoEntriesInTheMapsOrder) {
    ASSERT_EQ(Appliquer(F(FORCAGE_MOT, 2, 10, 0x12, 0x34)), 0);
    // The simulator map puts the low half at the lower address: 0x1234 gives 0x34 at 10 and 0x12
    // at 11.
    EXPECT_EQ(Entrees(), (E{{ENTREE_OCTET, 10, 0x34}, {ENTREE_OCTET, 11, 0x12}}));
    ASSERT_EQ(Appliquer(F(FORCAGE_MOT, 2, 10, 0x56, 0x78)), 0);
    EXPECT_EQ(Entrees(), (E{{ENTREE_OCTET, 10, 0x78}, {ENTREE_OCTET, 11, 0x56}}));
    carte = CarteModule();
    // Resetting the count is enough to start again, because bytes past the used entries are
    // ignored.
    nombre = 0;
    ASSERT_EQ(Appliquer(F(FORCAGE_MOT, 2, 10, 0x12, 0x34)), 0);
    EXPECT_EQ(Entrees(), (E{{ENTREE_OCTET, 10, 0x12}, {ENTREE_OCTET, 11, 0x34}}));
}

TEST_F(ForcageTest, fullTableAnswersSixtyOneAndChangesNothing) {
    for (uint16_t k = 0; k < 3; ++k)
        ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, k, 0, 1)), 0);
    const auto avant = verrou;
    // One place is left and a word needs two, so it is refused whole, with no half entered. The
    // bit latched below still gets that last place.
    EXPECT_EQ(Appliquer(F(FORCAGE_MOT, 2, 20, 1, 2)), PROGLOAD_FORCAGE_PLEIN);
    EXPECT_EQ(verrou, avant);
    EXPECT_EQ(nombre, 3);
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, 3, 0, 1)), 0);
    EXPECT_EQ(Appliquer(F(FORCAGE_BIT, 2, 4, 0, 1)), PROGLOAD_FORCAGE_PLEIN);
}

TEST_F(ForcageTest, releasingAWordNeedsBothHalves) {
    ASSERT_EQ(Appliquer(F(FORCAGE_OCTET, 2, 11, 0, 7)), 0);
    // Byte 10 is not latched, so the release must fail without removing byte 11.
    EXPECT_EQ(Appliquer(F(FORCAGE_MOT, 3, 10, 0, 0)), PROGLOAD_FORCAGE_INTROUVABLE);
    EXPECT_EQ(nombre, 1);
    // The half already latched on its own is updated, not entered twice.
    ASSERT_EQ(Appliquer(F(FORCAGE_MOT, 2, 10, 0xAA, 0xBB)), 0);
    EXPECT_EQ(Entrees(), (E{{ENTREE_OCTET, 11, 0xAA}, {ENTREE_OCTET, 10, 0xBB}}));
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, 1, 0, 1)), 0);
    // The word's two entries stand before the bit here, so removing them both must not lose the
    // entry behind them.
    ASSERT_EQ(Appliquer(F(FORCAGE_MOT, 3, 10, 0, 0)), 0);
    EXPECT_EQ(Entrees(), (E{{ENTREE_BIT, 1, 1}}));
}

TEST_F(ForcageTest, releaseOneMovesTheLastEntryIntoItsPlace) {
    for (uint16_t k = 0; k < 3; ++k)
        ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 2, k, 0, 1)), 0);
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 3, 0, 0, 0)), 0);
    // Bit 2, the last entry, fills the place of bit 0, so the table does not keep the order of
    // latching.
    EXPECT_EQ(Entrees(), (E{{ENTREE_BIT, 2, 1}, {ENTREE_BIT, 1, 1}}));
    // Offset 12 is the start of the third entry (2 * 6), which must be zeroed once it is vacated.
    EXPECT_EQ(verrou[12], 0);
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 4, 0, 0, 0)), 0);
    EXPECT_EQ(nombre, 0);
    EXPECT_EQ(verrou, (std::array<uint8_t, 24>{}));
}

TEST_F(ForcageTest, momentaryForcingFillsTheFugitiveRecord) {
    ASSERT_EQ(Appliquer(F(FORCAGE_BIT, 1, 9, 0, 1)), 0);
    EXPECT_EQ(fugitif, (std::array<uint8_t, 12>{1, 0, 9, 0, 1, 0}));
    struct Cas {
        int cible;
        bool basEnPremier;
        uint8_t premier, second;
    };
    // Target 0 puts the high byte first even though the map says low first; in the other two rows
    // the order agrees with the map.
    const Cas cas[] = {{1, true, 0x34, 0x12}, {2, false, 0x12, 0x34}, {0, true, 0x12, 0x34}};
    for (const Cas& c : cas) {
        carte.ordreOctets = c.basEnPremier;
        ASSERT_EQ(Appliquer(F(FORCAGE_MOT, 1, 20, 0x12, 0x34), c.cible), 0);
        EXPECT_EQ(fugitif, (std::array<uint8_t, 12>{2, 0, 20, 0, c.premier, 0, 2, 0, 21, 0, c.second, 0}))
            << c.cible;
    }
    // An unknown target is refused, and the count below shows that momentary forcing adds no
    // latched entry.
    EXPECT_EQ(Appliquer(F(FORCAGE_MOT, 1, 20, 1, 2), 5), PROGLOAD_FORCAGE_INVALIDE);
    EXPECT_EQ(nombre, 0);
}

} // namespace
} // namespace progload::test
