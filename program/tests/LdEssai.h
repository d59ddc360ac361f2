#pragma once
// Steps of the tests on a ladder program in the running program: the ladder
// frame taken from the main window, and an element dropped on a rung cell.
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "documents/IhmLdDoc.h"

#include "blocks/FctBase.h"
#include "ladder/FctLdDispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include <memory>

// The ladder frame of the main window's active child window, its rung view
// and its document.
inline void PrendreCadreLd(QMdiArea& zone, CIhmLdEditFrame*& cadre, CIhmLdEditView*& vue, CIhmLdDoc*& doc)
{
    QMdiSubWindow* fenetre = zone.activeSubWindow();
    ASSERT_NE(fenetre, nullptr);
    cadre = qobject_cast<CIhmLdEditFrame*>(fenetre->widget());
    ASSERT_NE(cadre, nullptr);
    vue = cadre->GetVueLd();
    ASSERT_NE(vue, nullptr);
    doc = vue->GetLdDoc();
    ASSERT_NE(doc, nullptr);
}

// The cell's centre in the view's client coordinates.
inline QPoint CentreCelluleClient(CIhmLdEditView& vue, int c, int r)
{
    const CRect& rect = vue.GetObjet(c, r)->GetRect();
    const CPoint s = vue.GetScrollPos();
    return QPoint((rect.left + rect.right) / 2 - s.x, (rect.top + rect.bottom) / 2 - s.y);
}

// A wire drawn with the mouse along rung r, from the middle of column
// first to the middle of column last.
inline void TirerFilLd(CIhmLdEditView& vue, int r, int first, int last)
{
    const CRect& debut = vue.GetObjet(first, r)->GetRect();
    const CRect& fin = vue.GetObjet(last, r)->GetRect();
    const CPoint s = vue.GetScrollPos();
    const int y = (debut.top + debut.bottom) / 2 - s.y;
    const QPoint depart(debut.left + debut.Width() / 2 - s.x, y);
    const QPoint arrivee((fin.left + fin.right) / 2 - s.x, y);
    QTest::mousePress(vue.viewport(), Qt::LeftButton, {}, depart);
    QTest::mouseMove(vue.viewport(), arrivee);
    QTest::mouseRelease(vue.viewport(), Qt::LeftButton, {}, arrivee);
}

// The drag data dropped at the cell's centre: the view's drag-enter,
// drag-move and drop, as a drag of the mouse gives them.
inline void DeposerDonneesLd(CIhmLdEditView& vue, const QMimeData& data, int c, int r)
{
    const QPoint point = CentreCelluleClient(vue, c, r);
    QDragEnterEvent entree(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue.viewport(), &entree);
    QDragMoveEvent survol(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue.viewport(), &survol);
    EXPECT_TRUE(survol.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue.viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
}

// A ladder element dragged out of its element bar and dropped on a cell of
// the rung view, as a user does it: the bar's own drag data, then the view's
// drag-enter, drag-move and drop at the cell's centre.
inline void DeposerElementLd(CIhmLdEditFrame& cadre, CIhmLdEditView& vue, CFctBase* bloc, int c, int r)
{
    ASSERT_NE(bloc, nullptr);
    CIhmListeElementsLd* liste = cadre.GetListe(CIhmLdEditFrame::BarreDuType(bloc->GetType()));
    ASSERT_NE(liste, nullptr);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < liste->count() && !item; ++i)
        if (liste->item(i)->data(Qt::UserRole).toUInt() == bloc->GetNumero())
            item = liste->item(i);
    ASSERT_NE(item, nullptr) << "the bar lists block " << bloc->GetNumero();
    std::unique_ptr<QMimeData> data(liste->model()->mimeData({liste->indexFromItem(item)}));
    ASSERT_NE(data, nullptr);
    DeposerDonneesLd(vue, *data, c, r);
}

// One channel of an element (a coil kind: for an output, 0 the state coil,
// 1 the edge coil, 2 set, 3 reset) dragged out of its element table and
// dropped on a cell of the coil column.
inline void DeposerCanalLd(CIhmLdEditView& vue, CFctBase* bloc, int canal, int r)
{
    ASSERT_NE(bloc, nullptr);
    std::unique_ptr<QMimeData> data(CIhmLdEditView::DonneesElement(static_cast<uint16_t>(bloc->GetNumero()), canal));
    DeposerDonneesLd(vue, *data, LD_COLONNE_BOBINE, r);
}

// A click on the heading of a list's column, where the header shows it.
inline void CliquerEnTete(QTreeWidget& liste, int colonne)
{
    QHeaderView* entete = liste.header();
    ASSERT_FALSE(entete->isHidden());
    const int x = entete->sectionViewportPosition(colonne) + entete->sectionSize(colonne) / 2;
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, QPoint(x, entete->height() / 2));
}
