// Every module and mode of the shipped catalogue compiles test programs
// within its resources, through the real logic model and compiler.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#include "DevMondeLogique.h"
#include "ModelBuilder.h"
#include "abi/ProgBuild.h"
#include "core/DevQ2.h"

namespace {

using modelbuilder::ModelBuilder;

// Loads the compiler library and compiles generated programs for the modules and modes of the
// catalogue, then checks the resource report. SetUp resolves the two entry points and publishes
// the shared catalogue and logic model through globals, which TearDown clears again. The program
// builders fill a ModelBuilder with blocks and links, Compile hands its model to the compiler, and
// the checks read the report member. That report describes the latest Compile call only, so it
// must be checked before the next one.
class DevCompileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DevMondeLogique& monde = DevMondeLogique::Get();
        ASSERT_TRUE(monde.handle) << dlerror();
        ASSERT_EQ(1, monde.resultat);
        m_progbuild = dlopen((std::string(QUARN_BIN_DIR) + "/progbuild.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(m_progbuild) << dlerror();
        m_entry = reinterpret_cast<ProgBuildFn>(dlsym(m_progbuild, PROGBUILD_NOM_ENTREE));
        // This entry point comes from the logic model's library, not from the compiler library
        // opened above; the two handles are not interchangeable.
        m_defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(monde.handle, LOGICDEFS_NOM_MODELE_LOGIQUE));
        ASSERT_TRUE(m_entry && m_defs);
        SetDevCatalogue(&monde.catalogue);
        g_pDevModeleLogique = monde.modele.get();
    }
    void TearDown() override
    {
        // The globals are cleared first, so they no longer point at the shared world once the test
        // ends. GoogleTest runs TearDown even after a fatal failure in SetUp, hence the null check
        // before dlclose.
        g_pDevModeleLogique = nullptr;
        SetDevCatalogue(nullptr);
        if (m_progbuild) {
            dlclose(m_progbuild);
        }
    }

    std::unique_ptr<SDefFonction> Def(uint16_t id)
    {
        auto def = std::make_unique<SDefFonction>();
        // A refused id is reported with its number but does not stop the test, so the caller still
        // receives a record, value-initialised before the call.
        EXPECT_EQ(0u, m_defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, def.get())) << id;
        return def;
    }

    // A program of some weight: constants feeding arithmetic, gates, counters,
    // timers and outputs, repeated.
    void FbdProgram(ModelBuilder& mb, int repetitions)
    {
        auto inConst = Def(49);
        auto addSub = Def(80);
        auto and4 = Def(2);
        auto counter = Def(5);
        auto delay = Def(6);
        auto inTor = Def(35);
        auto outTor = Def(38);
        // Each repetition adds seven blocks with consecutive numbers: 12 repetitions use 1 to 84,
        // 36 use 1 to 252.
        uint16_t numero = 1;
        for (int r = 0; r < repetitions; ++r) {
            const int c = mb.Add(*inConst, numero++);
            const int a = mb.Add(*addSub, numero++);
            mb.LinkOperand(c, 0, a, 1);
            const int i = mb.Add(*inTor, numero++);
            const int g = mb.Add(*and4, numero++);
            mb.Link(i, 0, g, 0);
            const int k = mb.Add(*counter, numero++);
            mb.Link(g, 0, k, 0);
            const int d = mb.Add(*delay, numero++);
            mb.Link(k, 0, d, 0);
            const int o = mb.Add(*outTor, numero++);
            mb.Link(d, 0, o, 0);
        }
        mb.Model().entete.nbPeriodesBase = 1;
    }

    // The compiler's chart example: a resettable step and a step passing
    // the token to each other.
    void ChartProgram(ModelBuilder& mb, uint16_t numero)
    {
        // The definition is a temporary that lives only until the end of this statement. The chart
        // takes two numbers, numero and numero + 1.
        const int r = mb.Add(*Def(42), numero);
        const int s = mb.Add(*Def(44), static_cast<uint16_t>(numero + 1));
        mb.Link(r, 1, s, 1);
        mb.Link(s, 1, r, 2);
    }

    // The compiler's ladder example: the dispatcher with one section of two
    // elements, an input contact driving an internal memory.
    void LadderProgram(ModelBuilder& mb)
    {
        const int d = mb.Add(*Def(159), 0);
        mb.SetOwnParams(d, {{7, 0}, {7, 1}, {8, 1}, {8, 0}, {8, 2}, {8, '1'}, {8, 0}, {8, 4},
                            {8, 0}, {8, 0}, {8, 0}, {8, 0}});
        const int in = mb.Add(*Def(161), 0x100);
        const int mem = mb.Add(*Def(156), 0x101);
        mb.Link(in, 0, mem, 0);
        mb.Model().entete.nbPeriodesBase = 1;
    }

    int32_t Compile(ModelBuilder& mb, int32_t command, uint16_t code, const uint32_t* characters = nullptr)
    {
        // A fresh image and a zeroed report keep figures of an earlier compilation from being
        // mistaken for results of this one.
        image = std::make_unique<SImageProgramme>();
        report = {};
        return m_entry(command, nullptr, &mb.Model(), &code, nullptr, nullptr, 0, image.get(), &report, characters,
                       DevMondeLogique::Get().handle);
    }

    void ExpectWithinResources() const
    {
        for (const STripletRessource* t : {&report.parametres, &report.memoireBit, &report.memoireMot,
                                           &report.programme}) {
            EXPECT_LE(t->utilise, t->disponible);
        }
        // The time used is in microseconds, the time allowed in milliseconds.
        EXPECT_LE(report.temps.utilise, uint64_t(report.temps.disponible) * 1000);
    }

    void* m_progbuild = nullptr;
    ProgBuildFn m_entry = nullptr;
    LogicDefsModeleLogiqueFn m_defs = nullptr;
    std::unique_ptr<SImageProgramme> image;
    SRapportRessources report{};
};

TEST_F(DevCompileTest, everyModuleAndModeCompilesWithinItsResources)
{
    for (CDevQ2* source : DevMondeLogique::Get().catalogue.GetModules()) {
        // Modes are selected on a copy, so the loop does not switch the catalogue's own module.
        CDevQ2 module;
        ASSERT_EQ(1, module.CopyModule(*source)) << source->GetNom();
        for (const auto& mode : module.GetModesFonc()) {
            // The mode is selected before compiling because Compile receives only the module code
            // and the logic model handle, not this object.
            ASSERT_EQ(1, module.SetModeFonc(mode->m_nNumero)) << source->GetNom();
            const uint16_t code = module.GetCode();
            SCOPED_TRACE(source->GetNom() + " mode " + std::to_string(mode->m_nNumero));
            {
                ModelBuilder mb;
                FbdProgram(mb, 12);
                // Numbers 200 and 201 stay clear of the 84 already taken by the function blocks.
                ChartProgram(mb, 200);
                ASSERT_EQ(0, Compile(mb, PROGBUILD_CMD_FBD, code));
                ExpectWithinResources();
                EXPECT_GT(report.temps.utilise, 0u);
                EXPECT_EQ(module.GetDesc().cycleTotal, report.periodeBase);
            }
            {
                // The ladder example with the element-number characters.
                ModelBuilder mb;
                LadderProgram(mb);
                // Element 0 holds the count, 28, and the characters follow at 1 to 28, hence 29
                // elements.
                uint32_t characters[29] = {28};
                const char* table = "123456789ABCDEFGHJKLNPQRSTUV";
                for (int i = 0; i < 28; ++i) {
                    // The cast to uint8_t prevents sign extension; '1' is stored as 49 in
                    // characters[1].
                    characters[1 + i] = uint8_t(table[i]);
                }
                EXPECT_EQ(0, Compile(mb, PROGBUILD_CMD_LADDER, code, characters));
                ExpectWithinResources();
            }
        }
        // A full function list takes more program memory than the small
        // modules and the ladder modes offer: refused for that, and only that.
        ModelBuilder mb;
        // No chart is added here: with 252 blocks its numbers 200 and 201 would already be in use.
        // The module is still in the last mode the loop selected.
        FbdProgram(mb, 36);
        const int32_t result = Compile(mb, PROGBUILD_CMD_FBD, module.GetCode());
        EXPECT_EQ(PROGBUILD_CONFLIT_RESSOURCES, result) << source->GetNom();
        EXPECT_GT(report.programme.utilise, report.programme.disponible);
        EXPECT_LE(report.temps.utilise, uint64_t(report.temps.disponible) * 1000); // microseconds against ms
        EXPECT_LE(report.parametres.utilise, report.parametres.disponible);
    }
}

} // namespace
