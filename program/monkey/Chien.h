#pragma once
// A watchdog for finding what holds the user-interface thread: while the
// event loop leaves its heartbeat waiting longer than the bound, the
// thread's stack is printed (addresses, with their module and offset) every
// bound, on the standard error. Started by the run when MONKEY_WATCHDOG_MS
// is set.
#include <QTimer>

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <thread>

class CChienDeGarde {
public:
    explicit CChienDeGarde(std::chrono::milliseconds borne);
    ~CChienDeGarde();
    CChienDeGarde(const CChienDeGarde&) = delete;
    CChienDeGarde& operator=(const CChienDeGarde&) = delete;

private:
    void Veiller();

    std::chrono::milliseconds m_Borne;
    pthread_t m_Ihm;
    QTimer m_Pouls;
    std::atomic<int64_t> m_DernierTop;
    std::atomic<bool> m_bFin{false};
    std::thread m_Veilleur;
};
