#include "controls/IhmCtrlNombreAccelere.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

void CIhmCtrlNombreAccelere::stepBy(int pas)
{
    const qint64 tenu = m_tenu.isValid() ? m_tenu.elapsed() : 0;
    int valeur = singleStep();
    for (const auto& [depuis, v] : m_accelerations)
        if (tenu >= depuis)
            valeur = v;
    QSpinBox::stepBy(pas * std::max(1, valeur / std::max(1, singleStep())));
}

void CIhmCtrlNombreAccelere::mousePressEvent(QMouseEvent* event)
{
    m_tenu.start();
    QSpinBox::mousePressEvent(event);
}

void CIhmCtrlNombreAccelere::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        m_tenu.start();
    QSpinBox::keyPressEvent(event);
}

void CIhmCtrlNombreAccelere::wheelEvent(QWheelEvent* event)
{
    m_tenu.start();
    QSpinBox::wheelEvent(event);
}
