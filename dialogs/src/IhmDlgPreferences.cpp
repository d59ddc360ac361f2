/*
 * Edits a copy of the program's preferences: three languages, the working folder and four check
 * boxes. The constructor fills the controls from the values received, and accept reads them back
 * into m_Preferences, so a cancelled dialog leaves that copy unchanged. The language lists are
 * linked, a change in one passing to those that depend on it. Texts are held in code page 1252
 * outside the controls and converted to and from UTF-8 at their edge. Helpers find the installed
 * languages and complete a folder path.
 */
#include "dialogs/IhmDlgPreferences.h"

#include "dialogs/IhmDlgHelp.h"

#include "Language.h"
#include "frames/Menus.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : uint32_t {
    IDS_TITRE = 34177,
    IDS_LANGUE = 34178,
    IDS_DOSSIER = 34179,
    IDS_CHOISIR_DOSSIER = 34180,
    IDS_LANGUE_MODULE = 34246,
    IDS_LANGUE_SIMU = 34274,
    IDS_COULEURS = 36220,
    IDS_PAS_BIENVENUE = 36291,
    IDS_RESULTATS = 36292,
    IDS_PAUSE = 36293,
    IDS_PERIODE = 36373,
    IDS_OK = 36060,
    IDS_ANNULER = 36016,
};

template <class W>
W* Nomme(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

// Each entry carries its language number as data, because its position in the list may differ from
// that number. If the current language is absent, either the last entry or none is selected, as
// derniereParDefaut says.
QComboBox* ListeLangues(const std::vector<unsigned>& langues, unsigned courante, bool derniereParDefaut, int id)
{
    auto* liste = Nomme(new QComboBox, id);
    for (unsigned n : langues)
        liste->addItem(QString::fromStdString(platform::Cp1252ToUtf8(GetLanguageName(n))), n);
    const int index = liste->findData(courante);
    // A module language the simulator lacks leaves the last one selected.
    liste->setCurrentIndex(index >= 0 ? index : derniereParDefaut ? liste->count() - 1 : -1);
    return liste;
}

// With nothing selected the former language is kept, so an empty choice does not turn into
// language 0.
unsigned Choisie(const QComboBox* liste, unsigned avant)
{
    return liste->currentIndex() >= 0 ? liste->currentData().toUInt() : avant;
}

} // namespace

// Ends the path with a slash: "projets" becomes "projets/" and "projets/" is unchanged. An empty
// text stays empty, since adding a slash would turn it into the root folder.
std::string DossierDeTravail(const std::string& texte)
{
    if (texte.empty() || texte.back() == '/')
        return texte;
    return texte + '/';
}

// Language 0 is listed without needing a file; the others need their own, Lang_2.ini for language
// 2. The numbers come out in ascending order.
std::vector<unsigned> CIhmDlgPreferences::LanguesInstallees(const std::string& folder)
{
    std::vector<unsigned> langues;
    for (unsigned n = 0; n < kNombreLangues; ++n)
        if (n == 0 || platform::FileExists(platform::JoinPath(folder, platform::Format("Lang_%u.ini", n))))
            langues.push_back(n);
    return langues;
}

// Holds the folder picker in a replaceable function shared by all instances. The path goes in and
// out in code page 1252, and a return of false leaves it unchanged.
std::function<bool(std::string&)>& CIhmDlgPreferences::ChoisirDossier()
{
    static std::function<bool(std::string&)> choisir = [](std::string& dossier) {
        QFileDialog dialogue(ParentDialogues(), TexteLangue(IDS_DOSSIER));
        dialogue.setFileMode(QFileDialog::Directory);
        dialogue.setOption(QFileDialog::ShowDirsOnly);
        dialogue.setLabelText(QFileDialog::LookIn, TexteLangue(IDS_CHOISIR_DOSSIER));
        dialogue.setLabelText(QFileDialog::Accept, TexteLangue(IDS_OK));
        dialogue.setLabelText(QFileDialog::Reject, TexteLangue(IDS_ANNULER));
        // The folder shown, else the current one.
        const QString depart =
            dossier.empty() ? QDir::currentPath() : QString::fromStdString(platform::Cp1252ToUtf8(dossier));
        dialogue.setDirectory(depart);
        if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
            return false;
        dossier = platform::Utf8ToCp1252(dialogue.selectedFiles().first().toStdString());
        return true;
    };
    return choisir;
}

CIhmDlgPreferences::CIhmDlgPreferences(const SPreferences& preferences, const std::vector<unsigned>& langues,
    const std::vector<unsigned>& languesModule, std::function<void()> couleurs, QWidget* parent)
    : QDialog(parent), m_Preferences(preferences)
{
    setWindowTitle(TexteLangue(IDS_TITRE));
    auto* layout = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    m_pLangue = ListeLangues(langues, preferences.langue, false, IDC_LANGUE);
    // The module and simulation lists are built from the same languages, so a position means the
    // same language in both.
    m_pLangueModule = ListeLangues(languesModule, preferences.langueModule, true, IDC_LANGUE_MODULE);
    m_pLangueSimu = ListeLangues(languesModule, preferences.langueSimu, true, IDC_LANGUE_SIMU);
    grille->addWidget(new QLabel(TexteLangue(IDS_LANGUE)), 0, 0);
    grille->addWidget(m_pLangue, 0, 1, 1, 2);
    grille->addWidget(new QLabel(TexteLangue(IDS_LANGUE_MODULE)), 1, 0);
    grille->addWidget(m_pLangueModule, 1, 1, 1, 2);
    grille->addWidget(new QLabel(TexteLangue(IDS_LANGUE_SIMU)), 2, 0);
    grille->addWidget(m_pLangueSimu, 2, 1, 1, 2);
    grille->addWidget(new QLabel(TexteLangue(IDS_DOSSIER)), 3, 0);
    m_pDossier = Nomme(new QLineEdit(QString::fromStdString(platform::Cp1252ToUtf8(preferences.dossier))), IDC_DOSSIER);
    m_pDossier->setMinimumWidth(320);
    grille->addWidget(m_pDossier, 3, 1);
    m_pParcourir = Nomme(new QPushButton(QStringLiteral("...")), IDC_PARCOURIR);
    grille->addWidget(m_pParcourir, 3, 2);
    layout->addLayout(grille);

    // Adds the box to the layout at once, so the order of the calls below is the order on screen.
    // The layout gives the box its parent.
    const auto caseACocher = [layout](uint32_t texte, bool coche, int id) {
        auto* boite = Nomme(new QCheckBox(TexteLangue(texte)), id);
        boite->setChecked(coche);
        layout->addWidget(boite);
        return boite;
    };
    m_pPasBienvenue = caseACocher(IDS_PAS_BIENVENUE, preferences.pasBienvenue, IDC_PAS_BIENVENUE);
    m_pResultats = caseACocher(IDS_RESULTATS, preferences.resultats, IDC_RESULTATS);
    m_pPause = caseACocher(IDS_PAUSE, preferences.pause, IDC_PAUSE);
    m_pPeriode = caseACocher(IDS_PERIODE, preferences.periode, IDC_PERIODE);

    auto* boutons = new QHBoxLayout;
    m_pCouleurs = Nomme(new QPushButton(TexteLangue(IDS_COULEURS)), IDC_COULEURS);
    auto* ok = new QPushButton(TexteLangue(IDS_OK));
    auto* annuler = new QPushButton(TexteLangue(IDS_ANNULER));
    ok->setDefault(true);
    boutons->addWidget(m_pCouleurs);
    boutons->addStretch();
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    layout->addLayout(boutons);

    // The module and simulation languages follow the interface's choice,
    // and the simulation language the module's.
    connect(m_pLangue, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_pLangueModule->setCurrentIndex(index < m_pLangueModule->count() ? index : -1);
        m_pLangueSimu->setCurrentIndex(index < m_pLangueSimu->count() ? index : -1);
    });
    connect(m_pLangueModule, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_pLangueSimu->setCurrentIndex(index); });
    connect(m_pParcourir, &QPushButton::clicked, this, &CIhmDlgPreferences::Parcourir);
    // The callback is moved into the handler, which lives as long as the connection. An empty one
    // makes the button do nothing.
    connect(m_pCouleurs, &QPushButton::clicked, this, [couleurs = std::move(couleurs)] {
        if (couleurs)
            couleurs();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from the text now in the field, even if it has not been accepted yet, and changes the
// field only when a folder is chosen.
void CIhmDlgPreferences::Parcourir()
{
    std::string dossier = platform::Utf8ToCp1252(m_pDossier->text().toStdString());
    if (ChoisirDossier() && ChoisirDossier()(dossier))
        m_pDossier->setText(QString::fromStdString(platform::Cp1252ToUtf8(dossier)));
}

// The one place where the controls are copied into m_Preferences; it must finish before
// QDialog::accept closes the dialog. The folder is stored as typed, without the final slash that
// DossierDeTravail adds.
void CIhmDlgPreferences::accept()
{
    m_Preferences.langue = Choisie(m_pLangue, m_Preferences.langue);
    m_Preferences.langueModule = Choisie(m_pLangueModule, m_Preferences.langueModule);
    m_Preferences.langueSimu = Choisie(m_pLangueSimu, m_Preferences.langueSimu);
    m_Preferences.dossier = platform::Utf8ToCp1252(m_pDossier->text().toStdString());
    m_Preferences.pasBienvenue = m_pPasBienvenue->isChecked();
    m_Preferences.resultats = m_pResultats->isChecked();
    m_Preferences.pause = m_pPause->isChecked();
    m_Preferences.periode = m_pPeriode->isChecked();
    QDialog::accept();
}
