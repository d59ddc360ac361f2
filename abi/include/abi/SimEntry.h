#pragma once
// Entry signatures of the shared-variable library and the two firmware
// flavours, as the loader and the program bind them with dlsym.
#include <cstdint>

#include "abi/DllVersion.h"

// SHAREDVARS(command, version): 0 fills {76, 1, 5}; 1-3 return 2; others 1.
using SharedVarsEntry = int32_t (*)(int32_t command, SDllVersion* version);

// BLOCKPLAY / RUNGPLAY(command, version): 0 version, 1 cold start,
// 2 time advance (1 when the acceleration factor is 0), 3 time from the clock
// bytes; any other command returns 1.
using SimulatorEntry = int32_t (*)(int32_t command, SDllVersion* version);

// Business-function accessors exported by both flavours (no arguments; they
// exchange through PtrData1, PtrData2, Index and Nbr).
using SimAccessor = void (*)();
