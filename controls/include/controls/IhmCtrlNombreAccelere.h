#pragma once
// A number whose arrows step further the longer they are held: each
// acceleration gives the step from so many milliseconds of holding on. A
// press of an arrow (mouse or key, not the key's repeats) or a turn of the
// wheel starts a new hold.
#include <QElapsedTimer>
#include <QSpinBox>

#include <utility>
#include <vector>

class CIhmCtrlNombreAccelere : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // (held since, in ms; step), in increasing order of time. Without any,
    // the spin's single step.
    using Accelerations = std::vector<std::pair<qint64, int>>;
    void SetAccelerations(Accelerations accelerations) { m_accelerations = std::move(accelerations); }
    const Accelerations& GetAccelerations() const { return m_accelerations; }
    void stepBy(int pas) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Accelerations m_accelerations;
    QElapsedTimer m_tenu;
};
