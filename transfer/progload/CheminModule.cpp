// The module path: commands for the module on the serial link. The block
// operations and command sequences over the serial master belong here; until
// they exist every command answers "not handled on this path".
#include "Chargeur.h"

namespace progload {

int CheminModule(Appel& /*appel*/) {
    return PROGLOAD_NON_TRAITE;
}

} // namespace progload
