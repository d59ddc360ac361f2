#pragma once
// The diagnostics sheet: what the module on the link is, how it runs, its
// error code, its extensions, and the settings and memory use of the program
// it holds, read through the loader on two pages, "Matériel" and
// "Application".
#include "controls/IhmCtrlColorPropertyPage.h"
#include "controls/IhmCtrlColorPropertySheet.h"
#include "ladder/StatistiqueLadder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDevQ2;
class CIhmCtrlFlexGrid;
class QLabel;
struct SImageProgramme;

class CIhmDiagnostiqueSheet;

// The hardware page: module type, inputs and outputs, programming type,
// versions, state, error code and connected extensions.
class CIhmDiagnostiqueMaterielPage : public CIhmCtrlColorPropertyPage {
public:
    enum : int {
        IDD = 2044, IDC_LIBELLE = 8130, IDC_ENTREES = 8131, IDC_SORTIES = 8132, IDC_PROGRAMMATION = 8137,
        IDC_VERSION_MATERIEL = 8481, IDC_VERSION_FIRMWARE = 8138, IDC_ETAT = 8134, IDC_ERREUR = 8133,
        IDC_EXTENSIONS = 1157,
    };
    explicit CIhmDiagnostiqueMaterielPage(CIhmDiagnostiqueSheet& sheet);
    void Initialiser();
    QLabel* GetChamp(int id) const;
    CIhmCtrlFlexGrid* GetExtensions() const { return m_pExtensions; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    bool event(QEvent* evenement) override;

private:
    CIhmDiagnostiqueSheet& m_Sheet;
    CIhmCtrlFlexGrid* m_pExtensions = nullptr;
};

// The application page: the program's name, version, author, options,
// period, password and memory use; in ladder mode the rows and components.
class CIhmDiagnostiqueApplicationPage : public CIhmCtrlColorPropertyPage {
public:
    enum : int {
        IDD = 2045, IDC_NOM = 8483, IDC_VERSION = 8485, IDC_AUTEUR = 8487, IDC_VERROU = 8489,
        IDC_WATCHDOG = 8493, IDC_FILTRAGE = 8495, IDC_PERIODE = 8491, IDC_MOT_DE_PASSE = 8135,
        IDC_LIGNES = 8498, IDC_LIBELLE_LIGNES = 8496, IDC_MEMOIRES = 1156, IDC_COMPOSANTS = 8536,
    };
    explicit CIhmDiagnostiqueApplicationPage(CIhmDiagnostiqueSheet& sheet);
    void Initialiser();
    QLabel* GetChamp(int id) const;
    CIhmCtrlFlexGrid* GetMemoires() const { return m_pMemoires; }
    CIhmCtrlFlexGrid* GetComposants() const { return m_pComposants; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void LireProgramme();
    CIhmDiagnostiqueSheet& m_Sheet;
    CIhmCtrlFlexGrid* m_pMemoires = nullptr;
    CIhmCtrlFlexGrid* m_pComposants = nullptr;
};

class CIhmDiagnostiqueSheet : public CIhmCtrlColorPropertySheet {
    Q_OBJECT
public:
    explicit CIhmDiagnostiqueSheet(QWidget* parent = nullptr);
    ~CIhmDiagnostiqueSheet() override;

    // Probe, identification, catalogue and state: false when one fails (the
    // sheet then does not open).
    bool Initialiser();
    // -1 at once when Initialiser fails.
    int exec() override;

    // The module's operating mode (1 ladder, 2 FBD) from the identification.
    int GetModeIdent() const { return m_Ident[58]; }
    bool IsIdentValide() const { return m_bIdentValide; }
    const uint8_t* GetIdent() const { return m_Ident.data(); }
    CDevQ2* GetModule() const { return m_pModule; }
    bool IsEtatValide() const { return m_bEtatValide; }
    uint32_t GetEtat() const { return m_nEtat; }
    uint8_t GetCodeErreur() const { return m_Erreur[0]; }
    bool IsProgrammeLu() const { return m_bProgrammeLu; }
    const uint8_t* GetImage() const;
    bool IsStatistiques() const { return m_bStatistiques; }
    const CStatistiqueLadder& GetStatistiques() const { return m_Stats; }
    // Available elements of a component letter in the module (from the
    // decoded program's element families).
    uint32_t GetDisponibles(uint32_t lettre) const;

    CIhmDiagnostiqueMaterielPage* GetMateriel() const { return m_pMateriel; }
    CIhmDiagnostiqueApplicationPage* GetApplication() const { return m_pApplication; }

private:
    friend class CIhmDiagnostiqueApplicationPage;
    // Reads the program from the module (password first), then decodes it
    // to count the ladder resources.
    void LireProgramme();
    void CalculerStatistiques();

    bool m_bInitialise = false;
    uint32_t m_nSonde = 10;
    std::array<uint8_t, 102> m_Ident{};
    bool m_bIdentValide = false;
    CDevQ2* m_pModule = nullptr;
    bool m_bEtatValide = false;
    uint32_t m_nEtat = 10;
    std::array<uint8_t, 32> m_Erreur{};
    std::unique_ptr<SImageProgramme> m_pImage;
    bool m_bProgrammeLu = false;
    CStatistiqueLadder m_Stats;
    std::vector<std::pair<uint32_t, uint32_t>> m_Disponibles;
    bool m_bStatistiques = false;
    CIhmDiagnostiqueMaterielPage* m_pMateriel = nullptr;
    CIhmDiagnostiqueApplicationPage* m_pApplication = nullptr;
};
