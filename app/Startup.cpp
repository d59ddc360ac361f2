#include "Startup.h"

#include "blocks/FctCatalogueTextes.h"
#include "blocks/FctGraphe.h"
#include "core/BaseCatalogue.h"
#include "core/DevCatalogue.h"
#include "core/DevModeleLogique.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/LangString.h"
#include "ladder/FctStandardLD.h"

bool StartUp()
{
    // The libraries come from the program's own folder; start-up ends at the
    // first one that cannot be loaded.
    if (!LoadAllLibraries())
        return false;
    ScanAllMetiers();

    // The block classes and their prototypes, then the module catalogue and
    // the function names; a catalogue that cannot be read has been reported
    // and the program goes on without it.
    CFctGraphe::RegisterLoaders();
    RegisterBlocsLd();
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    DevCatalogue().Load(std::string(), g_pDevModeleLogique);
    try {
        CFctCatalogueTextes textes;
        textes.Load(nullptr);
    } catch (const CBaseCatalogException& e) {
        MessageBoxStr(e.GetErrorMessage(), platform::MB_ICONERROR);
    }
    return true;
}

void ShutDown()
{
    CFctGraphe::DeletePrototypes();
    UnloadAllLibraries();
}
