#pragma once
// The warning beep of the custom controls. Tests replace it to count beeps.
#include <functional>

void ControlBeep();
// Replaces the beep; an empty function restores the system beep.
void SetControlBeepHook(std::function<void()> hook);
