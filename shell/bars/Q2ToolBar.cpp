#include "bars/Q2ToolBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

// The strip that holds the items: it asks for one row of all its slots and
// takes less, down to its widest slot; what does not fit goes to further
// rows of the bar's height, and the strip asks for their height.
class CIhmQ2ToolBar::CContenu : public QWidget {
public:
    explicit CContenu(CIhmQ2ToolBar* barre) : QWidget(barre), m_pBarre(barre)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAutoFillBackground(false);
    }
    QSize sizeHint() const override
    {
        int largeur = 0;
        for (int l : m_pBarre->LargeursSlots())
            largeur += l;
        return {largeur, Hauteur()};
    }
    QSize minimumSizeHint() const override
    {
        const std::vector<int> largeurs = m_pBarre->LargeursSlots();
        const int plusLarge = largeurs.empty() ? 0 : *std::max_element(largeurs.begin(), largeurs.end());
        return {plusLarge, Hauteur()};
    }
    int Hauteur() const { return m_pBarre->m_nHauteur * std::max(1, m_pBarre->m_nRangees); }

protected:
    // The rows of the last layout become the height that the strip asks,
    // with the layouts that wait (see RecalcLayout).
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && m_pBarre && m_pBarre->m_nRangeesPlacees != m_pBarre->m_nRangees) {
            m_pBarre->m_nRangees = m_pBarre->m_nRangeesPlacees;
            setFixedHeight(Hauteur());
            updateGeometry();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_pBarre->RecalcLayout();
    }
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        if (m_pBarre)
            m_pBarre->RecalcLayout();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        m_pBarre->PeindreFond(peintre, rect());
    }

public:
    // The bar that lays the strip out; null once the bar goes.
    CIhmQ2ToolBar* m_pBarre;
};

CIhmQ2ToolBar::~CIhmQ2ToolBar()
{
    static_cast<CContenu*>(m_pContenu)->m_pBarre = nullptr;
}

CIhmQ2ToolBar::CIhmQ2ToolBar(const QString& titre, std::vector<SQ2ItemBarre> items, FnCommande commande,
    QWidget* parent)
    : QToolBar(titre, parent), m_items(std::move(items)), m_commande(std::move(commande)),
      m_pContenu(new CContenu(this))
{
    setMovable(true);
    SetFond(m_fond);
    addWidget(m_pContenu);
}

void CIhmQ2ToolBar::SetMotifFond(const QImage& motif)
{
    m_motif = motif;
    m_pContenu->update();
}

void CIhmQ2ToolBar::SetFond(const QColor& fond)
{
    m_fond = fond;
    setStyleSheet(QStringLiteral("QToolBar { background: %1; border: 0px; padding: 0px; }").arg(fond.name()));
    m_pContenu->update();
}

void CIhmQ2ToolBar::PeindreFond(QPainter& peintre, const QRect& client)
{
    if (m_motif.isNull())
        peintre.fillRect(client, m_fond);
    else
        peintre.fillRect(client, QBrush(m_motif));
}

CIhmQ2Button* CIhmQ2ToolBar::CreateItem()
{
    return new CIhmQ2Button(m_pContenu);
}

bool CIhmQ2ToolBar::CreateBar()
{
    for (SQ2ItemBarre& item : m_items) {
        if (item.id == 0 || item.fenetre)
            continue;
        const bool image = item.normal || item.enfonce || item.survol || item.inactif;
        CIhmQ2Button* bouton = CreateItem();
        bouton->setObjectName(QString::number(item.id));
        bouton->SetAlternateBitmap(item.alternate);
        bouton->SetDansBarre(true);
        const bool ok = image
            ? bouton->Create(m_pContenu, 0, 0, CIhmQ2Button::kRougePur, item.id, item.normal, item.enfonce,
                  item.survol, item.inactif)
            : bouton->CreateText(m_pContenu, 0, 0, CIhmQ2Button::kRougePur, item.id, QString(),
                  CIhmQ2Button::kBleuNuit);
        if (!ok)
            bouton->CreateFaces(m_pContenu, 0, 0, CIhmQ2Button::kRougePur, item.id,
                CIhmQ2Button::FacesDessinees(QSize(30, 30)));
        item.fenetre = bouton;
        if (QAction* action = m_commande ? m_commande(item.id) : nullptr) {
            bouton->setToolTip(action->toolTip());
            auto suivre = [bouton, action] {
                bouton->setEnabled(action->isEnabled());
                bouton->setCheckable(action->isCheckable());
                bouton->setChecked(action->isChecked());
            };
            suivre();
            connect(action, &QAction::changed, bouton, suivre);
            connect(bouton, &QAbstractButton::clicked, action, [action] { action->trigger(); });
        }
    }
    if (!InitItems())
        return false;
    if (m_nHauteur == 0) {
        int haut = 0;
        for (const SQ2ItemBarre& item : m_items)
            if (item.fenetre)
                haut = std::max(haut, item.fenetre->height());
        m_nHauteur = haut + 7;
    }
    m_pContenu->setFixedHeight(static_cast<CContenu*>(m_pContenu)->Hauteur());
    m_pContenu->updateGeometry();
    RecalcLayout();
    return true;
}

std::vector<int> CIhmQ2ToolBar::LargeursSlots() const
{
    std::vector<int> largeurs(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        const SQ2ItemBarre& item = m_items[i];
        if (!item.visible)
            largeurs[i] = 0;
        else if (item.fenetre)
            largeurs[i] = item.fenetre->width() + 4;
        else
            largeurs[i] = static_cast<int>(item.largeur & ~kQ2Etire);
    }
    return largeurs;
}

void CIhmQ2ToolBar::RecalcLayout()
{
    const int largeurClient = m_pContenu->width();
    std::vector<int> largeurs = LargeursSlots();
    // The slots run in rows: a slot that would pass the client's right edge
    // starts the next row, unless it is the first of its row. A bar not
    // shown yet stands on one row: it has no width of its own until the
    // frame lays it out.
    const bool enRangees = largeurClient > 0 && m_pContenu->isVisible();
    std::vector<size_t> debuts{0};
    for (size_t i = 0, x = 0; i < m_items.size(); ++i) {
        if (enRangees && x > 0 && largeurs[i] > 0 && int(x) + largeurs[i] > largeurClient) {
            debuts.push_back(i);
            x = 0;
        }
        x += static_cast<size_t>(largeurs[i]);
    }
    debuts.push_back(m_items.size());
    // In each row, a stretching slot takes what the others of its row
    // leave, never less than its minimum.
    for (size_t r = 0; r + 1 < debuts.size(); ++r)
        for (size_t i = debuts[r]; i < debuts[r + 1]; ++i) {
            if (!m_items[i].visible || !(m_items[i].largeur & kQ2Etire))
                continue;
            int autres = 0;
            for (size_t j = debuts[r]; j < debuts[r + 1]; ++j)
                if (j != i)
                    autres += largeurs[j];
            largeurs[i] = std::max(static_cast<int>(m_items[i].largeur & ~kQ2Etire), largeurClient - autres);
        }
    m_places.clear();
    for (size_t r = 0; r + 1 < debuts.size(); ++r) {
        int x = 0;
        const int y = static_cast<int>(r) * m_nHauteur;
        for (size_t i = debuts[r]; i < debuts[r + 1]; ++i) {
            const QRect slot(x, y, largeurs[i], m_nHauteur);
            m_places.push_back(slot);
            x += largeurs[i];
            if (QWidget* fenetre = m_items[i].fenetre) {
                fenetre->setVisible(m_items[i].visible != 0);
                const int fx = std::max(1, slot.left() + (slot.width() - fenetre->width()) / 2);
                const int fy = slot.top() + std::max(2, (slot.height() - fenetre->height()) / 2);
                fenetre->move(fx, fy);
                fenetre->update();
            }
        }
    }
    // Another number of rows changes the height that the bar asks of the
    // frame's docking layout, with the frame's layouts that wait: while the
    // frame lays its bars out one after the other, a bar meets widths that
    // last only until the next bar is placed, and a height asked for each
    // of them would lay the frame's windows out for bars taller than they
    // are. A layout request, unlike a timer, is served by whoever brings
    // the layouts to their end (the placement of the floating panels), so
    // that nothing is placed against a height about to change.
    m_nRangeesPlacees = static_cast<int>(debuts.size()) - 1;
    // A bar not shown takes one row at once, so that it comes back on
    // the screen as tall as one row.
    if (!enRangees && m_nRangees != 1) {
        m_nRangees = 1;
        m_pContenu->setFixedHeight(static_cast<CContenu*>(m_pContenu)->Hauteur());
        m_pContenu->updateGeometry();
    }
    if (m_nRangeesPlacees != m_nRangees)
        QCoreApplication::postEvent(m_pContenu, new QEvent(QEvent::LayoutRequest));
}

SQ2ItemBarre* CIhmQ2ToolBar::Item(uint32_t id)
{
    for (SQ2ItemBarre& item : m_items)
        if (item.id == id && item.fenetre)
            return &item;
    return nullptr;
}

QWidget* CIhmQ2ToolBar::GetItem(uint32_t id) const
{
    for (const SQ2ItemBarre& item : m_items)
        if (item.id == id && item.fenetre)
            return item.fenetre;
    return nullptr;
}

void CIhmQ2ToolBar::ShowItem(uint32_t id, bool show)
{
    SQ2ItemBarre* item = Item(id);
    if (!item)
        return;
    item->visible = show ? 1 : 0;
    if (!show)
        item->largeur = 0;
    item->fenetre->setVisible(show);
    m_pContenu->updateGeometry();
    RecalcLayout();
}
