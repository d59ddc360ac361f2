// rungplay.so: the ladder flavour of the simulated module's firmware and its
// entry RUNGPLAY. The firmware core (cycle, walk, clock, accessors) is shared
// with the FBD flavour; the code table, the cold-start step and the front
// panel are the ladder's.
#include "Ladder.h"
#include "LadderPanel.h"
#include "abi/SimEntry.h"

namespace {

using namespace quarn::sim;

SFlavour g_flavour;

struct Attach {
    Attach()
    {
        ladder::InitPanel();
        g_flavour = SFlavour{
            {74, 1, 10},
            173,
            &ladder::LadderCodes(),
            true,
            ladder::MenuKey,
            ladder::ScreenRefresh,
            ladder::OpenMainMenu,
            ladder::CurrentLineFlags,
            ladder::OnMainScreen,
            ladder::AfterColdStart,
            ladder::KeepScreen,
            ladder::ZKeyUseFlags,
            ladder::AddIcons,
            ladder::BeforePass,
            nullptr,
            ladder::PanelQuiet,
        };
        FirmwareAttach(g_flavour);
    }
} const g_attach;

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t RUNGPLAY(int32_t command,
                                                                   SDllVersion* version) noexcept
{
    return FirmwareEntry(command, version);
}
