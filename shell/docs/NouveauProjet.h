#pragma once
// A new project on a module chosen in the module choice wizard (File > New),
// or a new module for the project in use; and the project commands of the
// main frame that act on the document (program configuration, undo,
// renumbering, colours).
#include "core/BaseGestObjet.h"

#include <functional>

class CDevQ2;
class CIhmMainFrame;
class IIhmMainFrame;

// What the module choice wizard is given and what it answers.
struct SChoixModule {
    // The project in use: its module (null for none), its extensions and its
    // language (0 none).
    const CDevQ2* moduleCourant = nullptr;
    const CBaseGestObjet* extensionsCourantes = nullptr;
    int langageCourant = 0;
    // The choice after Finish: the catalogue module (its operating mode set),
    // copies of the chosen extensions and the language (2 FBD, 1 ladder, 0).
    CDevQ2* module = nullptr;
    CBaseGestObjet extensions{true};
    int langage = 0;
};

// Runs the wizard; true after Finish. The dialogs install it.
using ChoixModule = std::function<bool(SChoixModule& choix)>;
ChoixModule& ChoixModuleHook();

// The welcome dialog, run modally at the end of start-up; the dialogs
// install it.
using Bienvenue = std::function<void(CIhmMainFrame& cadre)>;
Bienvenue& BienvenueHook();

// A new document of the language (2 FBD, 1 ladder) through its template;
// null when none could be made.
class CIhmProjetDocApp;
CIhmProjetDocApp* NouveauDocument(int langage);

// File > New: the module choice for a new project, or for the project in
// use when one is open.
void NouveauProjet(IIhmMainFrame* cadre);

// Program configuration 32915 and 33111, Undo 57643, renumbering of blocks
// 32828 and links 32907, colours 32932: each on the active project document;
// the module choice 32920 for the project in use.
void InstallerCommandesProjet(IIhmMainFrame& cadre);
