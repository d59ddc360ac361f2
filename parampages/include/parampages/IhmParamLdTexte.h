#pragma once
// The ladder text element's page: a message of 4 lines of 18 characters
// that the module shows, with up to four variable fields (time, date,
// calibration, the value of another element, an analog input) placed from
// a list; every text element of the program can be edited in the same
// sheet, and OK writes them all back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/GridDefs.h"
#include "controls/IhmDisplayZone.h"
#include "parampages/IhmPropPage.h"

#include <QPoint>

class CIhmCtrlEditDisplay;
class QCheckBox;
class QComboBox;
class CIhmCtrlList;
class QTreeWidgetItem;

// Field kinds of a ladder text.
enum : int32_t {
    LD_TEXTE_HEURE = 1,
    LD_TEXTE_DATE = 2,
    LD_TEXTE_CALIBRATION = 4,
    LD_TEXTE_VALEUR = 8,
    LD_TEXTE_ANALOGIQUE = 32,
    // Added to the kind of a field that may be changed at the module.
    LD_TEXTE_MODIFIABLE = 128,
};
// The words of a placed field beyond the modifiable flags: its kind, its
// variable's code, and the variable of the page's list it shows.
enum : int { LD_CHAMP_GENRE = 2, LD_CHAMP_CODE = 3, LD_CHAMP_VARIABLE = 4 };

// One variable a text can show.
struct SLdESAna {
    CFctBase* source = nullptr;
    int sortie = 0;
    // Element values 0 (output) or 2 (second link); analog inputs 1; fixed
    // variables 255.
    uint32_t lien = 255;
    int32_t genre = 0;
    int32_t code = 0;
    std::string affichage;
    std::string bloc;
    std::string commentaire;
};

// The text's record in the zone (18 x 4, its fields with the text "?"),
// and back: entry 0 = 16, entries 1 to 72 the characters, then kind (+128
// when modifiable), position (column + 18 x row) and code of each field.
void ChargeTexteLd(const FCTMET_DES_PARAM& record, SIhmDisplayZone& zone);
void EcritTexteLd(SIhmDisplayZone zone, FCTMET_DES_PARAM& record);
// The date format of the active project: "DD.MM.YYYY", "MM.DD.YYYY" or
// "YYYY.MM.DD".
std::string GetFormatDateTexte(int code);
// What a field shows: its kind's template, the linked element's value for a
// value field (input 2k + 2 of the text element), "?" for an unknown kind.
std::string GetTexteVariable(const SIhmDisplayChamp& champ, int k, CFctBase* texte);
// Links (or unlinks) the inputs of a text element's variable v to a source
// pin: input 2v + 2 to the source's output (kind 0) or second link (kind 2),
// and for a timer input 2v + 3 to its second link too. True when the second
// input was linked.
bool LinkTexteVariable(int v, CFctBase* source, int pin, uint32_t kind, CFctBase* texte, bool utilise);
// The 72 characters the module shows for a text element's record.
std::string BuildTexteLcd(const FCTMET_DES_PARAM& record, CFctBase* texte);

class CIhmParamLdTexte : public CIhmParamPropPage, public IGridNotifySink {
public:
    enum : int {
        IDD = 436,
        IDC_BLOCS = 1031,
        IDC_VARIABLES = 8548,
        IDC_ECRAN = 8119,
        IDC_MODIFICATION = 34081,
        IDC_COURANT = 34092,
    };

    CIhmParamLdTexte();
    ~CIhmParamLdTexte() override;

    void LoadParams(const FCTMET_DES_PARAM& record) override;
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // Writes every text element edited in the sheet (edition mode only).
    bool OnOK() override;

    // The variables a text of this program can show, listed rows first.
    static std::vector<SLdESAna> BuildVariables(CFctBase* texte);
    const std::vector<SLdESAna>& GetVariables() const { return m_Variables; }
    // Places variable i at the screen's selection; false when it has no
    // room.
    bool PlaceVariable(int i);
    // Starts carrying variable i to the screen with the mouse (held by its
    // middle); false outside edition.
    bool GlisseVariable(int i);

    int GetNbTextes() const { return static_cast<int>(m_Textes.size()); }
    int GetCourant() const { return m_nCourant; }
    // Shows text element i, the one shown kept first.
    void ChoisitTexte(int i);
    CIhmCtrlEditDisplay& GetEcran() const { return *m_pEcran; }
    CIhmCtrlList* GetListe() const { return m_pListe; }
    QCheckBox* GetModification() const { return m_pModification; }
    // A click on a header of the variables list: a new column ascending,
    // the same column again reversed (the first one counts as chosen).
    void TrierVariables(int colonne);

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    // The screen's notice of a new selection: the box follows its fields.
    long OnGridNotify(NMHDR* header) override;

private:
    // The zone shown into a record.
    void Garde(FCTMET_DES_PARAM& record);
    void Rafraichit();
    void MajModification();
    // Variable i's field set: its text up to "=" as plain characters, the
    // field after it, in a zone of one row from (0, 0).
    bool ChampsDeVariable(int i, SIhmDisplayZone& champs) const;

    std::vector<CFctBase*> m_Textes;
    std::vector<std::unique_ptr<FCTMET_DES_PARAM>> m_Records;
    int m_nCourant = -1;
    SIhmDisplayZone m_Zone;
    std::vector<SLdESAna> m_Variables;
    int m_nColonneTri = 0;
    bool m_bTriMontant = true;
    bool m_bChange = false;
    CIhmCtrlEditDisplay* m_pEcran;
    QComboBox* m_pBlocs;
    CIhmCtrlList* m_pListe;
    QCheckBox* m_pModification;
    // The row of the variables list under a press, until a drag starts.
    QTreeWidgetItem* m_pRangPresse = nullptr;
    QPoint m_PointPresse;
};
