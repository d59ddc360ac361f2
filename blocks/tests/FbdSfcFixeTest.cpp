// Chart blocks with pins at fixed places: the anchors by name prefix and the
// pin graphics made from the shipped definitions.
#include "FbdDefTestSupport.h"

#include "blocks/FbdSfcFixe.h"

TEST_F(FbdDefTest, InitialStepGetsFivePinGraphicsAtItsAnchors)
{
    auto etape = Bloc(43);
    PinBuilderRecord builder;
    etape->CreateConnexions(&builder);
    ASSERT_EQ(builder.pins.size(), 5u); // "INV" has no place
    struct Pin {
        int kind, index;
        bool vertical;
        int x, y;
    };
    // clang-format off
    const Pin attendus[] = {
        {1, 0, false, -7, 24 - 5},    // transition, left edge
        {1, 1, true, 12 - 5, -9},     // token inputs, above
        {1, 2, true, 24 - 5, -9},
        {0, 0, false, 48, 12 - 5},    // step output, right edge
        {0, 1, true, 24 - 5, 36 + 1}, // token output, below
    };
    // clang-format on
    for (size_t i = 0; i < builder.pins.size(); ++i) {
        const auto& p = builder.pins[i];
        EXPECT_EQ(p.kind, attendus[i].kind) << i;
        EXPECT_EQ(p.index, attendus[i].index) << i;
        EXPECT_EQ(p.vertical, attendus[i].vertical) << i;
        EXPECT_TRUE(p.sized) << i;
        EXPECT_EQ(p.x, attendus[i].x) << i;
        EXPECT_EQ(p.y, attendus[i].y) << i;
    }
}

TEST_F(FbdDefTest, ChartAnchorsByCaseSensitivePrefix)
{
    auto etape = Bloc(43);
    auto convergence = Bloc(46);
    auto divergence = Bloc(47);
    struct Cas {
        CFctBase* bloc;
        const char* nom;
        int x, y;
    };
    // clang-format off
    const Cas cas[] = {
        {etape.get(), "I1L_TRANSITION", 0, 24}, {etape.get(), "I2U", 24, 0},
        {etape.get(), "O1R_X", 0, 12}, {etape.get(), "O1D", 24, 0},
        {etape.get(), "INV", -1, -1}, {etape.get(), "I1", -1, -1}, {etape.get(), "i1l", -1, -1},
        {etape.get(), nullptr, -1, -1},
        {convergence.get(), "I1U", 12, 0}, {convergence.get(), "I2U", 24, 0},
        {convergence.get(), "I3U", 48, 0}, {convergence.get(), "I4U", 60, 0},
        {convergence.get(), "O1D", 36, 0}, {convergence.get(), "I1L", -1, -1},
        {divergence.get(), "I1U", 24, 0}, {divergence.get(), "I2U", 36, 0},
        {divergence.get(), "O1D", 24, 0}, {divergence.get(), "O2D", 60, 0},
        {divergence.get(), "o2d", -1, -1},
    };
    // clang-format on
    for (const Cas& c : cas) {
        int x = 0;
        int y = 0;
        c.bloc->GetPositionPin(c.nom, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.bloc->GetType() << " " << (c.nom ? c.nom : "null");
    }

    // Every pin of the two others has its place.
    for (CFctBase* bloc : {convergence.get(), divergence.get()}) {
        PinBuilderRecord builder;
        bloc->CreateConnexions(&builder);
        EXPECT_EQ(builder.pins.size(), static_cast<size_t>(bloc->GetNbEntrees() + bloc->GetNbSorties()));
    }
}
