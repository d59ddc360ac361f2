/* The serial master's entry as a caller that knows only its published
 * tables uses it: SERIALLINK with its six arguments, on a fake module behind
 * a pseudo-terminal. */
#include "contrat/Contrat.h"
#include "fakemodule/FakeModuleC.h"

typedef int32_t (*Seriallink)(int32_t commande, Version* version, uint8_t* port, int32_t nombre, uint32_t adresse,
                              uint8_t* tampon);

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    contrat_section_("seriallink");
    Seriallink serie = (Seriallink)contrat_export(contrat_charger("seriallink"), "SERIALLINK");
    FakeModuleC* m = fakemodule_ouvrir();
    VERIFIER(m != NULL);
    if (serie == NULL || m == NULL)
        return contrat_fin();

    Version v = {0, 0, 0};
    VERIFIER_EGAL(0, serie(0, &v, NULL, 0, 0, NULL));
    VERIFIER_VERSION(v, 47, 0, 9);

    /* The port record: the name from byte 256, the handle at 264. */
    uint8_t port[512];
    memset(port, 0xEE, sizeof port);
    memset(port + 256, 0, 8);
    strncpy((char*)port + 256, fakemodule_port(m), 7);
    uint8_t tampon[8] = {0};
    VERIFIER_EGAL(0, serie(5, NULL, port, 0, 0, NULL));
    VERIFIER_EGAL(1, serie(6, NULL, port, 1, 0x6980, tampon));
    VERIFIER_EGAL(0, fakemodule_nb_requetes(m));

    VERIFIER_EGAL(0, serie(1, NULL, port, 0, 0, NULL));
    int32_t handle = -1;
    memcpy(&handle, port + 264, 4);
    VERIFIER(handle >= 0);
    VERIFIER_EGAL(0xEE, port[268]); /* beyond the handle: not this library's */

    /* A read: the request frame and the bytes read. */
    static const uint8_t heureEte[6] = {60, 1, 3, 5, 10, 5};
    for (uint32_t i = 0; i < 6; ++i)
        fakemodule_ecrire_octet(m, 0x6980 + i, heureEte[i]);
    VERIFIER_EGAL(0, serie(3, NULL, port, 6, 0x6980, tampon));
    VERIFIER(memcmp(tampon, heureEte, 6) == 0);
    char trame[64];
    fakemodule_trame(m, 0, trame, sizeof trame);
    VERIFIER(strcmp(trame, ":010300006980060D\r\n") == 0);

    /* A write, and a write answered with an exception. */
    uint8_t derive = 7;
    VERIFIER_EGAL(0, serie(4, NULL, port, 1, 0x6990, &derive));
    VERIFIER_EGAL(7, fakemodule_octet(m, 0x6990));
    fakemodule_defaut_apres(m, 0, FAKEMODULE_EXCEPTION);
    derive = 9;
    /* A refusal by the module is told apart from a silent line. */
    VERIFIER_EGAL(2, serie(4, NULL, port, 1, 0x6990, &derive));
    VERIFIER_EGAL(7, fakemodule_octet(m, 0x6990));

    VERIFIER_EGAL(0, serie(2, NULL, port, 0, 0, NULL));
    fakemodule_fermer(m);
    return contrat_fin();
}
