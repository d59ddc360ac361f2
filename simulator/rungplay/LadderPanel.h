#pragma once
// The ladder flavour's front panel: its text table, status screen, menus, the
// text display screen, the element parameter screens and the screens that
// hand the LCD to the rung screen.
#include <cstdint>
#include <string_view>

namespace quarn::sim::ladder {

inline constexpr uint16_t kTextRows = 253;

std::string_view Text(uint16_t row);

// Builds the screens; called once when the library is attached.
void InitPanel();

void MenuKey(uint8_t key, uint16_t step);
void ScreenRefresh();
void OpenMainMenu();
uint8_t CurrentLineFlags();
bool OnMainScreen();
bool KeepScreen();
uint8_t ZKeyUseFlags();
void AddIcons(uint32_t& icons);
void BeforePass();
// Menus shown and no text being registered: the panel changes nothing of
// its own in an accelerated cycle.
bool PanelQuiet();

// Element search over the cyclic function list.
bool FindElement(uint16_t number);
uint16_t NextParamElement(uint16_t number);
uint16_t PrevParamElement(uint16_t number);
bool IsElementInUse(uint16_t number);

// 0-99 display scale to the 0-255 stored scale and back.
uint16_t Rescale99To255(uint16_t d);
uint16_t Rescale255To99(uint16_t s);

} // namespace quarn::sim::ladder
