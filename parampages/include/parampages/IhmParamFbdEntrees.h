#pragma once
// The pages of the input blocks: the analogue input's connection, the
// filtered analogue input's connection and cut-off frequency, the analogue
// constant's value and the filtered discrete input's filter time.
#include <string>
#include <vector>

#include "parampages/IhmPropPage.h"

class QComboBox;

class CIhmParamFbdInAna : public CIhmParamPropPage {
public:
    enum : int { IDD = 309, IDC_GROUPE = 34154, IDC_0_10V = 1238, IDC_POTENTIOMETRE = 34156 };
    CIhmParamFbdInAna();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // "P2": 0 for 0 - 10 V, 1 for a potentiometer.
    int m_nConnexion = -1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CIhmParamFbdInAnaF : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 311,
        IDC_GROUPE = 34010,
        IDC_0_10V = 1230,
        IDC_POTENTIOMETRE = 1231,
        IDC_LIBELLE_FREQUENCE = 34158,
        IDC_FREQUENCE = 1261,
        IDC_HZ = 34159,
        IDC_PLAGE = 1227,
    };
    CIhmParamFbdInAnaF();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // "P3": 0 for 0 - 10 V, 1 for a potentiometer.
    int m_nConnexion = -1;
    // "P2": the index of the cut-off frequency; -1 chooses the lowest.
    int m_nFrequence = -1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    QComboBox* m_pFrequences;
};

class CIhmParamFbdInConst : public CIhmParamPropPage {
public:
    enum : int { IDD = 319, IDC_LIBELLE = 34175, IDC_VALEUR = 1232, IDC_SPIN = 1176, IDC_PLAGE = 1227 };
    CIhmParamFbdInConst();
    // The value of the first operand, a signed 16-bit number.
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_nValeur = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CIhmParamFbdInTorF : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 307,
        IDC_LIBELLE = 34151,
        IDC_DUREE = 1119,
        IDC_SPIN = 1176,
        IDC_PLAGE = 1227,
        IDC_UNITE = 34152,
    };
    CIhmParamFbdInTorF();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // "P2": the filter time in base cycles, 1 to 255.
    int m_nDuree = 1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};
