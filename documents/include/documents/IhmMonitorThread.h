#pragma once
// The monitoring thread of a project document: in passes of a fixed length it
// reads a running target's screen, its RUN/STOP state and one cycle of live
// values, which it hands to the blocks of the program; in simulation it also
// ticks the simulator of a stopped module. The user interface starts it,
// tunes it and stops it, and takes its lock around its own calls into the
// libraries.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "abi/LiveWatch.h"
#include "platform/Sync.h"

class CDevQ2;
class CDllEnsemble;
struct SFctData;

// Modes of the thread: the target it watches.
enum : int32_t {
    IHM_SURVEILLANCE_MODULE = 0,
    IHM_SURVEILLANCE_SIMU_FBD = 1,
    IHM_SURVEILLANCE_SIMU_LADDER = 2,
};

// The library calls the thread makes; each returns the binding's success.
class IIhmCibleSurveillee {
public:
    virtual ~IIhmCibleSurveillee() = default;
    // The module's screen (monitoring command 6).
    virtual bool LireEcran(int32_t mode, SEcranSupervision* ecran, SValeursCible* valeurs, CDevQ2* module) = 0;
    // RUN/STOP (loader command 1): *etat receives 21 or 22.
    virtual bool LireEtatCible(int32_t mode, uint32_t* etat, CDevQ2* module) = 0;
    // One cycle of values: full (monitoring command 4) or live items only (5).
    virtual bool Scruter(int32_t mode, bool complet, SBlocSupervise* const* blocs, SValeursCible* valeurs,
                         CDevQ2* module) = 0;
    // One step of a simulator whose module is stopped (simulator command 2).
    virtual bool Avancer(int32_t mode) = 0;
    // STOP (loader command 26).
    virtual bool ArreterCible(int32_t mode) = 0;
    // The front panel's key byte (loader command 20).
    virtual bool EcrireTouches(int32_t mode, uint8_t touches) = 0;
};

// The calls through the program's library wrappers.
class CIhmCibleBibliotheques : public IIhmCibleSurveillee {
public:
    explicit CIhmCibleBibliotheques(CDllEnsemble& ensemble) : m_Ensemble(ensemble) {}
    bool LireEcran(int32_t mode, SEcranSupervision* ecran, SValeursCible* valeurs, CDevQ2* module) override;
    bool LireEtatCible(int32_t mode, uint32_t* etat, CDevQ2* module) override;
    bool Scruter(int32_t mode, bool complet, SBlocSupervise* const* blocs, SValeursCible* valeurs,
                 CDevQ2* module) override;
    bool Avancer(int32_t mode) override;
    bool ArreterCible(int32_t mode) override;
    bool EcrireTouches(int32_t mode, uint8_t touches) override;

private:
    CDllEnsemble& m_Ensemble;
};

// The supervised blocks of a program's 256-entry block table: each block's
// outputs as live items and its third-group pins as parameter items, in
// holders of the monitoring library's form. After each cycle the values and
// states go back into the blocks' pin records. With settings, each block's
// settings are items of the second kind too, whose values go back into the
// settings' live words.
class CIhmTableSupervision {
public:
    void Build(SFctData* const* table, bool reglages = false);
    void Clear();
    // Copies the pin records' values and states into the holders, so that
    // a pass starts from what the user's forcings wrote there.
    void Prendre();
    // Copies the holders' values and states into the pin records.
    void Rendre();
    SBlocSupervise* const* GetBlocs() const { return m_Table.data(); }

private:
    struct SBloc {
        SFctData* data = nullptr;
        SBlocSupervise bloc;
        std::vector<SValeurSupervisee> vivants;
        std::vector<SItemSupervise<SValeurSupervisee>> itemsVivants;
        std::vector<int> pinsVivants;
        std::vector<SValeurSupervisee> params;
        std::vector<SItemSupervise<SValeurSupervisee>> itemsParams;
        std::vector<int> pinsParams;
        std::vector<SValeurParametre> reglages;
        std::vector<SItemSupervise<SValeurParametre>> itemsReglages;
        std::vector<int> indexReglages;
    };
    std::vector<SBloc> m_Blocs;
    std::vector<SBlocSupervise*> m_Table = std::vector<SBlocSupervise*>(LIVEWATCH_NB_BLOCS, nullptr);
};

class CIhmMonitorThread {
public:
    // Calls through the program's wrappers unless a target is given.
    explicit CIhmMonitorThread(IIhmCibleSurveillee* cible = nullptr);
    CIhmMonitorThread(const CIhmMonitorThread&) = delete;
    CIhmMonitorThread& operator=(const CIhmMonitorThread&) = delete;
    // Ends the thread and waits for it, however long it takes: the thread
    // writes into the document's live area and blocks.
    ~CIhmMonitorThread();

    void SetCible(IIhmCibleSurveillee* cible);

    // Starts a thread on a program's block table and live area, with a pass
    // length in 100 ms units; a thread still running is stopped first. With
    // ecranSeul the thread only follows the target's screen and RUN/STOP
    // state (a remote front panel: no program is watched). With reglages
    // the blocks' settings are read too, so that what the module's keys
    // change in them shows.
    bool Start(int32_t mode, SFctData* const* table, SValeursCible* valeurs, int32_t periode, CDevQ2* module,
               bool pause, bool ecranSeul = false, bool reglages = false);
    // Asks the thread to end and waits at most 10 s for it.
    void Stop();
    // Stop in two halves, for a caller that waits elsewhere: the request
    // (true when the thread was running), then the wait for the thread's
    // end, at most 10,000 ms, which AttendreFin follows by joining it.
    bool DemanderFin();
    bool AttendreEvenementFin();
    void AttendreFin();
    // Stop of a thread that talks to the module: its end (which may wait
    // for the link's time-outs) is waited for on a worker, the user
    // interface painting meanwhile.
    void StopEnFond();
    // Has the thread end and waits for it without a bound (the document's
    // end, before the blocks and the live area go).
    void Join();
    // Has the thread run n single cycles; returns when they ran or the
    // thread ended.
    void RunSteps(int32_t n);
    // One more single cycle, run by the thread as soon as it can, even
    // while it is frozen (a paused simulation); the caller does not wait.
    void AjouterPas();
    // Whether single cycles asked are not run yet.
    bool PasEnAttente() const { return m_nSteps.load() > 0; }
    // A command of the target that the thread runs between two of its
    // rounds, in the order given, frozen or not: the thread alone then
    // changes and reads the target's RUN/STOP state. The command runs, the
    // state is read at once, and read again `lectureMs` later (the thread's
    // rounds going on meanwhile); `fin` then gets, on the thread, whether
    // the command went through and the last state read (0 when the read
    // failed). Commands still waiting when the thread ends are dropped.
    // False when no thread runs to take it.
    bool Commander(std::function<bool()> commande, uint32_t lectureMs, std::function<void(bool, int32_t)> fin);
    // Whether commands handed over have not all run yet.
    bool CommandesEnAttente() const;
    void ClearPause();
    // A new state of the front panel's keys for the target. The states are
    // written one after the other, each just before a round of the target
    // (a time advance of a simulator, a pass over the module), and each is
    // held until `tours` rounds have taken it: a key pressed and released
    // between two rounds is still seen pressed, however late the round
    // comes. A state not yet written gives its place to the next one when
    // the next keeps every change it made (a key pressed beside another).
    // A key byte that cannot be written ends the thread.
    void PresserTouches(uint8_t touches, int32_t tours = 1);
    // Whether a key state handed over still waits for its rounds.
    bool TouchesEnAttente() const;
    // The rounds run on the target since the start: the advances of a
    // simulator, the passes over the module.
    uint32_t GetTours() const { return m_nTours.load(); }
    // The pauses the thread has ended since the start, one after each pass
    // or, frozen, after each turn that ran none: a frozen thread has looked
    // at its state again once two more have ended.
    uint32_t GetPauses() const { return m_nPauses.load(); }
    void SetPeriode(int32_t periode);
    // The pass length in 100 ms units.
    int32_t GetPeriode() const { return m_nPeriode.load(); }
    bool Lock(uint32_t timeoutMs);
    void Unlock();

    void ReadModuleState();
    void ReadEtatCible();
    bool Cycle(bool complet);

    // The tick of the simulation recorder, run on the thread before each
    // free-running cycle; set while no thread runs.
    void SetTick(std::function<void()> tick) { m_Tick = std::move(tick); }

    // Fields the document reads and tunes; the screen record and the blocks'
    // pin records are read under Lock.
    bool IsRunning() const { return m_bRunning.load() != 0; }
    bool IsVivant() const { return m_bVivant.load(); }
    int32_t GetEtatRunStop() const { return m_nEtatRunStop.load(); }
    const SEcranSupervision& GetEcran() const { return m_Ecran; }
    uint32_t GetCompteur() const { return m_nPasses.load(); }
    std::atomic<int32_t>& CycleFait() { return m_nCycleFait; }
    std::atomic<int32_t>& DemandeArret() { return m_nDemandeArret; }
    void SetArrete(bool arrete) { m_bArrete = arrete ? 1 : 0; }
    void SetFige(bool fige) { m_bFige = fige ? 1 : 0; }
    bool IsArrete() const { return m_bArrete.load() != 0; }
    bool IsFige() const { return m_bFige.load() != 0; }

    // Nested takes of any monitoring thread's lock (diagnostic).
    static int32_t GetProfondeurVerrou();

private:
    void Procedure();
    bool DrapeauxOk() const;
    // The commands due now, in order; false when one waits for its read.
    void ExecuterCommandes();
    // The pause between two passes: the commands posted meanwhile run as
    // they come, and a single cycle asked ends it.
    void Attendre(uint32_t ms);
    void Reveiller();
    // Before a round: the key state due is written when it differs from
    // the last one written; false when the write failed.
    bool EcrireTouches();
    // After a round: it took the key state written.
    void FinTour();

    IIhmCibleSurveillee* m_pCible;
    std::unique_ptr<IIhmCibleSurveillee> m_pBibliotheques;
    // Set when the thread ends and kept set until the next start, so that
    // every wait on it (a worker's, then the join's) sees the end.
    platform::Event m_Fin{true};
    std::recursive_timed_mutex m_Lock;
    std::thread m_Thread;
    std::atomic<int32_t> m_nRunCount{0};
    std::atomic<int32_t> m_bPause{0};
    std::atomic<int32_t> m_nSteps{0};
    int32_t m_nMode = IHM_SURVEILLANCE_MODULE;
    int32_t m_nPeriodeEtat = 1;
    std::atomic<int32_t> m_bEtat{1};
    SEcranSupervision m_Ecran{};
    int32_t m_nPeriodeRunStop = 10;
    std::atomic<int32_t> m_bRunStop{1};
    std::atomic<int32_t> m_nEtatRunStop{22};
    int32_t m_nPeriodeCycle = 1;
    std::atomic<int32_t> m_bCycle{1};
    CIhmTableSupervision m_Table;
    SValeursCible* m_pValeurs = nullptr;
    std::atomic<int32_t> m_nCycleFait{0};
    CDevQ2* m_pModule = nullptr;
    std::atomic<int32_t> m_nDemandeArret{0};
    int32_t m_nPeriodeComplete = 40;
    std::atomic<int32_t> m_bActif{1};
    std::atomic<int32_t> m_nPeriode{1};
    std::atomic<int32_t> m_bArrete{0};
    std::atomic<int32_t> m_bFige{0};
    std::atomic<int32_t> m_bRunning{0};
    // Set while the thread procedure runs.
    std::atomic<bool> m_bVivant{false};
    std::atomic<uint32_t> m_nPasses{0};
    std::atomic<uint32_t> m_nTours{0};
    std::atomic<uint32_t> m_nPauses{0};
    std::function<void()> m_Tick;

    using Horloge = std::chrono::steady_clock;
    struct SCommande {
        std::function<bool()> commande;
        uint32_t lectureMs = 0;
        std::function<void(bool, int32_t)> fin;
        // Set once the command ran: whether it went through, and when the
        // state is read again.
        bool lancee = false;
        bool reussie = false;
        Horloge::time_point lecture;
    };
    // The commands and the wake-up of the thread's pause.
    mutable std::mutex m_mCommandes;
    std::condition_variable m_Reveil;
    std::deque<SCommande> m_Commandes;
    bool m_bReveil = false;

    struct SEtatTouches {
        uint8_t touches;
        int32_t tours;
    };
    mutable std::mutex m_mTouches;
    // The key states to write, the first one being written or held.
    std::deque<SEtatTouches> m_Touches;
    // Whether the first state was written, and the rounds that took it.
    bool m_bTeteEcrite = false;
    int32_t m_nToursTete = 0;
    // The key byte last written to the target, -1 before the first.
    int32_t m_nToucheEcrite = -1;
};
