/*
 * Measures how long the event loop goes without a timer tick. Each tick calls `Noter`, which
 * compares the clock and the thread's scheduler counters with the previous sample, raises the
 * maxima and makes the new sample the reference. The getters run the same step for the gap under
 * way, then put the reference back.
 */
#include "LatenceBoucle.h"

#include <algorithm>
#include <cstdio>

CLatenceBoucle::CLatenceBoucle(int intervalleMs)
{
    QObject::connect(&m_Minuterie, &QTimer::timeout, [this] {
        Noter();
        ++m_nTops;
    });
    // Sets the reference sample before the first tick can be measured against it.
    Reprendre();
    m_Minuterie.start(intervalleMs);
}

CLatenceBoucle::STemps CLatenceBoucle::TempsThread()
{
    // Three numbers: time on a processor, time waiting for one (ns),
    // slices run.
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f)
        return {};
    unsigned long long cpu = 0, attente = 0;
    const bool lu = std::fscanf(f, "%llu %llu", &cpu, &attente) == 2;
    std::fclose(f);
    return lu ? STemps{cpu, attente} : STemps{};
}

uint64_t CLatenceBoucle::AttenteProcesseur()
{
    return TempsThread().attente;
}

void CLatenceBoucle::Reprendre()
{
    m_Dernier = std::chrono::steady_clock::now();
    m_TempsDernier = TempsThread();
    m_EcartMax = {};
    m_EcartBrut = {};
    m_EcartMaxCalcul = {};
}

void CLatenceBoucle::Noter()
{
    const auto maintenant = std::chrono::steady_clock::now();
    const STemps temps = TempsThread();
    const auto ecart = maintenant - m_Dernier;
    const auto depuis = [](uint64_t avant, uint64_t apres) {
        // A counter that went back, as when a read fails and gives zeros, counts as 0 instead of
        // wrapping round.
        return std::chrono::nanoseconds(apres >= avant ? apres - avant : 0);
    };
    const auto machine = depuis(m_TempsDernier.attente, temps.attente);
    m_EcartBrut = std::max(m_EcartBrut, ecart);
    // A 300 ms gap with 80 ms spent waiting for a processor counts as 220 ms.
    const auto net = std::max<std::chrono::steady_clock::duration>(ecart - machine, {});
    if (net > m_EcartMax) {
        m_EcartMax = net;
        // Belongs to the gap just kept, so it changes only with it and never exceeds it.
        m_EcartMaxCalcul = std::min<std::chrono::steady_clock::duration>(depuis(m_TempsDernier.calcul, temps.calcul), net);
    }
    m_Dernier = maintenant;
    m_TempsDernier = temps;
}

std::chrono::milliseconds CLatenceBoucle::EcartMax()
{
    // Up to now: measured without ending the gap under way.
    const auto dernier = m_Dernier;
    const STemps tempsDernier = m_TempsDernier;
    Noter();
    // Without this, a query 30 ms into a 50 ms gap would split it into 30 and 20.
    m_Dernier = dernier;
    m_TempsDernier = tempsDernier;
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_EcartMax);
}

std::chrono::milliseconds CLatenceBoucle::EcartBrut()
{
    // Called for its update of the maxima; its result is not needed.
    EcartMax();
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_EcartBrut);
}

std::chrono::milliseconds CLatenceBoucle::EcartMaxCalcul()
{
    EcartMax();
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_EcartMaxCalcul);
}
