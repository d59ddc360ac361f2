#pragma once
// The FBD flavour's front-panel screens, as far as the cycle needs them.
#include <cstdint>

namespace quarn::sim::fbd {

void MenuKey(uint8_t key, uint16_t step);
void ScreenRefresh();
void OpenMainMenu();
uint8_t CurrentLineFlags();
bool OnMainScreen();

} // namespace quarn::sim::fbd
