#pragma once
// The one page of every business-function block: the parameters that the
// block's library describes, listed by name and ordered by their number,
// the selected one edited as a choice (radio buttons or a drop-down list),
// a number within its range or a text. Each value is a bit field of a
// parameter or operand entry, or a run of characters, of the page's own
// copy of the parameter record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blocks/FctMetier.h"
#include "parampages/IhmPropPage.h"

class QComboBox;
class QListWidget;

// One parameter of a business library's description record, with every
// count and index kept within the record it designates.
struct SParamMetier {
    enum Genre : int { AUCUN = 0, CHOIX = 1, NOMBRE = 2, TEXTE = 3 };
    struct SChoix {
        uint8_t valeur;
        std::string libelle;
    };
    Genre genre = AUCUN;
    std::string nom;         // "PA<number>_<label>"
    uint32_t attribut = 0;   // 2: editable in edition mode only
    uint8_t index = 0;       // 1-based in the parameter list; 0: operand
    uint8_t operande = 0;    // 1-based in the operand list
    uint8_t premierBit = 1;  // 1-based
    uint8_t largeur = 32;    // bits
    int nbCaracteres = 0;
    int32_t min = 0;
    int32_t max = 0;
    std::string unite;
    std::string description;
    std::vector<SChoix> choix;
};

// Reads the choice, text and numeric entries of a description record of
// DC1A_TAILLE_DESCRIPTION bytes.
std::vector<SParamMetier> LitDescriptionMetier(const uint8_t* description);
// The number of a parameter name read with "PA%d" (low 8 bits; 0 without).
int ParseParamNumber(const std::string& nom);

class CIhmDlgParamMetier : public CIhmParamPropPage, public IFctPageMetier {
public:
    enum : int {
        IDD = 361,
        IDC_CHOIX_1 = 1011,
        IDC_CHOIX_2 = 1012,
        IDC_CHOIX_3 = 1013,
        IDC_SPIN = 1176,
        IDC_LISTE = 1234,
        IDC_TITRE_LISTE = 1235,
        IDC_LISTE_CHOIX = 1236,
        IDC_DESCRIPTION = 1237,
        IDC_TEXTE = 1246,
        IDC_UNITE = 1249,
        IDC_NOMBRE = 1250,
    };

    CIhmDlgParamMetier();
    ~CIhmDlgParamMetier() override;

    void SetDescription(const uint8_t* description) override;
    void SetFct(CFctBase* bloc) override { CIhmParamPropPage::SetFct(bloc); }
    void LoadParams(const FCTMET_DES_PARAM& record) override { *m_pRecord = record; }
    void StoreParams(FCTMET_DES_PARAM& record) override { record = *m_pRecord; }
    bool OnOK() override;

    const std::vector<SParamMetier>& GetParametres() const { return m_Params; }
    const FCTMET_DES_PARAM& GetRecord() const { return *m_pRecord; }
    QListWidget* GetListe() const { return m_pListe; }
    // Stores the parameter being edited; false when its field does not check.
    bool StockeEdition();

    int m_nRadio = -1;
    int m_nNombre = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    const SParamMetier* Trouve(const QString& texte) const;
    void ChangeSelection(int ligne);
    void Edite(const SParamMetier& p);
    void Cache();
    // The value word of a parameter in the page's record (null when its
    // index lies outside the record).
    uint32_t* Mot(const SParamMetier& p);

    std::unique_ptr<FCTMET_DES_PARAM> m_pRecord;
    std::vector<SParamMetier> m_Params;
    QListWidget* m_pListe;
    QComboBox* m_pChoix;
    QString m_strTexte;
    int m_nEdite = -1;
    SParamMetier::Genre m_nGenre = SParamMetier::AUCUN;
    const SParamMetier* m_pEdite = nullptr;
    bool m_bRetour = false;
};
