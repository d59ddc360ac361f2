#pragma once
// The dialogs of compiling a program and moving it between the workshop and
// the module: the busy animation, the wait dialog with its progress bar, the
// compile report, the write options and the module program password.
#include "dialogs/IhmDlgHelp.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIhmCtrlFlexGrid;
class CIhmCtrlProgress;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
namespace platform {
class Travail;
}

// Turns while a worker runs; closes itself with OK once the work has ended
// (polled every 200 ms). The work cannot stop half-way: Escape and the close
// box are ignored while it runs.
class CIhmDlgAnim : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 412, IDC_ANIMATION = 8259, IDC_TEXTE = 8260, kPeriode = 200 };
    // annulable: an "Annuler" button lets the user stop waiting for the
    // work (it is then abandoned, Travail::Abandonner); without it the
    // dialog stays until the work ends.
    CIhmDlgAnim(std::shared_ptr<platform::Travail> travail, QWidget* parent = nullptr, bool annulable = false);
    void reject() override;
    bool IsAnnule() const { return m_bAnnule; }
    // The animation's current frame (0 to 11); it advances on every tick.
    int GetImage() const { return m_nImage; }
    bool IsJoue() const { return m_bJoue; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Tick();

    std::shared_ptr<platform::Travail> m_pTravail;
    QLabel* m_pTexte = nullptr;
    QWidget* m_pAnimation = nullptr;
    int m_nImage = 0;
    bool m_bJoue = false;
    bool m_bAnnulable = false;
    bool m_bAnnule = false;
};

// The wait dialog of the loader's long operations. The worker reports its
// progress to the work it shares with the dialog; the 100 ms timer shows it
// on the user-interface thread and closes the dialog about one second after
// the work has ended. Escape or the close box asks whether to stop work that
// can stop cleanly (it then stops between two requests, and the dialog stays
// until it has); for other work they are ignored.
class CIhmDlgAttenteProgress : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 2054, IDC_PROGRESS = 8567, IDC_TEXTE = 8568, IDC_AVERTISSEMENT = 8571, kPeriode = 100,
                 kDecompte = 10 };
    // texteId 0: the default text 41230.
    CIhmDlgAttenteProgress(std::shared_ptr<platform::Travail> travail, uint32_t texteId = 0,
                           QWidget* parent = nullptr);
    void reject() override;

    CIhmCtrlProgress* GetProgress() const { return m_pProgress; }
    QString GetTexte() const;
    QString GetAvertissement() const;
    int GetEssai() const { return m_nEssaiAffiche; }
    // Applies what the worker reported (the timer does it every 100 ms).
    void Rafraichir();

private:
    void Tick();

    std::shared_ptr<platform::Travail> m_pTravail;
    CIhmCtrlProgress* m_pProgress = nullptr;
    QLabel* m_pTexte = nullptr;
    QLabel* m_pAvertissement = nullptr;
    int m_nEssaiAffiche = 1;
    int m_nDecompte = -1;
    // The stop question is open: the dialog does not close under it.
    bool m_bQuestion = false;
};

// The compile report: the memory zones used and available with their
// statuses, the cycle time and the period, the ladder components, and the
// warnings of the program's special functions.
class CIhmDlgCompilation : public CIhmDlgHelp {
    Q_OBJECT
public:
    enum : int {
        IDD = 266, IDC_RESULTAT = 36019, IDC_AFFICHER = 36135, IDC_GRILLE = 1060, IDC_COMPOSANTS = 8536,
        IDC_LIBELLE_COMPOSANTS = 36032, IDC_NON_CONFORMES = 1255, IDC_ZONES_MEMOIRE = 1256, IDC_AVERTISSEMENTS = 8251, IDC_AIDE = 8263,
        kContexteAide = 10002
    };
    // Statuses of a zone: 2 just conforming (blue), 3 and 4 not conforming (red).
    static constexpr uint32_t kCouleurRouge = 0x0000FF; // COLORREF of RGB 255,0,0
    static constexpr uint32_t kCouleurBleue = 0xFF0000; // COLORREF of RGB 0,0,255

    // compil: the 76-byte compile record (19 words), copied.
    CIhmDlgCompilation(bool ladder, const uint8_t* compil, QWidget* parent = nullptr);

    // The program's facts, set before exec().
    void SetMultiplicateur(uint16_t m) { m_nMultiplicateur = m; }
    void SetCode(uint32_t code) { m_nCode = code; }
    void SetTimeProg(bool utilise) { m_bTimeProg = utilise; }
    void SetResetInit(int n) { m_nResetInit = n; }
    void SetDisplay(bool utilise) { m_bDisplay = utilise; }
    void SetAfficher(bool afficher) { m_bAfficher = afficher; }
    // Ladder components: letter, used, available.
    struct SComposant {
        char lettre;
        int utilise;
        int disponible;
    };
    void SetComposants(std::vector<SComposant> composants) { m_Composants = std::move(composants); }
    void SetLignes(int utilisees, int total) { m_nLignesUtilisees = utilisees; m_nLignes = total; }

    // Builds the texts and the grids (exec() does it first).
    void Initialiser();
    int exec() override;
    void accept() override;
    bool GetAfficher() const { return m_bAfficher; }

    CIhmCtrlFlexGrid* GetGrille() const { return m_pGrille; }
    CIhmCtrlFlexGrid* GetComposants() const { return m_pComposants; }
    QString GetResultat() const;
    // The warnings box text (Windows line ends), empty without warnings.
    const std::string& GetAvertissements() const { return m_strAvertissements; }
    bool IsNonConformesVisible() const;
    QString GetNonConformes() const;

    // "%u%s%03u" of a duration in µs: 12345 gives "12,345" with the
    // separator 38102.
    static std::string FormatDuree(uint32_t microsecondes);

private:
    uint32_t Mot(int i) const { return m_Compil[static_cast<size_t>(i)]; }
    void RemplirGrille();
    void RemplirComposants();
    void ConstruireAvertissements();

    bool m_bLadder;
    std::array<uint32_t, 19> m_Compil{};
    uint16_t m_nMultiplicateur = 1;
    uint32_t m_nCode = 0;
    bool m_bTimeProg = false;
    int m_nResetInit = 0;
    bool m_bDisplay = false;
    bool m_bAfficher = true;
    std::vector<SComposant> m_Composants;
    int m_nLignesUtilisees = 0;
    int m_nLignes = 0;
    bool m_bInitialise = false;
    std::string m_strAvertissements;
    QLabel* m_pResultat = nullptr;
    QLabel* m_pNonConformes = nullptr;
    QLabel* m_pLibelleComposants = nullptr;
    QCheckBox* m_pAfficher = nullptr;
    CIhmCtrlFlexGrid* m_pGrille = nullptr;
    CIhmCtrlFlexGrid* m_pComposants = nullptr;
    QPlainTextEdit* m_pAvertissements = nullptr;
};

// The write options asked before a program goes to the module.
class CIhmDlgOptionEcriture : public CIhmDlgHelp {
    Q_OBJECT
public:
    enum : int {
        IDD = 293, IDC_VERROU = 8438, IDC_ZX = 8441, IDC_PROTECTION = 36085, IDC_SAUVER = 36086, IDC_RUN = 8445,
        IDC_MONITORING = 8446, IDC_MOT_DE_PASSE = 8442, IDC_CONFIRMATION = 8443, IDC_AIDE_MDP = 8449,
        kContexteAide = 10006
    };
    CIhmDlgOptionEcriture(bool fbd, QWidget* parent = nullptr);

    // Before exec(): the stored choices; a password of 0 shows empty fields.
    void SetProtection(bool protection);
    void SetMotDePasse(uint16_t motDePasse);
    void SetVerrou(bool verrou);
    void SetZxInactives(bool inactives);

    bool GetVerrou() const;
    bool GetZxInactives() const;
    bool GetProtection() const;
    bool GetSauver() const;
    bool GetRun() const;
    bool GetMonitoring() const;
    // The password after OK (0 when none).
    uint16_t GetMotDePasse() const { return m_nMotDePasse; }
    QCheckBox* Case(int id) const;
    QLineEdit* GetChampMotDePasse() const { return m_pMotDePasse; }
    QLineEdit* GetChampConfirmation() const { return m_pConfirmation; }

    void accept() override;

private:
    void ActiverMotDePasse();

    bool m_bFbd;
    uint16_t m_nMotDePasse = 0;
    QCheckBox* m_pVerrou = nullptr;
    QCheckBox* m_pZx = nullptr;
    QCheckBox* m_pProtection = nullptr;
    QCheckBox* m_pSauver = nullptr;
    QCheckBox* m_pRun = nullptr;
    QCheckBox* m_pMonitoring = nullptr;
    QLineEdit* m_pMotDePasse = nullptr;
    QLineEdit* m_pConfirmation = nullptr;
    QLabel* m_pLibelleMdp = nullptr;
    QLabel* m_pLibelleConfirmation = nullptr;
    QLabel* m_pAide = nullptr;
};

// The module program password: 4 digits, the line of the attempt code.
class CIhmDlgPassword : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 2032, IDC_MOT_DE_PASSE = 1066, IDC_MESSAGE = 1065, IDC_AIDE = 1067, IDC_LIBELLE = 8448 };
    // essai: -1 the first request, 34 to 37 the wrong attempts.
    explicit CIhmDlgPassword(int essai = -1, QWidget* parent = nullptr);
    int GetMotDePasse() const { return m_nMotDePasse; }
    void SetMotDePasse(int motDePasse);
    QString GetMessage() const;
    QLineEdit* GetChamp() const { return m_pChamp; }
    void accept() override;

private:
    int m_nMotDePasse = 0;
    QLineEdit* m_pChamp = nullptr;
    QLabel* m_pMessage = nullptr;
};
