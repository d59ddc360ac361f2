// The module path's monitoring commands: forcing open and closed, parameters
// read and changed, monitoring passes and forcing changes.
#include <cstring>
#include <vector>

#include "ModuleInterne.h"

namespace progload {

namespace {

constexpr uint32_t kOctetsVerrou = 3u * FORCAGE_CAPACITE_MODULE;

// Empties the loader's own tables only. The module's table is cleared separately by
// EffacerVerrouModule.
void LibererTout(EtatChargeur& e) {
    std::memset(e.verrouModule, 0, sizeof e.verrouModule);
    std::memset(e.fugitifModule, 0, sizeof e.fugitifModule);
    e.nbForcagesModule = 0;
}

int EffacerVerrouModule(CommandeModule& c) {
    const uint8_t zeros[kOctetsVerrou] = {};
    return c.lien.EcrireBloc(pageModule::kForcageVerrou, sizeof zeros, zeros);
}

// Reads and decodes the cyclic program into the program work table.
int DecoderCyclique(CommandeModule& c, Definitions& defs) {
    return LireZoneProgramme(c, pageModule::kCyclique, ZONE_PROGRAMME, c.etat.programme, IMAGE_MOTS_ZONE2, defs);
}

} // namespace

int ModuleOuvrirForcage(CommandeModule& c) {
    EtatChargeur& e = c.etat;
    // The flag drops first and comes back only as the last step, so an opening that fails midway
    // leaves ModuleScrutation and ModuleForcage answering PROGLOAD_INTERDIT.
    e.forcageOuvert = false;
    DefinitionsLogicDefs defs(c.a.modeleLogique);
    int r = EtapeCarte(c);
    if (r == PROGLOAD_OK)
        r = EffacerVerrouModule(c);
    if (r == PROGLOAD_OK)
        r = LireTableSlots(c);
    if (r != PROGLOAD_OK)
        return r;
    // The announced total leaves out the initial area, because opening reads only the cyclic
    // program and the parameters.
    c.lien.Progression() = {NombreZone(c.carte, ZONE_PARAMETRES) + NombreZone(c.carte, ZONE_PROGRAMME), 0};
    if ((r = DecoderCyclique(c, defs)) != PROGLOAD_OK)
        return r;
    // The lists of bits and words are drawn from the program just decoded. Each monitoring pass
    // later fills these same lists with values, so they must be built before the flag is set.
    if (ListerVariables(e.programme, IMAGE_MOTS_ZONE2, e.bits, e.mots, c.carte, defs) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    if ((r = LireParametresModule(c, defs, true)) != PROGLOAD_OK || (r = EffacerVerrouModule(c)) != PROGLOAD_OK
        || (r = c.lien.Commande(4, 0)) != PROGLOAD_OK)
        return r;
    // Only a port in the per-block state is opened here. In any other state it is left as it is.
    if (c.lien.EtatPort() == PORT_PAR_BLOC && (r = c.lien.OuvrirPort()) != PROGLOAD_OK)
        return r;
    // The module's table was just cleared: the loader's starts empty too.
    LibererTout(e);
    e.forcageOuvert = true;
    return PROGLOAD_OK;
}

int ModuleFermerForcage(CommandeModule& c) {
    EtatChargeur& e = c.etat;
    // The loader's side is closed before any exchange, so forcing counts as closed even when the
    // link fails afterwards.
    e.forcageOuvert = false;
    LibererTout(e);
    const uint8_t port = c.lien.EtatPort();
    // With the port held elsewhere nothing is sent: the call succeeds with only the loader's own
    // state cleared.
    if (port == PORT_TENU_AILLEURS)
        return PROGLOAD_OK;
    int r = PROGLOAD_OK;
    // A port found open is closed before the remaining exchanges. If closing fails, command 10 and
    // the clearing of the module's table are not attempted.
    if (port == PORT_OUVERT && (r = c.lien.FermerPort()) != PROGLOAD_OK)
        return r;
    if ((r = EtapeCarte(c)) != PROGLOAD_OK || (r = c.lien.Commande(10, 0)) != PROGLOAD_OK)
        return r;
    return EffacerVerrouModule(c);
}

int ModuleLireParametres(CommandeModule& c) {
    if (c.a.args.valeurs == nullptr)
        return PROGLOAD_ERR_DONNEES;
    DefinitionsLogicDefs defs(c.a.modeleLogique);
    // The cyclic program is decoded anew into the work table before the parameters are read, so
    // this command does not depend on an earlier opening.
    int r = CarteEtSlots(c);
    if (r == PROGLOAD_OK)
        r = DecoderCyclique(c, defs);
    if (r == PROGLOAD_OK)
        r = LireParametresModule(c, defs, true);
    if (r != PROGLOAD_OK)
        return r;
    RemplirValeursParametres(c.etat.params, *c.a.args.valeurs);
    return PROGLOAD_OK;
}

// Command 16: the changes go in one write of the span that covers them all.
// Bytes of the span that no change covers are sent as the module holds them,
// so that a parameter lying between two changes keeps its value.
int ModuleEcrireParametres(CommandeModule& c) {
    const SListeVariables* liste = c.a.args.modifications;
    if (liste == nullptr)
        return PROGLOAD_ERR_DONNEES;
    int r = EtapeCarte(c);
    if (r != PROGLOAD_OK)
        return r;
    const uint32_t nombre = NombreZone(c.carte, ZONE_PARAMETRES);
    std::vector<uint8_t> zone(nombre, 0);
    uint32_t debut = 0;
    uint32_t etendue = 0;
    // The coder places the new values in zone at their own offsets and reports the span: debut is
    // its first byte, etendue its length.
    if (CoderModifsParametres(*liste, zone.data(), zone.size(), debut, etendue, c.carte) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    if (etendue == 0)
        return PROGLOAD_OK;
    // With a 2-byte change at address 10 and a 4-byte one at 16, the span is 10 bytes from 10. Its
    // bytes 0-1 and 6-9 are covered, 2-5 are a hole.
    std::vector<bool> couvert(etendue, false);
    for (uint16_t k = 0; k < liste->nombre; ++k) {
        const SVariable& v = liste->entrees[k];
        for (uint32_t i = 0; i < LargeurParametre(v.type); ++i)
            couvert[v.adresse - debut + i] = true;
    }
    bool trous = false;
    for (bool b : couvert)
        trous = trous || !b;
    // Changes that touch each other leave no hole and go out without this extra read.
    if (trous) {
        // Whole rows from the row of the first byte through the row of the last.
        const uint32_t premiere = debut & ~(kTailleLigne - 1);
        // The masks need a row size that is a power of two. With rows of 16, a span of 30 bytes
        // from 20 reads bytes 16 to 63.
        const uint32_t fin = (debut + etendue + kTailleLigne - 1) & ~(kTailleLigne - 1);
        std::vector<uint8_t> lu(fin - premiere);
        if ((r = c.lien.LireBloc(pageModule::kParametres + premiere, static_cast<uint32_t>(lu.size()), lu.data()))
            != PROGLOAD_OK)
            return r;
        // The two buffers start at different places: zone at the area's start, lu at its first
        // row. With debut 20 and premiere 16, byte 0 of the span is lu[4].
        for (uint32_t i = 0; i < etendue; ++i)
            if (!couvert[i])
                zone[debut + i] = lu[debut - premiere + i];
    }
    // Only the span is written, even when whole rows were read to fill it.
    return c.lien.EcrireBloc(pageModule::kParametres + debut, etendue, zone.data() + debut);
}

int ModuleScrutation(CommandeModule& c, bool avecParametres) {
    EtatChargeur& e = c.etat;
    if (!e.forcageOuvert)
        return PROGLOAD_INTERDIT;
    SValeursCible* valeurs = c.a.args.valeurs;
    if (valeurs == nullptr)
        return PROGLOAD_ERR_DONNEES;
    int r = EtapeCarte(c);
    if (r != PROGLOAD_OK)
        return r;
    // The live image holds the bits first, packed eight to a byte, then the byte area. With 256
    // bits and 100 bytes, the words are decoded from offset 32 of a 132-byte image.
    const uint32_t octetsBits = NombreZone(c.carte, ZONE_BITS) / 8;
    std::vector<uint8_t> image(octetsBits + NombreZone(c.carte, ZONE_OCTETS));
    if ((r = c.lien.LireImageVivante(static_cast<uint32_t>(image.size()), image.data())) != PROGLOAD_OK)
        return r;
    if (LireBits(image.data(), octetsBits, e.bits, c.carte) != CODEC_OK
        || LireMots(image.data() + octetsBits, image.size() - octetsBits, e.mots, c.carte) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    // The variables are handed over before the parameters are read, so a failed parameter read
    // returns an error with the variables already filled in.
    RemplirValeursVariables(e.bits, e.mots, *valeurs);
    if (!avecParametres)
        return PROGLOAD_OK;
    DefinitionsLogicDefs defs(c.a.modeleLogique);
    // Unlike the other callers this one passes false and decodes no program: it works on the
    // parameter list that the opening left in the state.
    if ((r = LireParametresModule(c, defs, false)) != PROGLOAD_OK)
        return r;
    RemplirValeursParametres(e.params, *valeurs);
    return PROGLOAD_OK;
}

int ModuleForcage(CommandeModule& c) {
    EtatChargeur& e = c.etat;
    int r = EtapeCarte(c);
    if (r != PROGLOAD_OK)
        return r;
    if (!e.forcageOuvert)
        return PROGLOAD_INTERDIT;
    if (c.a.args.argument == nullptr)
        return PROGLOAD_ERR_DONNEES;
    SForcage f;
    // The argument is a plain byte buffer with no promised alignment, so the request is copied
    // into a structure instead of being read through a cast.
    std::memcpy(&f, c.a.args.argument, sizeof f);
    if ((r = AppliquerForcage(f, e.nbForcagesModule, FORCAGE_CAPACITE_MODULE, e.verrouModule, e.fugitifModule,
                              c.carte, PROGLOAD_CIBLE_MODULE))
        != PROGLOAD_OK)
        return r;
    if (f.operation == FORCAGE_FUGITIF) {
        // The bytes are coded before the two entries are freed, since coding reads them. Freeing
        // them keeps this forcing out of the next one, and it happens even if the write then
        // fails.
        uint8_t octets[4];
        CoderFugitifModule(e.fugitifModule, c.carte, octets);
        e.fugitifModule[0] = ENTREE_LIBRE;
        e.fugitifModule[6] = ENTREE_LIBRE;
        return c.lien.EcrireBloc(pageModule::kForcageFugitif, sizeof octets, octets);
    }
    // The whole table is sent after any other operation, three bytes per possible entry, so the
    // module's copy is replaced rather than patched.
    uint8_t octets[kOctetsVerrou];
    CoderVerrouModule(e.verrouModule, FORCAGE_CAPACITE_MODULE, c.carte, octets);
    return c.lien.EcrireBloc(pageModule::kForcageVerrou, sizeof octets, octets);
}

} // namespace progload
