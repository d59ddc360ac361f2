#pragma once
// Loads logicdefs.so from the program folder and binds its four entries, as
// the program does.
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "abi/LogicDefs.h"

struct LogicDefsLib {
    void* handle = nullptr;
    LogicDefsModeleLogiqueFn logique = nullptr;
    LogicDefsModeleQ2Fn q2 = nullptr;
    LogicDefsModeleXFn x = nullptr;
    LogicDefsModelePerfFn perf = nullptr;

    static LogicDefsLib& Get() {
        static LogicDefsLib lib;
        return lib;
    }

    // Fetches a definition into a fresh record; the result code in `code`.
    std::unique_ptr<SDefFonction> Fetch(uint16_t id, uint32_t& code) const {
        auto rec = std::make_unique<SDefFonction>();
        std::memset(rec.get(), 0xCD, sizeof(SDefFonction));
        code = logique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, rec.get());
        return rec;
    }

private:
    LogicDefsLib() {
        const std::string path = std::string(QUARN_BIN_DIR) + "/logicdefs.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        logique = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_LOGIQUE));
        q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(handle, LOGICDEFS_NOM_MODELE_Q2));
        x = reinterpret_cast<LogicDefsModeleXFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_X));
        perf = reinterpret_cast<LogicDefsModelePerfFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_PERF));
    }
};

class LogicDefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(lib.handle, nullptr) << dlerror();
        ASSERT_NE(lib.logique, nullptr);
        ASSERT_NE(lib.q2, nullptr);
        ASSERT_NE(lib.x, nullptr);
        ASSERT_NE(lib.perf, nullptr);
    }
    LogicDefsLib& lib = LogicDefsLib::Get();
};
