// The ladder text page's record: the 72 characters and the four field
// triples, read into the screen zone and written back; what the module
// shows for a text.
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include "parampages/IhmParamLdTexte.h"

#include <memory>

namespace {

// A text element's record: entry 0, the 72 characters and 12 field words.
std::unique_ptr<RecordBuilder> RecordTexte()
{
    auto b = std::make_unique<RecordBuilder>();
    // Static, so the strings outlive each builder returned and the pointers passed to Param stay
    // valid however long a record keeps them.
    static const std::vector<std::string> noms = [] {
        std::vector<std::string> v;
        // Names run from P1 to P85, so params[i] is P(i + 1): index 0 is the entry, 1 to 72 the
        // characters, 73 to 84 four fields of three words each.
        for (int i = 0; i < 1 + 72 + 12; ++i)
            v.push_back("P" + std::to_string(i + 1));
        return v;
    }();
    for (const std::string& nom : noms)
        b->Param(nom.c_str(), 0);
    return b;
}

// The sample text is HH:MM whatever the kind of field. The last test relies on this: a calibration
// field still shows CCC, so the module's text comes from the kind and not from here.
SIhmDisplayChamp Champ(int x, int y, int32_t genre, int32_t code, bool modifiable)
{
    SIhmDisplayChamp champ;
    champ.x = x;
    champ.y = y;
    champ.texte = "HH:MM";
    champ.params[0] = modifiable ? 1 : 0;
    champ.params[1] = 1;
    champ.params[LD_CHAMP_GENRE] = genre;
    champ.params[LD_CHAMP_CODE] = code;
    return champ;
}

} // namespace

TEST(LdTextePage, ATextWithATimeFieldIsStoredLetterByLetterWithItsFieldTriple)
{
    struct SCas {
        bool modifiable;
        uint32_t genre;
    };
    // The kind and the modifiable flag share one word: a time field is 1, and 1 + 128 = 129 once
    // it can be modified.
    for (const SCas& cas : {SCas{false, 1}, SCas{true, 129}}) {
        SCOPED_TRACE(cas.modifiable);
        SIhmDisplayZone zone;
        // 11 letters and 61 blanks fill the 4 rows of 18 columns, 72 characters.
        zone.SetZone(CRect(0, 0, 18, 4), std::string("TEMPERATURE") + std::string(61, ' '));
        ASSERT_TRUE(zone.AddChamp(Champ(12, 2, LD_TEXTE_HEURE, 2, cas.modifiable)));
        auto b = RecordTexte();
        EcritTexteLd(zone, b->record);
        EXPECT_EQ(b->record.params[0].nValeur, 16u);
        const std::string lettres = "TEMPERATURE";
        // Going through uint8_t keeps a character above 127 from being sign-extended in the
        // comparison.
        for (size_t i = 0; i < lettres.size(); ++i)
            EXPECT_EQ(b->record.params[1 + i].nValeur, uint32_t(uint8_t(lettres[i]))) << i;
        EXPECT_EQ(b->record.params[12].nValeur, uint32_t(' '));
        EXPECT_EQ(b->record.params[73].nValeur, cas.genre);
        // The position is a single cell number, row times 18 plus column: 2 * 18 + 12 = 48.
        // Reading back splits it into x and y again.
        EXPECT_EQ(b->record.params[74].nValeur, 48u);
        EXPECT_EQ(b->record.params[75].nValeur, 2u);
        // The three unused triples are written as zeros.
        for (int i = 76; i <= 84; ++i)
            EXPECT_EQ(b->record.params[i].nValeur, 0u) << i;

        // Read back: the same text and the field at its place.
        SIhmDisplayZone relue;
        ChargeTexteLd(b->record, relue);
        EXPECT_EQ(relue.texte.substr(0, 11), "TEMPERATURE");
        ASSERT_EQ(relue.nbChamps, 1);
        EXPECT_EQ(relue.GetChamp(0)->x, 12);
        EXPECT_EQ(relue.GetChamp(0)->y, 2);
        EXPECT_EQ(relue.GetChamp(0)->IsModifiable(), cas.modifiable);
        EXPECT_EQ(relue.GetChamp(0)->params[LD_CHAMP_CODE], 2);
    }
}

TEST(LdTextePage, AnEmptyTextStoresBlanksAndNoFieldAndTheModuleShowsTheFieldsTemplates)
{
    auto b = RecordTexte();
    SIhmDisplayZone zone;
    // The empty text is shorter than the zone; the record must still get a blank for each of the
    // 72 cells.
    zone.SetZone(CRect(0, 0, 18, 4), "");
    EcritTexteLd(zone, b->record);
    for (int i = 1; i <= 72; ++i)
        EXPECT_EQ(b->record.params[i].nValeur, uint32_t(' ')) << i;
    for (int i = 73; i <= 84; ++i)
        EXPECT_EQ(b->record.params[i].nValeur, 0u) << i;

    // A time field after "HEURE " and a calibration field on the last row;
    // an unknown kind shows "?".
    zone.SetZone(CRect(0, 0, 18, 4), std::string("HEURE ") + std::string(66, ' '));
    ASSERT_TRUE(zone.AddChamp(Champ(6, 0, LD_TEXTE_HEURE, 2, false)));
    ASSERT_TRUE(zone.AddChamp(Champ(0, 3, LD_TEXTE_CALIBRATION, 3, false)));
    ASSERT_TRUE(zone.AddChamp(Champ(10, 3, 16, 0, false)));
    EcritTexteLd(zone, b->record);
    // Built from the record alone, with a null second argument.
    const std::string ecran = BuildTexteLcd(b->record, nullptr);
    ASSERT_EQ(ecran.size(), 72u);
    EXPECT_EQ(ecran.substr(0, 11), "HEURE HH:MM");
    // Row 3 starts at cell 3 * 18 = 54, and the unknown kind in column 10 lands on 64.
    EXPECT_EQ(ecran.substr(54, 3), "CCC");
    EXPECT_EQ(ecran.substr(64, 1), "?");
    // Code 7 has no format of its own and gets that of code 0.
    for (const auto& [code, format] : {std::pair{0, "DD.MM.YYYY"}, {1, "MM.DD.YYYY"}, {2, "YYYY.MM.DD"}, {7, "DD.MM.YYYY"}})
        EXPECT_EQ(GetFormatDateTexte(code), format) << code;
}
