#pragma once
// The up/down counter, whose box shows whether it keeps its count over a
// power cut, and the zone comparator, whose box says whether its output is
// ON or OFF while the value lies in the zone.
#include "blocks/FctParamBox.h"
#include "blocks/FctParamBox.h"
#include "blocks/FctStandard.h"

enum : uint32_t {
    IDS_FCT_ZONE_MARCHE = 34021,  // "MARCHE dans la zone"
    IDS_FCT_ZONE_ARRET = 34022,   // "ARRET dans la zone"
    IDD_FCT_UPDOWN_COUNTER = 1340,
    IDD_FCT_ZONE_CMP = 158,
};

class CFctFbdUpDownCounter final : public CFctStandardFBD<30> {
public:
    CFctFbdUpDownCounter();
    void EditParam(int ligne) override;
    // A blank line above the retentive mark.
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
};

class CFctFbdZoneCmp final : public CFctStandardFBD<32> {
public:
    CFctFbdZoneCmp();
    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
};

void RegisterFctFbdCompteurZone();
