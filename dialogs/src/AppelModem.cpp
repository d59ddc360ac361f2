// Module commands over a modem. With the modem link chosen in the
// communication settings, the first module command dials the module's
// number on the chosen modem and hands the connected call's port to the
// loader; the command then runs on it as on a serial link. The call is hung
// up once the program is back where the command started and no monitoring
// or remote front panel is watching the module; a call that drops gives the
// link back at once.
#include "TransfertInterne.h"

#include "Settings.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"

#include "core/DllDC46.h"
#include "core/LangString.h"
#include "core/ModemTapi.h"
#include "platform/SerialPort.h"
#include "platform/Sync.h"
#include "platform/Travail.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

enum : uint32_t {
    IDS_LIGNE_COUPEE = 37141,
    IDS_SAISIR_NUMERO = 37148,
    IDS_CHOISIR_MODEM = 37149,
};
// How often the end of the commands that use the call is looked for.
constexpr int kVerificationMs = 200;
// The modem state the link pane shows: connected, or not.
constexpr int kModemConnecte = 2;
constexpr int kModemDeconnecte = 0;

void MontrerEtat(int etat)
{
    if (CIhmMainFrame* cadre = CadreProgramme())
        cadre->MettreAJourPaneLiaison(etat);
}

// Whether a document watches the module over the link: monitoring, or the
// remote front panel.
bool ModuleSurveille()
{
    for (CIhmProjetDocApp* doc : DocumentsOuverts())
        if (doc->GetMode() == IIhmProjetDoc::kSupervision || doc->IsFaceAvant())
            return true;
    return false;
}

class CAppelModem final : public IModemFenetre {
public:
    bool Etablir();
    void Raccrocher();
    bool IsEnLigne() const { return m_bEnLigne; }
    // The command that dialled ran before the window's event loop: the
    // program is back where it started once that loop runs.
    void RevenirALaBoucle()
    {
        if (m_bEnLigne)
            m_nNiveau = std::max(m_nNiveau, 1);
    }

    // The call's states, posted by the telephony service: a call that ends
    // while the program holds it was lost. The link is lost at once, before
    // the call's port closes, so that the loader and the monitoring make no
    // further exchange on it and say nothing of their failures: the line has
    // told the user. Then the call is given back, and the main frame hears of
    // it as a lost link, so that what ran over it stops; a cut the line has
    // told the user of already is not told twice.
    void PostMessage(uint32_t message, uint32_t etat, SModemComm*) override
    {
        if (message != WM_MODEM_ETAT || (etat != LINECALLSTATE_DISCONNECTED && etat != LINECALLSTATE_IDLE))
            return;
        if (m_bEnLigne) {
            platform::CriticalSectionLock verrou(LoaderLock());
            SetLiaisonPerdue();
        }
        QTimer::singleShot(0, qApp, [this] {
            if (!m_bEnLigne || TapiProgramme().IsCallInProgress())
                return;
            const bool signalee = TapiProgramme().IsCoupureSignalee();
            Raccrocher();
            if (CIhmMainFrame* cadre = CadreProgramme())
                cadre->EvenementModule(CIhmMainFrame::kLiaisonPerdue, !signalee);
        });
    }

private:
    void Verifier();

    bool m_bEnLigne = false;
    // The event-loop depth of the command that dialled.
    int m_nNiveau = 0;
};

CAppelModem& Appel()
{
    static CAppelModem appel;
    return appel;
}

bool CAppelModem::Etablir()
{
    CBaseTapi& tapi = TapiProgramme();
    if (m_bEnLigne && tapi.IsCallInProgress() && tapi.GetCallState() == LINECALLSTATE_CONNECTED)
        return true;
    if (m_bEnLigne)
        Raccrocher();
    const CAppSettings& settings = AppSettings();
    if (settings.m_strModem.empty()) {
        MessageBoxLang(IDS_CHOISIR_MODEM);
        return false;
    }
    if (settings.m_strTelephone.empty()) {
        MessageBoxLang(IDS_SAISIR_NUMERO);
        return false;
    }
    SCurseurAttente curseur;
    tapi.Shutdown();
    if (!tapi.Initialize(this))
        return false;
    const std::vector<uint8_t>& bloc = settings.m_ModemBloc;
    CAttenteModem attente(tapi);
    // A call that cannot be placed has told the user why.
    if (!tapi.MakeCall(settings.m_strModem, settings.m_strTelephone, bloc.empty() ? nullptr : bloc.data(),
                       bloc.size())) {
        tapi.HangUp();
        tapi.Shutdown();
        return false;
    }
    SModemComm* comm = nullptr;
    if (tapi.WaitForCallState(LINECALLSTATE_CONNECTED) == 0)
        comm = tapi.GetComm();
    auto* port = comm ? dynamic_cast<platform::SerialPort*>(comm->port) : nullptr;
    if (!port) {
        // Busy, no answer, no carrier: the module cannot be reached; a
        // dial the user gave up on ends without a word.
        tapi.HangUp();
        tapi.Shutdown();
        if (!attente.IsAnnulee()) {
            CAttenteModem::Ceder();
            MessageBoxLang(IDS_LIGNE_COUPEE);
        }
        return false;
    }
    SetLiaisonTenue(port->Handle());
    comm->tenueParLiaison = true;
    m_bEnLigne = true;
    MontrerEtat(kModemConnecte);
    m_nNiveau = QThread::currentThread()->loopLevel();
    QTimer::singleShot(kVerificationMs, qApp, [this] { Verifier(); });
    return true;
}

void CAppelModem::Verifier()
{
    if (!m_bEnLigne)
        return;
    // The line is watched while the call is held: a line that goes is
    // reported by the telephony service, which hangs the call up.
    TapiProgramme().Pump(0);
    if (!m_bEnLigne)
        return;
    // Still inside the command that dialled (its dialogs and waits run
    // deeper event loops), or a document watches the module: the call stays.
    if (QThread::currentThread()->loopLevel() > m_nNiveau || ModuleSurveille()) {
        QTimer::singleShot(kVerificationMs, qApp, [this] { Verifier(); });
        return;
    }
    Raccrocher();
}

void CAppelModem::Raccrocher()
{
    if (!m_bEnLigne)
        return;
    m_bEnLigne = false;
    // The loader no longer uses the call's port once it is given back; a
    // link lost with its line stays lost until the next module command.
    {
        platform::CriticalSectionLock verrou(LoaderLock());
        if (!IsLiaisonPerdue())
            SetLiaisonTenue(-1);
    }
    {
        CAttenteModem attente(TapiProgramme());
        TapiProgramme().HangUp();
        TapiProgramme().Shutdown();
    }
    MontrerEtat(kModemDeconnecte);
}

} // namespace

namespace {
CAttenteModem* s_pAttenteModem = nullptr;
}

CAttenteModem::CAttenteModem(CBaseTapi& tapi)
    : m_Tapi(tapi), m_pPrecedente(s_pAttenteModem), m_pTravail(std::make_shared<platform::Travail>())
{
    m_Ecoule.start();
    s_pAttenteModem = this;
}

CAttenteModem::~CAttenteModem()
{
    s_pAttenteModem = m_pPrecedente;
    m_pTravail->Terminer(0);
    m_pDialogue.reset();
    if (m_bAnnulee)
        m_Tapi.SetAttentesAbandonnees(false);
}

void CAttenteModem::Ceder()
{
    for (CAttenteModem* attente = s_pAttenteModem; attente; attente = attente->m_pPrecedente) {
        attente->m_pDialogue.reset();
        attente->m_Ecoule.restart();
    }
}

void CAttenteModem::PomperModem()
{
    CAttenteModem* attente = s_pAttenteModem;
    if (attente && !attente->m_pDialogue && !attente->m_bAnnulee && attente->m_Ecoule.elapsed() >= kAttenteVisibleMs) {
        attente->m_pDialogue = std::make_unique<CIhmDlgAnim>(attente->m_pTravail, ParentDialogues(), true);
        QObject::connect(attente->m_pDialogue.get(), &QDialog::rejected, [attente] {
            if (attente->m_pDialogue && attente->m_pDialogue->IsAnnule()) {
                attente->m_bAnnulee = true;
                attente->m_Tapi.SetAttentesAbandonnees(true);
            }
        });
        attente->m_pDialogue->show();
    }
    const bool visible = attente && attente->m_pDialogue && attente->m_pDialogue->isVisible();
    QCoreApplication::processEvents(visible ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

CBaseTapi& TapiProgramme()
{
    static CBaseTapi tapi;
    return tapi;
}

bool LiaisonModule()
{
    // A command after a lost line starts on the link of the settings again.
    // The loader's lock is taken only then: an exchange still running on a
    // silent port holds it for seconds, and the window must not wait on it.
    if (IsLiaisonPerdue()) {
        platform::CriticalSectionLock verrou(LoaderLock());
        if (IsLiaisonPerdue())
            SetLiaisonTenue(-1);
    }
    return !AppSettings().m_bModem || Appel().Etablir();
}

void RaccrocherModem()
{
    Appel().Raccrocher();
}

bool AppelModemEnCours()
{
    return Appel().IsEnLigne();
}

void CommandesDemarrageFinies()
{
    Appel().RevenirALaBoucle();
}
