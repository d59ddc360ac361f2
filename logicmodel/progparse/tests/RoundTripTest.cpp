// Programs built with the built-in definitions, compiled and decompiled:
// the decompiled model holds the same blocks, links and values.
#include "Programmes.h"

namespace progparse_test {
namespace {

class RoundTripTest : public DecompilerFixture, public ::testing::WithParamInterface<CasAllerRetour> {};

TEST_P(RoundTripTest, decompiledModelMatchesTheCompiledOne) {
    Programme p;
    GetParam().construire(p, caracteres);
    ASSERT_EQ(Compiler(p.mb, GetParam().commande), GetParam().compilation);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    EXPECT_EQ(detail, 0);

    // Both sides go through the same Resumer, so the comparison covers what the summary keeps, and
    // the loops below check the records directly.
    const Resume attendu = Resumer(p.mb.Model());
    const Resume obtenu = Resumer(*modele);
    EXPECT_EQ(obtenu, attendu) << "decompiled:" << obtenu << "\ncompiled:" << attendu;

    // The image's block table order is the generation order; it fills the
    // first slots without holes.
    for (int k = 0; k < NbBlocs(); ++k)
        ASSERT_NE(modele->fonctions[k], nullptr);
    // This walks the whole table, not just the first NbBlocs() slots, hence the skip of null
    // entries.
    for (const SFctCompil* b : modele->fonctions) {
        if (b == nullptr)
            continue;
        EXPECT_EQ(PointeursHorsComptes(*b), 0) << "block " << b->numero;
        for (int i = 0; i < b->nbEntrees; ++i) {
            // Every counted input must have a link record, even an unfed one, since it is
            // dereferenced without a null check.
            const auto* lien = static_cast<const SLienEntree*>(b->entrees[i].lien);
            EXPECT_EQ(lien->identifiant, 0);
            // With neither an output nor an operand as its source, an input has no label to copy
            // and keeps an empty one.
            if (lien->sortie == nullptr && lien->operande == nullptr) {
                EXPECT_STREQ(b->entrees[i].label, "");
            }
        }
        EXPECT_EQ(b->rang, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RoundTripTest, ::testing::ValuesIn(TousLesProgrammes()),
                         [](const ::testing::TestParamInfo<CasAllerRetour>& info) { return info.param.nom; });

// What the records look like beyond what a compilation keeps: generated
// labels, definition labels, the feeder's label on every fed input.
class DecompiledRecordsTest : public DecompilerFixture {};

TEST_F(DecompiledRecordsTest, labelsAreGeneratedPerBlockAndCopiedToFedInputs) {
    Programme p;
    Temporisations(p, caracteres);
    ASSERT_EQ(Compiler(p.mb), 0);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);

    const SFctCompil* retard = Bloc(2);
    ASSERT_NE(retard, nullptr);
    // Three outputs then two operands.
    const char* attendus[] = {"L1", "L2", "L3", "L4", "L5"};
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(retard->sorties[i].label, attendus[i]);
    // Operands continue the numbering of the outputs: operand 0 follows three outputs, so it takes
    // attendus[3], "L4".
    for (int i = 0; i < 2; ++i)
        EXPECT_STREQ(retard->operandes[i].label, attendus[3 + i]);
    EXPECT_STREQ(retard->params[0].label, "P1_RECUP_COUPURE_SECT");
    // The numbering starts again at every block.
    EXPECT_STREQ(Bloc(1)->sorties[0].label, "L1");
    // An input carries its source's label, so "L1" here names the feeding block's first label, not
    // one numbered in block 3.
    EXPECT_STREQ(Bloc(3)->entrees[0].label, "L1");
    EXPECT_STREQ(Bloc(2)->entrees[0].label, "L1");
    EXPECT_STREQ(Bloc(2)->entrees[1].label, "");
    // Slots beyond the counts are empty.
    EXPECT_EQ(retard->entrees[2].lien, nullptr);
    EXPECT_EQ(retard->params[1].lien, nullptr);
}

TEST_F(DecompiledRecordsTest, specialParameterListsTakeGeneratedLabelsAndTheirCodes) {
    Programme q;
    Affichages(q, caracteres);
    const int h = q.Ajouter(TIME_SW, 9);
    // Each pair is a type code and a value: the fourth, {7, 200}, must come back as params[3] with
    // valeur 200.
    q.mb.SetOwnParams(h, {{1, 0}, {7, 0}, {7, 1}, {7, 200}, {7, 31}, {7, 127}, {7, 6}, {7, 0}});
    ASSERT_EQ(Compiler(q.mb), 0);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);

    const SFctCompil* nombre = Bloc(2);
    ASSERT_EQ(nombre->nbParams, 6);
    EXPECT_STREQ(nombre->params[0].label, "P1");
    EXPECT_STREQ(nombre->params[5].label, "P6");
    const uint32_t codes[] = {7, 7, 7, 5, 5, 7};
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(nombre->params[j].typeDonnee, codes[j]) << j;
    // The negative value comes back sign-extended to 32 bits: 0xFFFF8000, not 0x00008000.
    EXPECT_EQ(static_cast<SLienParam*>(nombre->params[3].lien)->valeur, uint32_t(-32768));
    EXPECT_EQ(Bloc(3)->nbParams, 7);

    const SFctCompil* horloge = Bloc(9);
    ASSERT_EQ(horloge->nbParams, 8);
    EXPECT_STREQ(horloge->params[0].label, "P1_TSW");
    EXPECT_STREQ(horloge->params[7].label, "P8_TSW");
    EXPECT_EQ(horloge->params[0].typeDonnee, 1u);
    EXPECT_EQ(static_cast<SLienParam*>(horloge->params[3].lien)->valeur, 200u);
}

TEST_F(DecompiledRecordsTest, dispatcherParametersFollowItsSections) {
    Programme p;
    Ladder(p, caracteres);
    ASSERT_EQ(Compiler(p.mb, PROGBUILD_CMD_LADDER), 0);
    ASSERT_EQ(Decompiler(), PROGPARSE_OK);
    const SFctCompil* grille = Bloc(0);
    ASSERT_NE(grille, nullptr);
    // 2 + 6 cells + (6 + 0) + (6 + 4) + (6 + 3).
    ASSERT_EQ(grille->nbParams, 33);
    EXPECT_STREQ(grille->params[0].label, "P1_DTH");
    EXPECT_STREQ(grille->params[32].label, "P33_DTH");
    // Index 2 is the first entry after the two leading ones.
    EXPECT_EQ(grille->params[2].typeDonnee, 8u);
}

} // namespace
} // namespace progparse_test
