#pragma once
// Fixture for blockplay.so: a freshly loaded simulated module per test, with
// helpers to boot a hand-assembled program and to step simulated time.
#include <gtest/gtest.h>

#include <memory>

#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace quarn::sim::test {

using fbdasm::Addr;
using fbdasm::Bit;
using fbdasm::Imm16;
using fbdasm::Imm32;
using fbdasm::Imm8;
using fbdasm::ListAsm;
using fbdasm::Mots;
using fbdasm::MotsInt;
using fbdasm::Param;

class SimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { sim.reset(); }
    // Unloads and reloads the libraries: fresh module memory.
    void Reload()
    {
        sim.reset();
        sim = std::make_unique<fbdasm::SimModule>(QUARN_BIN_DIR);
        ASSERT_TRUE(sim->Loaded()) << sim->Error();
    }

    // Writes the lists, sets the acceleration factor to 1, switches the
    // overrun alarm off and cold-starts the module.
    void Boot(const ListAsm& program, const ListAsm& init = ListAsm());
    // n time advances, each expected to answer 0.
    void Advance(int n = 1);

    bool B(uint32_t n) const { return sim->BitOf("IS161_Bits", n); }
    void SetB(uint32_t n, bool v) const { sim->SetBitOf("IS161_Bits", n, v); }
    bool V(uint32_t n) const { return sim->BitOf("IS161_BitsInt", n); }
    int16_t W(uint32_t off) const { return sim->S16("IS161_Mots", off); }
    void SetW(uint32_t off, int16_t v) const { sim->SetU16("IS161_Mots", off, static_cast<uint16_t>(v)); }
    uint16_t Etat() const { return sim->U16("IS163_EtatQ2"); }
    uint8_t Erreur() const { return sim->U8("IS175_Erreur"); }
    void SetParam(uint32_t off, const std::vector<uint8_t>& bytes) const
    {
        sim->SetBytes("IS162_ParamNormal", off, bytes);
    }

    // A code-80 entry that counts program passes in word 202 (word 200 holds 1).
    void AddPassCounter(ListAsm& list) const
    {
        SetW(200, 1);
        list.Fn(80, {Bit(500), Addr(Mots(200)), Addr(Mots(202)), Addr(Mots(204)), Bit(501), Addr(Mots(202))});
    }
    int Passes() const { return W(202); }

    std::unique_ptr<fbdasm::SimModule> sim;
};

} // namespace quarn::sim::test
