#pragma once
// What the FBD block classes of the inputs, outputs, timers, counters,
// latches, truth table, archive and cam share: the hooks through which they
// reach their parameter pages and the project's cycle time, the one-page
// parameter sheet, and their registration with the block factory.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "blocks/FctGraphe.h"
#include "blocks/FctParam.h"

class CFctBase;

struct SFbdServices {
    // Builds the parameter page of a dialog id; none: the sheet shows the
    // common page only.
    std::function<std::unique_ptr<IFctParamPage>(uint32_t dialogue)> createPage;
    // The active project's execution period (in base cycles) and the
    // module's base cycle in ms; false without a project.
    std::function<bool(uint16_t& periode, uint32_t& cycleMs)> tempsCycle;
};

SFbdServices& FbdServices();
// Back to the defaults (tests).
void ResetFbdServices();

// Runs the block's parameter sheet titled with the title of description line
// ligne, with the page of dialog id dialogue as its one page (0: no page of
// its own). With setFct the page is given the block first.
int EditParamPage(CFctBase& bloc, int ligne, uint32_t dialogue, bool setFct = false);

// A picture table of 16 ids from its leading entries.
std::array<uint32_t, 16> FbdBitmaps(std::initializer_list<uint32_t> ids);

// Installs block class T for its type code.
template <class T>
void RegisterFbdClasse(uint16_t type)
{
    CFctGraphe::RegisterBloc(type, [] { return static_cast<CFctBase*>(new T()); });
}

// Installs the block classes of this family with the factory.
void RegisterBlocsFbdEntreesTempos();
