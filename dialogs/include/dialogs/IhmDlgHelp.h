#pragma once
// The base of the dialogs with a help button, and the small dialogs that
// other parts open for one question: the text list and the timed message.
#include <QDialog>
#include <QSize>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// A dialog with a help button (id 9) that opens its help context, and a
// cancelled flag set as soon as Cancel is pressed, so that derived dialogs
// skip their checks when the user cancels.
class CIhmDlgHelp : public QDialog {
public:
    enum : int { ID_HELP = 9, ID_CANCEL = 2 };
    CIhmDlgHelp(int templateId, QWidget* parent = nullptr);

    uint32_t GetHelpId() const { return m_nHelpId; }
    void SetHelpId(uint32_t id) { m_nHelpId = id; }
    bool IsAnnule() const { return m_bAnnule; }
    void reject() override;

protected:
    // Adds the help button to a row of buttons; it opens the help context.
    QPushButton* BoutonAide(QWidget* parent);
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // Every dialog of this base shows its static texts white on the
    // dialogs' blue.
    void showEvent(QShowEvent* e) override;
    void SurveillerAnnuler(QPushButton* annuler);

    int m_nTemplate;
    uint32_t m_nHelpId = 0;
    bool m_bAnnule = false;

private:
    void AppliquerCouleurs();
};

// A list of texts: the first is the caption, the second the heading, the
// others the lines. With a question id the question is asked under them
// with Yes (OK) and No; a list that asks for a go-ahead has Cancel beside
// OK.
class CIhmDlgListBox : public QDialog {
public:
    enum : int {
        IDD = 364, ID_OK = 1, ID_CANCEL = 2, IDC_LISTE = 1247, IDC_ENTETE = 1252, IDC_QUESTION = 1253, IDC_OUI = 1254,
        IDC_NON = 1255
    };
    CIhmDlgListBox(const std::vector<std::string>& textes, uint32_t questionId = 0, QWidget* parent = nullptr,
                   bool avecAnnuler = false);
    QListWidget* GetListe() const { return m_pListe; }
    QPushButton* GetButton(int id) const;

private:
    QListWidget* m_pListe;
    QPushButton* m_pOk;
    QPushButton* m_pAnnuler;
    QPushButton* m_pOui;
    QPushButton* m_pNon;
};

// A message that closes itself with OK after its delay.
class CIhmDlgSplash : public QDialog {
public:
    enum : int { IDD = 272, IDC_TEXTE = 1067, kDelaiDefaut = 1500 };
    explicit CIhmDlgSplash(QWidget* parent = nullptr);
    void SetTexte(const std::string& texte);
    // 0 gives the default delay.
    void SetDelai(int ms) { m_nDelai = ms > 0 ? ms : kDelaiDefaut; }
    int GetDelai() const { return m_nDelai; }
    int exec() override;

private:
    QLabel* m_pTexte;
    int m_nDelai = kDelaiDefaut;
};

// The modal timed message with the language text of id.
void ShowSplashMessage(uint32_t id, int delai);
// The parent of the program's dialogs: the active window, else the main
// window.
QWidget* ParentDialogues();

class CDevBase;
class CDevQ2;
class CIhmCtrlList;
class QComboBox;
class QCheckBox;
class QSpinBox;
class QButtonGroup;

// The choice of a base module (module mode) or of an extension of one
// device type (2 or 3) in a list of catalogue devices, with the module's
// operating mode.
class CIhmDlgListContExt : public CIhmDlgHelp {
public:
    enum : int { IDD = 347, IDC_LISTE = 1149, IDC_MODE = 8253, IDC_MODIFIER = 8252 };
    // typeVoulu: 0 module mode, 2 or 3 the extension type; objets: the
    // candidates (not owned); module: the current module (module mode) or
    // the module the extension must suit.
    CIhmDlgListContExt(uint32_t typeVoulu, const std::vector<CDevBase*>& objets, const CDevQ2* module,
                       const std::string& titre = {}, QWidget* parent = nullptr);
    // Module mode with the members of a catalogue category.
    CIhmDlgListContExt(int32_t groupe, const CDevQ2* module, QWidget* parent = nullptr);

    CIhmCtrlList* GetListe() const { return m_pListe; }
    // The entry chosen after OK (in module mode its operating mode set), or null.
    CDevBase* GetChoix() const { return m_pChoix; }
    uint16_t GetModeChoisi() const { return m_nMode; }
    void SetSansAnnuler(bool sansAnnuler);
    void accept() override;
    // Whether the list holds something to choose (else the dialog closes at once).
    bool IsVide() const;
    int exec() override;

private:
    void Construire(const std::string& titre);
    void Ligne(CDevBase* objet);
    void Selection();
    QString TexteMode() const;

    uint32_t m_nTypeVoulu = 0;
    const CDevQ2* m_pModule = nullptr;
    std::vector<CDevBase*> m_Objets;
    CDevBase* m_pSelection = nullptr;
    CDevBase* m_pChoix = nullptr;
    uint16_t m_nMode = 0;
    bool m_bAvecMode = true;
    CIhmCtrlList* m_pListe = nullptr;
    QLabel* m_pMode = nullptr;
    QPushButton* m_pModifier = nullptr;
    QPushButton* m_pAnnuler = nullptr;
};

// The welcome dialog: new, open, recent, read from a module, monitoring and
// quit, each sent to the main frame as its menu command.
class CIhmDlgDebutant : public QDialog {
public:
    enum : int { IDD = 380, IDC_RECENTS = 8353, IDC_PLUS_AFFICHER = 8352 };
    enum : uint32_t {
        ID_NOUVEAU = 57600, ID_OUVRIR = 57601, ID_LIRE_MODULE = 32843, ID_SUPERVISION = 32813, ID_QUITTER = 57665,
        ID_RECENTS = 8341,
    };
    // recents: the recent files, most recent first.
    explicit CIhmDlgDebutant(std::vector<std::string> recents, QWidget* parent = nullptr);
    QPushButton* GetBouton(uint32_t id) const;
    CIhmCtrlList* GetRecents() const { return m_pRecents; }
    QCheckBox* GetPlusAfficher() const { return m_pPlusAfficher; }
    // Shows the recent files in place of the buttons, or the buttons again.
    void AfficherRecents(bool recents);
    // Whether the dialog is to be shown at the next start.
    bool GetAfficher() const;
    // What the user asked for, run on the main frame once the dialog has
    // closed: its commands in order, or the recent file to open.
    const std::vector<uint32_t>& GetCommandes() const { return m_Suite; }
    const std::string& GetFichier() const { return m_Fichier; }

private:
    void Envoyer(uint32_t id);
    std::vector<std::string> m_Recents;
    std::string m_Fichier;
    std::vector<QWidget*> m_Boutons;
    std::map<uint32_t, QPushButton*> m_ParId;
    CIhmCtrlList* m_pRecents = nullptr;
    // The dialog's size with its buttons, kept while the recent files show.
    QSize m_TailleBoutons;
    QCheckBox* m_pPlusAfficher = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pAnnuler = nullptr;
    std::vector<uint32_t> m_Suite;
};

// Link and background colours: eight swatches, each changed through the
// colour dialog; the program's defaults (defaults mode) or a project's.
class CIhmDlgCouleurLien : public QDialog {
public:
    enum : int { IDD = 265, kNbCouleurs = 8, IDC_RETABLIR = 1273 };
    // Swatch controls, in colour order.
    static constexpr int kPastilles[kNbCouleurs] = {1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064};
    static constexpr int kBoutons[kNbCouleurs] = {1054, 1055, 1056, 1065, 1066, 1067, 1068, 1069};
    CIhmDlgCouleurLien(bool defauts, bool ladder, const std::array<uint32_t, kNbCouleurs>& couleurs,
                       const std::array<uint32_t, kNbCouleurs>& couleursDefaut, QWidget* parent = nullptr);
    const std::array<uint32_t, kNbCouleurs>& GetCouleurs() const { return m_Couleurs; }
    // Sets colour i as the colour dialog would (a ladder program keeps its
    // two input/output colours).
    void SetCouleur(int i, uint32_t couleur);
    void Retablir();
    QPushButton* GetOk() const { return m_pOk; }
    // The colour dialog of a swatch; tests answer in its place.
    static std::function<bool(uint32_t& couleur)>& ChoisirCouleur();

private:
    void Peindre();
    bool m_bLadder;
    std::array<uint32_t, kNbCouleurs> m_Couleurs;
    std::array<uint32_t, kNbCouleurs> m_Defauts;
    std::array<QLabel*, kNbCouleurs> m_Pastilles{};
    QPushButton* m_pOk = nullptr;
};

// The analogue value of a forcing, between a minimum and a maximum.
class CIhmDlgForcageAnal : public QDialog {
public:
    enum : int { IDD = 270, IDC_VALEUR = 1064 };
    CIhmDlgForcageAnal(int16_t minimum, int16_t maximum, QWidget* parent = nullptr);
    void SetValeur(int16_t valeur);
    int16_t GetValeur() const;
    QSpinBox* GetEdit() const { return m_pValeur; }
    // Refuses a value outside the range, as the user types it.
    bool Valider(int valeur) const { return valeur >= m_nMin && valeur <= m_nMax; }
    // Where the dialog stood when it closed, for the next one.
    static QRect& DernierePosition();
    void done(int r) override;

private:
    int16_t m_nMin;
    int16_t m_nMax;
    QSpinBox* m_pValeur;
};

// A permanent forcing: OFF or ON.
class CIhmDlgForcagePermanent : public QDialog {
public:
    enum : int { IDD = 2033 };
    explicit CIhmDlgForcagePermanent(QWidget* parent = nullptr);
    // -1 none, 0 OFF, 1 ON; after OK any choice but OFF is ON.
    int GetChoix() const { return m_nChoix; }
    QButtonGroup* GetRadios() const { return m_pRadios; }
    void done(int r) override;

private:
    QButtonGroup* m_pRadios;
    int m_nChoix = -1;
};

// Installs the dialogs of this file where the program opens them.
void InstallPetitsDialogues();

class CDevModeFonc;
class QLineEdit;

// The operating mode of a module: radio buttons for up to three modes, a
// drop-down list beyond.
class CIhmDlgChoixMode : public CIhmDlgHelp {
public:
    enum : int { IDD = 2048, IDC_COMBO = 8258, IDC_RADIO1 = 8255, kMaxRadios = 3 };
    // modes: the module's list; courant: the mode to show chosen (the first
    // when the list has none of that number).
    CIhmDlgChoixMode(const std::vector<const CDevModeFonc*>& modes, uint16_t courant, QWidget* parent = nullptr);
    uint16_t GetMode() const { return m_nMode; }
    QComboBox* GetCombo() const { return m_pCombo; }
    QButtonGroup* GetRadios() const { return m_pRadios; }
    void accept() override;

private:
    std::vector<const CDevModeFonc*> m_Modes;
    uint16_t m_nMode = 0;
    QComboBox* m_pCombo = nullptr;
    QButtonGroup* m_pRadios = nullptr;
};

// One line of text asked with a caption and a prompt.
class CIhmDlgInput : public QDialog {
public:
    enum : int { IDD = 321, IDC_TEXTE = 1128, IDC_PROMPT = 1129 };
    CIhmDlgInput(const std::string& titre, const std::string& prompt, const std::string& texte,
                 QWidget* parent = nullptr);
    std::string GetTexte() const;
    QLineEdit* GetEdit() const { return m_pTexte; }

private:
    QLineEdit* m_pTexte;
};

// The text of a link of the FBD sheet.
class CIhmDlgTextLien : public QDialog {
public:
    enum : int { IDD = 242, IDC_TEXTE = 1047 };
    explicit CIhmDlgTextLien(QWidget* parent = nullptr);
    void SetTexte(const std::string& texte);
    std::string GetTexte() const;
    QLineEdit* GetEdit() const { return m_pTexte; }

private:
    QLineEdit* m_pTexte;
};
