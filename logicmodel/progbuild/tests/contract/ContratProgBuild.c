/* The compiler's entry as a caller that knows only its published tables
 * uses it: PROGBUILD with its eleven arguments, the logic model bound
 * through the handle it is given. */
#include <stdlib.h>

#include "contrat/Contrat.h"

enum { IMAGE = 196872, ZONE2 = 65796, NB_PARAMS = 98564, RAPPORT = 76, MODULE = 27632, TAILLE_FLASH = 27604, CODE = 256 };

/* The program model: the header, the configuration list and the function
 * list, with the caller's own pointers. */
typedef struct {
    uint8_t entete[260];
    void* configurations[16];
    void* fonctions[256];
} Modele;

typedef int32_t (*Progbuild)(int32_t commande, Version* version, Modele* modele, const uint16_t* codeModule,
                             const uint8_t* codeExt1, const uint8_t* codeExt2, intptr_t reserve, uint8_t* image,
                             uint8_t* rapport, const uint32_t* caracteres, void* logicdefs);
typedef uint32_t (*ModeleQ2)(uint32_t commande, Version* version, const uint8_t* code, uint8_t* desc);

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    contrat_section_("progbuild");
    void* sharedvars = contrat_charger("sharedvars");
    void* logicdefs = contrat_charger("logicdefs");
    Progbuild pb = (Progbuild)contrat_export(contrat_charger("progbuild"), "PROGBUILD");
    ModeleQ2 q2 = (ModeleQ2)contrat_export(logicdefs, "LOGICDEFS_MODELE_Q2");
    if (pb == NULL || q2 == NULL)
        return contrat_fin();

    Version v = {0, 0, 0};
    VERIFIER_EGAL(0, pb(0, &v, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL));
    VERIFIER_VERSION(v, 42, 1, 6);
    VERIFIER_EGAL(0, pb(0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL));
    VERIFIER_EGAL(0, pb(1, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL));
    VERIFIER_EGAL(1, pb(4, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL));

    Modele* modele = calloc(1, sizeof *modele);
    uint8_t* image = malloc(IMAGE);
    uint8_t rapport[RAPPORT];
    const uint16_t sansCode = 0;

    /* Without the logic model's entries. */
    VERIFIER_EGAL(10, pb(2, NULL, modele, &sansCode, NULL, NULL, 0, image, rapport, NULL, NULL));
    VERIFIER_EGAL(10, pb(2, NULL, modele, &sansCode, NULL, NULL, 0, image, rapport, NULL, sharedvars));

    /* The module's description is not registered yet. */
    VERIFIER_EGAL(20, pb(2, NULL, modele, &sansCode, NULL, NULL, 0, image, rapport, NULL, logicdefs));

    /* A program without blocks: a header, area 2 holding a single 0 word and
     * an empty parameter table; with module code 0 no resource check. The
     * description under code 0 gives the page size of operand memory. */
    uint8_t* desc = calloc(1, MODULE);
    desc[TAILLE_FLASH + 1] = 1; /* pages of 256 bytes */
    VERIFIER_EGAL(0, q2(5, NULL, NULL, desc));
    memcpy(modele->entete, "PROGRAMME", 9);
    memset(image, 0xCC, IMAGE);
    memset(rapport, 0xCC, sizeof rapport);
    VERIFIER_EGAL(0, pb(2, NULL, modele, &sansCode, NULL, NULL, 0, image, rapport, NULL, logicdefs));
    VERIFIER(memcmp(image, "PROGRAMME", 9) == 0);
    VERIFIER_EGAL(0, image[ZONE2] | image[ZONE2 + 1] | image[ZONE2 + 2] | image[ZONE2 + 3]);
    VERIFIER_EGAL(0, image[NB_PARAMS] | image[NB_PARAMS + 1]);
    VERIFIER_EGAL(0, rapport[0]);

    /* The same program for module 1, whose memories are all of size 0: even
     * the empty program's area-2 byte does not fit, a resource conflict. The
     * image is complete, its header (and the model's) carries the counters:
     * areas 2 and 1 of one byte each, the five memory counters at 0. */
    const uint16_t moduleUn = 1;
    desc[CODE] = 1;
    VERIFIER_EGAL(0, q2(5, NULL, NULL, desc));
    memset(image, 0xCC, IMAGE);
    memset(modele->entete + 216, 0xCC, 14);
    VERIFIER_EGAL(90, pb(2, NULL, modele, &moduleUn, NULL, NULL, 0, image, rapport, NULL, logicdefs));
    for (int octet = 216; octet < 230; octet += 2) {
        const int attendu = octet < 220 ? 1 : 0;
        VERIFIER_EGAL(attendu, image[octet] | image[octet + 1] << 8);
        VERIFIER_EGAL(attendu, modele->entete[octet] | modele->entete[octet + 1] << 8);
    }
    free(desc);
    free(modele);
    free(image);
    return contrat_fin();
}
