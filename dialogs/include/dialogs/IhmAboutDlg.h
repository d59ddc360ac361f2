#pragma once
// The About box: the program's name and version, and the version of every
// library it loaded, of the module software and of the catalogue.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTreeWidget;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 100, IDC_TITRE_LISTE = 1033, IDC_LISTE = 1068, IDC_VERSION = 1260 };
    // The element and version rows, in the order they are gathered.
    using Lignes = std::vector<std::pair<std::string, std::string>>;
    explicit CAboutDlg(const Lignes& lignes, QWidget* parent = nullptr);

    // The rows of the running program: the business-function libraries,
    // the nine libraries, the module software, the catalogue, the program.
    static Lignes LignesProgramme();

    QTreeWidget* GetListe() const { return m_pListe; }

private:
    QTreeWidget* m_pListe;
};
