#include "bars/DialogBar.h"

#include <QMainWindow>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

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
