#pragma once
// The constant logic levels: one output, permanently 1 or 0, that a program
// wires to any logic input. Input blocks without parameters.
#include "blocks/FctStandard.h"

class CFctFbdInCOn final : public CFctStandardFBD<39> {
public:
    CFctFbdInCOn() { SetBitmaps(312, {312}, {705}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdInCOff final : public CFctStandardFBD<40> {
public:
    CFctFbdInCOff() { SetBitmaps(313, {313}, {704}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};
