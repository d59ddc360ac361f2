/*
 * Describes the main bar as a table of 18 slots handed to the base toolbar, then lets InitItems
 * put the zoom box and the link animation into two slots left free for them. Later calls reach the
 * mode and check buttons through their command ids, so the ids in the table and those looked up
 * must agree. The animation works apart from the table: Jouer starts or stops its timer, each tick
 * advances m_nImage, and paintEvent draws the ring from that index and the timer's state.
 */
#include "bars/BarMain.h"

#include "gdi/Polices.h"

#include <QComboBox>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

std::vector<SQ2ItemBarre> Items()
{
    using B = CIhmQ2BarMain;
    // The positions are fixed: InitItems fills slots 10 and 17 by index, so inserting an item
    // before them means changing both places.
    std::vector<SQ2ItemBarre> items(18);
    items[0] = {nullptr, 773, 770, 772, 771, B::ID_NOUVEAU, 0, 0, 1};
    items[1] = {nullptr, 774, 775, 777, 776, B::ID_OUVRIR, 0, 0, 1};
    items[2] = {nullptr, 778, 779, 781, 780, B::ID_ENREGISTRER, 0, 0, 1};
    items[3].largeur = 15;
    items[4].largeur = 15;
    items[5] = {nullptr, 846, 848, 849, 850, B::ID_COHERENCE, 0, B::IDB_COHERENCE_ERREUR, 1};
    items[6] = {nullptr, 473, 475, 476, 474, B::ID_AIDE, 0, 0, 1};
    items[7].largeur = 15;
    items[9].largeur = 15;
    items[11].largeur = kQ2Etire | 15;
    items[12].largeur = 15;
    items[13].id = B::ID_MODE;
    items[14] = {nullptr, 466, 468, 466, 467, B::ID_EDITION, 0, 0, 1};
    items[15] = {nullptr, 470, 472, 470, 471, B::ID_SIMULATION, 0, 0, 1};
    items[16] = {nullptr, 463, 465, 463, 464, B::ID_MONITORING, 0, 0, 1};
    return items;
}

// The font of the mode caption.
const QFont& PoliceMode()
{
    // Built once, on the first call; SetModeCaption passes its address on, and a static object
    // keeps that address valid.
    static const QFont police = [] {
        QFont f = Police(QStringLiteral("EARTH"));
        f.setPointSize(CIhmQ2BarMain::kPointsMode);
        return f;
    }();
    return police;
}

} // namespace

CIhmAnimationComm::CIhmAnimationComm(QWidget* parent) : QWidget(parent), m_pTimer(new QTimer(this))
{
    setFixedSize(kCote, kCote);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        m_nImage = (m_nImage + 1) % kImages;
        update();
    });
}

void CIhmAnimationComm::Jouer(bool jouer)
{
    if (jouer) {
        // Starting a running QTimer restarts its interval, so repeated calls would hold back the
        // next step. Eight pictures at 125 ms make one turn per second.
        if (!m_pTimer->isActive())
            m_pTimer->start(125);
    } else {
        m_pTimer->stop();
        m_nImage = 0;
    }
    update();
}

bool CIhmAnimationComm::IsEnCours() const
{
    return m_pTimer->isActive();
}

void CIhmAnimationComm::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // 37 / 2.0 - 6 gives 12.5, which leaves room inside the widget for dots of radius 3.
    const double rayon = static_cast<int>(kCote) / 2.0 - 6;
    const bool enCours = IsEnCours();
    for (int i = 0; i < kImages; ++i) {
        // Taking off a quarter turn puts dot 0 at the top, and as y grows downwards the ring runs
        // clockwise: i = 2 gives angle 0, the rightmost dot.
        const double angle = 2 * M_PI * i / static_cast<int>(kImages) - M_PI / 2;
        const QPointF point(centre.x() + rayon * std::cos(angle), centre.y() + rayon * std::sin(angle));
        // The dot of the picture shown is gold, the others pale; stopped,
        // the ring is grey.
        QColor couleur = enCours ? QColor(159, 191, 224) : QColor(206, 211, 214);
        if (enCours && i == m_nImage)
            couleur = QColor(244, 218, 102);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(couleur);
        peintre.drawEllipse(point, 3.0, 3.0);
    }
}

CIhmQ2BarMain::CIhmQ2BarMain(const QString& titre, FnCommande commande, QWidget* parent)
    : CIhmQ2ToolBar(titre, Items(), std::move(commande), parent)
{
    m_nHauteur = kHauteur;
    CreateBar();
}

bool CIhmQ2BarMain::InitItems()
{
    m_pZoom = new QComboBox(Contenu());
    m_pZoom->setObjectName(QString::number(ID_ZOOM));
    m_pZoom->setFont(CIhmQ2Button::PoliceBarres());
    m_pZoom->setFixedWidth(kLargeurZoom);
    m_pZoom->setEnabled(false);
    m_items[10].fenetre = m_pZoom;
    m_items[10].id = ID_ZOOM;
    // The zoom box is always there: empty and greyed while no view offers
    // zoom steps.
    m_pAnimation = new CIhmAnimationComm(Contenu());
    m_pAnimation->setObjectName(QString::number(ID_ANIMATION));
    m_items[17].fenetre = m_pAnimation;
    m_items[17].id = ID_ANIMATION;
    SetModeCaption(QStringLiteral(" "));
    return true;
}

CIhmQ2Button* CIhmQ2BarMain::GetBoutonMode() const
{
    return qobject_cast<CIhmQ2Button*>(GetItem(ID_MODE));
}

void CIhmQ2BarMain::SetModeCaption(const QString& texte)
{
    CIhmQ2Button* bouton = GetBoutonMode();
    if (!bouton)
        return;
    bouton->SetCaption(texte, &PoliceMode());
    // The caption is also the button's text for tooltips and accessibility.
    bouton->setText(texte);
    // The new caption may need another width, so the strip's geometry and the bar's layout are
    // both renewed.
    Contenu()->updateGeometry();
    RecalcLayout();
}

void CIhmQ2BarMain::SetCoherence(bool coherent)
{
    // The button repaints itself with the next paint of the bar.
    if (auto* bouton = qobject_cast<CIhmQ2Button*>(GetItem(ID_COHERENCE)))
        bouton->SetAlternate(!coherent);
}
