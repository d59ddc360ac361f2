#pragma once
// The reach of the rectangles a clipboard or drag record may carry.
#include "gdi/Geometry.h"

// Whether a rectangle read from a record lies within reach of any sheet:
// its edges within a bound far beyond any sheet at any zoom, so that zoomed
// by 255 and shifted by the mouse it still stays inside an int. A record
// with an outline or an object out of it is refused whole.
bool DansLaPorteeRecord(const CRect& rect);
