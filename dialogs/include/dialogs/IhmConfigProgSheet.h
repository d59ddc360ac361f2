#pragma once
// The program configuration sheet: the settings that travel with the
// program into the module (texts, execution period, watchdog, input filter,
// front-panel lock or Zx keys, date format, summer/winter rule, and the
// communication extension's line settings), on colour-themed pages.
#include "controls/IhmCtrlColorPropertyPage.h"
#include "controls/IhmCtrlColorPropertySheet.h"
#include "core/DevExtension.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTextEdit;
struct SIhmConfigProgramme;

class CIhmConfigProgPage1 : public CIhmCtrlColorPropertyPage {
public:
    CIhmConfigProgPage1();
    QLineEdit* m_pNom;      // 8282, 24 characters
    QLineEdit* m_pAuteur;   // 8283, 32 characters
    QSpinBox* m_pVersion;   // 8288
    QSpinBox* m_pRelease;   // 8285
    QTextEdit* m_pCommentaire; // 8289
};

class CIhmConfigProgPage2 : public CIhmCtrlColorPropertyPage {
public:
    CIhmConfigProgPage2();
    // maximum: the module's largest multiplier; basePeriode in ms; fbd shows
    // the front-panel lock, ladder the Zx keys.
    void Init(int maximum, int basePeriode, bool fbd);
    QSpinBox* m_pMultiplicateur; // 8271 with its spin 8575
    QLabel* m_pUnite;            // 8574
    QComboBox* m_pWatchdog;      // 8436
    QComboBox* m_pFiltre;        // 8440
    QCheckBox* m_pVerrou;        // 8438
    QCheckBox* m_pZx;            // 8441
    // Selects the item whose data is code (the first when none).
    static void Selectionner(QComboBox& combo, int code);
};

class CIhmReglageFormatDatePage : public CIhmCtrlColorPropertyPage {
public:
    CIhmReglageFormatDatePage();
    // The project's rule bytes (enabled, summer month 1-12, summer Sunday
    // 1-5, winter month 1-12, winter Sunday 1-5) and date format (others
    // than 0, 1, 2 give 0); visible hides the rule's controls when false.
    void SetParamDate(const std::array<uint8_t, 5>& regle, int format, bool visible);
    // Writes bytes 7 to 12 of a 14-byte clock record; returns the format.
    int GetParamDate(uint8_t* horloge) const;
    // The zone whose four 0-based values these are: 0 Europe, 1 GB, 2 USA,
    // 3 another.
    static int ZonePour(int dimancheEte, int moisEte, int dimancheHiver, int moisHiver);
    void ChoisirZone(int zone);

    QButtonGroup* m_pFormat;     // radios 1011-1013
    QCheckBox* m_pActif;         // 8259
    QComboBox* m_pMoisEte;       // 8260, 0..5
    QComboBox* m_pDimancheEte;   // 8263, 0..4
    QComboBox* m_pMoisHiver;     // 8261, month - 6
    QComboBox* m_pDimancheHiver; // 8269
    QComboBox* m_pZone;          // 8451

private:
    void MettreAJourZone();
    void MettreAJourEtat();
    std::vector<QWidget*> m_Regle;
    bool m_bVisible = true;
};

class CIhmConfigExtPage : public CIhmCtrlColorPropertyPage {
public:
    CIhmConfigExtPage();
    // In: a parity of 3 or more becomes 0, an address of 0 or above 247 1.
    void SetConfigExt(const SDevLiaison& liaison);
    SDevLiaison GetConfigExt() const;
    // Shows the editor of parameter 1 format, 2 baud rate, 3 parity,
    // 4 address.
    void ChoisirParametre(int parametre);

    QListWidget* m_pParametres;  // 1234
    QComboBox* m_pCombo;         // 1236
    QButtonGroup* m_pParite;     // radios 1011-1013
    QSpinBox* m_pAdresse;        // 1250 with its spin 1176

private:
    SDevLiaison m_Liaison{};
    int m_nParametre = 0;
};

class CIhmConfigProgSheet : public CIhmCtrlColorPropertySheet {
public:
    enum : uint32_t { kAideContexte = 10005, kCodeExtensionPage = 2 };
    explicit CIhmConfigProgSheet(QWidget* parent = nullptr);

    // Accepts the extension page for the extension's model code 2 only; the
    // flag is never cleared.
    bool HasPageExt(int code);
    void AjouterPageExt();
    bool GetPageExt() const { return m_bPageExt; }

    // Fills every page from the configuration and the module's figures;
    // codeExtension: the model code of the module's communication-type
    // extension (0 without one).
    void Remplir(const SIhmConfigProgramme& config, int multiplicateurMax, int basePeriode, bool horloge, bool fbd,
                 int codeExtension);
    // Reads every page back into the configuration.
    void Lire(SIhmConfigProgramme& config) const;
    // OK with a period multiplier above the module's maximum (a stored one
    // is shown as it is) says the range and keeps the sheet open on it.
    void accept() override;

    CIhmConfigProgPage1 m_Page1;
    CIhmConfigProgPage2 m_Page2;
    CIhmReglageFormatDatePage m_PageDate;
    CIhmConfigExtPage m_PageExt;

private:
    bool m_bPageExt = false;
    int m_nMultiplicateurMax = 1;
};

// Installs the sheet as the project document's configuration dialog.
void InstallConfigProgSheet();
