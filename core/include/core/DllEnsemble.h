#pragma once
// The program's library wrappers as one set: the nine libraries, each wrapper
// reaching the others' module handles through the set, their load order at
// start-up and their unload order at exit.
#include <string>
#include <vector>

#include "core/DllDC41.h"
#include "core/DllDC42.h"
#include "core/DllDC43.h"
#include "core/DllDC44.h"
#include "core/DllDC46.h"

class CDllEnsemble {
public:
    CDllEnsemble();
    CDllEnsemble(const CDllEnsemble&) = delete;
    CDllEnsemble& operator=(const CDllEnsemble&) = delete;

    // In load order.
    CDllDC4C variables;
    CDllDC4A simulationLd;
    CDllDC44 simulationFbd;
    CDllDC41 modeleLogique;
    CDllDC42 compilateur;
    CDllDC43 monitoring;
    CDllDC45 decompilateur;
    CDllDC46 chargeur;
    CDllDC47 communication;

    // Loads the nine libraries from folder (ending with '/'), each followed by
    // its version, in load order. Stops with false at the first library that
    // cannot be loaded (its message shown); a version that cannot be read is
    // shown and the next library follows.
    bool LoadAll(const std::string& folder);
    // The exit order: every library but the simulated-module pair (the ladder
    // simulator and the shared variables), which stay until the process ends.
    void UnloadAtExit();

    struct SBibliotheque {
        CDllBase* wrapper;
        const char* fichier;
    };
    // The libraries in load order with their file names.
    std::vector<SBibliotheque> Bibliotheques();
};

// The program's wrappers.
extern CDllDC4C& g_DllVariables;
extern CDllDC4A& g_DllSimulationLd;
extern CDllDC44& g_DllSimulationFbd;
extern CDllDC41& g_DllModeleLogique;
extern CDllDC42& g_DllCompilateur;
extern CDllDC43& g_DllMonitoring;
extern CDllDC45& g_DllDecompilateur;
extern CDllDC46& g_DllChargeur;
extern CDllDC47& g_DllCommunication;
CDllEnsemble& DllEnsemble();

// Start-up: loads the program's nine libraries from the program folder
// (platform::ProgramFolder() when empty) and installs the logic-model wrapper
// as the device model's logic model. False at the first library that cannot
// be loaded: start-up ends.
bool LoadAllLibraries(const std::string& folder = std::string());
// Exit: the unload order of the program's libraries; the logic model is
// withdrawn from the device model first.
void UnloadAllLibraries();
