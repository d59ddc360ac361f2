#pragma once
// The dialogs around a program that meets the module: the business-function
// version differences before a write, the choice of how to rebuild a program
// read from the module, and the list of blocks that a load deletes.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// A path shortened to a limit for a message: the file name alone when even
// the root and the name do not fit, else root + "\..." (with the path's own
// separator) + the longest tail, from a separator, that fits.
std::string RaccourcirChemin(const std::string& chemin, size_t limite);

// The business functions whose version in the module differs from the
// workshop's. The record: byte 0 the number of entries, then 6-byte entries
// from byte 2 {16-bit function number, first slot, version, release, slots}.
// Yes asks 37209 and accepts only on a second Yes.
class CIhmDlgDiffVersion : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 368, IDC_LISTE = 8247, IDC_TEXTE1 = 8248, IDC_TEXTE2 = 8249 };
    // The workshop's name and version text of a business function; false
    // when the workshop has none of that number.
    using Recherche = std::function<bool(uint16_t numero, std::string& nom, std::string& version)>;
    CIhmDlgDiffVersion(const uint8_t* enregistrement, Recherche recherche, QWidget* parent = nullptr);

    QTreeWidget* GetListe() const { return m_pListe; }
    void accept() override;

private:
    QTreeWidget* m_pListe = nullptr;
};

// How to rebuild a program read from the module: automatically, or from a
// project file the user names.
class CIhmDlgContructionProg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 320, IDC_MESSAGE = 36113, IDC_AUTOMATIQUE = 36114, IDC_FICHIER = 36115, IDC_CHEMIN = 1127 };
    enum : int { kAutomatique = 0, kFichier = 1 };
    // chemin: the project file expected, empty when none was found.
    explicit CIhmDlgContructionProg(const std::string& chemin, QWidget* parent = nullptr);

    int GetChoix() const;
    void SetChoix(int choix);
    // The path typed (cp1252).
    std::string GetChemin() const;
    QString GetMessage() const;
    QLineEdit* GetChampChemin() const { return m_pChemin; }

private:
    void Activer();

    QLabel* m_pMessage = nullptr;
    QRadioButton* m_pAutomatique = nullptr;
    QRadioButton* m_pFichier = nullptr;
    QLineEdit* m_pChemin = nullptr;
};

// The function blocks that a load or a paste deletes: each entry is a block
// number, a line feed and a description; without the number column only the
// descriptions show.
class CIhmDlgListeFonctionSuppr : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 413, IDC_TEXTE = 1252, IDC_LISTE = 8261 };
    CIhmDlgListeFonctionSuppr(const std::vector<std::string>& entrees, bool colonneNumero = true,
                              QWidget* parent = nullptr);
    QTreeWidget* GetListe() const { return m_pListe; }

private:
    QTreeWidget* m_pListe = nullptr;
};
