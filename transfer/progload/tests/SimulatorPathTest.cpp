// The simulator path end to end with a hand-written image: the program write,
// monitoring passes, forcing, parameters, the clock, and bad input that must
// leave the simulated module as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Bibliotheques.h"
#include "abi/DescModule.h"
#include "ImageBuilder.h"

namespace progload::test {
namespace {

class SimulatorPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(libs.entree, nullptr);
        uint8_t vitesse[5] = {1, 0, 0, 0, 1};
        ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_VITESSE_SIMU, vitesse), PROGLOAD_OK);
    }

    int32_t Ecrire(SImageProgramme& image) {
        SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
        a.image = &image;
        return libs.Appeler(a);
    }

    uint8_t Passe(uint8_t entrees) { return libs.Passe(valeurs.get(), entrees); }

    std::vector<uint8_t> Copie(const char* nom, size_t n) const {
        const uint8_t* p = libs.Var(nom);
        return std::vector<uint8_t>(p, p + n);
    }

    Bibliotheques libs;
    std::unique_ptr<SValeursCible> valeurs = std::make_unique<SValeursCible>();
};

TEST_F(SimulatorPathTest, writeEncodesTheImageAndColdStarts) {
    auto image = ImageEntreeNonSortie();
    image->entete.octets230[0] = 0;
    image->entete.octets194[6] = 0x5C; // header byte 200
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    EXPECT_EQ(image->entete.marqueProgramme, 0x55);
    // {35, 1, bit 0, parameter 0}: code, block number (2 bytes), bit number (2),
    // simulated parameter address (4), then the next code.
    const std::vector<uint8_t> debut = {35, 1, 0, 0, 0, 0, 0, 3, 0, 23};
    EXPECT_EQ(Copie("IS160_ProgNormal", debut.size()), debut);
    EXPECT_EQ(libs.Var("IS166_InitNormal")[0], 0);
    EXPECT_EQ(libs.Var("IS162_ParamNormal")[0], 1);
    EXPECT_EQ(libs.Var("IS162_ParamNormal")[1], 1);
    EXPECT_EQ(libs.Var("IS156_TableConf2")[256], 0x55);
    EXPECT_EQ(libs.U16("IS156_TableConf2", 210), 1);
    const uint8_t* eeprom = libs.Var("IS131_Eeprom");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(eeprom), 12), "Q2-SIMU   AB");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(eeprom + 12), 8), "REF-0001");
    EXPECT_EQ(eeprom[25], 0); // the module's code announces mixed inputs, its description has none
    EXPECT_EQ(eeprom[28], 29);
    EXPECT_EQ(eeprom[29], 0x84);
    EXPECT_EQ(eeprom[58], 0x5C);
    EXPECT_EQ(eeprom[70], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(eeprom + 71), 12), std::string(12, ' '));
    // Cold started: RUN, and the program already ran once with the inputs cleared.
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_ETAT), PROGLOAD_RUN);
    EXPECT_EQ(libs.Var("IS143_Out_1_8")[0], 1);
}

// The mixed inputs written for the front panel: those the module's code
// announces, at most those its description gives as analogue.
TEST_F(SimulatorPathTest, mixedInputsFollowTheCodeAndTheDescription) {
    struct Cas {
        uint8_t code;
        int groupes;
        int analogiques;
        uint8_t attendu;
    } cas[] = {
        {18, 6, 0, 0},   // six discrete inputs
        {0x84, 12, 4, 4},
        {0x84, 12, 2, 2},
        {0x8D, 20, 6, 6},
        {19, 8, 2, 0},   // a code that announces none
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.code));
        SDescModule& d = libs.Description();
        d.code = c.code;
        d.nbGroupesEntrees = static_cast<uint8_t>(c.groupes);
        for (int g = 0; g < DESC_NB_GROUPES_ES; ++g) {
            SDescGroupeES& groupe = d.entrees[g];
            std::memset(&groupe, 0, sizeof groupe);
            groupe.nbValeurs = 1;
            std::strcpy(groupe.valeurs[0], "TOR");
            if (g >= c.groupes - c.analogiques) {
                groupe.nbValeurs = 2;
                std::strcpy(groupe.valeurs[1], "S16");
            }
        }
        auto image = ImageEntreeNonSortie();
        ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
        EXPECT_EQ(libs.Var("IS131_Eeprom")[25], c.attendu);
    }
}

TEST_F(SimulatorPathTest, monitoringPassesFollowTheProgram) {
    auto image = ImageEntreeNonSortie();
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    const uint16_t ms = libs.U16("milliseconde");
    EXPECT_EQ(Passe(0x01), 0x00);
    EXPECT_EQ(valeurs->bits[0], 1u);
    EXPECT_EQ(valeurs->bits[1], 0u);
    EXPECT_EQ(valeurs->bitsValides[0], 1);
    EXPECT_EQ(valeurs->bitsValides[1], 1);
    EXPECT_EQ(valeurs->bitsValides[2], 0);
    EXPECT_EQ(valeurs->params[0], 1u);
    EXPECT_EQ(valeurs->paramsValides[1], 1);
    EXPECT_EQ(Passe(0x00), 0x01);
    EXPECT_EQ(valeurs->bits[1], 1u);
    EXPECT_EQ(static_cast<uint16_t>(libs.U16("milliseconde") - ms), 20);
}

TEST_F(SimulatorPathTest, latchedForcingShowsInTheNextPassAndCloseReleasesIt) {
    auto image = ImageEntreeNonSortie();
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00), 0x01);
    // Force the NOT's output (bit 1) to 0: Q1 follows it although I1 is off.
    uint8_t forcage[6] = {FORCAGE_BIT, FORCAGE_VERROUILLER, 0, 1, 0, 0};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FORCAGE, forcage), PROGLOAD_OK);
    EXPECT_EQ(libs.U16("NbrForcageSimu"), 1);
    EXPECT_EQ(Passe(0x00), 0x00);
    EXPECT_EQ(valeurs->bits[1], 0u);
    EXPECT_EQ(Passe(0x00), 0x00);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FERMER_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(libs.U16("NbrForcageSimu"), 0);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00), 0x01);
    // A momentary forcing holds for one pass only.
    forcage[1] = FORCAGE_FUGITIF;
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FORCAGE, forcage), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00), 0x00);
    EXPECT_EQ(Passe(0x00), 0x01);
    // Releasing what is not forced.
    forcage[1] = FORCAGE_LIBERER;
    EXPECT_EQ(libs.Commande(PROGLOAD_CMD_FORCAGE, forcage), PROGLOAD_FORCAGE_INTROUVABLE);
}

TEST_F(SimulatorPathTest, badImagesLeaveTheModuleAsItWas) {
    auto bonne = ImageEntreeNonSortie();
    ASSERT_EQ(Ecrire(*bonne), PROGLOAD_OK);
    const auto prog = Copie("IS160_ProgNormal", 8192);
    const auto params = Copie("IS162_ParamNormal", 8192);
    const auto conf = Copie("IS156_TableConf2", 258);
    struct Cas {
        const char* quoi;
        void (*abimer)(SImageProgramme&);
        int32_t attendu;
    };
    const Cas cas[] = {
        {"operand beyond its area", [](SImageProgramme& i) { i.zone2[6] = 512; }, PROGLOAD_ERR_DONNEES},
        {"unknown type in the initial area", [](SImageProgramme& i) { Mots(i.zone1, 0, {250, 1}); },
         PROGLOAD_METIER_SANS_SLOT},
        {"unknown built-in type", [](SImageProgramme& i) { Mots(i.zone1, 0, {100, 1}); }, PROGLOAD_ERR_DONNEES},
        {"no end mark", [](SImageProgramme& i) { std::fill(std::begin(i.zone2), std::end(i.zone2), 40); },
         PROGLOAD_ERR_DONNEES},
        {"parameter beyond the area", [](SImageProgramme& i) { i.params[1].identifiant = 8192; },
         PROGLOAD_ERR_DONNEES},
        {"parameter count beyond the table", [](SImageProgramme& i) { i.nbParams = 9000; }, PROGLOAD_ERR_DONNEES},
        {"parameter count with its upper half set", [](SImageProgramme& i) { i.nbParams = 0x10002; },
         PROGLOAD_ERR_DONNEES},
        {"missing extension", [](SImageProgramme& i) { i.entete.octets230[0] = 200; }, PROGLOAD_ERR_EXTENSION},
    };
    for (const Cas& c : cas) {
        auto image = ImageEntreeNonSortie();
        image->zone2[3] = 2; // a change that would show if anything were written
        c.abimer(*image);
        EXPECT_EQ(Ecrire(*image), c.attendu) << c.quoi;
        EXPECT_EQ(image->entete.marqueProgramme, 0) << c.quoi;
        EXPECT_EQ(Copie("IS160_ProgNormal", 8192), prog) << c.quoi;
        EXPECT_EQ(Copie("IS162_ParamNormal", 8192), params) << c.quoi;
        EXPECT_EQ(Copie("IS156_TableConf2", 258), conf) << c.quoi;
    }
}

// The compact program in the shared variables is read back by commands 13
// and 15: what does not decode is refused, monitoring stays closed and the
// caller's value table is left alone.
TEST_F(SimulatorPathTest, aProgramAreaThatDoesNotDecodeKeepsMonitoringClosed) {
    auto image = ImageEntreeNonSortie();
    struct Cas {
        const char* quoi;
        size_t octet;
        uint8_t valeur;
        int32_t attendu;
    };
    const Cas cas[] = {
        {"unknown function code", 0, 100, PROGLOAD_ERR_DONNEES},
        {"business code past the slots", 0, 0xFF, PROGLOAD_METIER_SANS_SLOT},
        {"bit output beyond its area", 4, 0x7F, PROGLOAD_ERR_DONNEES},
        {"parameter reference outside the parameter area", 8, 0x7F, PROGLOAD_ERR_DONNEES},
    };
    for (const Cas& c : cas) {
        ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
        ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
        libs.Var("IS160_ProgNormal")[c.octet] = c.valeur;
        EXPECT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), c.attendu) << c.quoi;
        uint8_t entrees[15] = {};
        SArgsChargeur scrute = libs.Args(PROGLOAD_CMD_SCRUTATION);
        scrute.argument = entrees;
        scrute.valeurs = valeurs.get();
        EXPECT_EQ(libs.Appeler(scrute), PROGLOAD_INTERDIT) << c.quoi;
        std::memset(valeurs.get(), 0xA5, sizeof *valeurs);
        SArgsChargeur l = libs.Args(PROGLOAD_CMD_LIRE_PARAMETRES);
        l.valeurs = valeurs.get();
        EXPECT_EQ(libs.Appeler(l), c.attendu) << c.quoi;
        EXPECT_EQ(valeurs->paramsValides[0], 0xA5) << c.quoi;
    }
}

TEST_F(SimulatorPathTest, parameterChangesAndReads) {
    auto image = ImageEntreeNonSortie();
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    auto modifs = std::make_unique<SListeVariables>();
    modifs->nombre = 1;
    modifs->entrees[0] = {7, 1, 0, 2}; // the output block drives Q2 now
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PARAMETRES);
    a.modifications = modifs.get();
    ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00) & 0x02, 0x02);

    SArgsChargeur l = libs.Args(PROGLOAD_CMD_LIRE_PARAMETRES);
    l.valeurs = valeurs.get();
    ASSERT_EQ(libs.Appeler(l), PROGLOAD_OK);
    EXPECT_EQ(valeurs->params[1], 2u);
    EXPECT_EQ(valeurs->paramsValides[1], 1);
    EXPECT_EQ(valeurs->paramsValides[2], 0);

    // A list with one entry out of range is refused whole.
    const auto avant = Copie("IS162_ParamNormal", 8192);
    modifs->nombre = 2;
    modifs->entrees[0] = {7, 0, 0, 5};
    modifs->entrees[1] = {9, 8190, 0, 1};
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_DONNEES);
    modifs->nombre = 9000;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_DONNEES);
    EXPECT_EQ(Copie("IS162_ParamNormal", 8192), avant);
}

// What the module's own keys changed since the write is read back: the
// areas as the module holds them, the header bytes it keeps, and the
// caller's other header bytes left alone.
TEST_F(SimulatorPathTest, readingBackGivesTheProgramAsTheModuleHoldsItNow) {
    auto image = ImageEntreeNonSortie();
    image->entete.nbPeriodesBase = 3;
    image->entete.formatDate = 2;
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    // The output block drives Q2 now, as a parameter screen of the panel
    // leaves it.
    libs.Var("IS162_ParamNormal")[1] = 2;

    auto lue = std::make_unique<SImageProgramme>();
    std::memset(lue.get(), 0xEE, sizeof *lue);
    std::memcpy(lue->entete.chemin, "GARDE", 6);
    uint8_t copie[128] = {};
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_LIRE_PROGRAMME);
    a.image = lue.get();
    a.copieEntete = copie;
    ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(std::memcmp(lue->zone2, image->zone2, sizeof lue->zone2), 0);
    EXPECT_EQ(std::memcmp(lue->zone1, image->zone1, sizeof lue->zone1), 0);
    ASSERT_EQ(lue->nbParams, image->nbParams);
    EXPECT_EQ(lue->params[0].valeur, 1u);
    EXPECT_EQ(lue->params[1].valeur, 2u);
    EXPECT_EQ(lue->params[2].valeur, 0u) << "nothing of the caller's block stays past the program's";
    EXPECT_EQ(lue->entete.nbPeriodesBase, 3);
    EXPECT_EQ(lue->entete.formatDate, 2);
    EXPECT_EQ(lue->entete.marqueProgramme, IMAGE_MARQUE_PROGRAMME);
    EXPECT_STREQ(lue->entete.chemin, "GARDE");
    EXPECT_EQ(std::memcmp(copie, &lue->entete, sizeof copie), 0);

    // Without an image, or with no program in the module.
    a.image = nullptr;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_DONNEES);
    a.image = lue.get();
    libs.Var("IS156_TableConf2")[256] = 0;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_SANS_PROGRAMME);
    // A program area that does not decode is refused.
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    libs.Var("IS160_ProgNormal")[0] = 100;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_ERR_DONNEES);
}

TEST_F(SimulatorPathTest, clockChangesToSummerTimeInSimulatedTime) {
    auto image = ImageVide();
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    uint8_t pas[1] = {250};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_PAS_SIMU, pas), PROGLOAD_OK);
    // Sunday 29 March 2026 01:59:50, the last Sunday of March.
    SHorlogeModule h{{50, 59, 1, 6, 29, 3, 26}, {}, 0};
    SArgsChargeur ecrire = libs.Args(PROGLOAD_CMD_ECRIRE_HORLOGE);
    ecrire.horloge = &h;
    ASSERT_EQ(libs.Appeler(ecrire), PROGLOAD_OK);
    for (int k = 0; k < 60; ++k) // 60 steps of 250 ms
        Passe(0);
    SHorlogeModule lu{};
    SArgsChargeur lire = libs.Args(PROGLOAD_CMD_LIRE_HORLOGE);
    lire.horloge = &lu;
    ASSERT_EQ(libs.Appeler(lire), PROGLOAD_OK);
    EXPECT_EQ(lu.horloge[2], 3) << "hour";
    EXPECT_EQ(lu.horloge[1], 0) << "minute";
    EXPECT_EQ(lu.horloge[0], 5) << "second";
    EXPECT_EQ(lu.horloge[3], 6);
    EXPECT_EQ(lu.horloge[4], 29);
    EXPECT_EQ(lu.horloge[5], 3);
    EXPECT_EQ(lu.horloge[6], 26);
    const uint8_t regle[6] = {0x3C, 0x01, 0x03, 0x05, 0x0A, 0x05};
    EXPECT_EQ(std::memcmp(lu.heureEte, regle, 6), 0);

    // The summer-time rule and the drift go to their own variables.
    SHorlogeModule r{{}, {30, 1, 4, 1, 9, 2}, 7};
    SArgsChargeur ete = libs.Args(PROGLOAD_CMD_ECRIRE_HEURE_ETE);
    ete.horloge = &r;
    ASSERT_EQ(libs.Appeler(ete), PROGLOAD_OK);
    ete.commande = PROGLOAD_CMD_ECRIRE_DERIVE;
    ASSERT_EQ(libs.Appeler(ete), PROGLOAD_OK);
    ASSERT_EQ(libs.Appeler(lire), PROGLOAD_OK);
    EXPECT_EQ(std::memcmp(lu.heureEte, r.heureEte, 6), 0);
    EXPECT_EQ(lu.derive, 7);
}

TEST_F(SimulatorPathTest, businessFunctionsFillTheSlotsWithinTheirRoom) {
    std::vector<uint8_t> table(4 + 9 * TABLE_METIER_TAILLE_ENTREE, 0);
    uint8_t* entree = table.data() + 4;
    entree[0] = 0x2C; // type id 300
    entree[1] = 0x01;
    const uint32_t cellule = kSimBaseSlotEntries;
    std::memcpy(entree + 7940, &cellule, 4);
    entree[7686] = 0xA1;
    entree[7689] = 0xB2;
    entree[7888] = 0xC3;
    SArgsChargeur a = libs.Args(PROGLOAD_CMD_CHARGER_METIERS);
    a.tableMetiers = table.data();
    table[0] = 1;
    ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
    EXPECT_EQ(libs.U16("IS184_Metier"), 300);
    EXPECT_EQ(libs.U32("IS184_Slot"), kSimBaseSlotEntries);
    EXPECT_EQ(libs.Var("IS184_Slot")[4], 0xA1);
    EXPECT_EQ(libs.Var("IS184_Slot")[7], 0xB2);
    EXPECT_EQ(libs.Var("IS184_Slot")[206], 0xC3);
    // More functions than the simulated module has slots: nothing is written.
    const auto slots = Copie("IS184_Slot", 2080);
    table[0] = 9;
    EXPECT_EQ(libs.Appeler(a), PROGLOAD_METIERS_NE_TIENNENT_PAS);
    EXPECT_EQ(libs.U16("IS184_Metier"), 300);
    EXPECT_EQ(Copie("IS184_Slot", 2080), slots);
}

TEST_F(SimulatorPathTest, aPausedSimulationStillAnswersWithItsValues) {
    auto image = ImageEntreeNonSortie();
    ASSERT_EQ(Ecrire(*image), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00), 0x01);
    uint8_t vitesse[5] = {1, 0, 0, 0, 0};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_VITESSE_SIMU, vitesse), PROGLOAD_OK);
    const uint16_t ms = libs.U16("milliseconde");
    // The program does not run: the output keeps its state whatever the input.
    EXPECT_EQ(Passe(0x01), 0x01);
    EXPECT_EQ(valeurs->bits[0], 0u);
    EXPECT_EQ(valeurs->bitsValides[0], 1);
    EXPECT_EQ(libs.U16("milliseconde"), ms);
}

} // namespace
} // namespace progload::test
