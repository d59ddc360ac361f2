// Operand and parameter values from the image's parameter table.
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "Decompiler.h"

namespace progparse {
namespace {

// Entry j of a block's parameter run, inside the used part of the table.
uint32_t Entree(uint32_t premier, uint64_t j, uint32_t limite) {
    if (premier + j >= limite)
        throw Echec{PROGPARSE_ERR_GRAPHE};
    return uint32_t(premier + j);
}

} // namespace

void Decompilateur::LireValeurs() {
    const SEntreeParametre* table = m_image.params;
    // The count is a 16-bit value; an image may claim more entries than exist.
    const uint32_t limite = std::min<uint32_t>(m_image.nbParams & 0xFFFFu, IMAGE_NB_PARAMS);
    std::unordered_map<uint16_t, uint32_t> premiers;
    for (uint32_t i = 0; i < limite; ++i)
        if (table[i].identifiant <= 0xFFFFu)
            premiers.emplace(uint16_t(table[i].identifiant), i);
    auto chercher = [&](uint16_t cle) {
        auto it = premiers.find(cle);
        if (it == premiers.end())
            throw Echec{PROGPARSE_ERR_GRAPHE};
        return it->second;
    };

    uint32_t consommes = 0;
    for (int k = 0; k < m_nbBlocs; ++k) {
        SFctCompil& bloc = *m_modele.fonctions[k];
        const SDefFonction& def = DefinitionBloc(bloc.typeId);
        for (int i = 0; i < bloc.nbOperandes; ++i) {
            const uint32_t n = chercher(Mot(k, 2 + bloc.nbEntrees + bloc.nbSorties + i));
            static_cast<SLienOperande*>(bloc.operandes[i].lien)->valeur =
                ValeurModele(bloc.operandes[i].typeDonnee, table[n].valeur);
        }
        if (def.nbParams == 0)
            continue;
        // The block's last word names its first parameter; the others follow it.
        const uint32_t premier = chercher(Mot(k, m_debuts[k + 1] - m_debuts[k] - 1));
        if (EstTypeSpecial(bloc.typeId)) {
            LireParamsSpeciaux(bloc, def, premier, limite);
        } else {
            for (int j = 0; j < def.nbParams; ++j)
                static_cast<SLienParam*>(bloc.params[j].lien)->valeur =
                    ValeurModele(bloc.params[j].typeDonnee, table[Entree(premier, j, limite)].valeur);
        }
        consommes += bloc.nbParams;
        if (consommes > uint32_t(IMAGE_NB_PARAMS))
            throw Echec{PROGPARSE_ERR_GRAPHE};
    }
}

void Decompilateur::LireParamsSpeciaux(SFctCompil& bloc, const SDefFonction& def, uint32_t premier,
                                       uint32_t limite) {
    const SEntreeParametre* table = m_image.params;
    auto valeur = [&](uint64_t j) { return table[Entree(premier, j, limite)].valeur; };

    // The number of parameter words follows from the first values read.
    uint64_t nombre = 0;
    uint64_t debutGroupes5 = 0, finGroupes5 = 0;
    const uint32_t drapeaux = bloc.typeId == TYPE_DISPLAY ? valeur(0) : 0;
    switch (bloc.typeId) {
    case TYPE_DISPLAY:
        // A text shows its length in the fourth word; a number has six words.
        nombre = (drapeaux & 0x10) ? uint64_t(valeur(3)) + 4 : (drapeaux & 0x08) ? 6 : 3;
        if (nombre > def.nbParams)
            throw Echec{PROGPARSE_ERR_GRAPHE};
        break;
    case TYPE_TIME_SW:
    case TYPE_LD_HORLOGE: {
        // Dated events in groups of six, then periodic events in groups of five.
        const uint64_t dates = valeur(1) & 0xFFu;
        const uint64_t periodes = valeur(6 * dates + 2) & 0xFFu;
        nombre = 6 * dates + 5 * periodes + 3;
        debutGroupes5 = 6 * dates + 3;
        finGroupes5 = nombre;
        break;
    }
    default: { // TYPE_LD_DISPATCHEUR
        // Rows of six cells, then sections of six words and their further words.
        const uint64_t rangees = valeur(0) & 0xFFu;
        const uint64_t sections = valeur(1) & 0xFFu;
        nombre = 6 * rangees + 2;
        for (uint64_t s = 0; s < sections && nombre <= uint64_t(COMPIL_NB_PARAMS); ++s)
            nombre += 6 + (valeur(nombre + 5) & 0xFFu);
        break;
    }
    }
    if (nombre > uint64_t(COMPIL_NB_PARAMS))
        throw Echec{PROGPARSE_ERR_GRAPHE};
    Entree(premier, nombre - 1, limite); // the whole run lies in the table

    bloc.nbParams = uint16_t(nombre);
    char texte[COMPIL_TAILLE_LABEL];
    for (uint32_t j = 0; j < nombre; ++j) {
        SEntreeCompil& e = bloc.params[j];
        const SEntreeParametre& entree = table[premier + j];
        uint32_t v = entree.valeur;
        e.octet = j < def.nbParams ? uint8_t(def.params[j].borne) : 0;
        if (bloc.typeId == TYPE_DISPLAY) {
            // Column 0-17 and line 0-3 of the module's screen.
            if ((j == 1 && v > 17) || (j == 2 && v > 3))
                v = 0;
            e.typeDonnee = (j == 3 || j == 4) && (drapeaux & 0x08) ? TYPE_DONNEE_S16 : TYPE_DONNEE_U8;
            std::snprintf(texte, sizeof texte, "%.*s", DEF_TAILLE_LABEL - 1, def.params[j].label);
        } else if (bloc.typeId == TYPE_LD_DISPATCHEUR) {
            e.typeDonnee = entree.typeDonnee;
            std::snprintf(texte, sizeof texte, "P%u_DTH", j + 1);
        } else {
            e.typeDonnee = j >= debutGroupes5 && j < finGroupes5 ? TYPE_DONNEE_U8 : entree.typeDonnee;
            std::snprintf(texte, sizeof texte, "P%u_TSW", j + 1);
        }
        e.label = m_alloc.Label(texte);
        auto* lien = m_alloc.Nouveau<SLienParam>();
        lien->valeur = ValeurModele(e.typeDonnee, v);
        e.lien = lien;
    }
}

} // namespace progparse
