#include "editviews/IhmLdParamView.h"
#include "blocks/FctGraphe.h"

#include "blocks/FctBase.h"
#include "controls/IhmCtrlList.h"
#include "core/LangString.h"
#include "documents/IhmMonitorThread.h"
#include "gdi/Dc.h"
#include "graphics/GfxLdCellule.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

struct SColonne {
    uint32_t titre;
    int largeur;
};
constexpr SColonne kColonnes[8] = {{36501, 30}, {36502, 75}, {36503, 40}, {36504, 250}, {36505, 180},
    {36506, 180}, {36507, 45}, {36508, 200}};
constexpr int kColonneLabel = 2;
// How far in from its cell's left edge a text is drawn.
constexpr int kRetrait = 4;
// How far in from its section's left edge the header draws a heading.
constexpr int kRetraitTitre = 5;
constexpr int kColonneCourante = 5;
// How long the rows wait for the monitoring thread: a new row, and a
// refresh (a busy thread leaves that tick out).
constexpr uint32_t kAttenteAjout = 1000;
constexpr uint32_t kAttenteRafraichir = 20;

QString Texte(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

// Draws each cell from its block's text, 4 pixels in, in the row's colours;
// the label of a block whose output is on in its own colour, and a clock's
// "H" as the rung view's clock glyph followed by the rest of the label.
class CFonctUtilDelegate final : public QStyledItemDelegate {
public:
    CFonctUtilDelegate(const CIhmFonctUtilListCtrl& liste, CIhmCtrlList* parent)
        : QStyledItemDelegate(parent), m_Liste(liste), m_pVue(parent)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selection = option.state & QStyle::State_Selected;
        const COLORREF fond = GetSysColor(selection ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        COLORREF encre = GetSysColor(selection ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        const bool label = m_Liste.GetColonneLogique(index.column()) == kColonneLabel;
        if (label && m_Liste.GetMode() == CIhmFonctUtilListCtrl::kComplet
            && index.siblingAtColumn(0).data(CIhmFonctUtilListCtrl::kRoleActif).toBool())
            encre = selection ? CIhmFonctUtilListCtrl::kLabelActifSelection : CIhmFonctUtilListCtrl::kLabelActif;
        const std::string texte = platform::Utf8ToCp1252(
            index.data().toString().left(CIhmCtrlList::MAX_TEXT).toStdString());

        painter->save();
        CDC dc(*painter);
        const QRect q = option.rect;
        const CRect cellule(q.left(), q.top(), q.right() + 1, q.bottom() + 1);
        dc.FillSolidRect(cellule, fond);
        dc.SetTextColor(encre);
        dc.SetBkMode(TRANSPARENT);
        const CFont police(LogFontFromQFont(m_pVue->font()));
        dc.SelectObject(police);
        const CRect zone(cellule.left + kRetrait, cellule.top, cellule.right, cellule.bottom);
        constexpr unsigned kFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        // A clock's label: the glyph, then the rest behind five spaces.
        if (!label || !GfxLdDessineNomHorloge(dc, zone, texte, kFormat, 5))
            dc.DrawText(texte, zone, kFormat);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize taille = QStyledItemDelegate::sizeHint(option, index);
        taille.setHeight(m_pVue->MeasureItem());
        return taille;
    }

private:
    const CIhmFonctUtilListCtrl& m_Liste;
    CIhmCtrlList* m_pVue;
};

} // namespace

CIhmFonctUtilListCtrl::CIhmFonctUtilListCtrl(CIhmCtrlList* liste) : m_pListe(liste)
{
    m_Descendant.fill(true);
}

void CIhmFonctUtilListCtrl::InitColonnes(int mode)
{
    m_nMode = mode;
    m_Colonnes = mode == kCourt ? std::vector<int>{0, 1, 2, 3, 4, 6, 7} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    m_pListe->setColumnCount(int(m_Colonnes.size()));
    QStringList titres;
    for (int logique : m_Colonnes)
        titres << Texte(LoadLangString(kColonnes[logique].titre));
    m_pListe->setHeaderLabels(titres);
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSortingEnabled(false);
    m_pListe->SetGridLines(true);
    m_pListe->header()->setSectionsClickable(true);
    // The widths are those of a smaller font: a column is at least as wide
    // as its heading, which the list's header draws 5 pixels in, with the
    // column's frame and a pixel after it ("Verrou" was cut).
    // The header draws with the application's font made a device font.
    const QFontMetricsF titre(CFont(LogFontFromQFont(QApplication::font())).ToQFont());
    m_nLargeur = 0;
    for (size_t c = 0; c < m_Colonnes.size(); ++c) {
        const int largeur =
            std::max(kColonnes[m_Colonnes[c]].largeur, int(std::ceil(titre.horizontalAdvance(titres[int(c)]))) + kRetraitTitre + 2);
        m_pListe->setColumnWidth(int(c), largeur);
        m_nLargeur += largeur;
    }
}

void CIhmFonctUtilListCtrl::InitOwnerDraw()
{
    m_pListe->InitOwnerDraw(1);
    m_pListe->setItemDelegate(new CFonctUtilDelegate(*this, m_pListe));
    // A click on a heading sorts its column, in the parameters view and in
    // the used-functions bar alike (the header is the owner-drawn one).
    QObject::connect(m_pListe->header(), &QHeaderView::sectionClicked, m_pListe, [this](int c) { Trier(c); });
}

int CIhmFonctUtilListCtrl::GetColonneLogique(int colonne) const
{
    return colonne >= 0 && size_t(colonne) < m_Colonnes.size() ? m_Colonnes[size_t(colonne)] : -1;
}

bool CIhmFonctUtilListCtrl::Verrouiller(uint32_t attenteMs)
{
    return !m_pMoniteur || m_pMoniteur->Lock(attenteMs);
}

void CIhmFonctUtilListCtrl::Deverrouiller()
{
    if (m_pMoniteur)
        m_pMoniteur->Unlock();
}

void CIhmFonctUtilListCtrl::LireLigne(QTreeWidgetItem* item, CFctBase* bloc)
{
    for (size_t c = 0; c < m_Colonnes.size(); ++c) {
        std::string texte = bloc->GetTexteColonne(m_Colonnes[c]);
        // A block without a number text of its own shows its row's number.
        if (m_Colonnes[c] == 0 && texte.empty())
            texte = item->data(0, kRoleNumero).toString().toStdString();
        const QString affiche = Texte(texte);
        item->setText(int(c), affiche);
        // The widths are those of a smaller font: a column widens to a text
        // it would cut (a timer's function name), drawn 4 pixels in.
        const int besoin = m_pListe->fontMetrics().horizontalAdvance(affiche) + 2 * kRetrait;
        if (const int largeur = m_pListe->columnWidth(int(c)); besoin > largeur) {
            m_pListe->setColumnWidth(int(c), besoin);
            m_nLargeur += besoin - largeur;
        }
    }
    if (m_nMode == kComplet)
        item->setData(0, kRoleActif, bloc->GetPinValeur(0, FCT_GROUPE_SORTIE) == 1);
}

void CIhmFonctUtilListCtrl::AjouteFonction(CFctBase* bloc)
{
    if (!bloc)
        return;
    auto* item = new QTreeWidgetItem(m_pListe);
    item->setData(0, kRoleBloc, static_cast<uint>(bloc->GetNumero()));
    const std::string numero = platform::Format("%03d", m_pListe->topLevelItemCount());
    item->setData(0, kRoleNumero, QString::fromStdString(numero));
    // A thread that keeps its lock leaves the texts to the next refresh.
    if (Verrouiller(kAttenteAjout)) {
        LireLigne(item, bloc);
        Deverrouiller();
    }
}

CFctBase* CIhmFonctUtilListCtrl::BlocDe(const QTreeWidgetItem* item) const
{
    CFctGraphe* graphe = item && m_Graphe ? m_Graphe() : nullptr;
    return graphe ? graphe->GetBloc(static_cast<uint16_t>(item->data(0, kRoleBloc).toUInt())) : nullptr;
}

CFctBase* CIhmFonctUtilListCtrl::GetBloc(int ligne) const
{
    return BlocDe(m_pListe->topLevelItem(ligne));
}

void CIhmFonctUtilListCtrl::RafraichitFonction(CFctBase* bloc)
{
    if (!Verrouiller(kAttenteRafraichir))
        return;
    for (int i = 0; i < m_pListe->topLevelItemCount(); ++i) {
        CFctBase* b = GetBloc(i);
        if (b && (!bloc || b == bloc))
            LireLigne(m_pListe->topLevelItem(i), b);
    }
    Deverrouiller();
}

void CIhmFonctUtilListCtrl::Trier(int colonne)
{
    if (colonne < 0 || size_t(colonne) >= m_Colonnes.size())
        return;
    m_nDerniere = colonne;
    const int logique = m_Colonnes[size_t(colonne)];
    std::vector<QTreeWidgetItem*> items;
    while (m_pListe->topLevelItemCount() > 0)
        items.push_back(m_pListe->takeTopLevelItem(0));
    // Texts compared byte by byte; the number column by the row's own
    // number.
    auto texte = [&](QTreeWidgetItem* item) {
        if (logique == 0)
            return item->data(0, kRoleNumero).toString().toStdString();
        CFctBase* bloc = BlocDe(item);
        return bloc ? bloc->GetTexteColonne(logique) : std::string();
    };
    const bool descendant = m_Descendant[size_t(logique)];
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const std::string ta = texte(a), tb = texte(b);
        return descendant ? tb < ta : ta < tb;
    });
    for (QTreeWidgetItem* item : items)
        m_pListe->addTopLevelItem(item);
    m_Descendant[size_t(logique)] = !descendant;
}

void CIhmFonctUtilListCtrl::OuvrirLigne(QTreeWidgetItem* item, int colonne)
{
    CFctBase* bloc = BlocDe(item);
    if (!bloc)
        return;
    const uint16_t numero = bloc->GetNumero();
    if (m_nMode == kComplet && colonne >= 0 && size_t(colonne) < m_Colonnes.size() &&
        m_Colonnes[size_t(colonne)] == kColonneCourante)
        bloc->EditValeur();
    else
        bloc->EditParam(0);
    // The dialog may have changed the program (an undo step, a refill of
    // this list): the rows of the number are read again, if any.
    CFctGraphe* graphe = m_Graphe ? m_Graphe() : nullptr;
    if (CFctBase* apres = graphe ? graphe->GetBloc(numero) : nullptr)
        RafraichitFonction(apres);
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
    m_pListe->InitOwnerDraw();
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
        return true;
    }
    return QWidget::eventFilter(objet, event);
}

void CIhmLdParamView::Remplir(const std::vector<CFctBase*>& blocs)
{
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
