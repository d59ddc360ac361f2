/* The decompiler's entry as a caller that knows only its published tables
 * uses it: PROGPARSE with its eight arguments and the caller's allocation
 * and release callbacks. */
#include <stdlib.h>

#include "contrat/Contrat.h"

enum { IMAGE = 196872, ZONE2 = 65796 };

typedef struct {
    uint8_t entete[260];
    void* configurations[16];
    void* fonctions[256];
} Modele;

typedef void* (*Allouer)(uint32_t taille);
typedef void (*Liberer)(void* bloc);
typedef int32_t (*Progparse)(int32_t commande, Version* version, Modele* modele, const uint8_t* image,
                             void* logicdefs, uint16_t* detail, Allouer allouer, Liberer liberer);

/* The blocks the library asked for and gave back, in order. */
enum { MAX = 64 };
static struct {
    char quoi; /* 'A' allocated, 'L' released */
    uint32_t taille;
    void* bloc;
} journal[MAX];
static int nbJournal = 0;

static void* allouer(uint32_t taille)
{
    void* bloc = calloc(1, taille);
    if (nbJournal < MAX) {
        journal[nbJournal].quoi = 'A';
        journal[nbJournal].taille = taille;
        journal[nbJournal].bloc = bloc;
    }
    ++nbJournal;
    return bloc;
}

static void liberer(void* bloc)
{
    if (nbJournal < MAX) {
        journal[nbJournal].quoi = 'L';
        journal[nbJournal].taille = 0;
        journal[nbJournal].bloc = bloc;
    }
    ++nbJournal;
    free(bloc);
}

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    contrat_section_("progparse");
    void* logicdefs = contrat_charger("logicdefs");
    Progparse pp = (Progparse)contrat_export(contrat_charger("progparse"), "PROGPARSE");
    if (pp == NULL || logicdefs == NULL)
        return contrat_fin();

    Version v = {0, 0, 0};
    VERIFIER_EGAL(0, pp(0, &v, NULL, NULL, NULL, NULL, allouer, liberer));
    VERIFIER_VERSION(v, 45, 1, 1);
    VERIFIER_EGAL(1, pp(0, NULL, NULL, NULL, NULL, NULL, allouer, liberer));
    VERIFIER_EGAL(0, pp(1, NULL, NULL, NULL, NULL, NULL, allouer, liberer));
    VERIFIER_EGAL(1, pp(3, NULL, NULL, NULL, NULL, NULL, allouer, liberer));

    Modele* modele = calloc(1, sizeof *modele);
    uint8_t* image = calloc(1, IMAGE);
    uint16_t detail = 0xFFFF;
    VERIFIER_EGAL(60, pp(2, NULL, modele, NULL, logicdefs, &detail, allouer, liberer));
    VERIFIER_EGAL(1, pp(2, NULL, NULL, image, logicdefs, &detail, allouer, liberer));
    VERIFIER_EGAL(1, pp(2, NULL, modele, image, logicdefs, NULL, allouer, liberer));

    /* An image whose block table begins with 0: an empty function list, the
     * header copied; the scratch blocks are the caller's, given back. */
    memcpy(image, "ENTETE", 6);
    nbJournal = 0;
    VERIFIER_EGAL(0, pp(2, NULL, modele, image, logicdefs, &detail, allouer, liberer));
    VERIFIER_EGAL(0, detail);
    VERIFIER(memcmp(modele->entete, "ENTETE", 6) == 0);
    VERIFIER(modele->fonctions[0] == NULL);
    int alloues = 0, liberes = 0;
    for (int i = 0; i < nbJournal && i < MAX; ++i) {
        if (journal[i].quoi == 'A') {
            ++alloues;
            VERIFIER_EGAL(512, journal[i].taille);
            int rendu = 0;
            for (int j = i + 1; j < nbJournal && j < MAX; ++j)
                rendu += journal[j].quoi == 'L' && journal[j].bloc == journal[i].bloc;
            VERIFIER_EGAL(1, rendu);
        } else {
            ++liberes;
        }
    }
    VERIFIER_EGAL(2, alloues);
    VERIFIER_EGAL(2, liberes);

    /* A type without a definition: its id in the detail word. */
    image[ZONE2] = 200;
    VERIFIER_EGAL(10, pp(2, NULL, modele, image, logicdefs, &detail, allouer, liberer));
    VERIFIER_EGAL(200, detail);
    VERIFIER_EGAL(10, pp(2, NULL, modele, image, NULL, &detail, allouer, liberer));
    for (int i = 0; i < 256; ++i)
        if (modele->fonctions[i] != NULL)
            liberer(modele->fonctions[i]);
    free(modele);
    free(image);
    return contrat_fin();
}
