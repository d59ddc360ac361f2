/*
 * Polls a module or a simulator on a thread of its own and keeps the blocks' live records up to
 * date. Start copies the pins into a supervision table and launches Procedure, whose passes write
 * the due keys, read screen and run state and scan the blocks; a scan takes the records into the
 * copies and gives them back under m_Lock. Other threads steer the loop through counters, flags
 * and two queues, commands and keys, each with its own mutex. A failed read or key write clears a
 * flag, which ends the loop; the thread must still be joined before another Start reuses the
 * fields.
 */
#include "documents/IhmMonitorThread.h"

#include <algorithm>
#include <chrono>

#include "blocks/FctBase.h"
#include "core/DllEnsemble.h"
#include "documents/IhmTransfertServices.h"

namespace {

// Nested takes of any monitoring thread's lock.
std::atomic<int32_t> s_ProfondeurVerrou{0};

// Bound of one wait for the end event. When it runs out, AttendreFin leaves the thread unjoined,
// and Join is what then waits without a bound.
constexpr uint32_t kAttenteFinMs = 10000;
// Shortest pause between two passes, kept even when a pass used up its whole period.
constexpr uint32_t kPasseMinimaleMs = 100;
// Key states kept at most: beyond, the last one gives its place.
constexpr size_t kMaxEtatsTouches = 64;

} // namespace

// ---------------------------------------------------------------- bindings

bool CIhmCibleBibliotheques::LireEcran(int32_t mode, SEcranSupervision* ecran, SValeursCible* valeurs,
                                       CDevQ2* module)
{
    uint32_t out = 0;
    return m_Ensemble.monitoring.ReadEcran(mode, ecran, valeurs, &out, module);
}

bool CIhmCibleBibliotheques::LireEtatCible(int32_t mode, uint32_t* etat, CDevQ2* module)
{
    uint8_t buffer[32] = {};
    return m_Ensemble.chargeur.GetEtatCible(mode, buffer, etat, module);
}

bool CIhmCibleBibliotheques::Scruter(int32_t mode, bool complet, SBlocSupervise* const* blocs,
                                     SValeursCible* valeurs, CDevQ2* module)
{
    uint32_t out = 0;
    return complet ? m_Ensemble.monitoring.CycleComplet(mode, blocs, valeurs, &out, module)
                   : m_Ensemble.monitoring.CycleRapide(mode, blocs, valeurs, &out, module);
}

bool CIhmCibleBibliotheques::Avancer(int32_t mode)
{
    // The call needs a place for its second result, but callers of this class act on the boolean
    // alone.
    uint32_t out = 0;
    if (mode == IHM_SURVEILLANCE_SIMU_FBD) {
        return m_Ensemble.simulationFbd.Avance(&out);
    }
    if (mode == IHM_SURVEILLANCE_SIMU_LADDER) {
        return m_Ensemble.simulationLd.Avance(&out);
    }
    // Any other mode has no simulated time to advance; true keeps Cycle from taking that for a
    // failure.
    return true;
}

bool CIhmCibleBibliotheques::ArreterCible(int32_t mode)
{
    uint32_t out = 0;
    return m_Ensemble.chargeur.StopCible(mode, &out);
}

bool CIhmCibleBibliotheques::EcrireTouches(int32_t mode, uint8_t touches)
{
    uint8_t argument[16] = {touches};
    uint32_t out = 0;
    return m_Ensemble.chargeur.PressTouche(mode, argument, &out);
}

// ---------------------------------------------------------------- supervised blocks

void CIhmTableSupervision::Clear()
{
    m_Blocs.clear();
    // The slots point into the entries just destroyed, so they are emptied with them.
    std::fill(m_Table.begin(), m_Table.end(), nullptr);
}

// Slot i of the result matches slot i of the source table and stays null where the source has no
// block. The entries keep pointers to the source blocks, which must therefore live as long as the
// table is used.
void CIhmTableSupervision::Build(SFctData* const* table, bool reglages)
{
    Clear();
    if (table == nullptr) {
        return;
    }
    // Reserved first: the table points into the entries.
    m_Blocs.reserve(LIVEWATCH_NB_BLOCS);
    for (int i = 0; i < LIVEWATCH_NB_BLOCS; ++i) {
        SFctData* data = table[i];
        if (data == nullptr) {
            continue;
        }
        SBloc& b = m_Blocs.emplace_back();
        b.data = data;
        for (int s = 0; s < std::min<int>(data->nSorties, FCT_NB_SORTIES); ++s) {
            const SFctSortieRec* rec = data->sorties[static_cast<size_t>(s)].pRec.get();
            if (rec != nullptr) {
                b.vivants.push_back({rec->nAdresse, 0, rec->nValeur, rec->nEtat});
                b.itemsVivants.push_back({data->sorties[static_cast<size_t>(s)].nType, nullptr});
                // Outputs without a record are skipped, so the pin number is kept beside the copy:
                // with records on outputs 0 and 2, entry 1 belongs to output 2.
                b.pinsVivants.push_back(s);
            }
        }
        for (int p = 0; p < std::min<int>(data->nPinsAux, FCT_NB_PINS_AUX); ++p) {
            const SFctPinAuxRec* rec = data->pinsAux[static_cast<size_t>(p)].pRec.get();
            if (rec != nullptr) {
                b.params.push_back({rec->nAdresse, 0, rec->nValeur, rec->nEtat});
                b.itemsParams.push_back({data->pinsAux[static_cast<size_t>(p)].nType, nullptr});
                b.pinsParams.push_back(p);
            }
        }
        for (size_t r = 0; reglages && r < data->params.size(); ++r) {
            // The setting's live word, state and address (words 1 to 3).
            const SFctValeur* valeur = data->params[r].pValeur.get();
            if (valeur != nullptr) {
                b.reglages.push_back({valeur->mot[1], valeur->mot[2], static_cast<uint16_t>(valeur->mot[3]), 0});
                b.itemsReglages.push_back({data->params[r].nType, nullptr});
                b.indexReglages.push_back(static_cast<int>(r));
            }
        }
        // The items get their pointers once the lists are complete, because a push_back that
        // reallocates would leave earlier pointers dangling.
        for (size_t k = 0; k < b.reglages.size(); ++k) {
            b.itemsReglages[k].valeur = &b.reglages[k];
        }
        for (size_t k = 0; k < b.vivants.size(); ++k) {
            b.itemsVivants[k].valeur = &b.vivants[k];
        }
        for (size_t k = 0; k < b.params.size(); ++k) {
            b.itemsParams[k].valeur = &b.params[k];
        }
        b.bloc.nbVivants = static_cast<uint32_t>(b.itemsVivants.size());
        // An empty list is given as a count of 0 with a null pointer.
        b.bloc.vivants = b.itemsVivants.empty() ? nullptr : b.itemsVivants.data();
        b.bloc.nbParams = static_cast<uint32_t>(b.itemsParams.size());
        b.bloc.params = b.itemsParams.empty() ? nullptr : b.itemsParams.data();
        b.bloc.nbParamsCourts = static_cast<uint32_t>(b.itemsReglages.size());
        b.bloc.paramsCourts = b.itemsReglages.empty() ? nullptr : b.itemsReglages.data();
        m_Table[static_cast<size_t>(i)] = &b.bloc;
    }
}

// Refreshes values and states before a scan; the addresses stay as Build read them. A record that
// has gone since then leaves its copy unchanged.
void CIhmTableSupervision::Prendre()
{
    for (SBloc& b : m_Blocs) {
        for (size_t k = 0; k < b.vivants.size(); ++k) {
            if (const SFctSortieRec* rec = b.data->sorties[static_cast<size_t>(b.pinsVivants[k])].pRec.get()) {
                b.vivants[k].valeur = rec->nValeur;
                b.vivants[k].etat = rec->nEtat;
            }
        }
        for (size_t k = 0; k < b.params.size(); ++k) {
            if (const SFctPinAuxRec* rec = b.data->pinsAux[static_cast<size_t>(b.pinsParams[k])].pRec.get()) {
                b.params[k].valeur = rec->nValeur;
                b.params[k].etat = rec->nEtat;
            }
        }
        for (size_t k = 0; k < b.reglages.size(); ++k) {
            if (const SFctValeur* valeur = b.data->params[static_cast<size_t>(b.indexReglages[k])].pValeur.get()) {
                b.reglages[k].valeur = valeur->mot[1];
                b.reglages[k].etat = valeur->mot[2];
            }
        }
    }
}

// Writes the scanned values and states back to the records. It must run under the same hold of the
// lock as Prendre, or a forcing made in between would be overwritten by the older copy.
void CIhmTableSupervision::Rendre()
{
    for (const SBloc& b : m_Blocs) {
        for (size_t k = 0; k < b.vivants.size(); ++k) {
            SFctSortieRec* rec = b.data->sorties[static_cast<size_t>(b.pinsVivants[k])].pRec.get();
            if (rec != nullptr) {
                rec->nValeur = b.vivants[k].valeur;
                rec->nEtat = b.vivants[k].etat;
            }
        }
        for (size_t k = 0; k < b.params.size(); ++k) {
            SFctPinAuxRec* rec = b.data->pinsAux[static_cast<size_t>(b.pinsParams[k])].pRec.get();
            if (rec != nullptr) {
                rec->nValeur = b.params[k].valeur;
                rec->nEtat = b.params[k].etat;
            }
        }
        for (size_t k = 0; k < b.reglages.size(); ++k) {
            if (SFctValeur* valeur = b.data->params[static_cast<size_t>(b.indexReglages[k])].pValeur.get()) {
                valeur->mot[1] = b.reglages[k].valeur;
                valeur->mot[2] = b.reglages[k].etat;
            }
        }
    }
}

// ---------------------------------------------------------------- thread

CIhmMonitorThread::CIhmMonitorThread(IIhmCibleSurveillee* cible) : m_pCible(cible)
{
    // Without a target from the caller, the thread creates and owns one over the libraries. A
    // target passed in is merely pointed to and must outlive its use here.
    if (m_pCible == nullptr) {
        m_pBibliotheques = std::make_unique<CIhmCibleBibliotheques>(DllEnsemble());
        m_pCible = m_pBibliotheques.get();
    }
}

CIhmMonitorThread::~CIhmMonitorThread()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    Join();
}

// Sets the whole run count to zero, where Stop lowers it by one, and waits with no time limit.
void CIhmMonitorThread::Join()
{
    m_nRunCount = 0;
    Reveiller();
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
}

void CIhmMonitorThread::SetCible(IIhmCibleSurveillee* cible)
{
    // Null returns to the library target, which is created here if the constructor did not need
    // it.
    m_pCible = cible != nullptr ? cible : m_pBibliotheques.get();
    if (m_pCible == nullptr) {
        m_pBibliotheques = std::make_unique<CIhmCibleBibliotheques>(DllEnsemble());
        m_pCible = m_pBibliotheques.get();
    }
}

int32_t CIhmMonitorThread::GetProfondeurVerrou()
{
    return s_ProfondeurVerrou.load();
}

bool CIhmMonitorThread::Start(int32_t mode, SFctData* const* table, SValeursCible* valeurs, int32_t periode,
                              CDevQ2* module, bool pause, bool ecranSeul, bool reglages)
{
    if (m_Thread.joinable()) {
        // A thread that ended, or one still running that is asked to end:
        // the new one must not share the fields with it.
        Stop();
        // Stop may have given up after its time limit or found the count already at 0; Join makes
        // sure of the end in both cases.
        Join();
    }
    // Left set by the previous run, the event would release a Stop before the new thread has
    // ended.
    m_Fin.Reset();
    m_nRunCount = 1;
    m_bPause = pause ? 1 : 0;
    m_nSteps = 0;
    m_nMode = mode;
    // The periods count passes, not milliseconds: the screen is due on each pass, the run state on
    // passes 0, 10 and 20, a full scan on passes 0, 40 and 80.
    m_nPeriodeEtat = 1;
    m_bEtat = 1;
    m_Ecran = {};
    m_nPeriodeRunStop = 10;
    m_bRunStop = 1;
    m_nEtatRunStop = 22;
    m_nPeriodeCycle = 1;
    m_bCycle = 1;
    m_Table.Build(table, reglages);
    m_pValeurs = valeurs;
    m_nCycleFait = 0;
    m_pModule = module;
    m_nDemandeArret = 0;
    m_nPeriodeComplete = 40;
    // A zero in m_bActif, m_bEtat or m_bRunStop would end the loop before its first pass.
    m_bActif = 1;
    m_nPeriode = periode;
    // A stopped target is not scanned: only its screen and state are read.
    m_bArrete = ecranSeul ? 1 : 0;
    m_bFige = 0;
    m_bRunning = 0;
    m_nPasses = 0;
    m_nTours = 0;
    m_nPauses = 0;
    {
        std::lock_guard<std::mutex> verrou(m_mTouches);
        m_Touches.clear();
        m_bTeteEcrite = false;
        m_nToursTete = 0;
        // No byte of keys equals -1, so the first state of a run is written even when it is 0.
        m_nToucheEcrite = -1;
    }
    {
        std::lock_guard<std::mutex> verrou(m_mCommandes);
        m_Commandes.clear();
        m_bReveil = false;
    }
    // Raised before the thread exists, so that Commander and RunSteps called right after Start
    // already find it true.
    m_bVivant = true;
    try {
        m_Thread = std::thread([this] { Procedure(); });
    } catch (const std::system_error&) {
        // No thread was created: with flag and count taken back, Commander refuses and Stop
        // returns at once.
        m_bVivant = false;
        m_nRunCount = 0;
        return false;
    }
    return true;
}

// A loop ended by a failure leaves the run count at 1, so Stop still gets past the test and joins
// the thread.
void CIhmMonitorThread::Stop()
{
    if (DemanderFin()) {
        AttendreFin();
    }
}

bool CIhmMonitorThread::DemanderFin()
{
    int32_t n = m_nRunCount.load();
    // Lowers the count by one but never below zero; a failed exchange reloads n. After a success n
    // still holds the old value, so a count of 1 returns true and a second call, finding 0,
    // returns false.
    while (n != 0 && !m_nRunCount.compare_exchange_weak(n, n - 1)) {
    }
    Reveiller();
    return n != 0;
}

void CIhmMonitorThread::Reveiller()
{
    {
        std::lock_guard<std::mutex> verrou(m_mCommandes);
        // Set under the mutex that Attendre holds while it tests the flag, so a wake-up cannot
        // slip between the test and the sleep.
        m_bReveil = true;
    }
    m_Reveil.notify_all();
}

bool CIhmMonitorThread::AttendreEvenementFin()
{
    // The stop event of a thread that already ended is still set.
    return m_Fin.Wait(kAttenteFinMs);
}

// Does what Stop does, but the wait for the event happens on a worker while the calling thread
// waits through the exchange hook.
void CIhmMonitorThread::StopEnFond()
{
    if (!DemanderFin()) {
        return;
    }
    CIhmMonitorThread* moi = this;
    EchangerEnFond([moi] { return moi->AttendreEvenementFin(); });
    // The exchange can return before the event is set, so the wait is repeated here, bounded
    // again, before the join.
    AttendreFin();
}

void CIhmMonitorThread::AttendreFin()
{
    if (AttendreEvenementFin() && m_Thread.joinable()) {
        m_Thread.join();
    }
}

// Replaces the number of steps asked and blocks until the thread has counted them down or has
// ended. Calling it from the monitoring thread, or while holding Lock, would block for good, since
// the countdown needs both.
void CIhmMonitorThread::RunSteps(int32_t n)
{
    m_nSteps = n;
    Reveiller();
    while (m_nSteps.load() > 0 && m_bVivant.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CIhmMonitorThread::AjouterPas()
{
    // Adds to the steps already asked and does not wait for them.
    ++m_nSteps;
    Reveiller();
}

// Queues a command for the monitoring thread, which also calls fin, with the command's success and
// the run state read after it (0 when that read failed). lectureMs delays this reading. Commands
// still queued when the loop ends are dropped without a call to fin.
bool CIhmMonitorThread::Commander(std::function<bool()> commande, uint32_t lectureMs,
                                  std::function<void(bool, int32_t)> fin)
{
    if (!m_bVivant.load())
        return false;
    {
        std::lock_guard<std::mutex> verrou(m_mCommandes);
        SCommande& c = m_Commandes.emplace_back();
        c.commande = std::move(commande);
        c.lectureMs = lectureMs;
        c.fin = std::move(fin);
        m_bReveil = true;
    }
    m_Reveil.notify_all();
    return true;
}

// A command counts as waiting until its fin has returned, since it stays at the head of the queue
// until then.
bool CIhmMonitorThread::CommandesEnAttente() const
{
    std::lock_guard<std::mutex> verrou(m_mCommandes);
    return !m_Commandes.empty();
}

// Works in two steps. With lectureMs at 500, the first call runs the command and returns; a call
// at least 500 ms later reads the state again, calls fin and removes the command. fin runs without
// the queue's mutex, so it can queue another command.
void CIhmMonitorThread::ExecuterCommandes()
{
    for (;;) {
        // Only this thread takes commands off the queue: the first one
        // stays in place while it runs, others being added behind it.
        SCommande* tete = nullptr;
        {
            std::lock_guard<std::mutex> verrou(m_mCommandes);
            if (m_Commandes.empty())
                return;
            tete = &m_Commandes.front();
        }
        if (!tete->lancee) {
            // Under the lock, as every other call into the target: a write
            // the user interface makes meanwhile (a forcing) waits for it.
            Lock(platform::kInfinite);
            // An empty function counts as a success instead of being called, which would throw.
            tete->reussie = !tete->commande || tete->commande();
            Unlock();
            tete->lancee = true;
            tete->lecture = Horloge::now() + std::chrono::milliseconds(tete->lectureMs);
            // Read at once, so that no round after the command takes the
            // state from before it.
            ReadEtatCible();
            // Only a successful command with a delay and a readable target waits for the second
            // reading; otherwise the end is handed over now.
            if (tete->reussie && tete->lectureMs > 0 && m_bRunStop.load() != 0)
                return;
        } else if (Horloge::now() < tete->lecture) {
            // Commands behind this one wait too, which keeps them in the order given.
            return;
        } else {
            ReadEtatCible();
        }
        const bool lu = m_bRunStop.load() != 0;
        const bool reussie = tete->reussie;
        // The command leaves the queue once its end is handed over, so that
        // a queue seen empty means every end is on its way to its caller.
        if (tete->fin)
            tete->fin(reussie, lu ? m_nEtatRunStop.load() : 0);
        {
            std::lock_guard<std::mutex> verrou(m_mCommandes);
            m_Commandes.pop_front();
        }
        if (!lu)
            return;
    }
}

// Pauses between passes while still running commands. A stop, a requested step or a failed flag
// cuts the pause short.
void CIhmMonitorThread::Attendre(uint32_t ms)
{
    // Fixed once, so that wake-ups for commands do not lengthen the pause.
    const Horloge::time_point fin = Horloge::now() + std::chrono::milliseconds(ms);
    for (;;) {
        ExecuterCommandes();
        if (m_nRunCount.load() == 0 || m_nSteps.load() > 0 || !DrapeauxOk())
            return;
        std::unique_lock<std::mutex> verrou(m_mCommandes);
        Horloge::time_point jusqua = fin;
        if (!m_Commandes.empty()) {
            if (!m_Commandes.front().lancee)
                continue;
            // Sleeps until whichever comes first: with 400 ms of pause left and a reading due in
            // 150, it wakes after 150 and goes round again.
            jusqua = std::min(jusqua, m_Commandes.front().lecture);
        }
        if (Horloge::now() >= fin)
            return;
        m_Reveil.wait_until(verrou, jusqua, [this] { return m_bReveil; });
        // Cleared under the mutex; a wake-up raised before the sleep has already made the wait
        // return at once.
        m_bReveil = false;
    }
}

void CIhmMonitorThread::ClearPause()
{
    while (m_bPause.load() != 0) {
        std::lock_guard<std::recursive_timed_mutex> verrou(m_Lock);
        m_bPause = 0;
    }
}

// Queues a key state to be held for at least the given number of rounds. States not yet written
// are merged where no key change gets lost, which keeps fast typing from piling up.
void CIhmMonitorThread::PresserTouches(uint8_t touches, int32_t tours)
{
    std::lock_guard<std::mutex> verrou(m_mTouches);
    if (!m_Touches.empty() && (m_Touches.size() > 1 || !m_bTeteEcrite)) {
        // The last state is not written yet: it gives its place when the
        // new one keeps every bit it changed from the state before it.
        SEtatTouches& dernier = m_Touches.back();
        // The state before the unwritten one is its neighbour in the queue or, failing that, the
        // last one written, with -1 (none yet) read as 0.
        const int32_t avant = m_Touches.size() > 1 ? m_Touches[m_Touches.size() - 2].touches
                                                   : std::max(m_nToucheEcrite, 0);
        // The test finds bits that the last state changed and the new one changes back. From 0, a
        // waiting 1 followed by 3 gives 1 & 2 = 0 and becomes 3; followed by 0 it gives 1 & 1 = 1,
        // so the release is queued separately and the press is still written.
        if (((dernier.touches ^ avant) & (dernier.touches ^ touches)) == 0 || m_Touches.size() >= kMaxEtatsTouches) {
            dernier.touches = touches;
            dernier.tours = std::max(dernier.tours, tours);
            return;
        }
    } else if (!m_Touches.empty() && m_Touches.back().touches == touches) {
        // The same state is already written and held: its hold is extended if need be, without a
        // second entry.
        m_Touches.back().tours = std::max(m_Touches.back().tours, tours);
        return;
    }
    m_Touches.push_back({touches, std::max(tours, 1)});
}

// The last written state stays in the queue, so a single entry counts as waiting only until it has
// had its rounds.
bool CIhmMonitorThread::TouchesEnAttente() const
{
    std::lock_guard<std::mutex> verrou(m_mTouches);
    return m_Touches.size() > 1 || (!m_Touches.empty() && (!m_bTeteEcrite || m_nToursTete < m_Touches.front().tours));
}

// Writes the head state once, then leaves it in place while FinTour counts its rounds. The callers
// hold Lock, because this calls into the target.
bool CIhmMonitorThread::EcrireTouches()
{
    uint8_t touches = 0;
    {
        std::lock_guard<std::mutex> verrou(m_mTouches);
        // A state that its rounds took makes way for the next.
        while (m_Touches.size() > 1 && m_bTeteEcrite && m_nToursTete >= m_Touches.front().tours) {
            m_Touches.pop_front();
            m_bTeteEcrite = false;
            m_nToursTete = 0;
        }
        if (m_Touches.empty() || m_bTeteEcrite)
            return true;
        touches = m_Touches.front().touches;
        // Counted as written from now: a key pressed meanwhile comes after.
        m_bTeteEcrite = true;
        // The target already has these keys: no write is needed, but the state still takes its
        // rounds.
        if (touches == m_nToucheEcrite)
            return true;
    }
    // Called without the key mutex, so that PresserTouches does not wait for the target to answer.
    if (!m_pCible->EcrireTouches(m_nMode, touches))
        return false;
    std::lock_guard<std::mutex> verrou(m_mTouches);
    m_nToucheEcrite = touches;
    return true;
}

// Closes one round. A head asked for 2 rounds is replaced by the next EcrireTouches after two of
// these calls, provided another state waits behind it.
void CIhmMonitorThread::FinTour()
{
    ++m_nTours;
    std::lock_guard<std::mutex> verrou(m_mTouches);
    if (m_bTeteEcrite && !m_Touches.empty() && m_nToursTete < m_Touches.front().tours)
        ++m_nToursTete;
}

void CIhmMonitorThread::SetPeriode(int32_t periode)
{
    std::lock_guard<std::recursive_timed_mutex> verrou(m_Lock);
    // The unit is a tenth of a second, as Procedure multiplies it by 100 to get milliseconds.
    m_nPeriode = periode;
}

// The mutex is recursive: a thread that holds it may take it again, and each successful call needs
// its own Unlock. False means that the time ran out and nothing is held.
bool CIhmMonitorThread::Lock(uint32_t timeoutMs)
{
    const bool pris = timeoutMs == platform::kInfinite
                          ? (m_Lock.lock(), true)
                          : m_Lock.try_lock_for(std::chrono::milliseconds(timeoutMs));
    if (pris) {
        ++s_ProfondeurVerrou;
    }
    return pris;
}

void CIhmMonitorThread::Unlock()
{
    --s_ProfondeurVerrou;
    m_Lock.unlock();
}

bool CIhmMonitorThread::DrapeauxOk() const
{
    return m_bActif.load() != 0 && m_bCycle.load() != 0 && m_bRunStop.load() != 0 && m_bEtat.load() != 0;
}

void CIhmMonitorThread::ReadModuleState()
{
    Lock(platform::kInfinite);
    // After one failure the screen is not read again until Start raises the flag.
    if (m_bEtat.load() != 0) {
        m_bEtat = m_pCible->LireEcran(m_nMode, &m_Ecran, m_pValeurs, m_pModule) ? 1 : 0;
    }
    Unlock();
}

// On failure the last known state stays in m_nEtatRunStop, and m_bRunStop tells that it is no
// longer current.
void CIhmMonitorThread::ReadEtatCible()
{
    Lock(platform::kInfinite);
    uint32_t etat = 0;
    const bool lu = m_pCible->LireEtatCible(m_nMode, &etat, m_pModule);
    if (lu) {
        m_nEtatRunStop = static_cast<int32_t>(etat);
    }
    m_bRunStop = lu ? 1 : 0;
    Unlock();
}

// Returns whether a cycle was attempted, not whether it succeeded: success is left in m_bCycle.
bool CIhmMonitorThread::Cycle(bool complet)
{
    Lock(platform::kInfinite);
    const bool pret = m_bCycle.load() != 0;
    if (pret) {
        // A simulator takes the keys once per time advance: the state due
        // is written just before it.
        const bool simulateur = m_nMode != IHM_SURVEILLANCE_MODULE;
        bool lu = true;
        if (simulateur && !EcrireTouches()) {
            lu = false;
            m_bActif = 0;
        } else if (m_bArrete.load() != 0) {
            // A stopped simulated module: only simulated time goes on. A
            // simulator that fails ends the thread as a failed read does.
            lu = m_pCible->Avancer(m_nMode);
        } else {
            // Simulators always get the full scan, whatever the caller asked.
            const bool plein = complet || simulateur;
            // The user's forcings write the pin records under the same
            // lock: the pass reads and keeps them.
            m_Table.Prendre();
            lu = m_pCible->Scruter(m_nMode, plein, m_Table.GetBlocs(), m_pValeurs, m_pModule);
            // After a failed scan the copies are not given back, so the records keep their
            // previous values.
            if (lu) {
                m_Table.Rendre();
            }
        }
        // A simulator's round ends with its cycle; a module's round is closed by Procedure at the
        // end of the pass.
        if (lu && simulateur) {
            FinTour();
        }
        m_bCycle = lu ? 1 : 0;
    }
    Unlock();
    return pret;
}

// The thread's body: one full scan, then passes separated by pauses until a stop is asked or a
// flag falls.
void CIhmMonitorThread::Procedure()
{
    s_ProfondeurVerrou = 0;
    Cycle(true);
    // A first scan that failed does not end the thread; the loop gets its own attempt.
    m_bCycle = 1;
    m_bRunning = 1;
    while (m_nRunCount.load() != 0 && DrapeauxOk()) {
        // Taken before the commands, so that their time counts in the period.
        const uint32_t t0 = platform::GetTickCount();
        ExecuterCommandes();
        // Frozen, the thread runs only the single cycles asked.
        const bool fige = m_bFige.load() != 0;
        if (!fige || m_nSteps.load() > 0) {
            // The module takes its keys at its own pace: the state due is
            // written at the start of a pass and held through the pass.
            const bool module = m_nMode == IHM_SURVEILLANCE_MODULE;
            if (module) {
                Lock(platform::kInfinite);
                if (!EcrireTouches()) {
                    m_bActif = 0;
                }
                Unlock();
            }
            const uint32_t passe = m_nPasses.load();
            if (passe % static_cast<uint32_t>(m_nPeriodeEtat) == 0 && DrapeauxOk()) {
                ReadModuleState();
            }
            if (passe % static_cast<uint32_t>(m_nPeriodeRunStop) == 0 && DrapeauxOk()) {
                ReadEtatCible();
            }
            // A pause holds back the scan but not the reads above, and a requested step overrides
            // it.
            const bool attente = m_bPause.load() != 0 && (m_nSteps.load() <= 0 || !DrapeauxOk());
            if (!attente) {
                if (m_nSteps.load() > 0) {
                    // The commands given before the step run first (the
                    // simulator resumed before its single cycle).
                    ExecuterCommandes();
                    Cycle(true);
                    // Frozen, no pass reads the screen: the step shows.
                    if (fige && DrapeauxOk()) {
                        ReadModuleState();
                    }
                    // Cycle done is raised before the last step is given
                    // back, so RunSteps returns with it raised.
                    if (m_nSteps.load() == 1 && m_nCycleFait.load() == 0) {
                        ++m_nCycleFait;
                    }
                    --m_nSteps;
                } else if (m_nDemandeArret.load() == 1) {
                    // The stopped mark is lifted for this one cycle, so that a last full scan is
                    // made before the target is stopped, and is put back afterwards.
                    const int32_t arrete = m_bArrete.exchange(0);
                    if (Cycle(true)) {
                        // Moves the request from 1 to 2, so the stop is sent once.
                        ++m_nDemandeArret;
                        Lock(platform::kInfinite);
                        m_pCible->ArreterCible(m_nMode);
                        Unlock();
                    }
                    m_bArrete = arrete;
                } else if (m_nCycleFait.load() == 0 && m_nDemandeArret.load() == 0) {
                    Lock(platform::kInfinite);
                    const bool aFaire = passe % static_cast<uint32_t>(m_nPeriodeCycle) == 0;
                    Unlock();
                    if (aFaire) {
                        const bool complet = passe % static_cast<uint32_t>(m_nPeriodeComplete) == 0;
                        if (m_Tick) {
                            // Runs on this thread without the lock, before a periodic cycle and
                            // not before steps.
                            m_Tick();
                        }
                        if (Cycle(complet)) {
                            // While this is not 0, no further periodic cycle starts; the loop
                            // itself never lowers it, so the user of the values must.
                            ++m_nCycleFait;
                        }
                    }
                }
            }
            if (module && DrapeauxOk()) {
                FinTour();
            }
            if (m_nDemandeArret.load() == 0) {
                // The pass number stands still during a stop request and while frozen without
                // steps.
                ++m_nPasses;
            }
        }
        const uint32_t budget = static_cast<uint32_t>(std::max(m_nPeriode.load(), 0)) * 100;
        // Capped at the budget so that the unsigned subtraction below cannot wrap. With a period
        // of 5 the budget is 500 ms: a pass of 120 leaves 380, one of 450 leaves 50, which is
        // raised to 100.
        const uint32_t ecoule = std::min(platform::GetTickCount() - t0, budget);
        const uint32_t pause = std::max(budget - ecoule, kPasseMinimaleMs);
        Attendre(pause);
        ++m_nPauses;
    }
    {
        // Commands left are dropped: their target no longer runs.
        std::lock_guard<std::mutex> verrou(m_mCommandes);
        m_Commandes.clear();
    }
    m_bVivant = false;
    // Set last, so that whoever it releases joins a thread with nothing left to do.
    m_Fin.Set();
}
