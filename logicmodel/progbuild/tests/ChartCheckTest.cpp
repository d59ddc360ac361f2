// Sequential charts of FBD programs: numbering, the "INV" join and the checks.
#include <gmock/gmock.h>

#include "CompilerFixture.h"

namespace progbuild_test {
namespace {

// Code 3 marks token pins. The output starts at 1, whereas the one in Step starts at 0.
TypeSpec InitialStep() {
    return {43, "INITIAL_STEP", {{"I1U_ENTREE 1", 3, 0}, {"I2U_ENTREE 2", 3, 0}}, {{"O1D_SORTIE", 3, 1}}, {}, {}, {}};
}
// The second output carries the label "INV_RAZ", the same as the third input of Step. That match
// joins the two pins without a Link call.
TypeSpec ResettableStep() {
    return {42, "RESETABLE_INITIAL_STEP", {{"I1U_ENTREE 1", 3, 0}, {"I2U_ENTREE 2", 3, 0}},
            {{"O1D_SORTIE", 3, 1, 0, 255}, {"INV_RAZ", 3, 0, 0, 255}}, {}, {}, {}};
}
// Tests address pins by position: inputs 0 and 1 are the token pair and input 2 is "INV_RAZ".
// Reordering them breaks the index checks below.
TypeSpec Step() {
    return {44, "STEP", {{"I1U_ENTREE 1", 3, 0}, {"I2U_ENTREE 2", 3, 0}, {"INV_RAZ", 3, 0}},
            {{"O1D_SORTIE", 3, 0}}, {}, {}, {}};
}

class ChartCheckTest : public CompilerFixture {
protected:
    void SetUp() override {
        // The base must run first, because Register calls through m_defs, which the base resolves.
        CompilerFixture::SetUp();
        Register(InitialStep());
        Register(ResettableStep());
        Register(Step());
    }
};

TEST_F(ChartCheckTest, closedChartCompiles) {
    ModelBuilder mb;
    const int init = mb.Add(InitialStep(), 1);
    const int step = mb.Add(Step(), 2);
    mb.Link(init, 0, step, 0);
    // Input 1 of both blocks and the step's "INV_RAZ" stay unlinked, yet the result is 0: one
    // linked input of the pair is enough.
    mb.Link(step, 0, init, 0);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_EQ(mb.Block(init).valide, 1);
    EXPECT_EQ(mb.Block(step).valide, 1);
    // The token into the initial step does not rank it after the step.
    EXPECT_EQ(image->zone2[0], 43u);
}

TEST_F(ChartCheckTest, blocksOutsideAnyChartGive60) {
    ModelBuilder mb;
    const int a = mb.Add(Step(), 1);
    const int b = mb.Add(Step(), 2);
    mb.Link(a, 0, b, 0);
    // The ring links every token output, so the lack of an initial step is what is left to report.
    mb.Link(b, 0, a, 0);
    // The fill pattern shows whether a refused compilation wrote anything: an untouched word still
    // reads 0xABABABAB.
    std::memset(image.get(), 0xAB, sizeof *image);
    EXPECT_EQ(Compile(mb), 60);
    EXPECT_EQ(mb.Block(a).valide, 0);
    EXPECT_EQ(image->zone2[0], 0xABABABABu);
}

TEST_F(ChartCheckTest, twoResettableStepsInOneChartGive61) {
    ModelBuilder mb;
    const int r1 = mb.Add(ResettableStep(), 1);
    const int step = mb.Add(Step(), 2);
    const int r2 = mb.Add(ResettableStep(), 3);
    mb.Link(r1, 0, step, 0);
    mb.Link(step, 0, r2, 0);
    // Closing the ring gives each first output exactly one consumer, which keeps fan-out and
    // unlinked outputs out of the result.
    mb.Link(r2, 0, r1, 0);
    EXPECT_EQ(Compile(mb), 61);
}

TEST_F(ChartCheckTest, tokenFanOutWarns71AndStillProducesTheImage) {
    ModelBuilder mb;
    const int init = mb.Add(InitialStep(), 1);
    const int s1 = mb.Add(Step(), 2);
    const int s2 = mb.Add(Step(), 3);
    mb.Link(init, 0, s1, 0);
    mb.Link(init, 0, s2, 0);
    mb.Link(s1, 0, init, 0);
    // The second branch returns on input 1 because input 0 is taken. With both step outputs
    // linked, the fan-out of init stands alone and gives 71, not 70.
    mb.Link(s2, 0, init, 1);
    EXPECT_EQ(Compile(mb), 71);
    EXPECT_EQ(mb.Block(init).valide, 0);
    EXPECT_EQ(mb.Block(s1).valide, 1);
    // The fan-out marks the source block and the links it feeds, while the fed block itself stays
    // valid.
    EXPECT_EQ(mb.InputLink(s1, 0).valide, 0);
    EXPECT_EQ(image->zone2[0], 43u);
}

TEST_F(ChartCheckTest, unlinkedTokenPinsWarn72AndBothKinds70) {
    {
        ModelBuilder mb;
        const int init = mb.Add(InitialStep(), 1);
        const int step = mb.Add(Step(), 2);
        mb.Link(init, 0, step, 0); // the step's token output feeds nothing
        EXPECT_EQ(Compile(mb), 72);
        EXPECT_EQ(mb.Block(step).valide, 0);
        EXPECT_EQ(mb.OutputLink(step, 0).valide, 0);
    }
    {
        // A step whose second pair of token inputs is unlinked while the first is linked.
        TypeSpec fourInputs = Step();
        // A new id keeps this variant from replacing the Step definition registered in SetUp.
        fourInputs.id = 45;
        fourInputs.inputs = {{"I1U_A", 3, 0}, {"I2U_B", 3, 0}, {"I3U_C", 3, 0}, {"I4U_D", 3, 0}};
        Register(fourInputs);
        ModelBuilder mb;
        const int init = mb.Add(InitialStep(), 1);
        const int step = mb.Add(fourInputs, 2);
        mb.Link(init, 0, step, 0);
        mb.Link(step, 0, init, 0);
        EXPECT_EQ(Compile(mb), 72);
        EXPECT_EQ(mb.InputLink(step, 2).valide, 0);
        EXPECT_EQ(mb.InputLink(step, 0).valide, 1);
    }
    {
        ModelBuilder mb;
        const int init = mb.Add(InitialStep(), 1);
        const int s1 = mb.Add(Step(), 2);
        const int s2 = mb.Add(Step(), 3);
        mb.Link(init, 0, s1, 0);
        mb.Link(init, 0, s2, 0);
        // The output of s1 stays open, which alone would give 72, and init feeds two steps, which
        // alone would give 71; together they give 70.
        mb.Link(s2, 0, init, 0);
        EXPECT_EQ(Compile(mb), 70);
        EXPECT_EQ(image->zone2[0], 43u);
    }
}

TEST_F(ChartCheckTest, resettableStepDrivesItsChartAndDeclaresNothing) {
    ModelBuilder mb;
    const int raz = mb.Add(ResettableStep(), 1);
    const int step = mb.Add(Step(), 2);
    mb.Link(raz, 0, step, 0);
    mb.Link(step, 0, raz, 0);
    ASSERT_EQ(Compile(mb), 0);
    // The "INV" output was joined to the step's pin of the same label.
    EXPECT_EQ(mb.InputLink(step, 2).sortie, &mb.OutputLink(raz, 1));
    // Only the shared free token constant is declared: neither the step's
    // outputs (a hidden block) nor the resettable step's.
    EXPECT_THAT(Area1(5), ::testing::ElementsAre(41, 1, 3, 0, 0));
}

} // namespace
} // namespace progbuild_test
