#pragma once
// Blocks of built-in types for programs built with the model builder: the
// definition is read from the logic model, as the program does.
#include <gtest/gtest.h>

#include <memory>

#include "ModelBuilder.h"
#include "abi/LogicDefs.h"

namespace progload::test {

// Built-in type ids used by the tests.
enum : uint16_t { T_COUNTER = 5, T_DELAY = 6, T_NOT = 23, T_IN_TOR = 35, T_OUT_TOR = 38, T_STEP_INIT = 43, T_STEP = 44 };

// Adds a block of a built-in type numbered `numero`; returns its slot.
inline int AjouterBloc(LogicDefsModeleLogiqueFn defs, modelbuilder::ModelBuilder& mb, uint16_t type,
                       uint16_t numero) {
    auto def = std::make_unique<SDefFonction>();
    EXPECT_EQ(defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def.get()), 0u) << type;
    return mb.Add(*def, numero);
}

} // namespace progload::test
