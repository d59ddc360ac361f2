#pragma once
// The backlight page (the FBD backlight block and the ladder backlight
// output): whether the front keys light the module's screen, which keys and
// for how long. The archive page: its retain box alone, always current.
#include "parampages/IhmParamFbdTempos.h"

class CIhmParamFbdBacklight : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 2046,
        IDC_ALLUMAGE = 8510,
        IDC_BLANC = 8511,
        IDC_GAUCHE = 8512,
        IDC_MENU_OK = 8513,
        IDC_HAUT = 8514,
        IDC_DROITE = 8515,
        IDC_BAS = 8516,
        IDC_TEMPS = 8517,
        IDC_SPIN_TEMPS = 8518,
        IDC_LIBELLE_TEMPS = 8519,
        IDC_PLAGE_TEMPS = 1227,
    };
    // The key boxes in the order of the key mask's bits (bit 0 first).
    static constexpr int kTouches[6] = {IDC_BLANC, IDC_MENU_OK, IDC_DROITE, IDC_HAUT, IDC_BAS, IDC_GAUCHE};

    CIhmParamFbdBacklight();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;

    int m_bAllumage = 0;
    int m_nTemps = 30;
    // "P1_TOUCHES_ACTIVES": bit k is the key of box kTouches[k].
    int m_nTouches = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The time and the keys are edited only with the lighting on.
    void Active();
};

// The archive block's page: the dialog of the ladder memory page, its
// retain box read back at every click, with no check to skip on Cancel.
class CIhmParamArchiveS : public CIhmParamFbdUpDownCounter {
public:
    enum : int { IDD = 2040, IDC_RECUP = 8460 };
    CIhmParamArchiveS();
    void OnCancel() override {}
    bool OnOK() override { return true; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
