// Fixture for blockplay.so.
#include "SimFixture.h"

namespace quarn::sim::test {

void SimTest::SetUp()
{
    // A test may call SetUp again after a reload: the module in hand goes
    // first, so that the libraries are loaded afresh.
    Reload();
}

void SimTest::Boot(const ListAsm& program, const ListAsm& init)
{
    sim->SetProgram(program.Bytes());
    sim->SetInit(init.Bytes());
    sim->SetU32("Coeff_Acceleration", 0, 1);
    sim->SetU8("IS156_TableConf2", 212, 0);
    ASSERT_EQ(sim->ColdStart(), 0);
}

void SimTest::Advance(int n)
{
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(sim->Advance(), 0);
}

} // namespace quarn::sim::test
