#pragma once
// Program images written by hand for the loader's tests.
#include <initializer_list>
#include <memory>

#include "abi/ProgramImage.h"

namespace progload::test {

// An empty program: both areas a single end word, no parameters, a cycle of
// one base period and no watchdog action.
std::unique_ptr<SImageProgramme> ImageVide();

// Appends words to an image area from word `at`; returns the next position.
int Mots(uint32_t* zone, int at, std::initializer_list<uint32_t> mots);
void Parametre(SImageProgramme& image, uint32_t type, uint32_t adresse, uint32_t valeur);

// Discrete input I1 (bit 0) through NOT (bit 1) to the discrete output Q1.
std::unique_ptr<SImageProgramme> ImageEntreeNonSortie();

} // namespace progload::test
