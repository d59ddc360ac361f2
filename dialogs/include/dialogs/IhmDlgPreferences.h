#pragma once
// The preferences dialog: the user-interface, module and simulation
// languages, the working folder, four start-up and display options, and the
// program's default link colours.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CIhmDlgPreferences : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 349,
        IDC_LANGUE = 1151,
        IDC_PARCOURIR = 1153,
        IDC_DOSSIER = 1155,
        IDC_LANGUE_MODULE = 1157,
        IDC_LANGUE_SIMU = 1159,
        IDC_COULEURS = 8244,
        IDC_PAS_BIENVENUE = 8459,
        IDC_RESULTATS = 8458,
        IDC_PAUSE = 8478,
        IDC_PERIODE = 8569,
    };

    // What the dialog shows and, after OK, what the user chose.
    struct SPreferences {
        unsigned langue = 0;
        unsigned langueModule = 0;
        unsigned langueSimu = 0;
        std::string dossier;
        bool pasBienvenue = false;
        bool resultats = false;
        bool pause = false;
        bool periode = false;
    };

    // langues: the user-interface languages installed; languesModule: those
    // the simulator knows (module and simulation lists). couleurs runs the
    // default link colours dialog.
    CIhmDlgPreferences(const SPreferences& preferences, const std::vector<unsigned>& langues,
        const std::vector<unsigned>& languesModule, std::function<void()> couleurs, QWidget* parent = nullptr);

    const SPreferences& GetPreferences() const { return m_Preferences; }
    void accept() override;

    // The folder browser; tests answer in its place. Given the folder shown,
    // true with the chosen one.
    static std::function<bool(std::string& dossier)>& ChoisirDossier();
    // The user-interface languages whose texts are installed in folder: the
    // built-in one (0) and every "Lang_<n>.ini", in number order.
    static std::vector<unsigned> LanguesInstallees(const std::string& folder);

    QComboBox* m_pLangue = nullptr;
    QComboBox* m_pLangueModule = nullptr;
    QComboBox* m_pLangueSimu = nullptr;
    QLineEdit* m_pDossier = nullptr;
    QPushButton* m_pParcourir = nullptr;
    QPushButton* m_pCouleurs = nullptr;
    QCheckBox* m_pPasBienvenue = nullptr;
    QCheckBox* m_pResultats = nullptr;
    QCheckBox* m_pPause = nullptr;
    QCheckBox* m_pPeriode = nullptr;

private:
    void Parcourir();
    SPreferences m_Preferences;
};

// The working folder as the preferences set it: the text typed, with a final
// separator; empty when nothing was typed.
std::string DossierDeTravail(const std::string& texte);
