// A compiled program written to the fake module, read back and compared;
// the transfer permission, the password rules, and writes that the line
// interrupts.
#include <cstring>

#include "BlocsIntegres.h"
#include "ModelBuilder.h"
#include "ModulePathFixture.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"

namespace progload::test {
namespace {

using modelbuilder::ModelBuilder;
using testsupport::Fault;
namespace page = testsupport::page;

class ModulePathProgramTest : public ModulePathTest {
protected:
    void SetUp() override {
        ASSERT_NE(libs.progbuild, nullptr) << "progbuild.so is not built";
        ASSERT_NE(serie, nullptr);
        m_defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(libs.logicdefs, LOGICDEFS_NOM_MODELE_LOGIQUE));
        ASSERT_NE(m_defs, nullptr);
        TenirPort(true);
    }

    int Bloc(ModelBuilder& mb, uint16_t type, uint16_t numero) { return AjouterBloc(m_defs, mb, type, numero); }

    // I1 through NOT to Q1, and a counter of I2's pulses with a preset of 3 driving Q2.
    std::unique_ptr<SImageProgramme> Compiler() {
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(libs.logicdefs, LOGICDEFS_NOM_MODELE_Q2));
        const uint8_t code = kModuleCode;
        q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
        EXPECT_EQ(q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, desc.get()), 0u);
        ModelBuilder mb;
        const int i1 = Bloc(mb, T_IN_TOR, 1);
        const int non = Bloc(mb, T_NOT, 2);
        const int q1 = Bloc(mb, T_OUT_TOR, 3);
        const int i2 = Bloc(mb, T_IN_TOR, 4);
        const int compteur = Bloc(mb, T_COUNTER, 5);
        const int q2b = Bloc(mb, T_OUT_TOR, 6);
        mb.SetParam(i1, 0, 1);
        mb.SetParam(q1, 0, 1);
        mb.SetParam(i2, 0, 2);
        mb.SetParam(q2b, 0, 2);
        mb.SetOperand(compteur, 0, 3);
        mb.Link(i1, 0, non, 0);
        mb.Link(non, 0, q1, 0);
        mb.Link(i2, 0, compteur, 0);
        mb.Link(compteur, 0, q2b, 0);
        mb.Model().entete.nbPeriodesBase = 1;
        auto image = std::make_unique<SImageProgramme>();
        std::memset(image.get(), 0, sizeof *image);
        auto compiler = reinterpret_cast<ProgBuildFn>(dlsym(libs.progbuild, PROGBUILD_NOM_ENTREE));
        SRapportRessources rapport{};
        const uint16_t module = kModuleCode;
        const int32_t r = compiler(PROGBUILD_CMD_FBD, nullptr, &mb.Model(), &module, nullptr, nullptr, 0,
                                   image.get(), &rapport, nullptr, libs.logicdefs);
        EXPECT_TRUE(r == PROGBUILD_OK || (r >= 70 && r <= 79)) << "compiler: " << r;
        m_preset = mb.OperandLink(compteur, 0).identifiant;
        std::memcpy(image->entete.chemin, "C:\\PROGRAMME.QY2", 16);
        return image;
    }

    int32_t Transfert(int32_t commande, SImageProgramme* image, uint8_t* copie = nullptr) {
        SArgsChargeur a = Args(commande);
        a.image = image;
        a.copieEntete = copie;
        return Appeler(a);
    }

    // Asks for the permission (no password) and runs a transfer.
    int32_t Autorise(int32_t commande, SImageProgramme* image) {
        EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE);
        return Transfert(commande, image);
    }

    LogicDefsModeleLogiqueFn m_defs = nullptr;
    uint16_t m_preset = 0;
};

// In both of the module's byte orders.
TEST_F(ModulePathProgramTest, writtenProgramReadsBackAndComparesEqual) {
    for (bool basEnPremier : {false, true}) {
        SCOPED_TRACE(basEnPremier);
        Decrire(basEnPremier);
        Module().ClearRequests();
        Progressions().clear();
        auto image = Compiler();
        image->entete.mot208 = 0xA1B2;
        image->entete.compteurViMot = 0x0C0D;
        image->entete.octets252[3] = 0x77;
        ASSERT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
        EXPECT_TRUE(Module().ProgramPresent());
        // Header words in the module's order, one byte lower from byte 205 on.
        EXPECT_EQ(Module().Word(page::kHeader + 207), 0xA1B2);
        EXPECT_EQ(Module().Word(page::kHeader + 227), 0x0C0D);
        EXPECT_EQ(Module().Byte(page::kHeader + 254), 0x77);
        // Progress over the three areas, rising, on the first attempt.
        ASSERT_FALSE(Progressions().empty());
        uint32_t avant = 0;
        for (const auto& p : Progressions()) {
            EXPECT_EQ(p.total, uint32_t{kParametres} + kInit + kProgramme);
            EXPECT_GT(p.fait, avant);
            EXPECT_EQ(p.essai, 1u);
            avant = p.fait;
        }
        // The last request of each program area is not counted; every row of the parameters is.
        EXPECT_EQ(Progressions().back().fait, uint32_t{kParametres} + kInit + kProgramme - 2 * 64);
        EXPECT_EQ(image->entete.marqueProgramme, 0x55);
        // Erase words first, the header page last.
        const auto mots = Module().CommandWords();
        ASSERT_GE(mots.size(), 4u);
        EXPECT_EQ(std::vector(mots.begin(), mots.begin() + 4),
                  (std::vector<std::pair<uint8_t, uint8_t>>{{5, 3}, {5, 2}, {5, 1}, {5, 5}}));
        EXPECT_EQ(Module().Requests().back().address, page::kHeader + 192);
        EXPECT_EQ(Module().Memory(page::kHeader, 16), std::vector<uint8_t>(image->entete.chemin, image->entete.chemin + 16));

        auto lu = std::make_unique<SImageProgramme>();
        std::memset(lu.get(), 0xEE, sizeof *lu);
        uint8_t copie[128] = {};
        ASSERT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE);
        ASSERT_EQ(Transfert(PROGLOAD_CMD_LIRE_PROGRAMME, lu.get(), copie), PROGLOAD_OK);
        EXPECT_EQ(std::memcmp(lu->zone2, image->zone2, sizeof lu->zone2), 0);
        EXPECT_EQ(std::memcmp(lu->zone1, image->zone1, sizeof lu->zone1), 0);
        EXPECT_EQ(lu->nbParams, image->nbParams);
        EXPECT_EQ(std::memcmp(&lu->entete, &image->entete, 205), 0);
        EXPECT_EQ(std::memcmp(&lu->entete.motDePasse, &image->entete.motDePasse, 257 - 206), 0);
        EXPECT_EQ(std::memcmp(copie, &image->entete, 128), 0);

        EXPECT_EQ(Autorise(PROGLOAD_CMD_COMPARER, image.get()), PROGLOAD_IDENTIQUES);
        EXPECT_EQ(Transfert(PROGLOAD_CMD_RECOMPARER, lu.get()), PROGLOAD_IDENTIQUES);
    }
}

TEST_F(ModulePathProgramTest, compareTellsParametersFromProgram) {
    auto image = Compiler();
    ASSERT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);

    // The counter's preset: the last byte of its value in the parameter area.
    const SEntreeParametre* entree = nullptr;
    for (uint32_t k = 0; k < image->nbParams; ++k)
        if (image->params[k].identifiant == m_preset)
            entree = &image->params[k];
    ASSERT_NE(entree, nullptr);
    ASSERT_EQ(entree->valeur, 3u);
    const uint32_t preset = page::kParameters + m_preset + LargeurParametre(entree->typeDonnee) - 1;
    ASSERT_EQ(Module().Byte(preset), 3);
    Module().SetByte(preset, 4);
    EXPECT_EQ(Autorise(PROGLOAD_CMD_COMPARER, image.get()), PROGLOAD_PARAMETRES_DIFFERENTS);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_RECOMPARER, image.get()), PROGLOAD_PARAMETRES_DIFFERENTS);

    // One byte of the cyclic program: the first block's number.
    Module().SetByte(page::kCyclicProgram + 2, uint8_t(Module().Byte(page::kCyclicProgram + 2) + 1));
    EXPECT_EQ(Autorise(PROGLOAD_CMD_COMPARER, image.get()), PROGLOAD_PROGRAMME_DIFFERENT);
}

TEST_F(ModulePathProgramTest, transfersNeedAFreshPermission) {
    auto image = Compiler();
    EXPECT_EQ(Transfert(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_INTERDIT);
    ASSERT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
    // Used up by the write.
    EXPECT_EQ(Transfert(PROGLOAD_CMD_COMPARER, image.get()), PROGLOAD_INTERDIT);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_LIRE_PROGRAMME, image.get()), PROGLOAD_INTERDIT);

    // A running module is not written, and nothing is erased.
    Module().SetRunning(true);
    Module().ClearRequests();
    EXPECT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_INTERDIT);
    EXPECT_TRUE(Module().CommandWords().empty());
    EXPECT_TRUE(Module().ProgramPresent());
    EXPECT_EQ(Autorise(PROGLOAD_CMD_EFFACER, image.get()), PROGLOAD_INTERDIT);

    // An empty module has no program to read.
    Module().SetRunning(false);
    ASSERT_EQ(Commande(PROGLOAD_CMD_EFFACER), PROGLOAD_OK);
    EXPECT_FALSE(Module().ProgramPresent());
    EXPECT_EQ(Autorise(PROGLOAD_CMD_LIRE_PROGRAMME, image.get()), PROGLOAD_SANS_PROGRAMME);
}

// A write stopped at the progress callback's request sends nothing more:
// the module is left erased, without a program mark, never with half a
// program that claims to be whole; the next write goes through.
TEST_F(ModulePathProgramTest, writeStoppedBetweenRequestsLeavesTheModuleWithoutProgram) {
    auto image = Compiler();
    ASSERT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
    ASSERT_TRUE(Module().ProgramPresent());
    for (bool tenir : {true, false}) {
        SCOPED_TRACE(tenir);
        TenirPort(tenir);
        Progressions().clear();
        ArretApres() = 3;
        Module().ClearRequests();
        EXPECT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_INTERROMPU);
        EXPECT_EQ(Progressions().size(), 3u);
        EXPECT_FALSE(Module().ProgramPresent());
        // Nothing was written to the header or the parameters.
        for (const auto& r : Module().Requests())
            EXPECT_FALSE(r.function == 16 && r.address >= page::kHeader && r.address < page::kParametersEnd)
                << std::hex << r.address;
        if (!tenir) {
            EXPECT_LT(liaison.portHandle, 0);
        }
        ArretApres() = -1;
        EXPECT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
        EXPECT_TRUE(Module().ProgramPresent());
    }
}

TEST_F(ModulePathProgramTest, programTheCodecRefusesLeavesTheModuleUntouched) {
    auto image = Compiler();
    ASSERT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
    const auto avant = Module().Memory(0, 0x2A00 + kParametres);
    auto mauvais = Compiler();
    mauvais->zone2[2] = kBitsSorties; // an output bit beyond the area
    Module().ClearRequests();
    EXPECT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, mauvais.get()), PROGLOAD_ERR_DONNEES);
    EXPECT_TRUE(Module().CommandWords().empty());
    EXPECT_EQ(Module().Memory(0, 0x2A00 + kParametres), avant);
}

// A description whose program areas outgrow their pages gets nothing
// written: one area would land on the next, or on the header.
TEST_F(ModulePathProgramTest, areasLargerThanTheirPagesAreRefusedBeforeAnyWrite) {
    auto image = Compiler();
    const auto avant = Module().Memory(0, 0x2A00 + kParametres);
    for (const auto& [programme, init] : {std::pair<uint32_t, uint32_t>{0x1401, kInit}, {kProgramme, 0x1401}}) {
        desc->programmeByte = programme;
        desc->programmeInitByte = init;
        Module().ClearRequests();
        // The map step refuses already when the permission is asked for.
        EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_ERR_DONNEES);
        EXPECT_NE(Transfert(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
        EXPECT_TRUE(Module().CommandWords().empty());
    }
    EXPECT_EQ(Module().Memory(0, 0x2A00 + kParametres), avant);
    // Areas that fill their pages exactly are written.
    desc->programmeByte = 0x1400;
    desc->programmeInitByte = 0x1400;
    EXPECT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
}

// Five wrong passwords lock the module; an erase unlocks it.
TEST_F(ModulePathProgramTest, passwordRulesThroughFiveFailures) {
    auto image = Compiler();
    ASSERT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
    Module().SetPassword(1234);
    EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_AVEC_MOT_DE_PASSE);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_LIRE_PROGRAMME, image.get()), PROGLOAD_INTERDIT);

    uint8_t bon[2] = {1234 >> 8, 1234 & 0xFF};
    uint8_t faux[2] = {0, 1};
    // A right password clears earlier failures.
    EXPECT_EQ(Commande(PROGLOAD_CMD_MOT_DE_PASSE, faux), PROGLOAD_MAUVAIS_MOT_DE_PASSE_1);
    EXPECT_EQ(Module().Tries(), 1);
    EXPECT_EQ(Commande(PROGLOAD_CMD_MOT_DE_PASSE, bon), PROGLOAD_OK);
    EXPECT_EQ(Module().Tries(), 0);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_COMPARER, image.get()), PROGLOAD_IDENTIQUES);

    for (int32_t attendu : {34, 35, 36, 37, 33})
        EXPECT_EQ(Commande(PROGLOAD_CMD_MOT_DE_PASSE, faux), attendu);
    EXPECT_EQ(Module().Tries(), 5);
    EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_VERROUILLE);
    EXPECT_EQ(Commande(PROGLOAD_CMD_MOT_DE_PASSE, bon), PROGLOAD_VERROUILLE);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_COMPARER, image.get()), PROGLOAD_INTERDIT);
    EXPECT_EQ(Module().Tries(), 5);

    ASSERT_EQ(Commande(PROGLOAD_CMD_EFFACER), PROGLOAD_OK);
    EXPECT_EQ(Module().Tries(), 0);
    EXPECT_EQ(Module().Password(), 0);
    EXPECT_EQ(Module().Byte(page::kHeader + 204), 16);
    EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE);
}

TEST_F(ModulePathProgramTest, passwordsOutsideTheRangeMeanNone) {
    uint8_t quelconque[2] = {0x12, 0x34};
    for (uint16_t mdp : {uint16_t{0}, uint16_t{10000}, uint16_t{0xFFFF}}) {
        Module().SetPassword(mdp);
        EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE) << mdp;
        EXPECT_EQ(Commande(PROGLOAD_CMD_MOT_DE_PASSE, quelconque), PROGLOAD_OK) << mdp;
        EXPECT_EQ(Module().Tries(), 0);
    }
    Module().SetPassword(9999);
    EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_AVEC_MOT_DE_PASSE);
    // A count past the lock is a lock too, not a way round it.
    Module().SetTries(7);
    EXPECT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_VERROUILLE);
    EXPECT_EQ(Commande(PROGLOAD_CMD_MOT_DE_PASSE, quelconque), PROGLOAD_VERROUILLE);
}

// Three silent requests in a row: the block's three attempts all fail.
TEST_F(ModulePathProgramTest, writeInterruptedPartWayReportsFailure) {
    auto image = Compiler();
    Module().SetProgramPresent(true);
    ASSERT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE);
    // Map, status, slot table, four erase words, then the cyclic area's third request.
    Module().ClearRequests();
    Module().PushFaultAfter(2 + 1 + 1 + 4 + 2, Fault::Silence, 3);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_ERR_LIAISON);
    EXPECT_FALSE(Module().ProgramPresent());
    EXPECT_EQ(Module().Requests().back().address, page::kCyclicProgram);
    std::vector<uint32_t> essais;
    for (const auto& p : Progressions())
        essais.push_back(p.essai);
    EXPECT_EQ(essais, (std::vector<uint32_t>{1, 1}));

    // One silent request is mended by the next attempt of its block.
    Module().PushFaultAfter(2 + 1 + 1 + 4 + 2, Fault::Silence, 1);
    EXPECT_EQ(Autorise(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_OK);
    EXPECT_TRUE(Module().ProgramPresent());
}

TEST_F(ModulePathProgramTest, portVanishingMidTransferFailsWithoutHanging) {
    auto image = Compiler();
    TenirPort(false);
    ASSERT_EQ(Commande(PROGLOAD_CMD_PROTECTION), PROGLOAD_SANS_MOT_DE_PASSE);
    Module().PushFaultAfter(12, Fault::Vanish);
    EXPECT_EQ(Transfert(PROGLOAD_CMD_ECRIRE_PROGRAMME, image.get()), PROGLOAD_ERR_LIAISON);
    EXPECT_TRUE(pty.Vanished());
    EXPECT_EQ(EtatPort(), 0);
    EXPECT_LT(liaison.portHandle, 0);
    // Later commands fail at once as well.
    EXPECT_EQ(Commande(PROGLOAD_CMD_STOP), PROGLOAD_ERR_LIAISON);
}

} // namespace
} // namespace progload::test
