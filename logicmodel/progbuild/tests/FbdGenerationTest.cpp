// FBD build pass and image writing: block table, parameter table,
// declarations, constant sharing, operand feeds, page alignment and limits.
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "CompilerFixture.h"

namespace progbuild_test {
namespace {

using ::testing::ElementsAre;

class FbdGenerationTest : public CompilerFixture {};

std::vector<uint32_t> Params(const SImageProgramme& image) {
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < image.nbParams; ++i)
        words.insert(words.end(), {image.params[i].typeDonnee, image.params[i].identifiant, image.params[i].valeur});
    return words;
}

TEST_F(FbdGenerationTest, inConstIsThreeWordsAndOneParameter) {
    Register(InConst());
    ModelBuilder mb;
    const int c = mb.Add(InConst(), 12);
    mb.SetOperand(c, 0, 0xFFFFFFFB); // -5
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_THAT(Area2(4), ElementsAre(49, 12, 0, 0));
    EXPECT_THAT(Params(*image), ElementsAre(5, 0, 0xFFFB));
    EXPECT_EQ(image->zone1[0], 0u);
}

TEST_F(FbdGenerationTest, counterRecordParametersAndDeclarations) {
    Register(Counter());
    ModelBuilder mb;
    mb.Add(Counter(), 3);
    ASSERT_EQ(Compile(mb), 0);
    // type, number, 3 inputs (one shared constant), 3 outputs, operand, 3 IVs, first parameter
    EXPECT_THAT(Area2(14), ElementsAre(5, 3, 1, 1, 1, 0, 0, 2, 0, 0, 0, 2, 2, 0));
    // the operand first, then the four parameters
    EXPECT_THAT(Params(*image), ElementsAre(5, 0, 10, 7, 2, 1, 8, 3, 2, 7, 5, 3, 1, 6, 1));
    EXPECT_THAT(Area1(25), ElementsAre(11, 3, 1, 0,        // the constant of the three inputs
                                       13, 3, 0, 0,        // VI1
                                       63, 3, 0, 0,        // VI2
                                       63, 3, 2, 0,        // VI3
                                       15, 3, 0, 6, 0,     // O1R, retained by P4
                                       16, 3, 0, 6));      // O3R (O4R follows)
    // Identifiers are written back into the exchange records.
    EXPECT_EQ(mb.OutputLink(0, 2).identifiant, 2);
    EXPECT_EQ(mb.OperandLink(0, 0).identifiant, 0);
    EXPECT_EQ(mb.ParamLink(0, 3).identifiant, 6);
    EXPECT_EQ(mb.Block(0).idVarInternes[2], 2);
    EXPECT_EQ(mb.InputLink(0, 0).identifiant, 1);
    EXPECT_EQ(mb.InputLink(0, 1).identifiant, 0); // a shared constant is not written back
}

TEST_F(FbdGenerationTest, equalConstantsAreSharedAndDeclaredOnce) {
    Register(And4());
    Register(Gain());
    ModelBuilder mb;
    mb.Add(And4(), 1);
    mb.Add(Gain(), 2);
    ASSERT_EQ(Compile(mb), 0);
    // AND4 output bit 0, its four inputs share bit 1; GAIN's enabling input (1) too.
    EXPECT_THAT(Area2(14), ElementsAre(2, 1, 1, 1, 1, 1, 0, 9, 2, 2, 1, 0, 0, 0));
    // Declarations: the constant 1 once, the AND4 output, GAIN's value 0, its output.
    EXPECT_THAT(Area1(17), ElementsAre(11, 1, 1, 1, 11, 1, 0, 0, 12, 2, 2, 0, 12, 2, 0, 0, 0));
}

TEST_F(FbdGenerationTest, operandFeedCarriesBit15InTheBlockTableOnly) {
    Register(InConst());
    Register(Gain());
    ModelBuilder mb;
    const int first = mb.Add(InConst(), 1);
    const int second = mb.Add(InConst(), 2);
    const int gainA = mb.Add(Gain(), 3);
    const int gainB = mb.Add(Gain(), 4);
    mb.LinkOperand(first, 0, gainB, 0);
    mb.LinkOperand(second, 0, gainA, 0);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_THAT(Area2(6), ElementsAre(49, 1, 0, 49, 2, 2));
    EXPECT_THAT(Area2(12), ::testing::ElementsAreArray(
                               {49u, 1u, 0u, 49u, 2u, 2u, 9u, 3u, 0x8002u, 0u, 0u, 4u}));
    EXPECT_EQ(image->zone2[14], 0x8000u); // GAIN 4 fed by the first operand (id 0)
    EXPECT_EQ(mb.InputLink(gainA, 0).identifiant, 2);
    EXPECT_EQ(mb.OperandLink(second, 0).identifiant, 2);
}

struct PageCase {
    uint32_t page;
    int before;   // bytes already given out
    int block;    // bytes the block needs
    uint32_t start;
};

class PageAlignmentTest : public FbdGenerationTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageAlignmentTest, operandsAndParametersNeverStraddleAPage) {
    const PageCase c = GetParam();
    AddModule([&](SDescModule& m) { m.tailleFlash = c.page; });
    TypeSpec filler = modelbuilder::NamedType(100, "FILLER");
    TypeSpec block = modelbuilder::NamedType(101, "BLOCK");
    filler.params.assign(size_t(c.before), PinSpec{"P", 7, 0});
    block.params.assign(size_t(c.block), PinSpec{"P", 7, 0});
    Register(filler);
    Register(block);
    ModelBuilder mb;
    mb.Add(filler, 1);
    mb.Add(block, 2);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_THAT(Area2(6), ElementsAre(100, 1, 0, 101, 2, c.start));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageAlignmentTest,
                         ::testing::Values(PageCase{64, 60, 8, 64}, PageCase{64, 60, 4, 60},
                                           PageCase{256, 250, 6, 250}, PageCase{256, 250, 10, 256},
                                           PageCase{64, 64, 4, 64}));

TypeSpec Delay() {
    return {6, "DELAY", {{"I1L_COMMANDE", 2, 1}},
            {{"O1R_SORTIE", 2, 0, 1}, {"O3R_VALEUR", 5, 300, 1}}, {},
            {{"P1_RECUP_COUPURE_SECT", 1, 1}},
            {{"VI1", 2, 0, 0, 1}, {"VI2_TEMPO", 7, 7}}};
}

TEST_F(FbdGenerationTest, declarationOpcodesFollowRetentionAndLink) {
    Register(Delay());
    ModelBuilder mb;
    mb.Add(Delay(), 4);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_THAT(Area1(23), ElementsAre(11, 4, 1, 1,       // the input's constant 1
                                       19, 4, 1, 0,       // VI1 takes input 1
                                       14, 4, 0, 7,       // VI2
                                       15, 4, 0, 0, 0,    // O1R retained by P1
                                       16, 4, 0, 0, 300,  // O3R retained by P1
                                       0));
}

TEST_F(FbdGenerationTest, nonConformingDeclarationsGive83And80) {
    struct Case {
        const char* what;
        std::function<void(TypeSpec&)> change;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {"retention parameter of another code", [](TypeSpec& t) { t.params[0].code = 5; }, 83},
        {"retention beyond the parameters", [](TypeSpec& t) { t.outputs[0].retention = 2; }, 83},
        {"link to an input of another code", [](TypeSpec& t) { t.inputs[0].code = 5; }, 83},
        {"bit variable with retention and link", [](TypeSpec& t) { t.ivs[0].retention = 1; }, 83},
        {"token output with retention", [](TypeSpec& t) { t.outputs[0].code = 3; }, 83},
        {"reserved output code", [](TypeSpec& t) { t.outputs[1].code = 13; }, 81},
        {"unknown variable code", [](TypeSpec& t) { t.ivs[1].code = 15; }, 80},
        {"reserved parameter code", [](TypeSpec& t) { t.params[0].code = 12; }, 81},
    };
    for (const Case& c : cases) {
        TypeSpec t = Delay();
        c.change(t);
        Register(t);
        ModelBuilder mb;
        mb.Add(t, 4);
        std::memset(image.get(), 0xAB, sizeof *image);
        EXPECT_EQ(Compile(mb), c.code) << c.what;
        EXPECT_EQ(image->zone2[0], 0xABABABABu) << c.what;
    }
}

TEST_F(FbdGenerationTest, pinWithoutInitialValueIsNotDeclaredAndHidesNothing) {
    TypeSpec t{120, "NOVALUE", {}, {{"O1R_A", 5, 0xFFFFFFFF}, {"O2R_B", 5, 9}}, {}, {}, {}};
    Register(t);
    ModelBuilder mb;
    mb.Add(t, 1);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_THAT(Area1(5), ElementsAre(12, 1, 2, 9, 0));
}

TEST_F(FbdGenerationTest, timeProgramModifierMustBeFedByTheSecondOutput) {
    TypeSpec timeSw{29, "TIME_SW", {}, {{"O1R_SORTIE", 8, 0}, {"O2R_PROG", 8, 0}}, {}, {}, {}};
    TypeSpec modif{350, "MODIF_TIME_PROG", {{"I1L_PROG", 8, 0}}, {}, {}, {{"P1", 8, 0}}, {}};
    Register(timeSw);
    Register(modif);
    AddPerformances(0, {{350, 1}}); // business types need their slot count
    for (int output : {0, 1}) {
        ModelBuilder mb;
        const int ts = mb.Add(timeSw, 1);
        mb.SetOwnParams(ts, {{1, 1}, {8, 2}, {8, 0}});
        const int m = mb.Add(modif, 2);
        mb.Link(ts, output, m, 0);
        EXPECT_EQ(Compile(mb), output == 0 ? 52 : 0) << output;
        // Only a modifier in fault carries the error mark.
        EXPECT_EQ(mb.Block(m).erreur, output == 0 ? 1 : 0) << output;
        EXPECT_EQ(mb.Block(ts).erreur, 0) << output;
        if (output == 1) {
            // The modifier works on the time program's first parameter.
            EXPECT_EQ(mb.ParamLink(m, 0).identifiant, mb.ParamLink(ts, 0).identifiant);
            EXPECT_EQ(image->zone2[5 + 3], uint32_t(mb.ParamLink(ts, 0).identifiant));
        }
    }
    ModelBuilder unlinked;
    unlinked.Add(modif, 2);
    EXPECT_EQ(Compile(unlinked), 52);
}

TEST_F(FbdGenerationTest, aModifierFedByTheProgramEntryOfAOneOutputTimeSwitchCompiles) {
    // The logic model's time switch has one output; the program's record of
    // it carries a second entry, the program the modifier is fed by, which
    // holds no value of its own.
    TypeSpec timeSw{29, "TIME_SW", {}, {{"O1R_SORTIE", 8, 0}}, {}, {}, {}};
    TypeSpec enregistrement{29, "TIME_SW", {}, {{"O1R_SORTIE", 8, 0}, {"", 8, 0}}, {}, {}, {}};
    TypeSpec modif{350, "MODIF_TIME_PROG", {{"I1L_PROG", 8, 0}}, {}, {}, {{"P1", 8, 0}}, {}};
    Register(timeSw);
    Register(modif);
    AddPerformances(0, {{350, 1}});
    ModelBuilder mb;
    const int ts = mb.Add(enregistrement, 1);
    mb.SetOwnParams(ts, {{1, 1}, {8, 2}, {8, 0}});
    const int m = mb.Add(modif, 2);
    mb.Link(ts, 1, m, 0);
    EXPECT_EQ(Compile(mb), 0);
    EXPECT_EQ(mb.Block(m).erreur, 0);
    EXPECT_EQ(mb.ParamLink(m, 0).identifiant, mb.ParamLink(ts, 0).identifiant);
}

TEST_F(FbdGenerationTest, everyModifierNotFedByATimeProgramIsMarkedAndTheMarksGoWhenMended) {
    TypeSpec timeSw{29, "TIME_SW", {}, {{"O1R_SORTIE", 8, 0}, {"O2R_PROG", 8, 0}}, {}, {}, {}};
    TypeSpec modif{350, "MODIF_TIME_PROG", {{"I1L_PROG", 8, 0}}, {}, {}, {{"P1", 8, 0}}, {}};
    Register(timeSw);
    Register(modif);
    AddPerformances(0, {{350, 1}});
    ModelBuilder mb;
    const int ts = mb.Add(timeSw, 1);
    mb.SetOwnParams(ts, {{1, 1}, {8, 2}, {8, 0}});
    // Fed rightly, fed by the wrong output, and not fed at all.
    const int bon = mb.Add(modif, 2);
    const int mauvais = mb.Add(modif, 3);
    const int libre = mb.Add(modif, 4);
    mb.Link(ts, 1, bon, 0);
    mb.Link(ts, 0, mauvais, 0);
    EXPECT_EQ(Compile(mb), 52);
    EXPECT_EQ(mb.Block(bon).erreur, 0);
    EXPECT_EQ(mb.Block(mauvais).erreur, 1);
    EXPECT_EQ(mb.Block(libre).erreur, 1);
    EXPECT_EQ(mb.Block(ts).erreur, 0);
    // The chart checks' marks are left as they were.
    EXPECT_EQ(mb.Block(mauvais).valide, 0);

    // A compilation that passes clears a mark left in the record before.
    ModelBuilder repare;
    const int ts2 = repare.Add(timeSw, 1);
    repare.SetOwnParams(ts2, {{1, 1}, {8, 2}, {8, 0}});
    const int m2 = repare.Add(modif, 2);
    repare.Link(ts2, 1, m2, 0);
    repare.Block(m2).erreur = 1;
    EXPECT_EQ(Compile(repare), 0);
    EXPECT_EQ(repare.Block(m2).erreur, 0);
}

TEST_F(FbdGenerationTest, danglingLinkGives50AndLeavesTheImage) {
    Register(And4());
    ModelBuilder mb;
    mb.Add(And4(), 1);
    SLienSortie stray;
    mb.InputLink(0, 2).sortie = &stray;
    std::memset(image.get(), 0xAB, sizeof *image);
    EXPECT_EQ(Compile(mb), 50);
    EXPECT_EQ(image->zone2[0], 0xABABABABu);
}

TEST_F(FbdGenerationTest, feedbackLoopCompiles) {
    Register(And4());
    ModelBuilder mb;
    mb.Add(And4(), 1);
    mb.Add(And4(), 2);
    mb.Link(0, 0, 1, 0);
    mb.Link(1, 0, 0, 0);
    mb.Link(0, 0, 0, 1); // a block feeding itself
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_EQ(image->zone2[0], 2u);
    EXPECT_EQ(image->zone2[7], 2u);
    EXPECT_EQ(image->zone2[14], 0u);
}

// Feedback loops through many blocks: the loop is ordered as one block, after
// what feeds it and before what it feeds, and the rank pass ends promptly.
TEST_F(FbdGenerationTest, denseFeedbackLoopsRankAsOneBlock) {
    Register(And4());
    Register(OutTor());
    std::mt19937 random(99);
    ModelBuilder mb;
    const int feeder = mb.Add(And4(), 1);
    const int loopSize = 120;
    std::vector<int> loop;
    for (int k = 0; k < loopSize; ++k)
        loop.push_back(mb.Add(And4(), uint16_t(10 + k)));
    const int consumer = mb.Add(OutTor(), 2);
    // Each loop block feeds the next (closing the ring) and three random others.
    for (int k = 0; k < loopSize; ++k) {
        mb.Link(loop[size_t(k)], 0, loop[size_t((k + 1) % loopSize)], 0);
        for (int i = 1; i < 4; ++i)
            if (!(k == 5 && i == 3))
                mb.Link(loop[random() % size_t(loopSize)], 0, loop[size_t(k)], i);
    }
    mb.Link(feeder, 0, loop[5], 3);
    mb.Link(loop[70], 0, consumer, 0);
    ASSERT_EQ(Compile(mb), 0);
    EXPECT_EQ(mb.Block(feeder).rang, 3u);
    EXPECT_EQ(mb.Block(consumer).rang, 1u);
    for (int b : loop)
        EXPECT_EQ(mb.Block(b).rang, 2u);
    // The feeder first, the loop in function-list order, the output block last.
    EXPECT_EQ(image->zone2[1], 1u);
    EXPECT_EQ(image->zone2[7 + 1], 10u);
    EXPECT_EQ(image->zone2[7 * loopSize + 1], uint32_t(10 + loopSize - 1));
    EXPECT_EQ(image->zone2[7 * (loopSize + 1)], 38u);
}

TEST_F(FbdGenerationTest, exchangeCountsBeyondTheirSlotsAreRefusedOrBounded) {
    Register(And4());
    TypeSpec display = modelbuilder::NamedType(7, "DISPLAY");
    Register(display);
    {
        ModelBuilder mb;
        const int a = mb.Add(And4(), 1);
        // Counts larger than the record's slots: the definition's counts rule.
        mb.Block(a).nbEntrees = 255;
        mb.Block(a).nbSorties = 255;
        mb.Block(a).nbOperandes = 255;
        EXPECT_EQ(Compile(mb), 0);
        EXPECT_EQ(image->zone2[0], 2u);
    }
    {
        ModelBuilder mb;
        const int d = mb.Add(display, 1);
        mb.Block(d).nbParams = COMPIL_NB_PARAMS + 1; // takes its parameter count from the block
        std::memset(image.get(), 0xAB, sizeof *image);
        EXPECT_EQ(Compile(mb), 84);
        EXPECT_EQ(image->zone2[0], 0xABABABABu);
    }
}

TEST_F(FbdGenerationTest, limitsGive84) {
    TypeSpec big = modelbuilder::NamedType(110, "BIG");
    big.inputs.assign(20, PinSpec{"I", 2, 0});
    big.outputs.assign(20, PinSpec{"O", 2, 0});
    big.ivs.assign(10, PinSpec{"VI", 2, 0});
    TypeSpec manyParams = modelbuilder::NamedType(111, "PARAMS");
    manyParams.params.assign(40, PinSpec{"P", 1, 0});
    Register(big);
    Register(manyParams);
    for (const TypeSpec* t : {&big, &manyParams}) {
        ModelBuilder mb;
        for (int i = 0; i < MODELE_NB_FONCTIONS; ++i)
            mb.Add(*t, uint16_t(i + 1));
        std::memset(image.get(), 0xAB, sizeof *image);
        EXPECT_EQ(Compile(mb), 84) << t->name;
        EXPECT_EQ(image->zone2[0], 0xABABABABu);
    }
    // More than 99 business types.
    ModelBuilder mb;
    for (uint16_t id = 200; id < 300; ++id) {
        Register(modelbuilder::NamedType(id, "METIER"));
        mb.Add(modelbuilder::NamedType(id, "METIER"), id);
    }
    EXPECT_EQ(Compile(mb), 84);
}

// Every compiled program orders a feeder's record before its consumers'.
TEST_F(FbdGenerationTest, feedersAreGeneratedBeforeTheirConsumers) {
    Register(And4());
    Register(OutTor());
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        const int n = 2 + int(random() % 120);
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        ModelBuilder mb;
        std::vector<bool> isOut(static_cast<size_t>(n));
        for (int slot = 0; slot < n; ++slot) {
            isOut[size_t(slot)] = random() % 5 == 0;
            mb.Add(isOut[size_t(slot)] ? OutTor() : And4(), uint16_t(slot + 1), slot);
        }
        // Links go from earlier to later blocks of a random topological order.
        struct Feed {
            int from, to, input;
        };
        std::vector<Feed> links;
        for (int k = 1; k < n; ++k) {
            const int to = order[size_t(k)];
            const int inputs = isOut[size_t(to)] ? 1 : 4;
            for (int i = 0; i < inputs; ++i) {
                if (random() % 3 == 0)
                    continue;
                const int from = order[random() % size_t(k)];
                if (isOut[size_t(from)] || mb.OutputLink(from, 0).nbLiens >= COMPIL_NB_LIENS_MAX)
                    continue;
                mb.Link(from, 0, to, i);
                links.push_back({from, to, i});
            }
        }
        ASSERT_EQ(Compile(mb), 0) << round;
        std::map<uint32_t, size_t> position; // block number -> record start
        for (size_t w = 0; image->zone2[w] != 0;) {
            position[image->zone2[w + 1]] = w;
            w += image->zone2[w] == 2 ? 7 : 3;
        }
        ASSERT_EQ(position.size(), size_t(n));
        for (const Feed& f : links) {
            const size_t feeder = position[uint32_t(f.from + 1)];
            const size_t consumer = position[uint32_t(f.to + 1)];
            EXPECT_LT(feeder, consumer) << round;
            // The consumer's input word is the feeder's output identifier.
            EXPECT_EQ(image->zone2[consumer + 2 + size_t(f.input)], image->zone2[feeder + 6]) << round;
        }
    }
}

} // namespace
} // namespace progbuild_test
