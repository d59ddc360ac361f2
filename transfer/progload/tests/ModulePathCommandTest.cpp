// The module path's commands of a page or two, monitoring and forcing, the
// parameter changes and the business slots, against the fake module.
#include <cstring>

#include "ImageBuilder.h"
#include "ModulePathFixture.h"

namespace progload::test {
namespace {

using testsupport::Fault;
namespace page = testsupport::page;
using Mots = std::vector<std::pair<uint8_t, uint8_t>>;

// Runs loader commands against the fake module, then compares the return code, the caller's
// buffers and what the module recorded. SetUp leaves the port open in state 3, so a test of the
// loader's own opening must first release it with TenirPort(false). The helpers put one pointer
// into the argument record and go through Appeler. Requests and command words pile up in the
// module until ClearRequests, so a test that compares them exactly has to clear them at the right
// moment.
class ModulePathCommandTest : public ModulePathTest {
protected:
    void SetUp() override {
        // TenirPort calls through serie, which stays null when the library or its symbol did not
        // load, so this check has to come first.
        ASSERT_NE(serie, nullptr);
        TenirPort(true);
    }

    // DI (bit 0) through NOT (bit 1) to Q1, written to the module.
    void EcrireProgramme() {
        image = ImageEntreeNonSortie();
        // The protection command must report no password before the write is tried. A failing
        // ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE);
        SArgsChargeur a = Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
        a.image = image.get();
        ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    }

    int32_t Scrutation(int32_t commande = PROGLOAD_CMD_SCRUTATION) {
        SArgsChargeur a = Args(commande);
        // The same valeurs object serves every pass of a test, so a field that a pass does not
        // refresh still shows the earlier value.
        a.valeurs = valeurs.get();
        return Appeler(a);
    }

    int32_t Forcer(uint8_t objet, uint8_t operation, uint16_t index, uint16_t valeur) {
        // Index and value are split high byte first: index 3 with value 0x1234 gives 0x00, 0x03,
        // 0x12, 0x34 after the object and operation bytes.
        uint8_t f[6] = {objet, operation, uint8_t(index >> 8), uint8_t(index), uint8_t(valeur >> 8), uint8_t(valeur)};
        return Commande(PROGLOAD_CMD_FORCAGE, f);
    }

    int32_t Horloge(int32_t commande, SHorlogeModule& h) {
        SArgsChargeur a = Args(commande);
        // The record goes by address: the read command fills the caller's h and the write commands
        // take their bytes from it.
        a.horloge = &h;
        return Appeler(a);
    }

    std::unique_ptr<SImageProgramme> image;
    std::unique_ptr<SValeursCible> valeurs = std::make_unique<SValeursCible>();
};

// RUN and STOP through the command words, and the state word in both of the
// module's byte orders.
TEST_F(ModulePathCommandTest, runStopAndTheStateWord) {
    for (bool basEnPremier : {false, true}) {
        // Decrire changes the description and the fake module together; if only one of them
        // changed, the two sides would disagree on the byte order.
        Decrire(basEnPremier);
        Module().ClearRequests();
        uint8_t arg[32] = {};
        ASSERT_EQ(Commande(PROGLOAD_CMD_RUN), PROGLOAD_OK);
        EXPECT_TRUE(Module().Running());
        // The two bytes differ so that a swap shows: 0xAB must land in arg[1] and 0x01 in arg[2]
        // for both byte orders.
        Module().SetWord(page::kStatus, 0xAB01);
        EXPECT_EQ(Commande(PROGLOAD_CMD_ETAT, arg), PROGLOAD_RUN) << basEnPremier;
        EXPECT_EQ(arg[1], 0xAB);
        EXPECT_EQ(arg[2], 0x01);
        ASSERT_EQ(Commande(PROGLOAD_CMD_STOP), PROGLOAD_OK);
        EXPECT_FALSE(Module().Running());
        EXPECT_EQ(Commande(PROGLOAD_CMD_ETAT, arg), PROGLOAD_STOP);
        ASSERT_EQ(Commande(PROGLOAD_CMD_RUN_V3), PROGLOAD_OK);
        EXPECT_EQ(Commande(PROGLOAD_CMD_ETAT, arg), PROGLOAD_RUN);
        // One word for each change of state, in call order: {3, 0} from RUN, {1, 0} from STOP, {2,
        // 0} from RUN_V3. The state reads in between must add none.
        EXPECT_EQ(Module().CommandWords(), (Mots{{3, 0}, {1, 0}, {2, 0}}));
        EXPECT_EQ(Commande(PROGLOAD_CMD_RUN_V2), PROGLOAD_NON_TRAITE);
    }
}

// The state and probe commands judge the same probe byte differently. 0xB2 means no code to both,
// while 0x73 is an error for the probe command but still an ordinary stopped state for the state
// command.
TEST_F(ModulePathCommandTest, probeBytes) {
    struct Cas {
        uint8_t sonde;
        int32_t etat;
        int32_t sondage;
    };
    for (const Cas c : {Cas{0x00, PROGLOAD_STOP, PROGLOAD_OK}, Cas{0xB2, PROGLOAD_SANS_CODE, PROGLOAD_SANS_CODE},
                        Cas{0x73, PROGLOAD_STOP, PROGLOAD_EN_ERREUR}}) {
        Module().SetByte(page::kProbe, c.sonde);
        uint8_t arg[32] = {};
        EXPECT_EQ(Commande(PROGLOAD_CMD_ETAT, arg), c.etat) << int(c.sonde);
        // With no code the state command leaves arg[0] at its initial 0; otherwise it hands back
        // the probe byte.
        EXPECT_EQ(arg[0], c.etat == PROGLOAD_SANS_CODE ? 0 : c.sonde);
        // Cleared so that a byte left by the state command cannot pass for the probe command's
        // answer.
        std::memset(arg, 0, sizeof arg);
        EXPECT_EQ(Commande(PROGLOAD_CMD_SONDE, arg), c.sondage);
        EXPECT_EQ(arg[0], c.sondage == PROGLOAD_EN_ERREUR ? 0x73 : 0);
    }
}

// Bad replies fail the request; a block tries three times, then reports the
// link failure with the caller's buffer untouched. One bad reply is mended.
TEST_F(ModulePathCommandTest, badRepliesGiveTheLinkFailureAfterThreeAttempts) {
    // Three bytes are served here, so the fourth byte of the buffer acts as a sentinel that must
    // keep 0xEE.
    Module().SetMemory(0x8001F08C, {0xAB, 0xCD, 0xEF});
    for (Fault f : {Fault::BadLrc, Fault::LowerCaseHex, Fault::CountTooLarge, Fault::OverLong, Fault::Split}) {
        // Three faults use up the three attempts exactly. With two, the last attempt would succeed
        // and the link failure would not appear.
        Module().PushFault(f, 3);
        uint8_t arg[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        // Split is the one fault in the list that still delivers a valid reply, so it succeeds at
        // the first attempt and leaves two of its three faults queued.
        const bool accepte = f == Fault::Split;
        EXPECT_EQ(Commande(PROGLOAD_CMD_VERSION_BOOT, arg), accepte ? PROGLOAD_OK : PROGLOAD_ERR_LIAISON) << int(f);
        EXPECT_EQ(arg[0], accepte ? 0xAB : 0xEE) << int(f);
        EXPECT_EQ(arg[3], 0xEE);
        // A reply split across reads is accepted at once: drain the faults it left.
        while (Module().PendingFaults() > 0)
            ASSERT_EQ(Commande(PROGLOAD_CMD_VERSION_BOOT, arg), PROGLOAD_OK);
        // With a single fault the second attempt gets a good reply, so the command succeeds for
        // every kind in the list.
        Module().PushFault(f, 1);
        EXPECT_EQ(Commande(PROGLOAD_CMD_VERSION_BOOT, arg), PROGLOAD_OK) << int(f);
        EXPECT_EQ(arg[2], 0xEF);
    }
    // A read or a write answered with an exception is the module's refusal,
    // told apart from the link failure and not tried again.
    Module().ClearRequests();
    Module().PushFault(Fault::Exception);
    uint8_t arg[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(Commande(PROGLOAD_CMD_VERSION_BOOT, arg), PROGLOAD_ERR_LIAISON_2);
    EXPECT_EQ(arg[0], 0xEE);
    Module().PushFault(Fault::Exception);
    EXPECT_EQ(Commande(PROGLOAD_CMD_STOP), PROGLOAD_ERR_LIAISON_2);
    // One request for the read and one for the stop. A retry after either exception would raise
    // the count above 2.
    EXPECT_EQ(Module().Requests().size(), 2u);
}

// The record is 14 bytes: seven of clock, six of summer time, one of drift. Reading fills them
// together, whereas writing takes three separate commands, one for each part.
TEST_F(ModulePathCommandTest, clockPagesAndTheDayByteLeftAlone) {
    Module().SetMemory(page::kClock, {1, 2, 3, 4, 5, 6, 7});
    Module().SetMemory(page::kSummerTime, {10, 11, 12, 13, 14, 15});
    Module().SetByte(page::kDrift, 0x9C);
    SHorlogeModule h;
    // The 0xEE filler shows which bytes the read skips: the module holds 4 at clock offset 3, yet
    // the record must keep 0xEE there.
    std::memset(&h, 0xEE, sizeof h);
    ASSERT_EQ(Horloge(PROGLOAD_CMD_LIRE_HORLOGE, h), PROGLOAD_OK);
    const uint8_t attendu[14] = {1, 2, 3, 0xEE, 5, 6, 7, 10, 11, 12, 13, 14, 15, 0x9C};
    EXPECT_EQ(std::memcmp(&h, attendu, sizeof attendu), 0);

    const SHorlogeModule neuf{{21, 22, 23, 24, 25, 26, 27}, {31, 32, 33, 34, 35, 36}, 7};
    h = neuf;
    ASSERT_EQ(Horloge(PROGLOAD_CMD_ECRIRE_HORLOGE, h), PROGLOAD_OK);
    // Clock offset 3 is written as 0, neither the record's 24 nor the 4 that the module held
    // before.
    EXPECT_EQ(Module().Memory(page::kClock, 7), (std::vector<uint8_t>{21, 22, 23, 0, 25, 26, 27}));
    // The record already carries 31 to 36, but the clock write must not send them; they go out
    // with the summer time command below.
    EXPECT_EQ(Module().Memory(page::kSummerTime, 6), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15}));
    ASSERT_EQ(Horloge(PROGLOAD_CMD_ECRIRE_HEURE_ETE, h), PROGLOAD_OK);
    EXPECT_EQ(Module().Memory(page::kSummerTime, 6), (std::vector<uint8_t>{31, 32, 33, 34, 35, 36}));
    ASSERT_EQ(Horloge(PROGLOAD_CMD_ECRIRE_DERIVE, h), PROGLOAD_OK);
    EXPECT_EQ(Module().Byte(page::kDrift), 7);

    // A failed read leaves the caller's record as it was.
    Module().PushFaultAfter(1, Fault::BadLrc, 3);
    h = neuf;
    // The first request succeeds and the next three replies are bad, so the read fails when part
    // of the data has already arrived. The comparison below proves that this part is not copied
    // out.
    EXPECT_EQ(Horloge(PROGLOAD_CMD_LIRE_HORLOGE, h), PROGLOAD_ERR_LIAISON);
    EXPECT_EQ(std::memcmp(&h, &neuf, sizeof h), 0);
}

// Opening keeps the port for the passes, each pass reads the live image in
// one request, forcings reach the module's tables, closing lets all go.
TEST_F(ModulePathCommandTest, monitoringAndForcingRounds) {
    ASSERT_NO_FATAL_FAILURE(EcrireProgramme());
    // Back to state 0 with the handle closed, so that the opening command has to open the port
    // itself.
    TenirPort(false);
    EXPECT_EQ(Scrutation(), PROGLOAD_INTERDIT);
    EXPECT_EQ(Forcer(FORCAGE_BIT, FORCAGE_VERROUILLER, 1, 1), PROGLOAD_INTERDIT);
    // Filled with a non-zero pattern so that the clearing done by the opening command can be seen.
    // The 30 bytes are ten entries of three.
    Module().SetMemory(page::kLatchedForcing, std::vector<uint8_t>(30, 0x5A));
    ASSERT_EQ(Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    EXPECT_TRUE(Module().ForcingOn());
    EXPECT_EQ(EtatPort(), 1);
    EXPECT_GE(liaison.portHandle, 0);
    EXPECT_EQ(Module().Memory(page::kLatchedForcing, 30), std::vector<uint8_t>(30, 0));

    Module().SetByte(page::kLiveImage, 0x01); // I1's bit on, the NOT's off
    Module().ClearRequests();
    ASSERT_EQ(Scrutation(), PROGLOAD_OK);
    EXPECT_EQ(valeurs->bits[0], 1u);
    EXPECT_EQ(valeurs->bits[1], 0u);
    EXPECT_EQ(valeurs->bitsValides[1], 1);
    EXPECT_EQ(valeurs->params[1], 1u);
    EXPECT_EQ(valeurs->paramsValides[1], 1);
    int lectures = 0;
    for (const auto& r : Module().Requests())
        if (r.address == page::kLiveImage) {
            ++lectures;
            // 256 / 8 + 128 = 160 bytes: the output bits packed eight to a byte, followed by the
            // output bytes.
            EXPECT_EQ(r.count, kBitsSorties / 8 + kOctetsSorties);
        }
    EXPECT_EQ(lectures, 1);
    // 0x02 sets bit 1 and clears bit 0, so the value checked below must come from this new pass.
    Module().SetByte(page::kLiveImage, 0x02);
    ASSERT_EQ(Scrutation(PROGLOAD_CMD_SCRUTATION_SANS_PARAM), PROGLOAD_OK);
    EXPECT_EQ(valeurs->bits[1], 1u);

    // Latched: bit 1, then byte 5 (area 1 starts at 0x7020); fugitive: the word at byte 3.
    ASSERT_EQ(Forcer(FORCAGE_BIT, FORCAGE_VERROUILLER, 1, 1), PROGLOAD_OK);
    ASSERT_EQ(Forcer(FORCAGE_OCTET, FORCAGE_VERROUILLER, 5, 0x42), PROGLOAD_OK);
    std::vector<uint8_t> table(30, 0);
    // An entry is two address bytes and a value. Bit 1 gives 0xE0, 0x01. Byte 5 lies at 0x7020 + 5
    // = 0x7025, and the top four bits of that address give way to the kind, leaving 0x30, 0x25.
    const std::vector<uint8_t> bit{0xE0, 0x01, 1}, octet{0x30, 0x25, 0x42};
    std::copy(bit.begin(), bit.end(), table.begin());
    std::copy(octet.begin(), octet.end(), table.begin() + 3);
    EXPECT_EQ(Module().Memory(page::kLatchedForcing, 30), table);
    ASSERT_EQ(Forcer(FORCAGE_MOT, FORCAGE_FUGITIF, 3, 0x1234), PROGLOAD_OK);
    // Byte 3 lies at 0x7023, sent as 0x50, 0x23, with the word's high byte first.
    EXPECT_EQ(Module().Memory(page::kFugitiveForcing, 4), (std::vector<uint8_t>{0x50, 0x23, 0x12, 0x34}));
    ASSERT_EQ(Forcer(FORCAGE_BIT, FORCAGE_FUGITIF, 7, 1), PROGLOAD_OK);
    // There is a single fugitive record: the bit overwrites the word just sent instead of being
    // added after it.
    EXPECT_EQ(Module().Memory(page::kFugitiveForcing, 4), (std::vector<uint8_t>{0xE0, 0x07, 0, 1}));
    // Releasing the bit moves the byte's entry into its place.
    ASSERT_EQ(Forcer(FORCAGE_BIT, FORCAGE_LIBERER, 1, 0), PROGLOAD_OK);
    std::fill(table.begin(), table.end(), 0);
    std::copy(octet.begin(), octet.end(), table.begin());
    EXPECT_EQ(Module().Memory(page::kLatchedForcing, 30), table);
    // The entry is already gone, so a second release finds nothing and says so.
    EXPECT_EQ(Forcer(FORCAGE_BIT, FORCAGE_LIBERER, 1, 0), PROGLOAD_FORCAGE_INTROUVABLE);
    // The byte indices run from 0 to 127, so 128 is the first one refused.
    EXPECT_EQ(Forcer(FORCAGE_OCTET, FORCAGE_VERROUILLER, kOctetsSorties, 1), PROGLOAD_FORCAGE_INVALIDE);

    Module().ClearRequests();
    ASSERT_EQ(Commande(PROGLOAD_CMD_FERMER_FORCAGE), PROGLOAD_OK);
    EXPECT_FALSE(Module().ForcingOn());
    EXPECT_EQ(EtatPort(), 0);
    EXPECT_LT(liaison.portHandle, 0);
    // Closing empties the latched table too, so no forced value stays in the module once the
    // session has ended.
    EXPECT_EQ(Module().Memory(page::kLatchedForcing, 30), std::vector<uint8_t>(30, 0));
    EXPECT_EQ(Scrutation(), PROGLOAD_INTERDIT);

    // With the link held elsewhere, closing only resets the loader.
    liaison.portState = 3;
    Module().ClearRequests();
    EXPECT_EQ(Commande(PROGLOAD_CMD_FERMER_FORCAGE), PROGLOAD_OK);
    EXPECT_TRUE(Module().Requests().empty());
}

// The changes go in one span; a parameter between two changes keeps the
// module's value rather than the zeros of an empty buffer.
TEST_F(ModulePathCommandTest, parameterChangesKeepWhatLiesBetweenThem) {
    ASSERT_NO_FATAL_FAILURE(EcrireProgramme());
    std::vector<uint8_t> motif(40);
    // Each byte gets its own value, from 0xC0 to 0xE7, so a neighbour that is shifted or zeroed by
    // the write is noticed.
    for (size_t k = 0; k < motif.size(); ++k)
        motif[k] = uint8_t(0xC0 + k);
    Module().SetMemory(page::kParameters, motif);
    auto liste = std::make_unique<SListeVariables>();
    std::memset(liste.get(), 0, sizeof *liste);
    liste->nombre = 2;
    // The first entry changes one byte at offset 10, the second four bytes at offset 20 with the
    // high byte first. The span is therefore 10 to 23, and offsets 11 to 19 must come back as they
    // were.
    liste->entrees[0] = {7, 10, 0, 0xAA};
    liste->entrees[1] = {6, 20, 0, 0x01020304};
    SArgsChargeur a = Args(PROGLOAD_CMD_ECRIRE_PARAMETRES);
    a.modifications = liste.get();
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    auto attendu = motif;
    attendu[10] = 0xAA;
    attendu[20] = 1, attendu[21] = 2, attendu[22] = 3, attendu[23] = 4;
    EXPECT_EQ(Module().Memory(page::kParameters, 40), attendu);

    // Read back through the parameter command.
    Module().SetByte(page::kParameters + 1, 9);
    a = Args(PROGLOAD_CMD_LIRE_PARAMETRES);
    a.valeurs = valeurs.get();
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(valeurs->params[1], 9u);

    // Nothing to send, and a change beyond the area.
    Module().ClearRequests();
    liste->nombre = 0;
    a = Args(PROGLOAD_CMD_ECRIRE_PARAMETRES);
    a.modifications = liste.get();
    EXPECT_EQ(Appeler(a), PROGLOAD_OK);
    liste->nombre = 1;
    // This four-byte change would cover offsets 1022 to 1025, while the area ends at 1023.
    liste->entrees[0] = {6, kParametres - 2, 0, 1};
    EXPECT_EQ(Appeler(a), PROGLOAD_ERR_DONNEES);
    // Requests with function 3 are allowed here; any other function fails the test, so neither the
    // empty list nor the refused change may send a write.
    for (const auto& r : Module().Requests())
        EXPECT_EQ(r.function, 3);
}

// The table has one byte per language: 0 is absent, 1 inactive, 2 active. Language 4 holds 3,
// which is none of these, and language 10 lies past the ten entries; both are data errors.
TEST_F(ModulePathCommandTest, languages) {
    Module().SetMemory(page::kLanguages, {0, 1, 2, 1, 3, 0, 0, 0, 0, 0});
    struct Cas {
        int32_t commande;
        uint8_t langue;
        int32_t resultat;
    };
    for (const Cas c : {Cas{PROGLOAD_CMD_ETAT_LANGUE, 0, PROGLOAD_LANGUE_ABSENTE},
                        Cas{PROGLOAD_CMD_ETAT_LANGUE, 1, PROGLOAD_LANGUE_INACTIVE}, Cas{PROGLOAD_CMD_ETAT_LANGUE, 2, 0},
                        Cas{PROGLOAD_CMD_ETAT_LANGUE, 4, PROGLOAD_ERR_DONNEES},
                        Cas{PROGLOAD_CMD_ETAT_LANGUE, 10, PROGLOAD_ERR_DONNEES},
                        Cas{PROGLOAD_CMD_SET_LANGUE, 0, PROGLOAD_LANGUE_ABSENTE},
                        Cas{PROGLOAD_CMD_SET_LANGUE, 2, PROGLOAD_NON_TRAITE},
                        Cas{PROGLOAD_CMD_SET_LANGUE, 4, PROGLOAD_ERR_DONNEES}}) {
        uint8_t arg[1] = {c.langue};
        EXPECT_EQ(Commande(c.commande, arg), c.resultat) << c.commande << " " << int(c.langue);
    }
    // None of the set requests above may have changed the table, including the one for language 2,
    // which is already active.
    EXPECT_EQ(Module().Memory(page::kLanguages, 10), (std::vector<uint8_t>{0, 1, 2, 1, 3, 0, 0, 0, 0, 0}));
    uint8_t trois[1] = {3};
    ASSERT_EQ(Commande(PROGLOAD_CMD_SET_LANGUE, trois), PROGLOAD_OK);
    // Activating language 3 also takes the active mark from language 2: offset 2 goes from 2 to 1
    // and offset 3 from 1 to 2.
    EXPECT_EQ(Module().Memory(page::kLanguages, 10), (std::vector<uint8_t>{0, 1, 1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(ModulePathCommandTest, screenKeysIdentificationAndBootBytes) {
    // Seventy-two text bytes, then the cursor at 72, the blinking byte at 73 and four icon bytes,
    // high byte first, from 74.
    std::vector<uint8_t> ecran(78, 'A');
    ecran[5] = 31;
    ecran[72] = 17;
    ecran[73] = 0x09;
    ecran[74] = 0x12, ecran[75] = 0x34, ecran[76] = 0x56, ecran[77] = 0x78;
    Module().SetMemory(page::kScreen, ecran);
    SEcranModule lu{};
    SArgsChargeur a = Args(PROGLOAD_CMD_ECRAN);
    a.ecran = &lu;
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(lu.texte[4], 'A');
    // Character 31 is translated to 128 on the way; the other characters pass as they are, as
    // offset 4 shows.
    EXPECT_EQ(lu.texte[5], 128);
    EXPECT_EQ(lu.curseur, 17);
    EXPECT_EQ(lu.clignotement, 9);
    EXPECT_EQ(lu.icones, 0x12345678u);
    // A screen of spaces keeps the last text.
    Module().SetMemory(page::kScreen, std::vector<uint8_t>(72, ' '));
    // A fresh zeroed record: the earlier text can reach it only if the loader itself keeps the
    // last screen from one call to the next.
    SEcranModule blanc{};
    a.ecran = &blanc;
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(std::memcmp(blanc.texte, lu.texte, 72), 0);

    uint8_t touche[1] = {0x2C};
    ASSERT_EQ(Commande(PROGLOAD_CMD_TOUCHE, touche), PROGLOAD_OK);
    EXPECT_EQ(Module().Byte(page::kKey), 0x2C);

    std::vector<uint8_t> ident(102);
    for (size_t k = 0; k < ident.size(); ++k)
        ident[k] = uint8_t(k + 1);
    Module().SetMemory(page::kIdentification, ident);
    // Eight bytes longer than the page, so that a copy running past the 102 bytes hits the 0xEE
    // filler.
    uint8_t lue[110];
    std::memset(lue, 0xEE, sizeof lue);
    ASSERT_EQ(Commande(PROGLOAD_CMD_IDENT, lue), PROGLOAD_OK);
    EXPECT_EQ(std::vector<uint8_t>(lue, lue + 102), ident);
    EXPECT_EQ(lue[102], 0xEE);
    uint8_t modele[1] = {};
    ASSERT_EQ(Commande(PROGLOAD_CMD_MODELE, modele), PROGLOAD_OK);
    // Byte k holds k + 1, so 58 means that the model is taken from offset 57 of the
    // identification.
    EXPECT_EQ(modele[0], 58);

    Module().SetMemory(0x8001F08C, {7, 8, 9});
    uint8_t boot[4] = {};
    ASSERT_EQ(Commande(PROGLOAD_CMD_VERSION_BOOT, boot), PROGLOAD_OK);
    EXPECT_EQ(std::vector<uint8_t>(boot, boot + 4), (std::vector<uint8_t>{7, 8, 9, 0}));
}

// The page has no pointer of its own in the arguments: reading puts its 128 bytes into linkState
// and writing sends them from there.
TEST_F(ModulePathCommandTest, communicationPageTravelsInTheLinkRecord) {
    std::vector<uint8_t> comm(128);
    for (size_t k = 0; k < comm.size(); ++k)
        comm[k] = uint8_t(3 * k);
    Module().SetMemory(page::kCommunication, comm);
    ASSERT_EQ(Commande(PROGLOAD_CMD_LIRE_COMM), PROGLOAD_OK);
    EXPECT_EQ(std::vector<uint8_t>(liaison.linkState, liaison.linkState + 128), comm);
    EXPECT_EQ(liaison.portState, 3);

    liaison.linkState[0] = 0x77;
    Module().SetRunning(true);
    // A running module must refuse the write; the same call succeeds once it is stopped.
    EXPECT_EQ(Commande(PROGLOAD_CMD_ECRIRE_COMM), PROGLOAD_INTERDIT);
    Module().SetRunning(false);
    Module().ClearRequests();
    ASSERT_EQ(Commande(PROGLOAD_CMD_ECRIRE_COMM), PROGLOAD_OK);
    EXPECT_EQ(Module().CommandWords(), (Mots{{5, 4}}));
    EXPECT_EQ(Module().Byte(page::kCommunication), 0x77);
}

// Erasing slots reports a failure of any step, not only of the last one.
TEST_F(ModulePathCommandTest, slotErasesReportEveryFailure) {
    for (int k = 0; k < 8; ++k)
        Module().SetWord(page::kSlotTable + 2 * k, uint16_t(0x100 + k));
    ASSERT_EQ(Commande(PROGLOAD_CMD_EFFACER_SLOTS), PROGLOAD_OK);
    Mots attendus;
    // Slot k is erased by the command word {5, 6 + k}, from {5, 6} for slot 0 to {5, 13} for slot
    // 7.
    for (uint8_t k = 0; k < 8; ++k)
        attendus.emplace_back(5, 6 + k);
    EXPECT_EQ(Module().CommandWords(), attendus);
    EXPECT_EQ(Module().Memory(page::kSlotTable, 16), std::vector<uint8_t>(16, 0));

    // Two requests pass, then one block loses its three attempts. The requests after it would
    // succeed, so a result taken from the last step alone would hide the failure.
    Module().PushFaultAfter(2, Fault::BadLrc, 3);
    EXPECT_EQ(Commande(PROGLOAD_CMD_EFFACER_SLOTS), PROGLOAD_ERR_LIAISON);

    // One function in slots 2-4; command 38 takes exactly its run.
    const uint16_t table[8] = {0, 0, 241, 0xFFFF, 0xFFFF, 250, 0, 0};
    for (int k = 0; k < 8; ++k)
        Module().SetWord(page::kSlotTable + 2 * k, table[k]);
    uint8_t brute[16] = {};
    ASSERT_EQ(Commande(PROGLOAD_CMD_LIRE_SLOTS, brute), PROGLOAD_OK);
    EXPECT_EQ(std::vector<uint8_t>(brute, brute + 16), Module().Memory(page::kSlotTable, 16));
    // Runs that must be refused: 2+4 reaches into function 250 in slot 5, 3+1 starts on a
    // continuation, 0+1 is a free slot, 2+0 is empty, and 5+4 would need a slot 8.
    for (const auto& [premier, nombre] : {std::pair{2, 4}, std::pair{3, 1}, std::pair{0, 1}, std::pair{2, 0},
                                          std::pair{5, 4}}) {
        uint8_t arg[2] = {uint8_t(premier), uint8_t(nombre)};
        EXPECT_EQ(Commande(PROGLOAD_CMD_EFFACER_METIER, arg), PROGLOAD_ERR_DONNEES) << premier << "+" << nombre;
    }
    Module().ClearRequests();
    uint8_t run[2] = {2, 3};
    // The module refuses the second slot's table write: the command stops there.
    Module().PushFaultAfter(2 + 1 + 3 + 1, Fault::Exception);
    EXPECT_EQ(Commande(PROGLOAD_CMD_EFFACER_METIER, run), PROGLOAD_ERR_LIAISON_2);
    // Slot 2 was already released when slot 3 was refused, so a failure part way leaves the table
    // half changed.
    EXPECT_EQ(Module().Word(page::kSlotTable + 4), 0);
    EXPECT_EQ(Module().Word(page::kSlotTable + 6), 0xFFFF);
    // The id has to be put back: with slot 2 at 0, the run would start on a free slot and be
    // refused before any erase.
    Module().SetWord(page::kSlotTable + 4, 241);
    ASSERT_EQ(Commande(PROGLOAD_CMD_EFFACER_METIER, run), PROGLOAD_OK);
    EXPECT_EQ(Module().Word(page::kSlotTable + 4), 0);
    EXPECT_EQ(Module().Word(page::kSlotTable + 8), 0);
    // The neighbouring function in slot 5 must survive the erase of slots 2 to 4.
    EXPECT_EQ(Module().Word(page::kSlotTable + 10), 250);
}

// A business table of one function of 300 bytes (two slots): planned, then
// written into the free slots with its id and a continuation.
TEST_F(ModulePathCommandTest, businessFunctionsListedPlannedAndLoaded) {
    const uint16_t table[8] = {250, 0xFFFF, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        Module().SetWord(page::kSlotTable + 2 * k, table[k]);
    Module().SetMemory(page::kSlotPages, {0, 0, 0, 0x11, 0x22});
    uint8_t liste[64] = {};
    SArgsChargeur a = Args(PROGLOAD_CMD_LISTER_METIERS);
    a.tableSlots = liste;
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    // One function with id 250 over 2 slots; 0x11 and 0x22 are read from offsets 3 and 4 of its
    // first slot page.
    EXPECT_EQ(std::vector<uint8_t>(liste, liste + 8), (std::vector<uint8_t>{1, 0, 250, 0, 0, 0x11, 0x22, 2}));

    std::vector<uint8_t> metiers(4 + TABLE_METIER_TAILLE_ENTREE, 0);
    metiers[0] = 1;
    uint8_t* e = metiers.data() + 4;
    e[0] = 241;
    // The size is stored low byte first: 300 is 0x012C, so 0x2C and then 0x01.
    e[4] = 300 & 0xFF, e[5] = 300 >> 8;
    // The entry holds one copy of the code for each possible starting slot, and the filler 0xA0 +
    // s tells which copy was sent. The size test keeps the fill inside the entry.
    for (int s = 0; s < 8; ++s)
        if (6 + 300 * (s + 1) <= int(TABLE_METIER_TAILLE_ENTREE))
            std::memset(e + 6 + 300 * s, 0xA0 + s, 300);
    a = Args(PROGLOAD_CMD_PLANIFIER_METIERS);
    a.tableMetiers = metiers.data();
    EXPECT_EQ(Appeler(a), PROGLOAD_OK);
    // Planning only works out whether the functions fit; no command word may reach the module.
    EXPECT_TRUE(Module().CommandWords().empty());

    Module().ClearRequests();
    // The argument record is reused, so the load works on the same business table as the plan.
    a.commande = PROGLOAD_CMD_CHARGER_METIERS;
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    // The function not in the program is erased; the new one takes a free run.
    std::vector<uint16_t> ids;
    for (int k = 0; k < 8; ++k)
        ids.push_back(Module().Word(page::kSlotTable + 2 * k));
    int debut = -1;
    for (int k = 0; k < 8; ++k)
        if (ids[k] == 241)
            debut = k;
    ASSERT_GE(debut, 0);
    // The function needs a second slot after its first, so it cannot start in slot 7.
    ASSERT_LT(debut, 7);
    EXPECT_EQ(ids[debut + 1], 0xFFFF);
    const auto code = Module().Memory(page::kSlotPages + 256u * debut, 512);
    // The copy sent must match the slot where the function was placed: starting in slot 2, for
    // instance, it must be filled with 0xA2.
    EXPECT_EQ(code[0], 0xA0 + debut);
    EXPECT_EQ(code[299], 0xA0 + debut);
    EXPECT_EQ(code[300], 0);
    const Mots mots = Module().CommandWords();
    // {5, 6} erases slot 0, where function 250 began; this has to come before anything else.
    EXPECT_EQ(mots.front(), (std::pair<uint8_t, uint8_t>{5, 6}));
}

// A raw block: the erase sequence unless the module has no code, then the
// data in the extended space between {6, 0} and {7, 0}.
TEST_F(ModulePathCommandTest, rawBlockToTheExtendedSpace) {
    for (uint8_t sonde : {uint8_t{0}, uint8_t{0xB2}}) {
        Module().ClearRequests();
        Module().SetByte(page::kProbe, sonde);
        Module().SetProgramPresent(true);
        // A non-zero count, so that the erase sequence can be seen to reset it.
        Module().SetTries(3);
        std::vector<uint8_t> bloc(4 + 100);
        bloc[0] = 100;
        for (size_t k = 4; k < bloc.size(); ++k)
            bloc[k] = uint8_t(k);
        // The block carries its own destination in data bytes 2 to 4, high byte first: 01 20 00
        // puts it at 0x80012000.
        bloc[4 + 2] = 0x01, bloc[4 + 3] = 0x20, bloc[4 + 4] = 0x00;
        SArgsChargeur a = Args(PROGLOAD_CMD_BLOC_BRUT);
        a.blocBrut = bloc.data();
        ASSERT_EQ(Appeler(a), PROGLOAD_OK);
        EXPECT_EQ(Module().Memory(0x80012000, 100), std::vector<uint8_t>(bloc.begin() + 4, bloc.end()));
        const Mots mots = Module().CommandWords();
        if (sonde == 0) {
            EXPECT_EQ(mots, (Mots{{5, 3}, {5, 2}, {5, 1}, {5, 5}, {6, 0}, {7, 0}}));
            EXPECT_FALSE(Module().ProgramPresent());
            EXPECT_EQ(Module().Tries(), 0);
        } else {
            // With no code in the module nothing is erased, so the count of tries keeps its 3.
            EXPECT_EQ(mots, (Mots{{6, 0}, {7, 0}}));
            EXPECT_EQ(Module().Tries(), 3);
        }
    }
    Module().SetByte(page::kProbe, 0);
    Module().SetRunning(true);
    // Five bytes is the shortest length accepted, since the address ends at data byte 4. This
    // block gets as far as the running check and is refused there.
    uint8_t court[4 + 5] = {5};
    SArgsChargeur a = Args(PROGLOAD_CMD_BLOC_BRUT);
    a.blocBrut = court;
    EXPECT_EQ(Appeler(a), PROGLOAD_INTERDIT);
    court[0] = 4;
    // Length 4 gives the data error although the module is still running, so the length is checked
    // before the running state.
    EXPECT_EQ(Appeler(a), PROGLOAD_ERR_DONNEES);
}

TEST_F(ModulePathCommandTest, missingRecordsAndHandles) {
    SArgsChargeur a = Args(PROGLOAD_CMD_LIRE_ENTETE);
    auto image = ImageVide();
    a.image = image.get();
    // Without a description the command must fail before anything is sent, hence the empty request
    // list below.
    a.descModule = nullptr;
    Module().ClearRequests();
    EXPECT_EQ(Appeler(a), PROGLOAD_ERR_DONNEES);
    EXPECT_TRUE(Module().Requests().empty());
    a = Args(PROGLOAD_CMD_STOP);
    a.liaison = nullptr;
    EXPECT_EQ(Appeler(a), PROGLOAD_ERR_DONNEES);
    a = Args(PROGLOAD_CMD_STOP);
    a.hSerialLink = libs.blockplay; // no SERIALLINK in it
    EXPECT_EQ(Appeler(a), PROGLOAD_ERR_BIBLIOTHEQUE);
    for (int32_t c : {PROGLOAD_CMD_SET_PAS_SIMU, PROGLOAD_CMD_GET_VITESSE_SIMU, PROGLOAD_CMD_DEBUT_SAISIE})
        EXPECT_EQ(Commande(c), PROGLOAD_NON_TRAITE);

    // The header of a program in the module, into an image.
    Module().SetMemory(page::kHeader, std::vector<uint8_t>(256, 0x41));
    // Set after the fill, which would otherwise overwrite the word at offset 205.
    Module().SetWord(page::kHeader + 205, 1234);
    Module().SetProgramPresent(true);
    a = Args(PROGLOAD_CMD_LIRE_ENTETE);
    a.image = image.get();
    ASSERT_EQ(Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(image->entete.motDePasse, 1234);
    EXPECT_EQ(image->entete.chemin[0], 0x41);
    EXPECT_EQ(image->entete.marqueProgramme, 0x55);
}

} // namespace
} // namespace progload::test
