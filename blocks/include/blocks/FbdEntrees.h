#pragma once
// The discrete and analogue input blocks: plain and filtered discrete
// inputs, plain and filtered analogue inputs, and the cut-off frequency
// table of the analogue input filter.
#include <string>
#include <vector>

#include "blocks/FbdBlocs.h"

// Texts of the input summaries and pages.
enum : uint32_t {
    IDS_FBD_DUREE_FILTRAGE = 34151,    // "Durée de filtrage"
    IDS_FBD_CYCLE_BASE = 34152,        // "x cycle de base (ms)"
    IDS_FBD_CONNEXION = 34154,         // "Connexion électrique à l'entrée"
    IDS_FBD_0_10V = 34155,             // "0 - 10 V"
    IDS_FBD_POTENTIOMETRE = 34156,     // "Potentiomètre"
    IDS_FBD_FREQUENCE_COUPURE = 34158, // "Fréquence de coupure"
    IDS_FBD_HZ = 34159,                // "Hz"
};

// Dialog ids of the input pages.
enum : uint32_t {
    IDD_FBD_IN_TOR_F = 307,
    IDD_FBD_IN_ANA = 309,
    IDD_FBD_IN_ANA_F = 311,
};

// Appends the 255 cut-off frequencies of the filter coefficients 0 to 254
// (in Hz, "%#.2f", highest first) for the active project's cycle time, and
// sets the lowest and highest; nothing and both 0 without a project or with
// a cycle time of 0.
void CalcListeFrequencesCoupure(std::vector<std::string>& liste, double& basse, double& haute);

class CFctFbdInTor final : public CFctFbdPage<35> {
public:
    CFctFbdInTor();
};

class CFctFbdInTorF final : public CFctFbdPage<36, IDD_FBD_IN_TOR_F> {
public:
    CFctFbdInTorF();
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdInAna final : public CFctFbdPage<33, IDD_FBD_IN_ANA> {
public:
    CFctFbdInAna();
    int32_t GetPlageValeur(int i, int32_t& mini, int32_t& maxi) override;
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdInAnaF final : public CFctFbdPage<34, IDD_FBD_IN_ANA_F> {
public:
    CFctFbdInAnaF();
    int32_t GetPlageValeur(int i, int32_t& mini, int32_t& maxi) override;
    void GetTexteParam(std::string& texte) override;
};

void RegisterFbdEntrees();
