#pragma once
// Blocks that compute on signed 16-bit values: add/subtract, multiply/divide
// and the gain. The module and the simulator compute; these classes give the
// pictures, the parameter sheet and the gain's summary.
#include "blocks/FctStandard.h"

class CFctFbdAddSub final : public CFctStandardFBD<80> {
public:
    CFctFbdAddSub() { SetBitmaps(887, {887}, {887}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdMulDiv final : public CFctStandardFBD<81> {
public:
    CFctFbdMulDiv() { SetBitmaps(885, {885}, {885}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

// y = (A/B) x + C within [lower, upper]: P1 A, P2 B, P3 C, P4 the upper and
// P5 the lower limit, signed 16-bit each.
class CFctFbdGain final : public CFctStandardFBD<9> {
public:
    static constexpr uint32_t DIALOGUE_PAGE = 2018;

    CFctFbdGain() { SetBitmaps(182, {182}, {182}); }
    // The gain page, which edits the parameters without the block.
    void EditParam(int ligne) override { EditParamAvecPage(ligne, DIALOGUE_PAGE, false); }
    // The formula, then the five values as the current mode shows them.
    void GetTexteParam(std::string& texte) override;
};
