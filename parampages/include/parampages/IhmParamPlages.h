#pragma once
// The switching events of the time switch and of the ladder clock, kept by
// the block model.
#include "blocks/FctPlages.h"
