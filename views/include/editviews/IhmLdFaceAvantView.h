#pragma once
// The module-style entry of a ladder program: the module's front panel shown
// in the ladder frame, on which the program is entered with the module's own
// keys. Shown, it loads the compiled program into the ladder simulator, held
// in STOP with its programming screen; left, it closes that session and the
// program entered comes back into the rungs.
#include "editviews/IhmFaceAvantView.h"

#include <QPointer>

class QTimer;

class CIhmLdFaceAvantView : public CIhmFaceAvantView {
    Q_OBJECT
public:
    explicit CIhmLdFaceAvantView(CIhmProjetDoc* doc, QWidget* parent = nullptr);
    ~CIhmLdFaceAvantView() override;

    // The session on the simulator; false after the failing step's message.
    bool Demarrer();
    // Ends the session; with reprendre, what was entered with the panel's
    // keys comes back into the rungs as one undo step.
    void Arreter(bool reprendre = true);
    bool IsDemarree() const;

protected:
    int32_t CibleTouches() const override;

private:
    void Rafraichir();

    QTimer* m_pTimer;
};
