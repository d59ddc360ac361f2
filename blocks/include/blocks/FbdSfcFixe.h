#pragma once
// Chart blocks whose pins sit at fixed places of their pictures, so that the
// token links between stacked blocks line up: the initial step, the OR
// convergence of four branches and the AND divergence into two. They are
// drawn and placed as the step blocks are (fixed symbol, pins at fixed
// points, "INV" without a place).
#include "blocks/FctFbdSfc.h"

class CFctFbdSfcInitStep final : public CFctFbdSfcEtape<43> {
public:
    CFctFbdSfcInitStep() : CFctFbdSfcEtape<43>(248, 255) {}
};

class CFctFbdSfcConvOr2 final : public CFctFbdSfcEtape<46> {
public:
    CFctFbdSfcConvOr2() : CFctFbdSfcEtape<46>(251, 260) {}
};

class CFctFbdSfcDivAnd2 final : public CFctFbdSfcEtape<47> {
public:
    CFctFbdSfcDivAnd2() : CFctFbdSfcEtape<47>(252, 261) {}
};
