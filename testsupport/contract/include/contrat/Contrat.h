/* What the contract tests of the libraries share: they are written in C as
 * a foreign caller would write them, load each library from the program
 * folder (the first argument of the test program) with dlopen, bind its
 * entries by name and check the answers. Every failed check is printed with
 * its line; the program's exit code is the number of failures (capped). */
#ifndef QUARN_CONTRAT_H
#define QUARN_CONTRAT_H

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int contrat_echecs = 0;
static const char* contrat_dossier = ".";
static const char* contrat_section = "";

#define VERIFIER(condition)                                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ++contrat_echecs;                                                                      \
            fprintf(stderr, "%s:%d [%s] failed: %s\n", __FILE__, __LINE__, contrat_section,        \
                    #condition);                                                                   \
        }                                                                                          \
    } while (0)

/* Two integers that must be equal; both are shown when they are not. */
#define VERIFIER_EGAL(attendu, obtenu)                                                             \
    do {                                                                                           \
        const long long contrat_a = (long long)(attendu), contrat_o = (long long)(obtenu);         \
        if (contrat_a != contrat_o) {                                                              \
            ++contrat_echecs;                                                                      \
            fprintf(stderr, "%s:%d [%s] %s: expected %lld, got %lld\n", __FILE__, __LINE__,        \
                    contrat_section, #obtenu, contrat_a, contrat_o);                               \
        }                                                                                          \
    } while (0)

static void contrat_debut(int argc, char** argv)
{
    if (argc > 1)
        contrat_dossier = argv[1];
}

static void contrat_section_(const char* nom)
{
    contrat_section = nom;
}

/* A library of the program folder by its name ("progload"), loaded as the
 * program loads it; a failure is counted and null returned. */
static void* contrat_charger(const char* nom)
{
    char chemin[4096];
    snprintf(chemin, sizeof chemin, "%s/%s.so", contrat_dossier, nom);
    void* h = dlopen(chemin, RTLD_NOW | RTLD_LOCAL);
    if (h == NULL) {
        ++contrat_echecs;
        fprintf(stderr, "cannot load %s: %s\n", chemin, dlerror());
    }
    return h;
}

/* An export by name; a missing one is counted. */
static void* contrat_export(void* h, const char* nom)
{
    void* p = h != NULL ? dlsym(h, nom) : NULL;
    if (p == NULL) {
        ++contrat_echecs;
        fprintf(stderr, "[%s] missing export %s\n", contrat_section, nom);
    }
    return p;
}

/* The three 16-bit words of a version record. */
typedef struct {
    uint16_t composant, majeur, mineur;
} Version;

#define VERIFIER_VERSION(v, c, ma, mi)                                                             \
    do {                                                                                           \
        VERIFIER_EGAL((c), (v).composant);                                                         \
        VERIFIER_EGAL((ma), (v).majeur);                                                           \
        VERIFIER_EGAL((mi), (v).mineur);                                                           \
    } while (0)

static int contrat_fin(void)
{
    if (contrat_echecs != 0)
        fprintf(stderr, "%d failed check(s)\n", contrat_echecs);
    return contrat_echecs > 100 ? 100 : contrat_echecs;
}

#endif
