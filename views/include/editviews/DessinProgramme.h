#pragma once
// Puts on an FBD sheet the drawing of a program that has none (one rebuilt
// from a module): a box for each placed block at its place, its input or
// output block on the terminal its physical point names, and a wire for each
// link of the model.
#include <vector>

class CIhmEditView;
struct SFctPlacement;

void DessinerProgramme(CIhmEditView& vue, const std::vector<SFctPlacement>& placement);
