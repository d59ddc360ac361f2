#pragma once
// A fake module on a pseudo-terminal made to answer as the module of a
// project: its identification names the project's module and its
// extensions, at the software, boot and mode versions the catalogue gives
// them, in STOP, with the software of the FBD mode and no program password;
// the loader's link goes to its port.
#include "ModuleIdentite.h"

#include "core/DllDC46.h"
#include "fakemodule/FakeModulePty.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

// The module's software version (identification bytes 20-22) set apart, as
// a module that runs another software than the catalogue's.
inline void VersionLogicielModule(testsupport::FakeModulePty& pty, std::array<uint8_t, 3> version)
{
    pty.Module().SetMemory(testsupport::page::kIdentification + 20, {version[0], version[1], version[2]});
}

inline void BrancherModule(testsupport::FakeModulePty& pty, CDevQ2& module)
{
    ASSERT_TRUE(SetPortLiaison(pty.PortName()));
    PreparerModule(pty.Module(), module);
}
