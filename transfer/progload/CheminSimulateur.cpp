// The simulator path: commands for blockplay (target 1) and rungplay
// (target 2), served from the shared variables and the simulator's entry.
#include <algorithm>
#include <cstring>

#include "Chargeur.h"
#include "Forcage.h"
#include "Octets.h"
#include "abi/DescModule.h"
#include "abi/SharedVars.h"

namespace progload {

namespace {

constexpr uint16_t kEtatRun = 0x0001;
constexpr uint16_t kEtatForcage = 0x0002;

uint16_t EtatModule() { return Lire16(IS163_EtatQ2); }
void SetEtatModule(uint16_t v) { Ecrire16(IS163_EtatQ2, v); }

// The simulated module's memory map, as the firmware publishes it.
SCarteMemoire Carte() {
    SCarteMemoire c;
    std::memcpy(&c, CiblePC, sizeof c);
    return c;
}

// Business codes of the simulated module: first code and slot count from the
// map, the ids from IS184_Metier. The slot count never passes IS184_Slot's room.
STableMetier TableMetier() {
    STableMetier t;
    t.premierCode = CiblePC[4];
    t.nbSlots = std::min<uint8_t>(CiblePC[5], kSimSlotCount);
    for (int k = 0; k < t.nbSlots; ++k)
        t.ids[k] = Lire16(IS184_Metier + 2 * k);
    return t;
}

uint16_t CapaciteForcage(const SCarteMemoire& c) {
    return std::min<uint16_t>(c.capaciteForcage, sizeof ForceVerrouSimu / FORCAGE_TAILLE_ENTREE);
}

int Resultat(int codec) {
    switch (codec) {
    case CODEC_OK: return PROGLOAD_OK;
    case CODEC_SANS_SLOT: return PROGLOAD_METIER_SANS_SLOT;
    default: return PROGLOAD_ERR_DONNEES;
    }
}

// Decodes the cyclic program area into the program work table.
int DecoderProgrammeSimu(const SCarteMemoire& carte, Definitions& defs) {
    EtatChargeur& e = Etat();
    const size_t taille = std::min<size_t>(sizeof IS160_ProgNormal, carte.zones[ZONE_PROGRAMME].nombre);
    return Resultat(DecoderProgramme(IS160_ProgNormal, taille, e.programme, IMAGE_MOTS_ZONE2,
                                     TableMetier(), carte, defs));
}

size_t TailleParams(const SCarteMemoire& carte) {
    return std::min<size_t>(sizeof IS162_ParamNormal, carte.zones[ZONE_PARAMETRES].nombre);
}

// The parameter table of the decoded program, listed from its blocks and
// read from the simulator's parameter memory.
int LireTableParametres(const SCarteMemoire& carte, Definitions& defs) {
    EtatChargeur& e = Etat();
    if (ListerParametres(e.programme, IMAGE_MOTS_ZONE2, e.params, carte, IS162_ParamNormal, TailleParams(carte),
                         defs) != CODEC_OK
        || LireParametres(IS162_ParamNormal, TailleParams(carte), e.params, carte) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    return PROGLOAD_OK;
}

// Copies a designation of 12 bytes, a NUL shown as a space.
void CopierDesignation(uint8_t* dst, const uint8_t* src) {
    for (int k = 0; k < 12; ++k)
        dst[k] = src[k] == 0 ? ' ' : src[k];
}

// The mixed inputs of a module: the count its code byte announces, never
// more than the inputs its description gives as analogue ("S16"), so that a
// module whose inputs are all discrete shows them all.
uint8_t CodeEntrees(const uint8_t* d) {
    uint8_t annoncees = 0;
    switch (d[256]) {
    case 3: case 4: case 7: case 15: case 18: case 0x84: annoncees = 4; break;
    case 12: case 13: case 14: case 0x8D: annoncees = 6; break;
    default: return 0;
    }
    // d is the caller's module description.
    const auto& desc = *reinterpret_cast<const SDescModule*>(d);
    uint8_t analogiques = 0;
    const int groupes = std::min<int>(desc.nbGroupesEntrees, DESC_NB_GROUPES_ES);
    for (int g = 0; g < groupes; ++g) {
        const SDescGroupeES& groupe = desc.entrees[g];
        const int n = std::min<int>(groupe.nbValeurs, DESC_NB_VALEURS_GROUPE);
        for (int v = 0; v < n; ++v) {
            if (std::strncmp(groupe.valeurs[v], "S16", sizeof groupe.valeurs[v]) == 0) {
                ++analogiques;
                break;
            }
        }
    }
    return std::min(annoncees, analogiques);
}

// Fills IS131_Eeprom from the module description, the image header and the
// extension blocks (null when absent).
void RemplirEeprom(const uint8_t* d, const uint8_t* img, const uint8_t* ext1, const uint8_t* ext2) {
    uint8_t* e = IS131_Eeprom;
    CopierDesignation(e, d);
    std::memcpy(e + 12, d + 258, 8);
    std::memcpy(e + 20, d + 27513, 3);
    e[23] = d[515];
    e[24] = d[520];
    e[25] = CodeEntrees(d);
    e[26] = 0;
    e[27] = 80;
    e[28] = 29;
    e[29] = d[256];
    std::memcpy(e + 50, d + 27516, 3);
    std::memcpy(e + 54, d + 27519, 2);
    e[58] = img[200];
    std::memcpy(e + 59, d + 27553, 3);
    auto extension = [&](uint8_t* dst, uint8_t code, const uint8_t* x) {
        dst[0] = x != nullptr ? code : 0;
        if (x != nullptr) {
            CopierDesignation(dst + 1, x);
            dst[13] = static_cast<uint8_t>(x[12098] * 16 + x[12099]);
            dst[14] = static_cast<uint8_t>(x[12096] * 16 + x[12097]);
        } else {
            std::memset(dst + 1, ' ', 12);
            dst[13] = dst[14] = 0;
        }
    };
    extension(e + 70, img[230], ext1);
    extension(e + 85, img[241], ext2);
}

// Command 9. Everything is encoded and checked into scratch buffers first, so
// that a failure leaves the simulated module as it was.
int EcrireProgramme(Appel& a) {
    SImageProgramme* image = a.args.image;
    if (image == nullptr || a.args.descModule == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const SCarteMemoire carte = Carte();
    const STableMetier metiers = TableMetier();
    DefinitionsLogicDefs defs(a.modeleLogique);

    static uint8_t prog[sizeof IS160_ProgNormal];
    static uint8_t init[sizeof IS166_InitNormal];
    static uint8_t params[sizeof IS162_ParamNormal];
    std::memset(prog, 0, sizeof prog);
    std::memset(init, 0, sizeof init);
    std::memset(params, 0, sizeof params);
    size_t n = 0;
    int r = CoderProgramme(image->zone2, IMAGE_MOTS_ZONE2, prog,
                           std::min<size_t>(sizeof prog, carte.zones[ZONE_PROGRAMME].nombre), n, metiers,
                           carte, defs);
    if (r == CODEC_OK)
        r = CoderProgramme(image->zone1, IMAGE_MOTS_ZONE1, init,
                           std::min<size_t>(sizeof init, carte.zones[ZONE_INIT].nombre), n, metiers, carte,
                           defs);
    if (r != CODEC_OK)
        return Resultat(r);
    // The count is a 16-bit value in a 32-bit word: anything beyond the table is corrupt.
    const auto* blocParams = reinterpret_cast<const SListeVariables*>(&image->nbParams);
    if (image->nbParams > IMAGE_NB_PARAMS
        || CoderParametres(*blocParams, params, TailleParams(carte), carte) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;

    const uint8_t* img = reinterpret_cast<const uint8_t*>(&image->entete);
    static SDescExtension ext[2];
    const uint8_t* blocsExt[2] = {nullptr, nullptr};
    const uint8_t codesExt[2] = {img[230], img[241]};
    for (int k = 0; k < 2; ++k) {
        if (codesExt[k] == 0)
            continue;
        const uint8_t cleA = static_cast<uint8_t>(k + 1);
        std::memset(&ext[k], 0, sizeof ext[k]);
        if (a.modeleX(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &cleA, &codesExt[k], &ext[k]) != LOGICDEFS_OK)
            return PROGLOAD_ERR_EXTENSION;
        blocsExt[k] = reinterpret_cast<const uint8_t*>(&ext[k]);
    }

    // Every check passed: write the module.
    EtatChargeur& e = Etat();
    e.forcageOuvert = false; // the lists of the previous program no longer apply
    std::memcpy(IS160_ProgNormal, prog, sizeof prog);
    std::memcpy(IS166_InitNormal, init, sizeof init);
    std::memcpy(IS162_ParamNormal, params, sizeof params);
    image->entete.marqueProgramme = IMAGE_MARQUE_PROGRAMME;
    uint8_t* conf = IS156_TableConf2;
    std::memcpy(conf + 186, img + 186, 204 - 186 + 1);
    std::memcpy(conf + 206, img + 206, 212 - 206 + 1);
    std::memcpy(conf + 214, img + 214, 251 - 214 + 1);
    conf[256] = img[256];
    RemplirEeprom(reinterpret_cast<const uint8_t*>(a.args.descModule), img, blocsExt[0], blocsExt[1]);

    a.simulateur(1, nullptr);
    e.clignotement = 9;
    return PROGLOAD_OK;
}

// Command 6: the program the simulated module holds now (its panel may have
// changed it since it was written) decoded into the image. The module keeps
// the header bytes that command 9 gave it (186-204, 206-212, 214-251 and the
// mark); the image's other header bytes stay as the caller gave them.
int LireProgramme(Appel& a) {
    SImageProgramme* image = a.args.image;
    if (image == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const uint8_t* conf = IS156_TableConf2;
    if (conf[256] != IMAGE_MARQUE_PROGRAMME)
        return PROGLOAD_SANS_PROGRAMME;
    EtatChargeur& e = Etat();
    const SCarteMemoire carte = Carte();
    DefinitionsLogicDefs defs(a.modeleLogique);
    std::memset(e.programme, 0, sizeof e.programme);
    std::memset(e.init, 0, sizeof e.init);
    e.params.nombre = 0;
    int r = DecoderProgrammeSimu(carte, defs);
    if (r != PROGLOAD_OK)
        return r;
    const size_t tailleInit = std::min<size_t>(sizeof IS166_InitNormal, carte.zones[ZONE_INIT].nombre);
    r = Resultat(DecoderProgramme(IS166_InitNormal, tailleInit, e.init, IMAGE_MOTS_ZONE1, TableMetier(), carte, defs));
    if (r != PROGLOAD_OK)
        return r;
    if (LireTableParametres(carte, defs) != PROGLOAD_OK)
        return PROGLOAD_ERR_DONNEES;
    uint8_t* img = reinterpret_cast<uint8_t*>(&image->entete);
    std::memcpy(img + 186, conf + 186, 204 - 186 + 1);
    std::memcpy(img + 206, conf + 206, 212 - 206 + 1);
    std::memcpy(img + 214, conf + 214, 251 - 214 + 1);
    img[256] = conf[256];
    if (a.args.copieEntete != nullptr)
        std::memcpy(a.args.copieEntete, img, 128);
    RemplirImageLue(e, *image);
    return PROGLOAD_OK;
}

// Command 12: the program's business functions into the slots.
int ChargerMetiers(Appel& a) {
    const uint8_t* table = a.args.tableMetiers;
    if (table == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const STableMetier metiers = TableMetier();
    // One slot record per function: more functions than slots would run past IS184_Slot.
    if (table[0] > metiers.nbSlots)
        return PROGLOAD_METIERS_NE_TIENNENT_PAS;
    std::memset(IS184_Metier, 0, 2u * metiers.nbSlots);
    for (int k = 0; k < table[0]; ++k) {
        const uint8_t* entree = table + 4 + size_t{TABLE_METIER_TAILLE_ENTREE} * k;
        uint8_t* slot = IS184_Slot + size_t{kSimSlotSize} * k;
        Ecrire16(IS184_Metier + 2 * k, Lire16(entree));
        // The entry's 32-bit field holds the simulated address of the slot's
        // host entry cell, never a host pointer.
        std::memcpy(slot, entree + 7940, 4);
        std::memcpy(slot + 4, entree + 7686, 3);
        std::memcpy(slot + 7, entree + 7689, 200);
    }
    return PROGLOAD_OK;
}

int OuvrirForcage(Appel& a) {
    EtatChargeur& e = Etat();
    e.forcageOuvert = false;
    const SCarteMemoire carte = Carte();
    DefinitionsLogicDefs defs(a.modeleLogique);
    const int r = DecoderProgrammeSimu(carte, defs);
    if (r != PROGLOAD_OK)
        return r;
    if (ListerVariables(e.programme, IMAGE_MOTS_ZONE2, e.bits, e.mots, carte, defs) != CODEC_OK
        || ListerParametres(e.programme, IMAGE_MOTS_ZONE2, e.params, carte, IS162_ParamNormal,
                            TailleParams(carte), defs) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    SetEtatModule(EtatModule() | kEtatForcage);
    e.forcageOuvert = true;
    return PROGLOAD_OK;
}

int FermerForcage() {
    Etat().forcageOuvert = false;
    SetEtatModule(EtatModule() & ~kEtatForcage);
    // Everything is released, whatever the map says about the objects.
    std::memset(ForceVerrouSimu, 0, size_t{FORCAGE_TAILLE_ENTREE} * CapaciteForcage(Carte()));
    Ecrire16(NbrForcageSimu, 0);
    return PROGLOAD_OK;
}

int LireParametresSimu(Appel& a) {
    if (a.args.valeurs == nullptr)
        return PROGLOAD_ERR_DONNEES;
    EtatChargeur& e = Etat();
    const SCarteMemoire carte = Carte();
    DefinitionsLogicDefs defs(a.modeleLogique);
    const int r = DecoderProgrammeSimu(carte, defs);
    if (r != PROGLOAD_OK)
        return r;
    if (LireTableParametres(carte, defs) != PROGLOAD_OK)
        return PROGLOAD_ERR_DONNEES;
    RemplirValeursParametres(e.params, *a.args.valeurs);
    return PROGLOAD_OK;
}

// Command 17: inputs in, one simulated step, values and outputs out. A step
// refused by the simulator (acceleration 0: simulation paused) still reads the
// values back, which then show the paused state.
int Scrutation(Appel& a) {
    EtatChargeur& e = Etat();
    if (!e.forcageOuvert)
        return PROGLOAD_INTERDIT;
    uint8_t* arg = a.args.argument;
    if (arg == nullptr || a.args.valeurs == nullptr)
        return PROGLOAD_ERR_DONNEES;
    IS135_In_1_8[0] = arg[0];
    IS135_In_9_G[0] = arg[1];
    IS135_In_H_R[0] = arg[2];
    std::memcpy(AnaIn, arg + 3, 12);
    a.simulateur(2, nullptr);
    const SCarteMemoire carte = Carte();
    if (LireBits(IS161_Bits, sizeof IS161_Bits, e.bits, carte) != CODEC_OK
        || LireMots(IS161_Mots, sizeof IS161_Mots, e.mots, carte) != CODEC_OK
        || LireParametres(IS162_ParamNormal, TailleParams(carte), e.params, carte) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    RemplirValeursVariables(e.bits, e.mots, *a.args.valeurs);
    RemplirValeursParametres(e.params, *a.args.valeurs);
    arg[0] = IS143_Out_1_8[0];
    arg[1] = IS143_Out_9_A[0];
    arg[2] = IS143_Out_B_G[0];
    return PROGLOAD_OK;
}

int Forcage(Appel& a) {
    if (!Etat().forcageOuvert)
        return PROGLOAD_INTERDIT;
    if (a.args.argument == nullptr)
        return PROGLOAD_ERR_DONNEES;
    SForcage f;
    std::memcpy(&f, a.args.argument, sizeof f);
    const SCarteMemoire carte = Carte();
    uint16_t nombre = Lire16(NbrForcageSimu);
    const int r = AppliquerForcage(f, nombre, CapaciteForcage(carte), ForceVerrouSimu, ForceFujSimu, carte,
                                   a.args.cible);
    Ecrire16(NbrForcageSimu, nombre);
    return r;
}

int Ecran(Appel& a) {
    SEcranModule* ecran = a.args.ecran;
    if (ecran == nullptr)
        return PROGLOAD_ERR_DONNEES;
    EtatChargeur& e = Etat();
    std::memcpy(ecran->texte, IS144_Ecran, sizeof ecran->texte);
    ecran->curseur = IS144_PosCur[0];
    ecran->icones = Lire32(IS144_Icone);
    if (EtatModule() & kEtatRun) {
        e.clignotement = static_cast<uint8_t>(e.clignotement << 1);
        if (e.clignotement & 0xC0)
            e.clignotement = static_cast<uint8_t>((e.clignotement & 0x3E) | 1);
    }
    ecran->clignotement = e.clignotement;
    return PROGLOAD_OK;
}

int Langue(Appel& a, bool activer) {
    const uint8_t* arg = a.args.argument;
    if (arg == nullptr || arg[0] >= kNbLangues)
        return PROGLOAD_ERR_DONNEES;
    return ChoisirLangue(IS156_Langues, arg[0], activer);
}

int Horloge(Appel& a) {
    SHorlogeModule* h = a.args.horloge;
    if (h == nullptr)
        return PROGLOAD_ERR_DONNEES;
    switch (a.args.commande) {
    case PROGLOAD_CMD_LIRE_HORLOGE:
        std::memcpy(h->horloge, IS133_Horloge, 7);
        std::memcpy(h->heureEte, IS133_HeureEte, 6);
        h->derive = IS133_Derive[0];
        return PROGLOAD_OK;
    case PROGLOAD_CMD_ECRIRE_HORLOGE:
        std::memcpy(IS133_Horloge, h->horloge, 7);
        break;
    case PROGLOAD_CMD_ECRIRE_HEURE_ETE:
        std::memcpy(IS133_HeureEte, h->heureEte, 6);
        break;
    default: // PROGLOAD_CMD_ECRIRE_DERIVE
        IS133_Derive[0] = h->derive;
        return PROGLOAD_OK;
    }
    // The firmware takes its time from the clock bytes again.
    a.simulateur(3, nullptr);
    return PROGLOAD_OK;
}

int Simulation(Appel& a) {
    uint8_t* arg = a.args.argument;
    if (arg == nullptr)
        return PROGLOAD_ERR_DONNEES;
    switch (a.args.commande) {
    case PROGLOAD_CMD_SET_PAS_SIMU:
        SimuTime[0] = arg[0];
        break;
    case PROGLOAD_CMD_GET_PAS_SIMU:
        arg[0] = SimuTime[0];
        break;
    case PROGLOAD_CMD_SET_VITESSE_SIMU:
        NbrCycleSimu[0] = arg[0];
        Ecrire32(Coeff_Acceleration, uint32_t(arg[1]) << 24 | uint32_t(arg[2]) << 16 | uint32_t(arg[3]) << 8 | arg[4]);
        break;
    default: { // PROGLOAD_CMD_GET_VITESSE_SIMU
        const uint32_t c = Lire32(Coeff_Acceleration);
        arg[0] = NbrCycleSimu[0];
        for (int k = 0; k < 4; ++k)
            arg[1 + k] = static_cast<uint8_t>(c >> (24 - 8 * k));
        break;
    }
    }
    return PROGLOAD_OK;
}

} // namespace

int CheminSimulateur(Appel& a) {
    switch (a.args.commande) {
    case PROGLOAD_CMD_ETAT:
        return (EtatModule() & kEtatRun) ? PROGLOAD_RUN : PROGLOAD_STOP;
    case PROGLOAD_CMD_PROTECTION:
        return PROGLOAD_SANS_MOT_DE_PASSE;
    case PROGLOAD_CMD_MOT_DE_PASSE:
        return PROGLOAD_OK;
    case PROGLOAD_CMD_LIRE_PROGRAMME:
        return LireProgramme(a);
    case PROGLOAD_CMD_ECRIRE_PROGRAMME:
        return EcrireProgramme(a);
    case PROGLOAD_CMD_CHARGER_METIERS:
        return ChargerMetiers(a);
    case PROGLOAD_CMD_OUVRIR_FORCAGE:
        return OuvrirForcage(a);
    case PROGLOAD_CMD_FERMER_FORCAGE:
        return FermerForcage();
    case PROGLOAD_CMD_LIRE_PARAMETRES:
        return LireParametresSimu(a);
    case PROGLOAD_CMD_ECRIRE_PARAMETRES: {
        if (a.args.modifications == nullptr)
            return PROGLOAD_ERR_DONNEES;
        const SCarteMemoire carte = Carte();
        return CoderParametres(*a.args.modifications, IS162_ParamNormal, TailleParams(carte), carte) == CODEC_OK
                   ? PROGLOAD_OK
                   : PROGLOAD_ERR_DONNEES;
    }
    case PROGLOAD_CMD_SCRUTATION:
        return Scrutation(a);
    case PROGLOAD_CMD_FORCAGE:
        return Forcage(a);
    case PROGLOAD_CMD_TOUCHE:
        if (a.args.argument == nullptr)
            return PROGLOAD_ERR_DONNEES;
        IS147_ToucheSim[0] = a.args.argument[0];
        return PROGLOAD_OK;
    case PROGLOAD_CMD_ECRAN:
        return Ecran(a);
    case PROGLOAD_CMD_RUN:
        SetEtatModule(EtatModule() | 0x0201);
        return PROGLOAD_OK;
    case PROGLOAD_CMD_RUN_V2:
        SetEtatModule(EtatModule() | 0x0221);
        return PROGLOAD_OK;
    case PROGLOAD_CMD_RUN_V3:
        SetEtatModule(EtatModule() | kEtatRun);
        return PROGLOAD_OK;
    case PROGLOAD_CMD_STOP:
        SetEtatModule(EtatModule() & ~kEtatRun);
        IS143_Out_1_8[0] = IS143_Out_9_A[0] = IS143_Out_B_G[0] = 0;
        return PROGLOAD_OK;
    case PROGLOAD_CMD_LIRE_HORLOGE:
    case PROGLOAD_CMD_ECRIRE_HORLOGE:
    case PROGLOAD_CMD_ECRIRE_HEURE_ETE:
    case PROGLOAD_CMD_ECRIRE_DERIVE:
        return Horloge(a);
    case PROGLOAD_CMD_LIRE_ENTETE:
        return PROGLOAD_HORS_PLAGE;
    case PROGLOAD_CMD_SET_PAS_SIMU:
    case PROGLOAD_CMD_GET_PAS_SIMU:
    case PROGLOAD_CMD_SET_VITESSE_SIMU:
    case PROGLOAD_CMD_GET_VITESSE_SIMU:
        return Simulation(a);
    case PROGLOAD_CMD_SET_LANGUE:
        return Langue(a, true);
    case PROGLOAD_CMD_ETAT_LANGUE:
        return Langue(a, false);
    case PROGLOAD_CMD_DEBUT_SAISIE:
        Ecrire32(FlagSaisieQuarn, 1);
        return PROGLOAD_OK;
    case PROGLOAD_CMD_FIN_SAISIE:
        Ecrire32(FlagSaisieQuarn, 0);
        return PROGLOAD_OK;
    default:
        return PROGLOAD_NON_TRAITE;
    }
}

} // namespace progload
