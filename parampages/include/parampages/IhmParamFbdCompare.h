#pragma once
// The pages of the gain, the comparator and the zone comparator.
#include "parampages/IhmPropPage.h"

class QPushButton;

// y = (A / B) x + C, limited to a range.
class CIhmParamFbdGain : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 2018,
        IDC_A = 8001,
        IDC_B = 8002,
        IDC_C = 8003,
        IDC_SUPERIEURE = 8004,
        IDC_INFERIEURE = 8005,
        IDC_GROUPE_GAIN = 34010,
        IDC_GROUPE_PLAGE = 34011,
        IDC_NON_NUL = 34144,
    };
    CIhmParamFbdGain();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // The upper bound may not be below the lower one: message 37233.
    bool ValidateParams() override;

    // "P1" to "P5".
    int m_nA = 0;
    int m_nB = 1;
    int m_nC = 0;
    int m_nSuperieure = 0;
    int m_nInferieure = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// The comparator's operator ("P1", 1 to 6), chosen with six picture
// buttons; the chosen operator's picture shows apart.
class CIhmParamFbdCompare : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 531,
        IDC_GROUPE = 34010,
        IDC_ENTREE_1 = 1014,
        IDC_ENTREE_2 = 1015,
        IDC_OPERATEUR = 1110,
    };
    struct SBouton {
        int id;
        uint32_t image;
        int code;
    };
    static constexpr SBouton kBoutons[6] = {
        {1104, 202, 3}, {1105, 203, 6}, {1106, 199, 1}, {1107, 198, 4}, {1108, 201, 5}, {1109, 200, 2}};
    // The picture of the chosen operator; any unknown code shows as "=".
    static uint32_t ImageOperateur(int code);

    CIhmParamFbdCompare();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_nOperateur = 0;

protected:
    void OnInitDialog() override;

private:
    void AfficheOperateur();
};

class CIhmParamFbdZoneCmp : public CIhmParamPropPage {
public:
    enum : int { IDD = 158, IDC_MARCHE = 34021, IDC_ARRET = 34022 };
    CIhmParamFbdZoneCmp();
    // "P1": 1 output on inside the zone (first button), 0 off.
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_nZone = -1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
