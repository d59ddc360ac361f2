// Resource check: classes, two-kind memories, business slots, execution time
// and the header counters.
#include <gmock/gmock.h>

#include "CompilerFixture.h"

namespace progbuild_test {
namespace {

// Checks how a program's needs are weighed against the module's description. The first test calls
// the classification directly; the others register a module or performance table where needed,
// compile a small model, and read the return code, the report and the header counters. In the
// conflicts tested here, class 4 in the report goes with return code 90. Some tests compile the
// same model again after changing a table, so the order of their steps matters.
TEST(ResourceClassTest, classesCompareUsedWithAvailable) {
    struct Case {
        uint32_t available, used, cls;
    };
    // The class follows the ratio of used to available: 50 percent is class 1, 95 and 100 are
    // class 2, 101 and 109 class 3, 150 class 4. With nothing available there is no ratio: using 0
    // is class 2, using 5 is class 4.
    for (const Case c : {Case{100, 100, 2}, Case{100, 101, 3}, Case{100, 150, 4}, Case{100, 50, 1},
                         Case{100, 95, 2}, Case{100, 109, 3}, Case{0, 0, 2}, Case{0, 5, 4}}) {
        EXPECT_EQ(ClasseRessource(c.available, c.used), c.cls) << c.available << "/" << c.used;
    }
}

class ResourceCheckTest : public CompilerFixture {
protected:
    void SetUp() override {
        CompilerFixture::SetUp();
        Register(Counter());
    }
};

TEST_F(ResourceCheckTest, successWritesTheSevenCountersIntoBothHeaders) {
    ModelBuilder mb;
    mb.Add(Counter(), 3);
    ASSERT_EQ(Compile(mb), 0);
    // The same values are expected in the image and in the caller's model, which the compilation
    // updates as well.
    for (const SEnteteProgramme* e : {&image->entete, &mb.Model().entete}) {
        EXPECT_EQ(e->tailleZone2, 15);    // 3 + 12 one-byte elements, plus 1
        EXPECT_EQ(e->tailleZone1, 43);
        EXPECT_EQ(e->compteurParams, 7);
        EXPECT_EQ(e->compteurSortiesBit, 2);
        EXPECT_EQ(e->compteurSortiesMot, 4);
        EXPECT_EQ(e->compteurViBit, 1);
        EXPECT_EQ(e->compteurViMot, 4);
    }
    EXPECT_EQ(report.parametres.utilise, 7u);
    EXPECT_EQ(report.parametres.disponible, 8192u);
    // Program memory is the sum of the two area sizes above: 15 + 43 = 58.
    EXPECT_EQ(report.programme.utilise, 58u);
    EXPECT_EQ(report.periodeBase, 10u);
}

TEST_F(ResourceCheckTest, conflictGives90WithACompleteImageAndTheCountersInBothHeaders) {
    struct Case {
        const char* what;
        std::function<void(SDescModule&)> change;
    };
    // Each change pushes one limit below what the same counter block needs, for instance 7
    // parameter bytes against a memory of 1.
    const std::vector<Case> cases = {
        {"parameter memory of 1", [](SDescModule& m) { m.parametres.nombre = 1; }},
        // 2 bit outputs over a capacity of 1: a conflict although 101 bits exist.
        {"one kind over its own capacity", [](SDescModule& m) { m.sortiesBit.nombre = 1; m.viBit.nombre = 100; }},
        {"program memory", [](SDescModule& m) { m.programmeInitByte = 10; m.programmeByte = 10; }},
    };
    for (const Case& c : cases) {
        AddModule(c.change);
        ModelBuilder mb;
        mb.Add(Counter(), 3);
        // These two values differ from the expected 7 and 43, so the checks below prove that the
        // model's header is overwritten even when the result is 90.
        mb.Model().entete.compteurParams = 0x1111;
        mb.Model().entete.tailleZone1 = 0x2222;
        EXPECT_EQ(Compile(mb), 90) << c.what;
        EXPECT_EQ(image->zone2[0], 5u) << c.what;
        // The image is complete: both headers take the program's counters.
        EXPECT_EQ(image->entete.compteurParams, 7) << c.what; // the counter's 7 bytes
        EXPECT_EQ(mb.Model().entete.compteurParams, 7) << c.what;
        EXPECT_EQ(mb.Model().entete.tailleZone1, 43) << c.what;
        EXPECT_EQ(image->entete.tailleZone1, 43) << c.what;
    }
    // The report is overwritten by each compilation, so after the loop it describes the last case;
    // the program memory case has to stay last.
    EXPECT_EQ(report.programme.classe, 4u);
    EXPECT_EQ(report.programme.utilise, 43u + 10u); // area 1 beyond its own 10 bytes
}

TEST_F(ResourceCheckTest, executionTimeAgainstTheCycle) {
    AddModule([](SDescModule& m) {
        m.categPerf = 3;
        m.cycleNonDispo = 5;
    });
    ModelBuilder mb;
    mb.Add(Counter(), 3);
    mb.Model().entete.nbPeriodesBase = 2;
    AddPerformances(3, {{5, 500}});
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_EQ(report.temps.disponible, 15u); // (2 x 10 - 5) ms, the blocks' times in microseconds
    // 500 of 15000 microseconds is about 3 percent, class 1. The 20000 set next is about 133
    // percent, class 4 and a conflict.
    EXPECT_EQ(report.temps.utilise, 500u);
    EXPECT_EQ(report.temps.classe, 1u);

    AddPerformances(3, {{5, 20000}});
    EXPECT_EQ(Compile(mb), 90);
    EXPECT_EQ(report.temps.classe, 4u);

    // A block after an empty slot counts too.
    AddPerformances(3, {{5, 500}});
    mb.Add(Counter(), 4, 10);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_EQ(report.temps.utilise, 1000u);

    // A type without a time leaves the time uncounted: class 0, no conflict.
    AddPerformances(3, {{6, 20000}});
    // The table for category 3 now lists only type 6, so neither counter block has a time. This
    // differs from a business type, whose missing entry fails with 10 in the last test.
    EXPECT_EQ(Compile(mb), 0);
    EXPECT_EQ(report.temps.classe, 0u);
    EXPECT_EQ(report.temps.utilise, 0u);
}

TEST_F(ResourceCheckTest, timeSwitchCountsOncePerSwitchingPoint) {
    TypeSpec timeSw{29, "TIME_SW", {}, {{"O1R_SORTIE", 2, 0}}, {}, {}, {}};
    Register(timeSw);
    AddModule([](SDescModule& m) { m.categPerf = 3; });
    AddPerformances(3, {{29, 100}});
    ModelBuilder mb;
    const int ts = mb.Add(timeSw, 1);
    // Counted from 1, parameter 2 holds n and parameter 3 + 6n holds m. With n = 2 that is
    // parameter 15, index 14 here, so changing n also means moving m.
    std::vector<std::pair<uint32_t, uint32_t>> params(16, {8, 0});
    params[0] = {1, 1};
    params[1] = {8, 2};  // n = 2
    params[14] = {8, 3}; // parameter 3 + 6n: m = 3
    mb.SetOwnParams(ts, params);
    mb.Model().entete.nbPeriodesBase = 1;
    ASSERT_EQ(Compile(mb), 0);
    // The time is taken n + m times: (2 + 3) x 100 = 500.
    EXPECT_EQ(report.temps.utilise, 500u);
}

TEST_F(ResourceCheckTest, businessSlotsComeFromThePerformanceEntries) {
    TypeSpec business{200, "METIER", {}, {}, {}, {}, {}};
    Register(business);
    ModelBuilder mb;
    mb.Add(business, 1);
    // A second block of the same type tells the two ways of counting apart: per block the slots
    // would come to 6, per type they stay at 3.
    mb.Add(business, 2);
    EXPECT_EQ(Compile(mb), 10); // no performance entry for the business type
    AddPerformances(0, {{200, 1}}, 3);
    AddModule([](SDescModule& m) { m.nbSlotsMetier = 2; });
    // 3 slots needed against 2 available is 150 percent, which gives class 4.
    EXPECT_EQ(Compile(mb), 90);
    EXPECT_EQ(report.slotsMetier.utilise, 3u); // counted once per type
    EXPECT_EQ(report.slotsMetier.classe, 4u);
}

} // namespace
} // namespace progbuild_test
