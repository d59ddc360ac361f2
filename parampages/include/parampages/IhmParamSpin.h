#pragma once
// Up-down buttons attached to an integer field: each step adds to the
// field's value, kept within the range; held down, the step grows with the
// time the button has been held since its first press (the acceleration
// table; the button's repeats do not start a new hold).
#include "controls/IhmCtrlTenue.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QToolButton;

class CIhmParamSpin final : public QWidget {
public:
    explicit CIhmParamSpin(QLineEdit* buddy, QWidget* parent = nullptr);

    void SetRange(int min, int max);
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    // (held since, in ms; step); a step of 1 before the first.
    void SetAccelerations(CIhmCtrlTenue::Accelerations accelerations)
    {
        m_tenue.SetAccelerations(std::move(accelerations));
    }
    const CIhmCtrlTenue::Accelerations& GetAccelerations() const { return m_tenue.GetAccelerations(); }
    // The step after msTenu milliseconds held.
    int PasApres(qint64 msTenu) const { return m_tenue.PasApres(msTenu, 1); }
    // One step up (sens 1) or down (-1), held for msTenu.
    void Pas(int sens, qint64 msTenu = 0);
    // For a field whose text is not a plain decimal integer (a duration):
    // how its text reads as the number stepped (nothing when it does not),
    // and how a number within the range is written back.
    void SetTexte(std::function<std::optional<long long>(const QString&)> lire,
        std::function<QString(long long)> ecrire);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    QLineEdit* m_pBuddy;
    QToolButton* m_pHaut;
    QToolButton* m_pBas;
    int m_nMin = 0;
    int m_nMax = 100;
    CIhmCtrlTenue m_tenue;
    std::function<std::optional<long long>(const QString&)> m_lire;
    std::function<QString(long long)> m_ecrire;
};
