/* The fake module on a pseudo-terminal for tests written in C: a module is
 * served from a thread of its own until it is closed; its memory and its log
 * of requests are read and written through these calls. */
#ifndef QUARN_FAKEMODULE_C_H
#define QUARN_FAKEMODULE_C_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FakeModuleC FakeModuleC;

/* Faults of one reply (as testsupport::Fault). */
enum { FAKEMODULE_BAD_LRC = 1, FAKEMODULE_EXCEPTION = 2, FAKEMODULE_SILENCE = 3 };

/* A served module; null when no pseudo-terminal can be had. */
FakeModuleC* fakemodule_ouvrir(void);
void fakemodule_fermer(FakeModuleC* m);
/* The serial port's device name under /dev ("pts/3"). */
const char* fakemodule_port(const FakeModuleC* m);

uint8_t fakemodule_octet(const FakeModuleC* m, uint32_t adresse);
void fakemodule_ecrire_octet(FakeModuleC* m, uint32_t adresse, uint8_t valeur);
/* Bases of areas 1, 3 and 4 in the identification page. */
void fakemodule_identification(FakeModuleC* m, uint16_t zone1, uint16_t zone3, uint16_t zone4);
/* A fault for the request that comes after `servies` more usual replies. */
void fakemodule_defaut_apres(FakeModuleC* m, size_t servies, int defaut);

/* The log of requests: their number, and request i as the module received
 * it (function 3 or 16, address, byte count). */
size_t fakemodule_nb_requetes(const FakeModuleC* m);
void fakemodule_requete(const FakeModuleC* m, size_t i, uint8_t* fonction, uint32_t* adresse, uint8_t* nombre);
/* Request i's frame from ":" through CR LF, NUL-terminated, cut to `taille`. */
void fakemodule_trame(const FakeModuleC* m, size_t i, char* trame, size_t taille);
void fakemodule_effacer_requetes(FakeModuleC* m);

#ifdef __cplusplus
}
#endif

#endif
