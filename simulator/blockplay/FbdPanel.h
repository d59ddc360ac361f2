#pragma once
// The FBD flavour's front panel: its text table, its main screen, its menus
// and the FBD display screen, on the shared menu engine.
#include <cstdint>
#include <string_view>

namespace quarn::sim::fbd {

inline constexpr uint16_t kTextRows = 165;

// Text row of the language in use, in LCD codes.
std::string_view Text(uint16_t row);

// Builds the screens; called once when the library is attached.
void Init();

void MenuKey(uint8_t key, uint16_t step);
void ScreenRefresh();
void OpenMainMenu();
uint8_t CurrentLineFlags();
bool OnMainScreen();
// The icons of the FBD display screen while it shows a block: the keys given
// to the program (17, 19, and 22 on a field the keys could change, else 20),
// or the editing icons (0, 9, 13, 21) on a field they change; false when it
// sets none.
bool DisplayIcons(uint32_t& icons);

} // namespace quarn::sim::fbd
