#pragma once
// Chart blocks whose pins sit at fixed places of their pictures, so that the
// token links between stacked blocks line up: the initial step, the OR
// convergence of four branches and the AND divergence into two. Their mode
// word makes the pin builder leave all pin creation to CreateConnexions,
// which places a pin only where GetPositionPin gives a position.
#include "blocks/FctStandard.h"

// An anchor by the first three characters of a pin name, compared with
// their case; x along the upper or lower edge, y along the left or right.
struct SFbdAncre {
    const char* prefixe;
    int x;
    int y;
};

// The anchor of the name in the table; (-1, -1) when none matches (a name
// shorter than three characters matches nothing).
void FbdAncrePin(const SFbdAncre* ancres, int nb, const char* nom, int& x, int& y);

class CFctFbdSfcInitStep final : public CFctStandardFBD<43> {
public:
    CFctFbdSfcInitStep() { SetBitmaps(248, {255}, {255}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
    void GetPositionPin(const char* nom, int& x, int& y) override;
};

class CFctFbdSfcConvOr2 final : public CFctStandardFBD<46> {
public:
    CFctFbdSfcConvOr2() { SetBitmaps(251, {260}, {260}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
    void GetPositionPin(const char* nom, int& x, int& y) override;
};

class CFctFbdSfcDivAnd2 final : public CFctStandardFBD<47> {
public:
    CFctFbdSfcDivAnd2() { SetBitmaps(252, {261}, {261}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
    void GetPositionPin(const char* nom, int& x, int& y) override;
};
