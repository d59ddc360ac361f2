// Ladder programs: the dispatcher's section table, the cell grid of the bit
// memory and the dispatcher test of the time sum.
#include "Compiler.h"

namespace progbuild {
namespace {

constexpr uint16_t TYPE_LD_DISPATCHEUR = 159;
constexpr int NB_SECTIONS_MAX = 50;

} // namespace

int32_t Compilateur::LireSections() {
    m_sections.clear();
    const SFctCompil* dispatcheur = nullptr;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS && dispatcheur == nullptr; ++slot)
        if (Bloc(slot) != nullptr && Bloc(slot)->typeId == TYPE_LD_DISPATCHEUR)
            dispatcheur = Bloc(slot);
    if (dispatcheur == nullptr)
        return PROGBUILD_ERR_SANS_DISPATCHEUR;
    const uint64_t nbParams = dispatcheur->nbParams < COMPIL_NB_PARAMS ? dispatcheur->nbParams
                                                                       : COMPIL_NB_PARAMS;
    m_sectionsLues = true;
    // A dispatcher whose figures point beyond its own parameters describes no
    // usable section table.
    if (nbParams < 2)
        return PROGBUILD_ERR_SECTIONS;
    const uint64_t a = ValeurParam(*dispatcheur, 0);
    const uint32_t n = ValeurParam(*dispatcheur, 1);
    if (n > NB_SECTIONS_MAX)
        return PROGBUILD_ERR_SECTIONS;
    uint64_t index = 6 * a + 2;
    for (uint32_t s = 0; s < n; ++s) {
        if (index + 6 > nbParams)
            return PROGBUILD_ERR_SECTIONS;
        const int k = int(index);
        SSection section;
        section.numero = ValeurParam(*dispatcheur, k);
        section.nbElements = uint8_t(ValeurParam(*dispatcheur, k + 2));
        section.premierCaractere = ValeurParam(*dispatcheur, k + 3);
        const uint32_t suite = ValeurParam(*dispatcheur, k + 5);
        section.cellulesMoinsUn = uint8_t(suite);
        m_sections.push_back(section);
        index += 6 + uint64_t(suite);
    }
    // The grid numbers bits with 16-bit identifiers.
    if (TailleGrille() > 0xFFFF)
        return PROGBUILD_ERR_CAPACITE;
    return PROGBUILD_OK;
}

uint32_t Compilateur::TailleGrille() const noexcept {
    uint32_t taille = 2;
    for (const SSection& s : m_sections)
        taille += uint32_t(s.nbElements) * (uint32_t(s.cellulesMoinsUn) + 1);
    return taille;
}

int32_t Compilateur::Cellule(uint16_t numero, uint32_t& cellule) const {
    const uint32_t numSection = (numero >> 8) & 0x7F;
    const uint32_t element = numero & 0xFF;
    uint32_t base = 2;
    for (const SSection& s : m_sections) {
        const uint32_t cellules = uint32_t(s.cellulesMoinsUn) + 1;
        uint32_t premier = 0;
        if (!m_caracteres.empty()) {
            premier = uint32_t(m_caracteres.size());
            for (size_t k = 0; k < m_caracteres.size(); ++k)
                if (m_caracteres[k] == s.premierCaractere) {
                    premier = uint32_t(k);
                    break;
                }
        }
        // The section holds elements premier to premier + count - 1: one
        // numbered outside them would take a cell of a neighbouring section,
        // or one beyond the grid.
        if (s.numero == numSection && element >= premier && element < premier + s.nbElements) {
            cellule = base + cellules * (element - premier);
            return PROGBUILD_OK;
        }
        base += uint32_t(s.nbElements) * cellules;
    }
    // A block whose number names no section of the dispatcher has no cell.
    return PROGBUILD_ERR_SECTIONS;
}

bool Compilateur::TestDispatcheur(const SFctCompil& dispatcheur, const SFctCompil& b) const {
    const int nbSorties = b.nbSorties < COMPIL_NB_SORTIES ? b.nbSorties : COMPIL_NB_SORTIES;
    const SEntreeCompil* sortie = nullptr;
    for (int i = 0; i < nbSorties && sortie == nullptr; ++i)
        if (b.sorties[i].typeDonnee == TYPE_DONNEE_LOGIQUE)
            sortie = &b.sorties[i];
    if (sortie == nullptr)
        return true;
    const auto* lien = static_cast<const SLienSortie*>(sortie->lien);
    const uint32_t x = lien ? lien->identifiant : 0;
    const uint32_t a = ValeurParam(dispatcheur, 0);
    const int nbEntrees = b.nbEntrees < COMPIL_NB_ENTREES ? b.nbEntrees : COMPIL_NB_ENTREES;
    for (uint32_t g = 0; g < a && 2 + 6 * uint64_t(g) < COMPIL_NB_PARAMS; ++g) {
        const int p = int(2 + 6 * g);
        for (int v = 0; v < 5; ++v)
            if ((ValeurParam(dispatcheur, p + v) & 0x3FF) == x)
                return true;
        const uint32_t sixieme = ValeurParam(dispatcheur, p + 5) & 0x3FF;
        for (int k = 0; k < nbEntrees; ++k)
            if (x + 1 + uint32_t(k) == sixieme)
                return true;
    }
    return false;
}

} // namespace progbuild
