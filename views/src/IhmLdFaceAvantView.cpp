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
    // The simulator takes the simulation speed of the settings, as for a
    // run: without it simulated time stands still and the panel's keys are
    // not taken.
    AppSettings().SendSimulationSpeed();
    // The failing step has told the user (37071 for the compilation).
    if (!doc->StartSaisieFaceAvant(static_cast<uint8_t>(AppSettings().m_nLangue3)))
        return false;
    m_pTimer->start();
    Rafraichir();
    return true;
}

void CIhmLdFaceAvantView::Arreter(bool reprendre)
{
    m_pTimer->stop();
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
