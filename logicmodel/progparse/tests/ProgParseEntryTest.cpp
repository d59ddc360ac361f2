// The entry's commands and arguments, the binding of the logic model, the
// header copy and the configuration blocks.
#include "DecompilerFixture.h"

namespace progparse_test {
namespace {

class ProgParseEntryTest : public DecompilerFixture {
protected:
    int32_t Appeler(int32_t commande, SDllVersion* version, SModeleProgramme* m, const SImageProgramme* im,
                    uint16_t* d, ProgParseAllocFn a = &Tas::Allouer, ProgParseFreeFn f = &Tas::Liberer) {
        return lib.decompiler(commande, version, m, im, lib.logicdefs, d, a, f);
    }
};

TEST_F(ProgParseEntryTest, versionAndCommands) {
    SDllVersion version{};
    // Even the allocation functions are null here: the version command needs nothing but the
    // version record.
    EXPECT_EQ(Appeler(PROGPARSE_CMD_VERSION, &version, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(version.composant, 45);
    EXPECT_EQ(version.majeur, 1);
    EXPECT_EQ(version.mineur, 1);
    EXPECT_EQ(Appeler(PROGPARSE_CMD_VERSION, nullptr, nullptr, nullptr, nullptr), PROGPARSE_APPEL_INVALIDE);
    EXPECT_EQ(Appeler(PROGPARSE_CMD_RIEN, nullptr, nullptr, nullptr, nullptr), PROGPARSE_OK);
    // The other arguments are valid, so the refusal can come only from the command number.
    for (int32_t commande : {3, 4, -1, 0x7FFFFFFF})
        EXPECT_EQ(Appeler(commande, &version, modele.get(), image.get(), &detail), PROGPARSE_APPEL_INVALIDE);
}

TEST_F(ProgParseEntryTest, missingArgumentsAreRefusedBeforeAnything) {
    // A sentinel: it must still be there after the refused calls, which shows that they do not
    // write the detail.
    detail = 77;
    // No image comes first, whatever else is missing.
    EXPECT_EQ(Appeler(PROGPARSE_CMD_DECOMPILER, nullptr, nullptr, nullptr, nullptr), PROGPARSE_ERR_BINAIRE);
    EXPECT_EQ(Appeler(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), nullptr, &detail), PROGPARSE_ERR_BINAIRE);
    // From here on each call has an image and lacks one other required argument: the model, the
    // detail, the allocator, then the release function.
    EXPECT_EQ(Appeler(PROGPARSE_CMD_DECOMPILER, nullptr, nullptr, image.get(), &detail), PROGPARSE_APPEL_INVALIDE);
    EXPECT_EQ(Appeler(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), image.get(), nullptr),
              PROGPARSE_APPEL_INVALIDE);
    EXPECT_EQ(Appeler(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), image.get(), &detail, nullptr),
              PROGPARSE_APPEL_INVALIDE);
    EXPECT_EQ(Appeler(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), image.get(), &detail, &Tas::Allouer,
                      nullptr),
              PROGPARSE_APPEL_INVALIDE);
    EXPECT_EQ(detail, 77);
    EXPECT_EQ(Tas::allocations, 0u);
}

TEST_F(ProgParseEntryTest, logicModelWithoutItsEntryGives10WithoutDetail) {
    // Called directly because Appeler always passes lib.logicdefs, and this case needs a null
    // handle.
    EXPECT_EQ(lib.decompiler(PROGPARSE_CMD_DECOMPILER, nullptr, modele.get(), image.get(), nullptr, &detail,
                             &Tas::Allouer, &Tas::Liberer),
              PROGPARSE_ERR_MODELE_LOGIQUE);
    EXPECT_EQ(detail, 0);
    // A library that is not the logic model.
    EXPECT_EQ(Decompiler(lib.progbuild), PROGPARSE_ERR_MODELE_LOGIQUE);
    EXPECT_EQ(detail, 0);
}

TEST_F(ProgParseEntryTest, emptyBlockTableGivesAnEmptyListAndReleasesTheScratch) {
    static SFctCompil ancien;
    modele->fonctions[5] = &ancien; // not ours: replaced, never released
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(NbBlocs(), 0);
    // The model receives no block, yet two allocations take place; both must be released by the
    // time the call returns.
    EXPECT_EQ(Tas::allocations, 2u);
    EXPECT_TRUE(Tas::vivants.empty());
}

// Which bytes of the header the decompiler carries into the model.
enum class Sort { Texte, Fin, Copie, Garde };

Sort SortOctet(int o) {
    struct Plage {
        int debut, fin;
        Sort sort;
    };
    // clang-format off
    static const Plage plages[] = {
        {0, 126, Sort::Texte}, {127, 127, Sort::Fin},      // path
        {128, 158, Sort::Texte}, {159, 159, Sort::Fin},
        {160, 182, Sort::Texte}, {183, 183, Sort::Fin},
        {184, 185, Sort::Copie},
        {186, 192, Sort::Texte}, {193, 193, Sort::Fin},
        {194, 204, Sort::Copie},
        {205, 207, Sort::Garde},                          // byte 205 and the password
        {208, 215, Sort::Copie},
        {216, 229, Sort::Garde},                          // resource counters
        {230, 251, Sort::Copie},                          // extension settings among them
        {252, 259, Sort::Garde},                          // program-present mark and the rest
    };
    // clang-format on
    for (const Plage& p : plages)
        if (o >= p.debut && o <= p.fin)
            return p.sort;
    // The ranges cover 0 to 259 without a gap, so only an offset outside them gets here.
    return Sort::Garde;
}

TEST_F(ProgParseEntryTest, headerIsCopiedFieldByField) {
    auto* source = reinterpret_cast<uint8_t*>(&image->entete);
    for (int o = 0; o < IMAGE_TAILLE_ENTETE; ++o)
        source[o] = uint8_t(0x20 + o % 90); // no NUL: every text fills its field
    auto* cible = reinterpret_cast<uint8_t*>(&modele->entete);
    // 0xEE lies outside the source values, which tells an untouched byte from a copied one.
    std::memset(cible, 0xEE, IMAGE_TAILLE_ENTETE);

    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    for (int o = 0; o < IMAGE_TAILLE_ENTETE; ++o) {
        switch (SortOctet(o)) {
        case Sort::Texte:
        case Sort::Copie:
            EXPECT_EQ(cible[o], source[o]) << "byte " << o;
            break;
        case Sort::Fin:
            EXPECT_EQ(cible[o], 0) << "byte " << o;
            break;
        case Sort::Garde:
            EXPECT_EQ(cible[o], 0xEE) << "byte " << o;
            break;
        }
    }
}

TEST_F(ProgParseEntryTest, shortTextsEndWithNulsInTheModel) {
    // 13 bytes: five characters, the NUL and the seven letters after it, which must not reach the
    // model.
    std::memcpy(image->entete.chemin, "C:\\AB\0garbage", 13);
    std::memset(modele->entete.chemin, 'x', sizeof modele->entete.chemin);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    EXPECT_STREQ(modele->entete.chemin, "C:\\AB");
    // Starts at the NUL, offset 5. Both the letters after it in the image and the old 'x' filling
    // must have given way to zeros.
    for (size_t o = 5; o < sizeof modele->entete.chemin; ++o)
        ASSERT_EQ(modele->entete.chemin[o], 0) << o;
}

// Configuration blocks come with the model; their first parameter names the
// extension kind whose settings fill the others.
class ConfigurationTest : public DecompilerFixture {
protected:
    static constexpr uint16_t TYPE_CONFIG = 250;

    void SetUp() override {
        DecompilerFixture::SetUp();
        for (uint8_t i = 0; i < 8; ++i) {
            // The two runs, 0x10 to 0x17 and 0x80 to 0x87, do not overlap, so a value found in a
            // parameter tells both its set and its position.
            image->entete.reglagesExt1[i] = uint8_t(0x10 + i);
            image->entete.reglagesExt2[i] = uint8_t(0x80 + i);
        }
    }
    void TearDown() override {
        const uint16_t id = TYPE_CONFIG;
        // Withdrawn while the base fixture is still up, so that type 250 does not stay registered
        // with this test's parameter count.
        lib.definitions(LOGICDEFS_CMD_RETRAIT_DEF, nullptr, &id, nullptr);
        DecompilerFixture::TearDown();
    }
    // A configuration type with n parameters and one block of it, kind first.
    SFctCompil& Config(int n, uint32_t genre) {
        // Parameters start at 0xCC, a value found in neither settings run, so one that was not
        // filled in shows.
        modelbuilder::TypeSpec t{TYPE_CONFIG, "CONFIG", {}, {}, {}, {}, {}};
        for (int i = 0; i < n; ++i)
            t.params.push_back({"P" + std::to_string(i + 1), 7, 0xCC});
        auto def = modelbuilder::MakeDefinition(t);
        const uint16_t id = TYPE_CONFIG;
        // A test may call Config several times with different counts; the earlier definition goes
        // first so that the new one can take the same id.
        lib.definitions(LOGICDEFS_CMD_RETRAIT_DEF, nullptr, &id, nullptr);
        EXPECT_EQ(lib.definitions(LOGICDEFS_CMD_AJOUT_DEF, nullptr, &id, def.get()), 0u);
        const int slot = configs.Add(*def, 1);
        // Without parameters there is nowhere to put the kind, and genre is ignored.
        if (n > 0)
            configs.SetParam(slot, 0, genre);
        // The block stays in configs and the model only points to it. A further call replaces
        // entry 0 with a new block.
        modele->configurations[0] = &configs.Block(slot);
        return configs.Block(slot);
    }
    static uint32_t Valeur(const SFctCompil& b, int i) { return static_cast<SLienParam*>(b.params[i].lien)->valeur; }

    ModelBuilder configs;
};

// Nine parameters are the kind plus eight settings. Kind 2 takes reglagesExt1, so parameter 1
// holds 0x10 and parameter 8 holds 0x17; kind 3 takes reglagesExt2 in the same order.
TEST_F(ConfigurationTest, kindChoosesTheExtensionSettings) {
    SFctCompil& premier = Config(9, 2);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    EXPECT_EQ(Valeur(premier, 0), 2u);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(Valeur(premier, i), 0x10u + uint32_t(i - 1)) << i;
    // The other words of a value record are cleared.
    EXPECT_EQ(static_cast<SLienParam*>(premier.params[1].lien)->val4, 0u);

    configs.SetParam(0, 0, 3);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(Valeur(premier, i), 0x80u + uint32_t(i - 1)) << i;
}

TEST_F(ConfigurationTest, unusableConfigurationsAreRefused) {
    // Kinds 2 and 3 are the usable ones; 1 and 4 probe either side of them. Kind 0 has its own
    // code, but only if a parameter holds it: the row without parameters gives the graph error
    // instead.
    struct Cas {
        int nbParams;
        uint32_t genre;
        int32_t code;
    };
    // clang-format off
    const Cas cas[] = {
        {9, 0, PROGPARSE_ERR_CONFIG_NULLE},
        {9, 1, PROGPARSE_ERR_GRAPHE},
        {9, 4, PROGPARSE_ERR_GRAPHE},
        {10, 2, PROGPARSE_ERR_GRAPHE},  // more settings than an extension has
        {0, 0, PROGPARSE_ERR_GRAPHE},   // no kind at all
    };
    // clang-format on
    for (const Cas& c : cas) {
        Config(c.nbParams, c.genre);
        EXPECT_EQ(Decompiler(), c.code) << c.nbParams << " parameters, kind " << c.genre;
        // The detail stays 0 because these refusals concern the block's contents and not a type
        // the logic model failed to supply.
        EXPECT_EQ(detail, 0);
        LibererModele(*modele);
    }
}

TEST_F(ConfigurationTest, kindZeroAnswers70AfterTheBlocksAreRebuilt) {
    // One block of type 39 with number 4, then the zero that closes the table.
    image->zone2[0] = 39; // "IN_C_ON"
    image->zone2[1] = 4;
    image->zone2[2] = 0;
    std::memcpy(image->entete.texte128, "TITRE", 6);
    Config(3, 0);
    // The error does not undo the work done before it: the block and the header text checked below
    // are already in the model.
    EXPECT_EQ(Decompiler(), PROGPARSE_ERR_CONFIG_NULLE);
    // Fatal on failure, because the next line dereferences the first block.
    ASSERT_EQ(NbBlocs(), 1);
    EXPECT_EQ(modele->fonctions[0]->numero, 4);
    EXPECT_STREQ(modele->entete.texte128, "TITRE");
}

TEST_F(ConfigurationTest, typeWithoutDefinitionNamesItself) {
    SFctCompil& b = Config(3, 2);
    // Changed after Config registered type 250, so the block now names a type without a
    // definition; the detail must give that id.
    b.typeId = 251;
    EXPECT_EQ(Decompiler(), PROGPARSE_ERR_MODELE_LOGIQUE);
    EXPECT_EQ(detail, 251);
}

TEST_F(ConfigurationTest, onlyTheBlocksBeforeTheFirstNullAreRead) {
    SFctCompil& b = Config(3, 2);
    ModelBuilder autre;
    modelbuilder::TypeSpec t{TYPE_CONFIG, "CONFIG", {}, {}, {}, {{"P1", 7, 0}}, {}};
    const int s = autre.Add(t, 1);
    // Entry 1 is left null, which ends the list. If entry 2 were read, its kind 0 would give
    // PROGPARSE_ERR_CONFIG_NULLE instead of success.
    modele->configurations[2] = &autre.Block(s); // kind 0, past the end of the list
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    // The block before the gap is still filled: kind 2 puts the first setting, 0x10, in parameter
    // 1.
    EXPECT_EQ(Valeur(b, 1), 0x10u);
}

} // namespace
} // namespace progparse_test
