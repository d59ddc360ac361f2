// Sequential-chart pre-pass and checks, and the rank pass, of FBD programs.
#include <algorithm>
#include <cstring>
#include <functional>

#include "Compiler.h"

namespace progbuild {
namespace {

// Finds the sequential charts of a block diagram, checks their token links, and gives blocks the
// ranks that order generation. ControlerGrafcets first decides which blocks belong to a chart,
// then floods chart numbers out from the initial steps and joins the reset pins, and only then
// marks errors, because each stage reads m_blocGrafcet, m_grafcet or the links left by the one
// before. CalculerRangs works on the links alone, turning them into consumer-to-feeder edges,
// folding loops together and handing ranks upstream. Both passes depend on Proprietaire to get
// from a link record to its block, so the pins must be indexed first.
constexpr uint16_t TYPE_ETAPE_INIT_RAZ = 42;   // resettable initial step
constexpr uint16_t TYPE_ETAPE_INIT = 43;

bool EstEtapeInitiale(uint16_t type) { return type == TYPE_ETAPE_INIT_RAZ || type == TYPE_ETAPE_INIT; }

bool EstJeton(const SEntreeCompil& e) { return e.typeDonnee == TYPE_DONNEE_JETON; }

// The three counters cap the block's own count at the pin limit, so that loops over pins stay
// within it even if the block declares more.
int NbEntrees(const SFctCompil& b) { return b.nbEntrees < COMPIL_NB_ENTREES ? b.nbEntrees : COMPIL_NB_ENTREES; }
int NbSorties(const SFctCompil& b) { return b.nbSorties < COMPIL_NB_SORTIES ? b.nbSorties : COMPIL_NB_SORTIES; }
int NbOperandes(const SFctCompil& b) {
    return b.nbOperandes < COMPIL_NB_OPERANDES ? b.nbOperandes : COMPIL_NB_OPERANDES;
}

// Null covers both a pin without a link record and a record that nothing feeds. If both sources
// are set, the output wins over the operand.
const void* Source(const SEntreeCompil& e) {
    const auto* lien = static_cast<const SLienEntree*>(e.lien);
    if (lien == nullptr)
        return nullptr;
    if (lien->sortie != nullptr)
        return lien->sortie;
    return lien->operande;
}

// Output and operand link records share their head: count, targets, mark.
struct TeteLien {
    uint8_t* nbLiens;
    SLienEntree** liens;
    uint8_t* valide;
};

// The head holds pointers into the link record itself, so writing through t changes the model. On
// false t is left unset and must not be read.
bool Tete(const SFctCompil& b, bool operande, int i, TeteLien& t) {
    const SEntreeCompil& e = operande ? b.operandes[i] : b.sorties[i];
    if (e.lien == nullptr)
        return false;
    if (operande) {
        auto* l = static_cast<SLienOperande*>(e.lien);
        t = {&l->nbLiens, l->liens, &l->valide};
    } else {
        auto* l = static_cast<SLienSortie*>(e.lien);
        t = {&l->nbLiens, l->liens, &l->valide};
    }
    return true;
}

// Use this bound to walk the targets. The checks further down read the raw count, since they only
// ask whether it is 0 or above 1.
int NbCibles(const TeteLien& t) { return *t.nbLiens < COMPIL_NB_LIENS_MAX ? *t.nbLiens : COMPIL_NB_LIENS_MAX; }

// Calls f(tete) for every token output and token operand of a block.
void PourJetonsSortants(const SFctCompil& b, const std::function<void(TeteLien&)>& f) {
    // Outputs come in the first round, operands in the second. A token pin without a link record
    // is skipped, so f never sees it, not even as an unlinked output.
    for (int g = 0; g < 2; ++g) {
        const bool operande = g == 1;
        const int n = operande ? NbOperandes(b) : NbSorties(b);
        for (int i = 0; i < n; ++i) {
            const SEntreeCompil& e = operande ? b.operandes[i] : b.sorties[i];
            TeteLien t;
            if (EstJeton(e) && Tete(b, operande, i, t))
                f(t);
        }
    }
}

} // namespace

// Flood fill over token links in both directions, with an explicit stack. m_blocGrafcet must be
// filled and m_grafcet zeroed where no number is given yet. The start block takes the number
// without being tested against m_blocGrafcet.
void Compilateur::NumeroterGrafcet(int depart, uint16_t numero) {
    std::vector<int> pile{depart};
    m_grafcet[depart] = numero;
    auto atteindre = [&](const SPinRef* ref) {
        // The number is set before the push, so a block enters the stack once at most and the walk
        // ends even though charts are loops. Blocks outside m_blocGrafcet stop the flood.
        if (ref != nullptr && m_blocGrafcet[ref->slot] && m_grafcet[ref->slot] == 0) {
            m_grafcet[ref->slot] = numero;
            pile.push_back(ref->slot);
        }
    };
    while (!pile.empty()) {
        const SFctCompil& b = *Bloc(pile.back());
        pile.pop_back();
        PourJetonsSortants(b, [&](TeteLien& t) {
            for (int k = 0; k < NbCibles(t); ++k)
                atteindre(Proprietaire(t.liens[k], GroupePin::Entree));
        });
        // Going upstream too reaches branches that meet the chart only further down, which
        // following outputs alone would miss.
        for (int i = 0; i < NbEntrees(b); ++i) {
            if (!EstJeton(b.entrees[i]))
                continue;
            const auto* lien = static_cast<const SLienEntree*>(b.entrees[i].lien);
            if (lien == nullptr)
                continue;
            if (lien->sortie)
                atteindre(Proprietaire(lien->sortie, GroupePin::Sortie));
            else if (lien->operande)
                atteindre(Proprietaire(lien->operande, GroupePin::Operande));
        }
    }
}

void Compilateur::JoindreInv() {
    // Needs the chart numbers, as a step's output is joined only to pins of blocks in its own
    // chart. The guard on 0 keeps blocks without a chart from matching one another.
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        SFctCompil* etape = Bloc(slot);
        if (etape == nullptr || etape->typeId != TYPE_ETAPE_INIT_RAZ || m_grafcet[slot] == 0)
            continue;
        for (int o = 0; o < NbSorties(*etape); ++o) {
            const SEntreeCompil& sortie = etape->sorties[o];
            auto* lienSortie = static_cast<SLienSortie*>(sortie.lien);
            // Only the first three characters are tested here, so "INV1" passes as well as "INV".
            // The comparison below takes the whole label, so an "INV1" output joins only "INV1"
            // pins.
            if (lienSortie == nullptr || sortie.label == nullptr ||
                std::strncmp(sortie.label, "INV", 3) != 0)
                continue;
            for (int t = 0; t < MODELE_NB_FONCTIONS; ++t) {
                SFctCompil* cible = Bloc(t);
                if (cible == nullptr || m_grafcet[t] != m_grafcet[slot])
                    continue;
                for (int i = 0; i < NbEntrees(*cible); ++i) {
                    const SEntreeCompil& entree = cible->entrees[i];
                    auto* lienEntree = static_cast<SLienEntree*>(entree.lien);
                    // Only a free pin of the same label is joined: links the
                    // user drew are never replaced.
                    if (lienEntree == nullptr || entree.label == nullptr ||
                        std::strncmp(entree.label, sortie.label, COMPIL_TAILLE_LABEL) != 0 ||
                        lienEntree->sortie != nullptr || lienEntree->operande != nullptr ||
                        lienSortie->nbLiens >= COMPIL_NB_LIENS_MAX)
                        continue;
                    // Both ends are written together: the output lists the input and the input
                    // names its source. The limit tested just above keeps the index inside the
                    // target list; once it is full, remaining pins stay free.
                    lienSortie->liens[lienSortie->nbLiens++] = lienEntree;
                    lienEntree->sortie = lienSortie;
                }
            }
        }
    }
}

// Error codes are returned at once, while divergences and incoherent tokens only produce a
// warning. avertissement is written only when there is one, so otherwise it keeps the caller's
// value.
int32_t Compilateur::ControlerGrafcets(int32_t& avertissement) {
    m_grafcet.assign(MODELE_NB_FONCTIONS, 0);
    m_blocGrafcet.assign(MODELE_NB_FONCTIONS, 0);
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        const SFctCompil* b = Bloc(slot);
        if (b == nullptr)
            continue;
        // A token input counts only if something feeds it, whereas a token output or operand
        // counts by its type alone. A block with no fed token input is therefore outside the
        // charts even when its outputs are linked.
        bool entreeJeton = false;
        for (int i = 0; i < NbEntrees(*b); ++i)
            if (EstJeton(b->entrees[i]) && Source(b->entrees[i]) != nullptr)
                entreeJeton = true;
        bool sortieJeton = false;
        for (int i = 0; i < NbSorties(*b); ++i)
            sortieJeton |= EstJeton(b->sorties[i]);
        for (int i = 0; i < NbOperandes(*b); ++i)
            sortieJeton |= EstJeton(b->operandes[i]);
        m_blocGrafcet[slot] = entreeJeton && sortieJeton;
    }

    // 0 means no chart, so numbering starts at 1. If linked chart blocks in slots 3 and 8 are both
    // initial steps, slot 3 starts chart 1, the flood gives slot 8 the same number, and the loop
    // then passes over it.
    uint16_t numero = 0;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        const SFctCompil* b = Bloc(slot);
        if (b != nullptr && EstEtapeInitiale(b->typeId) && m_grafcet[slot] == 0)
            NumeroterGrafcet(slot, ++numero);
    }
    // Comes after m_blocGrafcet is settled, so a join does not turn a block into a chart block,
    // but the checks below do see the new links.
    JoindreInv();

    // Every chart block starts valid; the checks clear what they find in error.
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (m_blocGrafcet[slot]) {
            SFctCompil& b = *Bloc(slot);
            b.valide = 1;
            for (int i = 0; i < NbEntrees(b); ++i)
                if (EstJeton(b.entrees[i]) && b.entrees[i].lien)
                    static_cast<SLienEntree*>(b.entrees[i].lien)->valide = 1;
            PourJetonsSortants(b, [](TeteLien& t) { *t.valide = 1; });
        }

    // The loop runs to its end before returning, so every stray block is marked and not just the
    // first.
    bool horsGrafcet = false;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (m_blocGrafcet[slot] && m_grafcet[slot] == 0) {
            Bloc(slot)->valide = 0;
            horsGrafcet = true;
        }
    if (horsGrafcet)
        return PROGBUILD_ERR_HORS_GRAFCET;

    // Indexed by chart number, hence one extra entry for the unused 0. Only resettable initial
    // steps are counted; a chart may hold several of the other kind.
    std::vector<int> etapesRaz(size_t(numero) + 1, 0);
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (const SFctCompil* b = Bloc(slot); b && b->typeId == TYPE_ETAPE_INIT_RAZ && m_grafcet[slot])
            if (++etapesRaz[m_grafcet[slot]] > 1)
                return PROGBUILD_ERR_DEUX_ETAPES_RAZ;

    bool divergence = false;
    bool incoherence = false;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        if (!m_blocGrafcet[slot])
            continue;
        SFctCompil& b = *Bloc(slot);
        PourJetonsSortants(b, [&](TeteLien& t) {
            // A token output may lead to one target only. With two, the block and both target
            // inputs lose their mark, provided the index knows the owner of each input.
            if (*t.nbLiens > 1) {
                divergence = true;
                b.valide = 0;
                for (int k = 0; k < NbCibles(t); ++k)
                    if (t.liens[k] != nullptr && Proprietaire(t.liens[k], GroupePin::Entree))
                        t.liens[k]->valide = 0;
            }
        });

        bool enErreur = false;
        PourJetonsSortants(b, [&](TeteLien& t) {
            if (*t.nbLiens == 0)
                enErreur = true;
        });
        std::vector<int> jetons;
        for (int i = 0; i < NbEntrees(b); ++i)
            if (EstJeton(b.entrees[i]))
                jetons.push_back(i);
        // Token inputs are paired in pin order, first with second, third with fourth. One fed
        // input makes the pair linked, and an odd last input belongs to no pair.
        int pairesLiees = 0;
        int pairesLibres = 0;
        for (size_t p = 0; p + 1 < jetons.size(); p += 2) {
            if (Source(b.entrees[jetons[p]]) || Source(b.entrees[jetons[p + 1]]))
                ++pairesLiees;
            else
                ++pairesLibres;
        }
        // Free pairs pass only on an initial step that has no linked pair. With four token inputs,
        // the first pair fed and the second free, the counts are 1 and 1, which is an error even
        // on an initial step.
        if (pairesLibres > 0 && (pairesLiees > 0 || !EstEtapeInitiale(b.typeId)))
            enErreur = true;
        if (enErreur) {
            incoherence = true;
            b.valide = 0;
            // Clears every unfed token input of the block, including the free half of a linked
            // pair, although that half alone raises no error.
            for (int i : jetons)
                if (Source(b.entrees[i]) == nullptr && b.entrees[i].lien)
                    static_cast<SLienEntree*>(b.entrees[i].lien)->valide = 0;
            PourJetonsSortants(b, [](TeteLien& t) {
                if (*t.nbLiens == 0)
                    *t.valide = 0;
            });
        }
    }
    if (divergence && incoherence)
        avertissement = PROGBUILD_AVERT_PLUSIEURS;
    else if (divergence)
        avertissement = PROGBUILD_AVERT_DIVERGENCE;
    else if (incoherence)
        avertissement = PROGBUILD_AVERT_JETONS;
    return PROGBUILD_OK;
}

// Groups loops with Tarjan's strongly connected components, then ranks the groups from consumers
// to feeders. If A feeds B and B feeds C, then C gets 1, B 2 and A 3. m_rangs must already have
// one entry per slot, as it is only assigned here.
int32_t Compilateur::CalculerRangs() {
    // Consumer -> feeder edges. The token that comes back into an initial
    // step closes the chart's loop: it does not order the step after its
    // predecessors.
    std::vector<std::vector<int>> sources(MODELE_NB_FONCTIONS);
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        const SFctCompil* b = Bloc(slot);
        if (b == nullptr)
            continue;
        for (int i = 0; i < NbEntrees(*b); ++i) {
            const auto* lien = static_cast<const SLienEntree*>(b->entrees[i].lien);
            if (lien == nullptr || (lien->sortie == nullptr && lien->operande == nullptr))
                continue;
            const SPinRef* feeder = lien->sortie ? Proprietaire(lien->sortie, GroupePin::Sortie)
                                                 : Proprietaire(lien->operande, GroupePin::Operande);
            // Returned while the edges are still being gathered, so no rank has been touched.
            if (feeder == nullptr)
                return PROGBUILD_ERR_PREDECESSEUR;
            // A feeder linked to two pins is listed twice, which is harmless because ranks are
            // raised by maximum and not added up.
            if (!(EstEtapeInitiale(b->typeId) && EstJeton(b->entrees[i])))
                sources[size_t(slot)].push_back(feeder->slot);
        }
    }

    // A feeder ranks one above its highest consumer, so that generation, from
    // the highest rank down, meets every block after the blocks that feed it.
    // Blocks that feed one another in a loop cannot all be ordered so: they
    // share one rank (and keep function-list order among themselves), and the
    // loop as a whole is ranked like a single block. Ranking the loops as a
    // whole keeps the pass linear where walking every path around them would
    // not end in useful time.
    std::vector<int> composante(MODELE_NB_FONCTIONS, -1);
    std::vector<int> ordreVisite(MODELE_NB_FONCTIONS, -1);
    std::vector<int> plusBas(MODELE_NB_FONCTIONS, 0);
    std::vector<uint8_t> surPile(MODELE_NB_FONCTIONS, 0);
    std::vector<int> pile;
    std::vector<std::vector<int>> composantes; // consumers' loops come after their feeders'
    int compteur = 0;
    // Recursive, as deep as the longest chain of feeders followed. plusBas holds the smallest
    // visit number found reachable among blocks still on the stack.
    std::function<void(int)> visiter = [&](int v) {
        ordreVisite[size_t(v)] = plusBas[size_t(v)] = compteur++;
        pile.push_back(v);
        surPile[size_t(v)] = 1;
        for (int f : sources[size_t(v)]) {
            if (ordreVisite[size_t(f)] < 0) {
                visiter(f);
                plusBas[size_t(v)] = std::min(plusBas[size_t(v)], plusBas[size_t(f)]);
            } else if (surPile[size_t(f)]) {
                // A visited block that has left the stack belongs to a finished group; counting it
                // would merge groups that form no common loop.
                plusBas[size_t(v)] = std::min(plusBas[size_t(v)], ordreVisite[size_t(f)]);
            }
        }
        // v can reach a block visited earlier, so it stays on the stack until that block closes
        // the group.
        if (plusBas[size_t(v)] != ordreVisite[size_t(v)])
            return;
        composantes.emplace_back();
        int w;
        // Everything above v on the stack belongs to its loop. A block in no loop comes out as a
        // group of one.
        do {
            w = pile.back();
            pile.pop_back();
            surPile[size_t(w)] = 0;
            composante[size_t(w)] = int(composantes.size() - 1);
            composantes.back().push_back(w);
        } while (w != v);
    };
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (Bloc(slot) != nullptr && ordreVisite[size_t(slot)] < 0)
            visiter(slot);

    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (Bloc(slot) != nullptr)
            m_rangs[size_t(slot)] = 1;
    // Walking backwards meets consumers first, so a group's rank is final when it is read. Say A
    // feeds a loop of B and C, and C feeds D: D keeps 1 and raises C to 2, the loop takes 2 for
    // both, and A gets 3.
    for (auto c = composantes.rbegin(); c != composantes.rend(); ++c) {
        // Every member of a loop takes the loop's rank: the highest any
        // consumer outside it asked of one of them.
        uint32_t rang = 1;
        for (int v : *c)
            rang = std::max(rang, m_rangs[size_t(v)]);
        for (int v : *c)
            m_rangs[size_t(v)] = rang;
        // Edges inside the group are skipped; following them would raise members above the rank
        // they must share.
        for (int v : *c)
            for (int f : sources[size_t(v)])
                if (composante[size_t(f)] != composante[size_t(v)] && m_rangs[size_t(f)] < rang + 1)
                    m_rangs[size_t(f)] = rang + 1;
    }
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (SFctCompil* b = Bloc(slot))
            b->rang = m_rangs[size_t(slot)];
    return PROGBUILD_OK;
}

} // namespace progbuild
