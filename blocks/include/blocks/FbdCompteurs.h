#pragma once
// The counting blocks: preset up/down counter, fast counter and hour
// meter, drawn in the summary box with retain line.
#include <string>

#include "blocks/FbdBlocs.h"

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

// The counter and the fast counter: one summary and one dialog.
template <uint16_t N>
class CFctFbdCompteur : public CFctFbdRemanence<N, IDD_FBD_COUNTER> {
public:
    void GetTexteParam(std::string& texte) override { texte = FbdTexteCompteur(*this); }
    // The page is given the block: the fast counter's pulse starts at 1.
    void EditParam(int ligne) override { this->EditParamAvecPage(ligne, IDD_FBD_COUNTER, true); }
};

class CFctFbdCounter final : public CFctFbdCompteur<5> {
public:
    CFctFbdCounter();
};

class CFctFbdHSCounter final : public CFctFbdCompteur<84> {
public:
    CFctFbdHSCounter();
};

class CFctFbdHMeter final : public CFctFbdRemanence<10, IDD_FBD_HOUR_METER> {
public:
    CFctFbdHMeter();
    void GetTexteParam(std::string& texte) override;
};

void RegisterFbdCompteurs();
