/*
 * Property pages that edit the retain, timing and mode settings of blocks. Every page derives from
 * CIhmParamPropPage and overrides the same four functions. LoadParams receives the record as const
 * and StoreParams a writable one, so a page's edits go back to the record through StoreParams. The
 * public members hold the values in between, with DoDataExchange as the step that ties them to the
 * controls.
 */
#pragma once
// The timing pages and the simple counting pages: on/off delay, pulse,
// monostable, blinker, up/down counter (retain only) and hour meter.
#include "parampages/IhmPropPage.h"

// The retain box alone.
class CIhmParamFbdUpDownCounter : public CIhmParamPropPage {
public:
    // These two values are the constructor's defaults. CIhmParamLdMem declares the same names as
    // 2040 and 8460, but code in this class that names IDC_RECUP still gets 1228.
    enum : int { IDD = 1340, IDC_RECUP = 1228 };
    // The retain box's control id differs on other dialogs that reuse it.
    explicit CIhmParamFbdUpDownCounter(int idDialogue = IDD, int idRecup = IDC_RECUP);
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_bRecup = 1;

protected:
    // CIhmParamLdMem inherits these overrides unchanged, so an edit to them also alters the ladder
    // retain page.
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Code of this class must find the box through this id, not IDC_RECUP: for CIhmParamLdMem it
    // is 8460. Being const, it is fixed when the page is constructed.
    const int m_nIdRecup;
};

class CIhmParamFbdDelay : public CIhmParamPropPage {
public:
    enum : int { IDD = 2021, IDC_RECUP = 1228, IDC_MARCHE = 1078, IDC_ARRET = 1080 };
    CIhmParamFbdDelay();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_bRecup = 1;
    int m_nMarche = 0;
    int m_nArret = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CIhmParamFbdOneShot : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 2015,
        IDC_RECUP = 1228,
        IDC_FONCTION_B = 1011,
        IDC_FONCTION_H = 1012,
        IDC_DUREE = 1096,
        IDC_IMAGE_B = 1285,
        IDC_IMAGE_H = 1286
    };
    CIhmParamFbdOneShot();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_bRecup = 1;
    // -1 stands for no function chosen, since 0 is already a valid index.
    int m_nFonction = -1;
    int m_nDuree = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CIhmParamFbdPulse : public CIhmParamPropPage {
public:
    enum : int { IDD = 2022, IDC_TITRE = 34026, IDC_VERS_ARRET = 34027, IDC_VERS_MARCHE = 34028, IDC_LES_DEUX = 34029 };
    CIhmParamFbdPulse();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_nFront = -1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CIhmParamFbdFlicker : public CIhmParamPropPage {
public:
    // Control ids are unique only within a dialog: 1011 is a choice of kind here but a function
    // button in CIhmParamFbdOneShot, so qualify them with the class.
    enum : int {
        IDD = 2014,
        IDC_RECUP = 1228,
        IDC_MARCHE = 1069,
        IDC_ARRET = 1076,
        IDC_NOMBRE = 1011,
        IDC_DUREE = 1012,
        IDC_CONTINU = 1013,
        IDC_CHAMP_NOMBRE = 1287,
        IDC_CHAMP_DUREE = 1288,
        IDC_SPIN_NOMBRE = 1180,
        IDC_SPIN_DUREE = 1289,
    };
    CIhmParamFbdFlicker();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_bRecup = 1;
    int m_nMarche = 0;
    int m_nArret = 0;
    int m_nChoix = -1;
    int m_nNombre = 0;
    int m_nDuree = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The field of the chosen kind is editable, the other read-only.
    void Active();
    // Starts at -1 like m_nChoix, a value that matches no kind.
    int m_nChoixPrecedent = -1;
};

class CIhmParamFbdHourMeter : public CIhmParamPropPage {
public:
    enum : int { IDD = 1300, IDC_RECUP = 1228, IDC_HEURES = 8007, IDC_MINUTES = 8009 };
    CIhmParamFbdHourMeter();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_bRecup = 1;
    int m_nHeures = 0;
    int m_nMinutes = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
