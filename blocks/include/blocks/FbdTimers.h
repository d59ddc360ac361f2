#pragma once
// The timer blocks: on/off delay, blinker, monostable and edge pulse, with
// their summaries and annotation boxes.
#include <string>

#include "blocks/FbdBlocs.h"

struct SFctRect;
class IFctDc;

// Texts of the timer summaries.
enum : uint32_t {
    IDS_FBD_RETARD_MARCHE = 34010,        // "Retard MARCHE"
    IDS_FBD_RETARD_ARRET = 34011,         // "Retard ARRET"
    IDS_FBD_IMPULSION_QUAND = 34026,      // "Impulsion quand l'entrée passe"
    IDS_FBD_MARCHE_A_ARRET = 34027,       // "de MARCHE à ARRET"
    IDS_FBD_ARRET_A_MARCHE = 34028,       // "de ARRET à MARCHE"
    IDS_FBD_DEUX_FRONTS = 34029,          // "de ARRET à MARCHE et de MARCHE à ARRET"
    IDS_FBD_NB_CLIGNOTEMENTS = 34046,     // "Nombre de clignotements"
    IDS_FBD_DUREE_CLIGNOTEMENT = 34048,   // "Durée de clignotement"
    IDS_FBD_CLIGNOTEMENT_CONTINU = 34050, // "Clignotement continu"
    IDS_FBD_FONCTION_B = 34055,           // "Fonction B"
    IDS_FBD_FONCTION_H = 34056,           // "Fonction H"
    IDS_FBD_TEMPS_MARCHE = 34244,         // "Temps de marche"
    IDS_FBD_TEMPS_ARRET = 34245,          // "Temps d'arrêt"
    IDS_FBD_X_100_MS = 34247,             // "x 100 ms"
};

// Dialog ids of the timer pages and the monostable's function pictures.
enum : uint32_t {
    IDD_FBD_DELAY = 2021,
    IDD_FBD_FLICKER = 2014,
    IDD_FBD_ONE_SHOT = 2015,
    IDD_FBD_PULSE = 2022,
    IDB_FBD_FONCTION_B = 733,
    IDB_FBD_FONCTION_H = 735,
};

class CFctFbdDelay final : public CFctFbdRemanence<6, IDD_FBD_DELAY> {
public:
    CFctFbdDelay();
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdFlicker final : public CFctFbdRemanence<8, IDD_FBD_FLICKER> {
public:
    CFctFbdFlicker();
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdOneShot final : public CFctFbdPage<24, IDD_FBD_ONE_SHOT> {
public:
    CFctFbdOneShot();
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;

private:
    uint32_t GetBitmapFonction() const;
};

class CFctFbdPulse final : public CFctFbdPage<26, IDD_FBD_PULSE> {
public:
    CFctFbdPulse();
    void GetTexteParam(std::string& texte) override;
};

// "label : value unit": a time or count line of the timer and counter
// summaries.
std::string FbdLigneValeur(uint32_t libelle, int32_t valeur, uint32_t unite = 0);

void RegisterFbdTimers();
