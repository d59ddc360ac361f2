// blockplay.so: the FBD flavour of the simulated module's firmware and its
// entry BLOCKPLAY. The accessors come with the firmware core; DC61_Timer is
// found through this library's handle as the shared variable itself, since
// sharedvars.so is among its dependencies.
#include "FbdBlocks.h"
#include "FbdPanel.h"
#include "Firmware.h"
#include "Ops.h"
#include "abi/SimEntry.h"

namespace {

using namespace quarn::sim;

const SFlavour kFbd = {
    {44, 1, 11},
    86,
    &FbdCodes(),
    false,
    fbd::MenuKey,
    fbd::ScreenRefresh,
    fbd::OpenMainMenu,
    fbd::CurrentLineFlags,
    fbd::OnMainScreen,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    fbd::DisplayIcons,
    nullptr,
};

// Attached when the library is loaded, after kFbd above is built.
struct Attach {
    Attach()
    {
        fbd::Init();
        FirmwareAttach(kFbd);
    }
} const g_attach;

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t BLOCKPLAY(int32_t command,
                                                                    SDllVersion* version) noexcept
{
    return FirmwareEntry(command, version);
}
