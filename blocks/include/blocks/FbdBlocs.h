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
#include "blocks/FctParamBox.h"
#include "blocks/FctStandard.h"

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

// A block class whose sheet has the page of dialog id Dialogue as its one
// page (none when 0); with DonneBloc the page is given the block.
template <uint16_t N, uint32_t Dialogue = 0, bool DonneBloc = false>
class CFctFbdPage : public CFctStandardFBD<N> {
public:
    void EditParam(int ligne) override { EditParamPage(*this, ligne, Dialogue, DonneBloc); }
};

// A block class drawn in the summary box with retain line.
template <uint16_t N, uint32_t Dialogue>
class CFctFbdRemanence : public CFctFbdPage<N, Dialogue> {
public:
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override { CalcRectParamRemanence(*this, dc, rect); }
    void DrawParam(IFctDc& dc, const SFctRect& rect) override { DrawParamRemanence(*this, dc, rect); }
};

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
