// The module path: commands for the module on the serial link, made of block
// reads and writes of its pages. This file holds the dispatch, the memory
// map step, and the commands of one or two pages (state, identification,
// password, keys, screen, RUN/STOP, clock, communication page, languages,
// probe).
#include <algorithm>
#include <cstring>

#include "ModuleInterne.h"
#include "Octets.h"

namespace progload {

namespace {

// Serves each module command by reading or writing pages over the serial link. CheminModule wraps
// the call in a CommandeModule, picks a handler by command number and returns the handler's
// PROGLOAD code. Handlers check their argument pointer, then talk to the link, and give up at the
// first link error. Whatever depends on the module's byte order, zone sizes or base addresses
// relies on EtapeCarte having filled the map, and decoding a program also relies on the slot table
// that LireTableSlots reads after it. The permission, last screen text, slot table and decoded
// program live in the loader state rather than in the call.
constexpr uint8_t kSondeSansCode = 0xB2;
constexpr uint8_t kSondeEnErreur = 0x73;
constexpr uint8_t kEssaisVerrou = 5;       // failed password checks that lock the module
constexpr uint16_t kMotDePasseMax = 9999;  // a password is 1..9999; anything else is none
constexpr uint32_t kTailleMotDePasse = 128;
constexpr uint32_t kTailleComm = 128;
// 72 text codes, the cursor byte, the blink byte and 4 icon bytes: 72 + 1 + 1 + 4 = 78.
constexpr uint32_t kTailleEcran = 78;

// Command 1.
int EtatRunStop(CommandeModule& c) {
    // Receives three bytes: the probe, then the status word's high and low bytes.
    uint8_t* arg = c.a.args.argument;
    if (arg == nullptr)
        return PROGLOAD_ERR_DONNEES;
    uint8_t sonde = 0;
    int r = c.lien.LireBloc(pageModule::kSonde, 1, &sonde);
    if (r != PROGLOAD_OK)
        return r;
    // Leaves before the map step, so the argument is untouched and no module description is needed
    // for this answer.
    if (sonde == kSondeSansCode)
        return PROGLOAD_SANS_CODE;
    // Stored before the later reads, so the caller has the probe value even when one of them
    // fails.
    arg[0] = sonde;
    if ((r = EtapeCarte(c)) != PROGLOAD_OK)
        return r;
    bool run = false;
    uint8_t mot[2];
    if ((r = LireStatut(c, run, mot)) != PROGLOAD_OK)
        return r;
    // The caller gets the high byte first whatever the module's order. A status of 0x0201 arrives
    // as 01 02 from a low-byte-first module and is swapped to 02 01; from the other kind it is
    // copied as it came. Its bit 0 is set, so the result is RUN.
    const bool basEnPremier = c.carte.ordreOctets != 0;
    arg[1] = basEnPremier ? mot[1] : mot[0];
    arg[2] = basEnPremier ? mot[0] : mot[1];
    return run ? PROGLOAD_RUN : PROGLOAD_STOP;
}

// The password page and the module's password, for commands 3 and 4. `bloque`
// tells that the failed tries have locked the module.
struct SProtection {
    // Kept whole because the try count in byte 0 can only be changed here by writing all 128 bytes
    // back; the other bytes must return as they were read.
    uint8_t page[kTailleMotDePasse];
    // Filled only when `bloque` is false. Callers start from a zeroed record, and 0 means no
    // password, so they must test `bloque` before looking at this field.
    uint16_t motDePasse;
    bool bloque;
};

// Runs the map step first, since the password's two bytes can't be put in order without it. A
// locked module is a successful result here, not an error.
int LireProtection(CommandeModule& c, SProtection& p) {
    int r = EtapeCarte(c);
    if (r == PROGLOAD_OK)
        r = c.lien.LireBloc(pageModule::kMotDePasse, kTailleMotDePasse, p.page);
    if (r != PROGLOAD_OK)
        return r;
    // The module never counts beyond the lock; a larger count is taken as locked too.
    p.bloque = p.page[0] >= kEssaisVerrou;
    // Stops without reading the password: nothing entered can be accepted once the count has
    // reached 5.
    if (p.bloque)
        return PROGLOAD_OK;
    // The last header page holds header bytes 192-255; the password is in
    // bytes 205-206, in the module's byte order.
    constexpr size_t kPremierOctetFin = 192;
    // 205 - 192 = 13, so the password is in fin[13] and fin[14]; the assertion below keeps both
    // inside the buffer.
    constexpr size_t kOctetMotDePasse = 205 - kPremierOctetFin;
    uint8_t fin[kTailleEntete - kPremierOctetFin];
    static_assert(kOctetMotDePasse + 2 <= sizeof fin);
    if ((r = c.lien.LireBloc(pageModule::kEnteteFin, sizeof fin, fin)) != PROGLOAD_OK)
        return r;
    p.motDePasse = static_cast<uint16_t>(LireValeur(&fin[kOctetMotDePasse], 2, c.carte));
    return PROGLOAD_OK;
}

// Both 0 and values from 10000 up count as no password, so a module holding 0xFFFF is open.
bool SansMotDePasse(uint16_t m) { return m == 0 || m > kMotDePasseMax; }

// Command 3.
int Protection(CommandeModule& c) {
    SProtection p{};
    const int r = LireProtection(c, p);
    if (r != PROGLOAD_OK)
        return r;
    if (p.bloque)
        return PROGLOAD_VERROUILLE;
    // Sets the permission both ways: a module with a password withdraws one granted earlier, until
    // command 4 succeeds. A locked module or a link error returns above and leaves the permission
    // as it was.
    c.etat.permission = SansMotDePasse(p.motDePasse);
    return c.etat.permission ? PROGLOAD_SANS_MOT_DE_PASSE : PROGLOAD_AVEC_MOT_DE_PASSE;
}

// Command 4: the password in argument bytes 0-1, high byte first.
int VerifierMotDePasse(CommandeModule& c) {
    const uint8_t* arg = c.a.args.argument;
    if (arg == nullptr)
        return PROGLOAD_ERR_DONNEES;
    // For 1234, which is 0x04D2, the caller passes 04 then D2. This order is fixed and doesn't
    // follow the module's.
    const uint16_t donne = static_cast<uint16_t>(arg[0] << 8 | arg[1]);
    SProtection p{};
    int r = LireProtection(c, p);
    if (r != PROGLOAD_OK)
        return r;
    if (p.bloque)
        return PROGLOAD_VERROUILLE;
    // With no password set, whatever was given is accepted and the try count is not touched.
    if (SansMotDePasse(p.motDePasse)) {
        c.etat.permission = true;
        return PROGLOAD_OK;
    }
    if (donne == p.motDePasse) {
        c.etat.permission = true;
        // Earlier failures are wiped by a good password; when there were none, the page write is
        // spared.
        if (p.page[0] == 0)
            return PROGLOAD_OK;
        p.page[0] = 0;
        return c.lien.EcrireBloc(pageModule::kMotDePasse, kTailleMotDePasse, p.page);
    }
    // Withdrawn before the count is written, so a link failure in that write can't leave an
    // earlier permission standing.
    c.etat.permission = false;
    // A locked module has already returned, so the count read is 0 to 4 and the new one 1 to 5.
    const uint8_t essais = static_cast<uint8_t>(p.page[0] + 1);
    p.page[0] = essais;
    if ((r = c.lien.EcrireBloc(pageModule::kMotDePasse, kTailleMotDePasse, p.page)) != PROGLOAD_OK)
        return r;
    // Relies on the four wrong-password codes being consecutive: a second failure gives the first
    // code + 1. The fifth failure gives 5, outside the range, and reports the lock at once.
    return essais >= 1 && essais <= 4 ? PROGLOAD_MAUVAIS_MOT_DE_PASSE_1 + essais - 1 : PROGLOAD_VERROUILLE;
}

// Command 21: the screen. Code 31 is shown as 128; a screen of spaces only
// (the module between two pictures) keeps the last text.
int Ecran(CommandeModule& c) {
    SEcranModule* ecran = c.a.args.ecran;
    if (ecran == nullptr)
        return PROGLOAD_ERR_DONNEES;
    // The map is needed only for the byte order of the icon word.
    int r = EtapeCarte(c);
    uint8_t page[kTailleEcran];
    if (r == PROGLOAD_OK)
        r = c.lien.LireBloc(pageModule::kEcran, kTailleEcran, page);
    if (r != PROGLOAD_OK)
        return r;
    uint8_t texte[72];
    bool vide = true;
    for (int k = 0; k < 72; ++k) {
        texte[k] = page[k] == 31 ? 128 : page[k];
        // Tested after the replacement, so a picture with a single code 31 is not blank.
        vide = vide && texte[k] == ' ';
    }
    // The text is remembered across calls; a blank page leaves it alone, and the copy below then
    // returns the previous picture.
    if (!vide)
        std::memcpy(c.etat.dernierEcran, texte, sizeof texte);
    std::memcpy(ecran->texte, c.etat.dernierEcran, sizeof ecran->texte);
    // Cursor, blink and icons come from the page just read, even when the text shown is the
    // remembered one.
    ecran->curseur = page[72];
    ecran->clignotement = page[73];
    ecran->icones = LireValeur(page + 74, 4, c.carte);
    return PROGLOAD_OK;
}

// Commands 27, 28, 46, 47. Clock page byte 3 is the module's own: it is not
// taken from the record when read, and sent as 0.
int Horloge(CommandeModule& c) {
    SHorlogeModule* h = c.a.args.horloge;
    if (h == nullptr)
        return PROGLOAD_ERR_DONNEES;
    // Reading moves plain bytes and skips the map step, so it works without a module description;
    // the three writes below require one.
    if (c.a.args.commande == PROGLOAD_CMD_LIRE_HORLOGE) {
        uint8_t horloge[7];
        uint8_t ete[6];
        uint8_t derive = 0;
        int r = c.lien.LireBloc(pageModule::kHorloge, sizeof horloge, horloge);
        if (r == PROGLOAD_OK)
            r = c.lien.LireBloc(pageModule::kHeureEte, sizeof ete, ete);
        if (r == PROGLOAD_OK)
            r = c.lien.LireBloc(pageModule::kDerive, 1, &derive);
        if (r != PROGLOAD_OK)
            return r;
        // Index 3 is left out, so the caller's record keeps its own value there. The record is
        // filled only after all three reads succeeded.
        for (int k : {0, 1, 2, 4, 5, 6})
            h->horloge[k] = horloge[k];
        std::memcpy(h->heureEte, ete, sizeof ete);
        h->derive = derive;
        return PROGLOAD_OK;
    }
    const int r = EtapeCarte(c);
    if (r != PROGLOAD_OK)
        return r;
    switch (c.a.args.commande) {
    case PROGLOAD_CMD_ECRIRE_HORLOGE: {
        uint8_t page[7];
        // Works on a copy so that clearing byte 3 doesn't alter the caller's record.
        std::memcpy(page, h->horloge, sizeof page);
        page[3] = 0;
        return c.lien.EcrireBloc(pageModule::kHorloge, sizeof page, page);
    }
    case PROGLOAD_CMD_ECRIRE_HEURE_ETE:
        return c.lien.EcrireBloc(pageModule::kHeureEte, sizeof h->heureEte, h->heureEte);
    // Safe as a default only while the dispatch sends just the four clock commands here.
    default: // PROGLOAD_CMD_ECRIRE_DERIVE
        return c.lien.EcrireBloc(pageModule::kDerive, 1, &h->derive);
    }
}

// Commands 29 and 30: the first 128 bytes of the link settings record.
int Communication(CommandeModule& c) {
    uint8_t* liaison = c.a.args.liaison;
    if (liaison == nullptr)
        return PROGLOAD_ERR_DONNEES;
    // Reads go through this buffer so that a failed one leaves the caller's settings unchanged.
    uint8_t page[kTailleComm];
    if (c.a.args.commande == PROGLOAD_CMD_LIRE_COMM) {
        const int r = c.lien.LireBloc(pageModule::kComm, sizeof page, page);
        if (r == PROGLOAD_OK)
            std::memcpy(liaison, page, sizeof page);
        return r;
    }
    // The status word's byte order is the map's of the last map step.
    bool run = false;
    uint8_t mot[2];
    int r = LireStatut(c, run, mot);
    if (r != PROGLOAD_OK)
        return r;
    // The settings are written only to a stopped module.
    if (run)
        return PROGLOAD_INTERDIT;
    // Must be accepted before the page is sent; if it fails, nothing is written.
    if ((r = c.lien.Commande(5, 4)) != PROGLOAD_OK)
        return r;
    std::memcpy(page, liaison, sizeof page);
    return c.lien.EcrireBloc(pageModule::kComm, sizeof page, page);
}

// Commands 40 and 41.
int Langue(CommandeModule& c, bool activer) {
    const uint8_t* arg = c.a.args.argument;
    // The language number is checked before the link is used, as it selects an entry among
    // kNbLangues.
    if (arg == nullptr || arg[0] >= kNbLangues)
        return PROGLOAD_ERR_DONNEES;
    uint8_t page[kNbLangues];
    const int r = c.lien.LireBloc(pageModule::kLangues, sizeof page, page);
    if (r != PROGLOAD_OK)
        return r;
    const int choix = ChoisirLangue(page, arg[0], activer);
    // A query ends here with its answer, and so does a refused activation; only an accepted
    // activation sends the page back.
    if (choix != PROGLOAD_OK || !activer)
        return choix;
    return c.lien.EcrireBloc(pageModule::kLangues, sizeof page, page);
}

// Command 44.
int Sonde(CommandeModule& c) {
    uint8_t sonde = 0;
    const int r = c.lien.LireBloc(pageModule::kSonde, 1, &sonde);
    if (r != PROGLOAD_OK)
        return r;
    if (sonde == kSondeSansCode)
        return PROGLOAD_SANS_CODE;
    // Any value other than the two known ones counts as a working module, so the argument is
    // required only to report the error.
    if (sonde != kSondeEnErreur)
        return PROGLOAD_OK;
    if (c.a.args.argument == nullptr)
        return PROGLOAD_ERR_DONNEES;
    c.a.args.argument[0] = kSondeEnErreur;
    return PROGLOAD_EN_ERREUR;
}

// Moves bytes directly between the caller's argument and the module, without the map. The argument
// must have room for `n` bytes: kTailleIdent for the identification, 1 for a key, 3 for the boot
// version.
int Argument(CommandeModule& c, uint32_t adresse, uint32_t n, bool ecrire) {
    uint8_t* arg = c.a.args.argument;
    if (arg == nullptr)
        return PROGLOAD_ERR_DONNEES;
    return ecrire ? c.lien.EcrireBloc(adresse, n, arg) : c.lien.LireBloc(adresse, n, arg);
}

// Command 39: identification byte 57.
int Modele(CommandeModule& c) {
    if (c.a.args.argument == nullptr)
        return PROGLOAD_ERR_DONNEES;
    // The whole identification is read locally, so the caller needs room for one byte only.
    uint8_t ident[kTailleIdent];
    const int r = c.lien.LireBloc(pageModule::kIdent, sizeof ident, ident);
    if (r == PROGLOAD_OK)
        c.a.args.argument[0] = ident[57];
    return r;
}

} // namespace

// Starts from the map held in the loader state, which lets a command such as Communication read
// the status without a new map step.
CommandeModule::CommandeModule(Appel& appel)
    : a(appel), etat(Etat()),
      lien(reinterpret_cast<PFN_SERIALLINK>(appel.serialLink), appel.args.liaison, appel.args.progression,
           appel.args.arret),
      carte(Etat().carteModule) {
    // Gives the link the parameter count that goes with this starting map; EtapeCarte repeats it
    // for a new one.
    lien.SetNombreParametres(carte.zones[ZONE_PARAMETRES].nombre);
}

// Only a missing slot keeps a code of its own; every other codec failure becomes a data error.
int ResultatCodec(int codec) {
    switch (codec) {
    case CODEC_OK: return PROGLOAD_OK;
    case CODEC_SANS_SLOT: return PROGLOAD_METIER_SANS_SLOT;
    default: return PROGLOAD_ERR_DONNEES;
    }
}

uint32_t NombreZone(const SCarteMemoire& carte, int zone) { return carte.zones[zone].nombre; }

// Combines two sources: the caller's module description gives counts, widths and byte order, while
// the identification read from the module gives the base addresses. The map is built aside and
// stored only after its checks, so a failure leaves the previous one in use.
int EtapeCarte(CommandeModule& c) {
    const auto* d = reinterpret_cast<const uint8_t*>(c.a.args.descModule);
    if (d == nullptr)
        return PROGLOAD_ERR_DONNEES;
    uint8_t ident[kTailleIdent];
    const int r = c.lien.LireBloc(pageModule::kIdent, sizeof ident, ident);
    if (r != PROGLOAD_OK)
        return r;
    // These addresses are high byte first whatever `ordreOctets` says: 01 then 80 gives 0x0180.
    auto baseIdent = [&](int k) { return static_cast<uint32_t>(ident[k] << 8 | ident[k + 1]); };
    SCarteMemoire m{};
    m.ordreOctets = Lire32(d + 27612);
    m.premierCodeMetier = 240;
    m.nombreSlotsMetier = d[27608];
    m.tailleSlot = 256;
    m.capaciteForcage = FORCAGE_CAPACITE_MODULE;
    auto zone = [&](int k, uint8_t largeur, uint32_t base, uint16_t nombre) {
        m.zones[k].largeur = largeur;
        m.zones[k].base = base;
        m.zones[k].nombre = nombre;
    };
    zone(ZONE_BITS, d[27584], 0, Lire16(d + 27580));
    zone(ZONE_OCTETS, d[27592], baseIdent(62), Lire16(d + 27588));
    zone(ZONE_BITS_INTERNES, d[27568], 0, Lire16(d + 27564));
    zone(ZONE_MOTS_INTERNES, d[27576], baseIdent(64), Lire16(d + 27572));
    zone(ZONE_PARAMETRES, d[27560], baseIdent(66), Lire16(d + 27556));
    zone(ZONE_PROGRAMME, 2, 0, Lire16(d + 27596));
    zone(ZONE_INIT, 0, 0, Lire16(d + 27600));
    zone(ZONE_ENTETE, 0, 0, kTailleEntete);
    // Each program area has its page, up to the next one: a description
    // announcing more would write one area over the next, or over the header.
    if (m.zones[ZONE_INIT].nombre > pageModule::kCyclique - pageModule::kInit
        || m.zones[ZONE_PROGRAMME].nombre > pageModule::kEntete - pageModule::kCyclique)
        return PROGLOAD_ERR_DONNEES;
    c.carte = m;
    // Keeps the link's parameter count in step with the map just stored.
    c.lien.SetNombreParametres(m.zones[ZONE_PARAMETRES].nombre);
    return PROGLOAD_OK;
}

// Needs a map for the byte order; `run` is left unchanged when the read fails.
int LireStatut(CommandeModule& c, bool& run, uint8_t mot[2]) {
    const int r = c.lien.LireBloc(pageModule::kEtat, 2, mot);
    if (r != PROGLOAD_OK)
        return r;
    // Bit 0 of the low byte tells RUN: with a low-byte-first module that byte is mot[0], otherwise
    // mot[1].
    const uint8_t bas = c.carte.ordreOctets != 0 ? mot[0] : mot[1];
    run = (bas & 1) != 0;
    return PROGLOAD_OK;
}

// Needs the map step first, as the slot count and byte order come from it. Its result stays in the
// loader state for DecoderProgramme.
int LireTableSlots(CommandeModule& c) {
    STableMetier& t = c.etat.metiersModule;
    // Reset before the read, so a link failure doesn't leave the ids of an earlier module in the
    // table.
    t = STableMetier{};
    t.premierCode = c.carte.premierCodeMetier;
    t.nbSlots = c.carte.nombreSlotsMetier;
    t.tailleSlot = c.carte.tailleSlot;
    // Two bytes per slot: 4 slots make an 8-byte read, and slot 3 takes bytes 6 and 7.
    std::vector<uint8_t> table(2u * t.nbSlots);
    const int r = c.lien.LireBloc(pageModule::kTableSlots, static_cast<uint32_t>(table.size()), table.data());
    if (r != PROGLOAD_OK)
        return r;
    for (int k = 0; k < t.nbSlots; ++k)
        t.ids[k] = static_cast<uint16_t>(LireValeur(table.data() + 2 * k, 2, c.carte));
    return PROGLOAD_OK;
}

int CarteEtSlots(CommandeModule& c) {
    const int r = EtapeCarte(c);
    return r != PROGLOAD_OK ? r : LireTableSlots(c);
}

namespace {

// Reads an area of the module whole.
int LireZone(CommandeModule& c, uint32_t adresse, int zone, std::vector<uint8_t>& octets) {
    // The zone's count from the map is used as its length in bytes, so the map step must come
    // first.
    octets.assign(NombreZone(c.carte, zone), 0);
    return c.lien.LireBloc(adresse, static_cast<uint32_t>(octets.size()), octets.data());
}

} // namespace

// Reads one program area and decodes it into `mots`. Both the map and the slot table must be
// loaded, which CarteEtSlots does in the right order.
int LireZoneProgramme(CommandeModule& c, uint32_t adresse, int zone, uint32_t* mots, size_t nombreMots,
                      Definitions& defs) {
    std::vector<uint8_t> octets;
    const int r = LireZone(c, adresse, zone, octets);
    if (r != PROGLOAD_OK)
        return r;
    // Cleared only once the read has succeeded, so a link failure keeps the previous words.
    std::memset(mots, 0, nombreMots * sizeof *mots);
    return ResultatCodec(
        DecoderProgramme(octets.data(), octets.size(), mots, nombreMots, c.etat.metiersModule, c.carte, defs));
}

// With `lister`, the parameter list is rebuilt from the program in the loader state, which must
// already be decoded. Without it, the values are read for the list left by an earlier call.
int LireParametresModule(CommandeModule& c, Definitions& defs, bool lister) {
    std::vector<uint8_t> zone;
    const int r = LireZone(c, pageModule::kParametres, ZONE_PARAMETRES, zone);
    if (r != PROGLOAD_OK)
        return r;
    if (lister
        && ListerParametres(c.etat.programme, IMAGE_MOTS_ZONE2, c.etat.params, c.carte, zone.data(), zone.size(),
                            defs)
               != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    // Takes the values from the same bytes as the listing, so one read of the zone serves both.
    return LireParametres(zone.data(), zone.size(), c.etat.params, c.carte) == CODEC_OK ? PROGLOAD_OK
                                                                                          : PROGLOAD_ERR_DONNEES;
}

int CheminModule(Appel& appel) {
    // Built before the command is known, so every handler finds the link and the starting map
    // ready.
    CommandeModule c(appel);
    switch (appel.args.commande) {
    case PROGLOAD_CMD_ETAT: return EtatRunStop(c);
    case PROGLOAD_CMD_IDENT: return Argument(c, pageModule::kIdent, kTailleIdent, false);
    case PROGLOAD_CMD_PROTECTION: return Protection(c);
    case PROGLOAD_CMD_MOT_DE_PASSE: return VerifierMotDePasse(c);
    case PROGLOAD_CMD_COMPARER: return ModuleComparer(c);
    case PROGLOAD_CMD_LIRE_PROGRAMME: return ModuleLireProgramme(c);
    case PROGLOAD_CMD_RECOMPARER: return ModuleRecomparer(c);
    case PROGLOAD_CMD_EFFACER: return ModuleEffacer(c);
    case PROGLOAD_CMD_ECRIRE_PROGRAMME: return ModuleEcrireProgramme(c);
    case PROGLOAD_CMD_LISTER_METIERS: return ModuleListerMetiers(c);
    // Planning and loading share one handler; the flag tells them apart.
    case PROGLOAD_CMD_PLANIFIER_METIERS: return ModulePlacerMetiers(c, false);
    case PROGLOAD_CMD_CHARGER_METIERS: return ModulePlacerMetiers(c, true);
    case PROGLOAD_CMD_OUVRIR_FORCAGE: return ModuleOuvrirForcage(c);
    case PROGLOAD_CMD_FERMER_FORCAGE: return ModuleFermerForcage(c);
    case PROGLOAD_CMD_LIRE_PARAMETRES: return ModuleLireParametres(c);
    case PROGLOAD_CMD_ECRIRE_PARAMETRES: return ModuleEcrireParametres(c);
    case PROGLOAD_CMD_SCRUTATION: return ModuleScrutation(c, true);
    case PROGLOAD_CMD_SCRUTATION_SANS_PARAM: return ModuleScrutation(c, false);
    case PROGLOAD_CMD_FORCAGE: return ModuleForcage(c);
    case PROGLOAD_CMD_TOUCHE: return Argument(c, pageModule::kTouche, 1, true);
    case PROGLOAD_CMD_ECRAN: return Ecran(c);
    case PROGLOAD_CMD_BLOC_BRUT: return ModuleBlocBrut(c);
    // RUN and STOP are bare link commands: they neither run the map step nor check the permission
    // here.
    case PROGLOAD_CMD_RUN: return c.lien.Commande(3, 0);
    case PROGLOAD_CMD_RUN_V3: return c.lien.Commande(2, 0);
    case PROGLOAD_CMD_STOP: return c.lien.Commande(1, 0);
    case PROGLOAD_CMD_LIRE_HORLOGE:
    case PROGLOAD_CMD_ECRIRE_HORLOGE:
    case PROGLOAD_CMD_ECRIRE_HEURE_ETE:
    case PROGLOAD_CMD_ECRIRE_DERIVE: return Horloge(c);
    case PROGLOAD_CMD_LIRE_COMM:
    case PROGLOAD_CMD_ECRIRE_COMM: return Communication(c);
    case PROGLOAD_CMD_LIRE_ENTETE: return ModuleLireEntete(c);
    case PROGLOAD_CMD_EFFACER_SLOTS: return ModuleEffacerSlots(c);
    case PROGLOAD_CMD_LIRE_SLOTS: return ModuleLireSlots(c);
    case PROGLOAD_CMD_EFFACER_METIER: return ModuleEffacerMetier(c);
    case PROGLOAD_CMD_MODELE: return Modele(c);
    case PROGLOAD_CMD_SET_LANGUE: return Langue(c, true);
    case PROGLOAD_CMD_ETAT_LANGUE: return Langue(c, false);
    case PROGLOAD_CMD_SONDE: return Sonde(c);
    case PROGLOAD_CMD_VERSION_BOOT: return Argument(c, pageModule::kVersionBoot, 3, false);
    // Commands without a case, such as PROGLOAD_CMD_RUN_V2, end here with nothing sent by a
    // handler.
    default: return PROGLOAD_NON_TRAITE;
    }
}

} // namespace progload
