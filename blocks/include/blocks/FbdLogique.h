#pragma once
// The logic gates. An input without a link takes its unconnected value from
// the type's definition (1 for AND, NAND and XOR, 0 for OR, NOR and NOT), so
// an unlinked input never changes an AND, NAND, OR or NOR. No parameters.
#include "blocks/FctStandard.h"

class CFctFbdLogiAND final : public CFctStandardFBD<2> {
public:
    CFctFbdLogiAND() { SetBitmaps(196, {196, 196, 196, 196, 196}, {196, 196, 196, 196, 196}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdLogiNAND final : public CFctStandardFBD<21> {
public:
    CFctFbdLogiNAND() { SetBitmaps(192, {192}, {192}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdLogiNOR final : public CFctStandardFBD<22> {
public:
    CFctFbdLogiNOR() { SetBitmaps(193, {193}, {193}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdLogiNot final : public CFctStandardFBD<23> {
public:
    CFctFbdLogiNot() { SetBitmaps(195, {195, 195, 195, 195, 195}, {195, 195, 195, 195, 195}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdLogiOR final : public CFctStandardFBD<25> {
public:
    CFctFbdLogiOR() { SetBitmaps(191, {191, 191, 191, 191, 191}, {191, 191, 191, 191, 191}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdLogiXOR final : public CFctStandardFBD<31> {
public:
    CFctFbdLogiXOR() { SetBitmaps(194, {194, 194, 194, 194, 194}, {194, 194, 194, 194, 194}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};
