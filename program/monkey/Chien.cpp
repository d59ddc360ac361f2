/*
 * A timer on the watched thread stamps the time every 10 ms. A second thread compares that stamp
 * with the clock and, when it is too old, signals the watched thread, whose handler captures its
 * own stack into globals for the second thread to print. The constructor must therefore run on the
 * thread to be watched.
 */
#include "Chien.h"

#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <unistd.h>

namespace {

using Horloge = std::chrono::steady_clock;

constexpr int kSignal = SIGUSR2;
void* g_Pile[64];
std::atomic<int> g_nPile{-1};

void Relever(int)
{
    g_nPile.store(backtrace(g_Pile, 64));
}

int64_t Maintenant()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now().time_since_epoch()).count();
}

} // namespace

CChienDeGarde::CChienDeGarde(std::chrono::milliseconds borne)
    : m_Borne(borne), m_Ihm(pthread_self()), m_DernierTop(Maintenant())
{
    // The first call loads what the unwinder needs, outside a handler.
    void* essai[4];
    backtrace(essai, 4);
    struct sigaction action = {};
    action.sa_handler = Relever;
    action.sa_flags = SA_RESTART;
    sigaction(kSignal, &action, nullptr);
    QObject::connect(&m_Pouls, &QTimer::timeout, [this] { m_DernierTop.store(Maintenant()); });
    m_Pouls.start(10);
    m_Veilleur = std::thread([this] { Veiller(); });
}

CChienDeGarde::~CChienDeGarde()
{
    m_bFin = true;
    m_Veilleur.join();
    // Only after the join: by default SIGUSR2 ends the process, so no more signals may be sent by
    // then.
    signal(kSignal, SIG_DFL);
}

void CChienDeGarde::Veiller()
{
    int64_t dernierReleve = 0;
    while (!m_bFin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int64_t maintenant = Maintenant();
        const int64_t retard = maintenant - m_DernierTop.load();
        // With a bound of 100 ms, a block of 350 ms is reported at about 100, 200 and 300 ms.
        if (retard < m_Borne.count() || maintenant - dernierReleve < m_Borne.count())
            continue;
        dernierReleve = maintenant;
        g_nPile.store(-1);
        pthread_kill(m_Ihm, kSignal);
        // Waits about 200 ms for the handler to replace the -1, else this report is dropped.
        for (int i = 0; i < 200 && g_nPile.load() < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int n = g_nPile.load();
        if (n < 0)
            continue;
        std::fprintf(stderr, "monkey-watchdog: loop %lld ms late\n", static_cast<long long>(retard));
        std::fflush(stderr);
        backtrace_symbols_fd(g_Pile, n, STDERR_FILENO);
        std::fprintf(stderr, "monkey-watchdog: end\n");
        std::fflush(stderr);
    }
}
