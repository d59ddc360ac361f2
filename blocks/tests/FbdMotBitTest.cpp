// Word/bit blocks: two-digit pin numbers and the multiplexer's record order.
#include "FbdDefTestSupport.h"

#include <cstdio>

namespace {

// Number and edge letter of a pin name read with its format.
std::pair<int, char> NumeroCote(const char* nom, const char* format)
{
    int numero = 0;
    char cote = 0;
    EXPECT_EQ(std::sscanf(nom, format, &numero, &cote), 2) << nom;
    return {numero, cote};
}

} // namespace

TEST_F(FbdDefTest, SixteenPinBlocksNumberTheirPinsAfterTheirRecords)
{
    auto motBit = Bloc(85);
    auto bitMot = Bloc(86);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(NumeroCote(motBit->GetSortieDescr(k), "O%d%c"), std::make_pair(k + 1, 'R'));
        EXPECT_EQ(motBit->GetSortieType(k), 2u);
        EXPECT_EQ(NumeroCote(bitMot->GetEntreeDescr(k), "I%d%c"), std::make_pair(k + 1, 'L'));
    }
    EXPECT_EQ(motBit->GetEntreeType(0), 5u);
    EXPECT_EQ(bitMot->GetSortieType(0), 5u);
}

TEST_F(FbdDefTest, MultiplexerChannelsHaveSwappedPinNumbers)
{
    auto mux = Bloc(58);
    EXPECT_EQ(NumeroCote(mux->GetEntreeDescr(0), "I%d%c").first, 1);
    EXPECT_EQ(NumeroCote(mux->GetEntreeDescr(1), "I%d%c").first, 3); // channel A
    EXPECT_EQ(NumeroCote(mux->GetEntreeDescr(2), "I%d%c").first, 2); // channel B
    EXPECT_STREQ(mux->GetEntreeDescr(1), "I3L_VOIE A");
}
