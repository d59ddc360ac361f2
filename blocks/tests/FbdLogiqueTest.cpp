// Constant levels and gates: the definition values their behaviour rests on.
#include "FbdDefTestSupport.h"

namespace {

uint32_t NonConnectee(const CFctBase& bloc, int i)
{
    return reinterpret_cast<const SDefPin*>(bloc.GetEntreeDescr(i))->valeur;
}

} // namespace

TEST_F(FbdDefTest, ConstantLevelsStartAtTheirLevel)
{
    for (const auto& [type, niveau] : {std::pair<uint16_t, uint32_t>{39, 1}, {40, 0}}) {
        auto bloc = Bloc(type);
        const auto* sortie = reinterpret_cast<const SDefSortie*>(bloc->GetSortieDescr(0));
        EXPECT_EQ(sortie->valeurInit, niveau) << type;
        EXPECT_EQ(bloc->GetSortieType(0), 2u);
        uint8_t a = 9, b = 9, c = 9;
        bloc->GetDescrOctets(a, b, c);
        EXPECT_EQ(a + b + c, 0);
    }
}

TEST_F(FbdDefTest, UnlinkedGateInputsNeverChangeTheResult)
{
    // AND, NAND and XOR take 1, the others 0: an unlinked input is neutral,
    // a lone NOT gives 1 and an XOR with one input linked inverts it.
    for (const auto& [type, valeur] : std::vector<std::pair<uint16_t, uint32_t>>{
             {2, 1}, {21, 1}, {22, 0}, {23, 0}, {25, 0}, {31, 1}}) {
        auto gate = Bloc(type);
        for (int i = 0; i < gate->GetNbEntrees(); ++i) {
            EXPECT_EQ(NonConnectee(*gate, i), valeur) << type << " " << i;
            EXPECT_EQ(gate->GetEntreeType(i), 2u);
        }
        EXPECT_EQ(gate->GetSortieType(0), 2u);
    }
}
