#include "bars/DialogBar.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Between two bars that stand one above the other on a side of the frame
// (or side by side at its top or bottom), the frame's layout offers a
// separator that would share the side's length between them. A docked bar
// takes the whole length of its side: only its breadth is the user's. The
// frame's presses on such a separator are taken here, and its hovering there
// shows no sizing cursor; this holds for every bar docked in a frame that
// has such bars.
class CSeparateursFixes : public QObject {
public:
    explicit CSeparateursFixes(QMainWindow& cadre) : QObject(&cadre), m_Cadre(cadre)
    {
        setObjectName(QStringLiteral("SeparateursFixes"));
        cadre.installEventFilter(this);
    }

    bool eventFilter(QObject* objet, QEvent* event) override
    {
        if (objet != &m_Cadre)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return Fixe(static_cast<QMouseEvent*>(event)->position().toPoint());
        case QEvent::MouseMove: {
            // A drag under way (of another separator) goes on wherever it passes.
            auto* souris = static_cast<QMouseEvent*>(event);
            return souris->buttons() == Qt::NoButton && Fixe(souris->position().toPoint());
        }
        case QEvent::HoverMove:
            return Fixe(static_cast<QHoverEvent*>(event)->position().toPoint());
        default:
            return false;
        }
    }

private:
    // Whether the point is on the separator just before a docked bar, along
    // its side's length, with another bar of that side before it.
    bool Fixe(const QPoint& point) const
    {
        const int epaisseur = m_Cadre.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &m_Cadre);
        const auto barres = m_Cadre.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QDockWidget* apres : barres) {
            if (!apres->isVisible() || apres->isFloating())
                continue;
            const Qt::DockWidgetArea zone = m_Cadre.dockWidgetArea(apres);
            if (zone == Qt::NoDockWidgetArea)
                continue;
            const bool colonne = zone == Qt::LeftDockWidgetArea || zone == Qt::RightDockWidgetArea;
            const QRect b = apres->geometry();
            const QRect separateur = colonne ? QRect(b.left(), b.top() - epaisseur, b.width(), epaisseur)
                                             : QRect(b.left() - epaisseur, b.top(), epaisseur, b.height());
            if (!separateur.contains(point))
                continue;
            for (QDockWidget* avant : barres) {
                if (avant == apres || !avant->isVisible() || avant->isFloating() || m_Cadre.dockWidgetArea(avant) != zone)
                    continue;
                const QRect a = avant->geometry();
                if (colonne ? a.bottom() < b.top() && a.left() <= point.x() && point.x() <= a.right()
                            : a.right() < b.left() && a.top() <= point.y() && point.y() <= a.bottom())
                    return true;
            }
        }
        return false;
    }

    QMainWindow& m_Cadre;
};

} // namespace

CIhmDialogBar::CIhmDialogBar(const QString& titre, QWidget* panneau, uint32_t id, QMainWindow* cadre)
    : QDockWidget(titre, cadre), m_nId(id), m_pCadre(cadre)
{
    setObjectName(QString::number(id));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setMinimumSize(kMinimum, kMinimum);
    setStyleSheet(QStringLiteral("QDockWidget::title { background: rgb(49, 101, 156); color: white; padding: 2px; }"
                                 "QDockWidget { color: white; }"));
    setWidget(panneau);
    // All three sizes start at the panel's; a docked bar also leaves room
    // for its sizing edge and margin on its inner side.
    const QSize taille = panneau->sizeHint().expandedTo(QSize(kMinimum, kMinimum));
    m_tailleF = taille;
    m_tailleH = QSize(taille.width(), taille.height() + kBord + kMarge);
    m_tailleV = QSize(taille.width() + kBord + kMarge, taille.height());
    if (cadre && !cadre->findChild<QObject*>(QStringLiteral("SeparateursFixes"), Qt::FindDirectChildrenOnly))
        new CSeparateursFixes(*cadre);
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { AppliquerTaille(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { AppliquerTaille(); });
}

bool CIhmDialogBar::IsHorizontale() const
{
    if (isFloating() || !m_pCadre)
        return false;
    const Qt::DockWidgetArea zone = m_pCadre->dockWidgetArea(const_cast<CIhmDialogBar*>(this));
    return zone == Qt::TopDockWidgetArea || zone == Qt::BottomDockWidgetArea;
}

void CIhmDialogBar::AppliquerTaille()
{
    // Qt places the bar first: its size is set once the move has settled.
    // A hidden bar leaves its side's size alone: a layout taken up again
    // moves the bars it hides too, and the shown bars of that side keep the
    // size the layout gave them.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        m_bApplique = true;
        if (isFloating())
            resize(m_tailleF);
        else if (m_pCadre && IsHorizontale())
            m_pCadre->resizeDocks({this}, {m_tailleH.height()}, Qt::Vertical);
        else if (m_pCadre)
            m_pCadre->resizeDocks({this}, {m_tailleV.width()}, Qt::Horizontal);
        m_bApplique = false;
    });
}

void CIhmDialogBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    if (m_bApplique || !isVisible())
        return;
    // Only the extent the user can drag is kept: a docked bar's other
    // extent follows its frame.
    const QSize taille = event->size().expandedTo(QSize(kMinimum, kMinimum));
    if (isFloating())
        m_tailleF = taille;
    else if (IsHorizontale())
        m_tailleH.setHeight(taille.height());
    else if (m_pCadre && m_pCadre->dockWidgetArea(this) != Qt::NoDockWidgetArea)
        m_tailleV.setWidth(taille.width());
}
