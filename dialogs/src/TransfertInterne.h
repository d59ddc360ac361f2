#pragma once
// What the transfer commands' files share inside the dialogs folder.
#include <functional>

class CDevQ2;
class CIhmMainFrame;

// Runs a short exchange with the module (a probe, a state read) on a worker
// thread while the user-interface thread goes on painting and running its
// timers, user input held back until the end: a module that does not answer
// never freezes the window. travail works only on what it holds (captured by
// value or shared), never on the caller's stack. True when it ended within
// the bound and answered true.
bool ExecuterEnFond(std::function<bool()> travail);

// The probe before a module command (see InstallTransfert.cpp).
bool ProbeModuleCadre(bool demander);
// Module > PC: the program read from the module opens with its project file
// when one matches it, else rebuilt into a new document.
void LireModule(CIhmMainFrame& cadre);
// Loads a module software into the module; mode 0 asks the mode of
// operation. A module without software is taken as the given one, else the
// user names it. True when the module took it.
bool ChargerFirmware(CIhmMainFrame& cadre, int mode, CDevQ2* module = nullptr);
