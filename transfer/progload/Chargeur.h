#pragma once
// The loader's state kept between calls and the two roads a command takes:
// the simulator path (targets 1 and 2) and the module path.
#include <cstdint>

#include "Codec.h"
#include "Forcage.h"
#include "abi/ProgLoad.h"
#include "abi/SimEntry.h"

namespace progload {

// Process-wide state of the loader. The caller serialises every call.
struct EtatChargeur {
    bool permission = false;     // transfer permission (module path)
    bool forcageOuvert = false;  // commands 17, 18 and 19 need it
    uint8_t clignotement = 0;    // simulator blink byte
    uint8_t dernierEcran[72] = {};
    // Work tables of the last decoded program and its lists.
    uint32_t programme[IMAGE_MOTS_ZONE2] = {};
    uint32_t init[IMAGE_MOTS_ZONE1] = {};
    SListeVariables bits{};
    SListeVariables mots{};
    SListeVariables params{};
    // Module path: the memory map of the last map step, the slot ids last
    // read, and the forcing tables the loader keeps for the module.
    SCarteMemoire carteModule{};
    STableMetier metiersModule{};
    uint16_t nbForcagesModule = 0;
    uint8_t verrouModule[FORCAGE_CAPACITE_MODULE * FORCAGE_TAILLE_ENTREE] = {};
    uint8_t fugitifModule[FORCAGE_TAILLE_FUGITIF] = {};
};

EtatChargeur& Etat();

// One call: its arguments and what the entry bound for it.
struct Appel {
    SArgsChargeur args;
    LogicDefsModeleLogiqueFn modeleLogique = nullptr;
    LogicDefsModeleXFn modeleX = nullptr;
    SimulatorEntry simulateur = nullptr;  // targets 1 and 2
    void* serialLink = nullptr;           // module target: the SERIALLINK export
};

// Commands 40 and 41 on a table of ten language states (0 absent, 1
// present, 2 active): 40 (`activer`) makes language `numero` the active one in
// the table, 41 tells whether it is the active one. The caller checks `numero`.
constexpr int kNbLangues = 10;
int ChoisirLangue(uint8_t* langues, uint8_t numero, bool activer);

// A program read back (command 6): the image's areas and parameter block
// take exactly the work tables, so nothing of a previous program stays
// behind them.
void RemplirImageLue(const EtatChargeur& e, SImageProgramme& image);

int CheminSimulateur(Appel& appel);
int CheminModule(Appel& appel);

} // namespace progload
