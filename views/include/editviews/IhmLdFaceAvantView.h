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
    // The start waits for the compilation in a loop that runs the window's
    // queued calls: one that asks for the session meanwhile gets true, and
    // the session then starts again on the program as it is once the start
    // under way is done (the program may have changed since it was
    // compiled); one left meanwhile ends once started, and false is
    // returned without a message.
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
    // Set while Demarrer runs; then m_bRedemarrer when a session was asked
    // for meanwhile, m_bAbandon when the session was left (the last of the
    // two counts).
    bool m_bDemarrage = false;
    bool m_bRedemarrer = false;
    bool m_bAbandon = false;
};
