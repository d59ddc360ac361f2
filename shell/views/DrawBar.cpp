/*
 * Builds a drawing tool bar whose icons are painted in code, with colour strips laid over two of
 * its buttons. Each strip is a child widget of its button and keeps no colour of its own: every
 * paint asks the bar, which asks the active view, so a colour change shows only once the strips
 * are repainted. Presses on drop-down arrows are caught by the bar's event filter and passed to a
 * callback with the command number stored on the button. An action must therefore carry its
 * command number as data before it is added.
 */
#include "views/DrawBar.h"

#include "frames/CadreInterface.h"
#include "views/BaseView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

constexpr uint32_t kVueFaceAvant = 0x10000004;

// Red sits in the lowest byte and blue in the third, the reverse of Qt's own order: 0xFF0000 gives
// red 0, green 0, blue 255.
QColor Couleur(uint32_t colorref)
{
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// A strip drawn over one colour button, in the colour the bar gives.
class CBande : public QWidget {
public:
    // The button becomes the parent and so owns the strip; the bar's list holds plain pointers to
    // it.
    CBande(CIhmDrawBar& barre, QWidget* bouton, bool fond)
        : QWidget(bouton), m_Barre(barre), m_bFond(fond)
    {
        // The strip covers the whole button, so without this it would take the clicks meant for
        // the button and its arrow.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(bouton->rect());
        bouton->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // No layout manages the strip, so it follows its button's size by hand. Returning false
        // lets the button handle the same event too.
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!m_Barre.IsAfficheCouleurs())
            return;
        uint32_t trait = 0;
        uint32_t fond = 0;
        m_Barre.CouleursCourantes(trait, fond);
        QPainter painter(this);
        painter.fillRect(CIhmDrawBar::RectBande(rect()), Couleur(m_bFond ? fond : trait));
    }

private:
    CIhmDrawBar& m_Barre;
    bool m_bFond;
};

} // namespace

CIhmDrawBar::CIhmDrawBar(const QString& titre, QWidget* parent)
    : QToolBar(titre, parent)
{
    setIconSize(QSize(16, 16));
}

void CIhmDrawBar::AjouterOutil(QAction* action, int image)
{
    if (!action) {
        addSeparator();
        return;
    }
    action->setIcon(Image(image));
    addAction(action);
    // An action without data gives 0, which matches none of the commands below and leaves a plain
    // button.
    const uint32_t id = action->data().toUInt();
    // The button exists only once addAction has run, so this lookup cannot come earlier.
    if (id == ID_COULEUR_TRAIT || id == ID_COULEUR_FOND)
        if (QWidget* bouton = widgetForAction(action))
            m_Bandes.push_back(new CBande(*this, bouton, id == ID_COULEUR_FOND));
    if (id == ID_EPAISSEUR || id == ID_COULEUR_TRAIT || id == ID_COULEUR_FOND)
        if (auto* bouton = qobject_cast<QToolButton*>(widgetForAction(action))) {
            // The button draws its arrow only with a menu; the arrow's press
            // is taken before the button would open it.
            bouton->setMenu(new QMenu(bouton));
            bouton->setPopupMode(QToolButton::MenuButtonPopup);
            bouton->setProperty("commande", id);
            bouton->installEventFilter(this);
        }
}

// Asks the current style where the arrow lies, so that the area tested for a press matches the one
// drawn. The popup feature has to be set in the option, since it tells the style that the arrow is
// a separate part.
QRect CIhmDrawBar::RectFleche(QToolButton& bouton)
{
    QStyleOptionToolButton option;
    option.initFrom(&bouton);
    option.rect = bouton.rect();
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.toolButtonStyle = bouton.toolButtonStyle();
    option.iconSize = bouton.iconSize();
    return bouton.style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, &bouton);
}

bool CIhmDrawBar::eventFilter(QObject* objet, QEvent* event)
{
    auto* bouton = qobject_cast<QToolButton*>(objet);
    // The second press of a quick pair arrives as a double click; left out, it would reach the
    // button and its empty menu.
    if (!bouton || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
        return QToolBar::eventFilter(objet, event);
    auto* souris = static_cast<QMouseEvent*>(event);
    if (souris->button() != Qt::LeftButton || !RectFleche(*bouton).contains(souris->position().toPoint()))
        return QToolBar::eventFilter(objet, event);
    // A filter sees presses on a disabled button too, hence the test. Such a press, or one without
    // a callback, is still consumed.
    if (bouton->isEnabled() && m_Deroulant)
        m_Deroulant(bouton->property("commande").toUInt(), bouton->mapToGlobal(bouton->rect().bottomLeft()));
    return true;
}

void CIhmDrawBar::SetAfficheCouleurs()
{
    m_bAfficheCouleurs = true;
    for (QWidget* bande : m_Bandes)
        bande->update();
}

void CIhmDrawBar::RafraichirCouleurs()
{
    for (QWidget* bande : m_Bandes)
        bande->update();
}

// Both results get the shadow colour first, so every early return leaves them valid. They are
// packed with red lowest, as Couleur unpacks them.
void CIhmDrawBar::CouleursCourantes(uint32_t& trait, uint32_t& fond) const
{
    const QColor ombre = palette().color(QPalette::Dark);
    trait = fond = static_cast<uint32_t>(ombre.red() | (ombre.green() << 8) | (ombre.blue() << 16));
    auto* cadre = CadreDe(this);
    if (!cadre || !cadre->m_bDessin)
        return;
    auto* vue = dynamic_cast<CIhmBaseView*>(cadre->GetCibleVue());
    if (!vue || vue->GetKind() == kVueFaceAvant)
        return;
    trait = vue->GetCouleurTrait();
    fond = vue->GetCouleurFond();
}

QRect CIhmDrawBar::RectBande(const QRect& r)
{
    // QRect's right and bottom are inclusive: the + 1 turns them into outer edges and the last - 1
    // turns back. A 40 by 24 button at the origin gives columns 3 to 22 and rows 19 to 21.
    return QRect(QPoint(r.left() + 3, r.bottom() + 1 - 5), QPoint(r.right() + 1 - 17 - 1, r.bottom() + 1 - 2 - 1));
}

QIcon CIhmDrawBar::Image(int index)
{
    QPixmap image(16, 16);
    // A new pixmap's content is undefined until it is filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    const auto blocs = [&p](const QRect& a, const QRect& b) {
        p.fillRect(a, QColor(0, 0, 160));
        p.fillRect(b, QColor(0, 120, 0));
    };
    switch (index) {
    case 0: p.drawLine(2, 13, 13, 2); break;
    case 1: p.drawRect(2, 4, 11, 8); break;
    case 2: p.drawEllipse(2, 3, 11, 9); break;
    case 3:
        p.drawRect(1, 2, 13, 11);
        p.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter, "A");
        break;
    case 4:
        p.drawRect(1, 2, 13, 11);
        p.fillRect(QRect(3, 8, 9, 4), QColor(0, 128, 0));
        p.setBrush(QColor(230, 200, 0));
        p.drawEllipse(9, 4, 3, 3);
        break;
    case 5:
        // Three bars start at rows 3, 7 and 11 and are 1, 2 and 3 pixels thick.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRect(2, 3 + i * 4, 12, i + 1), Qt::black);
        break;
    case 6:
        p.drawLine(3, 11, 12, 2);
        break;
    case 7:
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(2, 2, 11, 9);
        break;
    case 8: p.drawLine(1, 1, 1, 14); blocs(QRect(2, 3, 9, 4), QRect(2, 9, 5, 4)); break;
    case 9: p.drawLine(14, 1, 14, 14); blocs(QRect(5, 3, 9, 4), QRect(9, 9, 5, 4)); break;
    case 10: p.drawLine(1, 1, 14, 1); blocs(QRect(3, 2, 4, 9), QRect(9, 2, 4, 5)); break;
    case 11: p.drawLine(1, 14, 14, 14); blocs(QRect(3, 5, 4, 9), QRect(9, 9, 4, 5)); break;
    case 12: p.drawLine(1, 8, 14, 8); blocs(QRect(3, 4, 4, 9), QRect(9, 6, 4, 5)); break;
    case 13: p.drawLine(8, 1, 8, 14); blocs(QRect(4, 3, 9, 4), QRect(6, 9, 5, 4)); break;
    case 14: blocs(QRect(1, 5, 3, 6), QRect(7, 5, 3, 6)); p.fillRect(QRect(13, 5, 3, 6), QColor(0, 0, 160)); break;
    case 15: blocs(QRect(5, 1, 6, 3), QRect(5, 7, 6, 3)); p.fillRect(QRect(5, 13, 6, 3), QColor(0, 0, 160)); break;
    // This case and the next draw the same two squares in opposite order; the later one covers the
    // overlap.
    case 16:
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 8);
        p.setBrush(QColor(0, 0, 160));
        p.drawRect(6, 6, 8, 8);
        break;
    case 17:
        p.setBrush(QColor(0, 0, 160));
        p.drawRect(6, 6, 8, 8);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 8);
        break;
    case 18:
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel outline covers one pixel more than the given width and height, so 15 fills
        // all 16.
        p.drawRect(0, 0, 15, 15);
        blocs(QRect(3, 3, 5, 4), QRect(8, 9, 5, 4));
        break;
    // Index 19 lands here, and so does any index outside the range.
    default:
        blocs(QRect(2, 2, 5, 4), QRect(9, 10, 5, 4));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(1, 1, 7, 6);
        p.drawRect(8, 9, 7, 6);
        break;
    }
    return QIcon(image);
}
