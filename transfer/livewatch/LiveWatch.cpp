// livewatch.so: the monitoring entry LIVEWATCH. Reads live values and
// parameters through the loader and decodes them into the supervised blocks,
// sends the parameter changes made on the blocks, and copies the screen.
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <type_traits>

#include "abi/LiveWatch.h"

namespace {

// Turns one LIVEWATCH call into at most one loader call and spreads the answer over the caller's
// own structures. The entry packs its arguments into an Appel, and Executer checks the command,
// looks up the loader function and picks a road: Lire for values, EnvoyerParametres for changes,
// CopierEcran for the screen. All three go through Charger, which translates the loader's result.
// Lire then updates the items of the blocks, sharing one Passe so that a failure among the live
// values also stops the parameters. Nothing is kept here between calls; the values and states held
// in the blocks are the memory.
struct Appel {
    int32_t cible;
    SBlocSupervise* const* blocs;
    SEcranSupervision* ecran;
    SValeursCible* valeurs;
    uint8_t* liaison;
    const SDescModule* desc;
    uint8_t* argument;
    void* hLogicDefs;
    void* hBlockPlay;
    void* hRungPlay;
    void* hSerialLink;
    // Null until Executer has looked it up; Charger hands it on unchecked.
    ProgLoadFn chargeur;
};

// The table, change list and screen are parameters rather than taken from `a`, so each command
// hands over just the ones it uses and null for the rest.
int32_t Charger(const Appel& a, int32_t commande, uint8_t* argument, SValeursCible* valeurs,
                const SListeVariables* modifs, SEcranModule* ecran) {
    SArgsChargeur args;
    args.cible = a.cible;
    args.commande = commande;
    args.argument = argument;
    args.ecran = ecran;
    args.valeurs = valeurs;
    args.modifications = modifs;
    args.liaison = a.liaison;
    args.descModule = a.desc;
    args.hLogicDefs = a.hLogicDefs;
    args.hBlockPlay = a.hBlockPlay;
    args.hRungPlay = a.hRungPlay;
    args.hSerialLink = a.hSerialLink;
    const int32_t r = AppelerChargeur(a.chargeur, args);
    if (r == PROGLOAD_OK)
        return LIVEWATCH_OK;
    // One loader error keeps a code of its own and the other failures share one: 10 becomes 1,
    // while 11, 12 and 15 become 3.
    return r == PROGLOAD_ERR_LIAISON ? LIVEWATCH_ERR_LIAISON : LIVEWATCH_ERR_CHARGEUR;
}

// Empty slots are skipped, but the array itself must not be null; Executer checks that before any
// road that leads here.
template <typename F>
void ParcourirBlocs(const Appel& a, F&& f) {
    for (int k = 0; k < LIVEWATCH_NB_BLOCS; ++k)
        if (a.blocs[k] != nullptr)
            f(*a.blocs[k]);
}

// A value equals the held one; a signed 16-bit value compares on its low half.
bool Egal(uint32_t type, uint32_t ancien, uint32_t nouveau) {
    // With type 5, 0xFFFFFFFE held and 0xFFFE read, the mask leaves 0xFFFE and the two are equal,
    // so the held value keeps its sign-extended form. With type 9 the same pair differs.
    return type == 5 ? (ancien & 0xFFFF) == nouveau : ancien == nouveau;
}

// Decoding state of one pass: the failure noted last (1-4), 0 for none.
struct Passe {
    int echec = 0;
};

// After an unreadable item the loop still visits the rest, so their states move to an unchanged
// one and no stale change mark survives a failed pass.
void DecoderVivants(const Appel& a, Passe& p) {
    const SValeursCible& v = *a.valeurs;
    ParcourirBlocs(a, [&](SBlocSupervise& bloc) {
        for (uint32_t i = 0; i < bloc.nbVivants && bloc.vivants != nullptr; ++i) {
            const auto& item = bloc.vivants[i];
            SValeurSupervisee* h = item.valeur;
            if (h == nullptr)
                continue;
            uint32_t nouveau = 0;
            switch (item.type) {
            case 2: case 3:
                // The bound is tested before the index is used. Lire zeroes the table first, so a
                // bit the loader did not fill has no valid flag and fails here.
                if (h->adresse < VALEURS_NB_BITS && v.bitsValides[h->adresse] == 1)
                    nouveau = v.bits[h->adresse];
                else
                    p.echec = 2;
                break;
            case 5: case 9: case 12:
                if (h->adresse < VALEURS_NB_MOTS && v.motsValides[h->adresse] == 1)
                    nouveau = v.mots[h->adresse];
                else
                    p.echec = 3;
                break;
            default:
                p.echec = 1;
                break;
            }
            // After a failure no further value is stored in this pass.
            const bool inchange = p.echec != 0 || Egal(item.type, h->valeur, nouveau);
            // The old state picks the pair of results: the plain states stay among themselves, and
            // the default branch stays within the _PREMIER pair.
            switch (h->etat) {
            case ETAT_ITEM_CHANGE:
            case ETAT_ITEM_INCHANGE:
                if (!inchange)
                    h->valeur = nouveau;
                h->etat = inchange ? ETAT_ITEM_INCHANGE : ETAT_ITEM_CHANGE;
                break;
            // The value read is dropped here. With 0 held and 1 in the table, 0 stays, and the
            // next good pass finds the difference and reports the change.
            case ETAT_ITEM_NOUVEAU:
                h->etat = ETAT_ITEM_INCHANGE;
                break;
            default:
                if (!inchange)
                    h->valeur = nouveau;
                h->etat = inchange ? ETAT_ITEM_INCHANGE_PREMIER : ETAT_ITEM_CHANGE_PREMIER;
                break;
            }
        }
    });
}

// One parameter item: `comparer` for a monitoring pass, not for a plain read.
template <typename Holder>
void DecoderParametre(const SValeursCible& v, uint32_t type, Holder* h, bool comparer, Passe& p) {
    if (h == nullptr)
        return;
    uint32_t nouveau = 0;
    if (h->adresse < VALEURS_NB_PARAMS && v.paramsValides[h->adresse] == 1)
        nouveau = v.params[h->adresse];
    else
        p.echec = 4;
    // Only a comparing pass resets the state; a plain read that fails leaves both value and state
    // alone. A plain read also skips the comparison, so an equal value is still marked as changed.
    if (p.echec != 0 || (comparer && Egal(type, h->valeur, nouveau))) {
        if (comparer)
            h->etat = ETAT_ITEM_INCHANGE;
        return;
    }
    h->valeur = nouveau;
    h->etat = ETAT_ITEM_CHANGE;
}

void DecoderParametres(const Appel& a, bool comparer, Passe& p) {
    ParcourirBlocs(a, [&](SBlocSupervise& bloc) {
        for (uint32_t i = 0; i < bloc.nbParams && bloc.params != nullptr; ++i)
            DecoderParametre(*a.valeurs, bloc.params[i].type, bloc.params[i].valeur, comparer, p);
        for (uint32_t i = 0; i < bloc.nbParamsCourts && bloc.paramsCourts != nullptr; ++i)
            DecoderParametre(*a.valeurs, bloc.paramsCourts[i].type, bloc.paramsCourts[i].valeur, comparer, p);
    });
}

// This also clears the validity flags of an earlier call, so an old value cannot pass for a fresh
// one.
void Vider(SValeursCible& v) { std::memset(&v, 0, sizeof v); }

// Gathers the parameters marked as changed and sends them in one call, even when there are none.
// The states are not reset, so a second send repeats the list, and a send right after a plain read
// includes the parameters just read.
int32_t EnvoyerParametres(const Appel& a) {
    auto liste = std::make_unique<SListeVariables>();
    liste->nombre = 0;
    auto ajouter = [&](uint32_t type, uint16_t adresse, uint32_t valeur) {
        if (liste->nombre < LISTE_CAPACITE)
            liste->entrees[liste->nombre++] = SVariable{type, adresse, 0, valeur};
    };
    ParcourirBlocs(a, [&](SBlocSupervise& bloc) {
        for (uint32_t i = 0; i < bloc.nbParams && bloc.params != nullptr; ++i)
            if (const SValeurSupervisee* h = bloc.params[i].valeur; h != nullptr && h->etat == ETAT_ITEM_CHANGE)
                ajouter(bloc.params[i].type, h->adresse, h->valeur);
        for (uint32_t i = 0; i < bloc.nbParamsCourts && bloc.paramsCourts != nullptr; ++i)
            if (const SValeurParametre* h = bloc.paramsCourts[i].valeur; h != nullptr && h->etat == ETAT_ITEM_CHANGE)
                ajouter(bloc.paramsCourts[i].type, h->adresse, h->valeur);
    });
    return Charger(a, PROGLOAD_CMD_ECRIRE_PARAMETRES, nullptr, nullptr, liste.get(), nullptr);
}

int32_t Lire(const Appel& a, int32_t commandeChargeur, bool vivants, bool parametres, bool comparer) {
    Vider(*a.valeurs);
    const int32_t r = Charger(a, commandeChargeur, commandeChargeur == PROGLOAD_CMD_LIRE_PARAMETRES ? nullptr : a.argument,
                              a.valeurs, nullptr, nullptr);
    // Nothing is decoded after a failed transfer, so the blocks keep their values and states.
    if (r != LIVEWATCH_OK)
        return r;
    Passe p;
    if (vivants)
        DecoderVivants(a, p);
    if (parametres)
        DecoderParametres(a, comparer, p);
    // Values stored before the failure stay stored.
    return p.echec != 0 ? LIVEWATCH_ERR_DECODAGE : LIVEWATCH_OK;
}

int32_t CopierEcran(const Appel& a) {
    SEcranModule lu{};
    // Reading into a local first leaves the caller's screen and flag untouched when the loader
    // fails.
    const int32_t r = Charger(a, PROGLOAD_CMD_ECRAN, nullptr, nullptr, nullptr, &lu);
    if (r != LIVEWATCH_OK)
        return r;
    SEcranModule& e = a.ecran->ecran;
    a.ecran->change = ETAT_ITEM_INCHANGE;
    auto copier = [&](auto& dst, const auto& src) {
        if (dst != src) {
            dst = src;
            a.ecran->change = ETAT_ITEM_CHANGE;
        }
    };
    for (int k = 0; k < 72; ++k)
        copier(e.texte[k], lu.texte[k]);
    copier(e.curseur, lu.curseur);
    copier(e.clignotement, lu.clignotement);
    copier(e.icones, lu.icones);
    return LIVEWATCH_OK;
}

int32_t Executer(int32_t commande, Appel& a, void* hProgLoad) {
    if (commande < LIVEWATCH_CMD_RIEN || commande > LIVEWATCH_CMD_ECRAN)
        return LIVEWATCH_CMD_INCONNUE;
    if (commande == LIVEWATCH_CMD_RIEN)
        return LIVEWATCH_OK;
    // The loader entry is checked before any call through it.
    a.chargeur = hProgLoad == nullptr ? nullptr : reinterpret_cast<ProgLoadFn>(dlsym(hProgLoad, PROGLOAD_NOM_ENTREE));
    // This comes before the argument checks, so a missing loader is reported even if the blocks
    // are null too.
    if (a.chargeur == nullptr)
        return LIVEWATCH_ERR_BIBLIOTHEQUE;
    const bool sansBlocs = a.blocs == nullptr;
    switch (commande) {
    case LIVEWATCH_CMD_ENVOYER_PARAMETRES:
        return sansBlocs ? LIVEWATCH_ERR_DECODAGE : EnvoyerParametres(a);
    case LIVEWATCH_CMD_LIRE_PARAMETRES:
        if (sansBlocs || a.valeurs == nullptr)
            return LIVEWATCH_ERR_DECODAGE;
        return Lire(a, PROGLOAD_CMD_LIRE_PARAMETRES, false, true, false);
    case LIVEWATCH_CMD_SCRUTATION:
        if (sansBlocs || a.valeurs == nullptr)
            return LIVEWATCH_ERR_DECODAGE;
        return Lire(a, PROGLOAD_CMD_SCRUTATION, true, true, true);
    case LIVEWATCH_CMD_SCRUTATION_VIVANTS:
        if (sansBlocs || a.valeurs == nullptr)
            return LIVEWATCH_ERR_DECODAGE;
        // The last flag concerns parameters only; live items are compared either way.
        return Lire(a, PROGLOAD_CMD_SCRUTATION_SANS_PARAM, true, false, false);
    default: // LIVEWATCH_CMD_ECRAN
        return a.ecran == nullptr ? LIVEWATCH_ERR_DECODAGE : CopierEcran(a);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t LIVEWATCH(
    int32_t cible, int32_t commande, SDllVersion* version, SBlocSupervise* const* blocs,
    SEcranSupervision* ecran, SValeursCible* valeurs, uint8_t* liaison, const SDescModule* descModule,
    uint8_t* argument, void* hLogicDefs, void* hBlockPlay, void* hRungPlay, void* hProgLoad,
    void* hSerialLink) noexcept
{
    if (commande == LIVEWATCH_CMD_VERSION) {
        if (version != nullptr)
            *version = SDllVersion{LIVEWATCH_COMPOSANT, LIVEWATCH_VERSION_MAJEUR, LIVEWATCH_VERSION_MINEUR};
        return LIVEWATCH_OK;
    }
    // The order must follow the fields of Appel: the handles are all void*, so a swap would still
    // compile.
    Appel a{cible, blocs, ecran, valeurs, liaison, descModule, argument,
            hLogicDefs, hBlockPlay, hRungPlay, hSerialLink, nullptr};
    // The entry is noexcept, so an exception leaving it would end the process.
    try {
        return Executer(commande, a, hProgLoad);
    } catch (...) {
        // Only the change list's allocation can throw.
        return LIVEWATCH_ERR_CHARGEUR;
    }
}

// Callers cast the result of dlsym to LiveWatchFn, which checks nothing, so a signature that
// drifts from the type is caught here.
static_assert(std::is_same_v<decltype(&LIVEWATCH), LiveWatchFn>);
