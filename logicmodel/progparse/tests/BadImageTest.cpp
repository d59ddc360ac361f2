// Images as a module may hand them back: unknown types, tables too long or
// cut short, links and parameters that do not fit. Every case ends with the
// code it deserves and with every record released once by the caller.
#include <functional>

#include "Programmes.h"

namespace progparse_test {
namespace {

// Writes block-table words and parameter-table entries from the start.
struct Redacteur {
    SImageProgramme& im;
    uint32_t pos = 0;

    Redacteur& Mots(std::initializer_list<uint32_t> mots) {
        for (uint32_t m : mots)
            im.zone2[pos++] = m;
        return *this;
    }
    Redacteur& Param(uint32_t code, uint32_t id, uint32_t valeur) {
        im.params[im.nbParams++] = {code, id, valeur};
        return *this;
    }
    // A run of parameter entries keyed from `id`, their values given.
    Redacteur& Params(uint32_t id, const std::vector<uint32_t>& valeurs, uint32_t code = 7) {
        for (uint32_t v : valeurs)
            Param(code, id++, v);
        return *this;
    }
};

// Built-in types with the words of their block-table records:
// IN_C_ON {39, n, out}, NOT {23, n, in, out}, AND4 {2, n, 4 in, out},
// IN_CONST {49, n, operand}, IN_TOR {35, n, out, parameter},
// COUNTER {5, n, 3 in, 3 out, operand, 3 variables, parameter},
// DISPLAY {7, n, 2 in, variable, parameter}, TIME_SW {29, n, out, parameter},
// LD_DISPATCHEUR {159, n, parameter}.
struct CasImage {
    const char* nom;
    std::function<void(Redacteur&)> ecrire;
    int32_t code;
    uint16_t detail = 0;
    std::function<void(const SModeleProgramme&)> verifier = nullptr;
};

void PrintTo(const CasImage& c, std::ostream* os) { *os << c.nom; }

std::vector<uint32_t> Repeter(size_t n, uint32_t v) { return std::vector<uint32_t>(n, v); }

uint32_t ValeurParam(const SFctCompil& b, int i) { return static_cast<const SLienParam*>(b.params[i].lien)->valeur; }

// A text display of n characters.
void Texte(Redacteur& r, uint32_t n) {
    r.Mots({7, 1, 0, 1, 0, 0});
    std::vector<uint32_t> v = {16, 0, 0, n};
    for (uint32_t k = 0; k < n; ++k)
        v.push_back('a');
    r.Params(0, v);
}

// Five dispatchers sharing one run of 2048 parameters: the run holds 255
// rows of cells and two sections of 258 words.
void Dispatcheurs(Redacteur& r, int n) {
    for (int k = 0; k < n; ++k)
        r.Mots({159, uint32_t(k), 0});
    std::vector<uint32_t> v(2048, 0);
    v[0] = 255;
    v[1] = 2;
    v[1532 + 5] = 252;
    v[1790 + 5] = 252;
    r.Params(0, v);
}

// clang-format off
const CasImage cas[] = {
    {"unknownTypeNamesItself", [](Redacteur& r) { r.Mots({200, 1}); }, PROGPARSE_ERR_MODELE_LOGIQUE, 200},
    {"unknownTypeAfterKnownOnes", [](Redacteur& r) { r.Mots({39, 1, 5, 87, 2, 0}); },
     PROGPARSE_ERR_MODELE_LOGIQUE, 87},
    {"typeZeroWithUpperBits", [](Redacteur& r) { r.Mots({0x10000, 1}); }, PROGPARSE_ERR_MODELE_LOGIQUE, 0},
    {"upperHalfOfWordsIsNotPartOfTheIdentifier",
     [](Redacteur& r) { r.Mots({0xABCD0027, 0x10007, 0xFFFF0005, 23, 8, 0x70005, 6}); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) {
         EXPECT_EQ(m.fonctions[0]->typeId, 39);
         EXPECT_EQ(m.fonctions[0]->numero, 7);
         EXPECT_NE(static_cast<SLienEntree*>(m.fonctions[1]->entrees[0].lien)->sortie, nullptr);
     }},
    {"twoHundredFiftySixBlocks",
     [](Redacteur& r) { for (uint32_t n = 0; n < 256; ++n) r.Mots({39, n, n}); }, PROGPARSE_OK},
    {"twoHundredFiftySeventhBlock",
     [](Redacteur& r) { for (uint32_t n = 0; n < 257; ++n) r.Mots({39, n, n}); }, PROGPARSE_ERR_BINAIRE},
    {"outputFeedingSixtyFiveInputs",
     [](Redacteur& r) {
         r.Mots({39, 1, 5});
         for (uint32_t n = 0; n < 16; ++n) r.Mots({2, 100 + n, 5, 5, 5, 5, 200 + n});
         r.Mots({23, 300, 5, 301});
     }, PROGPARSE_ERR_GRAPHE},
    {"inputWithTwoFeeders", [](Redacteur& r) { r.Mots({39, 1, 5, 39, 2, 5, 23, 3, 5, 6}); }, PROGPARSE_ERR_GRAPHE},
    {"outputAndOperandOfOtherTypesDoNotLink",
     // The NOT input carries 3 (the bit output) and 0x8003 is a value word.
     [](Redacteur& r) { r.Mots({39, 1, 3, 49, 2, 3, 23, 3, 0x8003, 9}).Param(5, 3, 1); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) {
         EXPECT_EQ(static_cast<SLienEntree*>(m.fonctions[2]->entrees[0].lien)->sortie, nullptr);
         EXPECT_EQ(static_cast<SLienEntree*>(m.fonctions[2]->entrees[0].lien)->operande, nullptr);
     }},
    {"operandWithoutValue", [](Redacteur& r) { r.Mots({49, 1, 3}).Param(5, 4, 1); }, PROGPARSE_ERR_GRAPHE},
    {"operandValueFoundByKey",
     [](Redacteur& r) { r.Mots({49, 1, 3}).Param(5, 9, 1).Param(5, 3, 77).Param(5, 3, 78); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) {
         EXPECT_EQ(static_cast<SLienOperande*>(m.fonctions[0]->operandes[0].lien)->valeur, 77u);
     }},
    {"operandBeyondTheUsedEntries",
     [](Redacteur& r) { r.Mots({49, 1, 3}).Param(5, 3, 77); r.im.nbParams = 0; }, PROGPARSE_ERR_GRAPHE},
    {"parameterKeyMissing", [](Redacteur& r) { r.Mots({35, 1, 0, 4}).Param(7, 5, 1); }, PROGPARSE_ERR_GRAPHE},
    {"parameterRunBeyondTheCount",
     [](Redacteur& r) { r.Mots({5, 1, 0, 0, 0, 1, 2, 4, 9, 0, 0, 0, 10}).Param(5, 9, 0).Params(10, {1, 0, 0}); },
     PROGPARSE_ERR_GRAPHE},
    {"countUpperHalfIsIgnored",
     [](Redacteur& r) { r.Mots({35, 1, 0, 4}).Param(7, 4, 3); r.im.nbParams |= 0xFFFF0000u; }, PROGPARSE_OK},
    {"countAboveTheTableStopsAtItsEnd",
     [](Redacteur& r) {
         r.Mots({5, 1, 0, 0, 0, 1, 2, 4, 9, 0, 0, 0, 10}).Param(5, 9, 0);
         r.im.nbParams = 0xFFFF;
         r.im.params[IMAGE_NB_PARAMS - 2] = {5, 10, 1};
     }, PROGPARSE_ERR_GRAPHE},
    {"textDisplayOfSeventyFourCharacters", [](Redacteur& r) { Texte(r, 74); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) { EXPECT_EQ(m.fonctions[0]->nbParams, 78); }},
    {"textDisplayLongerThanItsDefinition", [](Redacteur& r) { Texte(r, 75); }, PROGPARSE_ERR_GRAPHE},
    {"textLengthBeyondTheTable",
     [](Redacteur& r) { r.Mots({7, 1, 0, 1, 0, 0}).Params(0, {16, 0, 0, 3, 'a'}); }, PROGPARSE_ERR_GRAPHE},
    {"displayPlaceOffTheScreenIsReset",
     [](Redacteur& r) { r.Mots({7, 1, 0, 1, 0, 0}).Params(0, {8, 18, 4, 0x8000, 100, 2}); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) {
         EXPECT_EQ(ValeurParam(*m.fonctions[0], 1), 0u);
         EXPECT_EQ(ValeurParam(*m.fonctions[0], 2), 0u);
         EXPECT_EQ(ValeurParam(*m.fonctions[0], 3), uint32_t(-32768));
     }},
    {"displayPlaceOnTheScreenIsKept",
     [](Redacteur& r) { r.Mots({7, 1, 0, 1, 0, 0}).Params(0, {4, 17, 3}); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) {
         EXPECT_EQ(m.fonctions[0]->nbParams, 3);
         EXPECT_EQ(ValeurParam(*m.fonctions[0], 1), 17u);
         EXPECT_EQ(ValeurParam(*m.fonctions[0], 2), 3u);
     }},
    {"timeSwitchBeyond2048Parameters",
     [](Redacteur& r) { r.Mots({29, 1, 0, 0}).Params(0, Repeter(1600, 255)); }, PROGPARSE_ERR_GRAPHE},
    {"timeSwitchEventsBeyondTheTable",
     [](Redacteur& r) { r.Mots({29, 1, 0, 0}).Params(0, {0, 1, 0, 0, 0, 0, 0}); }, PROGPARSE_ERR_GRAPHE},
    {"dispatcherBeyond2048Parameters",
     [](Redacteur& r) { r.Mots({159, 0, 0}).Params(0, Repeter(2100, 255)); }, PROGPARSE_ERR_GRAPHE},
    {"dispatcherSectionBeyondTheTable",
     [](Redacteur& r) { r.Mots({159, 0, 0}).Params(0, {0, 1, 1, 0, 3, '1', 0}); }, PROGPARSE_ERR_GRAPHE},
    {"fourRunsOf2048Parameters", [](Redacteur& r) { Dispatcheurs(r, 4); }, PROGPARSE_OK, 0,
     [](const SModeleProgramme& m) { EXPECT_EQ(m.fonctions[3]->nbParams, 2048); }},
    {"fiveRunsOf2048Parameters", [](Redacteur& r) { Dispatcheurs(r, 5); }, PROGPARSE_ERR_GRAPHE},
};
// clang-format on

class BadImageTest : public DecompilerFixture, public ::testing::WithParamInterface<CasImage> {};

TEST_P(BadImageTest, endsWithItsCodeAndLeavesEveryRecordToTheCaller) {
    Redacteur r{*image};
    GetParam().ecrire(r);
    EXPECT_EQ(Decompiler(), GetParam().code);
    EXPECT_EQ(detail, GetParam().detail);
    if (GetParam().verifier)
        GetParam().verifier(*modele);
    for (const SFctCompil* b : modele->fonctions) {
        if (b != nullptr) {
            EXPECT_EQ(PointeursHorsComptes(*b), 0);
        }
    }
    // TearDown releases the model and checks that nothing is left or released twice.
}

INSTANTIATE_TEST_SUITE_P(Images, BadImageTest, ::testing::ValuesIn(cas),
                         [](const ::testing::TestParamInfo<CasImage>& info) { return info.param.nom; });

// Records that the real logic model refuses to hold, served by a stand-in.
class OversizedDefinitionTest : public DecompilerFixture {
protected:
    void SetUp() override {
        DecompilerFixture::SetUp();
        m_faux = dlopen(FAUX_LOGICDEFS_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_faux, nullptr) << dlerror();
        m_definir = reinterpret_cast<void (*)(const SDefFonction*)>(dlsym(m_faux, "FAUX_LOGICDEFS_DEFINIR"));
        ASSERT_NE(m_definir, nullptr);
        m_definir(nullptr);
    }
    void TearDown() override {
        DecompilerFixture::TearDown();
        if (m_faux)
            dlclose(m_faux);
    }
    // A type with the given counts; its pin records stay as they are.
    void Definir(uint16_t id, int entrees, int sorties, int operandes, int params, int variables) {
        auto def = modelbuilder::MakeDefinition({id, "GRAND", {}, {}, {}, {}, {}});
        def->nbEntrees = uint8_t(entrees);
        def->nbSorties = uint8_t(sorties);
        def->nbOperandes = uint8_t(operandes);
        def->nbParams = uint16_t(params);
        def->nbVarInternes = uint8_t(variables);
        for (auto& s : def->sorties)
            s.typeDonnee = TYPE_DONNEE_LOGIQUE;
        for (auto& e : def->entrees)
            e.typeDonnee = TYPE_DONNEE_LOGIQUE;
        m_definir(def.get());
    }
    // One block of the type: distinct output words, inputs that match none,
    // operands and parameters keyed from 0.
    void Bloc(Redacteur& r, uint16_t type, uint32_t numero, int entrees, int sorties, int operandes, int params,
              int variables) {
        r.Mots({type, numero});
        for (int i = 0; i < entrees; ++i)
            r.Mots({0xFFFF});
        for (int i = 0; i < sorties; ++i)
            r.Mots({numero * 32 + uint32_t(i)});
        for (int i = 0; i < operandes; ++i)
            r.Mots({uint32_t(i)});
        for (int i = 0; i < variables; ++i)
            r.Mots({0});
        if (params)
            r.Mots({uint32_t(operandes)});
    }
    int32_t Decompiler() { return DecompilerFixture::Decompiler(m_faux); }

    void* m_faux = nullptr;
    void (*m_definir)(const SDefFonction*) = nullptr;
};

TEST_F(OversizedDefinitionTest, countsAboveTheRecordSlotsNameTheType) {
    struct Cas {
        int entrees, sorties, operandes, params;
        int32_t code;
    };
    // clang-format off
    const Cas cas[] = {
        {20, 20, 10, 2048, PROGPARSE_OK},
        {21, 0, 0, 0, PROGPARSE_ERR_MODELE_LOGIQUE},
        {0, 21, 0, 0, PROGPARSE_ERR_MODELE_LOGIQUE},
        {0, 0, 11, 0, PROGPARSE_ERR_MODELE_LOGIQUE},
        {0, 0, 0, 2049, PROGPARSE_ERR_MODELE_LOGIQUE},
    };
    // clang-format on
    for (const Cas& c : cas) {
        std::memset(image.get(), 0, sizeof *image);
        Definir(300, c.entrees, c.sorties, c.operandes, c.params, 0);
        Redacteur r{*image};
        Bloc(r, 300, 1, c.entrees, c.sorties, c.operandes, c.params, 0);
        r.Params(0, Repeter(size_t(c.operandes + c.params), 1));
        EXPECT_EQ(Decompiler(), c.code) << c.entrees << "/" << c.sorties << "/" << c.operandes << "/" << c.params;
        EXPECT_EQ(detail, c.code == PROGPARSE_OK ? 0 : 300);
        LibererModele(*modele);
        EXPECT_TRUE(Tas::vivants.empty());
    }
}

TEST_F(OversizedDefinitionTest, blockTableMustEndInsideTheArea) {
    // Blocks of 52 and 51 words: 31 + 129 of them end exactly at the last
    // word of the area, which then holds the ending 0.
    Definir(301, 20, 20, 0, 0, 10);
    Definir(302, 20, 20, 0, 0, 9);
    auto ecrire = [&](int longs, int courts) {
        std::memset(image.get(), 0, sizeof *image);
        Redacteur r{*image};
        uint32_t n = 0;
        for (int k = 0; k < longs; ++k, ++n)
            Bloc(r, 301, n, 20, 20, 0, 0, 10);
        for (int k = 0; k < courts; ++k, ++n)
            Bloc(r, 302, n, 20, 20, 0, 0, 9);
        return r.pos;
    };
    ASSERT_EQ(ecrire(31, 129), uint32_t(IMAGE_MOTS_ZONE2 - 1));
    EXPECT_EQ(Decompiler(), PROGPARSE_OK);
    EXPECT_EQ(NbBlocs(), 160);
    LibererModele(*modele);

    // One word more and no 0 can end the table.
    ASSERT_EQ(ecrire(32, 128), uint32_t(IMAGE_MOTS_ZONE2));
    EXPECT_EQ(Decompiler(), PROGPARSE_ERR_BINAIRE);
    EXPECT_EQ(NbBlocs(), 0);
}

// Every allocation the decompiler makes may fail: the call then answers 2 and
// what it obtained so far is still reachable from the model.
class AllocationTest : public DecompilerFixture, public ::testing::WithParamInterface<CasAllerRetour> {};

TEST_P(AllocationTest, everyFailedAllocationLeavesAReleasableModel) {
    Programme p;
    GetParam().construire(p, caracteres);
    ASSERT_EQ(Compiler(p.mb, GetParam().commande), GetParam().compilation);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    const size_t total = Tas::allocations;
    LibererModele(*modele);
    EXPECT_EQ(Tas::liberations, total);
    ASSERT_TRUE(Tas::vivants.empty());

    for (size_t n = 1; n <= total; ++n) {
        Tas::Reinitialiser(n);
        EXPECT_EQ(Decompiler(), PROGPARSE_ERR_ALLOCATION) << "allocation " << n;
        EXPECT_EQ(detail, 0);
        LibererModele(*modele);
        ASSERT_EQ(Tas::liberationsInvalides, 0u) << "allocation " << n;
        ASSERT_TRUE(Tas::vivants.empty()) << "allocation " << n;
        // The block that failed was never obtained; everything else came back.
        ASSERT_EQ(Tas::liberations, n - 1) << "allocation " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, AllocationTest,
                         ::testing::Values(ProgrammeNomme("timers"), ProgrammeNomme("displays"),
                                           ProgrammeNomme("parallelChart"), ProgrammeNomme("timeSwitch"),
                                           ProgrammeNomme("ladder")),
                         [](const ::testing::TestParamInfo<CasAllerRetour>& info) { return info.param.nom; });

} // namespace
} // namespace progparse_test
