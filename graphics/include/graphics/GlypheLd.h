#pragma once
// The symbol-font glyphs of the ladder labels' leading marker bytes.
#include <cstdint>

// The glyph of a label's leading marker byte (a coil's code, a clock's
// 'H'), and which of the rung view's symbol fonts draws it; false for a
// byte that marks nothing.
bool GlypheLdDuCode(uint8_t marque, char& glyphe, int& police);
