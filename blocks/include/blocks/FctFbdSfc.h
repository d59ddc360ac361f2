#pragma once
// The step blocks of sequential function charts: the resettable initial
// step, the plain step, the step opening an OR divergence and the step
// closing an AND convergence. They have no parameters and are drawn as one
// fixed symbol, their pins at fixed points of it. The other chart blocks
// with fixed pins (FbdSfcFixe.h) are instances of the same template.
#include "blocks/FctStandard.h"

// A pin's anchor on a step symbol by the three-character key of its name
// (compared with its case); x along the upper or lower edge, y along the
// left or right.
struct SFctPositionPin {
    const char* cle;
    int x;
    int y;
};

template <uint16_t N>
class CFctFbdSfcEtape : public CFctStandardFBD<N> {
public:
    // The comment page alone.
    void EditParam(int ligne) override;
    // (-1, -1) for a pin without a fixed point ("INV", unknown keys).
    void GetPositionPin(const char* nom, int& x, int& y) override;

protected:
    CFctFbdSfcEtape(uint32_t bitmapBloc, uint32_t bitmapSymbole);
};

class CFctFbdSfcResetInitStep final : public CFctFbdSfcEtape<42> {
public:
    CFctFbdSfcResetInitStep();
};

class CFctFbdSfcStep final : public CFctFbdSfcEtape<44> {
public:
    CFctFbdSfcStep();
};

class CFctFbdSfcStepDivOr final : public CFctFbdSfcEtape<45> {
public:
    CFctFbdSfcStepDivOr();
};

class CFctFbdSfcStepConvAnd final : public CFctFbdSfcEtape<48> {
public:
    CFctFbdSfcStepConvAnd();
};

void RegisterFctFbdSfc();
