#pragma once
// The services, hooks and callbacks that the models, documents, graphics and
// dialogs call, as the program installs them at start-up, and the check that
// every one of them is there.
#include <string>
#include <vector>

struct SAppHooks;

// The services of the block and ladder models, the graphics, the loader and
// the catalogue that the program itself provides: the active document,
// forcing and live parameters to the target, the picture store, the module
// checks, the cycle time, the help, and the rest.
void InstallerServicesProgramme();

// Keeps which start-up hooks of the application object are set.
void NoterHooksApplication(const SAppHooks& hooks);

// One service of the program and whether it is installed.
struct SServiceProgramme {
    std::string nom;
    bool installe = false;
};
// Every service the program relies on, in a fixed order.
std::vector<SServiceProgramme> ServicesProgramme();
// The names of the services left uninstalled; each is logged as an error
// (a service whose dialog or view is not in the program yet stays so).
std::vector<std::string> VerifierServices();
