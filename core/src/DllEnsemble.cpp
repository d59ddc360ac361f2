// The set of library wrappers, its load and unload orders.
#include "core/DllEnsemble.h"

#include <chrono>
#include <thread>

CDllEnsemble::CDllEnsemble()
    : compilateur(this), monitoring(this), decompilateur(this), chargeur(this)
{
}

std::vector<CDllEnsemble::SBibliotheque> CDllEnsemble::Bibliotheques()
{
    return {
        {&variables, "sharedvars.so"},   {&simulationLd, "rungplay.so"}, {&simulationFbd, "blockplay.so"},
        {&modeleLogique, "logicdefs.so"}, {&compilateur, "progbuild.so"}, {&monitoring, "livewatch.so"},
        {&decompilateur, "progparse.so"}, {&chargeur, "progload.so"},    {&communication, "seriallink.so"},
    };
}

bool CDllEnsemble::LoadAll(const std::string& folder)
{
    for (const SBibliotheque& b : Bibliotheques()) {
        // A load starts with the reports on, whatever an earlier exit left.
        b.wrapper->SetReportErrors(true);
        if (!b.wrapper->Load(folder + b.fichier)) {
            return false;
        }
        SDllVersion version{};
        b.wrapper->ReadVersion(&version);
    }
    return true;
}

void CDllEnsemble::UnloadAtExit()
{
    // A loader or monitoring call may still run on a worker (a question
    // asked just before the end): the libraries go once it has returned,
    // never under it. A call that does not return within a few seconds (a
    // worker waiting on the window that is ending) does not hold the exit.
    platform::CriticalSection& verrou = LoaderLock();
    bool tenu = false;
    for (int essai = 0; essai < 500 && !(tenu = verrou.try_lock()); ++essai)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (CDllBase* wrapper : {static_cast<CDllBase*>(&modeleLogique), static_cast<CDllBase*>(&compilateur),
                              static_cast<CDllBase*>(&monitoring), static_cast<CDllBase*>(&simulationFbd),
                              static_cast<CDllBase*>(&decompilateur), static_cast<CDllBase*>(&chargeur),
                              static_cast<CDllBase*>(&communication)}) {
        // The program is ending: a call that comes after (a worker's
        // question) is refused without a word.
        wrapper->SetReportErrors(false);
        wrapper->Unload();
    }
    if (tenu)
        verrou.unlock();
}
