// The module path's program commands: compare, read, erase and write the
// program, read its header, and write a raw block (module software).
#include <cstring>
#include <vector>

#include "ModuleInterne.h"
#include "Octets.h"

namespace progload {

namespace {

constexpr uint8_t kMarque = IMAGE_MARQUE_PROGRAMME;

uint8_t* Octets(SImageProgramme* image) { return reinterpret_cast<uint8_t*>(&image->entete); }
SListeVariables& BlocParametres(SImageProgramme* image) {
    return *reinterpret_cast<SListeVariables*>(&image->nbParams);
}

// The header page (256 bytes, module order) from the image header (bytes
// 0-256, PC order). Image byte 205 has no place in the page.
void ImageVersPage(const uint8_t* img, uint8_t* page, const SCarteMemoire& carte) {
    std::memcpy(page, img, 205);
    for (int k = 0; k < 3; ++k)
        EcrireValeur(page + 205 + 2 * k, 2, Lire16(img + 206 + 2 * k), carte);
    std::memcpy(page + 211, img + 212, 4);
    for (int k = 0; k < 7; ++k)
        EcrireValeur(page + 215 + 2 * k, 2, Lire16(img + 216 + 2 * k), carte);
    std::memcpy(page + 229, img + 230, 3);
    std::memcpy(page + 232, img + 233, 23);
    page[255] = kMarque;
}

void PageVersImage(const uint8_t* page, uint8_t* img, const SCarteMemoire& carte) {
    std::memcpy(img, page, 205);
    for (int k = 0; k < 3; ++k)
        Ecrire16(img + 206 + 2 * k, static_cast<uint16_t>(LireValeur(page + 205 + 2 * k, 2, carte)));
    std::memcpy(img + 212, page + 211, 4);
    for (int k = 0; k < 7; ++k)
        Ecrire16(img + 216 + 2 * k, static_cast<uint16_t>(LireValeur(page + 215 + 2 * k, 2, carte)));
    std::memcpy(img + 230, page + 229, 3);
    std::memcpy(img + 233, page + 232, 23);
    img[256] = page[255];
}

// Reads the memory map, then the header page; 17 when it holds no program.
int LireEntete(CommandeModule& c, uint8_t* page) {
    int r = EtapeCarte(c);
    if (r == PROGLOAD_OK)
        r = c.lien.LireBloc(pageModule::kEntete, kTailleEntete, page);
    if (r != PROGLOAD_OK)
        return r;
    return page[255] == kMarque ? PROGLOAD_OK : PROGLOAD_SANS_PROGRAMME;
}

// The transfer permission is used up by the command that needs it.
bool PrendrePermission(EtatChargeur& e) {
    const bool p = e.permission;
    e.permission = false;
    return p;
}

// Reads the program in the module into the work tables: the cyclic and
// initial areas decoded, the parameter list built and its values read.
int LireProgrammeModule(CommandeModule& c, Definitions& defs) {
    EtatChargeur& e = c.etat;
    std::memset(e.programme, 0, sizeof e.programme);
    std::memset(e.init, 0, sizeof e.init);
    e.params.nombre = 0;
    int r = LireTableSlots(c);
    if (r != PROGLOAD_OK)
        return r;
    c.lien.Progression() = {NombreZone(c.carte, ZONE_PARAMETRES) + NombreZone(c.carte, ZONE_INIT)
                                + NombreZone(c.carte, ZONE_PROGRAMME),
                            0};
    if ((r = LireZoneProgramme(c, pageModule::kCyclique, ZONE_PROGRAMME, e.programme, IMAGE_MOTS_ZONE2, defs))
            != PROGLOAD_OK
        || (r = LireZoneProgramme(c, pageModule::kInit, ZONE_INIT, e.init, IMAGE_MOTS_ZONE1, defs)) != PROGLOAD_OK)
        return r;
    return LireParametresModule(c, defs, true);
}

// Compares the work tables with the image: 42 when a program word differs,
// else 41 when a parameter differs, else 40. The image's parameter block is
// sorted by address first. A value is compared as the module keeps it, in
// its parameter width.
int Comparer(EtatChargeur& e, SImageProgramme* image) {
    if (image->nbParams > IMAGE_NB_PARAMS)
        return PROGLOAD_ERR_DONNEES;
    SListeVariables& bloc = BlocParametres(image);
    TrierParametres(bloc);
    if (std::memcmp(e.programme, image->zone2, sizeof e.programme) != 0
        || std::memcmp(e.init, image->zone1, sizeof e.init) != 0)
        return PROGLOAD_PROGRAMME_DIFFERENT;
    if (bloc.nombre != e.params.nombre)
        return PROGLOAD_PARAMETRES_DIFFERENTS;
    for (uint16_t k = 0; k < bloc.nombre; ++k) {
        const SVariable& lu = e.params.entrees[k];
        const SVariable& voulu = bloc.entrees[k];
        const uint32_t masque = Masque(LargeurParametre(voulu.type));
        if (lu.type != voulu.type || lu.adresse != voulu.adresse || lu.valeur != (voulu.valeur & masque))
            return PROGLOAD_PARAMETRES_DIFFERENTS;
    }
    return PROGLOAD_IDENTIQUES;
}

// The erase sequence around the header: the password and, for a raw block,
// the program mark are cleared in the header page, then the failed tries.
int SequenceEffacement(CommandeModule& c, bool sansProgramme) {
    int r = c.lien.Commande(5, 3);
    uint8_t page[kTailleEntete];
    if (r == PROGLOAD_OK)
        r = c.lien.LireBloc(pageModule::kEntete, sizeof page, page);
    if (r != PROGLOAD_OK)
        return r;
    page[204] = 16;
    page[205] = page[206] = 0;
    EcrireValeur(page + 209, 2, 1, c.carte);
    page[211] = 0;
    page[213] = 2;
    if (sansProgramme)
        page[255] = 0;
    if ((r = c.lien.EcrireBloc(pageModule::kEntete, sizeof page, page)) != PROGLOAD_OK)
        return r;
    for (uint8_t arg : {2, 1, 5})
        if ((r = c.lien.Commande(5, arg)) != PROGLOAD_OK)
            return r;
    uint8_t mdp[128];
    if ((r = c.lien.LireBloc(pageModule::kMotDePasse, sizeof mdp, mdp)) != PROGLOAD_OK)
        return r;
    if (mdp[0] == 0)
        return PROGLOAD_OK;
    mdp[0] = 0;
    return c.lien.EcrireBloc(pageModule::kMotDePasse, sizeof mdp, mdp);
}

int EnStop(CommandeModule& c) {
    bool run = false;
    uint8_t mot[2];
    const int r = LireStatut(c, run, mot);
    if (r != PROGLOAD_OK)
        return r;
    return run ? PROGLOAD_INTERDIT : PROGLOAD_OK;
}

// How compare and read begin: an image to work with, the transfer
// permission (used up), the map step and the header page.
int DebutLecture(CommandeModule& c, uint8_t* page) {
    if (c.a.args.image == nullptr)
        return PROGLOAD_ERR_DONNEES;
    if (!PrendrePermission(c.etat))
        return PROGLOAD_INTERDIT;
    return LireEntete(c, page);
}

} // namespace

int ModuleComparer(CommandeModule& c) {
    uint8_t page[kTailleEntete];
    int r = DebutLecture(c, page);
    if (r != PROGLOAD_OK)
        return r;
    DefinitionsLogicDefs defs(c.a.modeleLogique);
    r = LireProgrammeModule(c, defs);
    return r != PROGLOAD_OK ? r : Comparer(c.etat, c.a.args.image);
}

int ModuleLireProgramme(CommandeModule& c) {
    SImageProgramme* image = c.a.args.image;
    uint8_t page[kTailleEntete];
    int r = DebutLecture(c, page);
    if (r != PROGLOAD_OK)
        return r;
    PageVersImage(page, Octets(image), c.carte);
    if (c.a.args.copieEntete != nullptr)
        std::memcpy(c.a.args.copieEntete, Octets(image), 128);
    image->entete.marqueProgramme = kMarque;
    DefinitionsLogicDefs defs(c.a.modeleLogique);
    if ((r = LireProgrammeModule(c, defs)) != PROGLOAD_OK)
        return r;
    RemplirImageLue(c.etat, *image);
    return PROGLOAD_OK;
}

int ModuleRecomparer(CommandeModule& c) {
    SImageProgramme* image = c.a.args.image;
    return image == nullptr ? PROGLOAD_ERR_DONNEES : Comparer(c.etat, image);
}

int ModuleEffacer(CommandeModule& c) {
    int r = EtapeCarte(c);
    if (r == PROGLOAD_OK)
        r = EnStop(c);
    if (r == PROGLOAD_OK)
        r = EtapeCarte(c);
    return r != PROGLOAD_OK ? r : SequenceEffacement(c, false);
}

// Command 9. Everything is encoded before the module is touched, so that a
// program the codec refuses leaves the module's program as it was.
int ModuleEcrireProgramme(CommandeModule& c) {
    SImageProgramme* image = c.a.args.image;
    if (image == nullptr)
        return PROGLOAD_ERR_DONNEES;
    if (!PrendrePermission(c.etat))
        return PROGLOAD_INTERDIT;
    int r = EtapeCarte(c);
    if (r == PROGLOAD_OK)
        r = EnStop(c);
    if (r == PROGLOAD_OK)
        r = LireTableSlots(c);
    if (r != PROGLOAD_OK)
        return r;

    DefinitionsLogicDefs defs(c.a.modeleLogique);
    std::vector<uint8_t> cyclique(NombreZone(c.carte, ZONE_PROGRAMME), 0);
    std::vector<uint8_t> init(NombreZone(c.carte, ZONE_INIT), 0);
    std::vector<uint8_t> params(NombreZone(c.carte, ZONE_PARAMETRES), 0);
    size_t n = 0;
    if ((r = ResultatCodec(CoderProgramme(image->zone2, IMAGE_MOTS_ZONE2, cyclique.data(), cyclique.size(), n,
                                          c.etat.metiersModule, c.carte, defs)))
            != PROGLOAD_OK
        || (r = ResultatCodec(CoderProgramme(image->zone1, IMAGE_MOTS_ZONE1, init.data(), init.size(), n,
                                             c.etat.metiersModule, c.carte, defs)))
               != PROGLOAD_OK)
        return r;
    if (image->nbParams > IMAGE_NB_PARAMS
        || CoderParametres(BlocParametres(image), params.data(), params.size(), c.carte) != CODEC_OK)
        return PROGLOAD_ERR_DONNEES;
    uint8_t page[kTailleEntete];
    ImageVersPage(Octets(image), page, c.carte);

    for (uint8_t arg : {3, 2, 1, 5})
        if ((r = c.lien.Commande(5, arg)) != PROGLOAD_OK)
            return r;
    c.lien.Progression() = {static_cast<uint32_t>(params.size() + init.size() + cyclique.size()), 0};
    if ((r = c.lien.EcrireBloc(pageModule::kCyclique, static_cast<uint32_t>(cyclique.size()), cyclique.data()))
            != PROGLOAD_OK
        || (r = c.lien.EcrireBloc(pageModule::kInit, static_cast<uint32_t>(init.size()), init.data()))
               != PROGLOAD_OK
        || (r = c.lien.EcrireBloc(pageModule::kParametres, static_cast<uint32_t>(params.size()), params.data()))
               != PROGLOAD_OK)
        return r;
    image->entete.marqueProgramme = kMarque;
    // The header goes last: its mark tells the module that a whole program is
    // there. It is not part of the announced total, so it shows no progress.
    c.lien.Progression() = {};
    return c.lien.EcrireBloc(pageModule::kEntete, sizeof page, page);
}

int ModuleLireEntete(CommandeModule& c) {
    SImageProgramme* image = c.a.args.image;
    if (image == nullptr)
        return PROGLOAD_ERR_DONNEES;
    uint8_t page[kTailleEntete];
    const int r = LireEntete(c, page);
    if (r != PROGLOAD_OK)
        return r;
    PageVersImage(page, Octets(image), c.carte);
    image->entete.marqueProgramme = kMarque;
    return PROGLOAD_OK;
}

// Command 22: a raw block (u32 count, then the data; data bytes 2-4 the
// 24-bit address, high byte first) written to the extended space.
int ModuleBlocBrut(CommandeModule& c) {
    const uint8_t* bloc = c.a.args.blocBrut;
    if (bloc == nullptr)
        return PROGLOAD_ERR_DONNEES;
    const uint32_t n = Lire32(bloc);
    const uint8_t* donnees = bloc + 4;
    if (n < 5)
        return PROGLOAD_ERR_DONNEES;
    uint8_t sonde = 0;
    int r = c.lien.LireBloc(pageModule::kSonde, 1, &sonde);
    if (r != PROGLOAD_OK)
        return r;
    if (sonde == 0) {
        if ((r = EtapeCarte(c)) != PROGLOAD_OK || (r = EnStop(c)) != PROGLOAD_OK)
            return r;
    }
    // A module without executable code has nothing to erase.
    if (sonde != 0xB2) {
        if ((r = EtapeCarte(c)) != PROGLOAD_OK || (r = SequenceEffacement(c, true)) != PROGLOAD_OK)
            return r;
    }
    (void)c.lien.Commande(6, 0);
    const uint32_t adresse =
        pageModule::kEtendu | uint32_t(donnees[2]) << 16 | uint32_t(donnees[3]) << 8 | donnees[4];
    c.lien.Progression() = {n, 0};
    if ((r = c.lien.EcrireBloc(adresse, n, donnees)) != PROGLOAD_OK)
        return r;
    (void)c.lien.Commande(7, 0);
    return PROGLOAD_OK;
}

} // namespace progload
