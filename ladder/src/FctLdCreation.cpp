// The ladder structure of a program made for a module's working mode: the
// rung grid, the element families with their numbered elements, and the
// grid's records with their base items.
#include "ladder/FctLdDispatcher.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "blocks/FctGraphe.h"
#include "core/DevModeFonc.h"

namespace {

constexpr uint16_t kTypeEntree = 161;
constexpr uint16_t kTypeTouche = 162;
constexpr uint16_t kTypeSortie = 166;
constexpr uint16_t kTypeToucheA = 169;
constexpr uint16_t kTypeToucheB = 170;
// Physical pins of extension elements: the group of the extension's pins.
constexpr int kGroupeExtension = 3;
constexpr int kGroupeTouches = 2;

uint32_t Propriete(const CDevRemarqBloc& bloc, uint32_t cle, uint32_t defaut)
{
    uint32_t valeur = 0;
    return bloc.GetPropVal(cle, &valeur) ? valeur : defaut;
}

// The element of that number from the reuse list, taken out of it.
CFctBase* Reprendre(std::vector<CFctBase*>* reutilises, uint16_t numero)
{
    if (reutilises == nullptr) {
        return nullptr;
    }
    const auto it = std::find_if(reutilises->begin(), reutilises->end(),
                                 [numero](CFctBase* b) { return b != nullptr && b->GetNumero() == numero; });
    if (it == reutilises->end()) {
        return nullptr;
    }
    CFctBase* bloc = *it;
    reutilises->erase(it);
    return bloc;
}

// The rows of the mode's rung grid; 0 when the mode has no grid.
uint32_t LignesGrille(const CDevModeFonc& mode)
{
    const CDevRemarqBloc* defGrille = mode.FindRemarqBloc(LD_TYPE_DISPATCHER);
    const uint32_t lignes = defGrille != nullptr ? Propriete(*defGrille, PROP_MAXLIGNELD, 0) : 0;
    return defGrille == nullptr || defGrille->m_nRegle != REGLE_LIMITE ? 0 : lignes;
}

// One element family of a mode: its rule, its letter, how many elements from
// which number, and a block of its class that knows the family's record.
struct SFamilleLd {
    const CDevRemarqBloc* regle;
    uint16_t type;
    uint32_t lettre;
    int nombre;
    int premier;
    bool extension;
    std::unique_ptr<CFctBase> modele;
};

// The element families a mode allows, in the mode's order.
std::vector<SFamilleLd> FamillesLd(const CDevModeFonc& mode)
{
    std::vector<SFamilleLd> familles;
    const CDevModeFonc::Liste& liste = mode.GetRemarques();
    auto pos = liste.begin();
    while (const CDevRemarqBloc* famille = GetNextRemarqBloc(liste, pos)) {
        const uint16_t type = famille->m_nTypeId;
        uint32_t lettre = 0;
        if (famille->m_nRegle != REGLE_LIMITE || type == LD_TYPE_DISPATCHER ||
            !famille->GetPropVal(PROP_LETTRE, &lettre) || !CFctGraphe::IsTypeLadder(type)) {
            continue;
        }
        std::unique_ptr<CFctBase> modele(CFctGraphe::CreateBloc(type));
        if (dynamic_cast<const IFctFamilleLd*>(modele.get()) == nullptr) {
            continue;
        }
        familles.push_back({famille, type, lettre, std::min<int>(famille->m_nLimite, 255),
                            static_cast<int>(Propriete(*famille, PROP_DEBUT_NUMERO, 0)),
                            Propriete(*famille, PROP_EXTENSION, 0) != 0, std::move(modele)});
    }
    return familles;
}

} // namespace

void RenumeroteElementsLd(CFctGraphe& graphe, const CDevModeFonc& mode)
{
    std::map<uint16_t, std::set<uint32_t>> lettres; // by type
    std::set<uint32_t> toutes;
    for (const SFamilleLd& famille : FamillesLd(mode)) {
        lettres[famille.type].insert(famille.lettre);
        toutes.insert(famille.lettre);
    }
    std::vector<CFctBase*> elements;
    for (POSITION pos = graphe.GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && bloc->IsLadder() && bloc->GetType() != LD_TYPE_DISPATCHER) {
            elements.push_back(bloc);
        }
    }
    std::map<uint32_t, uint32_t> renommees; // old letter -> the mode's
    for (CFctBase* bloc : elements) {
        const uint16_t numero = bloc->GetNumero();
        const uint32_t lettre = (numero >> 8) & 0x7F;
        const auto famille = lettres.find(bloc->GetType());
        if (famille == lettres.end() || famille->second.size() != 1 || toutes.count(lettre) != 0) {
            continue;
        }
        const uint32_t nouvelle = *famille->second.begin();
        const uint16_t nouveau = CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(nouvelle),
                                                            static_cast<uint8_t>(numero & 0xFF));
        if (graphe.GetBloc(nouveau) != nullptr) {
            continue;
        }
        bloc->SetNumero(nouveau);
        renommees[lettre] = nouvelle;
    }
    if (auto* grille = dynamic_cast<CFctLdDispatcher*>(graphe.FindLdDispatcher())) {
        for (const auto& [ancienne, nouvelle] : renommees) {
            grille->RenommeFamille(ancienne, nouvelle);
        }
    }
}

std::optional<std::set<uint16_t>> NumerosElementsLd(const CDevModeFonc& mode)
{
    if (LignesGrille(mode) == 0) {
        return std::nullopt;
    }
    std::set<uint16_t> numeros;
    for (const SFamilleLd& f : FamillesLd(mode)) {
        for (int k = 0; k < f.nombre && f.premier + k < 256; ++k) {
            numeros.insert(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(f.lettre), static_cast<uint8_t>(f.premier + k)));
        }
    }
    return numeros;
}

void CreateGroupesLd(CFctGraphe& graphe, const CDevModeFonc& mode)
{
    for (const SFamilleLd& famille : FamillesLd(mode)) {
        graphe.FindOrAddGroupe(famille.type, famille.lettre);
    }
}

CFctLdDispatcher* CreateElementsLd(CFctGraphe& graphe, const CDevModeFonc& mode, IFctDocument* document,
                                   std::vector<CFctBase*>* reutilises)
{
    const uint32_t lignes = LignesGrille(mode);
    if (lignes == 0) {
        return nullptr;
    }
    auto* ancienne = dynamic_cast<CFctLdDispatcher*>(graphe.FindLdDispatcher());
    auto* grille = dynamic_cast<CFctLdDispatcher*>(graphe.NewBloc(LD_TYPE_DISPATCHER, document));
    if (grille == nullptr) {
        return nullptr;
    }
    grille->InitGrille(static_cast<int>(std::min<uint32_t>(lignes, 255)));

    // Physical pins are numbered on through every family of a type.
    std::map<uint16_t, int> compteurs;
    for (const SFamilleLd& famille : FamillesLd(mode)) {
        const uint16_t type = famille.type;
        const uint32_t lettre = famille.lettre;
        const auto* gabarit = dynamic_cast<const IFctFamilleLd*>(famille.modele.get());
        const int nombre = famille.nombre;
        const int premier = famille.premier;
        const bool extension = famille.extension;
        for (int k = 0; k < nombre && premier + k < 256; ++k) {
            const uint16_t numero = CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(lettre),
                                                               static_cast<uint8_t>(premier + k));
            CFctBase* bloc = Reprendre(reutilises, numero);
            if (bloc != nullptr) {
                graphe.AddBloc(bloc, 0);
            } else {
                bloc = graphe.NewBloc(type, document);
                if (bloc == nullptr) {
                    continue;
                }
                bloc->SetNumero(numero);
            }
            if (type == kTypeEntree || type == kTypeSortie) {
                if (extension) {
                    bloc->SetSortiePhysique(k + 1, kGroupeExtension);
                } else {
                    bloc->SetSortiePhysique(++compteurs[type], 0);
                }
            } else if (type == kTypeToucheA || type == kTypeToucheB) {
                bloc->SetSortiePhysique(k + 1, kGroupeTouches);
            } else if (type == kTypeTouche) {
                bloc->SetParamMot(0, k < 4 ? 32u >> k : 4u);
            }
        }
        SEnregistrementLd e = gabarit->GetFamilleLd();
        // The grid finds an element by the letter of its number: a module
        // that names a family with another letter than its class gives the
        // record that letter (and its lower case for the second key).
        if (e.nCle1 != lettre) {
            e.nCle2 = e.nCle2 != 0 ? static_cast<uint32_t>(std::tolower(static_cast<int>(lettre))) : 0;
            e.nCle1 = lettre;
        }
        e.nNombre = static_cast<uint8_t>(nombre);
        e.nPremier = static_cast<uint8_t>(CFctGraphe::GetCaractereNumero(premier));
        e.nBase = 0;
        grille->AddEnregistrement(e);
    }
    CreateGroupesLd(graphe, mode);
    grille->LibereParamsInutiles();

    // Items of the families, densely from 2 in record order (the new grid's
    // records alone: an older grid may still be in the table).
    std::array<SFctData*, FCT_NB_TABLE_BLOCS> seule{};
    seule[0] = grille->GetData();
    SExportGrilleLd table;
    if (ExportGrilleLd(seule.data(), table) == 0) {
        uint16_t o = grille->GetPremierEnregistrement();
        for (int k = 0; k < table.nCount && o != 0; ++k) {
            const uint16_t ici = o;
            SEnregistrementLd e;
            grille->GetNextEnregistrement(o, e);
            e.nBase = CalcIndexBaseLd(table, static_cast<uint16_t>(((e.nCle1 + 0x80) & 0xFF) << 8 |
                                                                     LdPositionNumero(e.nPremier)));
            grille->WriteEnregistrement(ici, e);
        }
    }
    if (ancienne != nullptr) {
        grille->CopieGrille(*ancienne);
        graphe.RemoveObjet(ancienne);
        delete ancienne;
    }
    return grille;
}
