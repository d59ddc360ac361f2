#pragma once
// A number whose arrows step further the longer they are held (see
// CIhmCtrlTenue). A press of an arrow (mouse or key, not the key's repeats)
// or a turn of the wheel starts a new hold.
#include "controls/IhmCtrlTenue.h"

#include <QSpinBox>

class CIhmCtrlNombreAccelere : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    using Accelerations = CIhmCtrlTenue::Accelerations;
    // Without any acceleration, the spin's single step.
    void SetAccelerations(Accelerations accelerations) { m_tenue.SetAccelerations(std::move(accelerations)); }
    const Accelerations& GetAccelerations() const { return m_tenue.GetAccelerations(); }
    void stepBy(int pas) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CIhmCtrlTenue m_tenue;
};
