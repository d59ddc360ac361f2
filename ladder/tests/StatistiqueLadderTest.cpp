// The usage statistics containers: reset and ownership of the tree.
#include <gtest/gtest.h>

#include "ladder/StatistiqueLadder.h"

TEST(StatistiqueLadderTest, ResetEmptiesTheTreeAndTotals)
{
    CStatistiqueLadder stats;
    EXPECT_EQ(stats.m_nTotal1, 0u);
    EXPECT_TRUE(stats.m_Map.empty());
    stats.Reset();
    EXPECT_TRUE(stats.m_Map.empty());

    stats.m_nTotal1 = 12;
    stats.m_nTotal2 = 9;
    CStatistiqueComposantLadder& c = stats.GetComposant('C');
    // Same address twice: the second call finds the family made by the first instead of making
    // another.
    EXPECT_EQ(&c, &stats.GetComposant('C'));
    EXPECT_EQ(c.m_nLettre, static_cast<uint32_t>('C'));
    // es refers to the slot inside the map, so the assignment below stores the new map in the tree
    // itself.
    auto& es = c.m_Map[1];
    es = std::make_unique<CStatistiqueComposantLadder::MapES>();
    (*es)[3] = std::make_unique<CStatistiqueESComposantLadder>();
    stats.GetComposant('I');
    stats.Reset();
    // The second call runs on a tree already emptied and must leave it so.
    stats.Reset();
    EXPECT_TRUE(stats.m_Map.empty());
    EXPECT_EQ(stats.m_nTotal1, 0u);
    EXPECT_EQ(stats.m_nTotal2, 0u);
}

namespace {

// An element record that counts the records alive.
struct CompteES : CStatistiqueESComposantLadder {
    static inline int vivants = 0;
    CompteES() { ++vivants; }
    // Runs on deletion through a base pointer because the base destructor is virtual, which
    // override makes the compiler check.
    ~CompteES() override { --vivants; }
};

} // namespace

TEST(StatistiqueLadderTest, AFamilyDeletedAloneTakesItsRecordsWithIt)
{
    auto famille = std::make_unique<CStatistiqueComposantLadder>();
    for (uint8_t cle : {0, 4}) {
        famille->m_Map[cle] = std::make_unique<CStatistiqueComposantLadder::MapES>();
        (*famille->m_Map[cle])[7] = std::make_unique<CompteES>();
        (*famille->m_Map[cle])[9] = std::make_unique<CompteES>();
    }
    // Two keys with two records each give 4; ASSERT stops here if the setup is off, as the next
    // count would prove nothing.
    ASSERT_EQ(CompteES::vivants, 4);
    famille.reset();
    EXPECT_EQ(CompteES::vivants, 0);

    // A reset of the whole tree deletes them likewise.
    CStatistiqueLadder stats;
    auto& es = stats.GetComposant('M').m_Map[2];
    es = std::make_unique<CStatistiqueComposantLadder::MapES>();
    (*es)[1] = std::make_unique<CompteES>();
    // The family above is gone and the count was back at 0, so 1 is this tree's record alone.
    ASSERT_EQ(CompteES::vivants, 1);
    stats.Reset();
    EXPECT_EQ(CompteES::vivants, 0);
}
