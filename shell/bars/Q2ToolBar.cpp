#include "bars/Q2ToolBar.h"

#include <QAction>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

// The strip that holds the items: its size follows the slots, its layout
// runs on every resize.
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
        for (const SQ2ItemBarre& item : m_pBarre->m_items)
            if (item.visible)
                largeur += item.fenetre ? item.fenetre->width() + 4 : int(item.largeur & ~kQ2Etire);
        return {largeur, m_pBarre->m_nHauteur};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_pBarre->RecalcLayout();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        m_pBarre->PeindreFond(peintre, rect());
    }

private:
    CIhmQ2ToolBar* m_pBarre;
};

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
    m_pContenu->setFixedHeight(m_nHauteur);
    m_pContenu->updateGeometry();
    RecalcLayout();
    return true;
}

void CIhmQ2ToolBar::RecalcLayout()
{
    const int largeurClient = m_pContenu->width();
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
    // A stretching slot takes what the others leave, never less than its
    // minimum.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].visible || !(m_items[i].largeur & kQ2Etire))
            continue;
        int autres = 0;
        for (size_t j = 0; j < m_items.size(); ++j)
            if (j != i)
                autres += largeurs[j];
        largeurs[i] = std::max(static_cast<int>(m_items[i].largeur & ~kQ2Etire), largeurClient - autres);
    }
    m_places.clear();
    int x = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const QRect slot(x, 0, largeurs[i], m_nHauteur);
        m_places.push_back(slot);
        x += largeurs[i];
        if (QWidget* fenetre = m_items[i].fenetre) {
            fenetre->setVisible(m_items[i].visible != 0);
            const int fx = std::max(1, slot.left() + (slot.width() - fenetre->width()) / 2);
            const int fy = std::max(2, (slot.height() - fenetre->height()) / 2);
            fenetre->move(fx, fy);
            fenetre->update();
        }
    }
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
