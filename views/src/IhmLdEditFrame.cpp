#include "editviews/IhmLdEditFrame.h"

#include <QActionGroup>
#include <QChildEvent>
#include <QLayout>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QToolBar>
#include <QTimer>

#include "editviews/IhmBlocBarreFonct.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmLdFaceAvantView.h"
#include "editviews/IhmLdParamView.h"
#include "editviews/IhmLdTextesView.h"
#include "documents/IhmLdDoc.h"
#include "editviews/IhmRechercheElem.h"

#include "ImageStore.h"
#include "bars/BarEdit.h"
#include "bars/BarHeaderGrille.h"
#include "bars/BarreCoherence.h"
#include "bars/BarFct.h"
#include "bars/BarreFonction.h"
#include "bars/BarStatus.h"
#include "bars/FctPalette.h"
#include "bars/DialogBar.h"
#include "Language.h"
#include "ProjetDocInterface.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "views/BaseView.h"

#include "blocks/FctBase.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "controls/IhmCtrlJauge.h"
#include "graphics/GfxGestObjet.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "core/LangString.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QLineEdit>
#include <QStatusBar>
#include <QMimeData>
#include <QPixmap>
#include <QSettings>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

enum : uint32_t {
    IDS_TITRE_RECHERCHE = 36355,
    ID_SAISIE_QUARN = 32919,
    ID_SAISIE_LADDER = 32918,
    ID_VUE_PARAMETRES = 33113,
    ID_VUE_TEXTES = 33114,
    ID_AFFICHER_ENTREES = 32995,
    ID_AFFICHER_BOBINES = 32996,
    ID_AFFICHER_SORTIES = 32997,
    ID_AFFICHER_TOUCHES = 32998,
    ID_AFFICHER_ANALOGIQUES = 32999,
    ID_AFFICHER_BLOCS = 33000,
    ID_AFFICHER_COHERENCE = 32980,
    ID_RECHERCHER_ELEMENT = 33086,
    ID_AFFICHER_FONCTIONS = 32790,
    IDS_COHERENCE = 36353,
    IDS_FONCTIONS_UTILISEES = 36365,
    ID_BARRE_GROUPES = 59640,
    IDS_BARRE_GROUPES = 36010,
    IDS_APERCU_ZONE = 32992,
    // The one zoom step of the parameters and texts views: 100 %.
    kCmdZoom100 = 32949,
};
constexpr uint16_t kZoomUnique = 0x0101;

// Ladder element types of the element bars and of the function blocks.
enum : uint16_t {
    kTypeComparateur = 151,
    kTypeCompteur = 152,
    kTypeTemporisateur = 153,
    kTypeTexte = 154,
    kTypeHorloge = 155,
    kTypeComparateurCompteur = 157,
    kTypeCompteurRapide = 173,
    kTypeMemoire = 156,
    kTypeEntree = 161,
    kTypeTouche = 162,
    kTypeSortie = 166,
    kTypeRetroEclairage = 167,
};

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace

CIhmListeElementsLd::CIhmListeElementsLd(QWidget* parent) : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Snap);
    setIconSize(QSize(24, 24));
    setGridSize(QSize(44, 48));
}

QMimeData* CIhmListeElementsLd::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    return CIhmLdEditView::DonneesElement(static_cast<uint16_t>(items.front()->data(Qt::UserRole).toUInt()));
}

namespace {

// The tabs of the stacked element bars with half the toolkit's room around
// their titles: the five titles then show whole beside the rungs in a
// window 1024 pixels wide.
class CStyleOnglets : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const override
    {
        const int valeur = QProxyStyle::pixelMetric(metrique, option, widget);
        return metrique == PM_TabBarTabHSpace ? valeur / 2 : valeur;
    }
};

} // namespace

void CIhmLdEditFrame::childEvent(QChildEvent* event)
{
    CIhmEditFrame::childEvent(event);
    if (event->type() == QEvent::ChildPolished)
        if (auto* onglets = qobject_cast<QTabBar*>(event->child());
            onglets && m_pStyleOnglets && onglets->style() != m_pStyleOnglets.get())
            onglets->setStyle(m_pStyleOnglets.get());
}

CIhmLdEditFrame::CIhmLdEditFrame(IIhmProjetDoc& doc, CIhmLdEditView* vue, QWidget* parent)
    : CIhmEditFrame(doc, vue, parent), m_nModeBarres(doc.GetMode())
{
    setObjectName("CIhmLdEditFrame");
    m_pStyleOnglets = std::make_unique<CStyleOnglets>();
    // The FBD block families have no place beside the rungs: the ladder frame
    // places its elements from its own element bars.
    if (QToolBar* familles = GetBarreFonctions()) {
        removeToolBar(familles);
        delete familles;
    }
    CreerBarresHaut();
    CreerBarresElements();
    CreerBarreCoherence();
    CreerBarreRecherche();
    CreerBarreGroupes();
    if (vue) {
        connect(vue, &CIhmLdEditView::programmeModifie, this, &CIhmLdEditFrame::MettreAJourBarres);
        // The rows gauge of the rung view, with its tip, in the frame's
        // status bar beside the show/hide buttons of the element bars.
        CreerBarreStatus([vue](QWidget* parent) {
            auto* jauge = new CIhmCtrlJauge(parent);
            jauge->setToolTip(VersQString(LoadLangString(IDS_APERCU_ZONE)));
            vue->SetJauge(jauge);
            return jauge;
        });
    }
    MettreAJourBarres();
    MontrerBoutonsAffichage();
    // A run starts on the rungs: the panel's session ends first.
    if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc)) {
        projet->SetMontrerVueLd([this] { AfficherVue(kVueLadder); });
        m_Abonnement = projet->Doc().Abonner([this](uint32_t changements) { SurChangement(changements); });
    }
    // The edition layout of the last session, once the frame shows.
    if (m_nModeBarres == IIhmProjetDoc::kEdition) {
        auto profil = OpenProfile();
        if (profil->contains(kEtatEdition))
            m_EtatEnAttente = profil->value(kEtatEdition).toByteArray();
    }
}

void CIhmLdEditFrame::showEvent(QShowEvent* event)
{
    CIhmEditFrame::showEvent(event);
    if (m_bMontre)
        return;
    m_bMontre = true;
    if (m_EtatEnAttente)
        RestaurerEtat(*std::exchange(m_EtatEnAttente, std::nullopt));
    ElargirOngletsBientot();
}

CIhmLdEditFrame::~CIhmLdEditFrame()
{
    m_Abonnement.Terminer();
    // A session on the module's panel ends with the frame, while the
    // document is still there; the document asked about saving what the
    // panel entered before its frame went (CIhmProjetDocApp::SaveModified).
    if (auto* quarn = GetVueQuarn())
        quarn->Arreter(false);
    if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc))
        projet->SetMontrerVueLd({});
    // The layout of the mode in use is kept for the next ladder frame.
    if (m_bMontre)
        OpenProfile()->setValue(m_nModeBarres == IIhmProjetDoc::kEdition ? kEtatEdition : kEtatSimulation, saveState());
    // The tab bars outlive this body: they go back to the program's style
    // before theirs goes.
    for (QTabBar* onglets : findChildren<QTabBar*>())
        if (onglets->style() == m_pStyleOnglets.get())
            onglets->setStyle(nullptr);
}

CFctGraphe* CIhmLdEditFrame::Graphe() const
{
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    return projet ? projet->Doc().GetGraphe() : nullptr;
}

CIhmLdEditView* CIhmLdEditFrame::GetVueLd() const
{
    return qobject_cast<CIhmLdEditView*>(m_pVue);
}

uint32_t CIhmLdEditFrame::BarreDuType(uint16_t type)
{
    switch (type) {
    case kTypeEntree:
        return ID_BARRE_ENTREES;
    case kTypeMemoire:
        return ID_BARRE_BOBINES;
    case kTypeSortie:
    case kTypeRetroEclairage:
        return ID_BARRE_SORTIES;
    case kTypeTouche:
        return ID_BARRE_TOUCHES;
    case kTypeComparateur:
        return ID_BARRE_ANALOGIQUES;
    default:
        return ID_BARRE_BLOCS;
    }
}

void CIhmLdEditFrame::CreerBarresHaut()
{
    // The edit bar: one tab-like button a view, each running its view's
    // action.
    auto* groupe = new QActionGroup(this);
    const std::pair<uint32_t, uint32_t> boutons[] = {
        {ID_SAISIE_QUARN, 35157}, {ID_SAISIE_LADDER, 35156}, {ID_VUE_PARAMETRES, 35158}, {ID_VUE_TEXTES, 35159}};
    for (const auto& bouton : boutons) {
        const uint32_t commande = bouton.first;
        auto* action = new QAction(VersQString(LoadLangString(bouton.second)), groupe);
        action->setCheckable(true);
        action->setObjectName(QString::number(commande));
        connect(action, &QAction::triggered, this, [this, commande] { OnCmdMsg(commande, nullptr); });
        m_ActionsVues.emplace_back(commande, action);
    }
    const auto actionDe = [this](uint32_t id) -> QAction* {
        for (const auto& [commande, action] : m_ActionsVues)
            if (commande == id)
                return action;
        return nullptr;
    };
    m_pBarreEdit = new CIhmQ2BarEdit(actionDe, this);
    groupe->setParent(m_pBarreEdit);
    m_pBarreEdit->setObjectName(QString::number(ID_BARRE_EDIT));
    m_pBarreEdit->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_pBarreEdit);
    addToolBarBreak(Qt::TopToolBarArea);
    // The header bar over the rungs: its button runs the module-style
    // entry as the edit bar's tab does, and the rung view draws the column
    // titles into it.
    QPointer<CIhmLdEditView> vue = GetVueLd();
    auto* entete = new CIhmQ2BarHeaderGrille(actionDe,
        [vue](QPainter& peintre, const QWidget& bande, const QRect& zone) {
            if (vue)
                vue->DessinerEnTete(peintre, bande, zone);
        },
        this);
    m_pBarreEnTete = entete;
    m_pBarreEnTete->setObjectName(QString::number(ID_BARRE_ENTETE));
    m_pBarreEnTete->setContentsMargins(0, 0, 0, 0);
    m_pBarreEnTete->layout()->setContentsMargins(0, 0, 0, 0);
    if (vue)
        vue->SetBarreEnTete(entete->GetBande());
    addToolBar(Qt::TopToolBarArea, m_pBarreEnTete);
    MettreAJourBarreEdit();
}

void CIhmLdEditFrame::RestaurerEtat(const QByteArray& etat)
{
    restoreState(etat);
    // The element lists stay hidden whatever a layout of another version
    // shows; in the run modes a family the program does not use has no bar.
    for (SBarre& barre : m_Barres)
        if (barre.dock)
            barre.dock->hide();
    if (m_nModeBarres != IIhmProjetDoc::kEdition)
        MontrerBarresRun(false);
    // The edit bar and the header bar keep their rows over the rungs
    // whatever a layout of another version placed there.
    if (m_pBarreEdit && m_pBarreEnTete) {
        removeToolBarBreak(m_pBarreEnTete);
        addToolBar(Qt::TopToolBarArea, m_pBarreEdit);
        addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, m_pBarreEnTete);
        MettreAJourBarreEdit();
    }
}

void CIhmLdEditFrame::ElargirOnglets()
{
    if (!isVisible())
        return;
    if (layout())
        layout()->activate();
    const QList<QDockWidget*> docks = findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTabBar* onglets : findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int manque = onglets->sizeHint().width() - onglets->width();
        if (!onglets->isVisible() || manque <= 0 || onglets->currentIndex() < 0)
            continue;
        // The dock of the tab in front, in a column beside the rungs (a row
        // along the top or bottom takes the frame's width).
        for (QDockWidget* dock : docks)
            if (dock->isVisible() && !dock->isFloating()
                && dock->windowTitle() == onglets->tabText(onglets->currentIndex())
                && (dockWidgetArea(dock) & (Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea))) {
                resizeDocks({dock}, {dock->width() + manque}, Qt::Horizontal);
                break;
            }
    }
}

void CIhmLdEditFrame::ElargirOngletsBientot()
{
    QMetaObject::invokeMethod(this, [this] { ElargirOnglets(); }, Qt::QueuedConnection);
}

bool CIhmLdEditFrame::IsVuePermise(uint32_t kind) const
{
    if (kind == kVueLadder)
        return true;
    // The side views are for edition; an imported program shows its rungs
    // only.
    if (m_Doc.GetMode() != IIhmProjetDoc::kEdition || m_Doc.IsImport())
        return false;
    // Entry on the module's panel needs a module with keys and a screen.
    if (kind == kVueQuarn) {
        auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
        const CDevQ2* module = projet ? projet->Doc().GetModule() : nullptr;
        return module && module->m_bClavierAfficheur != 0;
    }
    return true;
}

void CIhmLdEditFrame::MettreAJourBarreEdit()
{
    const std::pair<uint32_t, uint32_t> vues[] = {{ID_SAISIE_QUARN, kVueQuarn}, {ID_SAISIE_LADDER, kVueLadder},
        {ID_VUE_PARAMETRES, kVueParametres}, {ID_VUE_TEXTES, kVueTextes}};
    for (auto& [commande, action] : m_ActionsVues) {
        if (!action)
            continue;
        for (const auto& [c, kind] : vues)
            if (c == commande) {
                action->setEnabled(IsVuePermise(kind));
                action->setChecked(m_nVueAffichee == kind);
            }
    }
    if (m_pBarreEnTete)
        m_pBarreEnTete->setVisible(m_nVueAffichee == kVueLadder);
    // The element bar goes with the rungs and the texts, in edition.
    if (m_pBarreGroupes)
        m_pBarreGroupes->setVisible(m_Doc.GetMode() == IIhmProjetDoc::kEdition
                                    && (m_nVueAffichee == kVueLadder || m_nVueAffichee == kVueTextes));
}

void CIhmLdEditFrame::CreerBarresElements()
{
    if (m_Doc.IsImport())
        return;
    m_Barres = {
        {ID_BARRE_ENTREES, ID_AFFICHER_ENTREES, 36359, {}, {}},
        {ID_BARRE_BOBINES, ID_AFFICHER_BOBINES, 36362, {}, {}},
        {ID_BARRE_SORTIES, ID_AFFICHER_SORTIES, 36363, {}, {}},
        {ID_BARRE_TOUCHES, ID_AFFICHER_TOUCHES, 36360, {}, {}},
        {ID_BARRE_ANALOGIQUES, ID_AFFICHER_ANALOGIQUES, 36361, {}, {}},
        {ID_BARRE_BLOCS, ID_AFFICHER_BLOCS, 36365, {}, {}},
    };
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    QDockWidget* precedent = nullptr;
    for (SBarre& barre : m_Barres) {
        barre.dock = new QDockWidget(VersQString(LoadLangString(barre.titre)), this);
        barre.dock->setObjectName(QString::number(barre.id));
        barre.dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        barre.liste = new CIhmListeElementsLd(barre.dock);
        barre.liste->setObjectName(QString("Liste%1").arg(barre.id));
        barre.dock->setWidget(barre.liste);
        barre.dock->setMinimumWidth(120);
        // The five element bars stand in a column on the right, the
        // function blocks under them.
        addDockWidget(Qt::RightDockWidgetArea, barre.dock);
        if (precedent && barre.id != ID_BARRE_BLOCS)
            tabifyDockWidget(precedent, barre.dock);
        precedent = barre.dock;
        // Elements are placed from the family buttons' lists: these
        // lists stay hidden.
        barre.dock->hide();
    }
}

void CIhmLdEditFrame::CreerBarreRecherche()
{
    // The search bar under the rungs, beside the coherence bar.
    m_pRecherche = new CIhmRechercheElem;
    m_pRecherche->SetVueLd(GetVueLd());
    m_pRecherche->SetSupervision([this] { return GetVueSupervision(); });
    auto* barre = new CIhmDialogBar(VersQString(LoadLangString(IDS_TITRE_RECHERCHE)), m_pRecherche, ID_BARRE_RECHERCHE, this);
    // The supervision sheet changes apart from the rungs: the list is made
    // again whenever the bar shows.
    // Its tab shown or put behind the coherence bar's tells it too: "in
    // front" is what the element search command toggles.
    connect(barre, &QDockWidget::visibilityChanged, this, [this, barre](bool visible) {
        barre->setProperty("devant", visible);
        if (visible)
            MettreAJourRecherche();
    });
    m_pBarreRecherche = barre;
    addDockWidget(Qt::BottomDockWidgetArea, barre);
    if (m_pCoherence) {
        tabifyDockWidget(m_pCoherence, barre);
        m_pCoherence->raise();
    }
}

CIhmBaseView* CIhmLdEditFrame::GetVueSupervision() const
{
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    return projet ? dynamic_cast<CIhmBaseView*>(projet->Doc().GetLiveObjet(GFX_VUE_SUPERVISION)) : nullptr;
}

void CIhmLdEditFrame::MettreAJourRecherche()
{
    CIhmLdEditView* vue = GetVueLd();
    if (!m_pRecherche || !vue)
        return;
    // The cells that hold a function, then the supervision sheet's blocks.
    std::vector<CGfxObjet*> objets = vue->CellulesUtilisees();
    if (CIhmBaseView* supervision = GetVueSupervision())
        for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos;)
            if (CBaseObjet* objet = supervision->GetGestVue().GetNext(pos);
                objet && objet->GetKind() == OBJ_GFX_FCT_SUPERVISION)
                objets.push_back(static_cast<CGfxObjet*>(objet));
    m_pRecherche->SetListe(objets);
}

void CIhmLdEditFrame::CreerBarreCoherence()
{
    if (m_Doc.IsImport())
        return;
    auto* panneau = new CIhmBarreCoherence;
    m_pCoherence = new CIhmDialogBar(VersQString(LoadLangString(IDS_COHERENCE)), panneau, ID_BARRE_COHERENCE, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pCoherence);
    panneau->SetSelectionneur([this](const std::vector<std::pair<int, int>>& cellules) {
        CIhmLdEditView* vue = GetVueLd();
        if (!vue)
            return;
        AfficherVue(kVueLadder);
        vue->DeselectAll(true);
        CGfxObjet* premier = nullptr;
        for (const auto& [colonne, ligne] : cellules)
            if (CGfxObjet* cellule = vue->GetObjet(colonne, ligne)) {
                vue->SelectObjet(cellule);
                premier = premier ? premier : cellule;
            }
        if (premier)
            vue->MontreObjet(premier);
        vue->InvalidateSelection(true);
    });
}

void CIhmLdEditFrame::CreerBarreGroupes()
{
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    CFctGraphe* graphe = projet ? projet->Doc().GetGraphe() : nullptr;
    if (m_Doc.IsImport() || !graphe)
        return;
    const bool nouvelle = !m_pBarreGroupes;
    if (nouvelle) {
        auto* barre = new CIhmQ2BarFct(VersQString(LoadLangString(IDS_BARRE_GROUPES)), {}, nullptr, this);
        m_pBarreGroupes = barre;
        m_pBarreGroupes->setObjectName(QString::number(ID_BARRE_GROUPES));
        addToolBar(Qt::BottomToolBarArea, m_pBarreGroupes);
        // Over the rungs, the pointer coming on a button opens its list as
        // a click does.
        barre->SetSurvol([this](uint32_t id, QWidget* bouton) {
            if (m_nVueAffichee == kVueLadder && m_Doc.GetMode() == IIhmProjetDoc::kEdition)
                OuvrirPaletteLd(id, bouton);
        });
    }
    // The buttons follow the program's groups (16 at most), made again when
    // the groups changed (another module, an undo).
    auto* barre = qobject_cast<CIhmQ2BarFct*>(m_pBarreGroupes.data());
    const auto groupes = static_cast<uint16_t>(std::min<size_t>(graphe->GetNbGroupes(), 16));
    std::vector<CIhmQ2BarFct::SBoutonGroupe> boutons;
    for (uint16_t k = 0; k < groupes; ++k)
        if (CFctGroupe* groupe = graphe->FindGroupe(k)) {
            CIhmQ2BarFct::SBoutonGroupe b;
            b.id = CIhmQ2BarFct::ID_PREMIER_GROUPE + k;
            for (int c = 0; c < 4; ++c)
                b.images[static_cast<size_t>(c)] = groupe->GetBitmapId(c);
            CFctBase* type = CFctGraphe::FindBlocParType(groupe->m_nType);
            // A module may name a family with a letter that has no button
            // pictures: the button then shows its class's own pictures, off
            // and on, rather than a blank face.
            if (type && b.images[0] == CIhmQ2BarFct::IDB_NORMAL && type->GetBitmapEntree(0) != 0) {
                const uint32_t eteint = type->GetBitmapEntree(0);
                const uint32_t allume = type->GetBitmapSortie(1);
                b.images = {eteint, allume, allume, eteint};
            }
            if (type)
                b.bulle = VersQString(type->GetNomType());
            boutons.push_back(b);
        }
    const bool refaite = barre->SetGroupes(boutons, [this](uint32_t id, QWidget* bouton) {
        // Over the rungs the elements are listed to be dropped into them;
        // over the texts the list scrolls to the family's title.
        if (m_nVueAffichee == kVueLadder)
            OuvrirPaletteLd(id, bouton);
        else if (CIhmLdTextesView* textes = GetVueTextes(); textes && m_nVueAffichee == kVueTextes)
            textes->AfficheGroupe(static_cast<int>(id - CIhmQ2BarFct::ID_PREMIER_GROUPE));
    });
    if (nouvelle)
        MettreAJourBarreEdit();
    if (!refaite)
        return;
    // The frame takes the bar's new size at once, not at some later event.
    for (QWidget* w : {static_cast<QWidget*>(barre), static_cast<QWidget*>(this)}) {
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
        if (w->layout())
            w->layout()->activate();
    }
}

void CIhmLdEditFrame::OuvrirPaletteLd(uint32_t id, QWidget* bouton)
{
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    CFctGraphe* graphe = projet ? projet->Doc().GetGraphe() : nullptr;
    if (!graphe || id < CIhmQ2BarFct::ID_PREMIER_GROUPE)
        return;
    struct SCollecte : IFctVisiteur {
        void Visit(CFctBase* element) override
        {
            const auto& filtre = GfxLdDocument().filtreModule;
            if (!filtre || filtre(element))
                elements.push_back(element);
        }
        std::vector<CFctBase*> elements;
    } collecte;
    graphe->ForEachBlocGroupe(static_cast<uint16_t>(id - CIhmQ2BarFct::ID_PREMIER_GROUPE), &collecte);
    if (collecte.elements.empty())
        return;
    std::sort(collecte.elements.begin(), collecte.elements.end(),
        [](CFctBase* a, CFctBase* b) { return a->GetNumero() < b->GetNumero(); });
    if (!m_pPalette) {
        m_pPalette = new CIhmQ2FctWnd(this);
        // An element taken from the list is dropped into the rungs as from
        // its element bar.
        m_pPalette->GetVue().SetGlisserLd([](CFctBase* element, int canal) {
            return CIhmLdEditView::DonneesElement(element->GetNumero(), canal);
        });
        // The elements' comments are typed in the list while the program is
        // edited; the rungs and the bars show the new one.
        m_pPalette->GetVue().SetEditionCommentaires(
            [this] { return m_Doc.GetMode() == IIhmProjetDoc::kEdition; },
            [this](CFctBase* element, const std::string& commentaire) {
                // An edit of its own, which the document tells the views.
                if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc))
                    projet->Doc().ChangerCommentaire(element->GetNumero(), commentaire);
                if (CIhmLdEditView* vue = GetVueLd())
                    vue->viewport()->update();
            });
    }
    m_pPalette->hide();
    m_pPalette->Fill(collecte.elements);
    QPoint position = bouton ? bouton->mapToGlobal(QPoint(0, bouton->height())) : mapToGlobal(QPoint(0, 0));
    if (const QScreen* ecran = bouton ? bouton->screen() : screen()) {
        const QRect zone = ecran->availableGeometry();
        position.setX(std::min(position.x(), zone.right() - m_pPalette->width()));
        if (position.y() + m_pPalette->height() > zone.bottom() && bouton)
            position.setY(bouton->mapToGlobal(QPoint(0, 0)).y() - m_pPalette->height());
    }
    m_pPalette->move(position);
    m_pPalette->show();
    m_pPalette->raise();
}

CIhmDialogBar* CIhmLdEditFrame::GetBarreCoherence() const
{
    return m_pCoherence;
}

void CIhmLdEditFrame::MettreAJourCoherence()
{
    auto* panneau = m_pCoherence ? qobject_cast<CIhmBarreCoherence*>(m_pCoherence->GetPanneau()) : nullptr;
    CIhmLdEditView* vue = GetVueLd();
    CIhmLdDoc* doc = vue ? vue->GetLdDoc() : nullptr;
    if (!panneau || !doc || !doc->GetGraphe())
        return;
    // The document's own check, the one that verify and compile run.
    std::vector<SIhmResultatCheck> resultats;
    CListeWarnings elements;
    const bool coherent = doc->CheckProgramme(resultats, &elements);
    CListeWarnings warnings;
    for (const SIhmResultatCheck& r : resultats)
        warnings.push_back(MakeWarning(r.texte, r.ligne, r.colonne));
    warnings.splice(warnings.end(), elements);
    panneau->SetWarnings(warnings);
    // The main bar's check button tells at a glance.
    if (auto* principal = qobject_cast<CIhmMainFrame*>(window()))
        principal->SetCoherence(coherent);
}

QDockWidget* CIhmLdEditFrame::GetBarre(uint32_t id) const
{
    if (id == ID_BARRE_COHERENCE)
        return m_pCoherence;
    for (const SBarre& barre : m_Barres)
        if (barre.id == id)
            return barre.dock;
    return nullptr;
}

CIhmListeElementsLd* CIhmLdEditFrame::GetListe(uint32_t id) const
{
    for (const SBarre& barre : m_Barres)
        if (barre.id == id)
            return barre.liste;
    return nullptr;
}

void CIhmLdEditFrame::MettreAJourBarres()
{
    MettreAJourCoherence();
    CreerBarreGroupes();
    MettreAJourRecherche();
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    CFctGraphe* graphe = projet ? projet->Doc().GetGraphe() : nullptr;
    std::map<uint32_t, std::vector<CFctBase*>> familles;
    if (graphe)
        for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos;) {
            auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            if (bloc && bloc->IsLadder() && bloc->GetType() != LD_TYPE_DISPATCHER)
                familles[BarreDuType(bloc->GetType())].push_back(bloc);
        }
    for (SBarre& barre : m_Barres) {
        if (!barre.liste)
            continue;
        std::vector<CFctBase*>& blocs = familles[barre.id];
        std::sort(blocs.begin(), blocs.end(),
            [](CFctBase* a, CFctBase* b) { return a->GetNumero() < b->GetNumero(); });
        // The list is rebuilt only when its elements changed.
        bool pareil = barre.liste->count() == static_cast<int>(blocs.size());
        for (int i = 0; pareil && i < barre.liste->count(); ++i)
            pareil = barre.liste->item(i)->data(Qt::UserRole).toUInt() == blocs[static_cast<size_t>(i)]->GetNumero()
                && barre.liste->item(i)->text() == VersQString(blocs[static_cast<size_t>(i)]->GetNom(1));
        if (pareil)
            continue;
        barre.liste->clear();
        const QImage image = ImageProgramme(barre.id);
        const QIcon icone = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
        for (CFctBase* bloc : blocs) {
            // The function blocks are of several kinds: each shows its own
            // family's picture (timer, counter, clock...).
            QIcon propre = icone;
            if (barre.id == ID_BARRE_BLOCS)
                if (const QImage famille = ImageProgramme(bloc->GetBitmapEntree(0)); !famille.isNull())
                    propre = QIcon(QPixmap::fromImage(famille));
            auto* item = new QListWidgetItem(propre, VersQString(bloc->GetNom(1)), barre.liste);
            item->setData(Qt::UserRole, static_cast<uint>(bloc->GetNumero()));
            item->setToolTip(VersQString(bloc->GetNomType()));
        }
    }
}

void CIhmLdEditFrame::SetModeBars(int mode)
{
    // The run modes show the live states in the rungs.
    if (mode != IIhmProjetDoc::kEdition && m_nVueAffichee != kVueLadder)
        AfficherVue(kVueLadder);
    if (m_Doc.IsImport())
        return;
    PlacerMagneto(mode);
    const bool edition = mode == IIhmProjetDoc::kEdition;
    const bool avant = m_nModeBarres == IIhmProjetDoc::kEdition;
    m_nModeBarres = mode;
    MettreAJourBarreEdit();
    MontrerBoutonsAffichage();
    if (edition == avant)
        return;
    // The layout of the mode left is kept; the other one is taken up again.
    auto profil = OpenProfile();
    const char* cle = edition ? kEtatEdition : kEtatSimulation;
    m_bDispositionRun = !edition && profil->contains(kEtatSimulation);
    if (!m_bMontre)
        m_EtatEnAttente = profil->contains(cle) ? std::optional(profil->value(cle).toByteArray()) : std::nullopt;
    else
        profil->setValue(avant ? kEtatEdition : kEtatSimulation, saveState());
    if (m_bMontre && profil->contains(cle))
        RestaurerEtat(profil->value(cle).toByteArray());
    RemplirBarresRun();
    if (CIhmBarreFonction* entrees = GetBarreBoutons(*this, ID_BARRE_ENTREES))
        connect(entrees, &CIhmBarreFonction::elementBascule, this, &CIhmLdEditFrame::SurElementBascule,
            Qt::UniqueConnection);
    MontrerBarresRun(!m_bDispositionRun);
    ElargirOngletsBientot();
}

void CIhmLdEditFrame::MontrerBoutonsAffichage()
{
    CIhmQ2BarStatus* barre = GetBarreStatus();
    if (!barre)
        return;
    // The show/hide buttons of the run bars serve the run modes; the
    // recorder's, the simulation only.
    const bool run = m_nModeBarres != IIhmProjetDoc::kEdition;
    for (uint32_t id : {uint32_t(ID_AFFICHER_ENTREES), uint32_t(ID_AFFICHER_TOUCHES), uint32_t(ID_AFFICHER_BOBINES),
             uint32_t(ID_AFFICHER_SORTIES), uint32_t(ID_AFFICHER_ANALOGIQUES), uint32_t(ID_AFFICHER_BLOCS)})
        barre->ShowItem(id, run);
    barre->ShowItem(CIhmQ2BarStatus::ID_MAGNETO, m_nModeBarres == IIhmProjetDoc::kSimulation);
    barre->RecalcLayout();
}

std::vector<CFctBase*> CIhmLdEditFrame::ElementsRun(uint32_t barre) const
{
    std::vector<CFctBase*> elements;
    CFctGraphe* graphe = Graphe();
    if (!graphe)
        return elements;
    struct SCollecte : IFctVisiteur {
        void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
        std::vector<CFctBase*> blocs;
    } collecte;
    const auto& offert = GfxLdDocument().filtreModule;
    switch (barre) {
    // The inputs and outputs the module offers, the front keys, and the
    // auxiliary relays the rungs use.
    case ID_BARRE_ENTREES:
        graphe->ForEachBlocType(&collecte, kTypeEntree);
        break;
    case ID_BARRE_SORTIES:
        graphe->ForEachBlocType(&collecte, kTypeSortie);
        break;
    case ID_BARRE_TOUCHES:
        graphe->ForEachBlocType(&collecte, kTypeTouche);
        break;
    case ID_BARRE_BOBINES:
        graphe->ForEachElementLd(&collecte, kTypeMemoire);
        break;
    default:
        return elements;
    }
    for (CFctBase* bloc : collecte.blocs)
        if (barre == ID_BARRE_TOUCHES || barre == ID_BARRE_BOBINES || !offert || offert(bloc))
            elements.push_back(bloc);
    std::sort(elements.begin(), elements.end(), [](CFctBase* a, CFctBase* b) { return a->GetNumero() < b->GetNumero(); });
    return elements;
}

void CIhmLdEditFrame::RemplirBarresRun()
{
    const bool run = m_nModeBarres != IIhmProjetDoc::kEdition;
    // In the run modes each family gets a bar of buttons that switch its
    // elements, six to a row, the relays fourteen. The outputs and inputs
    // stand beside the rungs, the keys and relays under them: a window
    // 768 pixels high holds them all.
    const std::pair<SBarreBoutons, Qt::DockWidgetArea> barres[] = {
        {{ID_BARRE_SORTIES, 36363, false}, Qt::RightDockWidgetArea},
        {{ID_BARRE_ENTREES, 36359, false}, Qt::RightDockWidgetArea},
        {{ID_BARRE_TOUCHES, 36360, false}, Qt::BottomDockWidgetArea},
        {{ID_BARRE_BOBINES, 36362, false, 14}, Qt::BottomDockWidgetArea}};
    for (const auto& [barre, cote] : barres)
        RemplirBarreBoutons(*this, barre, run ? ElementsRun(barre.id) : std::vector<CFctBase*>(), cote);
    AfficherEntreesAnalogiques(m_nModeBarres == IIhmProjetDoc::kSimulation);
    AfficherFonctionsUtilisees(run);
}

QDockWidget* CIhmLdEditFrame::GetBarreRun(uint32_t commande) const
{
    const std::pair<uint32_t, uint32_t> barres[] = {{ID_AFFICHER_ENTREES, ID_BARRE_ENTREES},
        {ID_AFFICHER_BOBINES, ID_BARRE_BOBINES}, {ID_AFFICHER_SORTIES, ID_BARRE_SORTIES},
        {ID_AFFICHER_TOUCHES, ID_BARRE_TOUCHES}, {ID_AFFICHER_ANALOGIQUES, ID_BARRE_ANALOGIQUES}};
    if (commande == ID_AFFICHER_BLOCS)
        return m_pFonctionsUtilisees;
    for (const auto& [c, id] : barres)
        if (c == commande)
            if (CIhmBarreFonction* panneau = GetBarreBoutons(const_cast<CIhmLdEditFrame&>(*this), id))
                return qobject_cast<QDockWidget*>(panneau->parentWidget());
    return nullptr;
}

bool CIhmLdEditFrame::IsFamilleUtilisee(uint32_t commande) const
{
    if (m_nModeBarres == IIhmProjetDoc::kEdition)
        return false;
    CFctGraphe* graphe = Graphe();
    switch (commande) {
    case ID_AFFICHER_ENTREES:
    case ID_AFFICHER_SORTIES:
        return true;
    case ID_AFFICHER_BOBINES:
        return graphe && graphe->FindElementLd(kTypeMemoire);
    case ID_AFFICHER_TOUCHES:
        return !ElementsRun(ID_BARRE_TOUCHES).empty();
    case ID_AFFICHER_ANALOGIQUES:
        return m_nModeBarres == IIhmProjetDoc::kSimulation && !EntreesAnalogiquesLues().empty();
    case ID_AFFICHER_BLOCS:
        // The blocks that have a value to watch: a comparator, a counter,
        // a clock or a timer in the rungs.
        for (uint16_t type : {kTypeComparateur, kTypeCompteur, kTypeHorloge, kTypeTemporisateur})
            if (graphe && graphe->FindElementLd(type))
                return true;
        return false;
    default:
        return false;
    }
}

void CIhmLdEditFrame::MontrerBarresRun(bool toutes)
{
    // A family the program does not use has no bar; the others keep what
    // the run layout taken up gave them, or show when there was none.
    for (uint32_t commande : {uint32_t(ID_AFFICHER_ENTREES), uint32_t(ID_AFFICHER_BOBINES),
             uint32_t(ID_AFFICHER_SORTIES), uint32_t(ID_AFFICHER_TOUCHES), uint32_t(ID_AFFICHER_ANALOGIQUES),
             uint32_t(ID_AFFICHER_BLOCS)})
        if (QDockWidget* dock = GetBarreRun(commande)) {
            if (!IsFamilleUtilisee(commande))
                dock->hide();
            else if (toutes)
                dock->show();
        }
}

std::vector<CIhmBarreFonction::SEntreeAnalogique> CIhmLdEditFrame::EntreesAnalogiquesLues() const
{
    // The module's analogue inputs that the program's comparators read, by
    // their place in the module's list.
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    CFctGraphe* graphe = Graphe();
    CDevQ2* module = projet ? projet->Doc().GetModule() : nullptr;
    std::vector<CIhmBarreFonction::SEntreeAnalogique> entrees;
    if (!graphe || !module)
        return entrees;
    std::vector<std::string> noms;
    module->ListNomsS16(noms);
    std::vector<std::string> utilises;
    graphe->CollectNomsCompare(noms, utilises);
    for (size_t place = 0; place < noms.size(); ++place)
        if (std::find(utilises.begin(), utilises.end(), noms[place]) != utilises.end())
            entrees.push_back({noms[place], static_cast<int>(place)});
    return entrees;
}

void CIhmLdEditFrame::AfficherEntreesAnalogiques(bool simulation)
{
    // Each input a comparator reads is turned by a knob that sets the
    // simulated module's input; the analogue values follow the three bytes
    // of discrete inputs in the simulated module's input image.
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    uint8_t* table = simulation && projet ? projet->Doc().GetBibliotheques().monitoring.GetImageEntrees() + 3 : nullptr;
    RemplirBarreAnalogique(*this, {ID_BARRE_ANALOGIQUES, 36361, true},
        simulation ? EntreesAnalogiquesLues() : std::vector<CIhmBarreFonction::SEntreeAnalogique>(), table);
}

void CIhmLdEditFrame::SurElementBascule(CFctBase* element, int action)
{
    // Only the simulated input's switch (action 5, in simulation) changes
    // the program's banks of inputs switched by hand; a forcing, and any
    // press while a real module is watched, goes its own way.
    if (action != 5 || m_Doc.GetMode() != IIhmProjetDoc::kSimulation || !element
        || element->GetType() != CIhmQ2SimuWndBtn::kTypeEntreeTor)
        return;
    if (CIhmLdEditView* vue = GetVueLd())
        vue->PousserEntreesSimulees();
}

void CIhmLdEditFrame::AfficherFonctionsUtilisees(bool run)
{
    if (!m_pFonctionsUtilisees && run) {
        auto* panneau = new CIhmBlocBarreFonct;
        // The rows read the blocks' live values while the document's
        // monitoring thread waits.
        if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc))
            panneau->GetListe().SetMoniteur(&projet->Doc().GetMonitor());
        panneau->GetListe().SetGraphe([this] { return Graphe(); });
        m_pFonctionsUtilisees =
            new CIhmDialogBar(VersQString(LoadLangString(IDS_FONCTIONS_UTILISEES)), panneau, ID_BARRE_BLOCS, this);
        // Apart from the element list of the same bar id in edition.
        m_pFonctionsUtilisees->setObjectName("FonctionsUtilisees");
        // Under the rungs, a tab beside the coherence and search bars,
        // unless the run layout of an earlier session put it elsewhere.
        if (!restoreDockWidget(m_pFonctionsUtilisees)) {
            addDockWidget(Qt::BottomDockWidgetArea, m_pFonctionsUtilisees);
            if (m_pCoherence)
                tabifyDockWidget(m_pCoherence, m_pFonctionsUtilisees);
        }
    }
    if (!m_pFonctionsUtilisees)
        return;
    // Out of the run the program may change: the list keeps no block.
    GetFonctionsUtilisees()->FillList(run ? FonctionsUtilisees() : std::vector<CFctBase*>());
    if (run)
        m_pFonctionsUtilisees->raise();
}

CIhmDialogBar* CIhmLdEditFrame::GetBarreFonctionsUtilisees() const
{
    return m_pFonctionsUtilisees;
}

CIhmBlocBarreFonct* CIhmLdEditFrame::GetFonctionsUtilisees() const
{
    return m_pFonctionsUtilisees ? qobject_cast<CIhmBlocBarreFonct*>(m_pFonctionsUtilisees->GetPanneau()) : nullptr;
}

CIhmLdFaceAvantView* CIhmLdEditFrame::GetVueQuarn() const
{
    return qobject_cast<CIhmLdFaceAvantView*>(m_pVueQuarn.data());
}

CIhmLdTextesView* CIhmLdEditFrame::GetVueTextes() const
{
    return qobject_cast<CIhmLdTextesView*>(m_pVueTextes.data());
}

CIhmLdParamView* CIhmLdEditFrame::GetVueParametres() const
{
    return qobject_cast<CIhmLdParamView*>(m_pVueParametres.data());
}

std::vector<CFctBase*> CIhmLdEditFrame::FonctionsUtilisees() const
{
    struct SCollecte : IFctVisiteur {
        void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
        std::vector<CFctBase*> blocs;
    } collecte;
    // The function blocks placed in the rungs, family by family: timers,
    // counters, clocks, analogue comparators, counter comparators, fast
    // counters, texts.
    constexpr uint16_t kFamilles[] = {kTypeTemporisateur, kTypeCompteur, kTypeHorloge, kTypeComparateur,
        kTypeComparateurCompteur, kTypeCompteurRapide, kTypeTexte};
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    if (CFctGraphe* graphe = projet ? projet->Doc().GetGraphe() : nullptr)
        for (uint16_t type : kFamilles)
            graphe->ForEachElementLd(&collecte, type);
    return collecte.blocs;
}

void CIhmLdEditFrame::AfficherVue(uint32_t kind)
{
    if (kind == m_nVueAffichee)
        return;
    QWidget* vue = nullptr;
    if (kind == kVueLadder)
        vue = m_pVue;
    else if (kind == kVueTextes) {
        if (!m_pVueTextes) {
            auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
            m_pVueTextes = new CIhmLdTextesView(projet ? &projet->Doc() : nullptr, this);
        }
        vue = m_pVueTextes;
    } else if (kind == kVueParametres) {
        if (!m_pVueParametres) {
            auto* parametres = new CIhmLdParamView(this);
            parametres->GetListe().SetGraphe([this] { return Graphe(); });
            m_pVueParametres = parametres;
        }
        vue = m_pVueParametres;
    } else if (kind == kVueQuarn) {
        if (!m_pZoneQuarn) {
            // The panel keeps its picture's size, centred in the frame.
            auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
            m_pZoneQuarn = new QScrollArea(this);
            m_pZoneQuarn->setObjectName("ZoneSaisieQuarn");
            m_pZoneQuarn->setAlignment(Qt::AlignCenter);
            m_pZoneQuarn->setBackgroundRole(QPalette::Dark);
            m_pVueQuarn = new CIhmLdFaceAvantView(projet ? &projet->Doc() : nullptr);
            m_pZoneQuarn->setWidget(m_pVueQuarn);
        }
        vue = m_pZoneQuarn;
    }
    if (!vue)
        throw std::logic_error("ladder edit frame: no view of this kind");
    if (m_nVueAffichee == kVueLadder && m_pVue)
        m_pVue->CloseEditTexte();
    // The panel's session ends before another view shows; a new one starts
    // on the program as it is when the panel shows again. Reading back
    // what was entered runs the window's loop: a new entry asked from a
    // queued call meanwhile finds the panel being left.
    if (m_nVueAffichee == kVueQuarn)
        if (auto* quarn = GetVueQuarn()) {
            const QScopedValueRollback<bool> sortie(m_bSortieSaisie, true);
            quarn->Arreter();
        }
    // The view left stays with the frame, hidden, for the next switch.
    if (QWidget* ancienne = takeCentralWidget()) {
        ancienne->setParent(this);
        ancienne->hide();
    }
    setCentralWidget(vue);
    vue->show();
    const uint32_t precedente = m_nVueAffichee;
    m_nVueAffichee = kind;
    if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc)) {
        const std::pair<uint32_t, int> numeros[] = {
            {kVueQuarn, 1}, {kVueLadder, 2}, {kVueParametres, 3}, {kVueTextes, 4}};
        for (const auto& [k, numero] : numeros)
            if (k == kind)
                projet->Doc().SetDerniereVueLd(numero);
    }
    // The commands of the frame's active view go to the rung view while it
    // shows, to the frame otherwise.
    if (auto* principal = qobject_cast<CIhmMainFrame*>(window());
        principal && (principal->GetCibleVue() == m_pVue || principal->GetCibleVue() == this))
        RouterCommandes(*principal);
    RemplirVue(kind);
    MettreAJourBarreEdit();
    // The main frame's menus and zoom box follow the view shown when this
    // frame is the active one.
    if (auto* principal = qobject_cast<CIhmMainFrame*>(window());
        principal && principal->GetActiveProjetDoc() == &m_Doc && principal->GetZoneMdi()
        && principal->GetZoneMdi()->activeSubWindow() && principal->GetZoneMdi()->activeSubWindow()->widget() == this)
        Activer(*principal);
    // The program goes into the simulator for entry on the panel; when it
    // cannot (the step that failed told the user), the view left shows again.
    if (kind == kVueQuarn) {
        if (GetVueQuarn()->Demarrer())
            GetVueQuarn()->setFocus();
        else if (m_nVueAffichee == kVueQuarn)
            AfficherVue(precedente);
    }
}

void CIhmLdEditFrame::RouterCommandes(IIhmMainFrame& principal)
{
    if (m_nVueAffichee == kVueLadder)
        principal.SetCiblesCommande(m_pVue, m_pVue, this, this);
    else
        principal.SetCiblesCommande(this, this, this, this);
}

void CIhmLdEditFrame::Activer(IIhmMainFrame& cadre)
{
    CIhmEditFrame::Activer(cadre);
    // The elements' checks look at the active project: a program checked
    // before its window came to the front (a project read from its file)
    // is checked again now, so that the bar lists what Verify lists.
    MettreAJourCoherence();
    if (m_nVueAffichee != kVueLadder) {
        // The module's panel has the zoom steps of a front panel; the
        // parameters and texts views show at 100 %, their one step.
        std::vector<IIhmMainFrame::SPasZoom> pas{{kZoomUnique, kCmdZoom100}};
        uint16_t zoom = kZoomUnique;
        cadre.m_SetZoomVue = {};
        if (QPointer<CIhmLdFaceAvantView> panneau = GetVueQuarn(); panneau && m_nVueAffichee == kVueQuarn) {
            pas.clear();
            for (const CIhmFaceAvantView::SZoomFace& pasFace : CIhmFaceAvantView::Zooms())
                pas.push_back({pasFace.cle, pasFace.commande});
            zoom = panneau->GetZoom();
            cadre.m_SetZoomVue = [panneau](uint16_t valeur) {
                if (panneau)
                    panneau->SetZoom(static_cast<uint8_t>(valeur >> 8), static_cast<uint8_t>(valeur & 0xFF));
            };
        }
        cadre.UpdateMenusForFrame(&pas, zoom);
        RouterCommandes(cadre);
    }
}

void CIhmLdEditFrame::RemplirVue(uint32_t kind)
{
    if (auto* parametres = GetVueParametres(); parametres && kind == kVueParametres)
        parametres->Remplir(FonctionsUtilisees());
    else if (auto* textes = GetVueTextes(); textes && kind == kVueTextes)
        textes->Remplir();
    else if (kind == kVueLadder)
        MettreAJourBarres();
}

void CIhmLdEditFrame::SurChangement(uint32_t changements)
{
    if (changements & kChgFin)
        return;
    // Another module may give the rungs another grid: the cells follow it.
    if (changements & kChgModule)
        if (CIhmLdEditView* vue = GetVueLd(); vue && vue->Reconstruire())
            vue->UpdateLiensLd();
    // The element list under a family button shows elements that an undo
    // or a module change may have deleted: it closes.
    if ((changements & (kChgRemplace | kChgModule)) && m_pPalette) {
        m_pPalette->hide();
        m_pPalette->Fill({});
    }
    if (changements & (kChgProgramme | kChgRemplace | kChgModule)) {
        // The bars and the side views list the program as it is now; the
        // side views hidden are filled again when they show.
        MettreAJourBarres();
        if (m_nVueAffichee != kVueLadder)
            RemplirVue(m_nVueAffichee);
        if (auto* fonctions = GetFonctionsUtilisees())
            fonctions->FillList(m_nModeBarres != IIhmProjetDoc::kEdition ? FonctionsUtilisees() : std::vector<CFctBase*>());
    }
    if (changements & (kChgModule | kChgMode | kChgRemplace)) {
        // Another module may not allow the view shown (the panel entry).
        if (!IsVuePermise(m_nVueAffichee))
            AfficherVue(kVueLadder);
        MettreAJourBarreEdit();
    }
    // An edit, an undo or a module change ends the panel entry before it
    // changes the program (its thread writes into the blocks): once the
    // change is done, a new entry starts on the program as it now is.
    // The changes of one command make one new entry.
    if (m_nVueAffichee == kVueQuarn && (changements & (kChgProgramme | kChgRemplace | kChgModule | kChgUndo))
        && !m_bRelancePrevue) {
        m_bRelancePrevue = true;
        QTimer::singleShot(0, this, [this] {
            m_bRelancePrevue = false;
            RelancerSaisie();
        });
    }
}

void CIhmLdEditFrame::RelancerSaisie()
{
    CIhmLdFaceAvantView* quarn = GetVueQuarn();
    if (m_nVueAffichee != kVueQuarn || m_bSortieSaisie || !quarn || quarn->IsDemarree())
        return;
    if ((!IsVuePermise(kVueQuarn) || !quarn->Demarrer()) && m_nVueAffichee == kVueQuarn)
        AfficherVue(kVueLadder);
}

bool CIhmLdEditFrame::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    const std::pair<uint32_t, uint32_t> vues[] = {{ID_SAISIE_QUARN, kVueQuarn}, {ID_SAISIE_LADDER, kVueLadder},
        {ID_VUE_PARAMETRES, kVueParametres}, {ID_VUE_TEXTES, kVueTextes}};
    for (const auto& [commande, kind] : vues)
        if (id == commande) {
            const bool permise = IsVuePermise(kind);
            if (ui) {
                ui->Enable(permise);
                ui->SetCheck(m_nVueAffichee == kind);
                // The edit bar's button follows the menu's command (the
                // module may have been given after the bar was made).
                for (auto& [c, action] : m_ActionsVues)
                    if (c == id && action) {
                        action->setEnabled(permise);
                        action->setChecked(m_nVueAffichee == kind);
                    }
            } else if (permise)
                AfficherVue(kind);
            return true;
        }
    // In the texts view, the clipboard commands act on the comment being
    // typed, and on nothing else.
    if (m_nVueAffichee == kVueTextes && (id == ID_EDIT_COPY || id == ID_EDIT_CUT || id == ID_EDIT_PASTE)) {
        auto* textes = GetVueTextes();
        if (ui)
            ui->Enable(textes && textes->GetGrille()->viewport()->findChild<QLineEdit*>() != nullptr);
        else if (textes)
            textes->CommandeEdition(id);
        return true;
    }
    // The ladder's function bar is its bar of element families, offered
    // where it shows.
    if (id == ID_AFFICHER_FONCTIONS) {
        if (ui) {
            ui->Enable(m_pBarreGroupes && m_Doc.GetMode() == IIhmProjetDoc::kEdition
                && (m_nVueAffichee == kVueLadder || m_nVueAffichee == kVueTextes));
            ui->SetCheck(m_pBarreGroupes && m_pBarreGroupes->isVisible());
        } else if (m_pBarreGroupes)
            m_pBarreGroupes->setVisible(!m_pBarreGroupes->isVisible());
        return true;
    }
    // Element search: over the rungs, the search bar is shown in front of
    // the bars it shares its place with, or put away when it is there.
    if (id == ID_RECHERCHER_ELEMENT && m_pBarreRecherche) {
        const bool devant = m_pBarreRecherche->isVisible() && m_pBarreRecherche->property("devant").toBool();
        if (ui) {
            ui->Enable(m_nVueAffichee == kVueLadder);
            ui->SetCheck(devant);
        } else if (m_nVueAffichee == kVueLadder) {
            if (devant)
                m_pBarreRecherche->hide();
            else {
                m_pBarreRecherche->show();
                m_pBarreRecherche->raise();
            }
        }
        return true;
    }
    if (id == ID_AFFICHER_COHERENCE && m_pCoherence) {
        if (ui) {
            ui->Enable(true);
            ui->SetCheck(m_pCoherence->isVisible());
        } else
            m_pCoherence->setVisible(!m_pCoherence->isVisible());
        return true;
    }
    // The show/hide commands of the run bars: a family the program uses
    // has its bar shown or hidden; in edition there is none.
    if (id >= ID_AFFICHER_ENTREES && id <= ID_AFFICHER_BLOCS) {
        QDockWidget* dock = GetBarreRun(id);
        const bool permise = dock && IsFamilleUtilisee(id);
        if (ui) {
            ui->Enable(permise);
            ui->SetCheck(dock && dock->isVisible());
        } else if (permise) {
            dock->setVisible(!dock->isVisible());
            if (dock->isVisible())
                dock->raise();
        }
        return true;
    }
    return CIhmEditFrame::OnCmdMsg(id, ui);
}
