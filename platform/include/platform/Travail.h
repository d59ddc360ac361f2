#pragma once
// Work done on a worker thread: the one record that the worker, the caller
// waiting for it and the wait dialog share. Each of them holds it through a
// shared pointer, so none depends on another's lifetime: a caller that stops
// waiting leaves the worker writing only into this record, which lives until
// the last holder lets it go.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Sync.h"

namespace platform {

class Travail {
public:
    Travail() = default;
    virtual ~Travail() = default;
    Travail(const Travail&) = delete;
    Travail& operator=(const Travail&) = delete;

    // Runs fn on a thread of its own, which keeps the work alive until fn has
    // returned; fn's result becomes the work's result, then the end is set.
    // False when no thread could be started (fn is then not run).
    static bool Lancer(const std::shared_ptr<Travail>& travail, std::function<uint32_t(Travail&)> fn);

    // The end: the result is stored before the event is set.
    void Terminer(uint32_t resultat);
    bool IsTermine() const { return m_Fin.IsSet(); }
    // True once the work has ended, waiting at most timeoutMs.
    bool Attendre(uint32_t timeoutMs) { return m_Fin.Wait(timeoutMs); }
    // Read it after the end.
    uint32_t GetResultat() const { return m_nResultat.load(); }

    // A stop request: work that can stop cleanly is marked interruptible and
    // looks at the request between its steps; other work ignores it.
    void SetInterruptible(bool interruptible) { m_bInterruptible = interruptible; }
    bool IsInterruptible() const { return m_bInterruptible.load(); }
    void DemanderArret() { m_bArret = true; }
    bool IsArretDemande() const { return m_bArret.load(); }

    // The caller gave up waiting (the user cancelled the wait): the work
    // still runs to its end, but what it would tell the user is no longer
    // wanted.
    void Abandonner() { m_bAbandon = true; }
    bool IsAbandonne() const { return m_bAbandon.load(); }
    // The work the calling thread runs, null outside a worker of Lancer.
    static Travail* Courant();

    // Progress as the worker reports it: the total, the highest position of
    // the current attempt, the attempt (the low byte of its argument). A new
    // attempt starts again from the position it reports. Nothing is kept for
    // a total of 0.
    struct SAvancement {
        uint32_t total = 0;
        uint32_t position = 0;
        int essai = 1;
    };
    void Avancer(uint32_t total, uint32_t position, uint32_t essai);
    // The figures when they changed since the last call.
    bool PrendreAvancement(SAvancement& avancement);

private:
    Event m_Fin{true};
    std::atomic<uint32_t> m_nResultat{0};
    std::atomic<bool> m_bInterruptible{false};
    std::atomic<bool> m_bArret{false};
    std::atomic<bool> m_bAbandon{false};
    std::mutex m_Verrou;
    SAvancement m_Avancement;
    bool m_bNouveau = false;
};

} // namespace platform
