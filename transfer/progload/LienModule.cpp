// Block reads and writes of the module's memory, cut into serial requests.
#include "LienModule.h"

#include <cstring>

namespace progload {

namespace {

constexpr int kEssais = 3;
constexpr uint32_t kMasquePage = ~uint32_t{0x1FF};
constexpr uint32_t kMasqueLigne = ~uint32_t{kTailleLigne - 1};
// Reads of the live image and of the screen go in one request, below this.
constexpr uint32_t kLectureUniqueMax = 256;
// The first part of a live image too long for one request: the longest read
// below the limit that ends on a request boundary, so that the rest is read
// in whole requests from there.
constexpr uint32_t kTeteImage = (kLectureUniqueMax - 1) / kTailleRequete * kTailleRequete;

} // namespace

uint8_t LienModule::EtatPort() const noexcept {
    return m_liaison != nullptr ? m_liaison[offsetof(SLinkPortRecord, portState)] : uint8_t{PORT_PAR_BLOC};
}

void LienModule::SetEtatPort(uint8_t etat) noexcept {
    if (m_liaison != nullptr)
        m_liaison[offsetof(SLinkPortRecord, portState)] = etat;
}

int LienModule::Serie(int32_t commande, uint32_t n, uint32_t adresse, uint8_t* donnees) {
    // A command whose progress is shown may be stopped before any of its
    // requests, when its caller asks; opening and closing the port are never
    // refused.
    if (commande == SERIALLINK_READ || commande == SERIALLINK_WRITE) {
        if (!m_arret && m_question != nullptr && m_progression.total != 0)
            m_arret = m_question() != 0;
        if (m_arret)
            return PROGLOAD_INTERROMPU;
    }
    const int32_t r = m_serie(commande, nullptr, m_liaison, static_cast<int32_t>(n), adresse, donnees);
    if (r == 0)
        return PROGLOAD_OK;
    return r == 2 ? PROGLOAD_ERR_LIAISON_2 : PROGLOAD_ERR_LIAISON;
}

int LienModule::Lire(uint32_t adresse, uint32_t n, uint8_t* donnees) {
    return Serie(SERIALLINK_READ, n, adresse, donnees);
}

int LienModule::Ecrire(uint32_t adresse, uint32_t n, const uint8_t* donnees) {
    // The serial master never writes into a write's buffer.
    return Serie(SERIALLINK_WRITE, n, adresse, const_cast<uint8_t*>(donnees));
}

void LienModule::Avancer(uint32_t n) {
    m_progression.fait += n;
    // A block outside a command's announced total is not shown as progress.
    if (m_rappel != nullptr && m_progression.total != 0)
        m_rappel(m_progression.total, m_progression.fait, m_essai);
}

template <typename Brut>
int LienModule::Bloc(Brut&& brut) {
    if (m_serie == nullptr)
        return PROGLOAD_ERR_BIBLIOTHEQUE;
    if (m_liaison == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const bool parBloc = EtatPort() == PORT_PAR_BLOC;
    if (parBloc) {
        const int r = Serie(SERIALLINK_OPEN, 0, 0, nullptr);
        if (r != PROGLOAD_OK)
            return r;
    }
    const uint32_t depart = m_progression.fait;
    int r = PROGLOAD_ERR_LIAISON;
    for (int essai = 1; essai <= kEssais && r == PROGLOAD_ERR_LIAISON; ++essai) {
        m_essai = static_cast<uint32_t>(essai);
        m_progression.fait = depart;
        r = brut();
    }
    if (parBloc) {
        const int f = Serie(SERIALLINK_CLOSE, 0, 0, nullptr);
        if (r == PROGLOAD_OK)
            r = f;
    }
    return r;
}

int LienModule::LireBloc(uint32_t adresse, uint32_t n, uint8_t* donnees) {
    if (n == 0)
        return PROGLOAD_OK;
    return Bloc([&] { return LireBrut(adresse, n, donnees); });
}

int LienModule::LireImageVivante(uint32_t n, uint8_t* donnees) {
    const uint32_t tete = n < kLectureUniqueMax ? n : kTeteImage;
    const int r = LireBloc(pageModule::kImageVivante, tete, donnees);
    if (r != PROGLOAD_OK || tete == n)
        return r;
    return LireBloc(pageModule::kImageVivante + tete, n - tete, donnees + tete);
}

int LienModule::EcrireBloc(uint32_t adresse, uint32_t n, const uint8_t* donnees) {
    if (n == 0)
        return PROGLOAD_OK;
    return Bloc([&] { return EcrireBrut(adresse, n, donnees); });
}

int LienModule::MotBrut(uint8_t code, uint8_t argument) {
    const uint8_t mot[2] = {code, argument};
    return Ecrire(pageModule::kCommande, 2, mot);
}

int LienModule::Commande(uint8_t code, uint8_t argument) {
    const uint8_t mot[2] = {code, argument};
    return EcrireBloc(pageModule::kCommande, 2, mot);
}

int LienModule::OuvrirPort() {
    if (m_serie == nullptr)
        return PROGLOAD_ERR_BIBLIOTHEQUE;
    if (m_liaison == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const int r = Serie(SERIALLINK_OPEN, 0, 0, nullptr);
    if (r == PROGLOAD_OK)
        SetEtatPort(PORT_OUVERT);
    return r;
}

int LienModule::FermerPort() {
    if (m_serie == nullptr)
        return PROGLOAD_ERR_BIBLIOTHEQUE;
    if (m_liaison == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const int r = Serie(SERIALLINK_CLOSE, 0, 0, nullptr);
    // A port that would not close is gone for us either way: the next block
    // opens a fresh one rather than using a dead handle.
    SetEtatPort(PORT_PAR_BLOC);
    return r;
}

int LienModule::LireBrut(uint32_t adresse, uint32_t n, uint8_t* donnees) {
    if (n <= kTailleRequete)
        return Lire(adresse, n, donnees);
    if (adresse == pageModule::kImageVivante || adresse == pageModule::kEcran)
        return n >= kLectureUniqueMax ? PROGLOAD_ERR_DONNEES : Lire(adresse, n, donnees);
    uint32_t pos = 0;
    while (n - pos > kTailleRequete) {
        const int r = Lire(adresse + pos, kTailleRequete, donnees + pos);
        if (r != PROGLOAD_OK)
            return r;
        pos += kTailleRequete;
        Avancer(kTailleRequete);
    }
    // The module serves the last part of a long read only from a 64-byte boundary.
    if (adresse % kTailleRequete != 0)
        return PROGLOAD_ERR_DONNEES;
    return Lire(adresse + pos, n - pos, donnees + pos);
}

int LienModule::EcrireBrut(uint32_t adresse, uint32_t n, const uint8_t* donnees) {
    const uint32_t page = adresse & kMasquePage;
    if (page >= pageModule::kParametres && page <= pageModule::kParametresFin)
        return EcrireLignes(adresse, n, donnees);
    uint32_t pos = 0;
    while (n - pos > kTailleRequete) {
        const int r = Ecrire(adresse + pos, kTailleRequete, donnees + pos);
        if (r != PROGLOAD_OK)
            return r;
        pos += kTailleRequete;
        Avancer(kTailleRequete);
    }
    return Ecrire(adresse + pos, n - pos, donnees + pos);
}

// The module keeps the pages from 0x2A00 to 0x65FF in rows of 128 bytes and
// takes them only as whole rows: a part of a row is merged into the row as
// the module holds it.
int LienModule::EcrireLignes(uint32_t adresse, uint32_t n, const uint8_t* donnees) {
    uint8_t ligne[kTailleLigne];
    auto fusionner = [&](uint32_t debutLigne, uint32_t decalage, const uint8_t* p, uint32_t taille) {
        int r = Lire(debutLigne, kTailleLigne, ligne);
        if (r != PROGLOAD_OK)
            return r;
        std::memcpy(ligne + decalage, p, taille);
        return Ecrire(debutLigne, kTailleLigne, ligne);
    };

    if (adresse == pageModule::kParametres && n == m_nombreParametres) {
        uint32_t pos = 0;
        while (n - pos >= kTailleLigne) {
            const int r = Ecrire(adresse + pos, kTailleLigne, donnees + pos);
            if (r != PROGLOAD_OK)
                return r;
            pos += kTailleLigne;
            Avancer(kTailleLigne);
        }
        // An area that does not end on a row: its last bytes go in a merged row
        // rather than being left out.
        if (pos < n) {
            const int r = fusionner(adresse + pos, 0, donnees + pos, n - pos);
            if (r != PROGLOAD_OK)
                return r;
            Avancer(n - pos);
        }
        return PROGLOAD_OK;
    }

    const uint32_t debutLigne = adresse & kMasqueLigne;
    if (uint64_t{debutLigne} + kTailleLigne >= uint64_t{adresse} + n)
        return fusionner(debutLigne, adresse - debutLigne, donnees, n);

    const uint32_t tete = debutLigne + kTailleLigne - adresse;
    const uint32_t queue = (n - tete) & (kTailleLigne - 1);
    const uint32_t milieu = (n - tete - queue) / kTailleLigne;
    int r = MotBrut(8, 0);
    if (r != PROGLOAD_OK)
        return r;
    if ((r = fusionner(debutLigne, adresse - debutLigne, donnees, tete)) != PROGLOAD_OK)
        return r;
    for (uint32_t k = 0; k < milieu; ++k)
        if ((r = Ecrire(debutLigne + kTailleLigne * (k + 1), kTailleLigne, donnees + tete + kTailleLigne * k))
            != PROGLOAD_OK)
            return r;
    const uint32_t suivante = debutLigne + kTailleLigne * (milieu + 1);
    if ((r = fusionner(suivante, 0, donnees + tete + kTailleLigne * milieu, queue)) != PROGLOAD_OK)
        return r;
    return MotBrut(9, 0);
}

} // namespace progload
