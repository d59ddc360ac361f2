// End to end with the real libraries: a program built with the model builder,
// compiled by progbuild, checked through the codec, written to the FBD
// simulator and run by monitoring passes, directly and through LIVEWATCH.
#include <gtest/gtest.h>

#include <cstring>

#include "Bibliotheques.h"
#include "BlocsIntegres.h"
#include "Codec.h"
#include "ModelBuilder.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"

namespace progload::test {
namespace {

using modelbuilder::ModelBuilder;

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(libs.entree, nullptr);
        ASSERT_NE(libs.progbuild, nullptr) << "progbuild.so is not built";
        ASSERT_NE(libs.surveillance, nullptr) << "livewatch.so is not built";
        m_defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(libs.logicdefs, LOGICDEFS_NOM_MODELE_LOGIQUE));
        m_compiler = reinterpret_cast<ProgBuildFn>(dlsym(libs.progbuild, PROGBUILD_NOM_ENTREE));
        ASSERT_TRUE(m_defs && m_compiler);
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(libs.logicdefs, LOGICDEFS_NOM_MODELE_Q2));
        auto module = std::make_unique<SDescModule>();
        modelbuilder::DescribeSmallModule(*module, kModule);
        const uint8_t code = kModule;
        q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
        ASSERT_EQ(q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get()), 0u);
        Vitesse(1);
    }

    // Cycles of 10 ms per monitoring pass.
    void Vitesse(uint8_t cycles) {
        uint8_t v[5] = {1, 0, 0, 0, cycles};
        ASSERT_EQ(libs.Commande(PROGLOAD_CMD_SET_VITESSE_SIMU, v), PROGLOAD_OK);
    }

    int Bloc(ModelBuilder& mb, uint16_t type, uint16_t numero) { return AjouterBloc(m_defs, mb, type, numero); }
    int Entree(ModelBuilder& mb, uint16_t numero, uint32_t n) {
        const int s = Bloc(mb, T_IN_TOR, numero);
        mb.SetParam(s, 0, n);
        return s;
    }
    int Sortie(ModelBuilder& mb, uint16_t numero, uint32_t n) {
        const int s = Bloc(mb, T_OUT_TOR, numero);
        mb.SetParam(s, 0, n);
        return s;
    }

    // Compiles, checks the codec's round trip on both areas, writes the
    // program and opens monitoring.
    void Demarrer(ModelBuilder& mb) {
        image = std::make_unique<SImageProgramme>();
        std::memset(image.get(), 0, sizeof *image);
        mb.Model().entete.nbPeriodesBase = 1;
        SRapportRessources rapport{};
        const uint16_t module = kModule;
        const int32_t r = m_compiler(PROGBUILD_CMD_FBD, nullptr, &mb.Model(), &module, nullptr, nullptr, 0,
                                     image.get(), &rapport, nullptr, libs.logicdefs);
        ASSERT_TRUE(r == PROGBUILD_OK || (r >= 70 && r <= 79)) << "compiler: " << r;
        AllerRetour();
        SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
        a.image = image.get();
        ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK);
        ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    }

    void AllerRetour() {
        SCarteMemoire carte;
        std::memcpy(&carte, libs.Var("CiblePC"), sizeof carte);
        STableMetier metiers;
        metiers.nbSlots = 8;
        DefinitionsLogicDefs defs(m_defs);
        struct Zone {
            const uint32_t* mots;
            size_t nb;
        };
        for (const Zone z : {Zone{image->zone2, IMAGE_MOTS_ZONE2}, Zone{image->zone1, IMAGE_MOTS_ZONE1}}) {
            std::vector<uint8_t> octets(16384);
            size_t n = 0;
            ASSERT_EQ(CoderProgramme(z.mots, z.nb, octets.data(), octets.size(), n, metiers, carte, defs), 0);
            std::vector<uint32_t> retour(z.nb, 0xFFFFFFFF);
            ASSERT_EQ(DecoderProgramme(octets.data(), n, retour.data(), retour.size(), metiers, carte, defs), 0);
            size_t fin = 0;
            while (retour[fin] != 0)
                ++fin;
            EXPECT_TRUE(std::equal(retour.begin(), retour.begin() + static_cast<long>(fin) + 1, z.mots));
        }
    }

    uint8_t Passe(uint8_t entrees) { return libs.Passe(valeurs.get(), entrees); }

    // Supervises one block, at its table position, with one live item.
    void Superviser(int position, SItemSupervise<SValeurSupervisee>& vivant) {
        supervise.nbVivants = 1;
        supervise.vivants = &vivant;
        blocs[position] = &supervise;
    }

    int32_t Surveiller(int32_t commande, uint8_t* arg, SEcranSupervision* ecran = nullptr) {
        return libs.surveillance(PROGLOAD_CIBLE_SIMU_FBD, commande, nullptr, blocs, ecran, valeurs.get(), nullptr,
                                 &libs.Description(), arg, libs.logicdefs, libs.blockplay, nullptr, libs.progload,
                                 nullptr);
    }

    static constexpr uint16_t kModule = 1;
    Bibliotheques libs;
    LogicDefsModeleLogiqueFn m_defs = nullptr;
    ProgBuildFn m_compiler = nullptr;
    std::unique_ptr<SImageProgramme> image;
    std::unique_ptr<SValeursCible> valeurs = std::make_unique<SValeursCible>();
    SBlocSupervise supervise;
    SBlocSupervise* blocs[LIVEWATCH_NB_BLOCS] = {};
};

TEST_F(EndToEndTest, discreteInputThroughNotToAnOutput) {
    ModelBuilder mb;
    const int in = Entree(mb, 1, 1);
    const int non = Bloc(mb, T_NOT, 2);
    const int out = Sortie(mb, 3, 1);
    mb.Link(in, 0, non, 0);
    mb.Link(non, 0, out, 0);
    ASSERT_NO_FATAL_FAILURE(Demarrer(mb));
    const uint16_t bitEntree = mb.OutputLink(in, 0).identifiant;
    const uint16_t bitNon = mb.OutputLink(non, 0).identifiant;
    EXPECT_EQ(Passe(0x01), 0x00);
    EXPECT_EQ(valeurs->bits[bitEntree], 1u);
    EXPECT_EQ(valeurs->bits[bitNon], 0u);
    EXPECT_EQ(valeurs->bitsValides[bitNon], 1);
    EXPECT_EQ(valeurs->params[mb.ParamLink(in, 0).identifiant], 1u);
    EXPECT_EQ(Passe(0x00), 0x01);
    EXPECT_EQ(valeurs->bits[bitNon], 1u);

    // The same rounds through the monitoring library: the NOT's output item.
    SValeurSupervisee sortieNon{bitNon, 0, 1, ETAT_ITEM_INCHANGE};
    SItemSupervise<SValeurSupervisee> vivant{2, &sortieNon};
    Superviser(non, vivant);
    for (const uint8_t entree : {0x01, 0x00}) {
        uint8_t arg[15] = {entree};
        ASSERT_EQ(Surveiller(LIVEWATCH_CMD_SCRUTATION, arg), LIVEWATCH_OK);
        EXPECT_EQ(arg[0], entree ^ 1);
        EXPECT_EQ(sortieNon.valeur, uint32_t(entree ^ 1));
        EXPECT_EQ(sortieNon.etat, ETAT_ITEM_CHANGE);
    }

    // Forcing the NOT's output shows in the next pass; closing releases it.
    uint8_t forcage[6] = {FORCAGE_BIT, FORCAGE_VERROUILLER, 0, static_cast<uint8_t>(bitNon), 0, 0};
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FORCAGE, forcage), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00), 0x00);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_FERMER_FORCAGE), PROGLOAD_OK);
    ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK);
    EXPECT_EQ(Passe(0x00), 0x01);
}

TEST_F(EndToEndTest, delayCountsInSimulatedTime) {
    ModelBuilder mb;
    const int in = Entree(mb, 1, 1);
    const int tempo = Bloc(mb, T_DELAY, 2);
    const int out = Sortie(mb, 3, 1);
    mb.SetOperand(tempo, 0, 10); // on delay 1.0 s
    mb.SetOperand(tempo, 1, 0);
    mb.Link(in, 0, tempo, 0);
    mb.Link(tempo, 0, out, 0);
    ASSERT_NO_FATAL_FAILURE(Demarrer(mb));
    Vitesse(10); // 100 ms per pass
    const uint16_t courant = mb.OutputLink(tempo, 1).identifiant;
    int premier = -1;
    for (int k = 1; k <= 20 && premier < 0; ++k)
        if (Passe(0x01) & 1)
            premier = k;
    // Ten tenths after the input went on, within one pass.
    EXPECT_GE(premier, 10);
    EXPECT_LE(premier, 11);
    EXPECT_EQ(valeurs->motsValides[courant], 1);
    EXPECT_EQ(valeurs->mots[courant], 10u);
    EXPECT_EQ(Passe(0x00) & 1, 0); // no off delay

    // Through the monitoring library: the elapsed time climbs pass by pass
    // while the input stays on, and the output follows at the delay.
    SValeurSupervisee ecoule{courant, 0, 0, ETAT_ITEM_INCHANGE};
    SItemSupervise<SValeurSupervisee> vivant{5, &ecoule};
    Superviser(tempo, vivant);
    uint8_t arg[15] = {};
    ASSERT_EQ(Surveiller(LIVEWATCH_CMD_SCRUTATION, arg), LIVEWATCH_OK);
    EXPECT_EQ(ecoule.valeur, 0u);
    uint32_t avant = 0;
    int allume = -1;
    for (int k = 1; k <= 12 && allume < 0; ++k) {
        arg[0] = 0x01;
        ASSERT_EQ(Surveiller(LIVEWATCH_CMD_SCRUTATION, arg), LIVEWATCH_OK);
        EXPECT_GE(ecoule.valeur, avant) << k;
        avant = ecoule.valeur;
        if (arg[0] & 1)
            allume = k;
    }
    EXPECT_GE(allume, 10);
    EXPECT_LE(allume, 11);
    EXPECT_EQ(ecoule.valeur, 10u);
}

TEST_F(EndToEndTest, counterReachesItsPreset) {
    ModelBuilder mb;
    const int in = Entree(mb, 1, 1);
    const int compteur = Bloc(mb, T_COUNTER, 2);
    const int out = Sortie(mb, 3, 1);
    mb.SetOperand(compteur, 0, 3);
    mb.Link(in, 0, compteur, 0);
    mb.Link(compteur, 0, out, 0);
    ASSERT_NO_FATAL_FAILURE(Demarrer(mb));
    const uint16_t valeur = mb.OutputLink(compteur, 1).identifiant;
    for (int impulsion = 1; impulsion <= 3; ++impulsion) {
        EXPECT_EQ(Passe(0x00) & 1, 0) << impulsion;
        const uint8_t q = Passe(0x01);
        EXPECT_EQ(valeurs->mots[valeur], uint32_t(impulsion));
        EXPECT_EQ(q & 1, impulsion == 3 ? 1 : 0) << impulsion;
    }
    EXPECT_EQ(valeurs->params[mb.OperandLink(compteur, 0).identifiant], 3u);

    // The same pass through the monitoring library: the count and the preset.
    SValeurSupervisee vivant{valeur, 0, 0, ETAT_ITEM_INCHANGE};
    SValeurSupervisee preset{mb.OperandLink(compteur, 0).identifiant, 0, 0, ETAT_ITEM_INCHANGE};
    SItemSupervise<SValeurSupervisee> itemVivant{5, &vivant};
    SItemSupervise<SValeurSupervisee> itemPreset{5, &preset};
    Superviser(compteur, itemVivant);
    supervise.nbParams = 1;
    supervise.params = &itemPreset;
    uint8_t arg[15] = {0};
    ASSERT_EQ(Surveiller(LIVEWATCH_CMD_SCRUTATION, arg), LIVEWATCH_OK);
    EXPECT_EQ(vivant.valeur, 3u);
    EXPECT_EQ(vivant.etat, ETAT_ITEM_CHANGE);
    EXPECT_EQ(preset.valeur, 3u);
    EXPECT_EQ(preset.etat, ETAT_ITEM_CHANGE);

    // A preset changed on the block goes to the parameter area.
    preset.valeur = 5;
    preset.etat = ETAT_ITEM_CHANGE;
    ASSERT_EQ(Surveiller(LIVEWATCH_CMD_ENVOYER_PARAMETRES, arg), LIVEWATCH_OK);
    arg[0] = 1;
    ASSERT_EQ(Surveiller(LIVEWATCH_CMD_SCRUTATION, arg), LIVEWATCH_OK);
    EXPECT_EQ(vivant.valeur, 4u);
    EXPECT_EQ(arg[0] & 1, 0); // 4 is below the new preset
}

TEST_F(EndToEndTest, chartOfTwoSteps) {
    ModelBuilder mb;
    const int t1 = Entree(mb, 1, 1);
    const int t2 = Entree(mb, 2, 2);
    const int e1 = Bloc(mb, T_STEP_INIT, 3);
    const int e2 = Bloc(mb, T_STEP, 4);
    const int q1 = Sortie(mb, 5, 1);
    const int q2 = Sortie(mb, 6, 2);
    mb.Link(t1, 0, e1, 0);
    mb.Link(t2, 0, e2, 0);
    mb.Link(e1, 1, e2, 1);
    mb.Link(e2, 1, e1, 1);
    mb.Link(e1, 0, q1, 0);
    mb.Link(e2, 0, q2, 0);
    ASSERT_NO_FATAL_FAILURE(Demarrer(mb));
    EXPECT_EQ(Passe(0x00) & 3, 1);
    uint8_t q = 0;
    for (int k = 0; k < 3; ++k)
        q = Passe(0x01);
    EXPECT_EQ(q & 3, 2);
    for (int k = 0; k < 3; ++k)
        q = Passe(0x02);
    EXPECT_EQ(q & 3, 1);

    // Through the monitoring library: the step's output as a live bit.
    SValeurSupervisee etape{mb.OutputLink(e2, 0).identifiant, 0, 0, ETAT_ITEM_INCHANGE};
    SItemSupervise<SValeurSupervisee> vivant{2, &etape};
    Superviser(e2, vivant);
    uint8_t arg[15] = {};
    for (int k = 0; k < 3; ++k) {
        arg[0] = 0x01; // the buffer comes back with the outputs
        ASSERT_EQ(Surveiller(LIVEWATCH_CMD_SCRUTATION, arg), LIVEWATCH_OK);
    }
    EXPECT_EQ(etape.valeur, 1u);
    EXPECT_EQ(arg[0] & 3, 2);
    SEcranSupervision ecran{};
    ASSERT_EQ(Surveiller(LIVEWATCH_CMD_ECRAN, arg, &ecran), LIVEWATCH_OK);
    EXPECT_EQ(ecran.change, 3u);
    EXPECT_EQ(std::memcmp(ecran.ecran.texte, libs.Var("IS144_Ecran"), 72), 0);
}

// Every built-in FBD type, coded by the loader from its definition, takes the
// operand length the simulator walks by: a block of the type ahead of a
// DI -> NOT -> Q chain must leave the chain running.
TEST_F(EndToEndTest, everyBuiltInTypeKeepsTheFunctionListInStep) {
    std::vector<int> horsPas;
    std::vector<int> sansDefinition;
    for (uint16_t type = 1; type <= 86; ++type) {
        // The firmware runs no code for these and the compiler never produces them.
        if (type == 71 || type == 72 || (type >= 75 && type <= 78))
            continue;
        auto def = std::make_unique<SDefFonction>();
        if (m_defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def.get()) != 0) {
            sansDefinition.push_back(type);
            continue;
        }
        auto image = std::make_unique<SImageProgramme>();
        std::memset(image.get(), 0, sizeof *image);
        image->entete.nbPeriodesBase = 1;
        const auto codec = ExtraireDefinition(*def);
        ASSERT_NE(codec, nullptr) << type;
        uint32_t at = 0;
        image->zone2[at++] = type;
        image->zone2[at++] = 1;
        at += codec->MotsEnregistrement() - 2; // every operand at offset 0, raw values 0
        for (uint32_t w : {35u, 2u, 500u, 0u, 23u, 3u, 500u, 501u, 38u, 4u, 501u, 1u})
            image->zone2[at++] = w;
        image->nbParams = 2;
        image->params[0] = {7, 0, 1};
        image->params[1] = {7, 1, 1};
        // A cold start keeps a fatal error of the previous program: start clean.
        libs.Var("IS175_Erreur")[0] = 0;
        SArgsChargeur a = libs.Args(PROGLOAD_CMD_ECRIRE_PROGRAMME);
        a.image = image.get();
        ASSERT_EQ(libs.Appeler(a), PROGLOAD_OK) << type;
        ASSERT_EQ(libs.Commande(PROGLOAD_CMD_OUVRIR_FORCAGE), PROGLOAD_OK) << type;
        const bool suit = (Passe(0x01) & 1) == 0 && (Passe(0x00) & 1) == 1 && (Passe(0x01) & 1) == 0;
        if (!suit || libs.Var("IS175_Erreur")[0] != 0)
            horsPas.push_back(type);
    }
    EXPECT_TRUE(horsPas.empty()) << ::testing::PrintToString(horsPas);
    // The built-in catalogue has a record for every FBD type but 65 and 66:
    // every other type went through the loader.
    EXPECT_EQ(sansDefinition, (std::vector<int>{65, 66}));
}

} // namespace
} // namespace progload::test
