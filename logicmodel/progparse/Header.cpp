// The program header and the settings of the configuration blocks.
#include <cstring>

#include "Decompiler.h"

namespace progparse {
namespace {

// Copies at most n - 1 characters and fills the rest of the field with NULs.
template <size_t N> void CopierTexte(char (&cible)[N], const char (&source)[N]) {
    const size_t longueur = strnlen(source, N - 1);
    std::memcpy(cible, source, longueur);
    std::memset(cible + longueur, 0, N - longueur);
}

template <class T> void Copier(T& cible, const T& source) { std::memcpy(&cible, &source, sizeof(T)); }

} // namespace

void Decompilateur::CopierEntete() {
    // The password, the resource counters and the program-present mark are
    // the workshop's own and stay as they were.
    SEnteteProgramme& m = m_modele.entete;
    const SEnteteProgramme& i = m_image.entete;
    CopierTexte(m.chemin, i.chemin);
    CopierTexte(m.texte128, i.texte128);
    CopierTexte(m.texte160, i.texte160);
    CopierTexte(m.texte186, i.texte186);
    Copier(m.octet184, i.octet184);
    Copier(m.octet185, i.octet185);
    Copier(m.octets194, i.octets194);
    Copier(m.mot208, i.mot208);
    Copier(m.nbPeriodesBase, i.nbPeriodesBase);
    Copier(m.watchdog, i.watchdog);
    Copier(m.octet213, i.octet213);
    Copier(m.filtreEntrees, i.filtreEntrees);
    Copier(m.formatDate, i.formatDate);
    Copier(m.octets230, i.octets230);
    Copier(m.reglagesExt1, i.reglagesExt1);
    Copier(m.octets241, i.octets241);
    Copier(m.reglagesExt2, i.reglagesExt2);
}

void Decompilateur::LireConfigurations() {
    // A configuration block's first parameter names the extension kind whose
    // eight setting bytes of the header give its further parameters.
    constexpr int NB_PARAMS_MAX = 9;
    for (SFctCompil* config : m_modele.configurations) {
        if (config == nullptr)
            break;
        const SDefFonction& def = Definition(config->typeId);
        if (def.nbParams > NB_PARAMS_MAX || def.nbParams == 0 || config->params[0].lien == nullptr)
            throw Echec{PROGPARSE_ERR_GRAPHE};
        const uint8_t* reglages = nullptr;
        switch (static_cast<const SLienParam*>(config->params[0].lien)->valeur) {
        case 0:
            throw Echec{PROGPARSE_ERR_CONFIG_NULLE};
        case 2:
            reglages = m_image.entete.reglagesExt1;
            break;
        case 3:
            reglages = m_image.entete.reglagesExt2;
            break;
        default:
            throw Echec{PROGPARSE_ERR_GRAPHE};
        }
        for (int p = 1; p < def.nbParams; ++p) {
            auto* lien = static_cast<SLienParam*>(config->params[p].lien);
            if (lien == nullptr)
                throw Echec{PROGPARSE_ERR_GRAPHE};
            *lien = SLienParam{};
            lien->valeur = reglages[p - 1];
        }
    }
}

} // namespace progparse
