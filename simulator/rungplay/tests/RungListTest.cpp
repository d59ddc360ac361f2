// The rung evaluation (code 159) over hand-written lists, the list that code
// 158 builds from rung grids, and the execution bits taken from the grid.
#include <functional>

#include "RungFixture.h"

namespace quarn::sim::test {
namespace {

constexpr uint16_t kWire = 1;
// Lies above the ten item bits, so it can be ORed onto a contact without changing its item.
constexpr uint16_t kNeg = 0x400;
constexpr uint16_t kI1 = 2, kI2 = 3, kI3 = 4, kI4 = 5;
// These are the coil items, one above the contact of each output: Q1 has its contact at 10 and its
// coil at 11, and the next output follows five items later.
constexpr uint16_t kQ1 = 11, kQ2 = 16, kQ3 = 21;

class RungListTest : public RungTest {
protected:
    // Inputs I1-I4 from the bits of `combo`.
    void SetInputs(unsigned combo)
    {
        // Works because the four input items are consecutive: combo 5 sets I1 and I3 and clears I2
        // and I4.
        for (unsigned k = 0; k < 4; ++k)
            SetB(kI1 + k, (combo >> k) & 1);
    }
};

// Writes each list straight into the memory that code 159 evaluates, so the evaluation is tested
// apart from the list building of code 158.
TEST_F(RungListTest, evaluationOfHandWrittenLists)
{
    using Entries = std::vector<std::pair<uint8_t, uint16_t>>;
    // An entry is a column from 1 to 6 with its cell. Column 6 holds coils, and repeated entries
    // in a column are alternatives, as with I1 and I3 in the parallel case. The function gives the
    // expected Q1 from I1, I2 and I3.
    struct Case {
        const char* what;
        Entries list;
        std::function<bool(bool, bool, bool)> q1;
    };
    const Case cases[] = {
        {"series", {{1, kI1}, {2, kI2}, {3, kWire}, {4, kWire}, {5, kWire}, {6, kQ1}},
         [](bool a, bool b, bool) { return a && b; }},
        {"parallel first column", {{1, kI1}, {1, kI3}, {2, kI2}, {3, kWire}, {4, kWire}, {5, kWire}, {6, kQ1}},
         [](bool a, bool b, bool c) { return (a || c) && b; }},
        {"negated contact", {{1, kI1}, {2, kI2 | kNeg}, {3, kWire}, {4, kWire}, {5, kWire}, {6, kQ1}},
         [](bool a, bool b, bool) { return a && !b; }},
        {"coil without a path", {{6, kQ1}}, [](bool, bool, bool) { return false; }},
        // Bit 0 reads clear after every coil, its own included; the second
        // rung starts from the rail.
        {"coil of bit 0, then a rung from the rail",
         {{1, kI1}, {2, kI2}, {3, kWire}, {4, kWire}, {5, kWire}, {6, 0},
          {1, kI1}, {2, kI3 | kNeg}, {3, kWire}, {4, kWire}, {5, kWire}, {6, kQ1}},
         [](bool a, bool, bool c) { return a && !c; }},
    };
    ListAsm none;
    Boot(Grid(0).Table(StandardFamilies()), none);
    // The initial list shrinks to its end byte and no longer holds code 158, which would build its
    // own list in the same memory.
    sim->SetInit({0});
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        uint16_t coils = 0;
        for (auto [col, cell] : c.list) {
            bytes.insert(bytes.end(), {col, static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8)});
            // Counts coils, not entries: the case with the coil of bit 0 has twelve entries but a
            // count of 2.
            coils = static_cast<uint16_t>(coils + (col > 5 ? 1 : 0));
        }
        sim->SetBytes("IS200_tab_ladder", 0, bytes);
        // The count sits right behind the room for 720 entries of three bytes, 720 x 3 = 2160.
        sim->SetU16("IS200_tab_ladder", 2160, coils);
        for (unsigned combo = 0; combo < 8; ++combo) {
            SetInputs(combo);
            // Presets Q1 to the opposite of the expected state, so an evaluation that never writes
            // the coil fails for every combination.
            SetB(kQ1, !c.q1(combo & 1, combo & 2, combo & 4));
            Advance();
            EXPECT_EQ(B(kQ1), c.q1(combo & 1, combo & 2, combo & 4)) << c.what << " inputs " << combo;
            EXPECT_FALSE(B(0));
            EXPECT_TRUE(B(1));
        }
    }
}

// Pairs a grid with the coils to check; each function gives the expected coil state from I1 to I4,
// in that order.
struct GridCase {
    const char* what;
    Grid grid;
    std::vector<std::pair<uint16_t, std::function<bool(bool, bool, bool, bool)>>> coils;
};

std::vector<GridCase> GridCases()
{
    std::vector<GridCase> cases;
    cases.push_back({"series", Grid(1).Put(0, 0, kI1).Put(0, 1, kI2).Put(0, 2, kWire).Put(0, 3, kWire)
                                   .Put(0, 4, kWire).Put(0, 5, kQ1),
                     {{kQ1, [](bool a, bool b, bool, bool) { return a && b; }}}});
    cases.push_back({"parallel contact", Grid(2).Put(0, 0, kI1).Put(0, 1, kI2).Put(0, 2, kWire).Put(0, 3, kWire)
                                             .Put(0, 4, kWire).Put(0, 5, kQ1).Put(1, 0, kI3).Link(0, 0),
                     {{kQ1, [](bool a, bool b, bool c, bool) { return (a || c) && b; }}}});
    // The link sits behind the second cell, so each row finishes its own series of two contacts
    // before the rows meet.
    cases.push_back({"two series branches in parallel",
                     Grid(2).Put(0, 0, kI1).Put(0, 1, kI2).Put(0, 2, kWire).Put(0, 3, kWire).Put(0, 4, kWire)
                         .Put(0, 5, kQ1).Put(1, 0, kI3).Put(1, 1, kI4).Link(0, 1),
                     {{kQ1, [](bool a, bool b, bool c, bool d) { return (a && b) || (c && d); }}}});
    // Cell (1, 0) is empty, but the link behind I1 feeds it and Table gives it a right-hand
    // junction. The branch thus leaves after I1, runs through I4 and a wire, and rejoins behind
    // I3.
    cases.push_back({"branch inside the rung",
                     Grid(2).Put(0, 0, kI1).Put(0, 1, kI2).Put(0, 2, kI3).Put(0, 3, kWire).Put(0, 4, kWire)
                         .Put(0, 5, kQ1).Put(1, 1, kI4).Put(1, 2, kWire).Link(0, 0).Link(0, 2),
                     {{kQ1, [](bool a, bool b, bool c, bool d) { return a && ((b && c) || d); }}}});
    // The link behind cell 4 feeds Q2 from the same path as Q1. Row 2 has no link to the rows
    // above, so it forms a rung of its own.
    cases.push_back({"two coils and a second rung",
                     Grid(3).Put(0, 0, kI1).Put(0, 1, kWire).Put(0, 2, kWire).Put(0, 3, kWire).Put(0, 4, kWire)
                         .Put(0, 5, kQ1).Put(1, 5, kQ2).Link(0, 4)
                         .Put(2, 0, kI2 | kNeg).Put(2, 1, kWire).Put(2, 2, kWire).Put(2, 3, kWire).Put(2, 4, kWire)
                         .Put(2, 5, kQ3),
                     {{kQ1, [](bool a, bool, bool, bool) { return a; }},
                      {kQ2, [](bool a, bool, bool, bool) { return a; }},
                      {kQ3, [](bool, bool b, bool, bool) { return !b; }}}});
    // Cell 2 is left empty, so no path reaches the coil whatever I1 is.
    cases.push_back({"broken rung",
                     Grid(1).Put(0, 0, kI1).Put(0, 1, kWire).Put(0, 3, kWire).Put(0, 4, kWire).Put(0, 5, kQ1),
                     {{kQ1, [](bool, bool, bool, bool) { return false; }}}});
    return cases;
}

TEST_F(RungListTest, listBuiltFromTheGridGivesTheSeriesParallelLogic)
{
    for (const GridCase& c : GridCases()) {
        SCOPED_TRACE(c.what);
        // Fresh module memory per grid, so no list or bit from the previous case can influence the
        // result.
        Reload();
        Boot(c.grid.Table(StandardFamilies()), ListAsm());
        EXPECT_EQ(Erreur(), 0);
        // Runs all sixteen input states against the one list built at cold start; each needs an
        // advance before the coils are read.
        for (unsigned combo = 0; combo < 16; ++combo) {
            SetInputs(combo);
            Advance();
            for (const auto& [coil, f] : c.coils)
                EXPECT_EQ(B(coil), f(combo & 1, combo & 2, combo & 4, combo & 8))
                    << "coil " << coil << " inputs " << combo;
        }
    }
}

TEST_F(RungListTest, executionBitsComeFromTheItemsOfTheGrid)
{
    // There is no advance after the boot, so the bits checked below are those left by the cold
    // start.
    Boot(Grid(2).Put(0, 0, kI1).Put(0, 1, kWire).Put(0, 5, kQ1).Put(1, 0, 500).Table(StandardFamilies()),
         ListAsm());
    const uint8_t* exec = sim->Var("IS161_Bits_Exec");
    // Bit n is bit n & 7 of byte n / 8: I1 is bit 2 of byte 0 and Q1 is bit 3 of byte 1.
    auto bit = [exec](unsigned n) { return (exec[n / 8] >> (n & 7)) & 1; };
    EXPECT_TRUE(bit(kI1));
    EXPECT_TRUE(bit(kQ1));
    EXPECT_FALSE(bit(1)); // a wire has no element
    EXPECT_FALSE(bit(kI2));
    // Item 500 lies beyond the execution bits: no byte past them changed.
    for (unsigned i = 0; i < 60; ++i) {
        // Skips bytes 0 and 1, which hold the bits of I1 and Q1. Item 500 would fall in byte 62,
        // outside these 60.
        if (i != kI1 / 8 && i != kQ1 / 8) {
            EXPECT_EQ(exec[i], 0) << i;
        }
    }
}

TEST_F(RungListTest, aGridWithMorePathsThanTheListHoldsStaysWithinIt)
{
    // Every row a contact and four wires, every junction linked to the next
    // row: the number of paths grows far beyond the list's 720 entries.
    Grid g(60);
    for (unsigned r = 0; r < 60; ++r) {
        g.Put(r, 0, kI1);
        for (unsigned c = 1; c < 5; ++c)
            g.Put(r, c, kWire);
        // Cycles through the four output coils, items 11, 16, 21 and 26, to stay within the range
        // of family Q.
        g.Put(r, 5, static_cast<uint16_t>(kQ1 + 5 * (r % 4)));
        // Link also writes to row r + 1, so the last row must not be linked downwards.
        if (r + 1 < 60)
            for (unsigned c = 0; c < 5; ++c)
                g.Link(r, c);
    }
    Boot(g.Table(StandardFamilies()), ListAsm());
    Advance(3);
    EXPECT_EQ(Erreur(), 0);
    EXPECT_LE(sim->U16("IS200_tab_ladder", 2160), 720);
    // Closes the contact that starts every row, so one more advance evaluates the capped list with
    // live paths.
    SetB(kI1, true);
    Advance();
}

} // namespace
} // namespace quarn::sim::test
