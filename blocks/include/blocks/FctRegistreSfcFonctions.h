#pragma once
// Registers with the block factory the classes of the SFC steps, the time
// switch, the up/down counter and the zone comparator.
void RegisterFctBlocsSfcFonctions();
