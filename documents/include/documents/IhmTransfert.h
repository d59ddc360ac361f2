#pragma once
// The decisions of the compile and transfer commands that need no dialog:
// the findings of a compile record, the cycle multiplier that fits a
// computed cycle time, and the project's name written into a program image.
#include <cstdint>
#include <string>

// Size of the compiler's record written beside the image.
inline constexpr size_t IHM_TAILLE_COMPIL = 76;
// Bytes of the image that receive the project's name.
inline constexpr size_t IHM_TAILLE_NOM_IMAGE = 128;

// True when one of the compile record's five check words (32-bit words 0, 3,
// 6, 9 and 12) is 3 or 4: a finding that blocks the program.
bool HasConstatsCompil(const uint8_t* compil);

// The multiplier of the module's base period (ms) that lets a cycle of
// tempsCalcule (µs, word 16 of the record) run where tempsAlloue (ms, word
// 17) was allowed at the multiplier courant: 0 when the cycle already fits,
// else the first larger one below maximum that fits, else maximum.
uint32_t ChercherMultiplicateur(uint32_t base, uint32_t maximum, uint32_t courant, uint32_t tempsCalcule,
                                uint32_t tempsAlloue);

// Clears the image's first 128 bytes and writes the project's path there in
// capitals: a longer path inside the working folder loses that folder; one
// that is then still 128 characters or longer keeps what follows its last
// separator, at most 128 bytes (without a NUL when it fills them).
void EcrireNomImage(uint8_t* image, const std::string& chemin, const std::string& dossierTravail);
