#pragma once
// The built-in function-type catalogue: compact rows parsed once from the
// catalogue text, expanded into full definition records on demand.
#include <cstdint>
#include <string>
#include <vector>

#include "abi/DefFonction.h"

namespace logicdefs {

// One pin, operand, parameter or internal variable of a compact row.
struct ElementDef {
    std::string label;
    uint32_t type = 0;
    uint32_t borne = 0;
    uint32_t valeur = 0;  // unconnected value, default or initial value
    uint16_t recup = 0;   // retention parameter number
    uint16_t lien = 0;    // link input number
};

// One built-in catalogue entry. An alias entry (169, 170) shares the record
// of another type: its record fields are those of the target.
struct TypeDef {
    uint16_t entryId = 0;   // id of the table entry
    uint16_t recordId = 0;  // type id written into the record
    std::string nom;
    uint8_t valeurInit = 0;
    uint8_t codeGenA = 0;
    uint8_t blocSortie = 0;
    std::string bibliotheque;
    std::string classeES;
    std::vector<ElementDef> entrees, sorties, operandes, params, varInternes;
};

// The rows of every built-in type in ascending entry id, parsed once.
// An empty list means the catalogue text is faulty (the load is refused).
const std::vector<TypeDef>& CatalogueIntegre() noexcept;

// Parses catalogue text; on error returns false with a message naming the line.
bool ParseCatalogue(const char* texte, std::vector<TypeDef>& types, std::string& erreur);

// Expands a row into a full record (every unused slot labelled "NULL").
void ConstruireRecord(const TypeDef& type, SDefFonction& rec) noexcept;

// The catalogue text, compiled in.
extern const char* const kCatalogueTexte;

} // namespace logicdefs
