/*
 * Runs a function on a detached thread and lets other threads follow its progress and its end.
 * Lancer starts the thread, which makes its object reachable through a thread-local pointer, and
 * Terminer stores the result before it sets the end event. Avancer and PrendreAvancement share one
 * progress record under a mutex, with a flag that marks it as not yet taken.
 */
#include "platform/Travail.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace platform {

namespace {
thread_local Travail* t_pCourant = nullptr;
} // namespace

Travail* Travail::Courant()
{
    return t_pCourant;
}

bool Travail::Lancer(const std::shared_ptr<Travail>& travail, std::function<uint32_t(Travail&)> fn)
{
    if (!travail || !fn)
        return false;
    try {
        // The lambda holds its own shared_ptr, so the object outlives the detached thread's work
        // even if the caller drops its copy.
        std::thread([travail, fn = std::move(fn)] {
            t_pCourant = travail.get();
            travail->Terminer(fn(*travail));
            t_pCourant = nullptr;
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Travail::Terminer(uint32_t resultat)
{
    m_nResultat = resultat;
    m_Fin.Set();
}

void Travail::Avancer(uint32_t total, uint32_t position, uint32_t essai)
{
    if (total == 0)
        return;
    // The low 8 bits alone give the attempt: 0x102 counts as attempt 2.
    const int tentative = static_cast<int>(essai & 0xFF);
    std::lock_guard<std::mutex> verrou(m_Verrou);
    // A higher attempt takes the new position even if it is smaller; otherwise the position cannot
    // fall, so 50 followed by 30 stays 50.
    if (tentative > m_Avancement.essai)
        m_Avancement.position = position;
    else
        m_Avancement.position = std::max(m_Avancement.position, position);
    m_Avancement.essai = tentative;
    m_Avancement.total = total;
    m_bNouveau = true;
}

bool Travail::PrendreAvancement(SAvancement& avancement)
{
    std::lock_guard<std::mutex> verrou(m_Verrou);
    if (!m_bNouveau)
        return false;
    m_bNouveau = false;
    avancement = m_Avancement;
    return true;
}

} // namespace platform
