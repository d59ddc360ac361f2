#pragma once
// The held time of an arrow and the step it gives: each acceleration gives
// the step from so many milliseconds of holding on. A hold starts with the
// first press (a mouse press, a key press that is not the key's repeat) and
// lasts until the next one: the repeats of a held arrow keep counting from
// that first press.
#include <QElapsedTimer>

#include <utility>
#include <vector>

class CIhmCtrlTenue {
public:
    // (held since, in ms; step), in increasing order of time.
    using Accelerations = std::vector<std::pair<qint64, int>>;
    void SetAccelerations(Accelerations accelerations) { m_accelerations = std::move(accelerations); }
    const Accelerations& GetAccelerations() const { return m_accelerations; }
    // A new hold begins now.
    void Commencer() { m_tenu.start(); }
    // Milliseconds since the hold began (0 before any).
    qint64 Tenu() const { return m_tenu.isValid() ? m_tenu.elapsed() : 0; }
    // The step after msTenu milliseconds held; defaut before the first
    // acceleration (or without any).
    int PasApres(qint64 msTenu, int defaut) const;
    // The step now.
    int Pas(int defaut) const { return PasApres(Tenu(), defaut); }

private:
    Accelerations m_accelerations;
    QElapsedTimer m_tenu;
};
