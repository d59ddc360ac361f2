#pragma once
// A fake module on a pseudo-terminal made to answer as the module of a
// project: its identification names the project's module, in STOP, with the
// software of the FBD mode and no program password; the loader's link goes
// to its port.
#include "abi/DescModule.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "fakemodule/FakeModulePty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

inline void BrancherModule(testsupport::FakeModulePty& pty, CDevQ2& module)
{
    namespace page = testsupport::page;
    ASSERT_TRUE(SetPortLiaison(pty.PortName()));
    testsupport::FakeModule& m = pty.Module();
    m.SetLowByteFirst(module.GetDesc().littleEndian != 0);
    m.SetIdentification(0x7040, 0x7140, 0x2A00);
    std::vector<uint8_t> ident = m.Memory(page::kIdentification, 102);
    const std::string nom = module.GetNom();
    std::memset(ident.data() + 12, 0, 8);
    std::memcpy(ident.data() + 12, nom.data(), std::min<size_t>(nom.size(), 8));
    ident[29] = static_cast<uint8_t>(module.GetCode());
    ident[57] = 1;  // a model the module knows
    ident[58] = 2;  // FBD firmware
    ident[59] = 2;  // a software series that runs every program version
    ident[60] = 0;
    std::memcpy(ident.data() + 50, module.GetDesc().versionBoot, 3);
    ident[54] = module.GetDesc().versionModeCDE[0];
    ident[55] = module.GetDesc().versionModeCDE[1];
    m.SetMemory(page::kIdentification, ident);
    m.SetRunning(false);
}
