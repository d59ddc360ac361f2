#pragma once
// A fake module on a pseudo-terminal made to answer as the module of a
// project: its identification names the project's module and its
// extensions, at the software, boot and mode versions the catalogue gives
// them, in STOP, with the software of the FBD mode and no program password;
// the loader's link goes to its port.
#include "abi/DescModule.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "fakemodule/FakeModulePty.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

inline testsupport::ModuleIdentity IdentiteModule(CDevQ2& module)
{
    const SDescModule& desc = module.GetDesc();
    testsupport::ModuleIdentity identite;
    identite.reference = module.GetNom();
    identite.software = {desc.versionLogiciel[0], desc.versionLogiciel[1], desc.versionLogiciel[2]};
    identite.code = static_cast<uint8_t>(module.GetCode());
    identite.boot = {desc.versionBoot[0], desc.versionBoot[1], desc.versionBoot[2]};
    identite.modeVersion = {desc.versionModeAB[0], desc.versionModeAB[1]};
    identite.mode = 2;
    const auto extension = [](CDevExtension* e) {
        testsupport::ModuleIdentity::Extension x;
        if (e) {
            const SDescExtension& d = e->GetDesc();
            x = {d.code, d.versionMaterielle[0], d.versionMaterielle[1], d.versionLogicielle[0], d.versionLogicielle[1]};
        }
        return x;
    };
    identite.first = extension(module.GetExtension(2));
    identite.second = extension(module.GetExtension(3));
    return identite;
}

// The module's software version (identification bytes 20-22) set apart, as
// a module that runs another software than the catalogue's.
inline void VersionLogicielModule(testsupport::FakeModulePty& pty, std::array<uint8_t, 3> version)
{
    pty.Module().SetMemory(testsupport::page::kIdentification + 20, {version[0], version[1], version[2]});
}

// The fake module answers as the module of a project, in STOP.
inline void PreparerModule(testsupport::FakeModule& m, CDevQ2& module)
{
    m.SetLowByteFirst(module.GetDesc().littleEndian != 0);
    m.SetIdentification(0x7040, 0x7140, 0x2A00);
    m.SetIdentity(IdentiteModule(module));
    m.SetRunning(false);
}

inline void BrancherModule(testsupport::FakeModulePty& pty, CDevQ2& module)
{
    ASSERT_TRUE(SetPortLiaison(pty.PortName()));
    PreparerModule(pty.Module(), module);
}
