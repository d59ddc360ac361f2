#pragma once
// One QGuiApplication for the whole test program (the offscreen platform).
#include <QGuiApplication>

inline void EnsureGuiApp()
{
    static int argc = 1;
    static char name[] = "gdi_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}
