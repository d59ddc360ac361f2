#include "bars/BarreCoherence.h"

#include "controls/IhmCtrlList.h"
#include "core/LangString.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctStandardLD.h"
#include "platform/Text.h"

#include <QHeaderView>
#include <QPainter>

namespace {

enum : uint32_t {
    IDS_RIEN = 36354,
    IDS_COL_NO = 34313,
    IDS_COL_LIGNE = 34314,
    IDS_COL_COLONNE = 34315,
    IDS_COL_DESCRIPTION = 34316,
};

QString Texte(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

QString Numero(int n)
{
    return QString::fromStdString(platform::Format("%03d", n));
}

bool Pareil(const CWarning& a, const CWarning& b)
{
    return a.m_Message == b.m_Message && a.m_nPosition == b.m_nPosition && a.m_nCle == b.m_nCle
        && a.m_nNumero == b.m_nNumero;
}

// The item role that keeps a description as the check wrote it
// (Windows-1252, a coil's code where a coil is named).
constexpr int kRoleTexte = Qt::UserRole + 1;

// The warnings' list: the themed list, whose descriptions name coils as
// the rungs show them (a code that has no letter by its glyph).
class CListeAlertes : public CIhmCtrlList {
public:
    enum : int { kColonneDescription = 3 };
    explicit CListeAlertes(QWidget* parent) : CIhmCtrlList(parent) {}

    void DrawItemText(CDC& dc, const CRect& zone, const QModelIndex& index) const override
    {
        if (index.column() != kColonneDescription)
            return CIhmCtrlList::DrawItemText(dc, zone, index);
        GfxLdDessineTexte(dc, zone, index.data(kRoleTexte).toByteArray().toStdString(), DT_TOP);
    }
    int ItemTextWidth(const QModelIndex& index) const override
    {
        if (index.column() != kColonneDescription)
            return CIhmCtrlList::ItemTextWidth(index);
        const std::string texte = index.data(kRoleTexte).toByteArray().toStdString();
        return MeasureText([&](CDC& dc) { return GfxLdLargeurTexte(dc, texte); });
    }

protected:
    // The last column keeps filling the list as it is sized.
    void resizeEvent(QResizeEvent* event) override
    {
        CIhmCtrlList::resizeEvent(event);
        FitLastColumn();
    }
};

} // namespace

CWarning MakeWarning(const std::string& texte, int ligne, int colonne)
{
    CWarning w;
    w.m_Message = texte;
    if (ligne >= 0 && colonne >= 0)
        w.m_nPosition = static_cast<uint16_t>((colonne & 0xFF) << 8 | (ligne & 0xFF));
    return w;
}

CIhmBarreCoherence::CIhmBarreCoherence(QWidget* parent) : QWidget(parent), m_pListe(new CListeAlertes(this))
{
    setObjectName("CIhmBarreCoherence");
    m_pListe->setObjectName(QString::number(ID_LISTE));
    m_pListe->setAllColumnsShowFocus(true);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setHeaderLabels({Texte(LoadLangString(IDS_COL_NO)), Texte(LoadLangString(IDS_COL_LIGNE)),
        Texte(LoadLangString(IDS_COL_COLONNE)), Texte(LoadLangString(IDS_COL_DESCRIPTION))});
    m_pListe->InitOwnerDraw(1);
    m_pListe->header()->setStretchLastSection(false);
    connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, [this] { SelectionnerCellules(); });
    AjusterColonnes();
    m_pListe->hide();
}

void CIhmBarreCoherence::SetWarnings(const std::list<CWarning>& warnings)
{
    if (warnings.size() == m_warnings.size()
        && std::equal(warnings.begin(), warnings.end(), m_warnings.begin(), Pareil))
        return;
    // The rows change in place: the list is hidden only when no warning is
    // left, so that a refresh does not hide and show it again.
    m_pListe->clear();
    m_warnings.clear();
    for (const CWarning& w : warnings) {
        if (w.m_nPosition == kSansPosition)
            AddRow(-1, -1, w.m_Message);
        else
            AddRow(w.m_nPosition & 0xFF, w.m_nPosition >> 8, w.m_Message);
        m_warnings.push_back(w);
    }
    AjusterColonnes();
    if (m_warnings.empty())
        Clear();
}

void CIhmBarreCoherence::AddRow(int ligne, int colonne, const std::string& texte)
{
    // The list shows while it holds warnings; the bar's text stands in its
    // place otherwise.
    m_pListe->show();
    auto* item = new QTreeWidgetItem(m_pListe);
    item->setText(0, Numero(m_pListe->topLevelItemCount()));
    const bool place = ligne >= 0 && colonne >= 0;
    if (place) {
        item->setText(1, Numero(ligne + 1));
        item->setText(2, Numero(colonne + 1));
        item->setData(0, Qt::UserRole, colonne * 256 + ligne);
    }
    item->setText(3, Texte(LdTexteLisible(texte)));
    item->setData(3, kRoleTexte, QByteArray::fromStdString(texte));
}

void CIhmBarreCoherence::Clear()
{
    m_pListe->clear();
    m_pListe->hide();
    m_warnings.clear();
    update();
}

std::vector<std::pair<int, int>> CIhmBarreCoherence::CellulesSelectionnees() const
{
    std::vector<std::pair<int, int>> cellules;
    for (int i = 0; i < m_pListe->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pListe->topLevelItem(i);
        const QVariant donnee = item->data(0, Qt::UserRole);
        if (item->isSelected() && donnee.isValid())
            cellules.emplace_back(donnee.toInt() / 256, donnee.toInt() % 256);
    }
    return cellules;
}

void CIhmBarreCoherence::SelectionnerCellules()
{
    const auto cellules = CellulesSelectionnees();
    if (!cellules.empty() && m_selectionneur)
        m_selectionneur(cellules);
}

void CIhmBarreCoherence::AjusterColonnes()
{
    for (int c = 0; c < CListeAlertes::kColonneDescription; ++c)
        m_pListe->resizeColumnToContents(c);
    m_pListe->FitLastColumn();
}

void CIhmBarreCoherence::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pListe->setGeometry(ZoneListe());
}

void CIhmBarreCoherence::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_warnings.empty())
        return;
    QPainter peintre(this);
    peintre.drawText(ZoneListe(), Qt::AlignCenter | Qt::TextSingleLine, Texte(LoadLangString(IDS_RIEN)));
}

QRect CIhmBarreCoherence::ZoneListe() const
{
    // The bar's client area less its frame, two pixels more at the bottom.
    return rect().adjusted(2, 2, -2, -4);
}
