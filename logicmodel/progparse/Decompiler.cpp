// Block table scan, block records and links: the first three passes.
#include "Decompiler.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace progparse {

void* Allocateur::Bloc(size_t taille) {
    void* bloc = m_allouer(taille);
    if (bloc == nullptr)
        throw Echec{PROGPARSE_ERR_ALLOCATION};
    return bloc;
}

void Allocateur::Liberer(void* bloc) noexcept {
    if (bloc == nullptr)
        return;
    try {
        m_liberer(bloc);
    } catch (...) {
        // A release that fails leaves nothing for us to undo.
    }
}

char* Allocateur::Label(const char* texte) {
    auto* label = static_cast<char*>(Bloc(COMPIL_TAILLE_LABEL));
    std::memset(label, 0, COMPIL_TAILLE_LABEL);
    std::memcpy(label, texte, strnlen(texte, COMPIL_TAILLE_LABEL - 1));
    return label;
}

void Decompilateur::Executer(void* logicdefs) {
    // Whatever the function list held is not ours to keep: it is replaced.
    for (SFctCompil*& bloc : m_modele.fonctions)
        bloc = nullptr;
    Lier(logicdefs);
    ParcourirTable();
    ConstruireBlocs();
    RelierPins();
    LireValeurs();
    CopierEntete();
    LireConfigurations();
}

void Decompilateur::Lier(void* logicdefs) {
    // A null handle would make dlsym search the whole process.
    if (logicdefs != nullptr)
        m_logique = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(logicdefs, LOGICDEFS_NOM_MODELE_LOGIQUE));
    if (m_logique == nullptr)
        throw Echec{PROGPARSE_ERR_MODELE_LOGIQUE};
}

const SDefFonction& Decompilateur::Definition(uint16_t typeId) {
    auto it = m_definitions.find(typeId);
    if (it != m_definitions.end())
        return *it->second;
    auto def = std::make_unique<SDefFonction>();
    const uint16_t id = typeId;
    if (m_logique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, def.get()) != LOGICDEFS_OK)
        throw Echec{PROGPARSE_ERR_MODELE_LOGIQUE, typeId};
    return *m_definitions.emplace(typeId, std::move(def)).first->second;
}

const SDefFonction& Decompilateur::DefinitionBloc(uint16_t typeId) {
    const SDefFonction& def = Definition(typeId);
    if (def.nbEntrees > COMPIL_NB_ENTREES || def.nbSorties > COMPIL_NB_SORTIES ||
        def.nbOperandes > COMPIL_NB_OPERANDES || def.nbParams > COMPIL_NB_PARAMS)
        throw Echec{PROGPARSE_ERR_MODELE_LOGIQUE, typeId};
    return def;
}

uint16_t Decompilateur::Mot(int bloc, int rang) const noexcept {
    // Pin words carry a 16-bit identifier; the upper half is not part of it.
    return uint16_t(m_image.zone2[m_debuts[bloc] + rang]);
}

void Decompilateur::ParcourirTable() {
    uint32_t debut = 0;
    int k = 0;
    while (m_image.zone2[debut] != 0) {
        if (k == MODELE_NB_FONCTIONS)
            throw Echec{PROGPARSE_ERR_BINAIRE};
        const SDefFonction& def = Definition(uint16_t(m_image.zone2[debut]));
        m_debuts[k++] = uint16_t(debut);
        debut += 2u + def.nbEntrees + def.nbSorties + def.nbOperandes + def.nbVarInternes +
                 (def.nbParams != 0 ? 1u : 0u);
        // The table must end with a 0 word inside the area.
        if (debut >= uint32_t(IMAGE_MOTS_ZONE2))
            throw Echec{PROGPARSE_ERR_BINAIRE};
    }
    m_nbBlocs = k;
    m_debuts[k] = uint16_t(debut);
    m_debuts[k + 1] = FIN_TABLE;
}

namespace {

// The two scratch buffers of the block pass, returned to the caller whatever happens.
class Brouillons {
public:
    explicit Brouillons(Allocateur& alloc) : m_alloc(alloc) {}
    // Separate from the constructor, so that the first buffer is released
    // when the second cannot be had.
    void Obtenir() {
        for (char*& b : m_blocs)
            b = static_cast<char*>(m_alloc.Bloc(TAILLE));
    }
    ~Brouillons() {
        for (char* b : m_blocs)
            m_alloc.Liberer(b);
    }
    Brouillons(const Brouillons&) = delete;
    Brouillons& operator=(const Brouillons&) = delete;

    static constexpr size_t TAILLE = 512;
    char* Texte() const noexcept { return m_blocs[0]; }
    char* Copie() const noexcept { return m_blocs[1]; }

private:
    Allocateur& m_alloc;
    char* m_blocs[2] = {};
};

} // namespace

void Decompilateur::ConstruireBlocs() {
    Brouillons brouillons(m_alloc);
    brouillons.Obtenir();
    for (int k = 0; k < m_nbBlocs; ++k)
        ConstruireBloc(k, brouillons.Texte(), brouillons.Copie());
}

void Decompilateur::ConstruireBloc(int k, char* texte, char* copie) {
    const uint16_t type = Mot(k, 0);
    const SDefFonction& def = DefinitionBloc(type);
    // The record joins the model at once, so that whatever follows it is the
    // caller's to release, even when a later allocation fails.
    SFctCompil& bloc = *(m_modele.fonctions[k] = m_alloc.Nouveau<SFctCompil>());
    bloc.numero = Mot(k, 1);
    bloc.typeId = type;
    bloc.nbEntrees = def.nbEntrees;
    bloc.nbSorties = def.nbSorties;
    bloc.nbOperandes = def.nbOperandes;
    bloc.nbParams = def.nbParams;
    bloc.codeGenA = def.codeGenA;
    bloc.codeGenB = def.codeGenB;
    bloc.blocSortie = def.blocSortie;

    for (int i = 0; i < def.nbEntrees; ++i) {
        SEntreeCompil& e = bloc.entrees[i];
        e.typeDonnee = def.entrees[i].typeDonnee;
        e.octet = uint8_t(def.entrees[i].borne);
        e.label = m_alloc.Label("");
        e.lien = m_alloc.Nouveau<SLienEntree>();
    }
    // Outputs and then operands are labelled "L1", "L2", ... within the block.
    int numero = 0;
    for (int i = 0; i < def.nbSorties; ++i) {
        SEntreeCompil& e = bloc.sorties[i];
        e.typeDonnee = def.sorties[i].typeDonnee;
        e.octet = uint8_t(def.sorties[i].reserve);
        std::snprintf(texte, 512, "L%d", ++numero);
        e.label = m_alloc.Label(texte);
        e.lien = m_alloc.Nouveau<SLienSortie>();
    }
    for (int i = 0; i < def.nbOperandes; ++i) {
        SEntreeCompil& e = bloc.operandes[i];
        e.typeDonnee = def.operandes[i].typeDonnee;
        e.octet = uint8_t(def.operandes[i].borne);
        std::snprintf(texte, 512, "L%d", ++numero);
        e.label = m_alloc.Label(texte);
        auto* lien = m_alloc.Nouveau<SLienOperande>();
        lien->valeur = def.operandes[i].valeur;
        e.lien = lien;
    }
    // The special types learn their parameter list from the parameter table.
    if (EstTypeSpecial(type))
        return;
    for (int i = 0; i < def.nbParams; ++i) {
        SEntreeCompil& e = bloc.params[i];
        e.typeDonnee = def.params[i].typeDonnee;
        e.octet = uint8_t(def.params[i].borne);
        std::memcpy(copie, def.params[i].label, DEF_TAILLE_LABEL);
        copie[DEF_TAILLE_LABEL - 1] = 0;
        e.label = m_alloc.Label(copie);
        auto* lien = m_alloc.Nouveau<SLienParam>();
        lien->valeur = def.params[i].valeur;
        e.lien = lien;
    }
}

namespace {

// Inputs by the identifier they carry and their data type.
uint64_t Cle(uint16_t mot, uint32_t typeDonnee) noexcept { return (uint64_t(typeDonnee) << 16) | mot; }

// Joins a feeding output or operand to every input listed under its key.
template <class LienSource>
void Joindre(SEntreeCompil& source, const std::vector<SEntreeCompil*>& entrees) {
    auto* lien = static_cast<LienSource*>(source.lien);
    for (SEntreeCompil* entree : entrees) {
        auto* lienEntree = static_cast<SLienEntree*>(entree->lien);
        // One input has one feeder; a second one is an image that no
        // compilation produces.
        if (lienEntree->sortie != nullptr || lienEntree->operande != nullptr)
            throw Echec{PROGPARSE_ERR_GRAPHE};
        if (lien->nbLiens >= COMPIL_NB_LIENS_MAX)
            throw Echec{PROGPARSE_ERR_GRAPHE};
        lien->liens[lien->nbLiens++] = lienEntree;
        if constexpr (std::is_same_v<LienSource, SLienOperande>)
            lienEntree->operande = lien;
        else
            lienEntree->sortie = lien;
        std::memcpy(entree->label, source.label, COMPIL_TAILLE_LABEL);
    }
}

} // namespace

void Decompilateur::RelierPins() {
    std::unordered_map<uint64_t, std::vector<SEntreeCompil*>> entrees;
    for (int k = 0; k < m_nbBlocs; ++k) {
        SFctCompil& bloc = *m_modele.fonctions[k];
        for (int i = 0; i < bloc.nbEntrees; ++i)
            entrees[Cle(Mot(k, 2 + i), bloc.entrees[i].typeDonnee)].push_back(&bloc.entrees[i]);
    }
    const std::vector<SEntreeCompil*> aucune;
    auto trouver = [&](uint16_t mot, uint32_t typeDonnee) -> const std::vector<SEntreeCompil*>& {
        auto it = entrees.find(Cle(mot, typeDonnee));
        return it == entrees.end() ? aucune : it->second;
    };
    for (int k = 0; k < m_nbBlocs; ++k) {
        SFctCompil& bloc = *m_modele.fonctions[k];
        for (int i = 0; i < bloc.nbSorties; ++i) {
            SEntreeCompil& sortie = bloc.sorties[i];
            Joindre<SLienSortie>(sortie, trouver(Mot(k, 2 + bloc.nbEntrees + i), sortie.typeDonnee));
        }
    }
    // An input fed by an operand carries the operand's identifier with bit 15 set.
    for (int k = 0; k < m_nbBlocs; ++k) {
        SFctCompil& bloc = *m_modele.fonctions[k];
        for (int i = 0; i < bloc.nbOperandes; ++i) {
            SEntreeCompil& operande = bloc.operandes[i];
            const uint16_t mot = uint16_t(Mot(k, 2 + bloc.nbEntrees + bloc.nbSorties + i) + IMAGE_BIT_OPERANDE);
            Joindre<SLienOperande>(operande, trouver(mot, operande.typeDonnee));
        }
    }
}

} // namespace progparse
