#pragma once
// Loads logicdefs.so from the program folder and binds its four entries, as
// the program does. The tables live as long as the library stays loaded, so
// each test loads its own copy and unloads it at the end: every test starts
// from the built-in catalogue alone, in any order.
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "abi/LogicDefs.h"

struct LogicDefsLib {
    void* handle = nullptr;
    std::string error;
    LogicDefsModeleLogiqueFn logique = nullptr;
    LogicDefsModeleQ2Fn q2 = nullptr;
    LogicDefsModeleXFn x = nullptr;
    LogicDefsModelePerfFn perf = nullptr;

    LogicDefsLib() {
        const std::string path = std::string(QUARN_BIN_DIR) + "/logicdefs.so";
        // A copy the last test could not unload would hand its tables on.
        if (void* resident = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(resident);
            error = path + " is still loaded: its tables would not be fresh";
            return;
        }
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            error = dlerror();
            return;
        }
        logique = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_LOGIQUE));
        q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(handle, LOGICDEFS_NOM_MODELE_Q2));
        x = reinterpret_cast<LogicDefsModeleXFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_X));
        perf = reinterpret_cast<LogicDefsModelePerfFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_PERF));
    }
    ~LogicDefsLib() {
        if (handle != nullptr) dlclose(handle);
    }
    LogicDefsLib(const LogicDefsLib&) = delete;
    LogicDefsLib& operator=(const LogicDefsLib&) = delete;

    // Fetches a definition into a fresh record; the result code in `code`.
    std::unique_ptr<SDefFonction> Fetch(uint16_t id, uint32_t& code) const {
        auto rec = std::make_unique<SDefFonction>();
        std::memset(rec.get(), 0xCD, sizeof(SDefFonction));
        code = logique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, rec.get());
        return rec;
    }
};

class LogicDefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(lib.handle, nullptr) << lib.error;
        ASSERT_NE(lib.logique, nullptr);
        ASSERT_NE(lib.q2, nullptr);
        ASSERT_NE(lib.x, nullptr);
        ASSERT_NE(lib.perf, nullptr);
    }
    LogicDefsLib lib;
};
