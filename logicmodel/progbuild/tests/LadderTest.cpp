// Ladder programs: dispatcher sections, the cell grid, fixed ranks and the
// dispatcher's share of the time sum.
#include <gmock/gmock.h>

#include "CompilerFixture.h"

namespace progbuild_test {
namespace {

using ::testing::ElementsAre;

// Compiles small ladder programs and checks the return code, both program areas, the ranks and
// links written back to the model, and the time sum. A program is a dispatcher block, whose own
// parameters describe the sections, plus memory blocks whose number selects a section in the high
// byte and an element in the low byte. The fixture registers both types and supplies the character
// table that relates a section's first character to an element number. Image and report belong to
// the fixture and hold the result of the latest compilation.
TypeSpec Dispatcher() { return {159, "LD_DISPATCHEUR", {}, {}, {}, {}, {}}; }

TypeSpec Memory() {
    return {156, "LD_MEMOIRE_INTERNE", {{"I1L_SET", 2, 0}, {"I2L_RESET", 2, 0}, {"I3L_VALEUR", 5, 7}},
            {{"O1R_SORTIE", 2, 0}}, {}, {}, {}};
}

class LadderTest : public CompilerFixture {
protected:
    void SetUp() override {
        CompilerFixture::SetUp();
        Register(Dispatcher());
        Register(Memory());
        // The position in this string is the element number: 'A' is 9 and 'B' is 10. I, M and O
        // are absent, so positions after 'H' (16) do not follow the alphabet.
        const char* chars = "123456789ABCDEFGHJKLNPQRSTUV";
        m_table[0] = 28;
        for (int i = 0; i < 28; ++i)
            m_table[1 + i] = uint8_t(chars[i]);
    }

    // a groups of six values, then the sections {number, -, elements, first character, -, cells - 1}.
    int AddDispatcher(ModelBuilder& mb, uint32_t groups, const std::vector<std::vector<uint32_t>>& sections,
                      int slot = -1) {
        const int d = mb.Add(Dispatcher(), 0, slot);
        std::vector<std::pair<uint32_t, uint32_t>> params;
        params.push_back({8, groups});
        params.push_back({8, uint32_t(sections.size())});
        for (uint32_t g = 0; g < 6 * groups; ++g)
            params.push_back({8, 0});
        // A section must list six values, since s[5] sets how many zeros pad it. With s[5] = 2 it
        // takes 8 parameters, so one group and two such sections give 2 + 6 + 16 = 24.
        for (const auto& s : sections) {
            for (uint32_t v : s)
                params.push_back({8, v});
            for (uint32_t k = 0; k < s[5]; ++k)
                params.push_back({8, 0});
        }
        mb.SetOwnParams(d, params);
        return d;
    }

    int32_t CompileLadder(ModelBuilder& mb) { return Compile(mb, PROGBUILD_CMD_LADDER, 1, m_table); }

    // Word 0 is the character count and the characters follow from word 1, hence 29 words for 28
    // characters.
    uint32_t m_table[29] = {};
};

// The two codes separate the causes: 85 when the model has no dispatcher, 86 when there is one but
// its section list cannot be accepted.
TEST_F(LadderTest, missingDispatcherOrTooManySectionsFail) {
    ModelBuilder none;
    none.Add(Memory(), 0x101);
    EXPECT_EQ(CompileLadder(none), 85);

    ModelBuilder tooMany;
    const int d = tooMany.Add(Dispatcher(), 0);
    tooMany.SetOwnParams(d, {{8, 0}, {8, 51}});
    EXPECT_EQ(CompileLadder(tooMany), 86);

    // Sections described beyond the dispatcher's own parameters.
    ModelBuilder truncated;
    const int t = truncated.Add(Dispatcher(), 0);
    truncated.SetOwnParams(t, {{8, 0}, {8, 1}, {8, 1}});
    EXPECT_EQ(CompileLadder(truncated), 86);
}

TEST_F(LadderTest, noSectionLeavesTheBitCounterAtTwo) {
    ModelBuilder mb;
    AddDispatcher(mb, 0, {});
    ASSERT_EQ(CompileLadder(mb), 0);
    EXPECT_EQ(image->entete.compteurSortiesBit, 2);
    EXPECT_THAT(Area1(4), ElementsAre(158, 0, 0, 0));
    EXPECT_EQ(mb.Block(0).rang, 255u);
}

// An element's first cell is the section's start plus its offset times the cells per element.
// Element 1 gets 2 + 1 x 3 = 5. Section 2 starts at 2 + 9 = 11 and element 10 is one past 'A' (9),
// which gives 14. The output takes that first cell, the two bit inputs the next two.
TEST_F(LadderTest, bitPinsTakeTheirCellsInTheSectionGrid) {
    ModelBuilder mb;
    AddDispatcher(mb, 1, {{1, 0, 3, '1', 0, 2}, {2, 0, 2, 'A', 0, 2}});
    const int a = mb.Add(Memory(), (1 << 8) | 1);  // section 1, element "2"
    const int b = mb.Add(Memory(), (2 << 8) | 10); // section 2, element "B"
    ASSERT_EQ(CompileLadder(mb), 0);
    // Grid: cells 0 and 1, 3 x 3 cells of section 1, 2 x 3 of section 2.
    EXPECT_EQ(image->entete.compteurSortiesBit, 17);
    const uint32_t firstParam = image->zone2[2];
    // The third input is not a bit and gets no cell: its word is 0 here, and its value 7 shows up
    // in area 1 instead.
    EXPECT_THAT(Area2(15), ElementsAre(159, 0, firstParam,
                                       156, 0x101, 6, 7, 0, 5,
                                       156, 0x20A, 15, 16, 0, 14));
    EXPECT_THAT(Area1(28), ElementsAre(158, 0, firstParam,
                                       11, 0x101, 6, 0, 11, 0x101, 7, 0, 12, 0x101, 0, 7, 11, 0x101, 5, 0,
                                       11, 0x20A, 15, 0, 11, 0x20A, 16, 0, 11));
    EXPECT_EQ(mb.OutputLink(a, 0).identifiant, 5);
    EXPECT_EQ(mb.OutputLink(b, 0).identifiant, 14);
}

// Section 4 does not exist, 3 is just past section 1, and 9 and 12 lie on either side of section
// 2.
TEST_F(LadderTest, blockNamingNoSectionIsRefused) {
    // Section 1 holds elements "1" to "3" (0 to 2), section 2 "B" and "C" (10, 11).
    for (uint16_t number : {(4 << 8) | 1, (1 << 8) | 3, (2 << 8) | 9, (2 << 8) | 12}) {
        ModelBuilder mb;
        AddDispatcher(mb, 0, {{1, 0, 3, '1', 0, 0}, {2, 0, 2, 'B', 0, 0}});
        mb.Add(Memory(), number);
        // The fill pattern shows that the refusal comes before area 2 is written.
        std::memset(image.get(), 0xAB, sizeof *image);
        EXPECT_EQ(CompileLadder(mb), 86) << number;
        EXPECT_EQ(image->zone2[0], 0xABABABABu) << number;
    }
}

TEST_F(LadderTest, blockInTheLastSlotIsCompiled) {
    ModelBuilder mb;
    AddDispatcher(mb, 0, {{1, 0, 3, '1', 0, 0}});
    // The slots in between are empty, so the scan must not stop at the first gap. The dispatcher's
    // record takes three words, which puts this block's type at word 3.
    const int last = mb.Add(Memory(), (1 << 8) | 0, MODELE_NB_FONCTIONS - 1);
    ASSERT_EQ(CompileLadder(mb), 0);
    EXPECT_EQ(mb.Block(last).rang, 0u);
    EXPECT_EQ(image->zone2[3], 156u);
}

TEST_F(LadderTest, timeSumFollowsTheDispatcherTest) {
    AddModule([](SDescModule& m) { m.categPerf = 2; });
    AddPerformances(2, {{159, 100}, {156, 50}});
    ModelBuilder mb;
    const int d = AddDispatcher(mb, 2, {{1, 0, 3, '1', 0, 2}, {2, 0, 2, 'A', 0, 2}});
    mb.Add(Memory(), (1 << 8) | 1);  // output cell 5
    mb.Add(Memory(), (2 << 8) | 10); // output cell 14
    // Group 1 keeps its zeros, so it is not active and adds no second 100 to the sum.
    mb.SetParam(d, 3, 0x400 | 5);    // group 0 names cell 5 (low 10 bits)
    mb.Model().entete.nbPeriodesBase = 1;
    ASSERT_EQ(CompileLadder(mb), 0);
    // The dispatcher once for its one active group, the first element its own
    // time, the second the fixed 20.
    EXPECT_EQ(report.temps.utilise, 100u + 50u + 20u);
}

} // namespace
} // namespace progbuild_test
