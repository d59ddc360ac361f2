#include "frames/MainFrame.h"
#include "bars/BarMain.h"
#include "bars/BarSimu.h"
#include "frames/Menus.h"
#include "views/Recherche.h"
#include "views/DrawBar.h"
#include "views/VueInterface.h"

#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"

#include "DocTemplate.h"
#include "Language.h"
#include "Settings.h"
#include "core/LangString.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxLdCellule.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Travail.h"

#include <QAction>
#include <QActionEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QSpinBox>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QMdiArea>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

bool g_bBarreSimuVisible = false;

namespace {

// The drawing bar's buttons, left to right; 0 is a separator.
constexpr uint32_t kBoutonsDessin[] = {32793, 32794, 32795, 32902, 32912, 0, 32796, 32797, 32798, 0, 32799, 32800,
    32801, 32802, 32803, 32804, 32805, 32806, 0, 32807, 32808, 32809, 32810};

constexpr uint32_t kCmdEdition = 32811;
constexpr uint32_t kCmdSimulation = 32812;
constexpr uint32_t kCmdMonitoring = 32813;
// The recorder's show/hide command and its bar.
constexpr uint32_t kCmdMagneto = 33001;
constexpr uint32_t kBarreMagneto = 59628;
constexpr uint32_t kCmdFaceAvantArret = 32955;
constexpr uint32_t kCmdChoisirTrait = 33062;
constexpr uint32_t kCmdChoisirFond = 33063;
constexpr uint32_t kCmdBarreFonctions = 32790;
constexpr uint32_t kCmdProprietes = 33111;
constexpr uint32_t kCmdConfigurationProgramme = 32915;
// The module bar's reference buttons: the module, then three extensions.
constexpr uint32_t kReferenceModule = 32976;
constexpr uint32_t IDS_REFERENCE_MODULE = 32994;
constexpr uint32_t IDS_REFERENCE_EXTENSION = 32993;
// The context menu of the line widths.
constexpr int kMenuEpaisseur = 6;

// The ladder symbol style a command chooses: 1 the module's own symbols,
// 2 ladder symbols, 0 electrical symbols.
int StyleDeCommande(uint32_t commande)
{
    return commande == CIhmMainFrame::ID_SYMBOLE_QUARN ? 1 : commande == CIhmMainFrame::ID_SYMBOLE_LADDER ? 2 : 0;
}

int ModeDeCommande(uint32_t commande)
{
    switch (commande) {
    case kCmdEdition:
        return IIhmProjetDoc::kEdition;
    case kCmdSimulation:
        return IIhmProjetDoc::kSimulation;
    case kCmdMonitoring:
        return IIhmProjetDoc::kSupervision;
    default:
        return 0;
    }
}

// The simulator of a document's language: 1 FBD, 2 ladder.
int CibleSimulateur(const IIhmProjetDoc& doc)
{
    return doc.GetLangage() == IIhmProjetDoc::kLangageFbd ? 1 : 2;
}

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

template <size_t N>
bool Parmi(uint32_t id, const uint32_t (&ids)[N])
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The simulation bar stands beside the main bar when both fit on one row of
// the window, else on a row of its own: beside it, on a row too narrow for
// both, the dock area would squeeze it to its widest slot, in more rows than
// it needs on its own, and the top of the window would grow. The choice
// follows the window's width and each bar's width on one row, never the rows
// the area gave them last, so that it never swings. Only a break put here is
// taken away again (the bar's property "coupureSimu"), when the bars fit or
// the simulation bar hides: the layout kept in the profile is the user's.
void RangerBarreSimu(QMainWindow& cadre, QToolBar* principale, QToolBar* simu)
{
    if (!principale || !simu)
        return;
    const bool cote = !simu->isHidden() && !principale->isHidden() && !simu->isFloating()
        && !principale->isFloating() && cadre.toolBarArea(simu) == Qt::TopToolBarArea
        && cadre.toolBarArea(principale) == Qt::TopToolBarArea;
    const bool couper = cote && principale->sizeHint().width() + simu->sizeHint().width() > cadre.width();
    constexpr const char* kCoupure = "coupureSimu";
    if (couper && !cadre.toolBarBreak(simu)) {
        cadre.insertToolBarBreak(simu);
        simu->setProperty(kCoupure, true);
    } else if (!couper && simu->property(kCoupure).toBool()) {
        if (cadre.toolBarBreak(simu))
            cadre.removeToolBarBreak(simu);
        simu->setProperty(kCoupure, false);
    }
}

} // namespace

CIhmMainFrame::CIhmMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("CIhmMainFrame");
}

CIhmMainFrame::~CIhmMainFrame() = default;

bool CIhmMainFrame::Creer()
{
    m_pZoneMdi = new QMdiArea(this);
    // A document's editor stays maximised while its front panel, which has
    // no maximise button, is used beside it.
    m_pZoneMdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_pZoneMdi);
    // The active frame's view sees the commands first, and its document's
    // menus and zooms are shown.
    connect(m_pZoneMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* fenetre) {
        if (fenetre)
            if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(fenetre->widget())) {
                edition->Activer(*this);
                return;
            }
        SetCiblesCommande(nullptr, nullptr, nullptr, nullptr);
    });
    // The document windows are children of the area's viewport: each one is
    // watched for its hiding as it comes.
    m_pZoneMdi->viewport()->installEventFilter(this);
    // The menu bar's popups are watched as they join it, for Escape.
    menuBar()->installEventFilter(this);
    for (QAction* action : menuBar()->actions())
        if (QMenu* popup = action->menu())
            popup->installEventFilter(this);

    // Status bar: the prompt of the command under the mouse, then the link
    // pane.
    statusBar()->setObjectName(QString::number(ID_BARRE_ETAT));
    m_pPaneInvite = new QLabel(statusBar());
    statusBar()->addWidget(m_pPaneInvite, 1);
    // The link's picture (modem or serial port) before its text.
    m_pIconeLiaison = new QLabel(statusBar());
    m_pIconeLiaison->setFixedSize(16, 16);
    statusBar()->addWidget(m_pIconeLiaison);
    m_pPaneLiaison = new QLabel(statusBar());
    statusBar()->addWidget(m_pPaneLiaison);

    // Main bar: file and help buttons, the zoom box, the mode caption, the
    // mode buttons and the link animation.
    auto* barreMain = new CIhmQ2BarMain(QString(),
        [this](uint32_t id) { return Commande(id); }, this);
    m_pBarrePrincipale = barreMain;
    m_pBarrePrincipale->setObjectName(QString::number(ID_BARRE_PRINCIPALE));
    m_pLabelMode = barreMain->GetBoutonMode();
    m_pComboZoom = barreMain->GetZoom();
    connect(m_pComboZoom, &QComboBox::activated, this, &CIhmMainFrame::ChoisirZoom);
    addToolBar(Qt::TopToolBarArea, m_pBarrePrincipale);

    // The menus of every document kind, in the user's language; the bar
    // starts with the one without document.
    for (uint32_t ressource : {IDR_MENU_SANS_DOC, IDR_MENU_FACE_AVANT, IDR_MENU_FBD, IDR_MENU_LD, IDR_MENU_REDUIT}) {
        auto* conteneur = new QMenu(this);
        if (!ChargerMenu(ressource, *conteneur, [this](uint32_t id) { return Commande(id); }))
            return false;
        TraduireMenu(*conteneur);
        m_Menus[ressource] = conteneur;
        for (QMenu* popup : conteneur->findChildren<QMenu*>())
            connect(popup, &QMenu::aboutToShow, this, &CIhmMainFrame::MettreAJourCommandes);
        // The window popup ends with the list of the document windows.
        if (QMenu* fenetres = PopupParTexte(*conteneur, IDS_POP_FENETRE))
            connect(fenetres, &QMenu::aboutToShow, this, [this, fenetres] { ListerFenetres(*fenetres); });
    }
    InstallerMenu(IDR_MENU_SANS_DOC);
    // Without a document the module's languages are offered all the same:
    // they are the module's, not a document's.
    if (QMenu* module = Popup(IDR_MENU_SANS_DOC, IDS_POP_MODULE))
        if (QMenu* langues = PopupParTexte(*module, IDS_POP_LANGUE_MODULE))
            connect(module, &QMenu::aboutToShow, this, [this, langues] { FillLanguageMenu(*langues, 33087); });

    auto* barreSimu = new CIhmQ2BarSimu(VersQString(LoadLangString(IDS_BARRE_SIMU)),
        [this](uint32_t id) { return Commande(id); }, this);
    barreSimu->SetPasBase([this] { return CIhmQ2BarSimu::PasBaseDe(GetActiveProjetDoc()); });
    // A new refresh period applies to the run at once.
    connect(barreSimu->GetPeriode(), &QSpinBox::valueChanged, this, [this] { AppliquerVitesseSimu(); });
    m_pBarreSimu = barreSimu;
    m_pBarreSimu->setObjectName(QString::number(ID_BARRE_SIMU));
    addToolBar(Qt::TopToolBarArea, m_pBarreSimu);

    auto* barreDessin = new CIhmDrawBar(VersQString(LoadLangString(IDS_BARRE_DESSIN)), this);
    m_pBarreDessin = barreDessin;
    m_pBarreDessin->setObjectName(QString::number(ID_BARRE_DESSIN));
    // The tools' pictures follow each other in the bar's strip of pictures.
    int image = 0;
    for (uint32_t id : kBoutonsDessin)
        barreDessin->AjouterOutil(id == 0 ? nullptr : Commande(id), id == 0 ? -1 : image++);
    barreDessin->SetAfficheCouleurs();
    // The arrow of the line-width button opens the width popup under it;
    // those of the colour buttons choose the colour at once.
    barreDessin->SetDeroulant([this](uint32_t id, const QPoint& basGauche) {
        if (id == CIhmDrawBar::ID_EPAISSEUR)
            ShowContextMenu(kMenuEpaisseur, basGauche + QPoint(0, 1), 0);
        else
            Executer(id == CIhmDrawBar::ID_COULEUR_TRAIT ? kCmdChoisirTrait : kCmdChoisirFond);
    });
    // The drawing bar is wider than what the main bar leaves at the window's
    // first size: it takes a row of its own, where every tool shows.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_pBarreDessin);

    // Bars the frame itself toggles, and the window commands.
    SetCommande(32774, [this] { m_pBarreDessin->setVisible(m_pBarreDessin->isHidden()); });
    SetCommande(59393, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    SetCommande(57650, [this] { m_pZoneMdi->cascadeSubWindows(); });
    SetCommande(57651, [this] {
        // The tiles share the area as it is. The area's tiler widens the
        // main window, past the screen, to give every tile the largest
        // minimum of the windows (the front panel keeps its own size)
        // unless the area may scroll: it may while it tiles, and the
        // windows that the tiles cannot hold run past its edge.
        m_pZoneMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pZoneMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pZoneMdi->tileSubWindows();
        m_pZoneMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pZoneMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    });
    SetCommande(57649, [this] { ArrangerIcones(); });
    SetCommande(57665, [this] { close(); });
    // Help at the last command's topic; the help and About commands open
    // the contents.
    SetCommande(57670, [this] {
        const uint32_t id = m_nDerniereCommande;
        ShowHelp(id == 57345 || id == 57664 || id == 57670 ? 0 : id);
    });
    for (uint32_t id : {kCmdEdition, kCmdSimulation, kCmdMonitoring})
        SetCommande(id, [this, id] { SwitchMode(id); });
    SetCommande(57643, [this] { Annuler(); });
    for (uint32_t id : {ID_SYMBOLE_QUARN, ID_SYMBOLE_LADDER, ID_SYMBOLE_ELECTRIQUE})
        SetCommande(id, [this, id] { SetStyleSymbole(id); });
    SetCommande(57636, [this] { OuvrirRecherche(); });

    // The commands' states follow the views between two user actions, as
    // the bars and keys show them.
    auto* veille = new QTimer(this);
    connect(veille, &QTimer::timeout, this, [this] {
        SuivreEtatCible();
        if (isActiveWindow())
            MettreAJourCommandes();
    });
    veille->start(250);

    setWindowTitle(TexteLangue(IDS_TITRE));
    setAcceptDrops(true);
    ShowModeBars(IIhmProjetDoc::kEdition);
    MettreAJourPaneLiaison();
    MettreAJourCommandes();
    return true;
}

QToolBar* CIhmMainFrame::GetBarre(uint32_t id) const
{
    switch (id) {
    case ID_BARRE_PRINCIPALE:
        return m_pBarrePrincipale;
    case ID_BARRE_SIMU:
        return m_pBarreSimu;
    case ID_BARRE_DESSIN:
        return m_pBarreDessin;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Commands

namespace {

// The keys of the commands that users reach from the keyboard everywhere.
QKeySequence RaccourciCommande(uint32_t id)
{
    switch (id) {
    case 57600: return QKeySequence::New;
    case 57601: return QKeySequence::Open;
    case 57603: return QKeySequence::Save;
    case 57607: return QKeySequence::Print;
    case 57634: return QKeySequence::Copy;
    case 57635: return QKeySequence::Cut;
    case 57636: return QKeySequence::Find;
    case 57637: return QKeySequence::Paste;
    case 57642: return QKeySequence::SelectAll;
    case 57643: return QKeySequence::Undo;
    case 57670: return QKeySequence::HelpContents;
    default: return {};
    }
}

} // namespace

QAction* CIhmMainFrame::Commande(uint32_t id)
{
    QAction*& action = m_Commandes[id];
    if (!action) {
        action = new QAction(TexteCommande(id), this);
        action->setData(id);
        action->setEnabled(false);
        const QString bulle = TexteInfoBulle(id);
        if (!bulle.isEmpty())
            action->setToolTip(bulle);
        // The pointer on the command's menu item puts its prompt in the
        // status line (event()).
        if (const std::string texte = LoadLangString(id); texte.find('\n') != std::string::npos)
            action->setStatusTip(VersQString(texte.substr(0, texte.find('\n'))));
        // The program's properties have no text of their own: their prompt
        // is the program configuration's tip.
        if (id == kCmdProprietes)
            action->setStatusTip(bulle);
        // The frame holds every command, so that its key works whether its
        // menu is on the bar or not.
        if (const QKeySequence touche = RaccourciCommande(id); !touche.isEmpty()) {
            action->setShortcut(touche);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, id] { Executer(id); });
    }
    return action;
}

void CIhmMainFrame::SetCommande(uint32_t id, std::function<void()> executer)
{
    Commande(id);
    m_Executer[id] = std::move(executer);
}

bool CIhmMainFrame::AGestionnaire(uint32_t id)
{
    IIhmCibleCommande* cibles[] = {m_pObjetVue ? m_pCibleVue : nullptr, m_pObjetCadre ? m_pCibleCadre : nullptr};
    for (IIhmCibleCommande* cible : cibles) {
        SCmdUI ui;
        if (cible && cible->OnCmdMsg(id, &ui))
            return true;
    }
    return m_Executer.count(id) != 0;
}

void CIhmMainFrame::SetCiblesCommande(QObject* vue, IIhmCibleCommande* cibleVue, QObject* cadre,
    IIhmCibleCommande* cibleCadre)
{
    m_pObjetVue = vue;
    m_pCibleVue = cibleVue;
    m_pObjetCadre = cadre;
    m_pCibleCadre = cibleCadre;
    MettreAJourCommandes();
}

void CIhmMainFrame::Executer(uint32_t id)
{
    MettreAJourCommandes();
    if (!Commande(id)->isEnabled())
        return;
    // The routing order: the active view, its frame, then the main frame.
    IIhmCibleCommande* cibles[] = {m_pObjetVue ? m_pCibleVue : nullptr, m_pObjetCadre ? m_pCibleCadre : nullptr};
    bool fait = false;
    for (IIhmCibleCommande* cible : cibles)
        if (cible && cible->OnCmdMsg(id, nullptr)) {
            fait = true;
            break;
        }
    if (!fait) {
        const auto it = m_Executer.find(id);
        if (it == m_Executer.end())
            return;
        it->second();
    }
    // The help topic of the next help command.
    m_nDerniereCommande = id;
    MettreAJourCommandes();
}

// The enabled state of a command by the rules of the frame; sets the check.
bool CIhmMainFrame::RegleCommande(uint32_t id, QAction& action) const
{
    const IIhmProjetDoc* doc = GetActiveProjetDoc();
    const int mode = doc ? doc->GetMode() : 0;
    const bool faceAvant = doc && doc->IsFaceAvant();

    if (const int modeItem = ModeDeCommande(id)) {
        action.setCheckable(true);
        if (!doc || doc->IsImport() || faceAvant) {
            action.setChecked(false);
            return false;
        }
        action.setChecked(modeItem == mode);
        // A mode the document cannot enter is not offered.
        if (modeItem != mode && !doc->OffreMode(modeItem))
            return false;
        // No direct move between simulation and monitoring.
        return modeItem == mode || mode == IIhmProjetDoc::kEdition || modeItem == IIhmProjetDoc::kEdition;
    }

    static constexpr uint32_t kFichier[] = {57607, 57609, 57606, 32898, 32900, 57603, 57604};
    if (Parmi(id, kFichier)) {
        if (!doc)
            return id == 32900;
        static constexpr uint32_t kHorsEdition[] = {32898, 32900, 57607, 57609, 57606};
        if (mode != IIhmProjetDoc::kEdition && Parmi(id, kHorsEdition))
            return false;
        return !faceAvant;
    }

    // RUN and STOP of the module (or of the simulated one): the document's
    // rule, for a document that can reach a module.
    static constexpr uint32_t kRunStop[] = {32926, 32982, 32927, 32986};
    if (Parmi(id, kRunStop)) {
        action.setCheckable(true);
        bool coche = false;
        const bool actif = doc && !doc->IsImport() && !faceAvant
            && (id == 32926 || id == 32982 ? doc->OnUpdateRunModule(coche) : doc->OnUpdateStopModule(coche));
        action.setChecked(coche);
        return actif;
    }

    static constexpr uint32_t kModule[] = {32837, 32843, 32842, 32954, 32955, 33085, 32928, 33064};
    if (Parmi(id, kModule)) {
        if (!m_bModuleSansDoc || (doc && doc->IsImport()))
            return false;
        if (!doc) {
            static constexpr uint32_t kSansDoc[] = {32837, 32843, 32954, 33064, 33085};
            return Parmi(id, kSansDoc);
        }
        if (faceAvant)
            return id == 32955;
        if (id == 32955)
            return false;
        return mode != IIhmProjetDoc::kSupervision;
    }

    switch (id) {
    case 57636: {
        // The active view's document has a program to search.
        auto* vue = dynamic_cast<IIhmVue*>(GetCibleVue());
        return vue && vue->GetDocument() && vue->GetDocument()->GetGraphe();
    }
    case 57602:
        // Close is the document's own command.
        return doc != nullptr;
    case 57643: {
        const bool actif = m_bCommandesEdition && doc && doc->CanUndo();
        if (actif)
            action.setText(TexteLangue(IDS_ANNULER) + " " + VersQString(doc->GetUndoName())
                + TexteLangue(IDS_CTRL) + "Z");
        return actif;
    }
    case 32828:
    case 32907:
        return m_bRenumerotation && doc;
    case kCmdBarreFonctions:
        return m_bVueEdition;
    case ID_FICHIER_RECENT_1:
        return !action.property(kProprieteAucunRecent).toBool();
    case 32983: {
        const int etat = doc ? doc->GetEtatSimu() : 0;
        action.setCheckable(true);
        action.setChecked(etat == IIhmProjetDoc::kSimuPause);
        return etat != 0 && (doc->GetEtatCible() == kCibleRun || etat == IIhmProjetDoc::kSimuPause);
    }
    case 32987:
        return doc && doc->GetEtatSimu() != 0 && doc->GetEtatCible() == kCibleRun;
    case 1295:
    case 1298:
    case 1296: {
        const bool simu = mode == IIhmProjetDoc::kSimulation;
        const int etat = doc ? doc->GetEtatSimu() : 0;
        const bool run = doc && doc->GetEtatCible() == kCibleRun;
        action.setCheckable(id != 1296);
        if (id == 1295) {
            action.setChecked(etat == IIhmProjetDoc::kSimuPause);
            return simu && (run || etat == IIhmProjetDoc::kSimuPause);
        }
        if (id == 1298) {
            action.setChecked(etat == IIhmProjetDoc::kSimuCoupure);
            return simu && (run || etat == IIhmProjetDoc::kSimuCoupure);
        }
        return simu;
    }
    case ID_SIMU_REPRENDRE:
        return doc && mode == IIhmProjetDoc::kSimulation && doc->GetEtatSimu() == IIhmProjetDoc::kSimuPause;
    case ID_SIMU_UN_PAS:
        return mode == IIhmProjetDoc::kSimulation;
    case 1293:
    case 1294:
    case 1297:
        return false;
    case 32988:
        return doc && doc->GetEtatSimu() == IIhmProjetDoc::kSimuCoupure && doc->GetEtatCible() == kCibleStop;
    case 32893:
        // Forcings exist only while the program runs on a target.
        return doc && mode != IIhmProjetDoc::kEdition;
    case ID_SYMBOLE_QUARN:
    case ID_SYMBOLE_LADDER:
    case ID_SYMBOLE_ELECTRIQUE:
        action.setCheckable(true);
        action.setChecked(StyleDeCommande(id) == GfxLdStyleSymbole());
        return true;
    case 32774:
        action.setCheckable(true);
        action.setChecked(m_pBarreDessin && !m_pBarreDessin->isHidden());
        return true;
    case kCmdMagneto: {
        // The recorder's show/hide command is checked while its bar shows.
        const auto* magneto = findChild<QDockWidget*>(QString::number(kBarreMagneto), Qt::FindDirectChildrenOnly);
        action.setCheckable(true);
        action.setChecked(magneto && magneto->isVisible());
        return true;
    }
    case 59393:
        action.setCheckable(true);
        action.setChecked(!statusBar()->isHidden());
        return true;
    default:
        return true;
    }
}

void CIhmMainFrame::MettreAJourCommandes()
{
    // The commands of the edit popup, allowed only while it is shown (find
    // excepted).
    // The program's configuration (33111 in the ladder frame) changes the
    // program: it waits for edition like the edit commands.
    static constexpr uint32_t kEdition[] = {57634, 57635, 57637, 57632, 57642, 32917, 32981, 32916, 32915, 33111};
    IIhmCibleCommande* cibles[] = {m_pObjetVue ? m_pCibleVue : nullptr, m_pObjetCadre ? m_pCibleCadre : nullptr};
    for (auto& [id, action] : m_Commandes) {
        bool route = false;
        for (IIhmCibleCommande* cible : cibles) {
            SCmdUI ui;
            if (cible && cible->OnCmdMsg(id, &ui)) {
                route = true;
                // Over the ladder texts view the edit popup is away, but its
                // clipboard commands still act on the comment being typed.
                const bool presse = m_nKindVue == kVueLdTextes && (id == 57634 || id == 57635 || id == 57637);
                // The function bar's item of the view popup serves editing
                // only, whichever frame shows the bar.
                const bool vue = id != kCmdBarreFonctions || m_bVueEdition;
                action->setEnabled(ui.enabled && vue && (m_bCommandesEdition || presse || !Parmi(id, kEdition)));
                if (ui.checkable) {
                    action->setCheckable(true);
                    action->setChecked(ui.checked);
                }
                if (ui.hasText)
                    action->setText(ui.text);
                break;
            }
        }
        if (route)
            continue;
        const bool regle = RegleCommande(id, *action);
        action->setEnabled(regle && m_Executer.count(id) != 0 && (m_bCommandesEdition || !Parmi(id, kEdition)));
    }
    // The strips under the colour buttons follow the active view's colours.
    if (auto* barre = qobject_cast<CIhmDrawBar*>(m_pBarreDessin))
        barre->RafraichirCouleurs();
}

// ---------------------------------------------------------------------------
// Documents, menus and modes

void CIhmMainFrame::SetProjetDoc(IIhmProjetDoc* doc)
{
    m_pProjetDoc = doc;
    if (!doc && m_pZoneMdi && !m_pZoneMdi->activeSubWindow()) {
        m_pComboZoom->clear();
        m_pComboZoom->setEnabled(false);
    }
}

QMenu* CIhmMainFrame::Popup(uint32_t ressource, uint32_t textId) const
{
    const auto it = m_Menus.find(ressource);
    return it == m_Menus.end() ? nullptr : PopupParTexte(*it->second, textId);
}

void CIhmMainFrame::InstallerMenu(uint32_t ressource)
{
    QMenuBar* barre = menuBar();
    for (QAction* action : barre->actions())
        barre->removeAction(action);
    barre->addActions(m_Menus.at(ressource)->actions());
    m_nMenuInstalle = ressource;
}

bool CIhmMainFrame::Placer(QMenu* popup, bool afficher, std::initializer_list<uint32_t> ancres)
{
    if (!popup)
        return false;
    QMenuBar* barre = menuBar();
    const bool present = barre->actions().contains(popup->menuAction());
    if (afficher && !present) {
        int position = -1;
        for (uint32_t ancre : ancres)
            if ((position = FindPopupByText(*barre, ancre)) >= 0)
                break;
        const QList<QAction*> actions = barre->actions();
        QAction* avant = position >= 0 && position + 1 < actions.size() ? actions[position + 1] : nullptr;
        if (position < 0 && !actions.isEmpty())
            avant = actions.size() > 1 ? actions[1] : nullptr;
        barre->insertAction(avant, popup->menuAction());
    }
    else if (!afficher && present)
        barre->removeAction(popup->menuAction());
    return afficher;
}

void CIhmMainFrame::OublierDocument(const IIhmProjetDoc* doc)
{
    if (!doc || m_pProjetDoc != doc)
        return;
    SetVueActive(nullptr, 0);
    OnModeDocument();
}

void CIhmMainFrame::SetVueActive(IIhmProjetDoc* doc, uint32_t kind)
{
    m_pProjetDoc = doc;
    m_nKindVue = kind;
    if (!doc) {
        // No view, no zoom: the box, emptied and greyed, and the zoom
        // setter forget the last one.
        m_Zooms.clear();
        m_nIndexZoom = -1;
        m_SetZoomVue = {};
        m_pComboZoom->clear();
        m_pComboZoom->setEnabled(false);
    }
    uint32_t ressource = IDR_MENU_SANS_DOC;
    if (doc)
        ressource = doc->IsFaceAvant() ? IDR_MENU_FACE_AVANT
            : doc->GetLangage() == IIhmProjetDoc::kLangageLd ? IDR_MENU_LD
                                                             : IDR_MENU_FBD;
    if (ressource != m_nMenuInstalle)
        InstallerMenu(ressource);
    if (doc)
        RebuildMenus(doc->GetMode(), kind);
    MettreAJourCommandes();
}

bool CIhmMainFrame::event(QEvent* event)
{
    // A menu item's prompt goes to the prompt pane, beside the link's
    // panes, where the bars' buttons put theirs; the item left, the line is
    // idle again.
    if (event->type() == QEvent::StatusTip) {
        if (m_pPaneInvite)
            m_pPaneInvite->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // Before the bars are laid out for the new width or for the bars'
    // new sizes.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        RangerBarreSimu(*this, m_pBarrePrincipale, m_pBarreSimu);
    return QMainWindow::event(event);
}

bool CIhmMainFrame::IsMenuDeLaBarre(const QObject* objet) const
{
    const auto* menu = qobject_cast<const QMenu*>(objet);
    return menu != nullptr && menuBar()->actions().contains(menu->menuAction());
}

bool CIhmMainFrame::eventFilter(QObject* objet, QEvent* event)
{
    // A maximised document window follows the area and its own minimum: one
    // the area grew under while the bars of a mode gave way to the other
    // mode's, both there for a moment, kept the taller minimum of that
    // moment, its bottom bars out of sight.
    if (m_pZoneMdi
        && ((objet == m_pZoneMdi->viewport() && event->type() == QEvent::Resize)
            || (qobject_cast<QMdiSubWindow*>(objet)
                && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))))
        AjusterFenetresAgrandies();
    if (m_pZoneMdi && objet == m_pZoneMdi->viewport() && event->type() == QEvent::ChildAdded) {
        if (auto* fenetre = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
            fenetre->installEventFilter(this);
    } else if (objet == menuBar() && event->type() == QEvent::ActionAdded) {
        if (QMenu* popup = static_cast<QActionEvent*>(event)->action()->menu())
            popup->installEventFilter(this);
    } else if (IsMenuDeLaBarre(objet) && event->type() == QEvent::Show) {
        // Opened from the keyboard the bar has the keys; with the mouse the
        // window under it keeps them.
        m_bMenuOuvertAuClavier = menuBar()->hasFocus();
    } else if (IsMenuDeLaBarre(objet) && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_bMenuOuvertAuClavier) {
        // A menu opened with the mouse and closed with Escape gives the keys
        // back to the window that had them, as a click beside it does; left
        // to itself it would put the bar in keyboard navigation, and the
        // next arrow would go to the bar.
        static_cast<QMenu*>(objet)->hide();
        return true;
    } else if (event->type() == QEvent::Hide && m_pZoneMdi && objet == m_pZoneMdi->currentSubWindow()) {
        // After whatever hid it has run to its end.
        QTimer::singleShot(0, this, [this] { SuivreFenetreActive(); });
    }
    return QMainWindow::eventFilter(objet, event);
}

void CIhmMainFrame::AjusterFenetresAgrandies()
{
    if (m_bAjustementPrevu)
        return;
    m_bAjustementPrevu = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bAjustementPrevu = false;
            if (!m_pZoneMdi)
                return;
            const QSize zone = m_pZoneMdi->viewport()->size();
            for (QMdiSubWindow* fenetre : m_pZoneMdi->subWindowList())
                if (fenetre->isMaximized() && fenetre->size() != zone)
                    fenetre->resize(zone);
        },
        Qt::QueuedConnection);
}

void CIhmMainFrame::SuivreFenetreActive()
{
    if (!m_pZoneMdi)
        return;
    // The current one: the active one, also while another top-level window
    // (a floating bar, a dialog) has the focus.
    QMdiSubWindow* active = m_pZoneMdi->currentSubWindow();
    if (active && active->isVisible()) {
        // Made current while the document shown was closing (the project
        // beside a closed import): its own document and menus now.
        if (!m_pProjetDoc)
            if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(active->widget()))
                edition->Activer(*this);
        return;
    }
    const QList<QMdiSubWindow*> fenetres = m_pZoneMdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it)
        if (*it != active && (*it)->isVisible()) {
            m_pZoneMdi->setActiveSubWindow(*it);
            return;
        }
}

void CIhmMainFrame::OnModeDocument()
{
    // A mode change may hide the window that was active (the front panel):
    // the menus are those of the window that shows.
    SuivreFenetreActive();
    const IIhmProjetDoc* doc = GetActiveProjetDoc();
    const int mode = doc ? doc->GetMode() : IIhmProjetDoc::kEdition;
    ShowModeBars(mode);
    SetModeLabel(mode);
    RebuildMenus(mode, m_nKindVue);
    MettreAJourCommandes();
}

void CIhmMainFrame::RebuildMenus(int mode, uint32_t kind)
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc)
        return;
    const int langage = doc->GetLangage();
    if (langage != IIhmProjetDoc::kLangageFbd && langage != IIhmProjetDoc::kLangageLd)
        return;
    TraduireMenu(*menuBar());

    const bool ld = langage == IIhmProjetDoc::kLangageLd;
    const bool vueLdAnnexe = kind == kVueLdFaceAvant || kind == kVueLdParam || kind == kVueLdTextes;
    const bool supervision = kind == kVueSupervision;
    const bool faceAvant = kind == kVueFaceAvant;
    // Other kinds above the ladder entry view change nothing.
    if (kind > kVueLdEdition && !vueLdAnnexe)
        return;
    const bool edition = mode == IIhmProjetDoc::kEdition;
    const uint32_t ressource = m_nMenuInstalle;

    // Edit: the popup kept for the document and its view.
    QMenu* popupEdition = ld ? Popup(supervision ? IDR_MENU_REDUIT : IDR_MENU_LD, IDS_POP_EDITION)
                             : Popup(IDR_MENU_FBD, IDS_POP_EDITION);
    QMenuBar* barre = menuBar();
    for (QAction* action : barre->actions())
        if (action->menu() && action->menu() != popupEdition && action->text() == TexteLangue(IDS_POP_EDITION))
            barre->removeAction(action);
    m_bCommandesEdition = Placer(popupEdition, edition && !faceAvant && !vueLdAnnexe, {IDS_POP_FICHIER});

    // Tools, before the drawing popup that follows them.
    const bool outils = faceAvant ? false : supervision ? edition : (ld || edition);
    QMenu* popupOutils = Popup(ressource, IDS_POP_OUTILS);
    m_bRenumerotation = Placer(popupOutils, outils, {IDS_POP_AFFICHAGE});
    if (popupOutils)
        for (uint32_t cablage : {IDS_POP_CABLAGE, IDS_POP_TYPE_CABLAGE})
            if (QMenu* sous = PopupParTexte(*popupOutils, cablage))
                sous->menuAction()->setEnabled(!(ld && !supervision));

    const bool dessin = faceAvant ? false : supervision ? edition : (!ld && edition);
    m_bDessin = Placer(Popup(ressource, IDS_POP_DESSIN), dessin, {IDS_POP_OUTILS});

    // Module: in edition, except for a front-panel document, whose module
    // commands stay allowed on its own view, and for an imported document,
    // which has no module of its own until it is saved.
    QMenu* popupModule = Popup(ressource, IDS_POP_MODULE);
    const bool import = doc->IsImport();
    const bool module = Placer(popupModule, edition && !doc->IsFaceAvant() && !import, {IDS_POP_MODE});
    m_bModuleSansDoc = !import && (module || (faceAvant && doc->IsFaceAvant()));
    if (popupModule)
        if (QMenu* langues = PopupParTexte(*popupModule, IDS_POP_LANGUE_MODULE))
            FillLanguageMenu(*langues, 33087);

    if (!faceAvant) {
        QMenu* popupSimu = Popup(ressource, IDS_POP_SIMULATION);
        Placer(popupSimu, mode == IIhmProjetDoc::kSimulation, {IDS_POP_MODE});
        if (popupSimu)
            if (QMenu* langues = PopupParTexte(*popupSimu, IDS_POP_LANGUE_SIMU))
                FillLanguageMenu(*langues, 33097);
    }

    // Transfer: after the module popup, or after the mode popup when that
    // one is away (monitoring).
    QMenu* popupTransfert = Popup(ressource, IDS_POP_TRANSFERT);
    Placer(popupTransfert, mode != IIhmProjetDoc::kSimulation, {IDS_POP_MODULE, IDS_POP_MODE});
    if (popupTransfert)
        for (uint32_t sous : {IDS_POP_TRANSFERER, IDS_POP_FACE_AVANT})
            if (QMenu* popup = PopupParTexte(*popupTransfert, sous))
                popup->menuAction()->setEnabled(mode != IIhmProjetDoc::kSupervision);

    // View: its editing items.
    m_bVueEdition = !faceAvant && edition;
    if (QMenu* affichage = Popup(ressource, IDS_POP_AFFICHAGE))
        if (QMenu* grille = PopupParTexte(*affichage, IDS_POP_GRILLE))
            grille->menuAction()->setEnabled(m_bVueEdition);
}

bool CIhmMainFrame::FillContextMenu(QMenu& menu, int kind, uint32_t filtre)
{
    const std::vector<SEntreeContexte>& entrees = TableContexte(kind);
    if (entrees.empty())
        return false;
    // A command no menu has shown yet gets its action here, before the
    // states are brought up to date: made afterwards it would stay greyed
    // in this menu.
    for (const SEntreeContexte& entree : entrees)
        if (entree.commande && FiltreGarde(entree.mask, filtre))
            Commande(entree.commande);
    MettreAJourCommandes();
    for (const SEntreeContexte& entree : entrees) {
        if (!FiltreGarde(entree.mask, filtre))
            continue;
        if (entree.commande)
            menu.addAction(Commande(entree.commande));
        else if (entree.popup == 0)
            menu.addSeparator();
        else {
            // The sub-popups live in the tools, view and options popups of
            // the document's menu.
            const uint32_t texte = TexteSousPopup(entree.popup);
            for (uint32_t parent : {IDS_POP_OUTILS, IDS_POP_AFFICHAGE, IDS_POP_OPTIONS})
                if (QMenu* popup = Popup(m_nMenuInstalle, parent))
                    if (QMenu* sous = PopupParTexte(*popup, texte)) {
                        menu.addAction(sous->menuAction());
                        break;
                    }
        }
    }
    return true;
}

void CIhmMainFrame::ShowContextMenu(int kind, const QPoint& ecran, uint32_t filtre)
{
    QMenu menu(this);
    if (!FillContextMenu(menu, kind, filtre))
        return;
    menu.exec(ecran);
    RemoveSubPopups(menu);
}

void CIhmMainFrame::SetImportMenus()
{
    Placer(Popup(m_nMenuInstalle, IDS_POP_MODULE), false, {});
    m_bModuleSansDoc = false;
    MettreAJourCommandes();
}

QMenu* CIhmMainFrame::PopupZoom() const
{
    QMenu* affichage = Popup(m_nMenuInstalle, IDS_POP_AFFICHAGE);
    if (!affichage)
        return nullptr;
    return PopupParTexte(*affichage, m_nKindVue == kVueLdEdition ? IDS_POP_ZOOM_Y : IDS_POP_ZOOM);
}

void CIhmMainFrame::UpdateMenusForFrame(const std::vector<SPasZoom>* zooms, uint16_t zoomCourant)
{
    m_pComboZoom->clear();
    m_pComboZoom->setEnabled(true);
    if (!zooms || !GetActiveProjetDoc()) {
        // No view with zoom steps: the box stays empty, greyed.
        m_pComboZoom->setEnabled(false);
        return;
    }
    if (QMenu* affichage = Popup(m_nMenuInstalle, IDS_POP_AFFICHAGE))
        if (QMenu* grille = PopupParTexte(*affichage, IDS_POP_GRILLE))
            grille->menuAction()->setEnabled(m_bVueEdition);
    m_Zooms = *zooms;
    m_nZoomCourant = zoomCourant;
    QMenu* popup = PopupZoom();
    if (popup)
        popup->clear();
    int selection = -1;
    for (size_t i = 0; i < m_Zooms.size(); ++i) {
        QAction* action = Commande(m_Zooms[i].commande);
        m_pComboZoom->addItem(action->text());
        if (popup) {
            action->setCheckable(true);
            popup->addAction(action);
        }
        if (selection < 0 && m_Zooms[i].valeur == zoomCourant)
            selection = static_cast<int>(i);
    }
    // A zoom that is none of the steps keeps the step selected last.
    if (selection < 0)
        selection = m_nIndexZoom;
    if (selection >= 0 && selection < m_pComboZoom->count()) {
        m_pComboZoom->setCurrentIndex(selection);
        m_nIndexZoom = selection;
    }
    m_pComboZoom->setMaxVisibleItems(m_pComboZoom->count() + 1);
    CheckZoomItem();
    m_pComboZoom->setEnabled(m_pComboZoom->count() >= 2);
}

void CIhmMainFrame::CheckZoomItem()
{
    QMenu* popup = PopupZoom();
    if (!popup || m_Zooms.empty())
        return;
    const auto pas = std::find_if(m_Zooms.begin(), m_Zooms.end(),
        [this](const SPasZoom& p) { return p.valeur == m_nZoomCourant; });
    const QString texte = Commande(pas == m_Zooms.end() ? m_Zooms.front().commande : pas->commande)->text();
    for (QAction* action : popup->actions())
        action->setChecked(!action->menu() && action->text() == texte);
}

void CIhmMainFrame::OuvrirRecherche()
{
    if (m_pDlgRecherche) {
        m_pDlgRecherche->raise();
        m_pDlgRecherche->activateWindow();
        return;
    }
    if (!m_pRecherche)
        m_pRecherche = std::make_unique<CIhmRecherche>();
    auto* dialogue = new CIhmDlgRecherche(m_strRecherche, this);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    m_pDlgRecherche = dialogue;
    connect(dialogue, &CIhmDlgRecherche::suivant, this, [this, dialogue] {
        m_strRecherche = dialogue->GetTexte();
        auto* vue = dynamic_cast<IIhmVue*>(GetCibleVue());
        if (!vue || m_strRecherche.isEmpty())
            return;
        vue->ChercherSuivant(*m_pRecherche, platform::Utf8ToCp1252(m_strRecherche.toStdString()), dialogue->IsCasse(),
            dialogue->IsMotEntier());
    });
    // Closing the dialog forgets the results and takes the marker away.
    connect(dialogue, &QDialog::finished, this, [this] {
        if (m_pRecherche)
            m_pRecherche->Effacer();
        if (auto* vue = dynamic_cast<IIhmVue*>(GetCibleVue()))
            vue->Zone().viewport()->update();
    });
    dialogue->show();
}

CIhmDlgRecherche* CIhmMainFrame::GetDlgRecherche() const
{
    return m_pDlgRecherche;
}

CGfxObjFound* CIhmMainFrame::GetMarqueur(uint32_t kindVue) const
{
    return m_pRecherche ? m_pRecherche->GetMarqueur(kindVue) : nullptr;
}

void CIhmMainFrame::MarquerObjet(IIhmVue& vue, CGfxObjet* objet)
{
    if (!m_pRecherche)
        m_pRecherche = std::make_unique<CIhmRecherche>();
    vue.MarquerTrouve(*m_pRecherche, objet);
}

void CIhmMainFrame::Annuler()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc || !doc->CanUndo())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QMdiSubWindow> actif = m_pZoneMdi->activeSubWindow();
    // Every view keeps the zoom and the scroll position it shows; their
    // graphics come back with the snapshot, which knows of neither.
    struct SVue {
        QPointer<QAbstractScrollArea> zone;
        IIhmVue* vue = nullptr;
        uint8_t num = 1;
        uint8_t den = 1;
        int x = 0;
        int y = 0;
    };
    std::vector<SVue> vues;
    for (QMdiSubWindow* fenetre : m_pZoneMdi->subWindowList())
        for (QAbstractScrollArea* zone : fenetre->findChildren<QAbstractScrollArea*>())
            if (auto* vue = dynamic_cast<IIhmVue*>(zone)) {
                SVue v{zone, vue};
                vue->GetZoom(v.num, v.den);
                v.x = zone->horizontalScrollBar()->value();
                v.y = zone->verticalScrollBar()->value();
                vues.push_back(v);
            }
    doc->RestoreUndo();
    for (const SVue& v : vues)
        if (v.zone) {
            uint8_t num = 1;
            uint8_t den = 1;
            v.vue->GetZoom(num, den);
            if (num != v.num || den != v.den)
                v.vue->SetZoom(v.num, v.den);
            v.zone->horizontalScrollBar()->setValue(v.x);
            v.zone->verticalScrollBar()->setValue(v.y);
        }
    if (actif) {
        m_pZoneMdi->setActiveSubWindow(actif);
        // The zoom box shows the active view's zoom again.
        if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(actif->widget()))
            edition->Activer(*this);
    }
    MettreAJourCommandes();
    QApplication::restoreOverrideCursor();
}

void CIhmMainFrame::ChoisirZoomCommande(uint32_t commande)
{
    for (size_t i = 0; i < m_Zooms.size(); ++i)
        if (m_Zooms[i].commande == commande) {
            m_pComboZoom->setCurrentIndex(static_cast<int>(i));
            ChoisirZoom(static_cast<int>(i));
            return;
        }
}

void CIhmMainFrame::ChoisirZoom(int index)
{
    if (index == m_nIndexZoom || index < 0 || index >= static_cast<int>(m_Zooms.size()))
        return;
    m_nIndexZoom = index;
    m_nZoomCourant = m_Zooms[index].valeur;
    if (m_SetZoomVue)
        m_SetZoomVue(m_nZoomCourant);
    CheckZoomItem();
}

namespace {

// The loader's state of every language on the simulator, 11 (unknown) where
// the hook answers false.
std::vector<int> EtatsLangues(const std::function<bool(unsigned, int&)>& etatLangue)
{
    std::vector<int> etats(kNombreLangues, CIhmMainFrame::kCibleInconnue);
    for (unsigned langue = 0; langue < kNombreLangues; ++langue) {
        int etat = 0;
        if (etatLangue && etatLangue(langue, etat))
            etats[langue] = etat;
    }
    return etats;
}

} // namespace

void CIhmMainFrame::ChargerEtatsLangues()
{
    m_EtatsLangues = EtatsLangues(m_EtatLangue);
}

void CIhmMainFrame::FillLanguageMenu(QMenu& menu, uint32_t premier)
{
    std::erase_if(m_MenusLangues, [&](const auto& m) { return !m.first || m.first == &menu; });
    m_MenusLangues.emplace_back(&menu, premier);
    if (m_EtatsLangues.empty())
        ChargerEtatsLangues();
    RemplirMenuLangues(menu, premier);
}

void CIhmMainFrame::RemplirMenuLangues(QMenu& menu, uint32_t premier)
{
    menu.clear();
    for (unsigned langue = 0; langue < m_EtatsLangues.size(); ++langue) {
        if (m_EtatsLangues[langue] == kCibleInconnue)
            continue;
        QAction* action = Commande(premier + langue);
        action->setText(VersQString(GetLanguageName(langue)));
        menu.addAction(action);
    }
}

void CIhmMainFrame::DemanderEtatsLangues()
{
    if (!m_EtatLangue)
        return;
    // A question under way may have read the states before the change that
    // asks again: the next one follows its answer.
    if (m_bEtatsLanguesDemandes) {
        m_bEtatsLanguesRedemandes = true;
        return;
    }
    m_bEtatsLanguesDemandes = true;
    auto travail = std::make_shared<platform::Travail>();
    const bool lance = platform::Travail::Lancer(
        travail, [etatLangue = m_EtatLangue, cadre = QPointer<CIhmMainFrame>(this)](platform::Travail&) -> uint32_t {
            std::vector<int> etats = EtatsLangues(etatLangue);
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [cadre, etats] { if (cadre) cadre->PrendreEtatsLangues(etats); },
                    Qt::QueuedConnection);
            return 0;
        });
    if (!lance)
        m_bEtatsLanguesDemandes = false;
}

void CIhmMainFrame::PrendreEtatsLangues(const std::vector<int>& etats)
{
    m_bEtatsLanguesDemandes = false;
    if (m_bEtatsLanguesRedemandes) {
        m_bEtatsLanguesRedemandes = false;
        DemanderEtatsLangues();
    }
    if (etats == m_EtatsLangues)
        return;
    m_EtatsLangues = etats;
    for (const auto& [menu, premier] : m_MenusLangues)
        if (menu)
            RemplirMenuLangues(*menu, premier);
}

void CIhmMainFrame::ShowModeBars(int mode)
{
    g_bBarreSimuVisible = mode != IIhmProjetDoc::kEdition;
    if (auto* simu = qobject_cast<CIhmQ2BarSimu*>(m_pBarreSimu); simu && g_bBarreSimuVisible) {
        simu->SetMode(mode);
        AppliquerVitesseSimu();
    }
    if (m_pBarreSimu)
        m_pBarreSimu->setVisible(g_bBarreSimuVisible);
    // Hidden, the bar leaves the rows as they were: the layout kept in the
    // profile is the user's.
    RangerBarreSimu(*this, m_pBarrePrincipale, m_pBarreSimu);
}

void CIhmMainFrame::AppliquerVitesseSimu()
{
    auto* simu = qobject_cast<CIhmQ2BarSimu*>(m_pBarreSimu);
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!simu || !doc || doc->GetMode() == IIhmProjetDoc::kEdition)
        return;
    const int periode = simu->GetPeriode() ? simu->GetPeriode()->value() : 100;
    doc->SetPeriodeSurveillance(periode / 100);
}

void CIhmMainFrame::SetCoherence(bool coherent)
{
    if (auto* barre = qobject_cast<CIhmQ2BarMain*>(m_pBarrePrincipale))
        barre->SetCoherence(coherent);
}

void CIhmMainFrame::ShowMainBar(bool show)
{
    if (m_pBarrePrincipale)
        m_pBarrePrincipale->setVisible(show);
}

void CIhmMainFrame::SetModeLabel(int mode)
{
    uint32_t texte = 0;
    switch (mode) {
    case IIhmProjetDoc::kSupervision:
        texte = IDS_MODE_MONITORING;
        break;
    case IIhmProjetDoc::kSimulation:
        texte = IDS_MODE_SIMULATION;
        break;
    case IIhmProjetDoc::kEdition:
        texte = IDS_MODE_EDITION;
        break;
    default:
        return;
    }
    if (auto* barre = qobject_cast<CIhmQ2BarMain*>(m_pBarrePrincipale))
        barre->SetModeCaption(TexteLangue(texte));
}

void CIhmMainFrame::SetCommAnimation(int etat)
{
    const bool change = etat != m_nEtatAnimation;
    m_bAnimation = etat == kCibleRun;
    m_nEtatAnimation = etat;
    if (auto* barre = qobject_cast<CIhmQ2BarMain*>(m_pBarrePrincipale))
        barre->GetAnimation()->Jouer(m_bAnimation);
    // A target that comes to RUN or STOP is the document's target state,
    // which the RUN and STOP commands and their marks on the bar show at
    // once, not at the next opening of a menu.
    if (change && (etat == kCibleRun || etat == kCibleStop))
        if (IIhmProjetDoc* doc = GetActiveProjetDoc()) {
            doc->SetEtatCible(etat);
            MettreAJourCommandes();
        }
}

void CIhmMainFrame::SuivreEtatCible()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc || (doc->GetMode() == IIhmProjetDoc::kEdition && !doc->IsFaceAvant()))
        return;
    const int etat = doc->GetEtatCible();
    if ((etat == kCibleRun || etat == kCibleStop) && etat != m_nEtatAnimation)
        SetCommAnimation(etat);
}

bool CIhmMainFrame::SwitchMode(uint32_t commande)
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc)
        return false;
    if (doc->IsImport()) {
        MessageBoxLang(IDS_IMPORT_REFUSE);
        return false;
    }
    int nouveau = ModeDeCommande(commande);
    const int actuel = doc->GetMode();
    if (nouveau == 0 || nouveau == actuel)
        return true;
    // Each mode's way in and out goes through the loader (the simulator's
    // speed and program, the module's monitoring).
    if (!AttendreChargeurLibre())
        return false;
    const auto magneto = [this](int evenement) {
        if (m_EvenementMagneto)
            m_EvenementMagneto(evenement);
    };

    if (nouveau == IIhmProjetDoc::kSimulation && doc->GetDerniereVueLd() != 2)
        doc->ShowLdEditView();
    doc->SetEtatSimu(IIhmProjetDoc::kSimuAucun);
    m_nEtatCibleCoupure = kCibleInconnue;

    switch (nouveau) {
    case IIhmProjetDoc::kSimulation: {
        if (actuel == IIhmProjetDoc::kSupervision && !doc->LeaveSimulation(0))
            return false;
        if (m_pCible)
            m_pCible->EnvoyerVitesse();
        // The simulated module starts at the recorder's date, before its
        // first cycle: a simulation started paused shows that date too.
        std::optional<std::array<uint8_t, 7>> debut;
        if (m_DebutMagneto)
            debut = m_DebutMagneto();
        else
            qCritical("Main frame: no start date of the recorder");
        // The recorder follows a simulation that started only: after a
        // refused start the document stays in edition, with no simulator
        // for the recorder to read.
        if (!doc->EnterSimulation(true, debut)) {
            nouveau = IIhmProjetDoc::kEdition;
            SetCommAnimation(kCibleStop);
        } else {
            doc->SetEtatSimu(AppSettings().m_bSimuEnPause ? IIhmProjetDoc::kSimuPause : IIhmProjetDoc::kSimuMarche);
            magneto(1);
        }
        break;
    }
    case IIhmProjetDoc::kSupervision:
        if (actuel == IIhmProjetDoc::kSimulation && !doc->LeaveSimulation(CibleSimulateur(*doc)))
            return false;
        if (!doc->EnterMonitoring())
            nouveau = IIhmProjetDoc::kEdition;
        break;
    default:
        if (actuel == IIhmProjetDoc::kSimulation) {
            if (!doc->LeaveSimulation(CibleSimulateur(*doc)))
                return false;
            magneto(3);
            magneto(6);
        }
        else if (actuel == IIhmProjetDoc::kSupervision && !doc->LeaveSimulation(0))
            return false;
        SetCommAnimation(kAnimationArretee);
        break;
    }
    doc->SetMode(nouveau);
    OnModeDocument();
    SuivreEtatCible();
    return true;
}

void CIhmMainFrame::ListerFenetres(QMenu& popup)
{
    for (QAction* action : popup.actions())
        if (action->property("fenetre").isValid())
            delete action;
    // Below a separator, each shown window numbered from 1 by its title,
    // the active one checked; choosing one brings it up, restored from its
    // icon, maximised when the active one is.
    QMdiSubWindow* active = m_pZoneMdi->activeSubWindow();
    int numero = 0;
    for (QMdiSubWindow* fenetre : m_pZoneMdi->subWindowList()) {
        if (fenetre->isHidden() || numero == 9)
            continue;
        if (numero == 0)
            popup.addSeparator()->setProperty("fenetre", true);
        QAction* action = popup.addAction(QStringLiteral("&%1 %2").arg(++numero).arg(fenetre->windowTitle()));
        action->setProperty("fenetre", true);
        action->setCheckable(true);
        action->setChecked(fenetre == active);
        QPointer<QMdiSubWindow> cible(fenetre);
        connect(action, &QAction::triggered, this, [this, cible] {
            if (!cible)
                return;
            QMdiSubWindow* avant = m_pZoneMdi->activeSubWindow();
            const bool agrandir = avant && avant != cible && avant->isMaximized()
                && (cible->windowFlags() & Qt::WindowMaximizeButtonHint);
            if (agrandir)
                cible->showMaximized();
            else if (cible->isMinimized())
                cible->showNormal();
            m_pZoneMdi->setActiveSubWindow(cible);
            cible->raise();
        });
    }
}

void CIhmMainFrame::ArrangerIcones()
{
    // The minimised windows in a row along the bottom of the area, from the
    // left.
    int x = 0;
    const int bas = m_pZoneMdi->viewport()->height();
    for (QMdiSubWindow* fenetre : m_pZoneMdi->subWindowList())
        if (fenetre->isMinimized() && fenetre->isVisible()) {
            fenetre->move(x, std::max(0, bas - fenetre->height()));
            x += fenetre->width();
        }
}

void CIhmMainFrame::SetStyleSymbole(uint32_t commande)
{
    GfxLdStyleSymbole() = StyleDeCommande(commande);
    // The rungs of every ladder view are drawn again in the new style.
    for (QMdiSubWindow* fenetre : m_pZoneMdi->subWindowList())
        for (QAbstractScrollArea* zone : fenetre->findChildren<QAbstractScrollArea*>())
            if (auto* vue = dynamic_cast<IIhmVue*>(zone); vue && vue->GetKindVue() == kVueLdEdition)
                zone->viewport()->update();
}

void CIhmMainFrame::EvenementModule(uint32_t code, bool signaler)
{
    if (code != kLiaisonPerdue)
        return;
    m_nEtatModem = 0;
    // What ran over the link stops: monitoring goes back to edition, a
    // remote front panel stops, and the user is told why.
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    bool interrompu = false;
    if (doc && doc->IsFaceAvant() && AGestionnaire(kCmdFaceAvantArret)) {
        interrompu = true;
        Executer(kCmdFaceAvantArret);
    } else if (doc && doc->GetMode() == IIhmProjetDoc::kSupervision) {
        interrompu = true;
        SwitchMode(kCmdEdition);
    }
    SetCommAnimation(kAnimationArretee);
    MettreAJourPaneLiaison(m_nEtatModem);
    if (interrompu && signaler)
        MessageBoxLang(IDS_LIGNE_COUPEE, platform::MB_ICONERROR);
}

void CIhmMainFrame::PostMessage(uint32_t message, uint32_t etat, SModemComm*)
{
    if (message != WM_MODEM_ETAT)
        return;
    // The line's states may come from its own thread.
    QMetaObject::invokeMethod(this, [this, etat] { EvenementModule(etat); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// The simulated target

void CIhmMainFrame::SetCible(ICibleSimu* cible)
{
    m_pCible = cible;
    if (!cible)
        return;
    for (uint32_t id : {32926u, 32982u})
        SetCommande(id, [this] { RunModule(); });
    for (uint32_t id : {32927u, 32986u})
        SetCommande(id, [this] { StopModule(); });
    SetCommande(32983, [this] { PauseRun(); });
    SetCommande(1295, [this] { PauseRun(); });
    // The Simulation menu's Run resumes a paused simulation; its single
    // step is the bar's.
    SetCommande(ID_SIMU_REPRENDRE, [this] { PauseRun(); });
    SetCommande(1296, [this] { UnPas(); });
    SetCommande(ID_SIMU_UN_PAS, [this] { UnPas(); });
    for (uint32_t id : {32987u, 32988u, 1298u})
        SetCommande(id, [this] { CoupureSecteur(); });
}

bool CIhmMainFrame::CommanderSimulateur(IIhmProjetDoc& doc, std::function<bool()> commande, int lectureMs,
                                        bool relance, std::function<void()> apres)
{
    // The monitoring thread runs the command between two rounds and reads
    // the state: the window goes on answering, and no refresh of the live
    // states meanwhile takes a state from before the command.
    IIhmProjetDoc* d = &doc;
    auto fin = [this, d, commande, lectureMs, relance, apres](bool reussie, int etat) {
        if (etat == kCibleRun || etat == kCibleStop)
            d->SetEtatCible(etat);
        // The commands' states and marks, and the animation, follow the
        // target's.
        if (d == GetActiveProjetDoc()) {
            SuivreEtatCible();
            MettreAJourCommandes();
        }
        if (reussie && relance && etat == kCibleStop && d->GetMode() == IIhmProjetDoc::kSimulation
            && MessageBoxLang(37544, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES
            && CommanderSimulateur(*d, commande, lectureMs, relance, apres))
            return;
        if (apres)
            apres();
    };
    return doc.CommanderCible(std::move(commande), lectureMs, std::move(fin));
}

bool CIhmMainFrame::SendTargetCommand(int code, bool rapport, std::function<void()> apres)
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!m_pCible)
        return false;
    if (doc && doc->GetMode() == IIhmProjetDoc::kSimulation) {
        ICibleSimu* cible = m_pCible;
        const int simulateur = CibleSimulateur(*doc);
        return CommanderSimulateur(*doc, [cible, simulateur, code] { return cible->Envoyer(simulateur, code); },
            kAttenteDemarrageMs, true, std::move(apres));
    }
    const bool resultat = [&] {
        if (const int pret = m_pCible->PreparerModule(); pret != 2)
            return pret == 1;
        for (;;) {
            if (!m_pCible->Envoyer(0, code))
                return false;
            // The module takes half a second to start: the window goes on
            // painting and running its timers meanwhile, user input held
            // back.
            if (m_Attendre) {
                m_Attendre(kAttenteDemarrageMs);
            } else {
                QEventLoop attente;
                QTimer::singleShot(kAttenteDemarrageMs, &attente, &QEventLoop::quit);
                attente.exec(QEventLoop::ExcludeUserInputEvents);
            }
            int etat = kCibleInconnue;
            if (!m_pCible->LireEtat(0, etat))
                return false;
            if (etat == kCibleRun || etat == kCibleStop)
                SetCommAnimation(etat);
            if (etat != kCibleStop) {
                if (rapport)
                    m_pCible->Annoncer(IDS_DEMARRAGE_REUSSI, 1000);
                return true;
            }
            if (MessageBoxLang(37544, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                return true;
        }
    }();
    if (apres)
        apres();
    return resultat;
}

bool CIhmMainFrame::StopTarget(bool rapport, std::function<void()> apres)
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!m_pCible)
        return false;
    if (doc && doc->GetMode() == IIhmProjetDoc::kSimulation) {
        return CommanderSimulateur(*doc, m_pCible->ArretDiffere(CibleSimulateur(*doc)), 0, false, std::move(apres));
    }
    const bool resultat = [&] {
        if (const int pret = m_pCible->PreparerModule(); pret != 2)
            return pret == 1;
        if (!m_pCible->Arreter(0))
            return false;
        SetCommAnimation(kCibleStop);
        if (rapport)
            m_pCible->Annoncer(IDS_ARRET_REUSSI, 1000);
        return true;
    }();
    if (apres)
        apres();
    return resultat;
}

void CIhmMainFrame::EvenementMagneto(int evenement)
{
    if (m_EvenementMagneto)
        m_EvenementMagneto(evenement);
}

void CIhmMainFrame::RunModule()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc || doc->GetMode() != IIhmProjetDoc::kSimulation) {
        SendTargetCommand(23, true);
        return;
    }
    if (doc->GetEtatCible() == kCibleRun)
        return;
    if (doc->GetLangage() == IIhmProjetDoc::kLangageLd && m_PeriodeMagneto && !m_PeriodeMagneto())
        return;
    const int code = m_nEtatCibleCoupure == kCibleStop ? 24 : 23;
    m_nEtatCibleCoupure = kCibleInconnue;
    // A module the recorder stopped at its period's end runs again: the
    // thread's rounds run its program, not only its time.
    if (doc->GetEtatSimu() == IIhmProjetDoc::kSimuCibleArretee)
        doc->SetEtatSimu(IIhmProjetDoc::kSimuMarche);
    SendTargetCommand(code, true, [this] { EvenementMagneto(2); });
}

void CIhmMainFrame::StopModule()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    m_nEtatCibleCoupure = kCibleInconnue;
    if (!doc || doc->GetMode() != IIhmProjetDoc::kSimulation)
        StopTarget(true);
    else if (doc->GetEtatCible() != kCibleStop)
        StopTarget(true, [this] { EvenementMagneto(3); });
}

void CIhmMainFrame::PauseRun()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc || doc->GetMode() != IIhmProjetDoc::kSimulation)
        return;
    // The run state changes at once (the thread's rounds freeze or go
    // on); the target follows on the thread.
    if (doc->GetEtatSimu() != IIhmProjetDoc::kSimuPause) {
        doc->SetEtatSimu(IIhmProjetDoc::kSimuPause);
        StopTarget(false, [this] { EvenementMagneto(4); });
    }
    else {
        doc->SetEtatSimu(IIhmProjetDoc::kSimuMarche);
        SendTargetCommand(25, false, [this] { EvenementMagneto(4); });
    }
}

void CIhmMainFrame::UnPas()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc || doc->GetMode() != IIhmProjetDoc::kSimulation || doc->PasEnAttente())
        return;
    doc->SetEtatSimu(IIhmProjetDoc::kSimuPause);
    // The simulator resumes before the thread runs its single cycle.
    SendTargetCommand(25);
    doc->AjouterPas();
}

void CIhmMainFrame::CoupureSecteur()
{
    IIhmProjetDoc* doc = GetActiveProjetDoc();
    if (!doc || doc->GetMode() != IIhmProjetDoc::kSimulation)
        return;
    auto apres = [this] { EvenementMagneto(5); };
    if (doc->GetEtatSimu() == IIhmProjetDoc::kSimuCoupure) {
        // Restored as the target was at the cut: running, or stopped.
        if (m_nEtatCibleCoupure != kCibleStop) {
            doc->SetEtatSimu(IIhmProjetDoc::kSimuMarche);
            SendTargetCommand(24, false, apres);
        }
        else {
            doc->SetEtatSimu(IIhmProjetDoc::kSimuCibleArretee);
            StopTarget(false, apres);
        }
    }
    else {
        m_nEtatCibleCoupure = doc->GetEtatCible();
        doc->SetEtatSimu(IIhmProjetDoc::kSimuCoupure);
        StopTarget(false, apres);
    }
}

// ---------------------------------------------------------------------------
// Tips, link pane, closing

QUrl CIhmMainFrame::AdresseAide(uint32_t contexte)
{
    // The help of the language the program speaks: its texts' language.
    const std::string fichier = platform::Format("Q2Help/Quarn2_%u.chm", GetLangueTextes());
    QUrl adresse = QUrl::fromLocalFile(QString::fromStdString(platform::JoinPath(platform::ProgramFolder(), fichier)));
    if (contexte != 0)
        adresse.setFragment(QString::number(contexte));
    return adresse;
}

void CIhmMainFrame::ShowHelp(uint32_t contexte)
{
    // No help ships with the program: a missing file is said, never left
    // to a browser that would show nothing.
    const QUrl adresse = AdresseAide(contexte);
    const std::string fichier = platform::Utf8ToCp1252(adresse.toLocalFile().toStdString());
    if (!platform::FileExists(fichier) || !QDesktopServices::openUrl(adresse))
        MessageBoxLangFormat(IDS_AIDE_ABSENTE, fichier, platform::MB_ICONINFORMATION);
}

void CIhmMainFrame::AfficherInvite(uint32_t id)
{
    if (!m_pPaneInvite)
        return;
    const std::string texte = id != 0 ? LoadLangString(id) : std::string();
    m_pPaneInvite->setText(VersQString(texte.substr(0, texte.find('\n'))));
}

QString CIhmMainFrame::TexteInfoBulle(uint32_t id) const
{
    if (id == 0 || (id == 59648 && !GetActiveProjetDoc()))
        return {};
    // The editing frames' own tips: the references of the module and of its
    // extensions in the module bar.
    if (id == kReferenceModule)
        return TexteLangue(IDS_REFERENCE_MODULE).left(80);
    if (id > kReferenceModule && id <= kReferenceModule + 3)
        return TexteLangue(IDS_REFERENCE_EXTENSION).left(80);
    // The program's properties have no text of their own: they take the
    // program configuration's.
    const std::string texte = LoadLangString(id == kCmdProprietes ? kCmdConfigurationProgramme : id);
    const size_t lf = texte.find('\n');
    if (lf == std::string::npos)
        return {};
    const size_t fin = texte.find('\n', lf + 1);
    std::string court = texte.substr(lf + 1, fin == std::string::npos ? std::string::npos : fin - lf - 1);
    if (court.size() > 80)
        court.resize(80);
    return VersQString(court);
}

std::string CIhmMainFrame::TexteLiaison(const CAppSettings& settings, int etatModem)
{
    if (settings.m_bModem)
        return platform::Format("%s %s", settings.m_strModem.c_str(),
            LoadLangString(etatModem == 2 ? IDS_CONNECTE : IDS_DECONNECTE).c_str());
    return settings.m_strPort;
}

void CIhmMainFrame::MettreAJourPaneLiaison(int etatModem)
{
    if (m_pPaneLiaison)
        m_pPaneLiaison->setText(VersQString(TexteLiaison(AppSettings(), etatModem)));
    if (m_pIconeLiaison) {
        const GfxImage image = LoadBitmapResource(AppSettings().m_bModem ? IDB_MODEM : IDB_PORT);
        m_pIconeLiaison->setPixmap(image && !image->isNull() ? QPixmap::fromImage(*image) : QPixmap());
    }
}

void CIhmMainFrame::DeposerFichiers(const QStringList& fichiers)
{
    activateWindow();
    if (fichiers.isEmpty())
        return;
    if (IIhmProjetDoc* doc = GetActiveProjetDoc()) {
        if (doc->GetMode() != IIhmProjetDoc::kEdition)
            SwitchMode(kCmdEdition);
        if (!doc->SaveModified())
            return;
    }
    // The path is made whole at once: the current folder may change while
    // the document is open, and its saves go where it was read.
    const std::string path = QDir::cleanPath(QFileInfo(fichiers.front().left(260)).absoluteFilePath()).toStdString();
    if (m_OuvrirDocument)
        m_OuvrirDocument(path);
    else if (CIhmDocManager* manager = GetDocManager())
        manager->OpenDocumentFile(path);
}

void CIhmMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CIhmMainFrame::dropEvent(QDropEvent* event)
{
    QStringList fichiers;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            fichiers << url.toLocalFile();
    event->acceptProposedAction();
    DeposerFichiers(fichiers);
}

void CIhmMainFrame::LoadBarState()
{
    const auto profil = OpenProfile();
    const QByteArray etat = profil->value("DockState").toByteArray();
    if (!etat.isEmpty())
        restoreState(etat);
}

void CIhmMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The title is the product's name whatever the documents: a maximised
    // document window does not add its own to it.
    if (event->type() == QEvent::WindowTitleChange)
        if (const QString titre = TexteLangue(IDS_TITRE); windowTitle() != titre)
            setWindowTitle(titre);
}

void CIhmMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_Fermeture && !m_Fermeture()) {
        event->ignore();
        return;
    }
    // A running simulation or monitoring stops before the layout is kept.
    if (IIhmProjetDoc* doc = GetActiveProjetDoc(); doc && doc->GetMode() != IIhmProjetDoc::kEdition)
        SwitchMode(kCmdEdition);
    OpenProfile()->setValue("DockState", saveState());
    QMainWindow::closeEvent(event);
}
