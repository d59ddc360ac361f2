#pragma once
// The counter page (and the fast counter's, on the same dialog): what the
// output follows, single or repetitive cycle, the preset, and the pulse
// length of a repetitive cycle.
#include "parampages/IhmPropPage.h"

class CIhmParamFbdCounter : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 2017,
        IDC_RECUP = 1228,
        IDC_SORTIE_PRESELECTION = 1011,
        IDC_SORTIE_ZERO = 1012,
        IDC_UNIQUE = 1013,
        IDC_REPETITIF = 1014,
        IDC_PRESELECTION = 1074,
        IDC_IMPULSION = 1281,
        IDC_SPIN_PRESELECTION = 1176,
        IDC_SPIN_IMPULSION = 1177,
        IDC_PLAGE_PRESELECTION = 1227,
        IDC_PLAGE_IMPULSION = 1229,
        IDC_GROUPE_COMPTAGE = 34010,
        IDC_GROUPE_CYCLE = 34011,
        IDC_LIBELLE_PRESELECTION = 1279,
        IDC_LIBELLE_IMPULSION = 1280,
        IDC_UNITE = 8249,
    };

    CIhmParamFbdCounter() : CIhmParamFbdCounter(IDD) {}

    // The fast counter: a pulse length of at least 1.
    void SetFct(CFctBase* bloc) override;
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;

    int m_bRecup = 1;
    int m_nComptage = -1;
    int m_nCycle = -1;
    int m_nPreselection = 0;
    int m_nImpulsion = 0;
    int m_nMinPreselection = 0;
    int m_nMaxPreselection = 32767;
    int m_nMinImpulsion = 0;
    int m_nMaxImpulsion = 32767;

protected:
    // The same page on another dialog (the ladder fast counter).
    explicit CIhmParamFbdCounter(int idDialogue);
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The pulse length is edited only for a repetitive cycle.
    void Active();
};
