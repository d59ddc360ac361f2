#pragma once
// The pages of the logic blocks that hold a table: the Boolean block's
// truth table, the set/reset block's priority and the cam programmer's
// step table with its grid.
#include <cstdint>

#include <QWidget>

#include "parampages/IhmPropPage.h"

class CIhmCtrlEditGrid;
class QTimer;

class CIhmParamBooleen : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 155,
        IDC_OPTION = 34016,
        IDC_ARRET_SI_VRAI = 34017,
        IDC_MARCHE_SI_VRAI = 34018,
        IDC_GRILLE = 1037,
        // The output cell of a row edited once the grid is ready.
        DELAI_GRILLE_MS = 500,
    };
    static constexpr uint32_t COULEUR_FIXE = 0x808080;
    static constexpr uint32_t COULEUR_ENTREE = 0xC0C0C0;
    static constexpr uint32_t COULEUR_SORTIE = 0xFFFFFF;

    CIhmParamBooleen();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // Reads the truth table back from the grid's output column.
    bool OnOK() override;

    CIhmCtrlEditGrid& GetGrille() const { return *m_pGrille; }

    // "P2": 0 output off when the result is true, 1 on.
    int m_nOption = -1;
    // "P1": bit k is the output for the input combination k (input i is
    // bit i - 1 of k).
    uint16_t m_nTable = 0;
    uint8_t m_Connectees[FCTMET_NB_ENTREES] = {};

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CIhmCtrlEditGrid* m_pGrille;
};

class CIhmParamFbdSetReset : public CIhmParamPropPage {
public:
    enum : int { IDD = 130, IDC_PRIORITE = 34006, IDC_SET = 34007, IDC_RESET = 34008 };
    CIhmParamFbdSetReset();
    // "P1": 1 SET has priority (first button), 0 RESET.
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    int m_nPriorite = -1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CIhmParamCamBloc;

// The cam programmer's step table: a heading row, then one row per step
// with its number and the states of its eight outputs; a click on an
// output of a step inverts it once the grid is editable.
class CIhmParamGridCtrl : public QWidget {
public:
    enum : int { NB_COLONNES = 9, NB_LIGNES = 51 };
    static constexpr uint32_t COULEUR_ENTETE = 0xC0C0C0;
    static constexpr uint32_t COULEUR_HORS_PAS = 0x808080;

    explicit CIhmParamGridCtrl(CIhmParamCamBloc* page, QWidget* parent = nullptr);
    void SetNbPas(int n);
    int GetNbPas() const { return m_nNbPas; }
    void SetEditable(bool on) { m_bEditable = on; }
    bool IsEditable() const { return m_bEditable; }
    int GetHauteurLigne() const { return m_nHauteurLigne; }
    int GetLargeurColonne() const;
    // Inverts the output of the cell (row, column) when it may change.
    void Clic(int ligne, int colonne);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    CIhmParamCamBloc* m_pPage;
    int m_nNbPas = 1;
    bool m_bEditable = false;
    int m_nHauteurLigne;
};

class CIhmParamCamBloc : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 106,
        IDC_LIBELLE_PAS = 8455,
        IDC_PAS = 8456,
        IDC_SPIN = 1176,
        IDC_RECUP = 1228,
        IDC_GRILLE = 1037,
        DELAI_GRILLE_MS = 800,
        NB_PAS_MAX = 50,
    };
    CIhmParamCamBloc();
    // The number of steps is entry 1 and the step words entries 2 to 51.
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // The values are current: only the number of steps is kept in range.
    bool OnOK() override;
    void OnCancel() override {}
    CIhmParamGridCtrl* GetGrille() const { return m_pGrille; }

    int m_nNbPas = 1;
    // Bit c - 1 of step s's word is output c during step s.
    uint16_t m_Pas[NB_PAS_MAX] = {};
    int m_bRecup = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CIhmParamGridCtrl* m_pGrille = nullptr;
    // Set while the members are shown: the field's change is not a typing.
    bool m_bAffichage = false;
};
