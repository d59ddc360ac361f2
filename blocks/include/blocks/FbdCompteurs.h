#pragma once
// The counting blocks: preset up/down counter, fast counter and hour
// meter, drawn in the summary box with retain line.
#include <string>

#include "blocks/FctStandard.h"

struct SFctRect;
class IFctDc;

enum : uint32_t {
    IDS_FBD_COMPTAGE = 34013,          // "Comptage"
    IDS_FBD_PRESELECTION = 34031,      // "Présélection"
    IDS_FBD_HEURE = 34032,             // "Heure"
    IDS_FBD_MINUTE = 34033,            // "Minute"
    IDS_FBD_DUREE_IMPULSION = 34052,   // "Durée de l'impulsion"
    IDS_FBD_SORTIE_PRESELECTION = 34239, // "Sortie ON lorsque la valeur atteint la présélection"
    IDS_FBD_SORTIE_ZERO = 34240,       // "Sortie ON lorsque la valeur atteint 0"
    IDS_FBD_CYCLE = 34241,             // "Cycle"
    IDS_FBD_UNIQUE = 34242,            // "Unique"
    IDS_FBD_REPETITIF = 34243,         // "Répétitif"
    IDD_FBD_COUNTER = 2017,
    IDD_FBD_HOUR_METER = 1300,
};

// The counter summary, shared by the counter and the fast counter.
std::string FbdTexteCompteur(const CFctBase& bloc);

class CFctFbdCounter final : public CFctStandardFBD<5> {
public:
    CFctFbdCounter();
    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
};

class CFctFbdHSCounter final : public CFctStandardFBD<84> {
public:
    CFctFbdHSCounter();
    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
};

class CFctFbdHMeter final : public CFctStandardFBD<10> {
public:
    CFctFbdHMeter();
    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
};

void RegisterFbdCompteurs();
