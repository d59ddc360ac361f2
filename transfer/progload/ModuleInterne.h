#pragma once
// What the module path's command files share: the call's link to the module,
// the memory map step, the status word, the slot table, values in the
// module's byte order, and the commands each file serves.
#include <cstdint>
#include <vector>

#include "Chargeur.h"
#include "LienModule.h"

namespace progload {

// One module command: the call and its link to the module.
struct CommandeModule {
    explicit CommandeModule(Appel& appel);

    Appel& a;
    EtatChargeur& etat;
    LienModule lien;
    SCarteMemoire& carte;  // the map of the last map step, kept between calls
};

// The map step: reads the identification page and rebuilds the memory map
// from it and the module description. 15 without a description.
int EtapeCarte(CommandeModule& c);
// Reads the status word; `run` tells bit 0 of its low byte.
int LireStatut(CommandeModule& c, bool& run, uint8_t mot[2]);
// Reads the slot table into the module's business code table.
int LireTableSlots(CommandeModule& c);
// The map step, then the slot table.
int CarteEtSlots(CommandeModule& c);
// Reads an area of program words (cyclic or initial), then clears `mots`
// and decodes the area into it.
int LireZoneProgramme(CommandeModule& c, uint32_t adresse, int zone, uint32_t* mots, size_t nombreMots,
                      Definitions& defs);
// Reads the parameter area and the values of the parameter list; with
// `lister`, builds the list from the program work table first.
int LireParametresModule(CommandeModule& c, Definitions& defs, bool lister);

// The loader's result for a codec result (1 is 15, 2 is 52).
int ResultatCodec(int codec);

uint32_t NombreZone(const SCarteMemoire& carte, int zone);

// Command files.
int ModuleComparer(CommandeModule& c);        // 5
int ModuleLireProgramme(CommandeModule& c);   // 6
int ModuleRecomparer(CommandeModule& c);      // 7
int ModuleEffacer(CommandeModule& c);         // 8
int ModuleEcrireProgramme(CommandeModule& c); // 9
int ModuleBlocBrut(CommandeModule& c);        // 22
int ModuleLireEntete(CommandeModule& c);      // 31

int ModuleListerMetiers(CommandeModule& c);   // 10
int ModulePlacerMetiers(CommandeModule& c, bool ecrire); // 11, 12
int ModuleEffacerSlots(CommandeModule& c);    // 36
int ModuleLireSlots(CommandeModule& c);       // 37
int ModuleEffacerMetier(CommandeModule& c);   // 38

int ModuleOuvrirForcage(CommandeModule& c);   // 13
int ModuleFermerForcage(CommandeModule& c);   // 14
int ModuleLireParametres(CommandeModule& c);  // 15
int ModuleEcrireParametres(CommandeModule& c); // 16
int ModuleScrutation(CommandeModule& c, bool avecParametres); // 17, 18
int ModuleForcage(CommandeModule& c);         // 19

} // namespace progload
