#pragma once
// The two pages of the FBD time switch: the summary of its switching events
// (a list sorted by number, renumbering and deleting) and the editor of one
// event at a time. The summary owns the events while the sheet is open and
// writes them into the block's words on OK.
#include <string>

#include "blocks/FctFbdTimeSw.h"
#include "parampages/IhmPropPage.h"

class CIhmCtrlList;
class QCalendarWidget;
class QComboBox;
class QTreeWidgetItem;

class CIhmParamFbdTimeSwitch : public CIhmParamPropPage, public IFctPageTimeSwResume {
public:
    enum : int { IDD = IDD_FCT_TIMESW_RESUME, IDC_LISTE = 1218, IDC_EFFACER = 34091, IDC_NUMERO = 34092 };
    static constexpr int NB_COLONNES = 5;

    CIhmParamFbdTimeSwitch();
    void SetFct(CFctBase* bloc) override { CIhmParamPropPage::SetFct(bloc); }
    void SetMode(int mode) override { m_nMode = mode; }
    // Both lists from the block (the record is not read).
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    // Edition mode only: the edited events into the block's words; the
    // record carries no named parameter back.
    void StoreParams(FCTMET_DES_PARAM& record) override;
    bool IsModified() const override;

    // List services of the editor page.
    CIhmParamFbdTimeSwTaquet* FindTaquet(int numero) const;
    // A new event of that number with the defaults, placed by number.
    CIhmParamFbdTimeSwTaquet* AddTaquet(int numero);
    void RemoveTaquet(CIhmParamFbdTimeSwTaquet* taquet);
    // The lowest number no event has; -1 when all 51 are used.
    int GetNumeroLibre() const;
    // A typed number: optional "T", one or two digits, 0 to 50; an empty
    // text gives 0. Anything else shows the range prompt and gives false.
    static bool ParseNumero(const std::string& texte, int& numero);
    // The event a number text names, or none (no message).
    CIhmParamFbdTimeSwTaquet* ValidateNumero(const std::string& texte) const;
    void FillComboNumeros(QComboBox& combo) const;
    const CFctTaquets& GetTaquets() const { return m_Edition; }
    const std::string& GetNumeroChoisi() const { return m_strNumeroChoisi; }
    void SetNumeroChoisi(const std::string& numero) { m_strNumeroChoisi = numero; }

    // The summary's actions, as the list and its buttons run them.
    void Trie(int colonne);
    void Renumerote(QTreeWidgetItem* ligne, const std::string& texte);
    void EffaceSelection();
    void Choisit(QTreeWidgetItem* ligne);
    CIhmCtrlList* GetListe() const { return m_pListe; }

    // Direction of the next sort of each column (1: descending), shared by
    // every summary page and reset when one opens.
    static int s_Tri[NB_COLONNES];

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AjouteLigne(CIhmParamFbdTimeSwTaquet* taquet);
    void TextesLigne(QTreeWidgetItem* ligne) const;
    // Each column at least as wide as its texts.
    void ElargitColonnes();
    static CIhmParamFbdTimeSwTaquet* TaquetDe(const QTreeWidgetItem* ligne);

    CFctTaquets m_Edition;
    CFctTaquets m_Reference;
    CIhmCtrlList* m_pListe = nullptr;
    std::string m_strNumeroChoisi;
    bool m_bRemplit = false;
};

class CIhmParamFbdTimeSwJour : public CIhmParamPropPage, public IFctPageTimeSwEditeur {
public:
    enum : int {
        IDD = IDD_FCT_TIMESW_EDITEUR,
        IDC_ANNUEL = 1011, // to 1014 periodic
        IDC_MOIS = 1017,
        IDC_ANNEE = 1018,
        IDC_LIBELLE_HEURES = 1165,
        IDC_COMBO = 1164,
        IDC_LIBELLE_MINUTES = 1167,
        IDC_ARRET = 1169,
        IDC_MARCHE = 1170,
        IDC_LIBELLE_CYCLE = 1171,
        IDC_LIBELLE_CALENDRIER = 1172,
        IDC_SPIN_JOUR = 1176,
        IDC_SPIN_MOIS = 1177,
        IDC_LIBELLE_JOUR = 1178,
        IDC_LIBELLE_MOIS = 1179,
        IDC_SPIN_ANNEE = 1180,
        IDC_LIBELLE_ANNEE = 1181,
        IDC_LUNDI = 1182, // checks 1182, 1184 ... 1194; their labels 1183 ... 1195
        IDC_SEMAINE_1 = 1197, // 1197, 1199 ... 1205
        IDC_JOUR = 1198,
        IDC_HEURE = 1209,
        IDC_MINUTE = 1210,
        IDC_HEBDOMADAIRE = 1211,
        IDC_JOURNALIER = 1212,
        IDC_CALENDRIER = 1213,
        IDC_PLAGE_JOUR = 1227,
        IDC_NOUVEAU = 1291,
        IDC_EFFACER = 1292,
        IDC_PLAGE_MOIS = 34035,
        IDC_PLAGE_ANNEE = 34036,
        IDC_SPIN_HEURE = 8240,
        IDC_SPIN_MINUTE = 8241,
        IDC_CALENDRIER_MOIS = 105,
    };

    CIhmParamFbdTimeSwJour();
    void SetFct(CFctBase* bloc) override { CIhmParamPropPage::SetFct(bloc); }
    void SetResume(IFctPageTimeSwResume* resume) override;
    void LoadParams(const FCTMET_DES_PARAM&) override {}
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // The page into the current event (false: a field does not check).
    bool OnOK() override;
    // Leaving the tab keeps the page in the current event.
    bool OnKillActive() override;

    // The editor's actions.
    void Nouveau();
    void Efface();
    // The combo's number chosen: the page into the previous event, then the
    // chosen one shown.
    void ChargeSelection();
    void MontreCalendrier();
    void PrendCalendrier();
    CIhmParamFbdTimeSwTaquet* GetCourant() const { return m_pCourant; }
    QCalendarWidget* GetCalendrier() const { return m_pCalendrier; }

    // Exchanged values.
    int m_nAnnee = 0;
    int m_nJour = 1;
    int m_nMois = 1;
    int m_nGenre = 0;
    int m_Jours[7] = {};
    int m_Semaines[5] = {};
    int m_bHebdomadaire = 0;
    int m_bJournalier = 0;
    int m_nHeure = 0;
    int m_nMinute = 0;
    int m_nEtat = 1;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void TaquetToPage(const CIhmParamFbdTimeSwTaquet& taquet);
    bool PageToTaquet();
    void EnableByKind();
    void ActiveTout(bool actif);
    void ActiveDates(bool actif);
    void ActiveJours(bool actif);
    void OnGenre();
    void OnJour();
    void OnSemaine();
    void OnHebdomadaire();
    void OnJournalier();
    void RemplitCombo();
    void SelectionneCombo(const std::string& numero);

    CIhmParamFbdTimeSwitch* m_pResume = nullptr;
    CIhmParamFbdTimeSwTaquet* m_pCourant = nullptr;
    QCalendarWidget* m_pCalendrier = nullptr;
    bool m_bDansSortie = false;
    // The field being left while its leaving is checked.
    QObject* m_pQuitte = nullptr;
};
