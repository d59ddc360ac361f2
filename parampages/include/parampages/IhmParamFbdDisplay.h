#pragma once
// The display block's page: what one display block shows (a text, the date,
// the time, the calibration item or a value) and where on the module's
// 18 x 4 screen, with every display block of the program laid out on a
// picture of the screen so that overlaps show; the program's display
// blocks can be switched in place, and OK applies the settings of all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parampages/IhmPropPage.h"

class CIhmCtrlEditY2;
class CIhmCtrlFlexGrid;
class QComboBox;
class QLabel;

class CIhmParamFbdDisplay : public CIhmParamPropPage {
public:
    enum : int {
        IDD = 1277,
        IDC_BLOCS = 1031,
        IDC_VALEURS = 1032,
        IDC_TEXTE_GENRE = 34078,
        IDC_DATE = 34079,
        IDC_HEURE = 34080,
        IDC_CALIBRATION = 1018,
        IDC_VALEUR = 1019,
        IDC_MODIFICATION = 34081,
        IDC_MODE_AFFICHAGE = 34082,
        IDC_DECIMALES_0 = 34083,
        IDC_DECIMALES_4 = 34205,
        IDC_AVERTISSEMENT = 34087,
        IDC_LIBELLE_MIN = 34088,
        IDC_LIBELLE_MAX = 34089,
        IDC_COURANT = 34092,
        IDC_LIGNE = 8010,
        IDC_MIN = 8011,
        IDC_MAX = 8012,
        IDC_COLONNE = 8117,
        IDC_ECRAN = 8119,
        IDC_TEXTE = 8127,
    };
    // What is shown (the radio group's index).
    enum : int { GENRE_TEXTE = 0, GENRE_DATE = 1, GENRE_HEURE = 2, GENRE_CALIBRATION = 3, GENRE_VALEUR = 4 };
    // Colours of the screen picture: empty cells, the other blocks' items,
    // the edited item and cells that two items share.
    static constexpr uint32_t COULEUR_VIDE = 0xFFFFFF;
    static constexpr uint32_t COULEUR_AUTRE = 0xF0D8C0;
    static constexpr uint32_t COULEUR_EDITE = 0xC0FFFF;
    static constexpr uint32_t COULEUR_RECOUVERT = 0x8080FF;

    CIhmParamFbdDisplay();
    ~CIhmParamFbdDisplay() override;

    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // Applies every listed display block's settings (edition mode only).
    bool OnOK() override;

    // The displayed item of the settings shown: its placeholder and whether
    // it fits on the screen from its start.
    std::string GetMasque() const;
    bool Tient() const;
    int GetNbBlocs() const { return static_cast<int>(m_Blocs.size()); }
    int GetCourant() const { return m_nCourant; }
    // Shows the listed block i (the shown settings kept first); false when
    // they do not check.
    bool ChoisitBloc(int i);
    CIhmCtrlFlexGrid& GetEcran() const { return *m_pEcran; }
    // Whether the last drawing found items that share a cell.
    bool IsRecouvert() const { return m_bRecouvert; }

    int m_nGenre = GENRE_TEXTE;
    bool m_bModeValeur = false;
    int m_nDecimales = 0;
    int m_nMin = -32768;
    int m_nMax = 32767;
    int m_bModification = 0;
    int m_nColonne = 1;
    int m_nLigne = 1;
    // Display codes of the text.
    std::string m_strTexte;
    uint8_t m_Connectees[FCTMET_NB_ENTREES] = {};

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The members from a display block's record, and back.
    void Charge(const FCTMET_DES_PARAM& record);
    void EcritReglages(FCTMET_DES_PARAM& record) const;
    void Active();
    void DessineEcran();
    // The placeholder and start of block i's item from its kept record, or
    // of the settings shown for the edited block.
    void Item(int i, std::string& masque, int& colonne, int& ligne) const;

    std::vector<CFctBase*> m_Blocs;
    std::vector<std::unique_ptr<FCTMET_DES_PARAM>> m_Records;
    int m_nCourant = -1;
    CIhmCtrlFlexGrid* m_pEcran;
    CIhmCtrlEditY2* m_pTexte;
    QComboBox* m_pBlocs;
    bool m_bRecouvert = false;
    bool m_bAffichage = false;
};
