// Hooks and registration of the FBD block classes.
#include "blocks/FbdBlocs.h"

#include <string>

#include "blocks/FbdArchive.h"
#include "blocks/FbdBascules.h"
#include "blocks/FbdBooleen.h"
#include "blocks/FbdCame.h"
#include "blocks/FbdCompteurs.h"
#include "blocks/FbdEntrees.h"
#include "blocks/FbdEntreesDiverses.h"
#include "blocks/FbdSorties.h"
#include "blocks/FbdTimers.h"
#include "blocks/FbdTouches.h"
#include "blocks/FctBase.h"

SFbdServices& FbdServices()
{
    // Built on the first call, so registration code can use it however early it runs, and all
    // callers share this one object.
    static SFbdServices services;
    return services;
}

void ResetFbdServices()
{
    // Assigns a default value into the shared object instead of replacing it: references obtained
    // earlier from FbdServices() stay valid, but the hooks set before are gone.
    FbdServices() = SFbdServices{};
}

void RegisterBlocsFbdEntreesTempos()
{
    RegisterFbdEntrees();
    RegisterFbdEntreesDiverses();
    RegisterFbdSorties();
    RegisterFbdTouches();
    RegisterFbdTimers();
    RegisterFbdCompteurs();
    RegisterFbdBascules();
    RegisterFbdBooleen();
    RegisterFbdArchive();
    RegisterFbdCame();
}
