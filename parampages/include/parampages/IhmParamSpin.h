#pragma once
// Up-down buttons attached to an integer field: each step adds to the
// field's value, kept within the range; held down, the step grows with the
// time the button has been held (the acceleration table).
#include <QElapsedTimer>
#include <QWidget>

#include <vector>

class QLineEdit;
class QToolButton;

struct SSpinAccel {
    int nSecondes; // from this many seconds held...
    int nPas;      // ...each repeat adds this much
};

class CIhmParamSpin final : public QWidget {
public:
    explicit CIhmParamSpin(QLineEdit* buddy, QWidget* parent = nullptr);

    void SetRange(int min, int max);
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    void SetAccel(std::vector<SSpinAccel> accel) { m_accel = std::move(accel); }
    const std::vector<SSpinAccel>& GetAccel() const { return m_accel; }
    // The step after msTenu milliseconds held.
    int PasApres(qint64 msTenu) const;
    // One step up (sens 1) or down (-1), held for msTenu.
    void Pas(int sens, qint64 msTenu = 0);

private:
    QLineEdit* m_pBuddy;
    QToolButton* m_pHaut;
    QToolButton* m_pBas;
    int m_nMin = 0;
    int m_nMax = 100;
    std::vector<SSpinAccel> m_accel{{0, 1}};
    QElapsedTimer m_tenu;
};
