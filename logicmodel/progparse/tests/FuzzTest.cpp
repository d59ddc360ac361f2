// A seeded random mutator over compiled images: whatever the image holds, the
// decompiler answers one of its codes, builds consistent links and leaves
// every record it obtained to the caller's release, once.
#include <random>

#include "Programmes.h"

namespace progparse_test {
namespace {

class FuzzTest : public DecompilerFixture {
protected:
    // The compiled image of every test program.
    std::vector<std::unique_ptr<SImageProgramme>> Bases() {
        std::vector<std::unique_ptr<SImageProgramme>> bases;
        for (const CasAllerRetour& c : TousLesProgrammes()) {
            Programme p;
            c.construire(p, caracteres);
            // The expected code is per program: parallelChart answers warning 72 and its image
            // still serves as a base. EXPECT is used because ASSERT macros do not compile in a
            // function that returns a value.
            EXPECT_EQ(Compiler(p.mb, c.commande), c.compilation) << c.nom;
            // Compiler writes into the fixture's single image, so the result is copied out before
            // the next program overwrites it.
            auto copie = std::make_unique<SImageProgramme>();
            std::memcpy(copie.get(), image.get(), sizeof *image);
            bases.push_back(std::move(copie));
        }
        return bases;
    }
};

struct Mutateur {
    std::mt19937 alea;
    explicit Mutateur(uint32_t graine) : alea(graine) {}

    // Gives 0 to n - 1. For n = 0 it answers 0 without a division by zero and without consuming a
    // draw.
    uint32_t Sous(uint32_t n) { return n == 0 ? 0 : uint32_t(alea() % n); }
    uint32_t Mot() { return uint32_t(alea()); }
    bool Pile(uint32_t sur) { return Sous(sur) == 0; }

    // Counts the words before the first zero; a table without a zero gives IMAGE_MOTS_ZONE2, so
    // the scan stays inside the area.
    static uint32_t Longueur(const SImageProgramme& im) {
        uint32_t n = 0;
        while (n < IMAGE_MOTS_ZONE2 && im.zone2[n] != 0)
            ++n;
        return n;
    }

    // Picks among seven sources at equal odds. Words already in the table and known type ids get
    // past shallow checks that a raw random word would mostly fail.
    uint32_t Valeur(const SImageProgramme& im, uint32_t longueur) {
        static const uint32_t types[] = {2, 4, 5, 6, 7, 9, 23, 29, 35, 38, 39, 43, 44, 49, 155, 159, 166, 0, 87, 200};
        switch (Sous(7)) {
        case 0: return Mot();
        case 1: return Sous(300);
        case 2: return types[Sous(std::size(types))];
        case 3: return im.zone2[Sous(longueur + 1)];
        // With no parameters Sous(0) gives 0, so entry 0 is read.
        case 4: return im.zone2[Sous(longueur + 1)] ^ IMAGE_BIT_OPERANDE;
        // Gives 0xFFFF, 0x10000 or 0x10001, the values on both sides of the 16-bit limit.
        case 5: return im.params[Sous(std::min<uint32_t>(im.nbParams & 0xFFFF, IMAGE_NB_PARAMS - 1))].identifiant;
        default: return 0xFFFFu + Sous(3);
        }
    }

    // Applies one to four mutations. The extents are measured once, before the first, so a later
    // mutation still works over the original table even if an earlier one has cut it short.
    void Muter(SImageProgramme& im) {
        const uint32_t longueur = Longueur(im);
        const uint32_t nbParams = std::min<uint32_t>(im.nbParams & 0xFFFF, IMAGE_NB_PARAMS - 1);
        const int nombre = 1 + int(Sous(4));
        for (int k = 0; k < nombre; ++k) {
            switch (Sous(9)) {
            case 0:
            case 1:
            case 2: // one word of the block table, or just past it
                // Index longueur overwrites the closing zero, so the table runs on into the words
                // after it. Since C++17 the right side is evaluated first: the value is drawn
                // before the index.
                im.zone2[std::min<uint32_t>(Sous(longueur + 4), IMAGE_MOTS_ZONE2 - 1)] = Valeur(im, longueur);
                break;
            case 3: // the table cut short
                im.zone2[Sous(longueur + 1)] = 0;
                break;
            case 4: // no end: the table repeated to the last word of the area
                // The modulo restarts at word 0: with three words, word 3 takes word 0 and word 4
                // takes word 1. The test on longueur keeps an empty table from dividing by zero.
                for (uint32_t i = longueur; i < IMAGE_MOTS_ZONE2 && longueur > 0; ++i)
                    im.zone2[i] = im.zone2[i % longueur];
                break;
            case 5: { // one parameter entry
                // The two extra positions reach beyond the declared count: with 5 parameters the
                // index runs from 0 to 6.
                SEntreeParametre& e = im.params[Sous(nbParams + 2)];
                switch (Sous(3)) {
                case 0: e.identifiant = Valeur(im, longueur); break;
                case 1: e.valeur = Pile(2) ? Mot() : Sous(300); break;
                default: e.typeDonnee = Sous(16); break;
                }
                break;
            }
            case 6: { // the entry count
                // Mot() is drawn whichever choice wins, so this case consumes the same number of
                // draws each time.
                const uint32_t choix[] = {0, nbParams / 2, nbParams + 1, 0xFFFF, Mot()};
                im.nbParams = choix[Sous(std::size(choix))];
                break;
            }
            case 7: // a parameter run shifted
                // Source and destination overlap, hence memmove. Entries A B C D become A A B C:
                // the first is doubled and the last lost.
                if (nbParams > 1)
                    std::memmove(&im.params[1], &im.params[0], sizeof(SEntreeParametre) * (nbParams - 1));
                break;
            default: // header bytes
                reinterpret_cast<uint8_t*>(&im.entete)[Sous(IMAGE_TAILLE_ENTETE)] = uint8_t(alea());
                break;
            }
        }
    }
};

// Links of a decompiled model point both ways and stay within the records.
void VerifierLiens(const SModeleProgramme& m) {
    // A first pass gathers the record addresses of the whole model, because an input may be linked
    // to a block that comes later in the list.
    std::set<const void*> sorties, operandes;
    for (const SFctCompil* b : m.fonctions) {
        if (b == nullptr)
            continue;
        for (int i = 0; i < b->nbSorties; ++i)
            sorties.insert(b->sorties[i].lien);
        for (int i = 0; i < b->nbOperandes; ++i)
            operandes.insert(b->operandes[i].lien);
    }
    auto contient = [](auto* source, const SLienEntree* entree) {
        for (int k = 0; k < source->nbLiens; ++k)
            if (source->liens[k] == entree)
                return true;
        return false;
    };
    for (const SFctCompil* b : m.fonctions) {
        if (b == nullptr)
            continue;
        for (int i = 0; i < b->nbEntrees; ++i) {
            const auto* e = static_cast<const SLienEntree*>(b->entrees[i].lien);
            // An input has at most one source, an output or an operand; having neither is
            // accepted.
            ASSERT_FALSE(e->sortie && e->operande);
            if (e->sortie) {
                // Membership is checked first: a failed ASSERT leaves the function, so contient
                // does not dereference a pointer that is no record of this model.
                ASSERT_TRUE(sorties.count(e->sortie));
                ASSERT_TRUE(contient(e->sortie, e));
            }
            if (e->operande) {
                ASSERT_TRUE(operandes.count(e->operande));
                ASSERT_TRUE(contient(e->operande, e));
            }
        }
        for (int i = 0; i < b->nbSorties; ++i) {
            const auto* s = static_cast<const SLienSortie*>(b->sorties[i].lien);
            // The count is bounded before the loop below uses it to index liens.
            ASSERT_LE(s->nbLiens, COMPIL_NB_LIENS_MAX);
            for (int k = 0; k < s->nbLiens; ++k)
                ASSERT_EQ(s->liens[k]->sortie, s);
        }
    }
}

TEST_F(FuzzTest, mutatedImagesNeverBreakTheModelOrTheHeap) {
    const auto bases = Bases();
    ASSERT_FALSE(bases.empty());
    Mutateur mutateur(20260101);
    std::map<int32_t, int> codes;
    constexpr int NB_CAS = 3000;
    for (int n = 0; n < NB_CAS; ++n) {
        // The bases take turns: with 11 programs, each serves 272 or 273 of the 3000 cases.
        // Copying afresh keeps mutations from piling up across cases.
        std::memcpy(image.get(), bases[n % bases.size()].get(), sizeof *image);
        mutateur.Muter(*image);
        Tas::Reinitialiser();
        const int32_t code = Decompiler();
        // The tally feeds the final check, where each of the four codes must occur more than 3000
        // / 50 = 60 times.
        ++codes[code];
        ASSERT_TRUE(code == PROGPARSE_OK || code == PROGPARSE_ERR_MODELE_LOGIQUE || code == PROGPARSE_ERR_GRAPHE ||
                    code == PROGPARSE_ERR_BINAIRE)
            << "case " << n << ": " << code;
        if (code != PROGPARSE_ERR_MODELE_LOGIQUE) {
            ASSERT_EQ(detail, 0) << "case " << n;
        }
        // Checked for failures too, since a refused image can leave blocks behind in the model.
        for (const SFctCompil* b : modele->fonctions) {
            if (b != nullptr) {
                ASSERT_EQ(PointeursHorsComptes(*b), 0) << "case " << n;
            }
        }
        if (code == PROGPARSE_OK)
            VerifierLiens(*modele);
        // A failed ASSERT inside VerifierLiens only returns from that function; this line is what
        // stops the loop.
        ASSERT_FALSE(HasFatalFailure()) << "case " << n;
        LibererModele(*modele);
        ASSERT_EQ(Tas::liberationsInvalides, 0u) << "case " << n;
        ASSERT_TRUE(Tas::vivants.empty()) << "case " << n;
    }
    // The mutations reach every outcome, not only the first checks.
    for (int32_t code : {PROGPARSE_OK, PROGPARSE_ERR_MODELE_LOGIQUE, PROGPARSE_ERR_GRAPHE, PROGPARSE_ERR_BINAIRE})
        EXPECT_GT(codes[code], NB_CAS / 50) << "code " << code;
}

} // namespace
} // namespace progparse_test
