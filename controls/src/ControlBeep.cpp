/*
 * Sounds the controls' beep through one replaceable hook, or through Qt's application beep while
 * none is set.
 */
#include "controls/ControlBeep.h"

#include <QApplication>

namespace {
std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}
}

void ControlBeep()
{
    if (Hook())
        Hook()();
    else
        QApplication::beep();
}

void SetControlBeepHook(std::function<void()> hook) { Hook() = std::move(hook); }
