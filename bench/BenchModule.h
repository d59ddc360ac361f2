#pragma once
// The module the compile benchmarks declare to the logic model: code 1 with
// room for the largest program the limits allow, so that no compile of the
// benchmarks stops on a module limit.
#include <cstdint>
#include <cstring>
#include <memory>

#include "abi/DescModule.h"
#include "abi/LogicDefs.h"

inline void DeclarerModuleBench(LogicDefsModeleQ2Fn q2)
{
    auto module = std::make_unique<SDescModule>();
    std::memset(module.get(), 0, sizeof *module);
    module->code = 1;
    module->parametres = {8192, 1};
    module->sortiesBit = module->viBit = module->sortiesByte = module->viByte = {8192, 1};
    module->programmeByte = module->programmeInitByte = 100000;
    module->tailleFlash = 256;
    const uint8_t code = 1;
    q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
    q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get());
}
