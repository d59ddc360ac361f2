#pragma once
// The module's display character set: a typed character (Windows-1252) is
// converted to the OEM code page, then looked up in the display table; 0
// means that the display cannot show it.
#include <cstdint>

uint8_t AnsiToOem(uint8_t ansi);
uint8_t OemToDisplayCode(uint8_t oem);
uint8_t AnsiToDisplayCode(uint8_t ansi);
