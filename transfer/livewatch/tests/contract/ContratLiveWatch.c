/* The monitoring library's entry as a caller that knows only its published
 * tables uses it: LIVEWATCH with its fourteen arguments, over the loader on
 * the FBD simulator. */
#include <stdlib.h>

#include "contrat/Contrat.h"

typedef int32_t (*Livewatch)(int32_t cible, int32_t commande, Version* version, void* const* blocs,
                             uint8_t* ecran, uint8_t* valeurs, uint8_t* liaison, uint8_t* descModule,
                             uint8_t* argument, void* hLogicDefs, void* hBlockPlay, void* hRungPlay,
                             void* hProgLoad, void* hSerialLink);

/* The caller's screen record: the module screen (80 bytes) and a 32-bit
 * change flag. */
enum { ECRAN = 84, DRAPEAU = 80, VALEURS = 44800 };

static uint32_t drapeau(const uint8_t* ecran)
{
    uint32_t d;
    memcpy(&d, ecran + DRAPEAU, 4);
    return d;
}

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    contrat_section_("livewatch");
    contrat_charger("sharedvars");
    void* logicdefs = contrat_charger("logicdefs");
    void* blockplay = contrat_charger("blockplay");
    void* progload = contrat_charger("progload");
    Livewatch lw = (Livewatch)contrat_export(contrat_charger("livewatch"), "LIVEWATCH");
    if (lw == NULL || logicdefs == NULL || blockplay == NULL || progload == NULL)
        return contrat_fin();

    Version v = {0, 0, 0};
    VERIFIER_EGAL(0, lw(1, 0, &v, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL));
    VERIFIER_VERSION(v, 43, 1, 2);

    void* blocs[256] = {0};
    uint8_t ecran[ECRAN];
    uint8_t* valeurs = malloc(VALEURS);
    uint8_t argument[16] = {0};
    uint8_t liaison[512] = {0};

    static const struct {
        int32_t commande, attendu;
    } cas[] = {{1, 0}, {7, 5}, {-1, 5}};
    for (size_t i = 0; i < sizeof cas / sizeof cas[0]; ++i)
        VERIFIER_EGAL(cas[i].attendu, lw(1, cas[i].commande, NULL, blocs, ecran, valeurs, liaison, NULL, argument,
                                         logicdefs, blockplay, NULL, progload, NULL));

    /* The screen: copied once, then unchanged. */
    memset(ecran, 0xFF, sizeof ecran);
    VERIFIER_EGAL(0, lw(1, 6, NULL, blocs, ecran, valeurs, liaison, NULL, argument, logicdefs, blockplay, NULL,
                        progload, NULL));
    VERIFIER_EGAL(3, drapeau(ecran));
    VERIFIER_EGAL(0, lw(1, 6, NULL, blocs, ecran, valeurs, liaison, NULL, argument, logicdefs, blockplay, NULL,
                        progload, NULL));
    VERIFIER_EGAL(4, drapeau(ecran));

    /* The parameters of an empty program: the value table is cleared first. */
    memset(valeurs, 0xFF, VALEURS);
    VERIFIER_EGAL(0, lw(1, 3, NULL, blocs, ecran, valeurs, liaison, NULL, argument, logicdefs, blockplay, NULL,
                        progload, NULL));
    VERIFIER_EGAL(0, valeurs[0]);
    VERIFIER_EGAL(0, valeurs[0x0800]);
    VERIFIER_EGAL(0, valeurs[0x0E00]);

    /* A loader failure: no simulator handle for target 1 (loader 16). */
    VERIFIER_EGAL(3, lw(1, 6, NULL, blocs, ecran, valeurs, liaison, NULL, argument, logicdefs, NULL, NULL,
                        progload, NULL));
    free(valeurs);
    return contrat_fin();
}
