// The entry: version, commands, binding of the logic model, empty programs
// and the module description.
#include <gmock/gmock.h>

#include "CompilerFixture.h"

namespace progbuild_test {
namespace {

using ::testing::ElementsAre;

class ProgBuildEntryTest : public CompilerFixture {};

TEST_F(ProgBuildEntryTest, versionAndPlainCommands) {
    EXPECT_EQ(m_entry(0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
    SDllVersion v{};
    EXPECT_EQ(m_entry(0, &v, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(v.composant, 42);
    EXPECT_EQ(v.majeur, 1);
    EXPECT_EQ(v.mineur, 6);
    EXPECT_EQ(m_entry(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
    for (int32_t command : {-1, 4, 99})
        EXPECT_EQ(m_entry(command, &v, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
                          m_logic), 1)
            << command;
}

TEST_F(ProgBuildEntryTest, bindingFailuresGiveTheirCodes) {
    ModelBuilder mb;
    uint16_t module = 1;
    // No handle at all.
    EXPECT_EQ(m_entry(2, nullptr, &mb.Model(), &module, nullptr, nullptr, 0, image.get(), &report, nullptr,
                      nullptr), 10);
    // A library without any of the entries.
    void* self = dlopen(nullptr, RTLD_NOW);
    EXPECT_EQ(Compile(mb, 2, 1, nullptr, self), 10);
    // The extension entry is bound even for a program without extensions.
    void* sansX = Open(FAKE_LOGICDEFS_SANS_X_PATH);
    EXPECT_EQ(Compile(mb, 2, 1, nullptr, sansX), 21);
    EXPECT_EQ(Compile(mb, 3, 1, nullptr, sansX), 21);
    dlclose(sansX);
}

TEST_F(ProgBuildEntryTest, emptyProgramGivesHeaderTerminatedAreasAndNoParameters) {
    ModelBuilder mb;
    std::strcpy(mb.Model().entete.chemin, "C:\\PROG.Q2");
    mb.Model().entete.nbPeriodesBase = 3;
    mb.Model().entete.octet205 = 0x77;
    mb.Model().entete.marqueProgramme = 0x55;
    mb.Model().entete.reserve257[0] = 0x66;
    std::memset(image.get(), 0xAB, sizeof *image);
    EXPECT_EQ(Compile(mb), 0);
    EXPECT_STREQ(image->entete.chemin, "C:\\PROG.Q2");
    EXPECT_EQ(image->entete.nbPeriodesBase, 3);
    EXPECT_EQ(image->entete.marqueProgramme, 0x55);
    EXPECT_EQ(image->entete.octet205, 0);       // not carried
    EXPECT_EQ(image->entete.reserve257[0], 0);  // not carried
    EXPECT_EQ(image->zone1[0], 0u);
    EXPECT_EQ(image->zone2[0], 0u);
    EXPECT_EQ(image->nbParams, 0u);
    EXPECT_EQ(image->params[0].identifiant, 0u);
    // For a module, the counters are written into both headers.
    EXPECT_EQ(image->entete.tailleZone2, 1);
    EXPECT_EQ(mb.Model().entete.tailleZone2, 1);
    EXPECT_EQ(Compile(mb, 3), 0);
}

// The library keeps its working room from one compilation to the next;
// nothing of a program is left in the next one's image.
TEST_F(ProgBuildEntryTest, emptyProgramAfterAProgramGivesAnEmptyImage) {
    Register(InConst());
    ModelBuilder full;
    full.SetOperand(full.Add(InConst(), 12), 0, 7);
    ASSERT_EQ(Compile(full), 0);
    ASSERT_EQ(image->nbParams, 1u);
    ModelBuilder empty;
    ASSERT_EQ(Compile(empty), 0);
    EXPECT_EQ(image->zone2[0], 0u);
    EXPECT_EQ(image->nbParams, 0u);
}

TEST_F(ProgBuildEntryTest, missingOrUnusableModuleLeavesTheImageUntouched) {
    Register(InConst());
    ModelBuilder mb;
    mb.Add(InConst(), 1);
    std::memset(image.get(), 0xAB, sizeof *image);
    std::memset(&report, 0xCD, sizeof report);
    EXPECT_EQ(Compile(mb, 2, 7), 20);  // no description for code 7
    AddModule([](SDescModule& m) { m.tailleFlash = 0x10000; }, 8); // page size 0 in its low 16 bits
    EXPECT_EQ(Compile(mb, 2, 8), 20);
    EXPECT_EQ(m_entry(2, nullptr, &mb.Model(), nullptr, nullptr, nullptr, 0, image.get(), &report, nullptr,
                      m_logic), 20);
    EXPECT_EQ(image->zone2[0], 0xABABABABu);
    EXPECT_EQ(report.periodeBase, 0xCDCDCDCDu);
    uint16_t module = 1;
    EXPECT_EQ(m_entry(2, nullptr, &mb.Model(), &module, nullptr, nullptr, 0, nullptr, &report, nullptr,
                      m_logic), 1);
}

TEST_F(ProgBuildEntryTest, moduleCodeZeroCompilesWithoutResourceCheck) {
    Register(InConst());
    AddModule([](SDescModule& m) { m.parametres = {0, 1}; }, 0);
    ModelBuilder mb;
    mb.Add(InConst(), 1);
    mb.Model().entete.compteurParams = 1234;
    EXPECT_EQ(Compile(mb, 2, 0), 0);
    EXPECT_EQ(report.parametres.classe, 0u);
    EXPECT_EQ(image->entete.compteurParams, 1234);
    EXPECT_THAT(Area2(4), ElementsAre(49, 1, 0, 0));
}

TEST_F(ProgBuildEntryTest, unknownTypeAndExtensionFailures) {
    ModelBuilder mb;
    mb.Add(InConst(), 1); // type 49 never registered
    std::memset(image.get(), 0xAB, sizeof *image);
    EXPECT_EQ(Compile(mb), 10);
    EXPECT_EQ(image->zone2[0], 0xABABABABu);

    Register(InConst());
    uint16_t module = 1;
    const uint8_t ext = 5;
    EXPECT_EQ(m_entry(2, nullptr, &mb.Model(), &module, &ext, nullptr, 0, image.get(), &report, nullptr,
                      m_logic), 21);
    auto x = std::make_unique<SDescExtension>();
    std::memset(x.get(), 0, sizeof *x);
    x->typeCatalogue = 2;
    x->code = 5;
    auto addX = reinterpret_cast<LogicDefsModeleXFn>(dlsym(m_logic, LOGICDEFS_NOM_MODELE_X));
    ASSERT_EQ(addX(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr, x.get()), 0u);
    // Registered as a second-kind extension: found only in the second place.
    EXPECT_EQ(m_entry(2, nullptr, &mb.Model(), &module, &ext, nullptr, 0, image.get(), &report, nullptr,
                      m_logic), 21);
    EXPECT_EQ(m_entry(2, nullptr, &mb.Model(), &module, nullptr, &ext, 0, image.get(), &report, nullptr,
                      m_logic), 0);
}

} // namespace
} // namespace progbuild_test
