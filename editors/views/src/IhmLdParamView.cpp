/*
 * Shows function blocks as rows of a tree widget, one column per text the block supplies, and
 * opens a block's editor on a double click. The view owns the helper that fills, refreshes and
 * sorts the list, and routes header clicks and viewport double clicks to it. Each row carries its
 * block pointer in item data, which refresh, sort and open read back. Columns must be set up
 * before rows are added, because every row text goes through the table that maps shown columns to
 * logical ones.
 */
#include "editviews/IhmLdParamView.h"

#include "blocks/FctBase.h"
#include "controls/IhmCtrlList.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

struct SColonne {
    uint32_t titre;
    int largeur;
};
// Indexed by logical column, not by position on screen: string id of the title, then width.
constexpr SColonne kColonnes[8] = {{36501, 30}, {36502, 75}, {36503, 40}, {36504, 250}, {36505, 180},
    {36506, 180}, {36507, 45}, {36508, 200}};
constexpr int kColonneCourante = 5;

QString Texte(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

} // namespace

CIhmFonctUtilListCtrl::CIhmFonctUtilListCtrl(CIhmCtrlList* liste) : m_pListe(liste)
{
    // One direction per logical column; true makes the first click on any header sort descending.
    m_Descendant.fill(true);
}

void CIhmFonctUtilListCtrl::InitColonnes(int mode)
{
    m_nMode = mode;
    // The short mode leaves out logical column 5, so shown column 5 is logical 6 there and logical
    // 7 is shown at 6.
    m_Colonnes = mode == kCourt ? std::vector<int>{0, 1, 2, 3, 4, 6, 7} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    m_pListe->setColumnCount(int(m_Colonnes.size()));
    QStringList titres;
    for (int logique : m_Colonnes)
        titres << Texte(LoadLangString(kColonnes[logique].titre));
    m_pListe->setHeaderLabels(titres);
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSortingEnabled(false);
    m_pListe->header()->setSectionsClickable(true);
    m_nLargeur = 0;
    for (size_t c = 0; c < m_Colonnes.size(); ++c) {
        m_pListe->setColumnWidth(int(c), kColonnes[m_Colonnes[c]].largeur);
        m_nLargeur += kColonnes[m_Colonnes[c]].largeur;
    }
}

void CIhmFonctUtilListCtrl::AjouteFonction(CFctBase* bloc)
{
    if (!bloc)
        return;
    // Constructing the item with its parent already appends it, so the count below includes this
    // row and the first one gets "001".
    auto* item = new QTreeWidgetItem(m_pListe);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(bloc)));
    const std::string numero = platform::Format("%03d", m_pListe->topLevelItemCount());
    item->setData(0, Qt::UserRole + 1, QString::fromStdString(numero));
    for (size_t c = 0; c < m_Colonnes.size(); ++c)
        item->setText(int(c), Texte(bloc->GetTexteColonne(m_Colonnes[c])));
}

CFctBase* CIhmFonctUtilListCtrl::GetBloc(int ligne) const
{
    QTreeWidgetItem* item = m_pListe->topLevelItem(ligne);
    return item ? static_cast<CFctBase*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// A null block refreshes every row; otherwise only the rows holding that block change.
void CIhmFonctUtilListCtrl::RafraichitFonction(CFctBase* bloc)
{
    for (int i = 0; i < m_pListe->topLevelItemCount(); ++i) {
        CFctBase* b = GetBloc(i);
        if (b && (!bloc || b == bloc))
            for (size_t c = 0; c < m_Colonnes.size(); ++c)
                m_pListe->topLevelItem(i)->setText(int(c), Texte(b->GetTexteColonne(m_Colonnes[c])));
    }
}

void CIhmFonctUtilListCtrl::Trier(int colonne)
{
    if (colonne < 0 || size_t(colonne) >= m_Colonnes.size())
        return;
    m_nDerniere = colonne;
    const int logique = m_Colonnes[size_t(colonne)];
    std::vector<QTreeWidgetItem*> items;
    // Taken items belong to this function until they are added back below.
    while (m_pListe->topLevelItemCount() > 0)
        items.push_back(m_pListe->takeTopLevelItem(0));
    // Texts compared byte by byte; the number column by the row's own
    // number.
    auto texte = [&](QTreeWidgetItem* item) {
        // Zero padding makes byte order match numeric order up to 999: "009" comes before "010".
        if (logique == 0)
            return item->data(0, Qt::UserRole + 1).toString().toStdString();
        auto* bloc = static_cast<CFctBase*>(item->data(0, Qt::UserRole).value<void*>());
        return bloc ? bloc->GetTexteColonne(logique) : std::string();
    };
    const bool descendant = m_Descendant[size_t(logique)];
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const std::string ta = texte(a), tb = texte(b);
        // Swapping the operands, rather than negating the result, keeps a strict ordering, so rows
        // with equal text stay in their previous order in both directions.
        return descendant ? tb < ta : ta < tb;
    });
    for (QTreeWidgetItem* item : items)
        m_pListe->addTopLevelItem(item);
    // The next sort on this column runs the other way, whatever columns are sorted in between.
    m_Descendant[size_t(logique)] = !descendant;
}

void CIhmFonctUtilListCtrl::OuvrirLigne(QTreeWidgetItem* item, int colonne)
{
    auto* bloc = item ? static_cast<CFctBase*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (!bloc)
        return;
    // Only the full mode shows logical column 5, where the value is edited; any other column opens
    // the parameters.
    if (m_nMode == kComplet && colonne >= 0 && size_t(colonne) < m_Colonnes.size() &&
        m_Colonnes[size_t(colonne)] == kColonneCourante)
        bloc->EditValeur();
    else
        bloc->EditParam(0);
    RafraichitFonction(bloc);
}

CIhmLdParamView::CIhmLdParamView(QWidget* parent) : QWidget(parent)
{
    setObjectName("CIhmLdParamView");
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(0x31, 0x65, 0x9C));
    setPalette(fond);
    auto* liste = new CIhmCtrlList(this);
    liste->setObjectName("ListeFonctions");
    liste->setGeometry(10, 10, 500, 500);
    m_pListe = std::make_unique<CIhmFonctUtilListCtrl>(liste);
    m_pListe->InitColonnes(CIhmFonctUtilListCtrl::kCourt);
    liste->InitOwnerDraw(1);
    QObject::connect(liste->header(), &QHeaderView::sectionClicked, this, [this](int c) { m_pListe->Trier(c); });
    // A double click acts on the row and column under the point; below the
    // last row there is none.
    liste->viewport()->installEventFilter(this);
}

CIhmLdParamView::~CIhmLdParamView() = default;

bool CIhmLdParamView::eventFilter(QObject* objet, QEvent* event)
{
    QTreeWidget* liste = m_pListe ? m_pListe->GetListe() : nullptr;
    if (liste && objet == liste->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* item = liste->itemAt(point))
            m_pListe->OuvrirLigne(item, liste->columnAt(point.x()));
        // The double click is consumed even when no row is hit, so the tree's own handling of it
        // does not run.
        return true;
    }
    return QWidget::eventFilter(objet, event);
}

void CIhmLdParamView::Remplir(const std::vector<CFctBase*>& blocs)
{
    // Clearing deletes the items but not the blocks, and row numbers start again at "001".
    m_pListe->GetListe()->clear();
    for (CFctBase* bloc : blocs)
        m_pListe->AjouteFonction(bloc);
}

void CIhmLdParamView::RafraichitFonction(CFctBase* bloc) { m_pListe->RafraichitFonction(bloc); }

void CIhmLdParamView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pListe->GetListe()->setGeometry(rect().adjusted(9, 9, -9, -9));
}
