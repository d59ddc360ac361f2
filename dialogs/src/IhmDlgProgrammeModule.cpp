/*
 * Three message-like dialogs report differences between a program and a module, and a helper
 * shortens long paths for display. One lists functions whose versions differ and asks for a second
 * confirmation, one lets the user choose between automatic construction and a file, and one lists
 * deleted items. Their constructors do all the filling; the caller then runs the dialog and, for
 * the construction choice, reads it with GetChoix and GetChemin. The local helpers give the
 * widgets numeric object names and build the common lists and button rows.
 */
#include "dialogs/IhmDlgProgrammeModule.h"
#include "TextesQt.h"

#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum : uint32_t {
    IDS_FONCTION = 36097,
    IDS_DIFF_TITRE = 36225,
    IDS_VERSION_ATELIER = 36226,
    IDS_VERSION_MODULE = 36227,
    IDS_DIFF_TEXTE1 = 36228,
    IDS_DIFF_TEXTE2 = 36229,
    IDS_EFFACER_METIERS = 37209,
    IDS_OUI = 38061,
    IDS_NON = 38049,
    IDS_CHOISIR = 36113,
    IDS_AUTOMATIQUE = 36114,
    IDS_DEPUIS_FICHIER = 36115,
    IDS_CONSTRUCTION = 36116,
    IDS_FICHIER_DIFFERENT = 36117,
    IDS_FICHIER_ABSENT = 36118,
    IDS_ANNULER = 36016,
    IDS_SUPPRIMES = 36268,
    IDS_DETRUITES = 37065,
    IDS_NUMERO_BLOC = 38098,
    IDS_DESCRIPTION = 37228,
};

// Greatest length, in characters, that a path may have in the construction message before it is
// shortened.
constexpr size_t kLimiteChemin = 64;

using textesqt::Q;
using textesqt::T;

// Sets the control's number as its object name, by which findChild can retrieve it, and returns
// the widget so that the call fits inside an expression.
template <class W>
W* Nomme(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

bool Separateur(char c)
{
    return c == '\\' || c == '/';
}

// OK and Cancel (with their texts) at the foot of a dialog.
void Boutons(QDialog* dialogue, QVBoxLayout* couche, const QString& ok, const QString& annuler)
{
    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    auto* bOk = new QPushButton(ok, dialogue);
    bOk->setObjectName(QStringLiteral("1"));
    bOk->setDefault(true);
    QObject::connect(bOk, &QPushButton::clicked, dialogue, &QDialog::accept);
    ligne->addWidget(bOk);
    // An empty Cancel text means a dialog with OK alone.
    if (!annuler.isEmpty()) {
        auto* bAnnuler = new QPushButton(annuler, dialogue);
        bAnnuler->setObjectName(QStringLiteral("2"));
        QObject::connect(bAnnuler, &QPushButton::clicked, dialogue, &QDialog::reject);
        ligne->addWidget(bAnnuler);
    }
    couche->addLayout(ligne);
}

// Each column is a pair of title text id and width in pixels; the order of the pairs is the order
// of the columns.
QTreeWidget* Liste(QWidget* parent, int id, const std::vector<std::pair<uint32_t, int>>& colonnes)
{
    auto* liste = Nomme(new QTreeWidget(parent), id);
    liste->setRootIsDecorated(false);
    liste->setColumnCount(static_cast<int>(colonnes.size()));
    QStringList titres;
    for (const auto& [texte, largeur] : colonnes)
        titres << T(texte);
    liste->setHeaderLabels(titres);
    for (size_t i = 0; i < colonnes.size(); ++i)
        liste->setColumnWidth(static_cast<int>(i), colonnes[i].second);
    return liste;
}

} // namespace

// Returns the path whole if it fits, else root, separator, "..." and the longest tail that fits,
// else the bare file name. With limit 15, "C:\dir\sub\f.txt" (16 characters) becomes
// "C:\...\f.txt": the tail from "\sub" would make 16, the one from "\f.txt" makes 12.
std::string RaccourcirChemin(const std::string& chemin, size_t limite)
{
    size_t debutNom = 0;
    for (size_t i = 0; i < chemin.size(); ++i)
        if (Separateur(chemin[i]) || chemin[i] == ':')
            debutNom = i + 1;
    const std::string nom = chemin.substr(debutNom);
    if (chemin.size() <= limite)
        return chemin;
    // The file name is never cut, so the result can be longer than the limit.
    if (limite < nom.size())
        return nom;
    // The root: up to the first separator after the drive ("C:") or after
    // the server name of a path that begins with two separators.
    size_t depart = 0;
    // After "\\server" the scan stops on the separator that follows the name, so the root is the
    // server without its share.
    if (chemin.size() >= 2 && Separateur(chemin[0]) && Separateur(chemin[1])) {
        depart = 2;
        while (depart < chemin.size() && !Separateur(chemin[depart]))
            ++depart;
    } else if (chemin.size() >= 2 && chemin[1] == ':') {
        depart = 2;
    }
    // Without drive or server the root is the first folder of the path, or empty if the path
    // begins with a single separator.
    size_t finRacine = depart;
    while (finRacine < chemin.size() && !Separateur(chemin[finRacine]))
        ++finRacine;
    // No separator lies between root and name, as in "C:f.txt", so there is no middle to drop. The
    // test also guarantees that chemin[finRacine] below is a separator.
    if (finRacine >= debutNom)
        return nom;
    const std::string racine = chemin.substr(0, finRacine);
    // The 5 counts the separator and three dots after the root, plus the separator before the
    // name. For "C:" and "f.txt" the least limit is 2 + 5 + 5 = 12.
    if (limite < racine.size() + nom.size() + 5)
        return nom;
    const char sep = chemin[finRacine];
    const std::string points = std::string(1, sep) + "...";
    // The longest tail that starts at a separator and fits.
    for (size_t i = finRacine + 1; i < chemin.size(); ++i) {
        if (!Separateur(chemin[i]))
            continue;
        if (racine.size() + points.size() + chemin.size() - i <= limite)
            return racine + points + chemin.substr(i);
    }
    // Reached when the name directly follows the root, as in "C:\name.txt": no further separator
    // is left to start a tail.
    return nom;
}

// The record starts with a count byte, and its 6-byte entries begin at offset 2. No length is
// passed, so the caller must supply 2 + 6 * count bytes: 20 for three entries. A null record gives
// an empty list.
CIhmDlgDiffVersion::CIhmDlgDiffVersion(const uint8_t* enregistrement, Recherche recherche, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(T(IDS_DIFF_TITRE));
    auto* couche = new QVBoxLayout(this);
    couche->addWidget(Nomme(new QLabel(T(IDS_DIFF_TEXTE1), this), IDC_TEXTE1));
    m_pListe = Liste(this, IDC_LISTE, {{IDS_FONCTION, 104}, {IDS_VERSION_ATELIER, 140}, {IDS_VERSION_MODULE, 140}});
    m_pListe->setMinimumWidth(104 + 140 + 140 + 24);
    couche->addWidget(m_pListe);
    couche->addWidget(Nomme(new QLabel(T(IDS_DIFF_TEXTE2), this), IDC_TEXTE2));
    Boutons(this, couche, T(IDS_OUI), T(IDS_NON));
    const int n = enregistrement ? enregistrement[0] : 0;
    for (int k = 0; k < n; ++k) {
        const uint8_t* e = enregistrement + 2 + 6 * k;
        // The number is stored low byte first: bytes 42 and 1 give 42 + 256 = 298.
        const auto numero = static_cast<uint16_t>(e[0] | e[1] << 8);
        auto* ligne = new QTreeWidgetItem(m_pListe);
        std::string nom;
        std::string version;
        // The callback turns the number into a name and the workshop's version. If it is absent or
        // does not know the number, the row remains but stays blank.
        if (recherche && recherche(numero, nom, version)) {
            ligne->setText(0, Q(nom));
            ligne->setText(1, Q(version));
            ligne->setText(2, QStringLiteral("%1.%2").arg(e[3]).arg(e[4]));
        }
    }
}

void CIhmDlgDiffVersion::accept()
{
    // Yes alone is not enough: a second question must also be answered yes, otherwise the dialog
    // stays open.
    if (MessageBoxLang(IDS_EFFACER_METIERS, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        QDialog::accept();
}

CIhmDlgContructionProg::CIhmDlgContructionProg(const std::string& chemin, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(T(IDS_CONSTRUCTION));
    // The reason is built first and then set into the general message: an empty path means no
    // file, any other is quoted in shortened form.
    const std::string raison = chemin.empty()
                                   ? LoadLangString(IDS_FICHIER_ABSENT)
                                   : FormatLang(IDS_FICHIER_DIFFERENT, RaccourcirChemin(chemin, kLimiteChemin));
    auto* couche = new QVBoxLayout(this);
    m_pMessage = Nomme(new QLabel(Q(FormatLang(IDS_CHOISIR, raison)), this), IDC_MESSAGE);
    m_pMessage->setWordWrap(true);
    couche->addWidget(m_pMessage);
    m_pAutomatique = Nomme(new QRadioButton(T(IDS_AUTOMATIQUE), this), IDC_AUTOMATIQUE);
    m_pFichier = Nomme(new QRadioButton(T(IDS_DEPUIS_FICHIER), this), IDC_FICHIER);
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(m_pAutomatique, kAutomatique);
    groupe->addButton(m_pFichier, kFichier);
    couche->addWidget(m_pAutomatique);
    couche->addWidget(m_pFichier);
    // The field gets the full path, not the shortened one, since GetChemin returns its text.
    m_pChemin = Nomme(new QLineEdit(Q(chemin), this), IDC_CHEMIN);
    m_pChemin->setMinimumWidth(420);
    couche->addWidget(m_pChemin);
    Boutons(this, couche, QStringLiteral("OK"), T(IDS_ANNULER));
    m_pAutomatique->setChecked(true);
    // Connected after the first setChecked, which therefore does not reach Activer; the direct
    // call below disables the path field at the start.
    connect(groupe, &QButtonGroup::idToggled, this, [this] { Activer(); });
    Activer();
}

int CIhmDlgContructionProg::GetChoix() const
{
    return m_pFichier->isChecked() ? kFichier : kAutomatique;
}

// Any value other than kFichier selects automatic construction.
void CIhmDlgContructionProg::SetChoix(int choix)
{
    (choix == kFichier ? m_pFichier : m_pAutomatique)->setChecked(true);
}

std::string CIhmDlgContructionProg::GetChemin() const
{
    // Returns the field's text whichever radio is checked, so callers should look at GetChoix
    // first.
    return platform::Utf8ToCp1252(m_pChemin->text().toStdString());
}

QString CIhmDlgContructionProg::GetMessage() const
{
    return m_pMessage->text();
}

void CIhmDlgContructionProg::Activer()
{
    m_pChemin->setEnabled(m_pFichier->isChecked());
}

// An entry is a number and a description separated by a line feed: "12\nText" gives "12" and
// "Text". Without the number column the part before the line feed is dropped.
CIhmDlgListeFonctionSuppr::CIhmDlgListeFonctionSuppr(const std::vector<std::string>& entrees, bool colonneNumero,
                                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(T(IDS_SUPPRIMES));
    auto* couche = new QVBoxLayout(this);
    couche->addWidget(Nomme(new QLabel(T(IDS_DETRUITES), this), IDC_TEXTE));
    m_pListe = colonneNumero ? Liste(this, IDC_LISTE, {{IDS_NUMERO_BLOC, 100}, {IDS_DESCRIPTION, 450}})
                             : Liste(this, IDC_LISTE, {{IDS_DESCRIPTION, 450}});
    m_pListe->setMinimumWidth(colonneNumero ? 580 : 480);
    couche->addWidget(m_pListe);
    Boutons(this, couche, QStringLiteral("OK"), QString());
    for (const std::string& entree : entrees) {
        // Only the first line feed separates; later ones stay in the description. An entry without
        // one is all description, with an empty number.
        const size_t lf = entree.find('\n');
        const std::string numero = lf == std::string::npos ? std::string() : entree.substr(0, lf);
        const std::string description = lf == std::string::npos ? entree : entree.substr(lf + 1);
        auto* ligne = new QTreeWidgetItem(m_pListe);
        if (colonneNumero) {
            ligne->setText(0, Q(numero));
            ligne->setText(1, Q(description));
        } else {
            ligne->setText(0, Q(description));
        }
    }
}
