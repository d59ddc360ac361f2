// The arithmetic blocks: the gain's summary and the unconnected values of
// the adder's and multiplier's inputs.
#include "FbdDefTestSupport.h"

namespace {

uint32_t NonConnectee(const CFctBase& bloc, int i)
{
    return reinterpret_cast<const SDefPin*>(bloc.GetEntreeDescr(i))->valeur;
}

} // namespace

TEST_F(FbdDefTest, GainSummaryShowsTheSignedValuesOfTheMode)
{
    auto gain = Bloc(9);
    std::string texte;
    gain->GetTexteParam(texte);
    EXPECT_EQ(texte,
        "Gain :  y = (A/B) x + C\n"
        "\tNum\xE9rateur de Gain (A) : 1\n"
        "\tD\xE9nominateur de Gain (B) : 1\n"
        "\tOffset (C) : 0\n"
        "Plage\n"
        "\tLimite sup\xE9rieure  : 32767\n"
        "\tLimite inf\xE9rieure : -32768\n");

    // The low 16 bits, sign-extended; in simulation the running values.
    gain->SetParamMot(2, 0x1FFFF);
    gain->GetData()->params[0].pValeur->mot[1] = 0x8000;
    gain->GetTexteParam(texte);
    EXPECT_NE(texte.find("Offset (C) : -1\n"), std::string::npos);
    EXPECT_NE(texte.find("(A) : 1\n"), std::string::npos);
    document.mode = FCT_MODE_SIMULATION;
    gain->GetTexteParam(texte);
    EXPECT_NE(texte.find("(A) : -32768\n"), std::string::npos);
}

TEST_F(FbdDefTest, UnconnectedOperandsCountZeroForTheAdderOneForTheMultiplier)
{
    auto addsub = Bloc(80);
    auto muldiv = Bloc(81);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(NonConnectee(*addsub, i), 0u) << i;
        EXPECT_EQ(NonConnectee(*muldiv, i), 1u) << i;
    }
    EXPECT_EQ(NonConnectee(*muldiv, 0), 0u); // the error propagation
}
