/*
 * Runs each test against the compiler through its C entry point, with a logic model that is
 * emptied first. Types, modules and performance records go into that model through its add
 * commands, and Compile then hands the compiler both the built model and the library handle to
 * look them up. Results come back in three places: the return code, the image and report members,
 * and the model builder's own records. SetUp has to succeed before any helper is called, since the
 * helpers use the function pointers it resolves. Within one test the image and the registered
 * entries carry over from one compilation to the next.
 */
#pragma once
// Loads progbuild.so and a logic model with dlopen, registers types and a
// module, and compiles models built with the model builder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"

namespace progbuild_test {

using modelbuilder::ModelBuilder;
using modelbuilder::PinSpec;
using modelbuilder::TypeSpec;

inline void* Open(const std::string& path) {
    // RTLD_NOW resolves every function symbol here, so a missing one fails with a dlerror text
    // instead of at a later call. RTLD_LOCAL keeps the library's symbols out of global lookup, so
    // they are reached through the handle.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(h, nullptr) << dlerror();
    return h;
}

// A module with room for everything unless a test narrows it.
inline std::unique_ptr<SDescModule> GenerousModule(uint16_t code) {
    auto m = std::make_unique<SDescModule>();
    std::memset(m.get(), 0, sizeof *m);
    m->code = code;
    m->parametres = {8192, 1};
    m->viBit = {4096, 1};
    m->viByte = {4096, 1};
    m->sortiesBit = {4096, 1};
    m->sortiesByte = {4096, 1};
    m->programmeByte = 60000;
    m->programmeInitByte = 60000;
    // This is the page size that operands and parameters must not straddle. With 250 bytes given
    // out, a block needing 6 starts at 250, but one needing 10 moves to 256.
    m->tailleFlash = 256;
    m->nbSlotsMetier = 10;
    m->cycleTotal = 10;
    m->categPerf = 0;
    return m;
}

class CompilerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_progbuild = Open(std::string(QUARN_BIN_DIR) + "/progbuild.so");
        m_logic = Open(FAKE_LOGICDEFS_PATH);
        // A failed load only records an expectation in Open, so SetUp stops here before dlsym is
        // given a null handle.
        ASSERT_TRUE(m_progbuild && m_logic);
        m_entry = reinterpret_cast<ProgBuildFn>(dlsym(m_progbuild, PROGBUILD_NOM_ENTREE));
        ASSERT_NE(m_entry, nullptr);
        // The registries are globals of the library and survive if dlclose does not unload it, so
        // entries of an earlier test are dropped before anything is added.
        reinterpret_cast<void (*)()>(dlsym(m_logic, "FAKE_LOGICDEFS_VIDER"))();
        m_defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(m_logic, LOGICDEFS_NOM_MODELE_LOGIQUE));
        m_modules = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(m_logic, LOGICDEFS_NOM_MODELE_Q2));
        m_perfs = reinterpret_cast<LogicDefsModelePerfFn>(dlsym(m_logic, LOGICDEFS_NOM_MODELE_PERF));
        // Module 1 is the one Compile asks for by default. The temporary lives until the call
        // returns, and the model keeps its own copy.
        AddModule(*GenerousModule(1));
        image = std::make_unique<SImageProgramme>();
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when either handle may still be null.
        if (m_logic)
            dlclose(m_logic);
        if (m_progbuild)
            dlclose(m_progbuild);
    }

    // The definition is freed on return, so the model has to copy it. Registering an id again
    // replaces the earlier definition.
    void Register(const TypeSpec& type) {
        auto def = modelbuilder::MakeDefinition(type);
        ASSERT_EQ(m_defs(LOGICDEFS_CMD_AJOUT_DEF, nullptr, &type.id, def.get()), 0u);
    }
    void AddModule(SDescModule& module) {
        // Modules are keyed by the low byte of their code, so codes 1 and 257 would share one
        // entry.
        const uint8_t code = uint8_t(module.code);
        ASSERT_EQ(m_modules(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, &module), 0u);
    }
    // Starts from the generous limits and lets the test narrow some. With the default code the
    // result replaces the module added by SetUp.
    void AddModule(const std::function<void(SDescModule&)>& change, uint16_t code = 1) {
        auto m = GenerousModule(code);
        change(*m);
        AddModule(*m);
    }
    // Performance record `key` with one time per type id.
    void AddPerformances(uint8_t key, const std::vector<std::pair<uint16_t, uint32_t>>& times,
                         uint8_t slots = 0) {
        auto p = std::make_unique<SPerformances>();
        std::memset(p.get(), 0, sizeof *p);
        p->categorie = key;
        p->nbEntrees = uint32_t(times.size());
        for (size_t i = 0; i < times.size(); ++i) {
            p->entrees[i].typeId = times[i].first;
            p->entrees[i].tempsExecution = times[i].second;
            p->entrees[i].nbSlotsMetier = slots;
        }
        const uint32_t size = sizeof(SPerformances);
        ASSERT_EQ(m_perfs(LOGICDEFS_CMD_AJOUT_PERF, nullptr, nullptr, &key, &size, p.get(), nullptr), 0u);
    }

    // Returns the raw code: 0 is success, and some non-zero codes are warnings that still produce
    // an image. A null logic selects the fixture's own library.
    int32_t Compile(ModelBuilder& mb, int32_t command = PROGBUILD_CMD_FBD, uint16_t module = 1,
                    const uint32_t* characters = nullptr, void* logic = nullptr) {
        return m_entry(command, nullptr, &mb.Model(), &module, nullptr, nullptr, 0, image.get(), &report,
                       characters, logic ? logic : m_logic);
    }

    // The first n words of an area.
    std::vector<uint32_t> Area1(size_t n) const { return {image->zone1, image->zone1 + n}; }
    std::vector<uint32_t> Area2(size_t n) const { return {image->zone2, image->zone2 + n}; }

    ProgBuildFn m_entry = nullptr;
    void* m_progbuild = nullptr;
    void* m_logic = nullptr;
    LogicDefsModeleLogiqueFn m_defs = nullptr;
    LogicDefsModeleQ2Fn m_modules = nullptr;
    LogicDefsModelePerfFn m_perfs = nullptr;
    std::unique_ptr<SImageProgramme> image;
    SRapportRessources report{};
};

// Types shaped like the built-in ones the tests need.
inline TypeSpec InConst() { return {49, "IN_CONST", {}, {}, {{"O1R_VALEUR", 5, 0}}, {}, {}}; }

// The inputs default to 1, the neutral value of AND, so unlinked ones do not force the result. The
// block's record takes 7 words: type, number, four inputs and one output.
inline TypeSpec And4() {
    return {2, "AND4",
            {{"I1L_ENTREE 1", 2, 1}, {"I2L_ENTREE 2", 2, 1}, {"I3L_ENTREE 3", 2, 1}, {"I4L_ENTREE 4", 2, 1}},
            {{"O1R_SORTIE", 2, 0}}, {}, {}, {}};
}

// The fourth number of an output is the 1-based position of its retention parameter: 4 selects P4,
// at index 3.
inline TypeSpec Counter() {
    return {5, "COUNTER",
            {{"I1L_COMPTAGE", 2, 0}, {"I2L_DECOMPTAGE", 2, 0}, {"I3L_REMISE A ZERO", 2, 0}},
            {{"O1R_SORTIE", 2, 0, 4}, {"O3R_VALEUR COURANTE COMPTAGE", 5, 0, 4},
             {"O4R_VALEUR COURANTE TEMPORISATION", 5, 0, 4}},
            {{"O2R_VALEUR DE PRESELECTION", 5, 10}},
            {{"P1", 7, 1}, {"P2", 8, 2}, {"P3", 7, 3}, {"P4_RECUP_COUPURE_SECT", 1, 1}},
            {{"VI1", 2, 0}, {"VI2", 5, 0}, {"VI3", 5, 0}}};
}

// An output block taking one logic and one value input.
inline TypeSpec OutTor() {
    TypeSpec t{38, "OUT_TOR", {{"I1L_ENTREE", 2, 0}}, {}, {}, {}, {}};
    t.outputBlock = 1;
    return t;
}

// An unlinked second input takes the constant 1, which is shared with the And4 inputs when both
// types are in a model.
inline TypeSpec Gain() {
    return {9, "GAIN", {{"I1L_ENTREE", 5, 0}, {"I2L_VALIDATION", 2, 1}}, {{"O1R_SORTIE", 5, 0}}, {},
            {{"P1", 5, 1}, {"P2", 5, 1}}, {}};
}

} // namespace progbuild_test
