#pragma once
// What the transfer commands' files share inside the dialogs folder.
class CDevQ2;
class CIhmMainFrame;

// The probe before a module command (see InstallTransfert.cpp).
bool ProbeModuleCadre(bool demander);
// Module > PC: the program read from the module opens with its project file
// when one matches it, else rebuilt into a new document.
void LireModule(CIhmMainFrame& cadre);
// Loads a module software into the module; mode 0 asks the mode of
// operation. A module without software is taken as the given one, else the
// user names it. True when the module took it.
bool ChargerFirmware(CIhmMainFrame& cadre, int mode, CDevQ2* module = nullptr);
