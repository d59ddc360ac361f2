/*
 * Runs a three-page wizard that picks a module from the catalogue, then its extensions, then its
 * programming type. The pages share three pieces of state: the chosen module, which is the
 * catalogue's own object, the copies of the extensions held in m_Extensions, and the programming
 * type in m_nChoix. Static functions decide which page comes next from what the module offers, and
 * AllerA shows that page and refreshes it. The constructor builds the pages before the buttons, so
 * the methods that pages call must cope with buttons that do not exist yet. Terminer alone writes
 * the type into the module.
 */
#include "dialogs/IhmChoixModule.h"
#include "TextesQt.h"

#include "dialogs/IhmDlgParam.h"

#include "graphics/GfxBitmapFns.h"

#include "controls/IhmCtrlList.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

enum : uint32_t {
    IDS_CHOIX_MODULE = 36288,
    IDS_CATEGORIE = 36249,
    IDS_TYPE_MODULE = 36250,
    IDS_SELECTION_COURANTE = 36243,
    IDS_SELECTION_EXTENSIONS = 36244,
    IDS_EXTENSIONS_COMPATIBLES = 36245,
    IDS_EXTENSIONS_SELECTIONNEES = 36246,
    IDS_AJOUTER = 36247,
    IDS_SUPPRIMER = 36248,
    IDS_TYPE_PROGRAMMATION = 36251,
    IDS_IMAGE_ABSENTE = 37157,
    IDS_NON_DISPONIBLE = 37528,
    IDS_NON = 38049,
    IDS_OUI = 38061,
    IDS_ALIMENTATION = 38082,
    IDS_ENTREES_MIXTES = 38083,
    IDS_REFERENCE = 38084,
    IDS_ENTREES_TOR = 38085,
    IDS_SORTIES_TOR = 38086,
    IDS_ECRAN_CLAVIER = 38087,
    IDS_HORLOGE = 38089,
    IDS_LANGUE = 38090,
    IDS_LD = 38147,
    IDS_FBD = 38148,
    IDS_NON_SELECTIONNE = 38149,
    IDS_LD_FBD = 38150,
    IDS_TOTAL_ES = 38183,
    IDS_FORMAT_ES = 38184,
    IDS_ENTREES = 38193,
    IDS_SORTIES = 38194,
    IDS_TYPE = 38195,
    IDS_BASE = 38197,
    IDS_EXTENSIONS = 38198,
    IDS_LADDER = 38199,
    IDS_ANNULER = 36016,
    IDS_AIDE = 36271,
};

// Page 1 columns: width in pixels and heading text, in display order.
struct SColonne {
    // A minimum: Colonnes and Elargir widen a column beyond it when a text needs more room.
    int largeur;
    uint32_t texte;
};
// The order must match the texts that TextesModule returns, since RemplirListeModules puts text c
// into column c.
constexpr SColonne kColonnesModules[8] = {{70, IDS_ALIMENTATION}, {75, IDS_ENTREES_TOR}, {93, IDS_ENTREES_MIXTES},
                                          {75, IDS_SORTIES_TOR},  {40, IDS_ECRAN_CLAVIER}, {50, IDS_HORLOGE},
                                          {55, IDS_LANGUE},       {75, IDS_REFERENCE}};
// Same order as the four texts set by LigneExtension.
constexpr SColonne kColonnesExtensions[4] = {{130, IDS_TYPE}, {70, IDS_REFERENCE}, {120, IDS_ENTREES},
                                             {120, IDS_SORTIES}};

// Column 0 of a row keeps a bare pointer to its module or extension under this role. The row does
// not own the object, which must outlive it.
constexpr int kRoleObjet = Qt::UserRole;
// A module's picture in the catalogue folder: its reference and this.
constexpr const char* kExtensionImage = ".PNG";

using textesqt::Q;
using textesqt::T;

// The widths a list's columns need, kept beside the list: the widths the
// toolkit reports include the stretch of the last column.
constexpr const char* kLargeurs = "largeursVoulues";
// Room around a text in its column.
constexpr int kMargeTexte = 12;

// Gives an empty list when Deployer has not yet run on the list. Colonnes must therefore come
// before Elargir, which would otherwise find no column to widen.
QList<int> Largeurs(const CIhmCtrlList& liste)
{
    return liste.property(kLargeurs).value<QList<int>>();
}

// Gives the columns their widths and the list the width that shows them
// all, as far as the screen holds it: the dialog's layout grows with it.
void Deployer(CIhmCtrlList& liste, const QList<int>& largeurs)
{
    liste.setProperty(kLargeurs, QVariant::fromValue(largeurs));
    // The scroll bar's width is counted even while it is hidden, so that its appearance does not
    // cover the last column.
    int total = 2 * liste.frameWidth() + liste.verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < largeurs.size(); ++c) {
        liste.setColumnWidth(c, largeurs[c]);
        total += largeurs[c];
    }
    // At most nine tenths of the screen: on a screen 1000 pixels wide the list asks for no more
    // than 900 and scrolls sideways for the rest.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        total = std::min(total, ecran->availableGeometry().width() * 9 / 10);
    liste.setMinimumWidth(total);
}

void Colonnes(CIhmCtrlList& liste, const SColonne* colonnes, int n)
{
    liste.setColumnCount(n);
    QStringList titres;
    for (int i = 0; i < n; ++i)
        titres << T(colonnes[i].texte);
    liste.setHeaderLabels(titres);
    // The widths are those of the dialog's design, widened to the heading's
    // longest line in the font in use.
    QList<int> largeurs;
    for (int i = 0; i < n; ++i) {
        int texte = 0;
        // A heading may hold several lines, and each is measured alone, since only the longest
        // decides the width.
        for (const QString& ligne : titres[i].split('\n'))
            texte = std::max(texte, liste.fontMetrics().horizontalAdvance(ligne) + kMargeTexte);
        // For example, a design width of 40 with a longest line of 52 pixels gives 52 + 12 = 64,
        // while a design width of 75 would stay.
        largeurs << std::max(colonnes[i].largeur, texte);
    }
    Deployer(liste, largeurs);
    liste.setRootIsDecorated(false);
    liste.setAllColumnsShowFocus(true);
    liste.setSelectionMode(QAbstractItemView::SingleSelection);
    liste.header()->setSectionsClickable(true);
    // Room for headings of two lines, with 6 pixels to spare.
    liste.header()->setMinimumHeight(2 * liste.fontMetrics().height() + 6);
}

// Widens the columns to these rows' texts.
void Elargir(CIhmCtrlList& liste, const std::vector<QStringList>& lignes)
{
    // Starts from the recorded widths and only ever raises them: a column of 70 given a text of 90
    // pixels becomes 102, and shorter texts later leave it there.
    QList<int> largeurs = Largeurs(liste);
    for (const QStringList& ligne : lignes)
        for (int c = 0; c < std::min<int>(ligne.size(), largeurs.size()); ++c)
            largeurs[c] = std::max(largeurs[c], liste.fontMetrics().horizontalAdvance(ligne[c]) + kMargeTexte);
    Deployer(liste, largeurs);
}

// Widens the columns that cut the list's texts.
void Elargir(CIhmCtrlList& liste)
{
    // The texts are read back from the rows, so this must run after the rows are filled.
    std::vector<QStringList> lignes;
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        QStringList textes;
        for (int c = 0; c < liste.columnCount(); ++c)
            textes << liste.topLevelItem(i)->text(c);
        lignes.push_back(textes);
    }
    Elargir(liste, lignes);
}

// The pointer passed through void*, so T must be the very type that was stored; another class of
// the same family would not be converted. A null row gives null.
template <class T>
T* Objet(const QTreeWidgetItem* item)
{
    return item ? static_cast<T*>(item->data(0, kRoleObjet).value<void*>()) : nullptr;
}

// Inputs of a module: digital ("TOR") and mixed (any other kind).
void CompterEntrees(const CDevQ2& module, int& tor, int& mixtes)
{
    // Counts groups of inputs, not single inputs. Groups of kinds TOR, TOR and one other give tor
    // = 2 and mixtes = 1.
    tor = mixtes = 0;
    const SDescModule& d = module.GetDesc();
    // The second test keeps the index inside the fixed array, whatever count the description
    // announces.
    for (int i = 0; i < d.nbGroupesEntrees && i < DESC_NB_GROUPES_ES; ++i) {
        const SDescGroupeES& g = d.entrees[i];
        // The kind is read from the group's first value. A group without values has an empty kind
        // and so counts as mixed.
        const std::string genre = g.nbValeurs > 0 ? DevFixedText(g.valeurs[0], sizeof g.valeurs[0]) : std::string();
        (genre == "TOR" ? tor : mixtes) += 1;
    }
}

// Adds to the counters without clearing them, so that a caller can total a module and its
// extensions in turn; the caller sets them to zero first. Each count is capped at the size of the
// description's array.
template <class Desc>
void CompterES(const Desc& d, int& entrees, int& sorties)
{
    entrees += std::min<int>(d.nbGroupesEntrees, DESC_NB_GROUPES_ES);
    sorties += std::min<int>(d.nbGroupesSorties, DESC_NB_GROUPES_ES);
}

// Mode 1 stands for ladder and mode 2 for FBD throughout the wizard. The result 0 means that the
// module has neither, and callers must test for it and show an empty text instead of loading it.
uint32_t TexteLangages(const CDevQ2& module)
{
    const bool ld = module.FindModeFonc(1) != nullptr;
    const bool fbd = module.FindModeFonc(2) != nullptr;
    return ld && fbd ? uint32_t{IDS_LD_FBD} : ld ? uint32_t{IDS_LD} : fbd ? uint32_t{IDS_FBD} : uint32_t{0};
}

// The programming pictures of the picture store: FBD 883 chosen, 754 not;
// ladder 882 chosen, 755 not.
QPixmap ImageLangage(bool fbd, bool choisi)
{
    const uint32_t id = fbd ? (choisi ? 883 : 754) : (choisi ? 882 : 755);
    // When the picture cannot be loaded an empty pixmap is returned, and the button simply has no
    // icon.
    const GfxImage image = LoadBitmapResource(id);
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

} // namespace

// ---------------------------------------------------------------------------
// The navigation table

int CIhmChoixModule::PageInitiale(const CDevQ2* moduleProjet)
{
    // A new choice begins with the module list.
    if (moduleProjet == nullptr)
        return 1;
    // A module offering both ladder and FBD opens on the type page, even if it also takes
    // extensions. Otherwise the first page with something left to choose is shown: extensions if
    // there are any, else the module list.
    if (moduleProjet->FindModeFonc(1) && moduleProjet->FindModeFonc(2))
        return 3;
    return moduleProjet->CountExtensionsCompatibles() > 0 ? 2 : 1;
}

// Returns 0 when nothing is left to ask, which Suivant takes as the end of the wizard. Pages
// without a choice are skipped: a module with extensions and a single mode goes 1, 2, end, and one
// with two modes but no extensions goes 1, 3, end. Without a module the page does not change.
int CIhmChoixModule::PageSuivante(int page, const CDevQ2* module)
{
    if (module == nullptr)
        return page;
    const bool extensions = module->CountExtensionsCompatibles() > 0;
    const bool modes = module->GetModesFonc().size() > 1;
    switch (page) {
    case 1:
        return extensions ? 2 : modes ? 3 : 0;
    case 2:
        return modes ? 3 : 0;
    default:
        return 0;
    }
}

// Page 3 goes back to page 2 only if the module takes extensions, the mirror of PageSuivante;
// otherwise page 2 was skipped on the way in and is skipped again. Page 1 is not a useful
// argument, as its Back button is hidden.
int CIhmChoixModule::PagePrecedente(int page, const CDevQ2* module)
{
    if (page == 2 || module == nullptr || module->CountExtensionsCompatibles() == 0)
        return 1;
    return 2;
}

// Three conditions: room left under kMaxExtensions, a compatible module, and no chosen extension
// with the same catalogue type. With one of type 2 already chosen, a second of type 2 is refused
// even under another reference. A null module skips the compatibility test.
bool CIhmChoixModule::PeutAjouter(const std::vector<const CDevExtension*>& choisies, const CDevExtension& candidate,
                                  const CDevQ2* module)
{
    if (choisies.size() >= kMaxExtensions)
        return false;
    if (module && !module->IsExtensionCompatible(candidate))
        return false;
    return std::none_of(choisies.begin(), choisies.end(), [&](const CDevExtension* x) {
        return x->GetTypeCatalogue() == candidate.GetTypeCatalogue();
    });
}

// One text for each column of kColonnesModules, in that order, so a change here needs the same
// change there. No mixed inputs are written as a dash, while no digital inputs are written as 0.
std::vector<std::string> CIhmChoixModule::TextesModule(const CDevQ2& module)
{
    int tor = 0;
    int mixtes = 0;
    CompterEntrees(module, tor, mixtes);
    const uint32_t langages = TexteLangages(module);
    return {module.GetCaracteristique(true),
            std::to_string(tor),
            mixtes > 0 ? std::to_string(mixtes) : std::string("-"),
            module.GetTexteES(false),
            LoadLangString(module.m_bClavierAfficheur ? IDS_OUI : IDS_NON),
            LoadLangString(module.m_bHorloge ? IDS_OUI : IDS_NON),
            langages ? LoadLangString(langages) : std::string(),
            module.GetLibelle()};
}

// Compares texts byte by byte, not as numbers: "10" comes before "8" when ascending, since '1' is
// less than '8'. Equal texts give 0 in both directions.
int CIhmChoixModule::ComparerTextes(const std::string& a, const std::string& b, bool croissant)
{
    const int c = std::strcmp(a.c_str(), b.c_str());
    // Reduced to -1, 0 or 1 first, so that turning the sign for a descending sort is always well
    // defined.
    const int signe = c < 0 ? -1 : c > 0 ? 1 : 0;
    return croissant ? signe : -signe;
}

// ---------------------------------------------------------------------------
// The sheet

CIhmChoixModule::CIhmChoixModule(QWidget* parent, const CDevQ2* current, const CBaseGestObjet* extensions, int mode)
    : QDialog(parent)
{
    setWindowTitle(T(IDS_CHOIX_MODULE));
    if (current) {
        // The wizard works on the catalogue's object of the same name, not on the one passed in.
        // If the catalogue has none, m_pModule is null and the wizard picks a module itself, as
        // for a new choice.
        m_pModule = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(current->GetNom(), OBJ_DEV_Q2));
        if (m_pModule && extensions) {
            std::vector<const CDevExtension*> sources;
            // GetNext moves pos on as it returns the object, so the loop needs no step of its own.
            for (POSITION pos = extensions->GetHeadPosition(); pos != nullptr;)
                if (auto* x = dynamic_cast<const CDevExtension*>(CBaseGestObjet::GetNext(pos)))
                    sources.push_back(x);
            m_Extensions.DeleteAll();
            CDevExtension::CopyExtensions(sources, m_Extensions);
            m_bPrecharge = true;
        }
        // The pages and buttons do not exist yet, so this call only records the type; SetLangage
        // and MettreAJourBoutons test for that.
        if (m_pModule && mode != 0)
            SetLangage(mode);
    }

    // The pages must be created in this order, because AllerA finds page n at index n - 1 of the
    // stack.
    m_pPages = new QStackedWidget(this);
    CreerPage1();
    CreerPage2();
    CreerPage3();

    // The wizard buttons carry the platform's own captions.
    m_pBack = new QPushButton(QString::fromUtf8("< &Précédent"), this);
    m_pNext = new QPushButton(QString::fromUtf8("&Suivant >"), this);
    m_pFinish = new QPushButton(QString::fromUtf8("Terminer"), this);
    m_pCancel = new QPushButton(T(IDS_ANNULER), this);
    m_pHelp = new QPushButton(T(IDS_AIDE), this);
    m_pNext->setDefault(true);
    connect(m_pBack, &QPushButton::clicked, this, [this] { Precedent(); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { Suivant(); });
    connect(m_pFinish, &QPushButton::clicked, this, [this] { Terminer(); });
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pHelp, &QPushButton::clicked, this, [this] {
        // Help is a callback that may not be set, in which case the button does nothing.
        if (CIhmDlgParam::AfficheAide())
            CIhmDlgParam::AfficheAide()(kAideContexte);
    });
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish, m_pCancel, m_pHelp})
        boutons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPages);
    layout->addLayout(boutons);

    // A module the wizard chose itself (the first of the first category)
    // comes with its programming type, as a row the user picks does.
    if (m_pModule && m_nChoix == kAucun)
        PresetLangage();
    // When the caller gives no module the wizard opens on page 1, even though CreerPage1 has
    // already selected a first module.
    AllerA(PageInitiale(current && m_pModule ? m_pModule : nullptr));
    // Set last on purpose: until here, selecting a row does not preset the programming type, so
    // the type passed by the caller survives the filling of page 1.
    m_bInitialise = true;
    resize(880, 560);
}

CIhmChoixModule::~CIhmChoixModule() = default;

// The pointers still belong to m_Extensions and become invalid once Supprimer or ElaguerExtensions
// removes their object.
std::vector<const CDevExtension*> CIhmChoixModule::GetExtensions() const
{
    std::vector<const CDevExtension*> liste;
    for (POSITION pos = m_Extensions.GetHeadPosition(); pos != nullptr;)
        if (auto* x = dynamic_cast<const CDevExtension*>(CBaseGestObjet::GetNext(pos)))
            liste.push_back(x);
    return liste;
}

// Gives the mode number that FindModeFonc and SetModeFonc use: 2 for FBD, 1 for ladder, 0 when no
// type is chosen.
int CIhmChoixModule::GetLangage() const
{
    return m_nChoix == kChoixFbd ? 2 : m_nChoix == kChoixLd ? 1 : 0;
}

void CIhmChoixModule::SetLangage(int mode)
{
    // Any mode other than 1 or 2 clears the choice, which also disables Finish.
    m_nChoix = mode == 2 ? kChoixFbd : mode == 1 ? kChoixLd : kAucun;
    if (m_pFbd)
        ActiverPage3();
    MettreAJourBoutons();
}

// Ladder wins when the module offers both, and a module with neither is left without a type. Only
// m_nChoix changes: the caller refreshes the buttons, and page 3 is redrawn when it is entered.
void CIhmChoixModule::PresetLangage()
{
    m_nChoix = !m_pModule                  ? kAucun
               : m_pModule->FindModeFonc(1) ? kChoixLd
               : m_pModule->FindModeFonc(2) ? kChoixFbd
                                            : kAucun;
}

// Finds a button by its control number, and gives null for a number not listed here.
QPushButton* CIhmChoixModule::GetButton(int id) const
{
    switch (id) {
    case ID_WIZBACK: return m_pBack;
    case ID_WIZNEXT: return m_pNext;
    case ID_WIZFINISH: return m_pFinish;
    case ID_HELP: return m_pHelp;
    case IDC_AJOUTER: return m_pAjouter;
    case IDC_SUPPRIMER: return m_pSupprimer;
    case IDC_FBD: return m_pFbd;
    case IDC_LD: return m_pLd;
    default: return nullptr;
    }
}

// The page number, from 1 to 3, is stored before anything else because MettreAJourBoutons reads
// it. The page's contents are refreshed on each entry, as the module or type may have changed on
// another page.
void CIhmChoixModule::AllerA(int page)
{
    m_nPage = page;
    m_pPages->setCurrentIndex(page - 1);
    if (page == 2)
        ActiverPage2();
    else if (page == 3)
        ActiverPage3();
    MettreAJourBoutons();
    // The focus does not fall on a control of the new page by chance (a
    // type's picture, which Enter would press): it starts on the way on.
    if (m_bInitialise && page != 1 && m_pNext->isEnabled())
        m_pNext->setFocus();
}

void CIhmChoixModule::MettreAJourBoutons()
{
    // Filling page 1 leads here while the constructor has not yet made the buttons.
    if (!m_pBack)
        return;
    // The wizard never ends without a programming type: what would finish
    // it waits for one.
    const bool choisi = m_pModule != nullptr;
    const bool type = GetLangage() != 0;
    m_pBack->setVisible(m_nPage != 1);
    m_pNext->setVisible(true);
    m_pFinish->setVisible(m_nPage != 1);
    // Next works without a type as long as another page follows, since page 3 is where one may be
    // picked. On the last page it would finish the wizard, so it then needs a type as Finish does.
    m_pNext->setEnabled(choisi && (type || PageSuivante(m_nPage, m_pModule) != 0));
    m_pFinish->setEnabled(choisi && type);
}

// Drops the chosen extensions that do not suit the current module, or all of them when there is
// none. It works in two passes because removing an object during the walk would disturb the
// position being followed.
void CIhmChoixModule::ElaguerExtensions()
{
    std::vector<CBaseObjet*> refusees;
    for (POSITION pos = m_Extensions.GetHeadPosition(); pos != nullptr;) {
        auto* x = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos));
        if (x && (!m_pModule || !m_pModule->IsExtensionCompatible(*x)))
            refusees.push_back(x);
    }
    for (CBaseObjet* x : refusees) {
        // Taken out of the list before it is deleted, so that the list does not hold a dead
        // pointer.
        m_Extensions.RemoveObjet(x);
        delete x;
    }
}

// Serves both the Next button and a double click on a module's row. The extensions are pruned only
// when leaving page 1, the one page where the module can change.
void CIhmChoixModule::Suivant()
{
    if (!m_pModule)
        return;
    if (m_nPage == 1)
        ElaguerExtensions();
    const int suivante = PageSuivante(m_nPage, m_pModule);
    if (suivante == 0)
        Terminer();
    else
        AllerA(suivante);
}

void CIhmChoixModule::Precedent()
{
    AllerA(PagePrecedente(m_nPage, m_pModule));
}

void CIhmChoixModule::Terminer()
{
    // Checked again here because a double click on page 1 can arrive without passing through an
    // enabled button.
    if (m_pModule && GetLangage() == 0)
        return;
    if (m_nPage == 1)
        ElaguerExtensions();
    // This writes into the catalogue's own module, so the mode stays set there after the dialog
    // closes. It is done only on finishing: Cancel goes straight to reject and leaves the module's
    // mode alone.
    if (m_pModule)
        m_pModule->SetModeFonc(static_cast<uint16_t>(GetLangage()));
    accept();
}

// ---------------------------------------------------------------------------
// Page 1: module type

void CIhmChoixModule::CreerPage1()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(T(IDS_CATEGORIE), page));
    auto* cadre = new QWidget(page);
    cadre->setObjectName("8317");
    auto* grille = new QGridLayout(cadre);
    const std::string dossier = CDevCatalogue::GetCatalogueFolder();
    // Numbers go to the buttons actually made, so a category left out does not leave a gap.
    uint32_t commande = kPremiereCommande;
    for (const auto& groupe : DevCatalogue().GetGroupes()) {
        if (static_cast<int>(m_BoutonsCategories.size()) >= kMaxCategories)
            break;
        QPixmap normale;
        QPixmap choisie;
        bool ok = true;
        // Loads both pictures of the category, normal and pressed. If either fails, the user is
        // told and the whole category is left out, so m_BoutonsCategories and m_Groupes grow
        // together and one index serves both.
        for (const auto& [nom, image] : {std::pair{groupe->m_Texte1, &normale}, std::pair{groupe->m_Texte2, &choisie}}) {
            const std::string chemin = platform::ResolvePath(dossier + nom);
            if (!image->load(QString::fromStdString(chemin))) {
                MessageBoxLangFormat(IDS_IMAGE_ABSENTE, nom, platform::MB_OK | platform::MB_ICONWARNING);
                ok = false;
                break;
            }
        }
        if (!ok)
            continue;
        // The pressed picture takes the place of the normal one.
        choisie = choisie.scaled(normale.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        auto* bouton = new QPushButton(cadre);
        bouton->setObjectName(QString::number(commande++));
        // Enter goes on to the next page whatever has the focus.
        bouton->setAutoDefault(false);
        bouton->setCheckable(true);
        bouton->setIcon(normale);
        bouton->setIconSize(normale.size());
        // Both pictures stay with the button, so pressing a category swaps its icon without
        // reading the files again.
        bouton->setProperty("normale", normale);
        bouton->setProperty("choisie", choisie);
        // The catalogue's text uses underscores for spaces: "A_B" is shown as "A B".
        std::string aide = groupe->m_Texte3;
        std::replace(aide.begin(), aide.end(), '_', ' ');
        bouton->setToolTip(Q(aide));
        // Taken before the button is added, so it is the button's own position. With three buttons
        // to a row, index 4 falls in row 1, column 1, both counted from 0.
        const int index = static_cast<int>(m_BoutonsCategories.size());
        grille->addWidget(bouton, index / 3, index % 3);
        connect(bouton, &QPushButton::clicked, this, [this, index] { ChoisirCategorie(index); });
        m_BoutonsCategories.push_back(bouton);
        m_Groupes.push_back(groupe.get());
    }
    layout->addWidget(cadre);
    layout->addWidget(new QLabel(T(IDS_TYPE_MODULE), page));
    m_pListeModules = new CIhmCtrlList(page);
    m_pListeModules->setObjectName(QString::number(IDC_LISTE_MODULES));
    Colonnes(*m_pListeModules, kColonnesModules, 8);
    m_pListeModules->SetGridLines(true);
    // The columns hold the texts of every category's modules, so that the
    // list keeps its width whichever category is pressed.
    std::vector<QStringList> lignes;
    // Walks only the groups that received a button, and passes over names the catalogue does not
    // know as a module.
    for (const auto* groupe : m_Groupes)
        for (const std::string& nom : groupe->m_Membres)
            if (auto* module = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(nom, OBJ_DEV_Q2))) {
                QStringList textes;
                for (const std::string& texte : TextesModule(*module))
                    textes << Q(texte);
                lignes.push_back(textes);
            }
    Elargir(*m_pListeModules, lignes);
    // The list sorts itself on a heading's click (not the view's own
    // sorting, which would compare numbers as numbers and, turned off,
    // makes the headings deaf to clicks).
    m_pListeModules->header()->setSectionsClickable(true);
    connect(m_pListeModules->header(), &QHeaderView::sectionClicked, this, [this](int c) { TrierColonne(c); });
    // Connected before the first category is pressed below, so that filling the list already
    // reports its selected row.
    connect(m_pListeModules, &QTreeWidget::itemSelectionChanged, this, [this] { ModuleSelectionne(); });
    connect(m_pListeModules, &QTreeWidget::itemDoubleClicked, this, [this] { Suivant(); });
    layout->addWidget(m_pListeModules, 1);
    m_pPages->addWidget(page);

    // A preselected module presses the first category that names it;
    // without one the first category is pressed, so that the list offers
    // modules at once.
    if (!m_pModule && !m_BoutonsCategories.empty())
        ChoisirCategorie(0);
    // Also runs after ChoisirCategorie(0) has picked a module. A module named by no category
    // leaves the list empty and all buttons unpressed, but stays the chosen one.
    if (m_pModule) {
        for (size_t i = 0; i < m_Groupes.size(); ++i) {
            const auto& membres = m_Groupes[i]->m_Membres;
            if (std::find(membres.begin(), membres.end(), m_pModule->GetNom()) != membres.end()) {
                // The button is pressed by hand instead of through ChoisirCategorie, which would
                // clear the programming type given by the caller.
                m_pGroupe = m_Groupes[i];
                for (size_t k = 0; k < m_BoutonsCategories.size(); ++k) {
                    QPushButton* b = m_BoutonsCategories[k];
                    b->setChecked(k == i);
                    b->setIcon(b->property(k == i ? "choisie" : "normale").value<QPixmap>());
                }
                RemplirListeModules();
                break;
            }
        }
    }
}

// Switches the list to another category. The current module stays chosen if the new category also
// holds it; otherwise the first row takes its place.
void CIhmChoixModule::ChoisirCategorie(int index)
{
    if (index < 0 || index >= static_cast<int>(m_BoutonsCategories.size()))
        return;
    for (size_t k = 0; k < m_BoutonsCategories.size(); ++k) {
        QPushButton* b = m_BoutonsCategories[k];
        const bool presse = static_cast<int>(k) == index;
        // Set explicitly for each button: a click on the one already pressed has just released it,
        // and this presses it again.
        b->setChecked(presse);
        b->setIcon(b->property(presse ? "choisie" : "normale").value<QPixmap>());
    }
    m_pGroupe = m_Groupes[static_cast<size_t>(index)];
    // Cleared before filling, so that a category without modules leaves no type behind. When a row
    // gets selected, ModuleSelectionne presets the type anew.
    m_nChoix = kAucun;
    RemplirListeModules();
}


void CIhmChoixModule::RemplirListeModules()
{
    // Clearing the list raises selection signals; while this flag is set ModuleSelectionne ignores
    // them.
    m_bRemplissage = true;
    m_pListeModules->clear();
    QTreeWidgetItem* choisi = nullptr;
    if (m_pGroupe) {
        for (const std::string& nom : m_pGroupe->m_Membres) {
            auto* module = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(nom, OBJ_DEV_Q2));
            if (!module)
                continue;
            // Giving the list as parent appends the row and makes the list its owner.
            auto* item = new QTreeWidgetItem(m_pListeModules);
            const std::vector<std::string> textes = TextesModule(*module);
            for (int c = 0; c < 8; ++c)
                item->setText(c, Q(textes[static_cast<size_t>(c)]));
            item->setData(0, kRoleObjet, QVariant::fromValue<void*>(module));
            // The current module is recognised by its label, and the first match is kept if
            // several rows share it.
            if (m_pModule && module->GetLibelle() == m_pModule->GetLibelle() && !choisi)
                choisi = item;
        }
    }
    // Lowered before a row is made current, so that this selection does reach ModuleSelectionne.
    m_bRemplissage = false;
    Elargir(*m_pListeModules);
    if (!choisi)
        choisi = m_pListeModules->topLevelItem(0);
    // With no match the first row was taken. An empty list leaves no module at all, which disables
    // Next and Finish.
    if (choisi)
        m_pListeModules->setCurrentItem(choisi);
    else
        m_pModule = nullptr;
    // Called directly as well, since an empty list raises no signal and the buttons must still be
    // updated.
    ModuleSelectionne();
}

// Makes the selected row's module the current one. An empty selection keeps the previous module,
// and only the buttons are refreshed.
void CIhmChoixModule::ModuleSelectionne()
{
    if (m_bRemplissage)
        return;
    const QList<QTreeWidgetItem*> selection = m_pListeModules->selectedItems();
    if (!selection.isEmpty()) {
        m_pModule = Objet<CDevQ2>(selection.front());
        // Once the wizard is open, selecting a row replaces any type picked earlier, because the
        // new module may not offer it.
        if (m_bInitialise && m_pModule)
            PresetLangage();
    }
    MettreAJourBoutons();
}

void CIhmChoixModule::TrierColonne(int colonne)
{
    if (colonne < 0 || colonne >= 8)
        return;
    // The flag is 1 at the start and toggled first: the first click sorts
    // ascending, the next descending.
    m_Croissant[colonne] = !m_Croissant[colonne];
    // Read after the toggle: the flag goes from 1 to 0 on the first click and gives true, then
    // from 0 to 1 on the second and gives false. Each column keeps its own flag.
    const bool croissant = !m_Croissant[colonne];
    // The rows taken out and put back are no new choice: the chosen module
    // stays chosen, and page 3's type with it.
    m_bRemplissage = true;
    QList<QTreeWidgetItem*> items;
    // The rows are taken out, not deleted, so they belong to nobody until addTopLevelItems hands
    // them back to the list.
    while (m_pListeModules->topLevelItemCount() > 0)
        items.push_back(m_pListeModules->takeTopLevelItem(0));
    // A stable sort keeps rows with equal texts in their earlier order, so sorting by one column
    // and then another keeps the first order inside each group. Texts go back to code page 1252,
    // whose byte values decide the order.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return ComparerTextes(platform::Utf8ToCp1252(a->text(colonne).toStdString()),
                              platform::Utf8ToCp1252(b->text(colonne).toStdString()), croissant) < 0;
    });
    m_pListeModules->addTopLevelItems(items);
    // Taking the rows out lost the selection, so the row of the current module is found by its
    // pointer, selected again and scrolled into view.
    for (QTreeWidgetItem* item : items)
        if (m_pModule && Objet<CDevQ2>(item) == m_pModule) {
            m_pListeModules->setCurrentItem(item);
            m_pListeModules->scrollToItem(item);
        }
    m_bRemplissage = false;
    MettreAJourBoutons();
}

// ---------------------------------------------------------------------------
// Page 2: extensions

QWidget* CIhmChoixModule::Resume(QWidget* parent, bool choixLangage)
{
    // Each value carries its control's number. On the type's page the
    // supply stands in 8339 (8335 and 8336 name the extensions there), the
    // language is the one chosen and the total of inputs and outputs is not
    // shown.
    struct SLigne {
        // Number of the row's caption; it also tells RemplirResume which value belongs in the
        // label.
        uint32_t titre;
        // Becomes the object name of the label that shows the value.
        int valeur;
    };
    const SLigne lignes[] = {{IDS_TYPE, 8333}, {IDS_ALIMENTATION, choixLangage ? 8339 : 8335}, {IDS_ENTREES, 8332},
        {IDS_SORTIES, 8330}, {IDS_HORLOGE, 8329}, {IDS_LANGUE, 8328}, {IDS_TOTAL_ES, 8336}};
    auto* resume = new QWidget(parent);
    auto* grille = new QGridLayout(resume);
    // Advances only for rows that are shown, so the row left out makes no gap in the grid.
    int ligne = 0;
    for (const SLigne& l : lignes) {
        if (l.titre == IDS_TOTAL_ES && choixLangage)
            continue;
        grille->addWidget(new QLabel(T(l.titre), resume), ligne, 0);
        auto* valeur = new QLabel(resume);
        valeur->setObjectName(QString::number(l.valeur));
        grille->addWidget(valeur, ligne, 1);
        // The chosen language on page 3 is kept apart from m_Resumes: ActiverPage3 writes it, and
        // RemplirResume would overwrite it with all the languages the module offers.
        if (l.titre == IDS_LANGUE && choixLangage)
            m_pTexteLangage = valeur;
        else {
            // The labels of both pages go into the same m_Resumes, so one pass of RemplirResume
            // fills the two summaries.
            valeur->setProperty("titre", l.titre);
            m_Resumes.push_back(valeur);
        }
        ++ligne;
    }
    grille->setColumnStretch(1, 1);
    return resume;
}

// Rewrites the summaries of pages 2 and 3 from the current module. Only the total counts the
// chosen extensions: a module with 6 input and 4 output groups and an extension with 4 and 2 give
// 10 and 6. The other rows describe the module alone.
void CIhmChoixModule::RemplirResume()
{
    if (!m_pModule)
        return;
    int entrees = 0;
    int sorties = 0;
    CompterES(m_pModule->GetDesc(), entrees, sorties);
    for (const CDevExtension* x : GetExtensions())
        CompterES(x->GetDesc(), entrees, sorties);
    const uint32_t langages = TexteLangages(*m_pModule);
    for (QLabel* valeur : m_Resumes) {
        switch (valeur->property("titre").toUInt()) {
        case IDS_TYPE: valeur->setText(Q(m_pModule->GetLibelle())); break;
        case IDS_ALIMENTATION: valeur->setText(Q(m_pModule->GetCaracteristique(true))); break;
        case IDS_ENTREES: valeur->setText(Q(m_pModule->GetTexteES(true))); break;
        case IDS_SORTIES: valeur->setText(Q(m_pModule->GetTexteES(false))); break;
        case IDS_HORLOGE: valeur->setText(T(m_pModule->m_bHorloge ? IDS_OUI : IDS_NON)); break;
        case IDS_LANGUE: valeur->setText(langages ? T(langages) : QString()); break;
        case IDS_TOTAL_ES:
            valeur->setText(Q(FormatLang(IDS_FORMAT_ES, entrees, sorties)));
            break;
        default: break;
        }
    }
}

// Only lays out the page; the lists, the picture and the summary stay empty until ActiverPage2
// runs.
void CIhmChoixModule::CreerPage2()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* haut = new QHBoxLayout;
    auto* courante = new QVBoxLayout;
    courante->addWidget(new QLabel(T(IDS_SELECTION_COURANTE), page));
    courante->addWidget(Resume(page, false));
    haut->addLayout(courante, 1);
    // The module's picture beside its summary.
    m_pImageModule = new QLabel(page);
    m_pImageModule->setObjectName(QString::number(IDC_IMAGE_MODULE));
    m_pImageModule->setAlignment(Qt::AlignCenter);
    haut->addWidget(m_pImageModule, 0, Qt::AlignVCenter);
    layout->addLayout(haut);
    layout->addWidget(new QLabel(T(IDS_SELECTION_EXTENSIONS), page));
    // The two lists stand one above the other, each as wide as the page,
    // so that their four columns show whole.
    layout->addWidget(new QLabel(T(IDS_EXTENSIONS_COMPATIBLES), page));
    m_pCompatibles = new CIhmCtrlList(page);
    m_pCompatibles->setObjectName(QString::number(IDC_LISTE_COMPATIBLES));
    Colonnes(*m_pCompatibles, kColonnesExtensions, 4);
    layout->addWidget(m_pCompatibles, 1);
    auto* milieu = new QHBoxLayout;
    m_pAjouter = new QPushButton(T(IDS_AJOUTER), page);
    m_pSupprimer = new QPushButton(T(IDS_SUPPRIMER), page);
    milieu->addStretch();
    milieu->addWidget(m_pAjouter);
    milieu->addWidget(m_pSupprimer);
    milieu->addStretch();
    layout->addLayout(milieu);
    layout->addWidget(new QLabel(T(IDS_EXTENSIONS_SELECTIONNEES), page));
    m_pChoisies = new CIhmCtrlList(page);
    m_pChoisies->setObjectName(QString::number(IDC_LISTE_CHOISIES));
    Colonnes(*m_pChoisies, kColonnesExtensions, 4);
    layout->addWidget(m_pChoisies, 1);
    connect(m_pAjouter, &QPushButton::clicked, this, [this] { Ajouter(); });
    connect(m_pSupprimer, &QPushButton::clicked, this, [this] { Supprimer(); });
    // A double click acts like the button but arrives even when the button is disabled, so Ajouter
    // and Supprimer make their own checks.
    connect(m_pCompatibles, &QTreeWidget::itemDoubleClicked, this, [this] { Ajouter(); });
    connect(m_pChoisies, &QTreeWidget::itemDoubleClicked, this, [this] { Supprimer(); });
    // RafraichirPage2 changes texts and button states but not the selection, so these signals do
    // not set each other off.
    connect(m_pCompatibles, &QTreeWidget::itemSelectionChanged, this, [this] { RafraichirPage2(); });
    connect(m_pChoisies, &QTreeWidget::itemSelectionChanged, this, [this] { RafraichirPage2(); });
    m_pPages->addWidget(page);
}

namespace {

// Appends a row in the column order of kColonnesExtensions. It stores x without owning it: x
// belongs to the catalogue in the upper list and to m_Extensions in the lower one.
QTreeWidgetItem* LigneExtension(CIhmCtrlList& liste, CDevExtension* x)
{
    auto* item = new QTreeWidgetItem(&liste);
    item->setText(0, Q(x->GetLibelle()));
    item->setText(1, Q(x->GetNom()));
    item->setText(2, Q(x->GetTexteES(true)));
    item->setText(3, Q(x->GetTexteES(false)));
    item->setData(0, kRoleObjet, QVariant::fromValue<void*>(x));
    return item;
}

} // namespace

void CIhmChoixModule::ActiverPage2()
{
    if (!m_pModule)
        return;
    if (m_pModule != m_pModuleVu) {
        m_pCompatibles->clear();
        m_pChoisies->clear();
        // Extensions whose catalogue type is 0 are not offered, even when they are compatible.
        for (CDevExtension* x : DevCatalogue().GetExtensions())
            if (x->GetTypeCatalogue() != 0 && m_pModule->IsExtensionCompatible(*x))
                LigneExtension(*m_pCompatibles, x);
        for (POSITION pos = m_Extensions.GetHeadPosition(); pos != nullptr;)
            if (auto* x = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos)))
                LigneExtension(*m_pChoisies, x);
        m_pModuleVu = m_pModule;
        // The module's picture: the catalogue folder's file named after its
        // reference; none when the file is missing.
        QPixmap image;
        image.load(QString::fromStdString(
            platform::ResolvePath(CDevCatalogue::GetCatalogueFolder() + m_pModule->GetNom() + kExtensionImage)));
        m_pImageModule->setPixmap(image);
        Elargir(*m_pCompatibles);
        Elargir(*m_pChoisies);
        // Selecting the first row gives the Add button a candidate at once.
        if (m_pCompatibles->topLevelItemCount() > 0)
            m_pCompatibles->setCurrentItem(m_pCompatibles->topLevelItem(0));
    }
    RafraichirPage2();
}

void CIhmChoixModule::RafraichirPage2()
{
    std::vector<const CDevExtension*> choisies = GetExtensions();
    for (int i = 0; i < m_pChoisies->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pChoisies->topLevelItem(i);
        auto* x = Objet<CDevExtension>(item);
        // The type is worked out again from the catalogue type, and ActiverPage3 later uses it to
        // place the extension's name.
        x->SetType(CDevExtension::NumExtensionToType(x->GetTypeCatalogue()));
        // Built from the object each time, not from the row's present text, so repeated refreshes
        // do not pile up prefixes.
        item->setText(0, Q(x->GetTypeText() + " : " + x->GetLibelle()));
    }
    Elargir(*m_pChoisies);
    m_pSupprimer->setEnabled(!m_pChoisies->selectedItems().isEmpty());
    const QList<QTreeWidgetItem*> selection = m_pCompatibles->selectedItems();
    const CDevExtension* candidate = selection.isEmpty() ? nullptr : Objet<CDevExtension>(selection.front());
    // Add is offered only for a candidate that may really join: it goes grey once the limit is
    // reached or the same catalogue type is already chosen.
    m_pAjouter->setEnabled(candidate && PeutAjouter(choisies, *candidate, m_pModule));
    RemplirResume();
}

// Adds the selected compatible extension to the chosen ones. Its row stays in the upper list, and
// the refresh at the end disables the button because that type is now taken.
void CIhmChoixModule::Ajouter()
{
    const QList<QTreeWidgetItem*> selection = m_pCompatibles->selectedItems();
    const CDevExtension* source = selection.isEmpty() ? nullptr : Objet<CDevExtension>(selection.front());
    if (!source || !PeutAjouter(GetExtensions(), *source, m_pModule))
        return;
    // A copy is added, as the source belongs to the catalogue, while the objects in m_Extensions
    // are deleted by this class.
    auto copie = std::make_unique<CDevExtension>();
    copie->CopyExtension(*source);
    copie->SetType(CDevExtension::NumExtensionToType(copie->GetTypeCatalogue()));
    // The unique pointer gives the object up here; from now on Supprimer or ElaguerExtensions
    // deletes it.
    CDevExtension* x = copie.release();
    m_Extensions.AddObjet(x);
    LigneExtension(*m_pChoisies, x);
    RafraichirPage2();
}

void CIhmChoixModule::Supprimer()
{
    const QList<QTreeWidgetItem*> selection = m_pChoisies->selectedItems();
    if (selection.isEmpty())
        return;
    QTreeWidgetItem* item = selection.front();
    // A copy of the name, as the object it comes from is deleted in the loop below.
    const std::string nom = Objet<CDevExtension>(item)->GetNom();
    for (POSITION pos = m_Extensions.GetHeadPosition(); pos != nullptr;) {
        auto* x = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos));
        if (x && x->GetNom() == nom) {
            m_Extensions.RemoveObjet(x);
            delete x;
            // The walk stops at the removal, so the position is not used after the list has
            // changed.
            break;
        }
    }
    delete item;
    RafraichirPage2();
}

// ---------------------------------------------------------------------------
// Page 3: programming type

void CIhmChoixModule::CreerPage3()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(T(IDS_SELECTION_COURANTE), page));
    // The base module's summary under "Base", the extensions chosen (or
    // the word that none is) under "Extensions".
    auto* base = new QGroupBox(T(IDS_BASE), page);
    base->setObjectName("8338");
    auto* dansBase = new QVBoxLayout(base);
    dansBase->addWidget(Resume(base, true));
    auto* extensions = new QGroupBox(T(IDS_EXTENSIONS), page);
    extensions->setObjectName("8308");
    auto* dansExtensions = new QVBoxLayout(extensions);
    // Two labels for the extensions: ActiverPage3 puts one of type 3 in the second and any other
    // in the first.
    m_pExtension2 = new QLabel(extensions);
    m_pExtension2->setObjectName("8335");
    m_pExtension3 = new QLabel(extensions);
    m_pExtension3->setObjectName("8336");
    dansExtensions->addWidget(m_pExtension2);
    dansExtensions->addWidget(m_pExtension3);
    dansExtensions->addStretch();
    auto* selection = new QHBoxLayout;
    selection->addWidget(base, 3);
    selection->addWidget(extensions, 2);
    layout->addLayout(selection);
    layout->addWidget(new QLabel(T(IDS_TYPE_PROGRAMMATION), page));
    auto* boutons = new QHBoxLayout;
    QFont gras = font();
    gras.setWeight(QFont::Bold);
    // Builds the two choices in one loop, FBD on the left with mode 2 and ladder on the right with
    // mode 1. The pointers to m_pFbd and m_pLd let the loop store each new button in its member.
    for (const auto& [bouton, id, texte, mode] :
         {std::tuple{&m_pFbd, IDC_FBD, IDS_FBD, 2}, std::tuple{&m_pLd, IDC_LD, IDS_LADDER, 1}}) {
        auto* colonne = new QVBoxLayout;
        *bouton = new QPushButton(page);
        (*bouton)->setObjectName(QString::number(id));
        (*bouton)->setAutoDefault(false);
        (*bouton)->setIconSize(QSize(120, 90));
        (*bouton)->setFixedSize(132, 102);
        auto* label = new QLabel(T(texte), page);
        label->setObjectName(QString::number(mode == 2 ? 8313 : 8314));
        // The mode property is how eventFilter recognises the captions and pictures, and which
        // type they stand for.
        label->setProperty("mode", mode);
        label->installEventFilter(this);
        (*bouton)->setProperty("mode", mode);
        (*bouton)->installEventFilter(this);
        label->setFont(gras);
        label->setAlignment(Qt::AlignHCenter);
        colonne->addWidget(*bouton, 0, Qt::AlignHCenter);
        colonne->addSpacing(5);
        colonne->addWidget(label);
        boutons->addLayout(colonne);
        // A plain copy, because before C++20 a lambda cannot capture a name from a structured
        // binding.
        const int m = mode;
        connect(*bouton, &QPushButton::clicked, this, [this, m] { SetLangage(m); });
    }
    layout->addLayout(boutons);
    layout->addStretch();
    m_pPages->addWidget(page);
    ActiverPage3();
}

// Adds two gestures to the type page: a press on a caption picks its type, as a label has no click
// signal, and a double click on a picture picks the type and finishes the wizard. Objects without
// a mode property, and other events, go to the base class.
bool CIhmChoixModule::eventFilter(QObject* objet, QEvent* evenement)
{
    const QVariant mode = objet->property("mode");
    if (mode.isValid()) {
        if (evenement->type() == QEvent::MouseButtonDblClick && qobject_cast<QPushButton*>(objet)) {
            SetLangage(mode.toInt());
            Terminer();
            // The event stops here: the dialog may already have been accepted, and the button must
            // not handle the double click too.
            return true;
        }
        if (evenement->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(objet)) {
            SetLangage(mode.toInt());
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// Redraws the type page from the current choice. It runs on entering the page and after each
// choice made through SetLangage.
void CIhmChoixModule::ActiverPage3()
{
    if (!m_pFbd)
        return;
    // The picture of FBD shows it chosen when it is; that of ladder
    // whenever FBD is not.
    m_pFbd->setIcon(ImageLangage(true, m_nChoix == kChoixFbd));
    m_pLd->setIcon(ImageLangage(false, m_nChoix != kChoixFbd));
    m_pTexteLangage->setText(GetLangage() == 2 ? T(IDS_FBD) : GetLangage() == 1 ? T(IDS_LADDER) : QString());
    // Tells two cases apart: the module takes extensions but none is chosen, or it takes none at
    // all.
    const uint32_t vide = m_pModule && m_pModule->CountExtensionsCompatibles() > 0 ? IDS_NON_SELECTIONNE
                                                                                    : IDS_NON_DISPONIBLE;
    // Both labels first get this word, then the loop replaces it where an extension is chosen.
    // With a single extension of type 3, the first label keeps the word and the second shows the
    // name.
    m_pExtension2->setText(T(vide));
    m_pExtension3->setText(T(vide));
    for (const CDevExtension* x : GetExtensions())
        (x->GetType() == 3 ? m_pExtension3 : m_pExtension2)->setText(Q(x->GetLibelle()));
    RemplirResume();
}
