// The module form of the forcing tables: 3 bytes per latched entry, 4 for
// the fugitive record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CodecFixture.h"
#include "Forcage.h"

namespace progload::test {
namespace {

// Applies forcings to the loader's own tables and checks the bytes encoded for the module. nombre,
// verrou and fugitif carry over from one Appliquer to the next, so the order of calls within a
// test matters.
struct ModulePathForcageTest : ::testing::Test {
    // Area 0 at 0x0000 (512 bits), area 1 at 0x3000 (128 bytes).
    SCarteMemoire carte = [] {
        SCarteMemoire c = CarteModule();
        c.zones[0].nombre = 512;
        return c;
    }();
    uint16_t nombre = 0;
    uint8_t verrou[FORCAGE_CAPACITE_MODULE * FORCAGE_TAILLE_ENTREE] = {};
    uint8_t fugitif[FORCAGE_TAILLE_FUGITIF] = {};

    void Appliquer(uint8_t objet, uint8_t operation, uint16_t index, uint16_t valeur) {
        const SForcage f{objet, operation, uint8_t(index >> 8), uint8_t(index), uint8_t(valeur >> 8), uint8_t(valeur)};
        ASSERT_EQ(AppliquerForcage(f, nombre, FORCAGE_CAPACITE_MODULE, verrou, fugitif, carte, PROGLOAD_CIBLE_MODULE),
                  PROGLOAD_OK);
    }
    std::vector<uint8_t> Verrou() {
        std::vector<uint8_t> v(3 * FORCAGE_CAPACITE_MODULE);
        CoderVerrouModule(verrou, FORCAGE_CAPACITE_MODULE, carte, v.data());
        return v;
    }
    std::vector<uint8_t> Fugitif() {
        std::vector<uint8_t> v(4);
        CoderFugitifModule(fugitif, carte, v.data());
        return v;
    }
};

TEST_F(ModulePathForcageTest, latchedEntriesCarryTheirKindInTheAddressByte) {
    Appliquer(FORCAGE_BIT, FORCAGE_VERROUILLER, 0x1A3, 1);
    Appliquer(FORCAGE_OCTET, FORCAGE_VERROUILLER, 0x7F, 0x99);
    Appliquer(FORCAGE_MOT, FORCAGE_VERROUILLER, 0x10, 0xBEEF);
    std::vector<uint8_t> attendu(30, 0);
    // Bit 0x1A3 becomes 0xE1, 0xA3: the kind in the top bits, the rest of the index below. The
    // word at 0x10 takes two entries, 0xBE at 0x10 and 0xEF at 0x11, each addressed from 0x3000.
    const uint8_t entrees[] = {0xE1, 0xA3, 1, 0x30, 0x7F, 0x99, 0x30, 0x10, 0xBE, 0x30, 0x11, 0xEF};
    std::copy(std::begin(entrees), std::end(entrees), attendu.begin());
    EXPECT_EQ(Verrou(), attendu);
    // A freed entry keeps no kind bits.
    Appliquer(FORCAGE_OCTET, FORCAGE_LIBERER, 0x7F, 0);
    // Releasing the word frees both of its byte entries, so only the bit's three bytes remain.
    Appliquer(FORCAGE_MOT, FORCAGE_LIBERER, 0x10, 0);
    std::fill(attendu.begin() + 3, attendu.end(), 0);
    EXPECT_EQ(Verrou(), attendu);
}

TEST_F(ModulePathForcageTest, fugitiveRecordInFourBytes) {
    struct Cas {
        uint8_t objet;
        uint16_t index;
        uint16_t valeur;
        std::vector<uint8_t> octets;
    };
    const Cas cas[] = {
        {FORCAGE_BIT, 0x105, 1, {0xE1, 0x05, 0, 1}},
        {FORCAGE_OCTET, 0x20, 0x5A, {0x50, 0x20, 0, 0x5A}},
        // The module's word: the high byte first, whatever the map's order.
        {FORCAGE_MOT, 0x20, 0x1234, {0x50, 0x20, 0x12, 0x34}},
    };
    for (bool basEnPremier : {false, true}) {
        // Changing the order between rounds shows that the encoded word does not depend on it:
        // 0x1234 gives 0x12, 0x34 both times.
        carte.ordreOctets = basEnPremier;
        for (const Cas& c : cas) {
            Appliquer(c.objet, FORCAGE_FUGITIF, c.index, c.valeur);
            EXPECT_EQ(Fugitif(), c.octets) << int(c.objet);
        }
    }
    // An empty record must encode to four zeros, without the 0x50 or 0xE0 kind bits that would
    // make it look like a forcing of address 0.
    std::memset(fugitif, 0, sizeof fugitif);
    EXPECT_EQ(Fugitif(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

} // namespace
} // namespace progload::test
