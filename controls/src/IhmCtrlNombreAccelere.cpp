/*
 * Spin box that steps by the amount m_tenue gives for the current hold; a press or wheel turn
 * starts a new hold.
 */
#include "controls/IhmCtrlNombreAccelere.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

void CIhmCtrlNombreAccelere::stepBy(int pas)
{
    const int valeur = m_tenue.Pas(singleStep());
    // The base class multiplies by singleStep, so a held step of 50 over a singleStep of 10 is
    // passed as 5.
    QSpinBox::stepBy(pas * std::max(1, valeur / std::max(1, singleStep())));
}

void CIhmCtrlNombreAccelere::mousePressEvent(QMouseEvent* event)
{
    m_tenue.Commencer();
    QSpinBox::mousePressEvent(event);
}

void CIhmCtrlNombreAccelere::keyPressEvent(QKeyEvent* event)
{
    // Repeats belong to the same hold; restarting on them would reset its elapsed time.
    if (!event->isAutoRepeat())
        m_tenue.Commencer();
    QSpinBox::keyPressEvent(event);
}

void CIhmCtrlNombreAccelere::wheelEvent(QWheelEvent* event)
{
    m_tenue.Commencer();
    QSpinBox::wheelEvent(event);
}
