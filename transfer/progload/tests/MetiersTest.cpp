// Placement of business functions in the module's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "CodecFixture.h"
#include "Metiers.h"

namespace progload::test {
namespace {

// A business table of functions {id, code size}.
std::vector<uint8_t> Table(std::vector<std::pair<uint16_t, uint16_t>> fonctions) {
    std::vector<uint8_t> t(4 + fonctions.size() * TABLE_METIER_TAILLE_ENTREE, 0);
    t[0] = static_cast<uint8_t>(fonctions.size());
    for (size_t f = 0; f < fonctions.size(); ++f) {
        uint8_t* e = t.data() + 4 + f * TABLE_METIER_TAILLE_ENTREE;
        e[0] = static_cast<uint8_t>(fonctions[f].first);
        e[1] = static_cast<uint8_t>(fonctions[f].first >> 8);
        e[2] = 9; // flag byte, left as it is unless the functions do not fit
        e[4] = static_cast<uint8_t>(fonctions[f].second);
        e[5] = static_cast<uint8_t>(fonctions[f].second >> 8);
    }
    return t;
}

STableMetier Module(std::vector<uint16_t> ids) {
    STableMetier m = Metiers(std::move(ids));
    m.tailleSlot = 256;
    return m;
}

// {function, first slot, slots, already there}, sorted by function.
std::vector<std::tuple<int, int, int, bool>> Placements(const SPlanMetiers& p) {
    std::vector<std::tuple<int, int, int, bool>> v;
    for (const auto& x : p.placements)
        v.emplace_back(x.fonction, x.debut, x.nombre, x.existant);
    std::sort(v.begin(), v.end());
    return v;
}

using P = std::vector<std::tuple<int, int, int, bool>>;

TEST(MetiersTest, emptyModuleTakesTheLargestFirst) {
    auto t = Table({{300, 256}, {301, 600}});
    SPlanMetiers plan;
    ASSERT_EQ(PlanifierMetiers(Module({0, 0, 0, 0}), t.data(), plan), 0);
    EXPECT_EQ(Placements(plan), (P{{0, 3, 1, false}, {1, 0, 3, false}}));
    EXPECT_FALSE(plan.toutEffacer);
    EXPECT_EQ(plan.effacer, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(t[4 + 2], 9);
}

TEST(MetiersTest, functionsInTheModuleStayAndOthersAreErased) {
    auto t = Table({{300, 200}, {302, 300}});
    SPlanMetiers plan;
    ASSERT_EQ(PlanifierMetiers(Module({999, SLOT_SUITE, 300, 0, SLOT_SUITE}), t.data(), plan), 0);
    // 999 is not in the program: its two slots are erased and free again; the
    // orphan continuation at slot 4 as well.
    EXPECT_EQ(plan.effacer, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(Placements(plan), (P{{0, 2, 1, true}, {1, 3, 2, false}}));
}

TEST(MetiersTest, anExactRunIsPreferredTheLastOne) {
    auto t = Table({{300, 1}, {301, 1}, {302, 512}, {303, 10}});
    SPlanMetiers plan;
    ASSERT_EQ(PlanifierMetiers(Module({0, 300, 0, 0, 301, 0}), t.data(), plan), 0);
    EXPECT_EQ(Placements(plan), (P{{0, 1, 1, true}, {1, 4, 1, true}, {2, 2, 2, false}, {3, 5, 1, false}}));
}

TEST(MetiersTest, aFragmentedModuleIsPlannedAgainFromEmpty) {
    auto t = Table({{300, 100}, {301, 700}});
    SPlanMetiers plan;
    ASSERT_EQ(PlanifierMetiers(Module({0, 300, 0, 0}), t.data(), plan), PROGLOAD_METIERS_APRES_EFFACEMENT);
    EXPECT_TRUE(plan.toutEffacer);
    EXPECT_EQ(plan.effacer, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Placements(plan), (P{{0, 3, 1, false}, {1, 0, 3, false}}));
}

TEST(MetiersTest, functionsThatDoNotFitAreFlagged) {
    auto t = Table({{300, 700}, {301, 400}, {302, 0}});
    SPlanMetiers plan;
    EXPECT_EQ(PlanifierMetiers(Module({0, 0, 0, 0}), t.data(), plan), PROGLOAD_METIERS_NE_TIENNENT_PAS);
    const auto drapeau = [&](int f) { return t[4 + f * TABLE_METIER_TAILLE_ENTREE + 2]; };
    EXPECT_EQ(drapeau(0), 0);
    EXPECT_EQ(drapeau(1), 1);
    EXPECT_EQ(drapeau(2), 0); // no code: needs no slot
}

} // namespace
} // namespace progload::test
