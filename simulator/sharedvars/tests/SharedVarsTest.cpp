// sharedvars.so through dlopen: the entry's answers, every export by name and
// the initial bytes of the library's data.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "abi/SharedVars.h"
#include "abi/SimEntry.h"

namespace {

struct Var {
    const char* name;
    size_t room;
};

// Takes names and sizes from the header's own lists, so a variable added there is checked here
// without a second entry.
#define QUARN_VAR_ENTRY(name, room) {#name, room},
const Var kUsed[] = {QUARN_SHAREDVARS_USED(QUARN_VAR_ENTRY)};
const Var kReserved[] = {QUARN_SHAREDVARS_RESERVED(QUARN_VAR_ENTRY)};
#undef QUARN_VAR_ENTRY

// Each test opens the library itself and finds symbols through its handle, since RTLD_LOCAL keeps
// them out of the global scope.
class SharedVarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle = dlopen((std::string(QUARN_BIN_DIR) + "/sharedvars.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the handle is still null.
        if (handle != nullptr)
            dlclose(handle);
    }
    // Returns null for a name that is not exported; callers must check before reading.
    const uint8_t* var(const char* name) { return static_cast<const uint8_t*>(dlsym(handle, name)); }
    void* handle = nullptr;
};

TEST_F(SharedVarsTest, entryAnswersByCommand)
{
    auto entry = reinterpret_cast<SharedVarsEntry>(dlsym(handle, "SHAREDVARS"));
    ASSERT_NE(entry, nullptr);
    // The nines differ from every expected answer, so a field the entry leaves unwritten shows up.
    SDllVersion v{9, 9, 9};
    EXPECT_EQ(entry(0, &v), 0);
    EXPECT_EQ(v.composant, 76);
    EXPECT_EQ(v.majeur, 1);
    EXPECT_EQ(v.mineur, 5);
    for (int cmd : {1, 2, 3}) {
        SDllVersion u{9, 9, 9};
        EXPECT_EQ(entry(cmd, &u), 2) << cmd;
        // Commands 1 to 3 must leave the caller's structure untouched.
        EXPECT_EQ(u.composant, 9);
    }
    for (int cmd : {-1, 4, 1000})
        EXPECT_EQ(entry(cmd, &v), 1) << cmd;
}

TEST_F(SharedVarsTest, everyVariableIsExportedByName)
{
    // The counts are fixed numbers: adding or removing a variable in the header means changing
    // them here.
    EXPECT_EQ(std::size(kUsed), 78u);
    EXPECT_EQ(std::size(kReserved), 39u);
    for (const Var& v : kUsed)
        EXPECT_NE(var(v.name), nullptr) << v.name;
    // Reserved variables must be zero over their whole declared size; the used ones are only
    // looked up, as some start with other values.
    for (const Var& v : kReserved) {
        const uint8_t* p = var(v.name);
        ASSERT_NE(p, nullptr) << v.name;
        for (size_t i = 0; i < v.room; ++i)
            ASSERT_EQ(p[i], 0) << v.name;
    }
    // Defined outside the header's variable lists, so the loops above do not cover it.
    EXPECT_NE(var("SlotEntreesHote"), nullptr);
}

// The library's constructor fills these bytes before dlopen returns, so no call to the entry is
// needed first.
TEST_F(SharedVarsTest, initialBytes)
{
    struct Expect {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Leaves out the terminating zero, so only the letters are compared.
    auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };
    // One row can span several settings: the five bytes from 210 cover offsets 210 to 214.
    // Trailing zeros check that nothing was written past the set values.
    const Expect table[] = {
        {"ConfigDefautModbusFlash", 0, {0x00, 0x11, 0x01, 0x00, 0xFA, 0x00, 0x00, 0x00}},
        {"IS156_Langues", 0, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"IS156_TableConf2", 0, text("file")},
        {"IS156_TableConf2", 128, text("username")},
        {"IS156_TableConf2", 160, text("Project_test")},
        {"IS156_TableConf2", 185, {1}},
        {"IS156_TableConf2", 200, {1}},
        {"IS156_TableConf2", 208, {3}},
        {"IS156_TableConf2", 210, {1, 0, 1, 0x10, 2}},
        {"IS156_TableConf2", 234, {0x11, 0x01, 0x00, 0xFA}},
        {"IS156_TableConf2", 248, {0xFA}},
        {"IS156_TableConf2", 252, text("vide")},
        {"IS156_TableConf2", 256, {0x55, 0}},
        {"IS133_HeureEte", 0, {0x3C, 0x01, 0x03, 0x05, 0x0A, 0x05}},
        {"SimuTime", 0, {10}},
        {"NbrCycleSimu", 0, {1}},
        {"Coeff_Acceleration", 0, {0, 0, 0, 0}},
        {"IS163_EtatQ2", 0, {0, 0}},
    };
    for (const Expect& e : table) {
        const uint8_t* p = var(e.name);
        ASSERT_NE(p, nullptr) << e.name;
        for (size_t i = 0; i < e.bytes.size(); ++i)
            EXPECT_EQ(p[e.offset + i], e.bytes[i]) << e.name << " byte " << e.offset + i;
    }
}

} // namespace
