#include "LatenceBoucle.h"

#include <algorithm>
#include <cstdio>

CLatenceBoucle::CLatenceBoucle(int intervalleMs)
{
    QObject::connect(&m_Minuterie, &QTimer::timeout, [this] {
        Noter();
        ++m_nTops;
    });
    Reprendre();
    m_Minuterie.start(intervalleMs);
}

uint64_t CLatenceBoucle::AttenteProcesseur()
{
    // Three numbers: time on a processor, time waiting for one (ns),
    // slices run.
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f)
        return 0;
    unsigned long long cpu = 0, attente = 0;
    const bool lu = std::fscanf(f, "%llu %llu", &cpu, &attente) == 2;
    std::fclose(f);
    return lu ? attente : 0;
}

void CLatenceBoucle::Reprendre()
{
    m_Dernier = std::chrono::steady_clock::now();
    m_nAttenteDernier = AttenteProcesseur();
    m_EcartMax = {};
    m_EcartBrut = {};
}

void CLatenceBoucle::Noter()
{
    const auto maintenant = std::chrono::steady_clock::now();
    const uint64_t attente = AttenteProcesseur();
    const auto ecart = maintenant - m_Dernier;
    const auto machine = std::chrono::nanoseconds(attente >= m_nAttenteDernier ? attente - m_nAttenteDernier : 0);
    m_EcartBrut = std::max(m_EcartBrut, ecart);
    m_EcartMax = std::max(m_EcartMax, std::max<std::chrono::steady_clock::duration>(ecart - machine, {}));
    m_Dernier = maintenant;
    m_nAttenteDernier = attente;
}

std::chrono::milliseconds CLatenceBoucle::EcartMax()
{
    // Up to now: measured without ending the gap under way.
    const auto dernier = m_Dernier;
    const uint64_t attenteDernier = m_nAttenteDernier;
    Noter();
    m_Dernier = dernier;
    m_nAttenteDernier = attenteDernier;
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_EcartMax);
}

std::chrono::milliseconds CLatenceBoucle::EcartBrut()
{
    EcartMax();
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_EcartBrut);
}
