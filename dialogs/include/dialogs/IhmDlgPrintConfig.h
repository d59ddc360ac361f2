#pragma once
// The print configuration dialog, which edits the application's print
// settings in place (what to print, on how many sheets, which zone, the
// background, the ladder summary choices, the margins), and the header and
// footer dialog, which edits the six cells of the printed pages.
#include "print/PrintInfo.h"

#include <QDialog>

#include <array>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class CIhmDlgPrintConfig : public QDialog {
    Q_OBJECT
public:
    // ladder: the active document is a ladder program (the summary table's
    // choices are offered, the editing window's sheets are not).
    CIhmDlgPrintConfig(bool ladder, QWidget* parent = nullptr);
    // Loads the dialog from the record, which OK writes back.
    void SetPrintInfo(CIhmPrintInfo* info);
    void accept() override;

    QCheckBox* m_pEdition = nullptr;
    QCheckBox* m_pSupervision = nullptr;
    QCheckBox* m_pTableau = nullptr;
    QCheckBox* m_pFondEdition = nullptr;
    QCheckBox* m_pFondSupervision = nullptr;
    QButtonGroup* m_pZoneEdition = nullptr;
    QButtonGroup* m_pZoneSupervision = nullptr;
    QComboBox* m_pFeuillesEdition = nullptr;
    QComboBox* m_pFeuillesSupervision = nullptr;
    QButtonGroup* m_pTableauTout = nullptr;
    std::array<QButtonGroup*, 3> m_pChoix{};
    QPushButton* m_pEnTetes = nullptr;
    QPushButton* m_pMiseEnPage = nullptr;

private:
    void MettreAJour();
    void OnEnTetes();
    void OnMiseEnPage();

    bool m_bLadder;
    CIhmPrintInfo* m_pInfo = nullptr;
    // The controls of each group, enabled together.
    std::array<std::vector<QWidget*>, 2> m_groupes;
    std::vector<QWidget*> m_choixTableau;
    // The margins and cell texts while the dialog runs.
    std::array<double, 4> m_Marges{};
    std::array<std::string, 6> m_Textes;
};

class CIhmDlgPrintEnTete : public QDialog {
    Q_OBJECT
public:
    explicit CIhmDlgPrintEnTete(QWidget* parent = nullptr);
    // The six cells: header left, centre, right, then footer; the caller
    // copies them in before the run and back after OK.
    std::array<std::string, 6> m_Textes;
    int exec() override;
    void accept() override;

    std::array<QPlainTextEdit*, 6> m_pCellules{};
    QRadioButton* m_pTexte = nullptr;
    QRadioButton* m_pLogo = nullptr;
    // Page number, page count, date, time, document name; insert and
    // remove image.
    std::array<QPushButton*, 5> m_pChamps{};
    QPushButton* m_pInsererImage = nullptr;
    QPushButton* m_pRetirerImage = nullptr;
    // The current cell, -1 none.
    int m_nCellule = -1;

    // A cell becomes the current one.
    void ChoisirCellule(int cellule);
    void OnTexte();
    void OnLogo();
    // A logo file chosen for the current cell.
    void PlacerImage(const std::string& chemin);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void Boutons(bool logo);
    void InsererChamp(uint32_t texte);
};
