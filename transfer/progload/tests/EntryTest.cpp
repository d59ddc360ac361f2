// The loader entry: binding, version, command range and the simulator path's
// simple commands.
#include <gtest/gtest.h>

#include "Bibliotheques.h"
#include "ImageBuilder.h"

namespace progload::test {
namespace {

// Sends argument records through the loader's entry point and checks the return code and, on the
// simulator path, the variables the simulator exports by name. A test starts from a valid record,
// changes a handle, pointer or command, and calls again, so a different answer can be traced to
// that change. Commands that need no more than a number and a small byte argument go through the
// shorter Commande. State lives in the simulator between calls, so order matters inside a test:
// forcing is opened before a scan is allowed, and a run command comes before the blink sequence is
// read.
class EntryTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to call
    // through a null entry.
    void SetUp() override { ASSERT_NE(libs.entree, nullptr); }
    Bibliotheques libs;
};

TEST_F(EntryTest, versionNeedsTheLogicModelButNoTarget) {
    SDllVersion v{};
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_VERSION, PROGLOAD_CIBLE_MODULE);
    a.version = &v;
    // The record names the module as target, yet the call must succeed with this handle null: the
    // version comes without any target library.
    a.hBlockPlay = nullptr;
    ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(v.composant, 46);
    EXPECT_EQ(v.majeur, 1);
    EXPECT_EQ(v.mineur, 15);
    a.hLogicDefs = nullptr;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_BIBLIOTHEQUE);
    a.hLogicDefs = libs.blockplay; // a library without the logic-model exports
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_BIBLIOTHEQUE);
}

TEST_F(EntryTest, targetLibraryMustBeThere) {
    struct Cas {
        int32_t cible;
        void* blockplay;
        int32_t attendu;
    };
    // The last row is the control: the same command with the right library answers STOP, so the
    // errors above it come from the handle or the target number. Target 7 gets the same answer as
    // a missing library.
    const Cas cas[] = {
        {PROGLOAD_CIBLE_SIMU_FBD, nullptr, PROGLOAD_ERR_BIBLIOTHEQUE},
        {PROGLOAD_CIBLE_SIMU_FBD, libs.logicdefs, PROGLOAD_ERR_BIBLIOTHEQUE}, // no BLOCKPLAY in it
        {PROGLOAD_CIBLE_SIMU_LADDER, libs.blockplay, PROGLOAD_ERR_BIBLIOTHEQUE}, // no rungplay handle
        {PROGLOAD_CIBLE_MODULE, libs.blockplay, PROGLOAD_ERR_BIBLIOTHEQUE},      // no seriallink handle
        {7, libs.blockplay, PROGLOAD_ERR_BIBLIOTHEQUE},
        {PROGLOAD_CIBLE_SIMU_FBD, libs.blockplay, PROGLOAD_STOP},
    };
    for (const Cas& c : cas) {
        SArgsChargeur a = libs.Args(PROGLOAD_CMD_ETAT, c.cible);
        a.hBlockPlay = c.blockplay;
        EXPECT_EQ(libs.Appeler(a), c.attendu) << c.cible;
    }
}

TEST_F(EntryTest, commandRangeAndCommandsTheSimulatorDoesNotServe) {
    struct Cas {
        int32_t commande;
        int32_t attendu;
    };
    // 48 is the first number past the range; 47 is still inside it, since it answers with a data
    // error in missingRecordsAreDataErrors. A command the simulator path does not offer can also
    // answer HORS_PLAGE, as the header read does.
    const Cas cas[] = {
        {48, PROGLOAD_HORS_PLAGE}, {-1, PROGLOAD_HORS_PLAGE}, {1000, PROGLOAD_HORS_PLAGE},
        {PROGLOAD_CMD_LIRE_ENTETE, PROGLOAD_HORS_PLAGE},
        {PROGLOAD_CMD_PROTECTION, PROGLOAD_SANS_MOT_DE_PASSE}, {PROGLOAD_CMD_MOT_DE_PASSE, PROGLOAD_OK},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(libs.Commande(c.commande), c.attendu) << c.commande;
    for (int32_t c : {2, 5, 7, 8, 10, 11, 18, 22, 29, 30, 36, 37, 38, 39, 44, 45})
        EXPECT_EQ(libs.Commande(c), PROGLOAD_NON_TRAITE) << c;
}

TEST_F(EntryTest, missingRecordsAreDataErrors) {
    // These commands are sent without their record, and the answer must be a data error.
    for (int32_t c : {6, 9, 12, 15, 16, 20, 21, 27, 28, 32, 33, 34, 35, 40, 41, 46, 47})
        EXPECT_EQ(libs.Commande(c), PROGLOAD_ERR_DONNEES) << c;
    // A program write without a module description.
    auto image = ImageVide();
    // The image is valid here, so the null module description alone causes the refusal.
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
    a.image = image.get();
    a.descModule = nullptr;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_DONNEES);
}

TEST_F(EntryTest, monitoringAndForcingNeedForcingOpen) {
    auto image = ImageVide();
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
    a.image = image.get();
    ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
    auto valeurs = std::make_unique<SValeursCible>();
    uint8_t entrees[15] = {};
    // Kind, operation, index high and low, value high and low: this locks bit 0 at 1.
    uint8_t forcage[6] = {FORCAGE_BIT, FORCAGE_VERROUILLER, 0, 0, 0, 1};
    SArgsChargeur scrute = libs.Args(PROGLOAD_CMD_SCRUTATION);
    scrute.argument = entrees;
    scrute.valeurs = valeurs.get();
    EXPECT_EQ(libs.Appeler(scrute), PROGLOAD_INTERDIT);
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_FORCAGE, forcage), PROGLOAD_INTERDIT);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    // Bit 1 of the status word follows the forcing state. It is masked out because the word
    // carries other flags, such as the run bits.
    EXPECT_EQ(libs.U16("IS163_EtatQ2") & 2, 2);
    EXPECT_EQ(libs.Appeler(scrute), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FERMER_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(libs.U16("IS163_EtatQ2") & 2, 0);
    EXPECT_EQ(libs.Appeler(scrute), PROGLOAD_INTERDIT);
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_FORCAGE, forcage), PROGLOAD_INTERDIT);
}

TEST_F(EntryTest, languages) {
    uint8_t* langues = libs.Var("IS156_Langues");
    // One byte per language: 2 is the active one, 1 is present but inactive, 0 is absent. Language
    // 1 is therefore active at the start, and index 6 holds 7, which is none of these.
    const uint8_t depart[10] = {1, 2, 0, 1, 1, 1, 7, 0, 0, 0};
    std::memcpy(langues, depart, 10);
    struct Cas {
        int32_t commande;
        uint8_t langue;
        int32_t attendu;
    };
    // Setting language 1, already active, answers NON_TRAITE instead of OK. Index 10 is the first
    // past the ten-byte table.
    const Cas cas[] = {
        {PROGLOAD_CMD_ETAT_LANGUE, 1, PROGLOAD_OK},         {PROGLOAD_CMD_ETAT_LANGUE, 0, PROGLOAD_LANGUE_INACTIVE},
        {PROGLOAD_CMD_ETAT_LANGUE, 2, PROGLOAD_LANGUE_ABSENTE}, {PROGLOAD_CMD_ETAT_LANGUE, 6, PROGLOAD_ERR_DONNEES},
        {PROGLOAD_CMD_SET_LANGUE, 1, PROGLOAD_NON_TRAITE},  {PROGLOAD_CMD_SET_LANGUE, 2, PROGLOAD_LANGUE_ABSENTE},
        {PROGLOAD_CMD_SET_LANGUE, 6, PROGLOAD_ERR_DONNEES}, {PROGLOAD_CMD_SET_LANGUE, 10, PROGLOAD_ERR_DONNEES},
    };
    for (const Cas& c : cas) {
        uint8_t arg[1] = {c.langue};
        EXPECT_EQ(libs.Commande(c.commande, arg), c.attendu) << c.commande << "/" << int(c.langue);
    }
    // None of the queries and refused changes above may have touched the table.
    EXPECT_EQ(std::memcmp(langues, depart, 10), 0);
    uint8_t arg[1] = {3};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_LANGUE, arg), PROGLOAD_OK);
    // Choosing language 3 moves the single 2: entry 1 drops from 2 to 1 and entry 3 rises from 1
    // to 2. The rest, the 7 included, stays.
    const uint8_t apres[10] = {1, 1, 0, 2, 1, 1, 7, 0, 0, 0};
    EXPECT_EQ(std::memcmp(langues, apres, 10), 0);
}

TEST_F(EntryTest, simulationStepAndSpeedRoundTrip) {
    // Byte 0 is kept and handed back as it is; the next four are the coefficient, high byte first,
    // so 12 34 56 78 becomes 0x12345678.
    uint8_t vitesse[5] = {5, 0x12, 0x34, 0x56, 0x78};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_VITESSE_SIMU, vitesse), PROGLOAD_OK);
    EXPECT_EQ(libs.U32("Coeff_Acceleration"), 0x12345678u);
    uint8_t lu[5] = {};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_GET_VITESSE_SIMU, lu), PROGLOAD_OK);
    EXPECT_EQ(std::memcmp(lu, vitesse, 5), 0);
    uint8_t pas[1] = {25};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_PAS_SIMU, pas), PROGLOAD_OK);
    // Cleared so that the 25 checked below can come only from the read command.
    pas[0] = 0;
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_GET_PAS_SIMU, pas), PROGLOAD_OK);
    EXPECT_EQ(pas[0], 25);
}

TEST_F(EntryTest, runStopKeysAndInputFlag) {
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_RUN), PROGLOAD_OK);
    EXPECT_EQ(libs.U16("IS163_EtatQ2") & 0x0201, 0x0201);
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_ETAT), PROGLOAD_RUN);
    // An output is switched on by hand, so the zero read after STOP proves that stopping clears
    // the outputs.
    libs.Var("IS143_Out_1_8")[0] = 0xFF;
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_STOP), PROGLOAD_OK);
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_ETAT), PROGLOAD_STOP);
    EXPECT_EQ(libs.Var("IS143_Out_1_8")[0], 0);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_RUN_V2), PROGLOAD_OK);
    // 0x0221 asks for bit 5 besides bits 0 and 9, which were already checked after the plain run
    // command.
    EXPECT_EQ(libs.U16("IS163_EtatQ2") & 0x0221, 0x0221);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_STOP), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_RUN_V3), PROGLOAD_OK);
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_ETAT), PROGLOAD_RUN);
    uint8_t touche[1] = {0x02};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_TOUCHE, touche), PROGLOAD_OK);
    EXPECT_EQ(libs.Var("IS147_ToucheSim")[0], 0x02);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_DEBUT_SAISIE), PROGLOAD_OK);
    EXPECT_EQ(libs.U32("FlagSaisieQuarn"), 1u);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FIN_SAISIE), PROGLOAD_OK);
    EXPECT_EQ(libs.U32("FlagSaisieQuarn"), 0u);
}

TEST_F(EntryTest, screenBlinksInRunAndHoldsInStop) {
    auto image = ImageVide();
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
    a.image = image.get();
    ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_RUN_V3), PROGLOAD_OK);
    SEcranModule ecran{};
    SArgsChargeur e = libs.Args(PROGLOAD_CMD_ECRAN);
    e.ecran = &ecran;
    std::vector<int> vus;
    // Each screen read moves the blink value one step, so six reads go twice round the cycle of
    // three and show that it wraps.
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(libs.Appeler(e), PROGLOAD_OK);
        vus.push_back(ecran.clignotement);
    }
    EXPECT_EQ(vus, (std::vector<int>{18, 36, 9, 18, 36, 9}));
    EXPECT_EQ(std::memcmp(ecran.texte, libs.Var("IS144_Ecran"), 72), 0);
    EXPECT_EQ(ecran.icones, libs.U32("IS144_Icone"));
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_STOP), PROGLOAD_OK);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(libs.Appeler(e), PROGLOAD_OK);
        // The last running read gave 9, so one more step would give 18; a steady 9 shows that STOP
        // halts the cycle.
        EXPECT_EQ(ecran.clignotement, 9);
    }
}

} // namespace
} // namespace progload::test
