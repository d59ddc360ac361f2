// The built-in function-type catalogue, one block per type in ascending id.
//
//   TYPE id "name" [record=id] [lib=...] [io=...] [init] [out] [genA]
//   ALIAS id target            another entry sharing target's record
//   IN|OUT|OP|PAR|VI "label" type [v=value] [lo=bound] [ret=param] [link=input]
//   PAR* first last "P%d..." type [v=...]   a numbered run of parameters
//
// lib defaults to "Q2DC51" below id 151 and "Q2DC55" from 151; io defaults to
// "NON_CONNECTEE". For inputs v is the unconnected value, for operands and
// parameters the default, for outputs and internal variables the initial value.
// Data types: 1 boolean parameter, 2 logic, 3 step token, 5 signed 16-bit,
// 7 one byte, 8 unsigned 16-bit, 9 unsigned 32-bit.
#include "Catalogue.h"

namespace logicdefs {

const char* const kCatalogueTexte = R"CAT(
TYPE 1 "ALT"
  IN  "I1L_COMMANDE" 2
  IN  "I2L_REMISE A ZERO" 2
  OUT "O1R_SORTIE" 2
  VI  "VI1" 2 link=1
)CAT";

} // namespace logicdefs
