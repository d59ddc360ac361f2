// Counter, fast counter and hour meter blocks.
#include "FbdTestSupport.h"

#include "blocks/FbdCompteurs.h"

namespace {

class FbdCompteursTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        // The preset is an auxiliary output here, not a parameter, so the tests set it with
        // SetAux, at index 0.
        Define(DefBuilder(5, "COUNTER")
                   .Entree("I1L_COMPTAGE")
                   .Entree("I2L_DECOMPTAGE")
                   .Entree("I3L_REMISE A ZERO")
                   .Sortie("O1R_SORTIE")
                   .Aux("O2R_VALEUR DE PRESELECTION")
                   .Param("P1", 1, TYPE_DONNEE_S16)
                   .Param("P2", 0, TYPE_DONNEE_BOOL)
                   .Param("P3", 0, TYPE_DONNEE_BOOL)
                   .Param("P4_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
        Define(DefBuilder(84, "HIGH SPEED COUNTER")
                   .Entree("I1L_DEVALIDATION")
                   .Entree("I2L_REMISE A ZERO")
                   .Sortie("O1R_SORTIE")
                   .Aux("O2R_VALEUR DE PRESELECTION")
                   .Param("P1", 0, TYPE_DONNEE_S16)
                   .Param("P2", 0, TYPE_DONNEE_BOOL)
                   .Param("P3", 0, TYPE_DONNEE_BOOL)
                   .Param("P4_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL)
                   .Param("P5_LOCKIHM", 0, TYPE_DONNEE_BOOL));
        Define(DefBuilder(10, "H_METER")
                   .Entree("I1L_COMMANDE")
                   .Entree("I2L_REMISE A ZERO")
                   .Sortie("O1R_SORTIE")
                   .Aux("O2R_VALEUR CONSIGNE NOMBRE D'HEURES")
                   .Aux("O4R_VALEUR CONSIGNE NOMBRE DE MINUTES")
                   .Param("P1_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
    }
};

TEST_F(FbdCompteursTest, ClassesAreFunctionBlocksWithTheirPictures)
{
    CheckClasses({{5, FCT_MODE_TYPE_FONCTION, 179, 1, false},
                  {84, FCT_MODE_TYPE_FONCTION, 4063, 1, false},
                  {10, FCT_MODE_TYPE_FONCTION, 169, 1, false}},
                 [](uint16_t type, CFctBase* b) {
                     switch (type) {
                     case 5: return dynamic_cast<CFctFbdCounter*>(b) != nullptr;
                     case 84: return dynamic_cast<CFctFbdHSCounter*>(b) != nullptr;
                     // Only type 10 is left for this case.
                     default: return dynamic_cast<CFctFbdHMeter*>(b) != nullptr;
                     }
                 });
}

TEST_F(FbdCompteursTest, SingleCycleCounterHasFourLines)
{
    for (uint16_t type : {5, 84}) {
        auto bloc = Make(type);
        // The preset is read as a signed 16-bit number: 0xFFF6 is 65526 - 65536 = -10.
        SetAux(*bloc, 0, 0xFFF6);
        EXPECT_EQ(Texte(*bloc), "Comptage\n\tSortie ON lorsque la valeur atteint la présélection\n"
                                "\tPrésélection : -10\nCycle Unique")
            << type;
        // Only the low bytes of P2 and P3 count.
        SetParam(*bloc, 1, 256);
        // 256 and 512 have a low byte of 0, so the summary must stay the same as with both
        // parameters at 0.
        SetParam(*bloc, 2, 512);
        EXPECT_EQ(Texte(*bloc), "Comptage\n\tSortie ON lorsque la valeur atteint la présélection\n"
                                "\tPrésélection : -10\nCycle Unique")
            << type;
    }
}

TEST_F(FbdCompteursTest, RepetitiveCounterAddsTheWholePulseDuration)
{
    auto bloc = Make(5);
    SetAux(*bloc, 0, 100);
    // With P2 and P3 both at 1, the output line speaks of 0 instead of the preset, the cycle
    // becomes repetitive and the pulse duration is added.
    SetParam(*bloc, 1, 1);
    SetParam(*bloc, 2, 1);
    // More than 16 bits can hold, although the definition gives P1 a 16-bit type; cut to 16 bits
    // it would show 4464.
    SetParam(*bloc, 0, 70000);
    EXPECT_EQ(Texte(*bloc), "Comptage\n\tSortie ON lorsque la valeur atteint 0\n\tPrésélection : 100\n"
                            "Cycle Répétitif\n\tDurée de l'impulsion : 70000 x 100 ms");
    // All 32 bits are used and read as signed, hence -1.
    SetParam(*bloc, 0, 0xFFFFFFFF);
    EXPECT_NE(Texte(*bloc).find("Durée de l'impulsion : -1 x 100 ms"), std::string::npos);
}

TEST_F(FbdCompteursTest, HourMeterShowsItsPresets)
{
    auto bloc = Make(10);
    EXPECT_EQ(Texte(*bloc), "Présélection\n\tHeure : 0\n\tMinute : 0");
    // Auxiliary outputs are counted by their order in the definition, not by pin number: O2R is
    // index 0 for the hours and O4R is index 1 for the minutes.
    SetAux(*bloc, 0, 1200);
    SetAux(*bloc, 1, 59);
    EXPECT_EQ(Texte(*bloc), "Présélection\n\tHeure : 1200\n\tMinute : 59");
}

TEST_F(FbdCompteursTest, BoxesCarryTheRetainLineAndTabsAreExpanded)
{
    auto bloc = Make(10);
    FakeDc dc;
    SFctRect rect;
    // The summary has three lines, and the retain line adds a fourth of 13 pixels before the box
    // is grown by 1 and 2.
    bloc->CalcRectParam(dc, rect);
    // "\tMinute : 0" is 8 + 10 characters once its tab is expanded.
    EXPECT_EQ(rect, (SFctRect{-1, -2, 18 * 7 + 1, 3 * 13 + 13 + 2}));
    // The retain parameter is the hour meter's P1, so index 0; in the two counters it is P4. At 0
    // it gives the icon 737.
    SetParam(*bloc, 0, 0);
    bloc->DrawParam(dc, rect);
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.bitmaps[0].id, 737u);
}

TEST_F(FbdCompteursTest, CountersShareOneDialogAndTheHourMeterHasItsOwn)
{
    // Keeps the blocks alive until the end, since pagesFct holds plain pointers that are compared
    // after the loop. The vector may grow meanwhile: that moves the owning pointers, not the
    // blocks.
    std::vector<std::unique_ptr<CFctBase>> blocs;
    for (uint16_t type : {5, 84, 10}) {
        blocs.push_back(Make(type));
        blocs.back()->EditParam(0);
    }
    // Three dialogs are opened but only two blocks recorded below, as the hour meter's page is not
    // handed its block.
    EXPECT_EQ(dialogues, (std::vector<uint32_t>{2017, 2017, 1300}));
    // The counters' shared page is told which counter it edits.
    EXPECT_EQ(pagesFct, (std::vector<CFctBase*>{blocs[0].get(), blocs[1].get()}));
}

} // namespace
