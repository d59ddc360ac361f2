/* The loader's entry as a caller that knows only its published tables uses
 * it: PROGLOAD with its twenty arguments and a progress callback that
 * returns nothing, on the FBD simulator and on a fake module behind a
 * pseudo-terminal. */
#include <stdlib.h>

#include "contrat/Contrat.h"
#include "fakemodule/FakeModuleC.h"

typedef void (*Progression)(uint32_t total, uint32_t fait, uint32_t essai);
typedef int32_t (*Progload)(int32_t cible, int32_t commande, uint8_t* argument, Version* version, uint8_t* image,
                            uint8_t* tableMetiers, uint8_t* tableSlots, uint8_t* blocBrut, uint8_t* ecran,
                            uint8_t* valeurs, uint8_t* modifications, uint8_t* copieEntete, uint8_t* horloge,
                            uint8_t* liaison, uint8_t* descModule, Progression progression, void* hLogicDefs,
                            void* hBlockPlay, void* hRungPlay, void* hSerialLink);

/* The arguments of one call, in the entry's order. */
typedef struct {
    int32_t cible, commande;
    uint8_t* argument;
    Version* version;
    uint8_t *image, *tableMetiers, *tableSlots, *blocBrut, *ecran, *valeurs, *modifications, *copieEntete,
        *horloge, *liaison, *descModule;
    Progression progression;
    void *hLogicDefs, *hBlockPlay, *hRungPlay, *hSerialLink;
} Args;

static Progload progload;

static int32_t appeler(const Args* a)
{
    return progload(a->cible, a->commande, a->argument, a->version, a->image, a->tableMetiers, a->tableSlots,
                    a->blocBrut, a->ecran, a->valeurs, a->modifications, a->copieEntete, a->horloge, a->liaison,
                    a->descModule, a->progression, a->hLogicDefs, a->hBlockPlay, a->hRungPlay, a->hSerialLink);
}

/* Every progress call, in order. */
enum { MAX_APPELS = 64 };
static struct {
    uint32_t total, fait, essai;
} appels[MAX_APPELS];
static int nbAppels = 0;

/* The number of calls so far; kept out of line so that the callback below
 * returns with a value other than 0 in the return register, which a caller
 * that read an answer from it would take for a request to stop. */
__attribute__((noinline)) static int compter(void)
{
    return nbAppels + 1;
}

static void progres(uint32_t total, uint32_t fait, uint32_t essai)
{
    if (nbAppels < MAX_APPELS) {
        appels[nbAppels].total = total;
        appels[nbAppels].fait = fait;
        appels[nbAppels].essai = essai;
    }
    ++nbAppels;
    (void)compter();
}

static void simulateur(void* logicdefs, void* blockplay, void* sharedvars)
{
    contrat_section_("progload, simulator");
    uint8_t argument[16] = {0};
    uint8_t* valeurs = calloc(1, 44800);
    Version v = {0, 0, 0};
    Args a = {0};
    a.argument = argument;
    a.valeurs = valeurs;
    a.hLogicDefs = logicdefs;
    a.hBlockPlay = blockplay;

    /* Command 0 answers the version whatever the target's handle, but not
     * without the logic model's entries. */
    a.cible = 1;
    a.version = &v;
    a.hBlockPlay = NULL;
    VERIFIER_EGAL(0, appeler(&a));
    VERIFIER_VERSION(v, 46, 1, 15);
    a.hLogicDefs = NULL;
    VERIFIER_EGAL(16, appeler(&a));
    a.hLogicDefs = sharedvars; /* a library without LOGICDEFS_MODELE_X */
    VERIFIER_EGAL(16, appeler(&a));
    a.hLogicDefs = logicdefs;
    a.hBlockPlay = blockplay;
    a.version = NULL;

    static const struct {
        int32_t commande, attendu;
    } cas[] = {
        {48, 14}, {31, 14}, {2, 11}, {3, 30}, {4, 0}, {17, 12}, {19, 12},
    };
    for (size_t i = 0; i < sizeof cas / sizeof cas[0]; ++i) {
        a.commande = cas[i].commande;
        memset(argument, 0, sizeof argument);
        VERIFIER_EGAL(cas[i].attendu, appeler(&a));
    }

    /* Speed read back as written. */
    const uint8_t vitesse[5] = {5, 0x12, 0x34, 0x56, 0x78};
    memcpy(argument, vitesse, sizeof vitesse);
    a.commande = 34;
    VERIFIER_EGAL(0, appeler(&a));
    memset(argument, 0, sizeof argument);
    a.commande = 35;
    VERIFIER_EGAL(0, appeler(&a));
    VERIFIER(memcmp(argument, vitesse, sizeof vitesse) == 0);

    /* Monitoring passes only while forcing is open. */
    const uint8_t lente[5] = {1, 0, 0, 0, 1};
    memcpy(argument, lente, sizeof lente);
    a.commande = 34;
    VERIFIER_EGAL(0, appeler(&a));
    a.commande = 13;
    VERIFIER_EGAL(0, appeler(&a));
    memset(argument, 0, sizeof argument);
    a.commande = 17;
    VERIFIER_EGAL(0, appeler(&a));
    a.commande = 14;
    VERIFIER_EGAL(0, appeler(&a));
    a.commande = 17;
    VERIFIER_EGAL(12, appeler(&a));

    /* Languages: none active at load; the active one cannot be made active. */
    static const struct {
        int32_t commande;
        uint8_t langue;
        int32_t attendu;
    } langues[] = {{41, 0, 72}, {40, 0, 0}, {40, 0, 11}, {41, 0, 0}, {41, 1, 72}, {41, 7, 70}, {40, 7, 70}};
    for (size_t i = 0; i < sizeof langues / sizeof langues[0]; ++i) {
        argument[0] = langues[i].langue;
        a.commande = langues[i].commande;
        VERIFIER_EGAL(langues[i].attendu, appeler(&a));
    }
    free(valeurs);
}

/* A raw block (command 22) of 300 bytes to a module whose probe byte reads
 * 0xB2: no erase, {6, 0}, the block in requests of 64 bytes, {7, 0}. */
static void module(void* logicdefs, void* seriallink)
{
    contrat_section_("progload, module");
    FakeModuleC* m = fakemodule_ouvrir();
    VERIFIER(m != NULL);
    if (m == NULL)
        return;
    fakemodule_ecrire_octet(m, 0x6D00, 0xB2);

    uint8_t liaison[512] = {0};
    strncpy((char*)liaison + 256, fakemodule_port(m), 7);
    const int32_t aucun = -1;
    memcpy(liaison + 264, &aucun, 4);

    enum { N = 300 };
    uint8_t bloc[4 + N];
    const uint32_t n = N;
    memcpy(bloc, &n, 4);
    for (uint32_t i = 0; i < N; ++i)
        bloc[4 + i] = (uint8_t)(i * 7 + 1);
    bloc[4 + 2] = 0x01; /* module address 0x010000 in the extended space */
    bloc[4 + 3] = 0x00;
    bloc[4 + 4] = 0x00;

    Args a = {0};
    a.cible = 0;
    a.commande = 22;
    a.blocBrut = bloc;
    a.liaison = liaison;
    a.progression = progres;
    a.hLogicDefs = logicdefs;
    a.hSerialLink = seriallink;

    nbAppels = 0;
    VERIFIER_EGAL(0, appeler(&a));
    /* One call after each request but the last, never one with a total of 0. */
    VERIFIER_EGAL(4, nbAppels);
    for (int i = 0; i < nbAppels && i < MAX_APPELS; ++i) {
        VERIFIER_EGAL(N, appels[i].total);
        VERIFIER_EGAL(64 * (i + 1), appels[i].fait);
        VERIFIER_EGAL(1, appels[i].essai);
    }
    for (uint32_t i = 0; i < N; ++i)
        if (fakemodule_octet(m, 0x80010000u + i) != bloc[4 + i]) {
            VERIFIER(!"block written as given");
            break;
        }
    VERIFIER_EGAL(liaison[268], 0);

    /* The third data request fails: the whole block again, as attempt 2,
     * its counter started again. */
    fakemodule_effacer_requetes(m);
    fakemodule_defaut_apres(m, 4, FAKEMODULE_BAD_LRC);
    nbAppels = 0;
    VERIFIER_EGAL(0, appeler(&a));
    static const uint32_t attendus[][2] = {{64, 1}, {128, 1}, {64, 2}, {128, 2}, {192, 2}, {256, 2}};
    VERIFIER_EGAL(6, nbAppels);
    for (int i = 0; i < 6 && i < nbAppels; ++i) {
        VERIFIER_EGAL(N, appels[i].total);
        VERIFIER_EGAL(attendus[i][0], appels[i].fait);
        VERIFIER_EGAL(attendus[i][1], appels[i].essai);
    }

    /* The module refuses the third data request (the serial master's
     * answer 2): 18, and the block is not sent again. */
    fakemodule_defaut_apres(m, 4, FAKEMODULE_EXCEPTION);
    nbAppels = 0;
    VERIFIER_EGAL(18, appeler(&a));
    VERIFIER_EGAL(2, nbAppels);

    /* A read of two requests in a command without a total shows no progress. */
    uint8_t ident[102] = {0};
    fakemodule_ecrire_octet(m, 0x6600 + 57, 1);
    fakemodule_ecrire_octet(m, 0x6600 + 101, 0x5A);
    a.commande = 2;
    a.blocBrut = NULL;
    a.argument = ident;
    nbAppels = 0;
    fakemodule_effacer_requetes(m);
    VERIFIER_EGAL(0, appeler(&a));
    VERIFIER_EGAL(0, nbAppels);
    VERIFIER_EGAL(2, fakemodule_nb_requetes(m));
    VERIFIER_EGAL(1, ident[57]);
    VERIFIER_EGAL(0x5A, ident[101]);

    /* Out of range on the module path too. */
    a.commande = 48;
    VERIFIER_EGAL(14, appeler(&a));
    fakemodule_fermer(m);
}

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    void* sharedvars = contrat_charger("sharedvars");
    void* logicdefs = contrat_charger("logicdefs");
    void* blockplay = contrat_charger("blockplay");
    void* seriallink = contrat_charger("seriallink");
    void* h = contrat_charger("progload");
    progload = (Progload)contrat_export(h, "PROGLOAD");
    if (progload != NULL && logicdefs != NULL && blockplay != NULL && seriallink != NULL) {
        simulateur(logicdefs, blockplay, sharedvars);
        module(logicdefs, seriallink);
    }
    return contrat_fin();
}
