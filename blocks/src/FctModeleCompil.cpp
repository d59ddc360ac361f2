#include "blocks/FctModeleCompil.h"

#include <algorithm>
#include <cstring>

#include "blocks/FctGraphe.h"

namespace {

template <typename T>
T* Nouveau(std::deque<T>& liste)
{
    return &liste.emplace_back();
}

constexpr uint16_t kTypeGrille = 159;
constexpr uint16_t kTypeTimeSw = 29;
// Time-program modifiers: business types that work on the program of the
// time switch feeding them.
bool EstModifTimeProg(uint16_t type)
{
    return type >= 350 && type <= 359;
}

bool AEntreeLogique(const SFctData& data)
{
    for (int i = 0; i < data.nEntrees && i < COMPIL_NB_ENTREES; ++i) {
        const uint32_t type = data.entrees[static_cast<size_t>(i)].nType;
        if (type == TYPE_DONNEE_LOGIQUE || type == TYPE_DONNEE_JETON) {
            return true;
        }
    }
    return false;
}

// The order of the function list. A ladder program runs its list in slot
// order: the rung grid reads the contacts' cells and writes the coils'
// cells, so the elements that only feed contacts (inputs, keys, clocks,
// comparators) run before it and those driven by coils after it; in table
// order a grid made before its inputs would see them one cycle late. An FBD
// program keeps the table's order (the compiler ranks it by its links).
std::vector<const SFctData*> OrdreGeneration(const SFctEntete& entete)
{
    std::vector<const SFctData*> table;
    for (const SFctData* data : entete.tableBlocs) {
        if (data != nullptr) {
            table.push_back(data);
        }
    }
    const auto grille = std::find_if(table.begin(), table.end(),
                                     [](const SFctData* d) { return d->nType == kTypeGrille; });
    if (grille == table.end()) {
        return table;
    }
    std::vector<const SFctData*> ordre;
    for (const SFctData* d : table) {
        if (d->nType != kTypeGrille && !AEntreeLogique(*d)) {
            ordre.push_back(d);
        }
    }
    ordre.push_back(*grille);
    for (const SFctData* d : table) {
        if (d != *grille && (d->nType == kTypeGrille || AEntreeLogique(*d))) {
            ordre.push_back(d);
        }
    }
    return ordre;
}

} // namespace

CFctModeleCompil::CFctModeleCompil() : m_pModele(std::make_unique<SModeleProgramme>()) {}

char* CFctModeleCompil::Label(const char* texte)
{
    auto& label = m_Labels.emplace_back();
    label.fill(0);
    if (texte != nullptr) {
        // Labels are 48-byte texts: a longer name is cut, always ended.
        std::strncpy(label.data(), texte, label.size() - 1);
    }
    return label.data();
}

// Clears the used part of a record; the rest of a record is always clear.
static void Nettoyer(SFctCompil& c)
{
    std::fill_n(c.entrees, c.nbEntrees, SEntreeCompil{});
    std::fill_n(c.sorties, c.nbSorties, SEntreeCompil{});
    std::fill_n(c.operandes, c.nbOperandes, SEntreeCompil{});
    std::fill_n(c.params, c.nbParams, SEntreeCompil{});
    c.numero = 0;
    c.typeId = 0;
    c.nbEntrees = c.nbSorties = c.nbOperandes = c.reserve7 = 0;
    c.nbParams = c.reserve10 = 0;
    std::fill_n(c.idVarInternes, COMPIL_NB_VAR_INTERNES, uint16_t{0});
    c.codeGenA = c.codeGenB = 0;
    c.rang = 0;
    c.blocSortie = c.valide = c.visite = c.erreur = 0;
    c.reserve3612 = 0;
}

SFctCompil* CFctModeleCompil::Remplir(const SFctData& data, const CFctBase* bloc)
{
    std::unique_ptr<SFctCompil> compil;
    if (!m_Reserve.empty()) {
        compil = std::move(m_Reserve.back());
        m_Reserve.pop_back();
    } else {
        compil = std::make_unique<SFctCompil>();
    }
    SFctCompil& c = *compil;
    c.numero = data.nNumero;
    c.typeId = data.nType;
    c.nbEntrees = std::min<uint8_t>(data.nEntrees, COMPIL_NB_ENTREES);
    c.nbSorties = std::min<uint8_t>(data.nSorties, COMPIL_NB_SORTIES);
    c.nbOperandes = std::min<uint8_t>(data.nPinsAux, COMPIL_NB_OPERANDES);
    c.nbParams = std::min<uint16_t>(data.nMots, COMPIL_NB_PARAMS);
    c.codeGenA = data.nVersionA;
    c.codeGenB = data.nVersionB;
    const SDefFonction* def = bloc != nullptr ? bloc->GetDescriptor() : nullptr;
    c.blocSortie = def != nullptr ? def->blocSortie : 0;

    for (int i = 0; i < c.nbEntrees; ++i) {
        const SFctEntree& e = data.entrees[static_cast<size_t>(i)];
        SEntreeCompil& x = c.entrees[i];
        x.label = Label(e.nom ? e.nom->c_str() : nullptr);
        x.typeDonnee = e.nType;
        x.lien = Nouveau(m_LiensEntrees);
    }
    for (int i = 0; i < c.nbSorties; ++i) {
        const SFctSortie& s = data.sorties[static_cast<size_t>(i)];
        SEntreeCompil& x = c.sorties[i];
        x.label = Label(s.nom ? s.nom->c_str() : nullptr);
        x.typeDonnee = s.nType;
        SLienSortie* lien = Nouveau(m_LiensSorties);
        x.lien = lien;
        if (s.pRec) {
            m_Sources[s.pRec.get()] = lien;
        }
    }
    for (int i = 0; i < c.nbOperandes; ++i) {
        const SFctPinAux& p = data.pinsAux[static_cast<size_t>(i)];
        SEntreeCompil& x = c.operandes[i];
        x.label = Label(p.nom ? p.nom->c_str() : nullptr);
        x.typeDonnee = p.nType;
        x.octet = p.nAttr;
        SLienOperande* lien = Nouveau(m_LiensOperandes);
        lien->valeur = p.pRec ? p.pRec->nValeurEdit : 0;
        x.lien = lien;
        if (p.pRec) {
            m_Sources[p.pRec.get()] = lien;
        }
    }
    for (int i = 0; i < c.nbParams; ++i) {
        const SFctParam& p = data.params[static_cast<size_t>(i)];
        SEntreeCompil& x = c.params[i];
        x.label = Label(p.pCle);
        x.typeDonnee = p.nType;
        x.octet = p.nAttr;
        SLienParam* lien = Nouveau(m_LiensParams);
        // The program carries the edition values; live changes are sent apart.
        lien->valeur = p.pValeur ? p.pValeur->mot[0] : 0;
        x.lien = lien;
    }
    SFctCompil* resultat = compil.get();
    m_Blocs.push_back({const_cast<SFctData*>(&data), std::move(compil)});
    return resultat;
}

void CFctModeleCompil::Relier()
{
    for (SBloc& b : m_Blocs) {
        for (int i = 0; i < b.compil->nbEntrees; ++i) {
            const SFctConnexion* connexion = b.data->entrees[static_cast<size_t>(i)].pRec.get();
            if (connexion == nullptr) {
                continue;
            }
            auto* entree = static_cast<SLienEntree*>(b.compil->entrees[i].lien);
            // A source outside the model (a block not in the table) is no link.
            if (connexion->pSource != nullptr) {
                const auto it = m_Sources.find(connexion->pSource);
                if (it != m_Sources.end()) {
                    auto* sortie = static_cast<SLienSortie*>(it->second);
                    if (sortie->nbLiens < COMPIL_NB_LIENS_MAX) {
                        entree->sortie = sortie;
                        sortie->liens[sortie->nbLiens++] = entree;
                    }
                }
            } else if (connexion->pSourceAux != nullptr) {
                const auto it = m_Sources.find(connexion->pSourceAux);
                if (it != m_Sources.end()) {
                    auto* operande = static_cast<SLienOperande*>(it->second);
                    if (operande->nbLiens < COMPIL_NB_LIENS_MAX) {
                        entree->operande = operande;
                        operande->liens[operande->nbLiens++] = entree;
                    }
                }
            }
        }
    }
}

void CFctModeleCompil::RelierModifTimeProg()
{
    // The output records of the time switches, by link record.
    std::unordered_map<const void*, SFctCompil*> timeSw;
    for (SBloc& b : m_Blocs) {
        if (b.compil->typeId == kTypeTimeSw) {
            for (int i = 0; i < b.compil->nbSorties; ++i) {
                timeSw[b.compil->sorties[i].lien] = b.compil.get();
            }
        }
    }
    for (SBloc& b : m_Blocs) {
        SFctCompil& modif = *b.compil;
        if (!EstModifTimeProg(modif.typeId) || modif.nbEntrees == 0) {
            continue;
        }
        auto* entree = static_cast<SLienEntree*>(modif.entrees[0].lien);
        const auto it = entree->sortie != nullptr ? timeSw.find(entree->sortie) : timeSw.end();
        if (it == timeSw.end() || it->second->sorties[0].lien != entree->sortie) {
            continue; // not fed by a time switch: the compiler refuses it (52)
        }
        // The modifier takes the time switch's program, not its output: it
        // is fed by the switch's second output entry, of its own data type,
        // which the switch's record gets for it. The switch's output keeps
        // its other links.
        SFctCompil& source = *it->second;
        SEntreeCompil& programme = source.sorties[1];
        if (programme.lien == nullptr) {
            programme.label = Label(nullptr);
            programme.typeDonnee = modif.entrees[0].typeDonnee;
            programme.lien = Nouveau(m_LiensSorties);
            source.nbSorties = std::max<uint8_t>(source.nbSorties, 2);
        }
        auto* sortie = static_cast<SLienSortie*>(entree->sortie);
        auto* fin = sortie->liens + sortie->nbLiens;
        fin = std::remove(sortie->liens, fin, entree);
        sortie->nbLiens = static_cast<decltype(sortie->nbLiens)>(fin - sortie->liens);
        auto* seconde = static_cast<SLienSortie*>(programme.lien);
        if (programme.typeDonnee != modif.entrees[0].typeDonnee || seconde->nbLiens >= COMPIL_NB_LIENS_MAX) {
            entree->sortie = nullptr; // left unfed: the compiler refuses it (52)
            continue;
        }
        entree->sortie = seconde;
        seconde->liens[seconde->nbLiens++] = entree;
    }
}

void CFctModeleCompil::Build(const CFctGraphe& graphe)
{
    *m_pModele = SModeleProgramme{};
    for (SBloc& b : m_Blocs) {
        Nettoyer(*b.compil);
        m_Reserve.push_back(std::move(b.compil));
    }
    m_Blocs.clear();
    m_Labels.clear();
    m_LiensEntrees.clear();
    m_LiensSorties.clear();
    m_LiensOperandes.clear();
    m_LiensParams.clear();
    m_Sources.clear();
    const SFctEntete* entete = graphe.GetEntete();
    if (entete == nullptr) {
        return;
    }
    static_assert(sizeof(SEnteteProgramme) == sizeof(entete->octets));
    std::memcpy(&m_pModele->entete, entete->octets.data(), sizeof(SEnteteProgramme));
    // The blocks' records by data record, to find the block's definition.
    std::unordered_map<const SFctData*, const CFctBase*> blocs;
    auto indexer = [&blocs](CBaseGestObjet& liste) {
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;) {
            if (auto* bloc = dynamic_cast<const CFctBase*>(CBaseGestObjet::GetNext(pos))) {
                if (bloc->GetData() != nullptr) {
                    blocs[bloc->GetData()] = bloc;
                }
            }
        }
    };
    auto& g = const_cast<CFctGraphe&>(graphe);
    indexer(g.GetBlocs());
    indexer(g.GetBlocsExt());
    auto bloc = [&blocs](const SFctData* data) {
        const auto it = blocs.find(data);
        return it != blocs.end() ? it->second : nullptr;
    };
    // The configuration list stops at its first null entry and keeps its
    // last entry null.
    for (int i = 0; i < FCT_NB_TABLE_EXT && i < MODELE_NB_CONFIGURATIONS - 1; ++i) {
        const SFctData* data = entete->tableExt[static_cast<size_t>(i)];
        if (data == nullptr) {
            break;
        }
        m_pModele->configurations[i] = Remplir(*data, bloc(data));
    }
    int slot = 0;
    for (const SFctData* data : OrdreGeneration(*entete)) {
        m_pModele->fonctions[slot++] = Remplir(*data, bloc(data));
    }
    Relier();
    RelierModifTimeProg();
}

void CFctModeleCompil::RendreAdresses(CFctGraphe& graphe) const
{
    for (const SBloc& b : m_Blocs) {
        SFctData& data = *b.data;
        const SFctCompil& c = *b.compil;
        for (int i = 0; i < c.nbSorties; ++i) {
            if (SFctSortieRec* rec = data.sorties[static_cast<size_t>(i)].pRec.get()) {
                rec->nAdresse = static_cast<const SLienSortie*>(c.sorties[i].lien)->identifiant;
            }
        }
        for (int i = 0; i < c.nbOperandes; ++i) {
            if (SFctPinAuxRec* rec = data.pinsAux[static_cast<size_t>(i)].pRec.get()) {
                rec->nAdresse = static_cast<const SLienOperande*>(c.operandes[i].lien)->identifiant;
            }
        }
        for (int i = 0; i < c.nbParams; ++i) {
            if (SFctValeur* valeur = data.params[static_cast<size_t>(i)].pValeur.get()) {
                valeur->mot[3] = static_cast<const SLienParam*>(c.params[i].lien)->identifiant;
            }
        }
    }
    // The resource counters the compiler wrote into the model's header.
    if (SFctEntete* entete = graphe.GetEntete()) {
        constexpr size_t debut = offsetof(SEnteteProgramme, tailleZone2);
        constexpr size_t fin = offsetof(SEnteteProgramme, octets230);
        std::memcpy(entete->octets.data() + debut, reinterpret_cast<const uint8_t*>(&m_pModele->entete) + debut,
                    fin - debut);
    }
}

uint32_t CFctModeleCompil::GetRang(const SFctData* data) const
{
    for (const SBloc& b : m_Blocs) {
        if (b.data == data) {
            return b.compil->rang;
        }
    }
    return 0;
}
