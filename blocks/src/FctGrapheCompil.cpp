// A program read back from a module becomes a graph again: blocks from the
// decompiled records, their links, the header, and a first placement.
#include "blocks/FctGraphe.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "blocks/FctModeleCompil.h"

namespace {

// A block of this type holds the rung grid in its parameter words, so it gets neither a ladder
// group nor a placement below.
constexpr uint16_t kTypeDispatcher = 159;
constexpr int kLdColonnes = 6;
// Flags of a cell word. kLienBas in row r pairs with kLienHaut in row r + 1 of the same column.
constexpr uint32_t kLienBas = 0x4000;
constexpr uint32_t kLienHaut = 0x8000;

// Where a link starts: a block and the index of its pin. It does not say whether the pin is an
// output or an operand; the second pass knows that from the field of the link it followed.
struct SPin {
    CFctBase* bloc = nullptr;
    int index = 0;
};

} // namespace

// Works in two passes: the first makes the blocks and notes which pin stands for which compiled
// link, the second joins the inputs. Returns the number of records refused; null records are
// skipped without being counted.
int CFctGraphe::CreateBlocsTable(const SModeleProgramme& modele)
{
    int refuses = 0;
    // Keyed by the address of the model's own link objects, so an input finds its source by
    // pointer identity.
    std::unordered_map<const void*, SPin> sources;
    struct SCree {
        CFctBase* bloc;
        const SFctCompil* record;
    };
    std::vector<SCree> crees;
    for (const SFctCompil* r : modele.fonctions) {
        if (r == nullptr) {
            continue;
        }
        CFctBase* bloc = CreateBlocData(r->typeId);
        SFctData* data = bloc != nullptr ? bloc->GetData() : nullptr;
        // A refused block has not been added to the graph yet, so it is deleted here; deleting
        // null is harmless when creation itself failed.
        if (data == nullptr || bloc->GetDescriptor() == nullptr || bloc->GetType() != r->typeId) {
            delete bloc;
            ++refuses;
            continue;
        }
        bloc->SetNumero(r->numero);
        // Bounded by both the record and the block, so a record with more operands than the type
        // has pins loses the surplus.
        const int nbOperandes = std::min<int>(r->nbOperandes, data->nPinsAux);
        for (int i = 0; i < nbOperandes; ++i) {
            SFctPinAuxRec* rec = bloc->GetPinAux(i);
            const auto* lien = static_cast<const SLienOperande*>(r->operandes[i].lien);
            if (rec != nullptr && lien != nullptr) {
                rec->nValeurEdit = lien->valeur;
                sources[lien] = {bloc, i};
            }
        }
        // Types whose parameter count is their own (display, time switch,
        // clock, rung grid) take the record's; the others keep their type's.
        const int nbParams = std::min<int>(r->nbParams, FCT_NB_PARAMS);
        for (int i = 0; i < nbParams; ++i) {
            SFctParam& p = data->params.Slot(static_cast<size_t>(i));
            if (!p.pValeur) {
                p.pValeur = std::make_unique<SFctValeur>();
                p.pValeur->mot[2] = FCT_ETAT_INITIAL;
            }
            // Type 0 counts as not set: only then is the record's data type taken.
            if (p.nType == 0) {
                p.nType = r->params[i].typeDonnee;
            }
            const auto* lien = static_cast<const SLienParam*>(r->params[i].lien);
            // A parameter without a link gets 0, which also replaces any value the new block
            // started with.
            p.pValeur->mot[0] = lien != nullptr ? lien->valeur : 0;
        }
        data->nMots = static_cast<uint16_t>(nbParams);
        bloc->UpdateNbMots();
        for (int i = 0; i < std::min<int>(r->nbSorties, data->nSorties); ++i) {
            if (r->sorties[i].lien != nullptr) {
                sources[r->sorties[i].lien] = {bloc, i};
            }
        }
        AddBloc(bloc, 0);
        // A ladder element belongs to the group of its family.
        if (IsTypeLadder(r->typeId) && r->typeId != kTypeDispatcher) {
            // The value is bits 8 to 14 of the number: 0x8305 gives 0x83, then 3. Groups are
            // matched by type alone, so the first element of a type decides it.
            FindOrAddGroupe(r->typeId, (r->numero >> 8) & 0x7F);
        }
        crees.push_back({bloc, r});
    }
    // Runs once all blocks exist, because an input may be fed by a block that comes later in the
    // model.
    for (const SCree& c : crees) {
        for (int j = 0; j < std::min<int>(c.record->nbEntrees, c.bloc->GetData()->nEntrees); ++j) {
            const auto* lien = static_cast<const SLienEntree*>(c.record->entrees[j].lien);
            SFctConnexion* entree = c.bloc->GetEntree(j);
            if (lien == nullptr || entree == nullptr) {
                continue;
            }
            if (lien->sortie != nullptr) {
                const auto it = sources.find(lien->sortie);
                // The input is pointed at its source only after the source has accepted the link,
                // which keeps both ends in step. A source whose block was refused is not in the
                // map, and the input stays unconnected.
                if (it != sources.end() && it->second.bloc->AddLienSortie(it->second.index, entree) != nullptr) {
                    c.bloc->SetLienEntree(j, it->second.bloc->GetSortie(it->second.index));
                }
            } else if (lien->operande != nullptr) {
                const auto it = sources.find(lien->operande);
                if (it != sources.end() && it->second.bloc->AddLienPinAux(it->second.index, entree) != nullptr) {
                    c.bloc->SetLienEntreeAux(j, it->second.bloc->GetPinAux(it->second.index));
                }
            }
        }
    }
    return refuses;
}

// Call it after the blocks are created: the vertical links are repaired in the grid block, and
// without that block only the header is copied.
void CFctGraphe::RestoreEntete(const SEnteteProgramme& entete)
{
    if (!m_pEntete) {
        m_pEntete = std::make_unique<SFctEntete>();
    }
    std::memcpy(m_pEntete->octets.data(), &entete, FCT_TAILLE_ENTETE_STOCKEE);
    // A vertical link is recorded in both cells it joins; one half alone is
    // not a link and would mislead the rung evaluation.
    CFctBase* grille = FindLdDispatcher();
    if (grille == nullptr) {
        return;
    }
    const int lignes = static_cast<int>(grille->GetParamMot(0) & 0xFF);
    // Cells start at word 2, six to a row: row 1, column 3 is word 11.
    auto mot = [](int r, int c) { return 6 * r + c + 2; };
    for (int c = 0; c < kLdColonnes; ++c) {
        for (int r = 0; r < lignes; ++r) {
            const uint32_t cellule = grille->GetParamMot(mot(r, c));
            uint32_t repare = cellule;
            // The test on the last row comes first, so no word below the grid is read.
            if ((cellule & kLienBas) != 0 && (r + 1 >= lignes || (grille->GetParamMot(mot(r + 1, c)) & kLienHaut) == 0)) {
                repare &= ~kLienBas;
            }
            // One pass is enough: a half is cleared only when its partner is absent, so a repair
            // never leaves a new half behind.
            if ((cellule & kLienHaut) != 0 && (r == 0 || (grille->GetParamMot(mot(r - 1, c)) & kLienBas) == 0)) {
                repare &= ~kLienHaut;
            }
            if (repare != cellule) {
                grille->SetParamMot(mot(r, c), repare);
            }
        }
    }
}

// Only computes positions and moves nothing. Table entries with no graphic block are left out.
std::vector<SFctPlacement> CFctGraphe::ArrangeBlocs(const CFctModeleCompil& compile, int largeur, int hauteur,
                                                    int pasGrille) const
{
    // Columns by descending rank; within a column, the block table's order.
    std::map<uint32_t, std::vector<CFctBase*>, std::greater<>> colonnes;
    const SFctData* const* table = GetTableEntete();
    // The table is read up to its first null entry.
    for (int i = 0; table != nullptr && i < FCT_NB_TABLE_BLOCS && table[i] != nullptr; ++i) {
        CFctBase* bloc = FindBlocGraphique(table[i]);
        if (bloc != nullptr && bloc->GetType() != kTypeDispatcher) {
            colonnes[compile.GetRang(table[i])].push_back(bloc);
        }
    }
    constexpr int kMinimum = 12;
    int dx = 144;
    int dy = std::max(2 * pasGrille, kMinimum);
    size_t lignes = 0;
    for (const auto& [rang, blocs] : colonnes) {
        lignes = std::max(lignes, blocs.size());
    }
    const int cx = std::max(largeur, 490);
    // Both steps halve together, even if only one direction overflows, and neither goes below 12.
    // With five columns, a width of 490 and a grid step of 10, 5 * 144 = 720 is too wide; dx
    // becomes 72 and dy goes from 20 to 12, and 360 fits. At the minimum the loop stops even if
    // the blocks still overflow.
    while ((dx > kMinimum || dy > kMinimum) &&
           (static_cast<int64_t>(colonnes.size()) * dx > cx ||
            (hauteur > 0 && static_cast<int64_t>(lignes) * dy > hauteur))) {
        dx = std::max(dx / 2, kMinimum);
        dy = std::max(dy / 2, kMinimum);
    }
    std::vector<SFctPlacement> placements;
    // Half a step of margin: with dx at 144 the columns stand at 72, 216, 360.
    int x = dx / 2;
    for (const auto& [rang, blocs] : colonnes) {
        int y = dy / 2;
        for (CFctBase* bloc : blocs) {
            placements.push_back({bloc, x, y});
            y += dy;
        }
        x += dx;
    }
    return placements;
}
