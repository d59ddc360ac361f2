// The FBD flavour's screens. The main status screen is the only screen so far:
// it is current after every display reset and draws nothing of its own, so the
// LCD keeps the blank text the cycle gives it.
#include "FbdPanel.h"

namespace quarn::sim::fbd {

namespace {

enum class Screen { Main };
Screen g_screen = Screen::Main;

} // namespace

void MenuKey(uint8_t, uint16_t) {}

void ScreenRefresh() {}

void OpenMainMenu() { g_screen = Screen::Main; }

uint8_t CurrentLineFlags() { return 0; }

bool OnMainScreen() { return g_screen == Screen::Main; }

} // namespace quarn::sim::fbd
