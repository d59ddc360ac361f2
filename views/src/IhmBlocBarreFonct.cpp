/*
 * Shows the functions a caller hands over as rows of a list and keeps their display current by
 * polling. A wrapper object owns the columns and the row-to-block mapping, while this panel
 * handles size, selection and mouse. A timer drives the refresh and runs only while the panel is
 * shown: showing starts it, hiding stops it, and a double click suspends it while the row is
 * opened.
 */
#include "editviews/IhmBlocBarreFonct.h"

#include "editviews/IhmLdParamView.h"

#include "Settings.h"
#include "controls/IhmCtrlList.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// Room around the list: the panel's frame, and 2 more pixels at the bottom.
constexpr int kBord = 2;

} // namespace

CIhmBlocBarreFonct::CIhmBlocBarreFonct(QWidget* parent) : QWidget(parent), m_pRafraichir(new QTimer(this))
{
    setObjectName("CIhmBlocBarreFonct");
    auto* liste = new CIhmCtrlList(this);
    liste->setObjectName(QString::number(ID_LISTE));
    m_pListe = std::make_unique<CIhmFonctUtilListCtrl>(liste);
    m_pListe->InitColonnes(CIhmFonctUtilListCtrl::kComplet);
    m_pListe->InitOwnerDraw();
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click acts on the row and column under the point.
    liste->viewport()->installEventFilter(this);
    connect(m_pRafraichir, &QTimer::timeout, this, &CIhmBlocBarreFonct::Rafraichir);
}

CIhmBlocBarreFonct::~CIhmBlocBarreFonct() = default;

QSize CIhmBlocBarreFonct::sizeHint() const
{
    int largeur = m_pListe->GetLargeurTotale() + 25;
    // The widget's own screen sets the limit, else the primary one; with neither, the width stays
    // uncapped.
    if (const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen())
        largeur = std::min(largeur, ecran->availableGeometry().width());
    return {largeur, kHauteur};
}

void CIhmBlocBarreFonct::FillList(const std::vector<CFctBase*>& fonctions)
{
    m_pListe->GetListe()->clear();
    for (CFctBase* bloc : fonctions)
        m_pListe->AjouteFonction(bloc);
    m_pListe->GetListe()->viewport()->update();
}

// A null block, or one without a row, leaves nothing selected.
void CIhmBlocBarreFonct::SetSelection(CFctBase* bloc)
{
    QTreeWidget* liste = m_pListe->GetListe();
    liste->clearSelection();
    for (int i = 0; bloc && i < liste->topLevelItemCount(); ++i)
        if (m_pListe->GetBloc(i) == bloc) {
            liste->topLevelItem(i)->setSelected(true);
            liste->scrollToItem(liste->topLevelItem(i));
        }
}

void CIhmBlocBarreFonct::Rafraichir()
{
    m_pListe->RafraichitFonction(nullptr);
}

void CIhmBlocBarreFonct::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A panel of 200 by 100 gives a list at (2, 2) of 196 by 94.
    m_pListe->GetListe()->setGeometry(rect().adjusted(kBord, kBord, -kBord, -kBord - 2));
}

void CIhmBlocBarreFonct::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Rows are brought up to date at once, since the timer first fires a full period later.
    Rafraichir();
    const int periode = AppSettings().GetModeSetting();
    // A zero or negative setting falls back to 100 ms.
    m_pRafraichir->start(periode > 0 ? periode : 100);
}

void CIhmBlocBarreFonct::hideEvent(QHideEvent* event)
{
    m_pRafraichir->stop();
    QWidget::hideEvent(event);
}

bool CIhmBlocBarreFonct::eventFilter(QObject* objet, QEvent* event)
{
    QTreeWidget* liste = m_pListe->GetListe();
    if (objet == liste->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Below the last row there is nothing to open.
        if (QTreeWidgetItem* item = liste->itemAt(point)) {
            // No timed refresh may touch the rows while one is being opened. Opening may hide the
            // panel, hence the visibility test before restarting, which reuses the period set when
            // shown.
            m_pRafraichir->stop();
            m_pListe->OuvrirLigne(item, liste->columnAt(point.x()));
            if (isVisible())
                m_pRafraichir->start();
        }
        // Consumed even off the rows, so the list's own double-click handling doesn't run.
        return true;
    }
    return QWidget::eventFilter(objet, event);
}
