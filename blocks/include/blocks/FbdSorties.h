#pragma once
// The output blocks: discrete, pulse-width-modulated and integer bus
// outputs. They have no page and no summary of their own.
#include "blocks/FctStandard.h"

class CFctFbdOutTor final : public CFctStandardFBD<38> {
public:
    CFctFbdOutTor();
    void EditParam(int ligne) override;
};

class CFctFbdOutPWM final : public CFctStandardFBD<37> {
public:
    CFctFbdOutPWM();
    void EditParam(int ligne) override;
};

class CFctFbdOutInteger final : public CFctStandardFBD<61> {
public:
    CFctFbdOutInteger();
    void EditParam(int ligne) override;
};

void RegisterFbdSorties();
