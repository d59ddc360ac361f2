/* The logic model's four entries as a caller that knows only their
 * published tables uses them: commands, keys by address, records copied
 * whole, result codes. */
#include <stdlib.h>

#include "contrat/Contrat.h"

/* Resolves four entry points from one loaded library and checks the code that each call returns,
   plus the bytes of the records read back. An entry picks its operation from the command in its
   first argument, and pointers a command does not need are passed as NULL. The library keeps its
   tables between calls, so the order matters: a record is added, read back, removed, then found
   missing. The sizes here are whole records in bytes, used for allocation and for full
   comparisons. */
enum { DEF = 126348, MODULE = 27632, EXTENSION = 12104, PERF = 11272, PERF_ENTREE = 44 };

/* def is an input for command 2 and an output for command 4, so it cannot be const. */
typedef uint32_t (*ModeleLogique)(uint32_t commande, Version* version, const uint16_t* type, uint8_t* def);
typedef uint32_t (*ModeleQ2)(uint32_t commande, Version* version, const uint8_t* code, uint8_t* desc);
/* The two keys form an ordered pair: a record stored under 1, 3 is not found under 3, 1. */
typedef uint32_t (*ModeleX)(uint32_t commande, Version* version, const uint8_t* cleA, const uint8_t* cleB,
                            uint8_t* desc);
typedef uint32_t (*ModelePerf)(uint32_t commande, Version* version, const uint16_t* sousCle, const uint8_t* cle,
                               const uint32_t* taille, uint8_t* perf, uint8_t* resultat);

/* Assembles the id byte by byte, low byte first, so host byte order and alignment do not matter:
   0xC8, 0x00 gives 200. */
static uint16_t type(const uint8_t* def)
{
    return (uint16_t)(def[26] | def[27] << 8);
}

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    void* h = contrat_charger("logicdefs");
    ModeleLogique logique = (ModeleLogique)contrat_export(h, "LOGICDEFS_MODELE_LOGIQUE");
    ModeleQ2 q2 = (ModeleQ2)contrat_export(h, "LOGICDEFS_MODELE_Q2");
    ModeleX x = (ModeleX)contrat_export(h, "LOGICDEFS_MODELE_X");
    ModelePerf perf = (ModelePerf)contrat_export(h, "LOGICDEFS_MODELE_PERF");
    /* Stops here on a failed lookup, since the calls below would go through a null pointer. */
    if (logique == NULL || q2 == NULL || x == NULL || perf == NULL)
        return contrat_fin();

    contrat_section_("logicdefs, versions");
    Version v[4];
    /* Cleared so that an entry that writes nothing cannot pass on stack leftovers. */
    memset(v, 0, sizeof v);
    VERIFIER_EGAL(0, logique(0, &v[0], NULL, NULL));
    VERIFIER_EGAL(0, q2(0, &v[1], NULL, NULL));
    VERIFIER_EGAL(0, x(0, &v[2], NULL, NULL, NULL));
    VERIFIER_EGAL(0, perf(0, &v[3], NULL, NULL, NULL, NULL, NULL));
    for (int i = 0; i < 4; ++i)
        VERIFIER_VERSION(v[i], 41, 1, 5);

    contrat_section_("logicdefs, definitions");
    uint8_t* def = calloc(1, DEF);
    /* A NULL name marks a type expected to be refused with 1; its buffer is then not examined. */
    static const struct {
        uint16_t type;
        uint32_t attendu;
        const char* nom;
    } lectures[] = {
        {1, 0, "ALT"}, {53, 0, "IN_BT_B"}, {54, 0, "IN_BT_ESC"}, {169, 1, NULL}, {170, 1, NULL},
        {65, 1, NULL}, {153, 0, "temporisateur"}, {173, 0, "HIGH SPEED COUNTER"}, {200, 1, NULL},
    };
    for (size_t i = 0; i < sizeof lectures / sizeof lectures[0]; ++i) {
        /* Cleared for each row, or the name left by the previous read could satisfy the check. */
        memset(def, 0, DEF);
        VERIFIER_EGAL(lectures[i].attendu, logique(4, NULL, &lectures[i].type, def));
        if (lectures[i].nom != NULL) {
            VERIFIER(strcmp((const char*)def, lectures[i].nom) == 0);
            VERIFIER_EGAL(lectures[i].type, type(def));
        }
    }
    VERIFIER_EGAL(0, logique(1, NULL, NULL, NULL));
    VERIFIER_EGAL(4, logique(99, NULL, NULL, NULL));

    /* A user definition: 200 and up only, once. */
    memset(def, 0, DEF);
    strcpy((char*)def, "UTILISATEUR");
    /* The rows depend on each other: 200 is added, refused as a duplicate with 4, removed, then
       refused with 1 as missing. The last add and remove show that the id can be reused, and leave
       it free for the round trip below. */
    static const struct {
        uint32_t commande;
        uint16_t type;
        uint32_t attendu;
    } utilisateur[] = {
        {2, 199, 4}, {2, 200, 0}, {2, 200, 4}, {3, 199, 4}, {3, 200, 0}, {3, 200, 1}, {2, 200, 0}, {3, 200, 0},
    };
    for (size_t i = 0; i < sizeof utilisateur / sizeof utilisateur[0]; ++i) {
        def[26] = (uint8_t)utilisateur[i].type;
        def[27] = (uint8_t)(utilisateur[i].type >> 8);
        VERIFIER_EGAL(utilisateur[i].attendu, logique(utilisateur[i].commande, NULL, &utilisateur[i].type, def));
    }
    uint16_t deuxCents = 200;
    uint8_t* lu = calloc(1, DEF);
    def[26] = 200;
    def[27] = 0;
    VERIFIER_EGAL(0, logique(2, NULL, &deuxCents, def));
    VERIFIER_EGAL(0, logique(4, NULL, &deuxCents, lu));
    VERIFIER(memcmp(def, lu, DEF) == 0);
    VERIFIER_EGAL(0, logique(3, NULL, &deuxCents, NULL));

    contrat_section_("logicdefs, modules");
    uint8_t* module = calloc(1, MODULE);
    uint8_t* moduleLu = calloc(1, MODULE);
    const uint8_t code = 0x12, autre = 0x77;
    VERIFIER_EGAL(4, q2(7, NULL, &code, moduleLu)); /* table empty */
    /* The key sits inside the record at offset 256, which is why command 5 is given no separate
       code. */
    module[256] = code;
    module[300] = 0xA5;
    VERIFIER_EGAL(0, q2(5, NULL, NULL, module));
    VERIFIER_EGAL(0, q2(7, NULL, &code, moduleLu));
    VERIFIER(memcmp(module, moduleLu, MODULE) == 0);
    /* An unknown code gives 6 while the table holds a module, but 4 once it is empty. */
    VERIFIER_EGAL(6, q2(7, NULL, &autre, moduleLu));
    VERIFIER_EGAL(6, q2(6, NULL, &autre, NULL));
    VERIFIER_EGAL(0, q2(6, NULL, &code, NULL));
    VERIFIER_EGAL(4, q2(6, NULL, &code, NULL));
    /* Command 8 stores a record through the x entry, but q2 must refuse it. */
    VERIFIER_EGAL(4, q2(8, NULL, &code, module));

    contrat_section_("logicdefs, extensions");
    uint8_t* extension = calloc(1, EXTENSION);
    uint8_t* extensionLue = calloc(1, EXTENSION);
    const uint8_t cleA = 1, cleB = 3;
    extension[256] = cleA;
    extension[260] = cleB;
    extension[5] = 0x5C;
    VERIFIER_EGAL(0, x(8, NULL, NULL, NULL, extension));
    VERIFIER_EGAL(0, x(10, NULL, &cleA, &cleB, extensionLue));
    VERIFIER(memcmp(extension, extensionLue, EXTENSION) == 0);
    /* Same two values, swapped: the record exists, yet the lookup must fail with 7. */
    VERIFIER_EGAL(7, x(10, NULL, &cleB, &cleA, extensionLue));
    VERIFIER_EGAL(0, x(9, NULL, &cleA, &cleB, NULL));
    VERIFIER_EGAL(4, x(10, NULL, &cleA, &cleB, extensionLue));

    contrat_section_("logicdefs, performances");
    uint8_t* record = calloc(1, PERF);
    uint8_t resultat[PERF_ENTREE];
    const uint8_t cle = 5, vide = 6, absente = 9;
    const uint32_t taille = PERF;
    const uint16_t sousCle = 17, autreSousCle = 18;
    /* Layout: key at 0, used-entry count at 4, then 44-byte entries from 8. The size leaves room
       for (11272 - 8) / 44 = 256 entries. */
    record[0] = cle;
    record[4] = 1;          /* one used entry */
    record[8] = 17;         /* its sub-key, the function type id */
    record[8 + 39] = 2;     /* business slots */
    record[8 + 40] = 0x64;  /* execution time */
    VERIFIER_EGAL(0, perf(11, NULL, NULL, &cle, &taille, record, NULL));
    VERIFIER_EGAL(4, perf(11, NULL, NULL, &cle, &taille, record, NULL));
    memset(resultat, 0, sizeof resultat);
    VERIFIER_EGAL(0, perf(14, NULL, &sousCle, &cle, NULL, NULL, resultat));
    VERIFIER(memcmp(resultat, record + 8, PERF_ENTREE) == 0);
    /* An unknown sub-key and an unknown key both give 3; a known record with no used entry gives 4
       below. */
    VERIFIER_EGAL(3, perf(14, NULL, &autreSousCle, &cle, NULL, NULL, resultat));
    VERIFIER_EGAL(3, perf(14, NULL, &sousCle, &absente, NULL, NULL, resultat));
    memset(record, 0, PERF);
    record[0] = vide;
    VERIFIER_EGAL(0, perf(11, NULL, NULL, &vide, &taille, record, NULL));
    VERIFIER_EGAL(4, perf(14, NULL, &sousCle, &vide, NULL, NULL, resultat));
    VERIFIER_EGAL(4, perf(13, NULL, &sousCle, &cle, NULL, NULL, resultat));
    VERIFIER_EGAL(0, perf(12, NULL, NULL, &vide, NULL, NULL, NULL));
    /* Removing a missing key gives 8 here because the record under key 5 is still stored. */
    VERIFIER_EGAL(8, perf(12, NULL, NULL, &vide, NULL, NULL, NULL));
    VERIFIER_EGAL(0, perf(12, NULL, NULL, &cle, NULL, NULL, NULL));

    free(def);
    free(lu);
    free(module);
    free(moduleLu);
    free(extension);
    free(extensionLue);
    free(record);
    return contrat_fin();
}
