#pragma once
// The real libraries that run a compiled FBD program in the simulator and
// monitor it, loaded from the program folder, and the small test module
// declared to the logic model.
#include <gtest/gtest.h>

#include <string>

#include "ModelBuilder.h"
#include "core/DllEnsemble.h"

namespace dlltest {

inline std::string BibliothequeReelle(const char* nom)
{
    return std::string(QUARN_BIN_DIR) + "/" + nom;
}

inline void ChargerSimulateurFbd(CDllEnsemble& e)
{
    ASSERT_TRUE(e.variables.Load(BibliothequeReelle("sharedvars.so")));
    ASSERT_TRUE(e.simulationFbd.Load(BibliothequeReelle("blockplay.so")));
    ASSERT_TRUE(e.modeleLogique.Load(BibliothequeReelle("logicdefs.so")));
    ASSERT_TRUE(e.compilateur.Load(BibliothequeReelle("progbuild.so")));
    ASSERT_TRUE(e.monitoring.Load(BibliothequeReelle("livewatch.so")));
    ASSERT_TRUE(e.chargeur.Load(BibliothequeReelle("progload.so")));
}

// The small module with two input groups and one output group, in place of
// any description the logic model held under its code.
inline void DeclarerPetitModule(CDllEnsemble& e, SDescModule& d, uint8_t code)
{
    modelbuilder::DescribeSmallModule(d, code);
    d.nbGroupesEntrees = 2;
    d.nbGroupesSorties = 1;
    e.modeleLogique.SetReportErrors(false);
    e.modeleLogique.RemoveDescModule(code);
    e.modeleLogique.SetReportErrors(true);
    ASSERT_TRUE(e.modeleLogique.AddDescModule(code, &d));
}

} // namespace dlltest
