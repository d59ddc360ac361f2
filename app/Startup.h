#pragma once
// The program's start-up and shut-down steps that need no window: the
// libraries, the business functions, the block classes, the module
// catalogue and the function names.

// False when start-up must end (the failure has been shown).
bool StartUp();
void ShutDown();
