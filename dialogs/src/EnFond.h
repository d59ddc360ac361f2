#pragma once
// Short exchanges with the module run off the user-interface thread.
#include <functional>

// Runs a short exchange with the module (a probe, a state read) on a worker
// thread while the user-interface thread goes on painting and running its
// timers, user input held back until the end: a module that does not answer
// never freezes the window. travail works only on what it holds (captured by
// value or shared), never on the caller's stack. True when it ended within
// the bound and answered true.
bool ExecuterEnFond(std::function<bool()> travail);
