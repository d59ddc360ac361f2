#pragma once
// The live-value pages of the ladder counter and timer: during simulation
// and monitoring they show the element's current values, refreshed by a
// timer, and take new values typed by the user; only the values marked
// modified are written back.
#include "parampages/IhmPropPage.h"

#include <array>
#include <string>

class CIhmCtrlMaskEdit;
class QCheckBox;
class QTimer;

class CIhmValeurLdCounter : public CIhmValeurPropPage {
public:
    enum : int { IDD = 2051, IDC_VALEUR = 8544, IDC_MODIFIE = 8545, IDC_LIBELLE = 8364, IDC_SPIN = 1176 };
    CIhmValeurLdCounter();

    void LoadEtat(const SFctEtatPins& etat) override;
    void StoreEtat(SFctEtatPins& etat) override;
    bool OnOK() override;
    // One refresh: the live value, unless the user marked it modified.
    void Rafraichir();

    int GetValeur() const { return m_nValeur; }
    bool IsModifie() const { return m_bModifie != 0; }
    QTimer* GetTimer() const { return m_pTimer; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int m_nValeur = 0;
    int m_nValeurBloc = 0;
    int m_bModifie = 0;
    int32_t m_nMin = -32768;
    int32_t m_nMax = 32767;
    QTimer* m_pTimer = nullptr;
};

class CIhmValeurLdTimer : public CIhmValeurPropPage {
public:
    enum : int {
        IDD = 2050, IDC_UNITE = 8541, IDC_VALEUR_A = 8543, IDC_VALEUR_B = 8542, IDC_MODIFIE_A = 8546,
        IDC_MODIFIE_B = 8547, IDC_NOM_A = 8368, IDC_NOM_B = 8381, IDC_LIBELLE_UNITE = 8382,
    };
    CIhmValeurLdTimer();

    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void LoadEtat(const SFctEtatPins& etat) override;
    void StoreEtat(SFctEtatPins& etat) override;
    bool OnOK() override;
    void Rafraichir();

    // Timer types 9 to 11 have a second delay.
    static bool IsDeuxDurees(int type) { return type >= 9 && type <= 11; }

    CIhmCtrlMaskEdit* GetEdit(int i) const { return m_pEdits[size_t(i)]; }
    bool IsModifie(int i) const { return m_Modifie[size_t(i)] != 0; }
    QTimer* GetTimer() const { return m_pTimer; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AppliquerMasque(CIhmCtrlMaskEdit& edit) const;

    int m_nType = 0;
    int m_nUnite = 1;
    std::array<int, 2> m_Valeurs{};
    std::array<std::string, 2> m_Textes;
    std::array<int, 2> m_Modifie{};
    std::array<CIhmCtrlMaskEdit*, 2> m_pEdits{};
    bool m_bTimerLance = false;
    QTimer* m_pTimer = nullptr;
};
