// The small dialogs: module or extension choice, welcome, colours and the
// two forcing values.
#include "dialogs/IhmDlgHelp.h"
#include "TextesQt.h"
#include "TransfertInterne.h"

#include "Settings.h"
#include "docs/NouveauProjet.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "views/BaseView.h"

#include "controls/IhmCtrlList.h"
#include "controls/IhmCtrlNombreAccelere.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

enum : uint32_t {
    IDS_ANNULER = 36016,
    IDS_OK = 36060,
    IDS_CHOIX_MODULE = 36135,
    IDS_CHOIX_EXTENSION = 36136,
    IDS_MODIFIER_MODE = 36238,
    IDS_REFERENCE = 38084,
    IDS_TYPE = 38195,
    IDS_ENTREES_TOR = 38085,
    IDS_SORTIES_TOR = 38086,
    IDS_NOM_FICHIER = 36352,
    IDS_CHEMIN = 38057,
};

using textesqt::Q;
using textesqt::T;

// Names the widget with its control number in decimal, so 8354 becomes "8354", and returns it with
// its own type so that creating, naming and storing fit in one expression.
template <class W>
W* Nomme(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

// Reads a colour whose red is in the low byte, then green, then blue: 0x9C6531 gives red 0x31 =
// 49, green 0x65 = 101 and blue 0x9C = 156. Bits 24 to 31 are ignored.
QColor VersQColor(uint32_t couleur)
{
    return QColor(couleur & 0xFF, (couleur >> 8) & 0xFF, (couleur >> 16) & 0xFF);
}

// Inverse of VersQColor. The alpha of the QColor is dropped, so the top byte of the result is
// zero.
uint32_t DeQColor(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8)
        | (static_cast<uint32_t>(c.blue()) << 16);
}

} // namespace

// ---------------------------------------------------------------------------
// Module or extension choice

CIhmDlgListContExt::CIhmDlgListContExt(uint32_t typeVoulu, const std::vector<CDevBase*>& objets, const CDevQ2* module,
                                       const std::string& titre, QWidget* parent)
    : CIhmDlgHelp(IDD, parent), m_nTypeVoulu(typeVoulu), m_pModule(module)
{
    // Kinds 2 and 3 ask for extensions; other values list the base modules. The candidates keep
    // their order, and the dialog stores pointers to them without taking ownership.
    const bool extension = typeVoulu == 2 || typeVoulu == 3;
    for (CDevBase* objet : objets) {
        if (!objet)
            continue;
        if (extension) {
            auto* x = dynamic_cast<CDevExtension*>(objet);
            // An extension must be of the wanted type and, when a module is given, be compatible
            // with it. A null module skips the compatibility test, as when the catalogue chooser
            // opens the dialog.
            if (x && x->GetTypeCatalogue() == CDevExtension::TypeToNumExtension(typeVoulu)
                && (!module || module->IsExtensionCompatible(*x)))
                m_Objets.push_back(objet);
        } else if (dynamic_cast<CDevQ2*>(objet)) {
            m_Objets.push_back(objet);
        }
    }
    // Must be set before Construire, which reads it to show or hide the operating mode line.
    m_bAvecMode = !extension;
    Construire(titre);
}

CIhmDlgListContExt::CIhmDlgListContExt(int32_t groupe, const CDevQ2* module, QWidget* parent)
    : CIhmDlgHelp(IDD, parent), m_pModule(module)
{
    // An unknown group leaves the list empty, and a member name that matches no base module is
    // skipped. In both cases exec copes with an empty list by not opening.
    if (const CDevGroupe* g = DevCatalogue().FindGroupe(groupe))
        for (const std::string& nom : g->m_Membres)
            if (CDevBase* objet = DevCatalogue().FindObjetByNom(nom, OBJ_DEV_Q2))
                m_Objets.push_back(objet);
    Construire({});
}

// Builds the controls, connects them, then fills the list and selects a row. The connections come
// before the selection because it is the selection signal that runs Selection and so sets
// m_pSelection and the mode text.
void CIhmDlgListContExt::Construire(const std::string& titre)
{
    const bool extension = m_nTypeVoulu == 2 || m_nTypeVoulu == 3;
    setWindowTitle(!titre.empty() ? Q(titre) : T(extension ? IDS_CHOIX_EXTENSION : IDS_CHOIX_MODULE));
    auto* layout = new QVBoxLayout(this);
    m_pListe = Nomme(new CIhmCtrlList(this), IDC_LISTE);
    m_pListe->setColumnCount(4);
    m_pListe->setHeaderLabels({T(IDS_REFERENCE), T(IDS_TYPE), T(IDS_ENTREES_TOR), T(IDS_SORTIES_TOR)});
    const int largeurs[] = {130, 80, 160, 150};
    for (int i = 0; i < 4; ++i)
        m_pListe->setColumnWidth(i, largeurs[i]);
    m_pListe->setRootIsDecorated(false);
    m_pListe->setAllColumnsShowFocus(true);
    m_pListe->SetGridLines(true);
    // Leaves room for column titles on two lines, plus a small margin.
    m_pListe->header()->setMinimumHeight(2 * m_pListe->fontMetrics().height() + 6);
    layout->addWidget(m_pListe, 1);
    auto* ligneMode = new QHBoxLayout;
    m_pMode = Nomme(new QLabel(this), IDC_MODE);
    m_pModifier = Nomme(new QPushButton(T(IDS_MODIFIER_MODE), this), IDC_MODIFIER);
    ligneMode->addWidget(m_pMode, 1);
    ligneMode->addWidget(m_pModifier);
    layout->addLayout(ligneMode);
    m_pMode->setVisible(m_bAvecMode);
    m_pModifier->setVisible(m_bAvecMode);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    auto* ok = new QPushButton(T(IDS_OK), this);
    m_pAnnuler = new QPushButton(T(IDS_ANNULER), this);
    SurveillerAnnuler(m_pAnnuler);
    boutons->addWidget(ok);
    boutons->addWidget(m_pAnnuler);
    boutons->addWidget(BoutonAide(this));
    layout->addLayout(boutons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pListe, &QTreeWidget::itemSelectionChanged, this, [this] { Selection(); });
    connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // The next operating mode of the module, in the order of its list.
    connect(m_pModifier, &QPushButton::clicked, this, [this] {
        // Wraps round at the end of the list: with modes 1, 4 and 7 and mode 4 current, i is 1 and
        // the next is 7; from 7, i is 2 and (2 + 1) % 3 = 0 gives 1. The test on the size also
        // keeps the modulo away from an empty list. The new mode stays in the dialog until accept.
        auto* module = dynamic_cast<CDevQ2*>(m_pSelection);
        if (!module || module->GetModesFonc().size() < 2)
            return;
        const auto& modes = module->GetModesFonc();
        size_t i = 0;
        while (i < modes.size() && modes[i]->m_nNumero != m_nMode)
            ++i;
        m_nMode = modes[(i + 1) % modes.size()]->m_nNumero;
        m_pMode->setText(TexteMode());
    });

    // The row to preselect is the first whose label equals that of the module passed in; comparing
    // labels rather than pointers lets a separate copy of the module match its catalogue entry.
    QTreeWidgetItem* courant = nullptr;
    for (CDevBase* objet : m_Objets) {
        Ligne(objet);
        // Ligne appends its row at the end, so the row just added is the last one.
        if (m_pModule && !courant && objet->GetLibelle() == m_pModule->GetLibelle())
            courant = m_pListe->topLevelItem(m_pListe->topLevelItemCount() - 1);
    }
    // Has to precede setCurrentItem: Selection keeps m_nMode if the selected module offers it, so
    // the present mode of the module survives the opening of the dialog.
    if (m_pModule)
        m_nMode = m_pModule->GetModeFonc();
    // Without a match the first row is taken; on an empty list this is null and nothing is
    // selected.
    if (!courant)
        courant = m_pListe->topLevelItem(0);
    if (courant)
        m_pListe->setCurrentItem(courant);
    resize(600, 360);
}

void CIhmDlgListContExt::Ligne(CDevBase* objet)
{
    auto* item = new QTreeWidgetItem(m_pListe);
    item->setText(0, Q(objet->GetLibelle()));
    item->setText(1, Q(objet->GetNom()));
    item->setText(2, Q(objet->GetTexteES(true)));
    item->setText(3, Q(objet->GetTexteES(false)));
    // The pointer goes through void*, so it must be stored as CDevBase* and cast back to exactly
    // that type, as Selection does. Storing a derived pointer here could give a wrong address on
    // the way back.
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(objet));
}

// Empty for an extension, for no selection and for a mode the module lacks. The text in the
// current language is preferred, and the mode's own text serves when that one is empty.
QString CIhmDlgListContExt::TexteMode() const
{
    const auto* module = dynamic_cast<const CDevQ2*>(m_pSelection);
    const CDevModeFonc* mode = module ? module->FindModeFonc(m_nMode) : nullptr;
    if (!mode)
        return {};
    return Q(!mode->m_TexteLangue.m_Texte.empty() ? mode->m_TexteLangue.m_Texte : mode->m_Texte);
}

// Runs at each change of selection and keeps m_pSelection, the mode and its text in step. m_nMode
// is shared by all the rows: going from one module to another keeps the number if the new module
// has it.
void CIhmDlgListContExt::Selection()
{
    const QList<QTreeWidgetItem*> selection = m_pListe->selectedItems();
    m_pSelection = selection.isEmpty() ? nullptr
                                       : static_cast<CDevBase*>(selection.front()->data(0, Qt::UserRole).value<void*>());
    if (auto* module = dynamic_cast<CDevQ2*>(m_pSelection)) {
        // The mode chosen stays when the module offers it.
        if (!module->FindModeFonc(m_nMode))
            m_nMode = module->GetModesFonc().empty() ? 0 : module->GetModesFonc().front()->m_nNumero;
        // Same limit as in the button's handler: with fewer than two modes there is nothing to
        // step through.
        m_pModifier->setEnabled(module->GetModesFonc().size() > 1);
    }
    m_pMode->setText(TexteMode());
}

void CIhmDlgListContExt::SetSansAnnuler(bool sansAnnuler)
{
    m_pAnnuler->setVisible(!sansAnnuler);
    m_pAnnuler->setEnabled(!sansAnnuler);
}

bool CIhmDlgListContExt::IsVide() const
{
    return m_Objets.empty();
}

// An empty list is answered as a cancelled dialog, without showing a window, so callers need no
// test of their own.
int CIhmDlgListContExt::exec()
{
    if (IsVide())
        return QDialog::Rejected;
    return QDialog::exec();
}

// Reached from OK and from a double-click on a row. The mode is written into the listed module
// itself, not into a copy, and not before this point, so cancelling leaves the module's mode as it
// was. With no row selected the choice is null.
void CIhmDlgListContExt::accept()
{
    m_pChoix = m_pSelection;
    if (auto* module = dynamic_cast<CDevQ2*>(m_pChoix); module && m_bAvecMode)
        module->SetModeFonc(m_nMode);
    QDialog::accept();
}

// ---------------------------------------------------------------------------
// Welcome

CIhmDlgDebutant::CIhmDlgDebutant(std::vector<std::string> recents, QWidget* parent)
    : QDialog(parent), m_Recents(std::move(recents))
{
    setWindowTitle(T(36280));
    setAutoFillBackground(true);
    // The palette is set on the dialog before its children are created and they inherit it, which
    // gives white label text on the blue background.
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(49, 101, 156));
    fond.setColor(QPalette::WindowText, Qt::white);
    setPalette(fond);
    auto* layout = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    // Each button with its picture of the picture store, its text and its
    // label control.
    struct SBouton {
        uint32_t id;
        uint32_t image;
        uint32_t texte;
        int label;
    };
    // The order of the entries is the order of the rows. 8343 and 8344 are numbers of this dialog
    // that Envoyer turns into frame commands; the others, apart from ID_RECENTS, are sent as they
    // are.
    const SBouton boutons[] = {
        {ID_NOUVEAU, 760, 36281, 8354},
        {ID_OUVRIR, 836, 36282, 8346},
        {ID_RECENTS, 761, 36283, 8347},
        {8343, 756, 36284, 8349},
        {8344, 837, 36285, 8350},
        {ID_QUITTER, 758, 35003, 8351},
    };
    int ligne = 0;
    for (const SBouton& b : boutons) {
        auto* bouton = Nomme(new QPushButton(this), static_cast<int>(b.id));
        // A picture that cannot be loaded leaves the button without an icon but still working,
        // with its text in the label beside it.
        if (const GfxImage image = LoadBitmapResource(b.image))
            bouton->setIcon(QPixmap::fromImage(*image));
        bouton->setIconSize(QSize(32, 32));
        bouton->setFixedSize(44, 44);
        QString texte = T(b.texte);
        // A label with no buddy would show the mnemonic mark as a plain character, so it is
        // removed.
        auto* label = Nomme(new QLabel(texte.remove('&'), this), b.label);
        grille->addWidget(bouton, ligne, 0);
        grille->addWidget(label, ligne, 1);
        // Both the button and its label go into m_Boutons, which AfficherRecents hides and shows
        // as one page.
        m_Boutons.push_back(bouton);
        m_Boutons.push_back(label);
        m_ParId[b.id] = bouton;
        ++ligne;
        // The number is copied because b refers to an array local to the constructor, while the
        // handler runs long after it has returned.
        const uint32_t id = b.id;
        connect(bouton, &QPushButton::clicked, this, [this, id] {
            if (id == ID_RECENTS)
                AfficherRecents(true);
            else
                Envoyer(id);
        });
    }
    layout->addLayout(grille);
    m_pRecents = Nomme(new CIhmCtrlList(this), IDC_RECENTS);
    m_pRecents->setColumnCount(2);
    m_pRecents->setHeaderLabels({T(IDS_NOM_FICHIER), T(IDS_CHEMIN)});
    m_pRecents->setColumnWidth(0, 119);
    m_pRecents->setColumnWidth(1, 200);
    m_pRecents->setRootIsDecorated(false);
    for (const std::string& chemin : m_Recents) {
        // Column 0 shows what follows the last slash, "projets/essai" giving "essai", and a path
        // without a slash is shown whole. Column 1 keeps the full path, which the OK handler reads
        // back.
        const size_t barre = chemin.find_last_of('/');
        auto* item = new QTreeWidgetItem(m_pRecents);
        item->setText(0, QString::fromStdString(barre == std::string::npos ? chemin : chemin.substr(barre + 1)));
        item->setText(1, QString::fromStdString(chemin));
    }
    layout->addWidget(m_pRecents);
    m_pPlusAfficher = Nomme(new QCheckBox(T(36286), this), IDC_PLUS_AFFICHER);
    layout->addWidget(m_pPlusAfficher);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    m_pOk = new QPushButton(T(IDS_OK), this);
    m_pAnnuler = new QPushButton(T(IDS_ANNULER), this);
    bas->addWidget(m_pOk);
    bas->addWidget(m_pAnnuler);
    layout->addLayout(bas);
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        const QList<QTreeWidgetItem*> selection = m_pRecents->selectedItems();
        // With no row selected OK does nothing and the dialog stays open.
        if (selection.isEmpty())
            return;
        m_Fichier = selection.front()->text(1).toStdString();
        accept();
    });
    // Cancel goes back to the buttons rather than closing the dialog.
    connect(m_pAnnuler, &QPushButton::clicked, this, [this] { AfficherRecents(false); });
    // A double-click goes through the OK button, so both ways of choosing a file share one
    // handler.
    connect(m_pRecents, &QTreeWidget::itemDoubleClicked, m_pOk, &QPushButton::click);
    // Comes last because it hides controls that must already exist. The dialog opens on the page
    // of buttons.
    AfficherRecents(false);
}

// Looks up one of the six buttons by its number; an unknown number gives null.
QPushButton* CIhmDlgDebutant::GetBouton(uint32_t id) const
{
    const auto it = m_ParId.find(id);
    return it == m_ParId.end() ? nullptr : it->second;
}

// Switches between two pages held in one layout: the buttons with their labels, or the list with
// OK and Cancel.
void CIhmDlgDebutant::AfficherRecents(bool recents)
{
    // The buttons come back at the size they had: the list may have made
    // the dialog taller, which would leave empty bands around them.
    if (recents && isVisible() && !m_pRecents->isVisible())
        m_TailleBoutons = size();
    for (QWidget* w : m_Boutons)
        w->setVisible(!recents);
    m_pRecents->setVisible(recents);
    m_pOk->setVisible(recents);
    m_pAnnuler->setVisible(recents);
    // Selecting the first file lets OK work at once.
    if (recents && m_pRecents->topLevelItemCount() > 0)
        m_pRecents->setCurrentItem(m_pRecents->topLevelItem(0));
    if (!recents && m_TailleBoutons.isValid()) {
        // The layout is recomputed first: the minimum size needed by the list would otherwise
        // still hold and could stop the dialog from shrinking back.
        layout()->activate();
        resize(m_TailleBoutons);
    }
}

// The box says not to show the dialog again, hence the negation.
bool CIhmDlgDebutant::GetAfficher() const
{
    return !m_pPlusAfficher->isChecked();
}

// Records the commands to run and closes the dialog. Their order counts: 8344 reads the module
// first and then goes to supervision, and the caller runs them in sequence.
void CIhmDlgDebutant::Envoyer(uint32_t id)
{
    // The dialog closes first: the commands then run on the main frame
    // alone (New opens the module choice, Quit ends the program).
    if (id == 8343)
        m_Suite = {ID_LIRE_MODULE};
    else if (id == 8344)
        m_Suite = {ID_LIRE_MODULE, ID_SUPERVISION};
    else
        m_Suite = {id};
    accept();
}

// ---------------------------------------------------------------------------
// Colours

CIhmDlgCouleurLien::CIhmDlgCouleurLien(bool defauts, bool ladder, const std::array<uint32_t, kNbCouleurs>& couleurs,
                                       const std::array<uint32_t, kNbCouleurs>& couleursDefaut, QWidget* parent)
    : QDialog(parent), m_bLadder(ladder), m_Couleurs(couleurs), m_Defauts(couleursDefaut)
{
    setWindowTitle(T(34322));
    auto* layout = new QVBoxLayout(this);
    // Indexed by colour number, like m_Couleurs, m_Pastilles, kPastilles and kBoutons; a change of
    // order must be made in all of them.
    const uint32_t textes[kNbCouleurs] = {36012, 36013, 36014, 36214, 36215, 36216, 36217, 36218};
    struct SGroupe {
        uint32_t titre;
        int id;
        int premier;
        int nombre;
    };
    // Title, control number, first colour and number of colours. The groups cover 0 to 2, 3 and 4,
    // 5, then 6 and 7 without gap or overlap, so every swatch is created before Peindre uses it.
    // In the last group, k = 1 gives colour 6 + 1 = 7.
    const SGroupe groupes[] = {{36210, 1263, 0, 3}, {ladder ? 36241u : 36212u, 1265, 3, 2}, {36211, 1264, 5, 1},
                               {36213, 1266, 6, 2}};
    for (const SGroupe& g : groupes) {
        auto* boite = Nomme(new QGroupBox(T(g.titre), this), g.id);
        auto* grille = new QGridLayout(boite);
        for (int k = 0; k < g.nombre; ++k) {
            const int i = g.premier + k;
            QString texte = T(textes[i]);
            grille->addWidget(new QLabel(texte.remove('&'), boite), k, 0);
            m_Pastilles[static_cast<size_t>(i)] = Nomme(new QLabel(boite), kPastilles[i]);
            m_Pastilles[static_cast<size_t>(i)]->setFixedSize(40, 18);
            m_Pastilles[static_cast<size_t>(i)]->setAutoFillBackground(true);
            grille->addWidget(m_Pastilles[static_cast<size_t>(i)], k, 1);
            auto* modifier = Nomme(new QPushButton(T(36015), boite), kBoutons[i]);
            grille->addWidget(modifier, k, 2);
            // The picker works on a local copy, so a cancelled choice changes neither the colour
            // nor the OK button. Capturing i by value ties each button to its own colour.
            connect(modifier, &QPushButton::clicked, this, [this, i] {
                uint32_t couleur = m_Couleurs[static_cast<size_t>(i)];
                if (ChoisirCouleur() && ChoisirCouleur()(couleur))
                    SetCouleur(i, couleur);
            });
        }
        // A ladder program has no NUMBER nor state-token pins.
        if (ladder && g.id == 1265)
            boite->setEnabled(false);
        layout->addWidget(boite);
    }
    auto* boutons = new QHBoxLayout;
    auto* retablir = Nomme(new QPushButton(T(36221), this), IDC_RETABLIR);
    // Restoring the defaults has no use when it is the defaults themselves that are being edited.
    retablir->setVisible(!defauts);
    m_pOk = new QPushButton(T(defauts ? 36219 : 38127), this);
    auto* annuler = new QPushButton(T(IDS_ANNULER), this);
    boutons->addWidget(retablir);
    boutons->addStretch();
    boutons->addWidget(m_pOk);
    boutons->addWidget(annuler);
    layout->addLayout(boutons);
    // OK stays disabled until SetCouleur or Retablir has run.
    m_pOk->setEnabled(false);
    connect(retablir, &QPushButton::clicked, this, [this] { Retablir(); });
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    Peindre();
}

// Returns a reference to the one picker shared by all instances, so that another function can be
// put in its place. The contract is to return true with the colour replaced, or false with it left
// alone.
std::function<bool(uint32_t&)>& CIhmDlgCouleurLien::ChoisirCouleur()
{
    static std::function<bool(uint32_t&)> choisir = [](uint32_t& couleur) {
        const QColor choisie = QColorDialog::getColor(VersQColor(couleur), ParentDialogues());
        // QColorDialog reports a cancel as an invalid colour.
        if (!choisie.isValid())
            return false;
        couleur = DeQColor(choisie);
        return true;
    };
    return choisir;
}

// A number out of range is ignored, and so are colours 3 and 4 in ladder, whose group is disabled.
void CIhmDlgCouleurLien::SetCouleur(int i, uint32_t couleur)
{
    if (i < 0 || i >= kNbCouleurs || (m_bLadder && (i == 3 || i == 4)))
        return;
    m_Couleurs[static_cast<size_t>(i)] = couleur;
    m_pOk->setEnabled(true);
    Peindre();
}

// In ladder, colours 3 and 4 keep the values received instead of going back to the defaults. OK is
// enabled even if nothing differs in the end; Couleurs compares the arrays afterwards.
void CIhmDlgCouleurLien::Retablir()
{
    for (int i = 0; i < kNbCouleurs; ++i)
        if (!m_bLadder || (i != 3 && i != 4))
            m_Couleurs[static_cast<size_t>(i)] = m_Defauts[static_cast<size_t>(i)];
    m_pOk->setEnabled(true);
    Peindre();
}

void CIhmDlgCouleurLien::Peindre()
{
    for (int i = 0; i < kNbCouleurs; ++i) {
        QLabel* pastille = m_Pastilles[static_cast<size_t>(i)];
        QPalette p = pastille->palette();
        // In ladder the swatches of colours 3 and 4 take the button colour of the dialog, to look
        // inactive, while m_Couleurs keeps their real values.
        const bool grise = m_bLadder && (i == 3 || i == 4);
        p.setColor(QPalette::Window, grise ? palette().color(QPalette::Button)
                                           : VersQColor(m_Couleurs[static_cast<size_t>(i)]));
        pastille->setPalette(p);
    }
}

// ---------------------------------------------------------------------------
// Forcing values

CIhmDlgForcageAnal::CIhmDlgForcageAnal(int16_t minimum, int16_t maximum, QWidget* parent)
    : QDialog(parent), m_nMin(minimum), m_nMax(maximum)
{
    setWindowTitle(T(36034));
    auto* layout = new QVBoxLayout(this);
    auto* valeur = Nomme(new CIhmCtrlNombreAccelere(this), IDC_VALEUR);
    valeur->setRange(minimum, maximum);
    // The minimum is the starting value unless the caller sets another with SetValeur.
    valeur->setValue(minimum);
    // Held, an arrow steps by 1, by 10 after a second, by 100 after three
    // and by 1000 after five.
    valeur->SetAccelerations({{0, 1}, {1000, 10}, {3000, 100}, {5000, 1000}});
    m_pValeur = valeur;
    layout->addWidget(m_pValeur);
    auto* boutons = new QHBoxLayout;
    auto* ok = new QPushButton(T(IDS_OK), this);
    auto* annuler = new QPushButton(T(IDS_ANNULER), this);
    boutons->addStretch();
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    layout->addLayout(boutons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    if (DernierePosition().isValid())
        setGeometry(DernierePosition());
}

void CIhmDlgForcageAnal::SetValeur(int16_t valeur)
{
    m_pValeur->setValue(valeur);
}

// The cast loses nothing, since the control's range was set from two int16_t bounds.
int16_t CIhmDlgForcageAnal::GetValeur() const
{
    return static_cast<int16_t>(m_pValeur->value());
}

// Shared by the two forcing dialogs, each reopening where the last one closed. A default QRect is
// invalid, which tells the constructors that no position has been saved yet.
QRect& CIhmDlgForcageAnal::DernierePosition()
{
    static QRect position;
    return position;
}

// Accept and reject both end here, so the position is saved however the dialog is closed. It is
// read before QDialog::done hides the window.
void CIhmDlgForcageAnal::done(int r)
{
    DernierePosition() = geometry();
    QDialog::done(r);
}

CIhmDlgForcagePermanent::CIhmDlgForcagePermanent(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(T(36109));
    auto* layout = new QVBoxLayout(this);
    m_pRadios = new QButtonGroup(this);
    auto* off = new QRadioButton(T(36111), this);
    auto* on = new QRadioButton(T(36110), this);
    // The button numbers are the values themselves, 0 for OFF and 1 for ON, and done relies on
    // them. Neither is checked at the start.
    m_pRadios->addButton(off, 0);
    m_pRadios->addButton(on, 1);
    layout->addWidget(off);
    layout->addWidget(on);
    auto* boutons = new QHBoxLayout;
    auto* ok = new QPushButton(T(IDS_OK), this);
    auto* annuler = new QPushButton(T(IDS_ANNULER), this);
    boutons->addStretch();
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    layout->addLayout(boutons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    if (CIhmDlgForcageAnal::DernierePosition().isValid())
        setGeometry(CIhmDlgForcageAnal::DernierePosition());
}

void CIhmDlgForcagePermanent::done(int r)
{
    // Any choice but OFF, none included, forces ON.
    if (r == QDialog::Accepted)
        m_nChoix = m_pRadios->checkedId() == 0 ? 0 : 1;
    CIhmDlgForcageAnal::DernierePosition() = geometry();
    QDialog::done(r);
}

// ---------------------------------------------------------------------------
// Where the program opens them

namespace {

enum : uint32_t { IDS_UNDO_COULEURS = 39029 };
// The editing sheet's colour among the dialog's colours; the supervision
// sheet's follows it.
constexpr size_t kCouleurEdition = 6;

// The module or extension choice of the catalogue: a base module (kind
// OBJ_DEV_Q2) or an extension of the component's type (2 or 3).
CDevBase* ChoisirDevice(const std::string& titre, const std::vector<CDevBase*>& candidats, uint32_t kind,
                        int composant)
{
    // Type 0 makes the dialog list base modules. For an extension the component's type passes
    // straight through, 2 or 3, and also picks the default title.
    const uint32_t type = kind == OBJ_DEV_Q2 ? 0 : static_cast<uint32_t>(composant);
    CIhmDlgListContExt dialogue(type, candidats, nullptr, titre, ParentDialogues());
    // Covers both a cancel and a list with no suitable candidate, for which exec does not open.
    if (dialogue.exec() != QDialog::Accepted)
        return nullptr;
    return dialogue.GetChoix();
}

// The document's view of a kind, whose sheet colour the colour dialog
// sets; null when the document has none.
CIhmBaseView* VueCouleur(CIhmProjetDoc& document, uint32_t kind)
{
    return dynamic_cast<CIhmBaseView*>(document.GetLiveObjet(kind));
}

// Edits the link colours of the document and the sheet colours of its views in one dialog. Returns
// true only if something was changed.
bool Couleurs(CIhmProjetDoc& document)
{
    std::array<uint32_t, CIhmDlgCouleurLien::kNbCouleurs> defauts{};
    std::copy(AppSettings().m_CouleursLiens.begin(), AppSettings().m_CouleursLiens.end(), defauts.begin());
    // Starting from the defaults gives a value to any entry that neither the document nor a view
    // fills in below.
    std::array<uint32_t, CIhmDlgCouleurLien::kNbCouleurs> couleurs = defauts;
    std::copy(document.GetCouleursLiens().begin(), document.GetCouleursLiens().end(), couleurs.begin());
    // The sheets' colours: the editing view's (FBD or ladder) and the
    // supervision view's.
    const bool ladder = document.GetLangage() == FCT_LANGAGE_LADDER;
    CIhmBaseView* vues[] = {VueCouleur(document, ladder ? GFX_VUE_LD_EDITION : GFX_VUE_EDITION),
        VueCouleur(document, GFX_VUE_SUPERVISION)};
    // View k supplies colour 6 + k: 6 for the editing sheet, 7 for the supervision sheet. A
    // missing view leaves the entry as it is.
    for (size_t k = 0; k < 2; ++k)
        if (vues[k])
            couleurs[kCouleurEdition + k] = vues[k]->GetGrilleFeuille().GetCouleur();
    CIhmDlgCouleurLien dialogue(false, ladder, couleurs, defauts, ParentDialogues());
    // Nothing changes, and nothing is to be saved, unless a colour does.
    if (dialogue.exec() != QDialog::Accepted || dialogue.GetCouleurs() == couleurs)
        return false;
    // Must come before the copies below, while the document still holds the old colours.
    document.SaveUndo(IDS_UNDO_COULEURS, false);
    // The count is the size of the document's own array, so the copy cannot run past its end. The
    // sheet colours are written to the views instead.
    std::copy_n(dialogue.GetCouleurs().begin(), document.GetCouleursLiens().size(), document.GetCouleursLiens().begin());
    for (size_t k = 0; k < 2; ++k)
        if (vues[k]) {
            vues[k]->GetGrilleFeuille().SetCouleur(dialogue.GetCouleurs()[kCouleurEdition + k]);
            vues[k]->viewport()->update();
        }
    return true;
}

// A forcing dialog opens beside the object forced: its top-left corner at
// the object's bottom-right corner on the screen, kept on the screen. An
// object in no view leaves the dialog where the window system puts it.
void PlacerAuPres(QDialog& dialogue, CGfxObjet* objet)
{
    IGfxGestVue* gest = objet ? objet->GetGestVue() : nullptr;
    auto* vue = gest ? dynamic_cast<CIhmBaseView*>(gest->GetVueGfx()) : nullptr;
    if (!vue)
        return;
    const CRect r = objet->GetRect();
    const CPoint defilement = vue->GetScrollPos();
    // The object's rectangle is in sheet coordinates, so the scroll position is taken off first: a
    // right edge at 500 with the view scrolled by 120 is at 380 in the viewport.
    const QPoint coin = vue->viewport()->mapToGlobal(QPoint(r.right - defilement.x, r.bottom - defilement.y));
    // Gives the dialog its real size before it is shown; the limits below are computed from that
    // size.
    dialogue.adjustSize();
    QRect place(coin, dialogue.frameGeometry().size());
    if (const QScreen* ecran = vue->screen()) {
        const QRect zone = ecran->availableGeometry();
        // Right and bottom are limited first, left and top last, so a dialog larger than the
        // screen keeps its top-left corner visible. With a zone ending at 1919, a dialog 300 wide
        // placed at 1800 ends at 2099 and is moved back to 1620.
        place.moveRight(std::min(place.right(), zone.right()));
        place.moveBottom(std::min(place.bottom(), zone.bottom()));
        place.moveLeft(std::max(place.left(), zone.left()));
        place.moveTop(std::max(place.top(), zone.top()));
    }
    // Runs after the constructor and so replaces the position it restored from the last forcing
    // dialog.
    dialogue.move(place.topLeft());
}

} // namespace

// Connects the dialogs to the catalogue, the document services, the main frame and the graphics
// through function hooks. Until it has run, those hooks do not lead to the dialogs here.
void InstallPetitsDialogues()
{
    DevCatalogue().SetChooser(&ChoisirDevice);
    IhmDocServices().runColourDialog = &Couleurs;
    BienvenueHook() = [](CIhmMainFrame& cadre) {
        CIhmDlgDebutant dialogue(FichiersRecents(), &cadre);
        dialogue.exec();
        // Saved whichever way the dialog was closed, a cancel included.
        AppSettings().m_bBienvenue = dialogue.GetAfficher();
        // A file comes from the list of recent files and commands from the other buttons; each
        // closes the dialog, so one run yields one or the other, or neither after a cancel.
        if (!dialogue.GetFichier().empty())
            OuvrirProjet(&cadre, dialogue.GetFichier());
        for (uint32_t commande : dialogue.GetCommandes())
            cadre.Executer(commande);
        // They ran before the window's event loop: a modem call they left
        // up is hung up once the program is back in that loop.
        CommandesDemarrageFinies();
    };
    SGfxDocument& gfx = GfxDocument();
    gfx.forcageAnal = [](CGfxObjet* objet, int32_t mini, int32_t maxi, uint32_t& valeur) {
        CIhmDlgForcageAnal dialogue(static_cast<int16_t>(mini), static_cast<int16_t>(maxi), ParentDialogues());
        PlacerAuPres(dialogue, objet);
        // The low 16 bits are read as a signed number: 0xFFFF is -1. A value outside the limits is
        // not passed on, and the dialog then starts at the minimum.
        const auto courante = static_cast<int16_t>(valeur);
        if (courante >= mini && courante <= maxi)
            dialogue.SetValeur(courante);
        if (dialogue.exec() != QDialog::Accepted)
            return false;
        // Going through uint16_t prevents sign extension: -1 is returned as 0x0000FFFF, not
        // 0xFFFFFFFF.
        valeur = static_cast<uint16_t>(dialogue.GetValeur());
        return true;
    };
    gfx.forcagePermanent = [](CGfxObjet* objet, uint32_t& valeur) {
        CIhmDlgForcagePermanent dialogue(ParentDialogues());
        PlacerAuPres(dialogue, objet);
        if (dialogue.exec() != QDialog::Accepted)
            return false;
        // Writes 0 or 1. On a cancel the caller's value is left alone.
        valeur = static_cast<uint32_t>(dialogue.GetChoix());
        return true;
    };
}
