#include "editviews/IhmLdFaceAvantView.h"

#include "abi/ProgLoad.h"
#include "documents/IhmProjetDoc.h"
#include "Settings.h"

#include <QTimer>

namespace {

constexpr int kPeriodeLcdMs = 100;

} // namespace

CIhmLdFaceAvantView::CIhmLdFaceAvantView(CIhmProjetDoc* doc, QWidget* parent)
    : CIhmFaceAvantView(doc, parent), m_pTimer(new QTimer(this))
{
    setObjectName("CIhmLdFaceAvantView");
    m_pTimer->setInterval(kPeriodeLcdMs);
    connect(m_pTimer, &QTimer::timeout, this, &CIhmLdFaceAvantView::Rafraichir);
}

CIhmLdFaceAvantView::~CIhmLdFaceAvantView()
{
    // The document may be going too: nothing more is taken into it.
    Arreter(false);
}

bool CIhmLdFaceAvantView::IsDemarree() const
{
    return GetDoc() && GetDoc()->IsSaisieFaceAvant();
}

bool CIhmLdFaceAvantView::Demarrer()
{
    CIhmProjetDoc* doc = GetDoc();
    if (!doc)
        return false;
    if (doc->IsSaisieFaceAvant())
        return true;
    if (m_bDemarrage) {
        m_bRedemarrer = true;
        m_bAbandon = false;
        return true;
    }
    m_bDemarrage = true;
    m_bAbandon = false;
    bool demarree = false;
    do {
        // The session started on a program that has changed since is left
        // before anything could be entered on it.
        if (demarree)
            doc->StopSaisieFaceAvant(false);
        m_bRedemarrer = false;
        // The simulator takes the simulation speed of the settings, as for
        // a run: without it simulated time stands still and the panel's
        // keys are not taken.
        AppSettings().SendSimulationSpeed();
        // The failing step has told the user (37071 for the compilation).
        demarree = doc->StartSaisieFaceAvant(static_cast<uint8_t>(AppSettings().m_nLangue3));
    } while (demarree && m_bRedemarrer && !m_bAbandon);
    m_bDemarrage = false;
    // Left while it started (another view shown): the session ends at once.
    if (demarree && m_bAbandon)
        doc->StopSaisieFaceAvant(false);
    if (!demarree || m_bAbandon)
        return false;
    m_pTimer->start();
    Rafraichir();
    return true;
}

void CIhmLdFaceAvantView::Arreter(bool reprendre)
{
    m_pTimer->stop();
    if (m_bDemarrage) {
        m_bAbandon = true;
        m_bRedemarrer = false;
    }
    if (CIhmProjetDoc* doc = GetDoc(); doc && doc->IsSaisieFaceAvant()) {
        doc->StopSaisieFaceAvant(reprendre);
        EffaceLcd();
    }
}

int32_t CIhmLdFaceAvantView::CibleTouches() const
{
    return IsDemarree() ? PROGLOAD_CIBLE_SIMU_LADDER : CIhmFaceAvantView::CibleTouches();
}

void CIhmLdFaceAvantView::Rafraichir()
{
    CIhmProjetDoc* doc = GetDoc();
    if (!doc || !doc->IsSaisieFaceAvant())
        return;
    // The thread's cycles are taken so that it goes on; a simulator that
    // ended closes the session.
    if (!doc->RefreshSimu()) {
        Arreter();
        return;
    }
    MajLcd();
}
