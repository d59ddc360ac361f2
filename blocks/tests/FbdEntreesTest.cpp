// Discrete and analogue input blocks: classes, pictures, summaries, the
// cut-off frequency table and the parameter sheets.
#include "FbdTestSupport.h"

#include "blocks/FbdEntrees.h"

namespace {

using platform::Cp1252ToUtf8;

// Checks the four discrete and analogue input blocks and the free function
// CalcListeFrequencesCoupure, whose table also supplies the frequency line of the filtered
// analogue block's summary. SetUp registers the definitions that Make relies on. Tests that need a
// frequency first call Cycle, which replaces the tempsCycle hook. Parameter edits then go through
// SetParam, and the effect is read from the summary text, the forcing bounds or the recorded
// sheets.
class FbdEntreesTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        Define(DefBuilder(35, "IN_TOR").Sortie("O1R_ENTREE TOR").Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
        Define(DefBuilder(36, "IN_TOR_F")
                   .Sortie("O1R_ENTREE TOR FILTREE")
                   .Param("P1_N0_SORTIE_PHYSIQUE", 0, 7)
                   .Param("P2", 1, 13));
        // In these definitions index 0 is the physical terminal, so P2 is parameter 1 and P3 is
        // parameter 2 in the SetParam calls below. The second argument of Param is the value a new
        // block starts with.
        Define(DefBuilder(33, "IN_ANA")
                   .Sortie("O1R_ENTREE ANA", TYPE_DONNEE_S16)
                   .Param("P1_N0_SORTIE_PHYSIQUE", 0, 7)
                   .Param("P2", 0, 7));
        Define(DefBuilder(34, "IN_ANA_F")
                   .Sortie("O1R_ENTREE ANA FILTREE", TYPE_DONNEE_S16)
                   .Param("P1_N0_SORTIE_PHYSIQUE", 0, 7)
                   .Param("P2", 255, 14)
                   .Param("P3", 1, 7));
    }

    // A project of the given execution period and base cycle.
    void Cycle(uint16_t periode, uint32_t cycleMs)
    {
        // The two values are captured by copy because the hook is called long after this method
        // has returned.
        FbdServices().tempsCycle = [periode, cycleMs](uint16_t& p, uint32_t& c) {
            p = periode;
            c = cycleMs;
            return true;
        };
    }
};

TEST_F(FbdEntreesTest, ClassesCarryTheirCategoryAndPictureChoices)
{
    // Type 35 offers nine picture choices and type 33 four. CheckClasses compares the picture
    // number of choice 0 alone and merely wants the others to be non-zero, hence the spot checks
    // on further indexes below.
    CheckClasses({{35, FCT_MODE_TYPE_ENTREE, 131, 9, true},
                  {36, FCT_MODE_TYPE_ENTREE, 308, 1, true},
                  {33, FCT_MODE_TYPE_ENTREE, 210, 4, false},
                  {34, FCT_MODE_TYPE_ENTREE, 310, 1, false}},
                 [](uint16_t type, CFctBase* b) {
                     switch (type) {
                     case 35: return dynamic_cast<CFctFbdInTor*>(b) != nullptr;
                     case 36: return dynamic_cast<CFctFbdInTorF*>(b) != nullptr;
                     case 33: return dynamic_cast<CFctFbdInAna*>(b) != nullptr;
                     default: return dynamic_cast<CFctFbdInAnaF*>(b) != nullptr;
                     }
                 });
    std::unique_ptr<CFctBase> tor(CFctGraphe::CreateBloc(35));
    EXPECT_EQ(tor->GetBitmapEntree(8), 332u);
    EXPECT_EQ(tor->GetBitmapSortie(0), 4040u);
    EXPECT_EQ(tor->GetBitmapSortie(8), 713u);
    std::unique_ptr<CFctBase> ana(CFctGraphe::CreateBloc(33));
    EXPECT_EQ(ana->GetBitmapSortie(3), 335u);
}

TEST_F(FbdEntreesTest, CutOffTableAtTenMilliseconds)
{
    // Two periods of 5 ms make the 10 ms of the test's name. The expected figures fit ln(256 / (k
    // + 1)) / (2π × 0.010 s) for coefficient k: k = 0 gives 88.25 Hz, k = 127 gives 11.03 Hz and k
    // = 254 gives 0.06 Hz.
    Cycle(2, 5);
    // An entry already in the list must survive: the function appends. That is why the size is 1 +
    // 255 and coefficient k is found at index 1 + k.
    std::vector<std::string> liste{"kept"};
    double basse = -1;
    double haute = -1;
    CalcListeFrequencesCoupure(liste, basse, haute);
    ASSERT_EQ(liste.size(), 256u);
    EXPECT_EQ(liste[0], "kept");
    EXPECT_EQ(liste[1 + 0], "88.25");
    EXPECT_EQ(liste[1 + 1], "77.22");
    EXPECT_EQ(liste[1 + 127], "11.03");
    EXPECT_EQ(liste[1 + 253], "0.12");
    EXPECT_EQ(liste[1 + 254], "0.06");
    // The highest frequency belongs to coefficient 0 and the lowest to 254, so the table runs
    // downwards.
    EXPECT_NEAR(haute, 88.254, 1e-3);
    EXPECT_NEAR(basse, 0.0623, 1e-4);
}

TEST_F(FbdEntreesTest, CutOffTableEmptyWithoutProjectOrCycle)
{
    // Case 0 keeps the services as SetUp left them, case 1 has a zero period and case 2 a zero
    // base cycle. Either zero would make the sampling time zero, so no table can be computed.
    for (int cas = 0; cas < 3; ++cas) {
        if (cas == 1) {
            Cycle(0, 10);
        } else if (cas == 2) {
            Cycle(4, 0);
        }
        std::vector<std::string> liste;
        // Starting at -1 shows that both bounds are really written to 0 and not just left alone.
        double basse = -1;
        double haute = -1;
        CalcListeFrequencesCoupure(liste, basse, haute);
        EXPECT_TRUE(liste.empty()) << cas;
        EXPECT_EQ(basse, 0) << cas;
        EXPECT_EQ(haute, 0) << cas;
    }
}

TEST_F(FbdEntreesTest, NewBlocksShowTheirDefaults)
{
    // One period of 10 ms gives the same sampling time as in the table test, so the default P2 of
    // 255 on type 34 shows 0.06 Hz.
    Cycle(1, 10);
    EXPECT_EQ(Texte(*Make(35)), "Pas de paramètres");
    EXPECT_EQ(Texte(*Make(36)), "Durée de filtrage : 1 x cycle de base (ms)");
    EXPECT_EQ(Texte(*Make(33)), "Connexion électrique à l'entrée : 0 - 10 V");
    EXPECT_EQ(Texte(*Make(34)),
              "Connexion électrique à l'entrée : Potentiomètre\nFréquence de coupure : 0.06 Hz");
}

TEST_F(FbdEntreesTest, SummariesFollowTheirParameters)
{
    Cycle(1, 10);
    auto torF = Make(36);
    SetParam(*torF, 1, 5);
    EXPECT_EQ(Texte(*torF), "Durée de filtrage : 5 x cycle de base (ms)");

    auto ana = Make(33);
    SetParam(*ana, 1, 1);
    EXPECT_EQ(Texte(*ana), "Connexion électrique à l'entrée : Potentiomètre");
    // A value beyond the two known connections leaves the label with nothing after it; the line
    // itself stays.
    SetParam(*ana, 1, 2);
    EXPECT_EQ(Texte(*ana), "Connexion électrique à l'entrée : ");

    auto anaF = Make(34);
    SetParam(*anaF, 2, 0);
    const std::string frequence254 = "Connexion électrique à l'entrée : 0 - 10 V\nFréquence de coupure : 0.06 Hz";
    // The table ends at coefficient 254. 255 shows the same frequency as 254, whereas 300 drops
    // the whole frequency line.
    SetParam(*anaF, 1, 254);
    EXPECT_EQ(Texte(*anaF), frequence254);
    SetParam(*anaF, 1, 255);
    EXPECT_EQ(Texte(*anaF), frequence254);
    SetParam(*anaF, 1, 0);
    EXPECT_EQ(Texte(*anaF), "Connexion électrique à l'entrée : 0 - 10 V\nFréquence de coupure : 88.25 Hz");
    SetParam(*anaF, 1, 300);
    EXPECT_EQ(Texte(*anaF), "Connexion électrique à l'entrée : 0 - 10 V");

    // Without the hook there is no table, so even the valid coefficient 0 yields no frequency
    // line.
    FbdServices().tempsCycle = nullptr;
    SetParam(*anaF, 1, 0);
    EXPECT_EQ(Texte(*anaF), "Connexion électrique à l'entrée : 0 - 10 V");
}

TEST_F(FbdEntreesTest, SummariesReadTheRunningValuesOutsideEdition)
{
    auto torF = Make(36);
    // Edition value 5 and running value 9 differ, so the text proves which set was read.
    // Simulation and supervision must both show the running one.
    SetParam(*torF, 1, 5, 9);
    document.mode = FCT_MODE_SIMULATION;
    EXPECT_EQ(Texte(*torF), "Durée de filtrage : 9 x cycle de base (ms)");
    document.mode = FCT_MODE_SUPERVISION;
    auto ana = Make(33);
    SetParam(*ana, 1, 0, 1);
    EXPECT_EQ(Texte(*ana), "Connexion électrique à l'entrée : Potentiomètre");
}

TEST_F(FbdEntreesTest, AnalogueOutputsAreForcedWithinOneByte)
{
    for (uint16_t type : {33, 34}) {
        auto bloc = Make(type);
        // Seeding both bounds with 7 makes sure that 0 and 255 come from the call.
        int32_t mini = 7;
        int32_t maxi = 7;
        bloc->GetPlageValeur(0, mini, maxi);
        EXPECT_EQ(mini, 0);
        EXPECT_EQ(maxi, 255);
        // The block has no other pin: the bounds asked for another index
        // are left as the caller gave them.
        mini = -5;
        maxi = 5;
        bloc->GetPlageValeur(1, mini, maxi);
        EXPECT_EQ(mini, -5);
        EXPECT_EQ(maxi, 5);
    }
    // The discrete input serves as the contrast: its output keeps the full signed 16-bit range.
    auto tor = Make(35);
    int32_t mini = 0;
    int32_t maxi = 0;
    tor->GetPlageValeur(0, mini, maxi);
    EXPECT_EQ(mini, -32768);
    EXPECT_EQ(maxi, 32767);
}

TEST_F(FbdEntreesTest, SheetsOpenTheirOwnPageUnderTheLineTitle)
{
    // Pairs of block type and expected dialog number; 0 marks a type that adds no page.
    const std::vector<std::pair<uint16_t, uint32_t>> cas{{35, 0}, {36, 307}, {33, 309}, {34, 311}};
    for (const auto& [type, dialogue] : cas) {
        SCOPED_TRACE(type);
        auto bloc = Make(type);
        bloc->SetDescriptions("Entrée;Titre 0\nChoix 1;Titre 1", "", "");
        sheets.clear();
        dialogues.clear();
        bloc->EditParam(1);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].titre, "Titre 1");
        EXPECT_EQ(sheets[0].nPages, dialogue == 0 ? 0 : 1);
        EXPECT_EQ(dialogues, dialogue == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{dialogue});
    }
    // Not one of these pages is handed its block through SetFct.
    EXPECT_TRUE(pagesFct.empty());
}

TEST_F(FbdEntreesTest, SheetWithoutPageFactoryShowsTheCommonPageOnly)
{
    // An empty factory replaces the recording one. Type 36 normally adds a page, yet its sheet
    // must still open, with a page count of 0.
    SetFctCreateurPage({});
    auto bloc = Make(36);
    bloc->EditParam(0);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].nPages, 0);
}

} // namespace
