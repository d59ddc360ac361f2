#pragma once
// The pages of the ladder comparators: the analog comparator (operator,
// the two compared values, reference and hysteresis in volts) and the
// counter comparator (operator, the two counters and their offsets). The
// memory bits and output coils have their retain page.
#include <string>
#include <vector>

#include "parampages/IhmParamFbdTempos.h"
#include "parampages/IhmPropPage.h"

class CFctBase;
class QComboBox;
struct SFctConnexion;

// What an input of an element is linked to: a block's output (groupe 0) or
// third-group pin (groupe 2); no block when the input is free.
struct SSourceLd {
    CFctBase* pBloc = nullptr;
    int nPin = 0;
    int nGroupe = 0;
    friend bool operator==(const SSourceLd&, const SSourceLd&) = default;
};
SSourceLd FindSourceLd(const CFctBase& element, int entree);
// Removes the link on the element's input everywhere in its graph, then
// links it to the source (none: the input stays free).
void RelieEntreeLd(CFctBase& element, int entree, const SSourceLd& source);

// The project's ladder counters, in the order of the program's blocks.
std::vector<CFctBase*> ListeCompteursLd(const CFctBase& element);
// 1-based place among compteurs of the counter linked to the input, 0 when
// the input is linked to none of them.
int GetCompteurLie(const CFctBase& element, int entree, const std::vector<CFctBase*>& compteurs);

// The operator buttons, the lock box and the summary that both comparator
// pages show.
class CIhmParamLdComparePage : public CIhmParamPropPage {
public:
    enum : int {
        IDC_OPERATEUR_1 = 1104, // to 1110 for operator 7
        IDC_GROUPE_OPERATEUR = 8503,
        IDC_SOURCE_1 = 8498,
        IDC_SOURCE_2 = 8499,
        IDC_LIBELLE_SOURCE_2 = 8501,
        IDC_LIBELLE_SOURCE_1 = 8502,
        IDC_RESUME = 8507,
    };

    int m_nOperateur = 1; // "P1_TYPE_COMP"
    int m_nVerrou = 0;

    // Caption and formula texts of an operator 1-7 (0 outside).
    static uint32_t IdLibelleOperateur(int operateur);
    static uint32_t IdFormuleOperateur(int operateur);

protected:
    CIhmParamLdComparePage(int idDialogue, int nbOperateurs, int idVerrou);
    void OnInitDialog() override;
    // Shows the operator and what depends on it.
    virtual void AfficheOperateur() = 0;
    void SetResume(const std::string& texte);
    QComboBox* Combo(int id) const;
    // The grid under the operator buttons, for the page's own controls.
    QGridLayout* m_pGrille = nullptr;
    int m_nIdVerrou;

private:
    int m_nOperateurs;
};

class CIhmParamLdAnalog : public CIhmParamLdComparePage {
public:
    enum : int {
        IDD = 2039,
        IDC_HYSTERESIS = 1016,
        IDC_LIBELLE_HYSTERESIS = 8500,
        IDC_LIBELLE_REFERENCE = 8505,
        IDC_REFERENCE = 8506,
        IDC_TENSION = 8508,
        IDC_POTENTIOMETRE = 8509,
        IDC_VERROU = 8538,
    };
    static constexpr int SOURCE_REFERENCE = 255;

    CIhmParamLdAnalog();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;

    int m_nSource1 = 0; // analog input index, or 255 the reference value
    int m_nSource2 = 0;
    int m_nPotard = -1;
    int m_nReference = 0; // raw bytes 0-255 for 0.0-9.9 V
    int m_nHysteresis = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void AfficheOperateur() override;

private:
    // The text of a compared value: the combo's, or the reference in volts.
    std::string TexteSource(int id, int source) const;
    void Resume();
    // A volt field's text as a raw byte.
    void LitTension(int id, int& octet);
    bool m_bPret = false;
};

class CIhmParamLdCompareCount : public CIhmParamLdComparePage {
public:
    enum : int {
        IDD = 2047,
        IDC_SPIN_Y = 1177,
        IDC_OFFSET_X = 8521,
        IDC_OFFSET_Y = 8522,
        IDC_SPIN_X = 8523,
        IDC_VERROU = 8524,
        IDC_LIBELLE_OFFSET_X = 8525,
        IDC_LIBELLE_OFFSET_Y = 8526,
    };

    CIhmParamLdCompareCount();
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    // On OK: the offsets, operator and lock (the links are already made).
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // The links changed by the combos go back to what they were.
    void OnCancel() override;

    int m_nOffsetX = 0;
    int m_nOffsetY = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void AfficheOperateur() override;

private:
    void ChoixCompteur(int entree, int index);
    void Resume();
    std::vector<CFctBase*> m_Compteurs;
    SSourceLd m_Origine[2];
    bool m_bRelie[2] = {false, false};
    bool m_bPret = false;
};

// The retain page of the ladder memory bits and discrete output coils: one
// box, on when the element keeps its state over a power cut (the stored
// value 0). The dialog is the FBD archive page's; unlike that page this one
// reads its box on OK and leaves it on Cancel.
class CIhmParamLdMem : public CIhmParamFbdUpDownCounter {
public:
    enum : int { IDD = 2040, IDC_RECUP = 8460 };
    CIhmParamLdMem() : CIhmParamFbdUpDownCounter(IDD, IDC_RECUP) {}
};
