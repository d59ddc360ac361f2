// The graph's look-ups and walks over its blocks, its groups, the bit-move
// map and the module limits.
#include "blocks/FctGraphe.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "blocks/FctPasseGraphiques.h"
#include "core/BaseAbonne.h"

namespace {

// The block type that holds the rung grid, sought by FindLdDispatcher.
constexpr uint16_t kTypeDispatcher = 159;
// The type whose parameter words 1 and 2 refer to names, as read by CollectNomsCompare.
constexpr uint16_t kTypeLdCompare = 151;

std::string Upper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed: toupper is undefined for a negative char, which
        // accented bytes can be. The conversion goes byte by byte.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------- look-ups

CFctInfo* CFctGraphe::FindInfo(uint16_t type) const
{
    // GetNext moves pos forward itself, hence the loop without a step. Objects of another class
    // are passed over, and the first match wins.
    for (POSITION pos = m_Infos.GetHeadPosition(); pos != nullptr;) {
        auto* info = dynamic_cast<CFctInfo*>(CBaseGestObjet::GetNext(pos));
        if (info != nullptr && info->m_nType == type) {
            return info;
        }
    }
    return nullptr;
}

CFctBase* CFctGraphe::GetBloc(uint16_t numero) const
{
    CFctBase* found = nullptr;
    ForEach([&](CFctBase* bloc) {
        // ForEach offers no early exit here, so the null test is what keeps the first block when
        // two share a number.
        if (found == nullptr && bloc->GetNumero() == numero) {
            found = bloc;
        }
    });
    return found;
}

// Goes from a block's data to its block through the id cell. Returns null if the data has no cell,
// if no object has that id, or if the object is not a function block.
CFctBase* CFctGraphe::FindBlocGraphique(const SFctData* data) const
{
    if (data == nullptr || !data->pIdCell) {
        return nullptr;
    }
    CBaseObjet* objet = FindObjet(*data->pIdCell);
    if (objet == nullptr || objet->GetKind() != OBJ_FONCTION) {
        return nullptr;
    }
    return dynamic_cast<CFctBase*>(objet);
}

// Asks the header's block table, not the list of blocks that GetBloc walks. The table is taken as
// packed: the search ends at the first null entry.
bool CFctGraphe::IsNumeroUtilise(uint16_t numero) const
{
    if (!m_pEntete) {
        return false;
    }
    for (const SFctData* data : m_pEntete->tableBlocs) {
        if (data == nullptr) {
            break;
        }
        if (data->nNumero == numero) {
            return true;
        }
    }
    return false;
}

CFctBase* CFctGraphe::FindLdDispatcher() const
{
    // The rung grid is looked up for every cell drawn or checked; it is made
    // before the elements, so the search ends near the head of the list.
    for (POSITION pos = m_Blocs.GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && bloc->GetType() == kTypeDispatcher) {
            return bloc;
        }
    }
    return nullptr;
}

// Searches m_BlocsExt, a list apart from m_Blocs. The index is compared with the low byte of
// parameter word 0, so the upper bits of that word play no part.
CFctBase* CFctGraphe::FindMetierExt(uint16_t type, uint8_t index) const
{
    for (POSITION pos = m_BlocsExt.GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && bloc->GetType() == type && (bloc->GetParamMot(0) & 0xFF) == index) {
            return bloc;
        }
    }
    return nullptr;
}

void CFctGraphe::ForEachBlocType(IFctVisiteur* visiteur, uint16_t type)
{
    if (visiteur == nullptr) {
        return;
    }
    // The blocks are gathered before the first visit, so a visitor that changes the block list
    // does not disturb the walk. The pointers are kept bare: a visitor must not delete a block
    // that is still to be visited.
    std::vector<CFctBase*> blocs;
    ForEach([&](CFctBase* bloc) {
        if (bloc->GetType() == type) {
            blocs.push_back(bloc);
        }
    });
    for (CFctBase* bloc : blocs) {
        visiteur->Visit(bloc);
    }
}

// Type 0 stands for every ladder type. A ladder block counts only if at least one grid cell
// subscribes to it, so elements that are not displayed are left out. The visits work on a gathered
// list, as in ForEachBlocType.
void CFctGraphe::ForEachElementLd(IFctVisiteur* visiteur, uint16_t type)
{
    std::vector<CFctBase*> blocs;
    ForEach([&](CFctBase* bloc) {
        if (bloc->IsLadder() && (type == 0 || bloc->GetType() == type) &&
            CountAbonnes(bloc, OBJ_GFX_LD_CELLULE) > 0) {
            blocs.push_back(bloc);
        }
    });
    for (CFctBase* bloc : blocs) {
        if (visiteur != nullptr) {
            visiteur->Visit(bloc);
        }
    }
}

bool CFctGraphe::FindElementLd(uint16_t type)
{
    // A visitor that only counts; the search therefore goes through all matching elements before
    // it answers.
    struct SCompte : IFctVisiteur {
        int n = 0;
        void Visit(CFctBase*) override { ++n; }
    } compte;
    ForEachElementLd(&compte, type);
    return compte.n > 0;
}

void CFctGraphe::ApplyValeursLive()
{
    ForEach([](CFctBase* bloc) { bloc->ValideValeursLive(); });
}

void CFctGraphe::ResetValeursLive()
{
    ForEach([](CFctBase* bloc) { bloc->ResetValeursLive(); });
}

bool CFctGraphe::HasValeursLive() const
{
    // A block's settings and its operands (a timer's delays, a counter's
    // preset) are both values the user may change during a run: either one
    // changed is a change the user is asked to keep.
    bool found = false;
    // Once found is true the short circuit spares the remaining blocks the question, though the
    // walk itself goes on.
    ForEach([&](CFctBase* bloc) { found = found || bloc->IsValeursLiveModifiees(); });
    return found;
}

void CFctGraphe::RefreshBlocs()
{
    // Must stay a named local: it then lives until the walk is over, whereas an unnamed temporary
    // would be destroyed before the first notification.
    const CFctPasseGraphiques passe;
    ForEach([](CFctBase* bloc) { bloc->NotifyGraphiques(3, 1); });
}

void CFctGraphe::ClearSortiesLive()
{
    ForEach([](CFctBase* bloc) { bloc->ResetSorties(); });
}

// Hands f a reference to the state of each output, operand and input pin that has a record, so f
// can change it in place. Without a header table nothing is called.
void CFctGraphe::ForEachEtatPin(const std::function<void(uint32_t&)>& f)
{
    SFctData** table = GetTableEntete();
    if (table == nullptr) {
        return;
    }
    for (size_t b = 0; b < FCT_NB_TABLE_BLOCS; ++b) {
        SFctData* data = table[b];
        // Unlike IsNumeroUtilise, this walk skips a null entry and carries on to the end of the
        // table.
        if (data == nullptr) {
            continue;
        }
        // Bounded by the declared count and by the container's real size, so a count larger than
        // the storage cannot lead past its end.
        for (size_t i = 0; i < data->nSorties && i < data->sorties.size(); ++i) {
            if (data->sorties[i].pRec) {
                f(data->sorties[i].pRec->nEtat);
            }
        }
        for (size_t i = 0; i < data->nPinsAux && i < data->pinsAux.size(); ++i) {
            if (data->pinsAux[i].pRec) {
                f(data->pinsAux[i].pRec->nEtat);
            }
        }
        // A ladder coil's input holds its own forcing.
        for (size_t i = 0; i < data->nEntrees && i < data->entrees.size(); ++i) {
            if (data->entrees[i].pRec) {
                f(data->entrees[i].pRec->nEtat);
            }
        }
    }
}

void CFctGraphe::OublierForcages()
{
    // The target's forcing session closed with the run: no pin stays held.
    ForEachEtatPin([](uint32_t& etat) {
        // Only forced states return to the initial one; the other pins keep their present state.
        if (FctEtatForce(etat)) {
            etat = FCT_ETAT_INITIAL;
        }
    });
}

// Appends to the list without clearing it, so several types can be collected in a row. Of the
// blocks of the given type, only outputs of type S16 are taken.
void CFctGraphe::CollectSortiesType(std::vector<SFctPinRef>& liste, uint16_t type)
{
    ForEach([&](CFctBase* bloc) {
        if (bloc->GetType() != type) {
            return;
        }
        const SFctData* data = bloc->GetData();
        const int n = data ? data->nSorties : 0;
        for (int i = 0; i < n; ++i) {
            if (bloc->GetSortieType(i) == TYPE_DONNEE_S16) {
                liste.push_back({bloc, i, FCT_GROUPE_SORTIE});
            }
        }
    });
}

void CFctGraphe::CollectSortiesType5(std::vector<SFctPinRef>& liste)
{
    ForEach([&](CFctBase* bloc) { bloc->CollectPinsType5(liste); });
}

void CFctGraphe::IndexBlocs(std::map<uint16_t, CFctBase*>& map) const
{
    // If two blocks share a number the last one visited stays in the map, whereas GetBloc returns
    // the first. Entries already in the map under other numbers remain.
    ForEach([&](CFctBase* bloc) { map[bloc->GetNumero()] = bloc; });
}

// Without casse both texts are put in capitals first, so "pompe" is found in "Pompe1"; with entier
// as well it is not, since the whole text must be equal. An empty search text matches any
// candidate unless entier is set.
bool CFctGraphe::TexteCorrespond(const std::string& candidat, const std::string& texte, bool casse, bool entier)
{
    const std::string s = casse ? candidat : Upper(candidat);
    const std::string wanted = casse ? texte : Upper(texte);
    return entier ? s == wanted : s.find(wanted) != std::string::npos;
}

void CFctGraphe::FindTexte(const std::string& texte, CBaseGestObjet& results, bool casse, bool entier, int kind)
{
    auto matches = [&](const std::string& s) { return TexteCorrespond(s, texte, casse, entier); };
    ForEach([&](CFctBase* bloc) {
        if (matches(bloc->GetNom(1)) || matches(bloc->GetCommentaire())) {
            // The results are the graphic objects subscribed to the block, not the block itself:
            // ladder cells when kind is 1, function graphics otherwise. A match that has no such
            // subscriber adds nothing.
            CollectAbonnes(bloc, &results, 1, kind == 1 ? OBJ_GFX_LD_CELLULE : OBJ_GFX_FONCTION);
        }
    });
}

// Finds the block that owns an input, comparing addresses rather than contents. The index in
// entree is written only on success, so the caller must test the returned block before using it.
CFctBase* CFctGraphe::FindEntreeSource(const SFctConnexion* e, int& entree) const
{
    CFctBase* found = nullptr;
    ForEach([&](CFctBase* bloc) {
        if (found != nullptr) {
            return;
        }
        for (int i = 0; i < bloc->GetNbEntrees(); ++i) {
            if (bloc->GetEntree(i) == e) {
                found = bloc;
                entree = i;
                return;
            }
        }
    });
    return found;
}

// ---------------------------------------------------------------- groups and maps

CFctGroupe* CFctGraphe::FindOrAddGroupe(uint16_t type, uint32_t valeur)
{
    // The type alone identifies a group. When one exists already, valeur is ignored and the group
    // keeps the letter it was made with.
    for (CFctGroupe* groupe : m_Groupes) {
        if (groupe->m_nType == type) {
            return groupe;
        }
    }
    auto* groupe = new CFctGroupe();
    groupe->m_nType = type;
    // The number is the size before insertion, so groups are numbered 0, 1, 2 in order of
    // creation. Removing a single group would let the next one take a number already in use;
    // ClearGroupes removes them all and numbering restarts at 0.
    groupe->m_nNumero = static_cast<uint16_t>(m_Groupes.size());
    groupe->m_nLettre = valeur;
    groupe->m_pGraphe = this;
    m_Groupes.push_back(groupe);
    return groupe;
}

CFctGroupe* CFctGraphe::FindGroupe(uint16_t numero) const
{
    for (CFctGroupe* groupe : m_Groupes) {
        if (groupe->m_nNumero == numero) {
            return groupe;
        }
    }
    return nullptr;
}

void CFctGraphe::ClearGroupes()
{
    // The graph owns its groups. Pointers obtained from FindGroupe or FindOrAddGroupe are dangling
    // after this.
    for (CFctGroupe* groupe : m_Groupes) {
        delete groupe;
    }
    m_Groupes.clear();
}

void CFctGraphe::ForEachBlocGroupe(uint16_t numero, IFctVisiteur* visiteur)
{
    // A group keeps no list of members: its blocks are all those of its type. An unknown number
    // results in no visit.
    if (CFctGroupe* groupe = FindGroupe(numero)) {
        ForEachBlocType(visiteur, groupe->m_nType);
    }
}

// Leaves out untouched when the key is unknown; a stored 0 is thus told apart from a missing entry
// by the return value.
bool CFctGraphe::GetDeplacementBit1(uint16_t key, uint32_t& out) const
{
    const auto it = m_DeplacementsBit.find(key);
    if (it == m_DeplacementsBit.end()) {
        return false;
    }
    out = it->second.nPremier;
    return true;
}

bool CFctGraphe::GetDeplacementBit2(uint16_t key, uint32_t& out) const
{
    const auto it = m_DeplacementsBit.find(key);
    if (it == m_DeplacementsBit.end()) {
        return false;
    }
    out = it->second.nSecond;
    return true;
}

void CFctGraphe::SetDeplacementBit(uint16_t key, uint32_t first, uint32_t second)
{
    // The index operator creates the entry if the key is new; otherwise both values are
    // overwritten.
    CFctDeplacementBitInfo& info = m_DeplacementsBit[key];
    info.nPremier = first;
    info.nSecond = second;
}

void CFctGraphe::CopyDeplacementsBit(CFctGraphe* target) const
{
    if (target == nullptr) {
        return;
    }
    // This merges rather than replaces: keys known only to the target stay, shared keys take this
    // graph's values.
    for (const auto& [key, info] : m_DeplacementsBit) {
        target->SetDeplacementBit(key, info.nPremier, info.nSecond);
    }
}

// The order of the steps matters. The visitor is shown the offending types while the old counts
// still stand, then the records are reset, the new limits installed, and the blocks counted again.
void CFctGraphe::UpdateInfos(const std::vector<SFctLimite>& limites, IFctVisiteur* visiteur)
{
    for (const SFctLimite& limite : limites) {
        const CFctInfo* info = FindInfo(limite.nType);
        if (info == nullptr || info->m_nCount == 0) {
            continue;
        }
        // A limit is broken only above the maximum: with a maximum of 4, four blocks pass and five
        // do not. The visitor then receives all five blocks, not just the surplus one.
        if (limite.nMode == FCT_INFO_INTERDIT ||
            (limite.nMode == FCT_INFO_LIMITE && info->m_nCount > limite.nMaximum)) {
            ForEachBlocType(visiteur, limite.nType);
        }
    }
    // Covers types absent from the new limits too, so that they do not keep their former record.
    for (POSITION pos = m_Infos.GetHeadPosition(); pos != nullptr;) {
        if (auto* info = dynamic_cast<CFctInfo*>(CBaseGestObjet::GetNext(pos))) {
            info->Reset();
        }
    }
    for (const SFctLimite& limite : limites) {
        // A limit for a type without a record is ignored. If a type appears twice in the list, its
        // last entry holds.
        if (CFctInfo* info = FindInfo(limite.nType)) {
            info->m_nMode = limite.nMode;
            info->m_nMaximum = limite.nMaximum;
            info->m_Proprietes = limite.proprietes;
        }
    }
    // The counts start again from the blocks the program holds: a count
    // left at 0 would let the next blocks of a limited type past the limit.
    ForEach([this](CFctBase* bloc) {
        if (CFctInfo* info = FindInfo(bloc->GetType())) {
            ++info->m_nCount;
        }
    });
}

void CFctGraphe::CollectNomsCompare(const std::vector<std::string>& noms, std::vector<std::string>& utilises)
{
    for (size_t k = 0; k < noms.size(); ++k) {
        bool used = false;
        ForEach([&](CFctBase* bloc) {
            if (bloc->GetType() == kTypeLdCompare &&
                (bloc->GetParamMot(1) == k + 2 || bloc->GetParamMot(2) == k + 2)) {
                used = true;
            }
        });
        // The list may already hold names from an earlier call; the search keeps a name from being
        // added twice.
        if (used && std::find(utilises.begin(), utilises.end(), noms[k]) == utilises.end()) {
            utilises.push_back(noms[k]);
        }
    }
}

// Offers the link to every output and operand pin of every block for removal, so the caller need
// not know which pin it starts from.
void CFctGraphe::RemoveLienPartout(SFctConnexion* lien)
{
    ForEach([&](CFctBase* bloc) {
        const SFctData* data = bloc->GetData();
        if (data == nullptr) {
            return;
        }
        for (int i = 0; i < data->nSorties; ++i) {
            bloc->RemoveLien(i, FCT_GROUPE_SORTIE, lien);
        }
        for (int i = 0; i < data->nPinsAux; ++i) {
            bloc->RemoveLien(i, FCT_GROUPE_AUX, lien);
        }
    });
}
