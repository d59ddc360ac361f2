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
    EXPECT_EQ(&c, &stats.GetComposant('C'));
    EXPECT_EQ(c.m_nLettre, static_cast<uint32_t>('C'));
    auto& es = c.m_Map[1];
    es = std::make_unique<CStatistiqueComposantLadder::MapES>();
    (*es)[3] = std::make_unique<CStatistiqueESComposantLadder>();
    stats.GetComposant('I');
    stats.Reset();
    stats.Reset();
    EXPECT_TRUE(stats.m_Map.empty());
    EXPECT_EQ(stats.m_nTotal1, 0u);
    EXPECT_EQ(stats.m_nTotal2, 0u);
}

TEST(StatistiqueLadderTest, AFamilyDeletedAloneTakesItsRecordsWithIt)
{
    auto famille = std::make_unique<CStatistiqueComposantLadder>();
    famille->m_Map[0] = std::make_unique<CStatistiqueComposantLadder::MapES>();
    (*famille->m_Map[0])[7] = std::make_unique<CStatistiqueESComposantLadder>();
    famille.reset(); // nothing leaks (checked by the sanitizer build)
    SUCCEED();
}
