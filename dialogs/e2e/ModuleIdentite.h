#pragma once
// The identity a fake module gives when it stands for a catalogue module:
// its identification names the module and its extensions at the software,
// boot and mode versions the catalogue gives them, in STOP, with the
// software of the FBD mode and no program password.
#include "abi/DescModule.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "fakemodule/FakeModule.h"

#include <cstdint>

// An extension as the module's identification names it; none when null.
inline testsupport::ModuleIdentity::Extension IdentiteExtension(const CDevExtension* e)
{
    testsupport::ModuleIdentity::Extension x;
    if (e) {
        const SDescExtension& d = e->GetDesc();
        x = {d.code, d.versionMaterielle[0], d.versionMaterielle[1], d.versionLogicielle[0], d.versionLogicielle[1]};
    }
    return x;
}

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
    identite.first = IdentiteExtension(module.GetExtension(2));
    identite.second = IdentiteExtension(module.GetExtension(3));
    return identite;
}

// The fake module answers as the module of a project, in STOP.
inline void PreparerModule(testsupport::FakeModule& m, CDevQ2& module)
{
    m.SetLowByteFirst(module.GetDesc().littleEndian != 0);
    m.SetIdentification(0x7040, 0x7140, 0x2A00);
    m.SetIdentity(IdentiteModule(module));
    m.SetRunning(false);
}
