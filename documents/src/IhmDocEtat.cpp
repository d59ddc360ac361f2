// The document's change notification and its subscriptions.
#include "documents/IhmDocEtat.h"

#include <algorithm>

CIhmAbonnementDoc& CIhmAbonnementDoc::operator=(CIhmAbonnementDoc&& autre) noexcept
{
    if (this != &autre) {
        Terminer();
        m_Liste = std::move(autre.m_Liste);
        m_nId = autre.m_nId;
        autre.m_Liste.reset();
        autre.m_nId = 0;
    }
    return *this;
}

void CIhmAbonnementDoc::Terminer()
{
    if (auto liste = m_Liste.lock())
        liste->Retirer(m_nId);
    m_Liste.reset();
    m_nId = 0;
}

uint64_t CIhmAbonnesDoc::Ajouter(Abonne abonne)
{
    const uint64_t id = m_nSuivant++;
    m_Abonnes.emplace_back(id, std::make_shared<Abonne>(std::move(abonne)));
    return id;
}

void CIhmAbonnesDoc::Retirer(uint64_t id)
{
    std::erase_if(m_Abonnes, [id](const auto& a) { return a.first == id; });
}

void CIhmAbonnesDoc::Notifier(uint32_t changements)
{
    // The list as it stands: a subscriber added while the others are told
    // waits for the next change; one removed meanwhile is skipped.
    std::vector<uint64_t> ids;
    ids.reserve(m_Abonnes.size());
    for (const auto& a : m_Abonnes)
        ids.push_back(a.first);
    for (uint64_t id : ids) {
        const auto it = std::find_if(m_Abonnes.begin(), m_Abonnes.end(), [id](const auto& a) { return a.first == id; });
        if (it == m_Abonnes.end())
            continue;
        // Held while it runs: it may end its own subscription.
        const std::shared_ptr<Abonne> abonne = it->second;
        (*abonne)(changements);
    }
}
