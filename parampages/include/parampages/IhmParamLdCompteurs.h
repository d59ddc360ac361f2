#pragma once
// The pages of the ladder timer, counter and fast counter: the timer's
// function and its set points in the chosen unit, the counter's value to
// reach and direction, the fast counter's preset and pulse; each with the
// retain and the lock boxes.
#include <string>

#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmPropPage.h"

class CIhmCtrlMaskEdit;

class CIhmParamLdTimer : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 2038,
        IDC_IMAGE = 8366,
        IDC_CONSIGNE_A = 8367,
        IDC_LIBELLE_DUREE = 8368,
        IDC_FONCTION_1 = 8369, // to 8379 for function 11
        IDC_CONSIGNE_B = 8380,
        IDC_LIBELLE_DUREE_B = 8381,
        IDC_LIBELLE_UNITE = 8382,
        IDC_UNITE = 8389,
        IDC_SPIN = 1176,
        IDC_RECUP = 8537,
        IDC_VERROU = 8538,
    };
    static constexpr int NB_FONCTIONS = 11;

    CIhmParamLdTimer();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;

    // A set point's field text in a unit (1-5; any other reads as 1), and
    // the set point a text gives ("_" read as "0").
    static std::string FormatConsigne(int unite, int valeur);
    static int LitConsigne(int unite, std::string texte);
    // A field takes the unit's mask (any unit outside 1-5 that of 1).
    static void MasqueChamp(int unite, CIhmCtrlMaskEdit& champ);
    // The unit's lowest text ("00.00" for unit 1).
    static const char* TexteZero(int unite);

    int m_nFonction = -1; // function - 1
    int m_nUnite = 1;
    std::string m_strConsigneA;
    std::string m_strConsigneB;
    int m_bRecup = 1;
    int m_nVerrou = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Labels, second set point and picture of the chosen function.
    void AfficheFonction();
    // Both fields take the unit's mask and its zero text.
    void ChangeUnite(int index);
    void MasqueChamps();
    CIhmCtrlMaskEdit* Champ(int id) const;
};

class CIhmParamLdCounter : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 2037,
        IDC_VALEUR = 8362,
        IDC_IMPULSIONS = 8363,
        IDC_LIBELLE_VALEUR = 8364,
        IDC_SPIN = 1176,
        IDC_RECUP = 8527,
        IDC_VERROU = 8528,
        IDC_SENS_PRESELECTION = 8539,
        IDC_SENS_ZERO = 8540,
    };

    CIhmParamLdCounter();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;

    int m_nValeur = 0;
    int m_nSens = 0; // 1: ON when the value reaches 0
    int m_bRecup = 1;
    int m_nVerrou = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// The fast counter edits what the FBD fast counter's page edits, and its
// lock.
class CIhmParamLdHSCounter : public CIhmParamFbdCounter {
public:
    enum : int { IDD = 2052, IDC_VERROU = 1230 };

    CIhmParamLdHSCounter();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    // A radio group left without a choice writes nothing.
    void StoreParams(FCTMET_DES_PARAM& record) override;

    int m_nVerrou = 1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
