/*
 * Holds the replaceable hooks through which the blocks reach the program, in one shared record
 * built on first use. The helpers read the hook at each call, so a replaced hook takes effect at
 * once, and they fall back to a default when it is empty.
 */
#include "blocks/FctServices.h"

#include "core/DllEnsemble.h"
#include "core/DllDC41.h"
#include "core/LangString.h"

namespace {

SFctServices MakeDefaults()
{
    SFctServices services;
    services.getDefFonction = [](uint16_t type, SDefFonction* def) {
        return g_DllModeleLogique.GetDefFonction(type, def);
    };
    return services;
}

} // namespace

SFctServices& FctServices()
{
    static SFctServices services = MakeDefaults();
    return services;
}

void ResetFctServices()
{
    // Assigns into the same object, so references to the record stay valid; hooks that
    // MakeDefaults does not set return to their initial state.
    FctServices() = MakeDefaults();
}

IFctDocument* GetActiveFctDocument()
{
    const auto& hook = FctServices().documentActif;
    return hook ? hook() : nullptr;
}

int GetFctMode(const IFctDocument* document)
{
    return document ? document->GetMode() : FCT_MODE_EDITION;
}

void FctMessageBox(const std::string& text, bool error)
{
    const auto& hook = FctServices().messageBox;
    if (hook) {
        hook(text, error);
        return;
    }
    MessageBoxStr(text, error ? platform::MB_ICONERROR : platform::MB_OK);
}
