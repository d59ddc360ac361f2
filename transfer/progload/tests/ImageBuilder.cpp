#include "ImageBuilder.h"

#include <cstring>

namespace progload::test {

std::unique_ptr<SImageProgramme> ImageVide() {
    auto image = std::make_unique<SImageProgramme>();
    std::memset(image.get(), 0, sizeof(SImageProgramme));
    image->entete.nbPeriodesBase = 1;
    return image;
}

int Mots(uint32_t* zone, int at, std::initializer_list<uint32_t> mots) {
    for (uint32_t m : mots)
        zone[at++] = m;
    zone[at] = 0;
    return at;
}

void Parametre(SImageProgramme& image, uint32_t type, uint32_t adresse, uint32_t valeur) {
    image.params[image.nbParams++] = SEntreeParametre{type, adresse, valeur};
}

std::unique_ptr<SImageProgramme> ImageEntreeNonSortie() {
    auto image = ImageVide();
    // {IN_TOR, block 1, output bit 0, parameter 0} {NOT, 2, in bit 0, out bit 1}
    // {OUT_TOR, 3, in bit 1, parameter 1}; the parameters number I1 and Q1.
    Mots(image->zone2, 0, {35, 1, 0, 0, 23, 2, 0, 1, 38, 3, 1, 1});
    Parametre(*image, 7, 0, 1);
    Parametre(*image, 7, 1, 1);
    return image;
}

} // namespace progload::test
