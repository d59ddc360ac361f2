/*
 * Looks for marks in a compile result, picks the multiplier that gives a computed time enough
 * room, and fits an upper-cased path into a fixed-size field. The functions share no state.
 */
#include "documents/IhmTransfert.h"

#include <algorithm>
#include <cctype>
#include <cstring>

bool HasConstatsCompil(const uint8_t* compil)
{
    // Words are read low byte first whatever the host; word 12 is the last, so compil must hold 52
    // bytes.
    for (size_t mot : {0, 3, 6, 9, 12}) {
        const uint8_t* p = compil + mot * 4;
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        if (v == 3 || v == 4) {
            return true;
        }
    }
    return false;
}

uint32_t ChercherMultiplicateur(uint32_t base, uint32_t maximum, uint32_t courant, uint32_t tempsCalcule,
                                uint32_t tempsAlloue)
{
    if (uint64_t(tempsCalcule) <= uint64_t(tempsAlloue) * 1000) {
        return 0;
    }
    // The time already taken by the rest of the module's period at the
    // current multiplier stays taken at any other.
    const int64_t reste = (int64_t(courant) * base - int64_t(tempsAlloue)) * 1000;
    // With base 10, courant 2, tempsAlloue 15 and tempsCalcule 18000, reste is 5000: 2 leaves
    // 15000, too little, and 3 leaves 25000, so 3 is returned.
    for (uint32_t m = courant; m < maximum; ++m) {
        if (int64_t(m) * base * 1000 - reste >= int64_t(tempsCalcule)) {
            return m;
        }
    }
    return maximum;
}

namespace {

std::string Majuscules(std::string texte)
{
    std::transform(texte.begin(), texte.end(), texte.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return texte;
}

} // namespace

void EcrireNomImage(uint8_t* image, const std::string& chemin, const std::string& dossierTravail)
{
    std::memset(image, 0, IHM_TAILLE_NOM_IMAGE);
    std::string nom = Majuscules(chemin);
    const std::string dossier = Majuscules(dossierTravail);
    if (nom.size() > IHM_TAILLE_NOM_IMAGE && !dossier.empty() && nom.compare(0, dossier.size(), dossier) == 0) {
        nom.erase(0, dossier.size());
    }
    // A path of exactly the field's size skips the folder removal above, yet has no room for its
    // terminator, so it is cut to its file name here.
    if (nom.size() >= IHM_TAILLE_NOM_IMAGE) {
        const size_t separateur = nom.find_last_of("/\\");
        if (separateur != std::string::npos) {
            nom.erase(0, separateur + 1);
        }
        std::memcpy(image, nom.data(), std::min(nom.size(), IHM_TAILLE_NOM_IMAGE));
    } else {
        std::memcpy(image, nom.c_str(), nom.size() + 1);
    }
}
