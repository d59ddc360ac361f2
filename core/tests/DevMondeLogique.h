#pragma once
// The real logic-model library with the shipped catalogue registered in it,
// loaded once per test program (the library's tables live per process).
#include <dlfcn.h>

#include <memory>
#include <string>

#include "core/DevCatalogue.h"
#include "core/DevModeleLogique.h"
#include "platform/Notifier.h"

struct DevMondeLogique {
    void* handle = nullptr;
    std::unique_ptr<CDevModeleLogiqueEntrees> modele;
    CDevCatalogue catalogue;
    int resultat = 0;

    static DevMondeLogique& Get()
    {
        static DevMondeLogique monde;
        return monde;
    }

private:
    DevMondeLogique()
    {
        handle = dlopen((std::string(QUARN_BIN_DIR) + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            return;
        }
        modele = std::make_unique<CDevModeleLogiqueEntrees>(handle);
        platform::RecordingNotifier notifier;
        platform::ScopedNotifier scoped(notifier);
        resultat = catalogue.Load(std::string(QUARN_SOURCE_DIR) + "/data/Q2Ctlg/Q2dc15_ctlg.tq2", modele.get());
    }
};
