// The worked examples with the built-in records of the real logic model.
#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>

#include "CompilerFixture.h"

namespace progbuild_test {
namespace {

// Compiles small programs against the function records of the real logicdefs.so and compares the
// image, report and model with worked figures. SetUp opens the library and registers a generous
// module under code 1, and TearDown withdraws it again. Each test fetches the records it needs,
// skips itself when the catalogue lacks one, builds a model with ModelBuilder and passes m_real to
// Compile, so that the records in the model and those the compiler reads come from one library.
// Block and pin indices count from 0, while zone 2 positions are added up by hand from the word
// lengths of the preceding block records.
class CatalogueExamplesTest : public CompilerFixture {
protected:
    void SetUp() override {
        CompilerFixture::SetUp();
        const std::string path = std::string(QUARN_BIN_DIR) + "/logicdefs.so";
        // The skip returns with m_real still null. TearDown runs all the same after a skip in
        // SetUp, which is why it tests the handle before using it.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "logicdefs.so is not built";
        m_real = Open(path);
        ASSERT_NE(m_real, nullptr);
        m_realDefs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(m_real, LOGICDEFS_NOM_MODELE_LOGIQUE));
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(m_real, LOGICDEFS_NOM_MODELE_Q2));
        auto module = GenerousModule(1);
        const uint8_t code = 1;
        // The result of the withdrawal is ignored, since code 1 need not be registered yet; only
        // the add that follows has to succeed.
        q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
        ASSERT_EQ(q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get()), 0u);
    }
    // The module must be withdrawn before dlclose, because q2 points into the library's own code
    // and is no longer callable once the library is unloaded.
    void TearDown() override {
        if (m_real) {
            auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(m_real, LOGICDEFS_NOM_MODELE_Q2));
            const uint8_t code = 1;
            q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
            dlclose(m_real);
        }
        CompilerFixture::TearDown();
    }
    // Replaces module 1 of the real logic model by a changed generous one.
    void SetRealModule(const std::function<void(SDescModule&)>& change) {
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(m_real, LOGICDEFS_NOM_MODELE_Q2));
        auto module = GenerousModule(1);
        // The change is applied before the module is registered, so the logic model is handed the
        // finished record.
        change(*module);
        const uint8_t code = 1;
        q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
        ASSERT_EQ(q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get()), 0u);
    }
    // The built-in record of a type, or null when the catalogue lacks it.
    std::unique_ptr<SDefFonction> Fetch(uint16_t id) {
        // The record lives on the heap because of its size, and make_unique hands it over zeroed.
        auto def = std::make_unique<SDefFonction>();
        if (m_realDefs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, def.get()) != 0)
            return nullptr;
        return def;
    }

    void* m_real = nullptr;
    // Resolved from m_real, so it may be called only while that handle is open.
    LogicDefsModeleLogiqueFn m_realDefs = nullptr;
};

TEST_F(CatalogueExamplesTest, smallestRecordsAndTheCounter) {
    auto inConst = Fetch(49);
    auto counter = Fetch(5);
    auto dispatcher = Fetch(159);
    if (!inConst || !counter || !dispatcher)
        GTEST_SKIP() << "the catalogue does not hold these records yet";
    {
        ModelBuilder mb;
        mb.Add(*inConst, 1);
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
        // The constant's record takes three words: type, block number and the reference of its
        // operand. The fourth word is the 0 after the last block.
        EXPECT_THAT(Area2(4), ::testing::ElementsAre(49, 1, 0, 0));
        EXPECT_EQ(image->nbParams, 1u);
    }
    {
        ModelBuilder mb;
        mb.Add(*counter, 2);
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
        EXPECT_EQ(image->zone2[0], 5u);
        // The record fills words 0 to 12 and ends with the reference of the parameter, so word 13
        // is the 0 after it.
        EXPECT_EQ(image->zone2[12], uint32_t(mb.ParamLink(0, 0).identifiant)); // 13 words
        EXPECT_EQ(image->zone2[13], 0u);
        EXPECT_EQ(image->nbParams, 5u);
        // The image's parameter list holds operands as well, and the block's operand comes first
        // in it.
        EXPECT_EQ(image->params[0].identifiant, uint32_t(mb.OperandLink(0, 0).identifiant));
    }
    {
        ModelBuilder mb;
        const int d = mb.Add(*dispatcher, 0);
        // With every value 0 the dispatcher has no group and no section, which is a valid table:
        // the section loop never runs and the grid keeps its two base cells.
        for (int i = 0; i < 11; ++i)
            mb.SetParam(d, i, 0);
        // The first word is the number of characters that follow. A count of 0 leaves the
        // compiler's list empty, and elements are then numbered from 0 in every section.
        const uint32_t table[1] = {0};
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_LADDER, 1, table, m_real), 0);
        EXPECT_THAT(Area2(4), ::testing::ElementsAre(159, 0, 0, 0));
        EXPECT_EQ(image->nbParams, 11u);
        EXPECT_THAT(Area1(4), ::testing::ElementsAre(158, 0, 0, 0));
    }
}

TEST_F(CatalogueExamplesTest, declarationsOfDelayAndResettableStep) {
    auto delay = Fetch(6);
    auto raz = Fetch(42);
    if (!delay || !raz)
        GTEST_SKIP() << "the catalogue does not hold these records yet";
    {
        ModelBuilder mb;
        mb.Add(*delay, 1);
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
        // Three declarations of four words and three of five make 27 words; the 28th is the 0
        // after the last one.
        EXPECT_THAT(Area1(28), ::testing::ElementsAre(11, 1, 1, 0,      // the inputs' shared constant
                                                      19, 1, 1, 0,      // VI1 follows input 1
                                                      14, 1, 0, 0,      // VI2
                                                      15, 1, 0, 4, 0,   // outputs retained by P1
                                                      16, 1, 0, 4, 0,
                                                      16, 1, 2, 4, 0, 0));
    }
    {
        ModelBuilder mb;
        mb.Add(*raz, 1);
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
        // The free inputs' two constants only: no output is declared.
        EXPECT_EQ(image->zone1[0], 11u);
        // Each constant's declaration takes four words, so the second starts at word 4 and the 0
        // after them is word 8.
        EXPECT_EQ(image->zone1[4], 41u);
        EXPECT_EQ(image->zone1[8], 0u);
    }
}

TEST_F(CatalogueExamplesTest, resettableStepJoinsItsHiddenPinsAndHidesTheChart) {
    auto raz = Fetch(42);
    auto step = Fetch(44);
    if (!raz || !step)
        GTEST_SKIP() << "the catalogue does not hold these records yet";
    ModelBuilder mb;
    const int r = mb.Add(*raz, 1);
    const int s = mb.Add(*step, 2);
    mb.Link(r, 1, s, 1); // token out of the resettable step into the step
    mb.Link(s, 1, r, 2); // and back
    ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
    // The model never links this input: the compilation itself joins input 3 of the step to output
    // 2 of the resettable step and writes the link into the model.
    EXPECT_EQ(mb.InputLink(s, 3).sortie, &mb.OutputLink(r, 2));
    EXPECT_EQ(mb.Block(r).valide, 1);
    // Only the shared free constants; no output of either step is declared.
    EXPECT_EQ(image->zone1[0], 11u);
    EXPECT_EQ(image->zone1[4], 41u);
    EXPECT_EQ(image->zone1[8], 0u);
    EXPECT_EQ(image->zone2[0], 42u);
}

// Pins of the built-in steps: inputs 1 and 2 (from 0) take tokens on the
// initial and plain steps, 2 and 3 on the resettable one; output 1 gives it.
TEST_F(CatalogueExamplesTest, chartFailuresAndWarnings) {
    auto raz = Fetch(42);
    auto init = Fetch(43);
    auto step = Fetch(44);
    if (!raz || !init || !step)
        GTEST_SKIP() << "the catalogue does not hold these records yet";
    // Blocks by type id, numbered from 1 in slot order, and token links
    // {feeding block, output, fed block, input}.
    struct Case {
        const char* what;
        std::vector<uint16_t> blocks;
        std::vector<std::array<int, 4>> links;
        int32_t code;
    };
    // Only the links and the block types decide the code. In the last case output 1 of block 0
    // feeds two steps, which alone gives 71, and block 1's token output feeds nothing, which alone
    // gives 72; together they give 70.
    const std::vector<Case> cases = {
        {"steps outside any chart", {44, 44}, {{0, 1, 1, 1}, {1, 1, 0, 1}}, 60},
        {"two resettable initial steps in one chart", {42, 44, 42},
         {{0, 1, 1, 1}, {1, 1, 2, 2}, {2, 1, 0, 2}}, 61},
        {"a token output feeding two steps", {43, 44, 44},
         {{0, 1, 1, 1}, {0, 1, 2, 1}, {1, 1, 0, 1}, {2, 1, 0, 2}}, 71},
        {"a step whose token output feeds nothing", {43, 44}, {{0, 1, 1, 1}}, 72},
        {"both kinds of warning", {43, 44, 44}, {{0, 1, 1, 1}, {0, 1, 2, 1}, {2, 1, 0, 1}}, 70},
    };
    // The map only borrows the records, which the three pointers above keep alive for the whole
    // loop.
    const std::map<uint16_t, const SDefFonction*> types = {{42, raz.get()}, {43, init.get()}, {44, step.get()}};
    for (const Case& c : cases) {
        ModelBuilder mb;
        // Block numbers start at 1, but the links name blocks by their position b, counted from 0.
        for (size_t b = 0; b < c.blocks.size(); ++b)
            mb.Add(*types.at(c.blocks[b]), uint16_t(b + 1));
        for (const auto& l : c.links)
            mb.Link(l[0], l[1], l[2], l[3]);
        // The fill makes an untouched image recognisable. Codes 60 and 61 are not among those for
        // which PROGBUILD copies its draft out, so the pattern must survive; 70 to 79 are, and
        // word 0 then holds 43, the type of the first block in each warning case.
        std::memset(image.get(), 0xAB, sizeof *image);
        EXPECT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), c.code) << c.what;
        // Failures leave the image as it was; warnings give a complete one.
        if (c.code < 70)
            EXPECT_EQ(image->zone2[0], 0xABABABABu) << c.what;
        else
            EXPECT_EQ(image->zone2[0], 43u) << c.what;
    }
}

// A resource conflict leaves a complete image, whose header carries the
// program's counters as after a success.
TEST_F(CatalogueExamplesTest, resourceConflictWritesTheCountersIntoBothHeaders) {
    auto counter = Fetch(5);
    if (!counter)
        GTEST_SKIP() << "the catalogue does not hold this record yet";
    SetRealModule([](SDescModule& m) { m.parametres.nombre = 6; }); // the counter needs 7 bytes
    ModelBuilder mb;
    mb.Add(*counter, 1);
    // Both header values are set to figures the program cannot produce, so that the checks below
    // show the compilation has overwritten them even though it returned the conflict code.
    mb.Model().entete.compteurParams = 0x1234;
    mb.Model().entete.tailleZone2 = 0x4321;
    EXPECT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 90);
    EXPECT_EQ(report.parametres.utilise, 7u);
    EXPECT_EQ(report.parametres.classe, 4u);
    EXPECT_EQ(image->zone2[0], 5u); // the image is complete
    for (const SEnteteProgramme* e : {&image->entete, &mb.Model().entete}) {
        EXPECT_EQ(e->compteurParams, 7);
        EXPECT_NE(e->tailleZone2, 0x4321);
        EXPECT_NE(e->tailleZone2, 0);
    }
    // The same model is compiled again with 7 bytes offered for 7 used. An exact fit is no
    // conflict, and zone 2 keeps its size because the module's parameter capacity does not shape
    // the image.
    const uint16_t zone2 = image->entete.tailleZone2;
    SetRealModule([](SDescModule& m) { m.parametres.nombre = 7; });
    EXPECT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
    EXPECT_EQ(mb.Model().entete.compteurParams, 7);
    EXPECT_EQ(image->entete.tailleZone2, zone2);
}

TEST_F(CatalogueExamplesTest, ladderGridWithTheBuiltInElements) {
    auto dispatcher = Fetch(159);
    auto input = Fetch(161);
    auto memory = Fetch(156);
    if (!dispatcher || !input || !memory)
        GTEST_SKIP() << "the catalogue does not hold these records yet";
    // Word 0 is the count, followed by one character per word. A section's first character is
    // looked up here, and its position is the number of the section's first element.
    uint32_t table[29] = {28};
    const char* chars = "123456789ABCDEFGHJKLNPQRSTUV";
    for (int i = 0; i < 28; ++i)
        table[1 + i] = uint8_t(chars[i]);
    {
        ModelBuilder mb;
        // Number 0x100 means section 1, element 0. Without a dispatcher there is no section table
        // to find it in, hence 85.
        mb.Add(*input, 0x100);
        EXPECT_EQ(Compile(mb, PROGBUILD_CMD_LADDER, 1, table, m_real), 85);
        const int d = mb.Add(*dispatcher, 0);
        // Parameter 1 is the section count, and 51 exceeds the limit of 50, so the table is
        // refused before any section is read.
        mb.SetOwnParams(d, {{7, 0}, {7, 51}}); // 51 sections
        std::memset(image.get(), 0xAB, sizeof *image);
        EXPECT_EQ(Compile(mb, PROGBUILD_CMD_LADDER, 1, table, m_real), 86);
        EXPECT_EQ(image->zone2[0], 0xABABABABu);
    }
    ModelBuilder mb;
    const int d = mb.Add(*dispatcher, 0);
    // No group; one section "1" of two elements with five cells each.
    mb.SetOwnParams(d, {{7, 0}, {7, 1}, {8, 1}, {8, 0}, {8, 2}, {8, '1'}, {8, 0}, {8, 4},
                        {8, 0}, {8, 0}, {8, 0}, {8, 0}});
    // Character '1' is at position 0 of the table, so elements count from 0: 0x100 gets cell 2 and
    // 0x101 gets cell 2 + 5 = 7.
    const int in = mb.Add(*input, 0x100);
    const int mem = mb.Add(*memory, 0x101);
    mb.Link(in, 0, mem, 0);
    ASSERT_EQ(Compile(mb, PROGBUILD_CMD_LADDER, 1, table, m_real), 0);
    EXPECT_EQ(image->entete.compteurSortiesBit, 12); // cells 0, 1 and 2 x 5
    // The dispatcher's record takes three words and the input's four, so the memory's record
    // starts at word 7 and is itself seven words long.
    const size_t inRecord = 3, memRecord = 3 + 4;
    // The memory reads cell 2, the input's output, and its own output is cell 7. Cells 9 to 11
    // also lie within its five, 7 to 11.
    EXPECT_THAT(Area2(memRecord + 7), ::testing::ElementsAre(159, 0, image->zone2[2],
                                                             161, 0x100, 2, image->zone2[inRecord + 3],
                                                             156, 0x101, 2, 9, 10, 11, 7));
    // In a ladder the rank is 255 minus the slot, and the memory is the third block, in slot 2.
    EXPECT_EQ(mb.Block(mem).rang, 253u);
}

TEST_F(CatalogueExamplesTest, sharingOperandFeedAndPages) {
    auto inConst = Fetch(49);
    auto addSub = Fetch(80);
    auto and4 = Fetch(2);
    auto counter = Fetch(5);
    if (!inConst || !addSub || !and4 || !counter)
        GTEST_SKIP() << "the catalogue does not hold these records yet";
    {
        ModelBuilder mb;
        const int c = mb.Add(*inConst, 1);
        const int a = mb.Add(*addSub, 2);
        mb.Add(*and4, 3);
        mb.Add(*and4, 4);
        // This link starts at the constant's operand, not at an output, and feeds input 1 of the
        // ADD_SUB.
        mb.LinkOperand(c, 0, a, 1);
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
        EXPECT_THAT(Area2(3), ::testing::ElementsAre(49, 1, 0));
        EXPECT_EQ(image->zone2[3 + 2 + 1], 0x8000u); // ADD_SUB's second input
        // Both AND4 blocks take their four free inputs from one constant.
        const size_t and4a = 3 + 2 + 4 + 2;
        EXPECT_EQ(image->zone2[and4a], 2u);
        EXPECT_EQ(image->zone2[and4a + 2], image->zone2[and4a + 7 + 2]);
    }
    {
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(m_real, LOGICDEFS_NOM_MODELE_Q2));
        auto module = GenerousModule(1);
        // The low 16 bits of the flash size are the page size. The first counter takes bytes 0 to
        // 6; a second one placed at 7 would run on to 13 and cross the page boundary at 8.
        module->tailleFlash = 8;
        const uint8_t code = 1;
        q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
        ASSERT_EQ(q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get()), 0u);
        ModelBuilder mb;
        mb.Add(*counter, 1);
        mb.Add(*counter, 2);
        ASSERT_EQ(Compile(mb, PROGBUILD_CMD_FBD, 1, nullptr, m_real), 0);
        // 7 bytes each: the second counter starts on the next 8-byte page.
        EXPECT_EQ(mb.OperandLink(0, 0).identifiant, 0);
        EXPECT_EQ(mb.OperandLink(1, 0).identifiant, 8);
    }
}

} // namespace
} // namespace progbuild_test
