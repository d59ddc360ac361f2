#pragma once
// What the FBD block classes of the inputs, outputs, timers, counters,
// latches, truth table, archive and cam share: the hooks through which they
// reach the project's cycle time, the one-page parameter sheet, and their
// registration with the block factory.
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
    // The active project's execution period (in base cycles) and the
    // module's base cycle in ms; false without a project.
    std::function<bool(uint16_t& periode, uint32_t& cycleMs)> tempsCycle;
};

SFbdServices& FbdServices();
// Back to the defaults (tests).
void ResetFbdServices();

// A block class whose sheet has the page of dialog id Dialogue as its one
// page (none when 0), made by the page maker of FctPagesBlocs.h; with
// DonneBloc the page is given the block.
template <uint16_t N, uint32_t Dialogue = 0, bool DonneBloc = false>
class CFctFbdPage : public CFctStandardFBD<N> {
public:
    void EditParam(int ligne) override { this->EditParamAvecPage(ligne, Dialogue, DonneBloc); }
};

// A block class drawn in the summary box with retain line.
template <uint16_t N, uint32_t Dialogue>
class CFctFbdRemanence : public CFctFbdPage<N, Dialogue> {
public:
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override { CalcRectParamRemanence(*this, dc, rect); }
    void DrawParam(IFctDc& dc, const SFctRect& rect) override { DrawParamRemanence(*this, dc, rect); }
};

// Installs the block classes of this family with the factory.
void RegisterBlocsFbdEntreesTempos();
