/* The simulated module's three libraries as a caller that knows only their
 * published tables uses them: the shared variables by export name with
 * their room and initial bytes, SHAREDVARS, and the entries and accessors of
 * both firmware flavours over those variables. */
#define _GNU_SOURCE
#include <link.h>
#include <stdlib.h>

#include "contrat/Contrat.h"

/* Loads the library of shared variables first, checks its table and initial bytes, then runs one
   scenario on each of the two firmware libraries. The test and the firmware code meet in the
   exported variables: the test writes inputs there through the sharedvars handle, calls a numbered
   command, and reads the effect back from the same bytes. The initial bytes must be checked before
   either firmware runs, since the scenario overwrites some of them. Failures are only counted, so
   one run reports as many as it can, and the count becomes the exit code. */
typedef int32_t (*Entree)(int32_t commande, Version* version);
/* Accessors take and return nothing: operands and results pass through exported variables such as
   PtrData1 and Index. */
typedef void (*Accesseur)(void);

/* Set once by main before the helpers below are used, and kept open until the program ends. */
static void* sharedvars;

/* Looks the name up at each call and gives the library's own bytes, not a copy, so a write here is
   what the firmware reads next. */
static uint8_t* var(const char* nom)
{
    return (uint8_t*)contrat_export(sharedvars, nom);
}

static uint64_t u64(const char* nom)
{
    uint64_t x = 0;
    /* The copy makes no assumption about the alignment of the exported bytes; the value is read in
       the machine's own byte order. */
    memcpy(&x, var(nom), 8);
    return x;
}

static uint32_t u32(const char* nom)
{
    uint32_t x = 0;
    memcpy(&x, var(nom), 4);
    return x;
}

/* Writes four bytes whatever the variable, so it suits only names with at least that room, such as
   Coeff_Acceleration, PtrData1 and Index. */
static void ecrire_u32(const char* nom, uint32_t x)
{
    memcpy(var(nom), &x, 4);
}

static uint16_t u16(const char* nom)
{
    uint16_t x = 0;
    memcpy(&x, var(nom), 2);
    return x;
}

/* Every exported variable and its room in bytes. */
static const struct {
    const char* nom;
    /* A minimum, not an exact size: a larger symbol passes the check. */
    uint32_t place;
} variables[] = {
    {"IS135_In_1_8", 1}, {"IS135_In_9_G", 1}, {"IS135_In_H_R", 2}, {"AnaIn", 532}, {"IS136_XdIn", 16},
    {"IS172_XcIn", 8}, {"IS203_CompteurRapide", 8}, {"IS143_Out_1_8", 5}, {"IS143_Out_9_A", 8},
    {"IS143_Out_B_G", 1}, {"IS143_Out_1_8_static_surcharge", 1}, {"IS143_Out_9_A_static_surcharge", 19},
    {"IS171_XdOut", 32}, {"IS173_XcOut", 7}, {"IS133_Horloge", 7}, {"IS133_HorlogeSave", 16},
    {"IS133_EteHiver", 3}, {"IS133_HeureEte", 6}, {"IS133_Derive", 4}, {"NanoHeureLocale", 16},
    {"milliseconde", 2}, {"Cycle_de_base", 8}, {"DC61_Timer", 2}, {"Touches", 1}, {"IS147_Touche", 1},
    {"IS147_ToucheSim", 1}, {"IS147_ToucheFiltre", 3}, {"Combi_touche", 1}, {"Auto_repeat", 1},
    {"EtatTouchesZ", 3}, {"IS144_Ecran", 72}, {"IS144_Icone", 4}, {"IS144_PosCur", 1}, {"IS144_CptCur", 1},
    {"IS144_LenCur", 31}, {"IS144_RunSeg", 1}, {"IS204_Backlight", 4}, {"No_FBD", 1}, {"Curseur", 1},
    {"Compteur_FBD_Display", 3}, {"TabDisplayActif", 128}, {"IS160_ProgNormal", 8192},
    {"IS166_InitNormal", 16384}, {"IS162_ParamNormal", 8192}, {"IS200_tab_ladder", 2176},
    {"IS131_Eeprom", 102}, {"IS156_TableConf2", 258}, {"IS156_Langues", 16}, {"ConfigDefautModbusFlash", 8},
    {"IS184_Metier", 32}, {"IS184_Slot", 2080}, {"IS185_Atelier", 256}, {"IS161_Bits", 512},
    {"IS161_Mots", 256}, {"IS161_BitsInt", 256}, {"IS161_MotsInt", 256}, {"IS161_Bits_Exec", 60},
    {"ForceVerrouSimu", 1536}, {"ForceFujSimu", 12}, {"NbrForcageSimu", 8}, {"CiblePC", 112},
    {"SimuTime", 1}, {"NbrCycleSimu", 1}, {"Coeff_Acceleration", 4}, {"FlagSimuRunABlanc", 1},
    {"FlagSaisieQuarn", 4}, {"IS163_EtatQ2", 32}, {"IS165_Status", 1}, {"IS175_Erreur", 1}, {"DC27_Ctrl", 4},
    {"DC69_Erreur", 23}, {"DC69_Erreur_X1", 1}, {"DC69_SelExt", 1}, {"IS180_Cartouche", 1}, {"PtrData1", 4},
    {"PtrData2", 4}, {"Index", 4}, {"Nbr", 1},
    /* exported, used by no library */
    {"RempliFlash", 240}, {"RempliFlash2", 256}, {"IS164_ForcageFuj", 28}, {"IS164_ForcageVerrou", 32},
    {"DC53_Sauvegarde", 512}, {"IS178_TableConf", 256}, {"TypeFbd", 1}, {"DC68_Slv_Erreur", 3},
    {"DC53_AlimCtrl", 8}, {"DC68_Multiplexage_In", 1}, {"IS146_Data", 263}, {"Temp1", 4},
    {"IS135_In_1_8_a", 4}, {"Temp2", 4}, {"IS135_In_1_8_b", 1}, {"IS148_SemaphoreIn", 1},
    {"DC69_Erreur_X2", 1}, {"Tempi", 1}, {"DC53_NbrTx", 1}, {"IS183_Protocole", 1}, {"tas", 36},
    {"DC53_Gestion_Cartouche", 12}, {"IS202_Analogique", 16}, {"ValDisplaySave", 2},
    {"DC68_Multiplexage_Out", 1}, {"affichage_precedent", 1}, {"IS135_In_9_G_a", 1}, {"DC53_TypeTx", 1},
    {"IS135_In_9_G_b", 1}, {"DC53_AlimCpt", 2}, {"Ptr_P1", 4}, {"DC53_Seuil", 8}, {"DC68_Erreur", 1},
    {"IS176_Dispatch", 1}, {"Ptrdata1bis", 4}, {"Ptrdata2bis", 4}, {"DC53_SciPtr", 4}, {"acquisition1", 1},
    {"acquisition2", 1},
};

/* Without the entry the whole section is left out; contrat_export has already counted that
   failure. */
static void variables_partagees(void)
{
    contrat_section_("sharedvars");
    Entree entree = (Entree)contrat_export(sharedvars, "SHAREDVARS");
    if (entree == NULL)
        return;
    Version v = {0, 0, 0};
    VERIFIER_EGAL(0, entree(0, &v));
    VERIFIER_VERSION(v, 76, 1, 5);
    /* Nines stand in the record beforehand, so that a refused command that writes a version anyway
       is noticed. */
    Version intact = {9, 9, 9};
    VERIFIER_EGAL(2, entree(2, &intact));
    VERIFIER_VERSION(intact, 9, 9, 9);
    /* Commands 1 and 3 are answered like command 2, with 2; numbers outside 0 to 3, here 4 and -1,
       get 1. */
    static const struct {
        int32_t commande, attendu;
    } cas[] = {{1, 2}, {3, 2}, {4, 1}, {-1, 1}};
    for (size_t i = 0; i < sizeof cas / sizeof cas[0]; ++i)
        VERIFIER_EGAL(cas[i].attendu, entree(cas[i].commande, &intact));

    const size_t n = sizeof variables / sizeof variables[0];
    /* Pins the table's length: a row added or dropped must come with a change of this number. */
    VERIFIER_EGAL(117, n);
    for (size_t i = 0; i < n; ++i) {
        void* p = contrat_export(sharedvars, variables[i].nom);
        Dl_info info;
        const ElfW(Sym)* symbole = NULL;
        /* The room is taken from the symbol's entry in the library's ELF table, which dladdr1
           hands over. A null address was already counted at the lookup. */
        if (p != NULL && dladdr1(p, &info, (void**)&symbole, RTLD_DL_SYMENT) != 0 && symbole != NULL) {
            /* The name is printed here because the failure message of VERIFIER shows the same
               condition text for each row. */
            if (symbole->st_size < variables[i].place)
                fprintf(stderr, "%s: %lu bytes\n", variables[i].nom, (unsigned long)symbole->st_size);
            VERIFIER(symbole->st_size >= variables[i].place);
        }
    }

    /* Initial bytes. */
    static const uint8_t modbus[8] = {0x00, 0x11, 0x01, 0x00, 0xFA, 0x00, 0x00, 0x00};
    static const uint8_t langues[10] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    static const uint8_t heureEte[6] = {0x3C, 0x01, 0x03, 0x05, 0x0A, 0x05};
    VERIFIER(memcmp(var("ConfigDefautModbusFlash"), modbus, 8) == 0);
    VERIFIER(memcmp(var("IS156_Langues"), langues, 10) == 0);
    VERIFIER(memcmp(var("IS133_HeureEte"), heureEte, 6) == 0);
    VERIFIER_EGAL(10, var("SimuTime")[0]);
    VERIFIER_EGAL(1, var("NbrCycleSimu")[0]);
    const uint8_t* conf = var("IS156_TableConf2");
    /* strcmp also covers the terminating zero, so longer text in the field fails. */
    VERIFIER(strcmp((const char*)conf, "file") == 0);
    VERIFIER(strcmp((const char*)conf + 128, "username") == 0);
    VERIFIER(strcmp((const char*)conf + 160, "Project_test") == 0);
    /* Low byte first: bytes 1 and 0 give 1. */
    VERIFIER_EGAL(1, conf[210] | conf[211] << 8);
    VERIFIER_EGAL(0x55, conf[256]);
}

/* 2001-01-01 00:00:00 in 100-ns units since 1601-01-01. */
#define TEMPS_2001 126227808000000000ULL

/* Runs the same steps on either library, which must see the variables of the sharedvars copy
   already loaded. The second run starts on what the first left, hence the cold start and the
   explicit settings before the step. */
static void flavour(const char* bibliotheque, const char* nomEntree, uint16_t composant, uint16_t mineur)
{
    contrat_section_(bibliotheque);
    void* h = contrat_charger(bibliotheque);
    Entree entree = (Entree)contrat_export(h, nomEntree);
    if (entree == NULL)
        return;
    Version v = {0, 0, 0};
    VERIFIER_EGAL(0, entree(0, &v));
    VERIFIER_VERSION(v, composant, 1, mineur);
    VERIFIER_EGAL(1, entree(4, &v));

    /* Cold start: Monday 1 January 2001. */
    VERIFIER_EGAL(0, entree(1, NULL));
    static const uint8_t horloge[7] = {0, 0, 0, 0, 1, 1, 1};
    VERIFIER(memcmp(var("IS133_Horloge"), horloge, 7) == 0);
    /* The 400 years from 1601 hold 146097 days, and 146097 * 86400 s * 10000000 gives the
       constant. */
    VERIFIER(u64("NanoHeureLocale") == TEMPS_2001);

    /* One step of 10 ms. */
    var("SimuTime")[0] = 10;
    /* Set together with its two neighbours, so that the expected advance does not hang on values
       left by earlier calls. */
    var("NbrCycleSimu")[0] = 1;
    ecrire_u32("Coeff_Acceleration", 1);
    const uint16_t ms = u16("milliseconde");
    VERIFIER_EGAL(0, entree(2, NULL));
    /* The starting value is unknown, so only the difference counts. The cast lets the sum wrap as
       16 bits do: from 65530 the expected value is 4. */
    VERIFIER_EGAL((uint16_t)(ms + 10), u16("milliseconde"));
    /* 10 ms are 100000 units of 100 ns. */
    VERIFIER(u64("NanoHeureLocale") == TEMPS_2001 + 100000);
    /* A zero factor must make the step answer 1; the factor goes back to 1 afterwards. */
    ecrire_u32("Coeff_Acceleration", 0);
    VERIFIER_EGAL(1, entree(2, NULL));
    ecrire_u32("Coeff_Acceleration", 1);

    /* The clock bytes give the time again. */
    static const uint8_t midi[7] = {0, 0, 12, 0, 1, 1, 1};
    /* Byte 2 is the hour. Command 3 must come after this write, as it derives the time from these
       bytes. */
    memcpy(var("IS133_Horloge"), midi, 7);
    VERIFIER_EGAL(0, entree(3, NULL));
    VERIFIER(u64("NanoHeureLocale") == TEMPS_2001 + 12ULL * 3600 * 10000000);

    /* The business-function accessors. */
    static const char* const accesseurs[] = {
        "lit_bit_metier", "ecrit_bit_metier", "lit_bit_var_metier", "ecrit_bit_var_metier", "lit_s16_metier",
        "ecrit_s16_metier", "lit_u8_var_metier", "ecrit_u8_var_metier", "lit_s16_par_metier",
        "lit_u8_par_metier", "IncIndex_metier", "DC53_LoadFlashByte_Metier", "DC61_Timer",
    };
    /* Only presence is tested here: contrat_export counts a missing name, and the address is
       dropped. */
    for (size_t i = 0; i < sizeof accesseurs / sizeof accesseurs[0]; ++i)
        (void)contrat_export(h, accesseurs[i]);
    Accesseur inc = (Accesseur)contrat_export(h, "IncIndex_metier");
    if (inc != NULL) {
        const uint32_t index = u32("Index");
        /* Only the low byte may be added to Index: 0x1234 moves it by 0x34. */
        ecrire_u32("PtrData1", 0x1234);
        inc();
        VERIFIER_EGAL(index + 0x34, u32("Index"));
        ecrire_u32("Index", index);
    }
}

int main(int argc, char** argv)
{
    contrat_debut(argc, argv);
    sharedvars = contrat_charger("sharedvars");
    /* The failed load is already counted, so the exit code is not zero. */
    if (sharedvars == NULL)
        return contrat_fin();
    variables_partagees();
    flavour("blockplay", "BLOCKPLAY", 44, 11);
    flavour("rungplay", "RUNGPLAY", 74, 10);
    return contrat_fin();
}
