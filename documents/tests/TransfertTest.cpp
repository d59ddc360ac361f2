// The compile and transfer decisions: findings, the fitting multiplier and
// the project name in the program image.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "documents/IhmTransfert.h"

namespace {

TEST(TransfertTest, findingsAreChecksOfThreeOrFourInTheFiveCheckWords)
{
    struct Cas {
        size_t mot;
        uint32_t valeur;
        bool constat;
    };
    for (const Cas& c : {Cas{0, 3, true}, Cas{3, 4, true}, Cas{12, 3, true}, Cas{6, 2, false}, Cas{9, 5, false},
                         Cas{1, 3, false}, Cas{16, 4, false}}) {
        std::array<uint8_t, IHM_TAILLE_COMPIL> compil{};
        compil[c.mot * 4] = static_cast<uint8_t>(c.valeur);
        EXPECT_EQ(c.constat, HasConstatsCompil(compil.data())) << c.mot << " " << c.valeur;
    }
    std::array<uint8_t, IHM_TAILLE_COMPIL> grand{};
    grand[3 * 4 + 1] = 1; // 259 in word 3
    grand[3 * 4] = 3;
    EXPECT_FALSE(HasConstatsCompil(grand.data()));
}

TEST(TransfertTest, theMultiplierIsTheSmallestThatFitsOrTheModulesLargest)
{
    struct Cas {
        uint32_t base, maximum, courant, calcule, alloue, attendu;
    };
    for (const Cas& c : {
             Cas{10, 8, 1, 10000, 10, 0},  // within the allowed time: unchanged
             Cas{10, 8, 1, 10001, 10, 2},  // just over: one more period
             Cas{10, 8, 1, 25000, 10, 3},
             Cas{10, 8, 2, 25000, 15, 3},  // 5 ms of the period already taken
             Cas{10, 8, 2, 26000, 15, 4},
             Cas{10, 8, 1, 500000, 10, 8}, // none fits: the largest
             Cas{10, 1, 1, 20000, 10, 1},  // a module without configuration
             Cas{10, 4, 6, 90000, 60, 4},  // already past the largest
         }) {
        EXPECT_EQ(c.attendu, ChercherMultiplicateur(c.base, c.maximum, c.courant, c.calcule, c.alloue))
            << c.courant << " " << c.calcule << " " << c.alloue;
    }
}

std::string Majuscule(std::string texte)
{
    for (char& c : texte) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return texte;
}

std::string Nom(const std::string& chemin, const std::string& dossier, bool* nul = nullptr)
{
    std::array<uint8_t, 200> image;
    image.fill(0xEE);
    EcrireNomImage(image.data(), chemin, dossier);
    EXPECT_EQ(0xEE, image[IHM_TAILLE_NOM_IMAGE]);
    if (nul != nullptr) {
        *nul = std::memchr(image.data(), 0, IHM_TAILLE_NOM_IMAGE) != nullptr;
    }
    return std::string(reinterpret_cast<const char*>(image.data()),
                       strnlen(reinterpret_cast<const char*>(image.data()), IHM_TAILLE_NOM_IMAGE));
}

TEST(TransfertTest, theProjectNameGoesIntoTheImageInCapitals)
{
    EXPECT_EQ("", Nom("", "/w"));
    EXPECT_EQ("/HOME/A/POMPE.QY2", Nom("/home/a/Pompe.qy2", "/home/a"));

    // 127 characters keep their NUL; 128 are cut after the last separator.
    const std::string court = "/d/" + std::string(124, 'x');
    EXPECT_EQ(Majuscule(court), Nom(court, ""));
    const std::string limite = "/d/" + std::string(125, 'x');
    EXPECT_EQ(std::string(125, 'X'), Nom(limite, ""));

    // 200 characters outside the working folder: after the last separator,
    // at most 128 bytes and then without a NUL.
    const std::string dossier = "/travail/projets";
    const std::string fichier = std::string(60, 'f') + ".qy2";
    const std::string loin = "/ailleurs/" + std::string(200 - 10 - 1 - fichier.size(), 'r') + "/" + fichier;
    ASSERT_EQ(200u, loin.size());
    EXPECT_EQ(Majuscule(fichier), Nom(loin, dossier));
    bool nul = false;
    EXPECT_EQ(std::string(128, 'G'), Nom("/a/" + std::string(150, 'g'), dossier, &nul));
    EXPECT_FALSE(nul);

    // Inside the working folder, first relative to it.
    const std::string dedans = dossier + "/" + std::string(90, 's') + "/" + std::string(20, 'p') + ".qy2";
    ASSERT_GT(dedans.size(), IHM_TAILLE_NOM_IMAGE);
    EXPECT_EQ(Majuscule(dedans.substr(dossier.size())), Nom(dedans, "/TRAVAIL/projets"));
}

} // namespace
