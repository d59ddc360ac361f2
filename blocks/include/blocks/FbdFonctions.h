#pragma once
// Registers with the block factory the classes of the arithmetic,
// comparator, word/bit, display, backlight, fixed-pin chart, constant-level and
// logic-gate blocks.
void RegisterFbdFonctions();
