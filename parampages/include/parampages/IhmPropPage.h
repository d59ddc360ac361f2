#pragma once
// The bases of the block parameter pages. A page loads its members from a
// copy of the block's parameter record, shows them in its controls from the
// first time its tab is shown, checks them when they are left and on OK,
// and writes its members back into the record. Controls are found by their
// dialog control ids (SetControlId).
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "DataExchange.h"
#include "blocks/FctParam.h"
#include "controls/IhmCtrlColorPropertyPage.h"

class CFctBase;
class CIhmParamSpin;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// Record look-ups shared by the pages: the retain ("power cut") entry and
// the lock entry, found by a part of their name over the parameter list.
int FindParamRecupCoupure(const SFctParamEntree* liste);
// True when the retain entry exists and its value is not 1.
bool GetRecupCoupureSecteur(const SFctParamEntree* liste);
// Writes 0 when the box is checked, 1 otherwise; nothing without the entry.
void SetRecupCoupureSecteur(SFctParamEntree* liste, int etat);
int FindParamLockIhm(const SFctParamEntree* liste);

// An operand value read as a signed 16-bit number into field; an absent
// operand (or one whose low word is 65535) leaves the field as it is.
void LoadOperande(const FCTMET_DES_PARAM& record, const char* nom, int& champ);
// Writes a parameter or operand (as a 16-bit word) only when the record
// has it.
void StoreParam(FCTMET_DES_PARAM& record, const char* nom, int valeur);
void StoreOperande(FCTMET_DES_PARAM& record, const char* nom, int valeur);

// A radio group's index from a record value among valeurs (left as it is
// when the value is none of them).
void ChargeRadio(int32_t valeur, std::initializer_list<int32_t> valeurs, int& index);
// The record value of a radio group's index among valeurs; false when no
// button is chosen.
bool ValeurRadio(int index, std::initializer_list<int32_t> valeurs, int32_t& valeur);
// A group box holding the radio buttons one under the other.
QGroupBox* GroupeRadios(std::initializer_list<QRadioButton*> boutons);

// Shows the language text of id in a message box of the given style
// (platform::MessageStyle); the button pressed.
int MessageTexte(uint32_t id, unsigned style);

// Exchanges of check boxes and radio groups (the first button's id, the
// group's buttons following in id order), and the range check.
void DDX_Check(CDataExchange& dx, int id, int& valeur);
void DDX_Radio(CDataExchange& dx, std::initializer_list<int> ids, int& valeur);
void DDV_MinMaxInt(CDataExchange& dx, int valeur, int min, int max);
// An integer field and its range check.
void DDX_Entier(CDataExchange& dx, int id, int& valeur, int min, int max);

class CIhmPropPage : public CIhmCtrlColorPropertyPage, public virtual IFctParamPage {
public:
    explicit CIhmPropPage(int idDialogue, uint32_t idTitre = 0);
    CIhmPropPage() : CIhmPropPage(0) {}

    void SetFct(CFctBase* bloc) override { m_pFct = bloc; }
    CFctBase* GetFct() const { return m_pFct; }
    void LoadParams(const FCTMET_DES_PARAM&) override {}
    void StoreParams(FCTMET_DES_PARAM&) override {}

    int IsCancel() const { return m_bCancel; }
    void SetCancel() { m_bCancel = 1; }
    int GetMode() const { return m_nMode; }
    bool IsInitialise() const { return m_bInit; }

    // Runs OnInitDialog once, when the page is first shown.
    void EnsureInit();
    // Loads the controls from the members (false) or checks and reads them.
    bool UpdateData(bool sauve = true);
    // Cross-field check asked by the host on OK.
    virtual bool ValidateParams() { return true; }
    virtual void OnCancel() { m_bCancel = 1; }
    virtual bool OnOK() { return UpdateData(true); }
    // The page is about to be left for another tab: checks (and keeps) what
    // it shows; false keeps the page.
    virtual bool OnKillActive() { return UpdateData(true); }

    QWidget* GetDlgItem(int id) const;

protected:
    virtual void OnInitDialog();
    // Saving with the cancel flag set reads nothing.
    virtual void DoDataExchange(CDataExchange& /*dx*/) {}
    // Gives each listed control (text id, control id) its language text.
    void SetTextes(std::initializer_list<std::pair<uint32_t, int>> textes);
    // Adds a control with its id; returns it.
    template <class T>
    T* Ctrl(int id, T* w)
    {
        w->setParent(this);
        SetControlId(*w, id);
        return w;
    }
    // Leaving one of these fields checks the page at once.
    void ValideEnSortie(std::initializer_list<int> ids);
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    CFctBase* m_pFct = nullptr;
    int m_bCancel = 0;
    int m_nMode = 3;

private:
    bool m_bInit = false;
};

class CIhmParamPropPage : public CIhmPropPage {
public:
    using CIhmPropPage::CIhmPropPage;

    // The spin's acceleration and range, and the text 38121 "(min...max)"
    // in the label when labelId is not 0.
    void InitSpin(int spinId, int labelId, int min, int max);

protected:
    // One row of an integer field: its label, the field, its spin (none
    // when idSpin is 0), its range label and, when given, its unit label;
    // returns the field.
    QLineEdit* ChampEntier(QGridLayout* grille, int ligne, int idLibelle, int idChamp, int idSpin, int idPlage,
        int idUnite = 0);
    // The retain box.
    void CaseRecup(QGridLayout* grille, int ligne, int id = 1228);
};

// Base of the current-value pages (live values of a running block): the
// sheet shows no tabs for them.
class CIhmValeurPropPage : public CIhmParamPropPage {
public:
    using CIhmParamPropPage::CIhmParamPropPage;

protected:
    void OnInitDialog() override;
};
