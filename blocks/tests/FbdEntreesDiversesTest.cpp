// Constant, integer, flasher, module-status and season input blocks.
#include "FbdTestSupport.h"

#include "blocks/FbdEntreesDiverses.h"

namespace {

// Registers hand-made definitions for five input blocks, then checks through the factory what
// their classes report. Make gives a block built on these definitions, while CreateBloc gives a
// bare object that is enough for picture queries. SetUp has to run before a test calls Make.
// Opening a sheet leaves its trace in the sheets and dialogues lists inherited from FbdTest, and
// the summaries are read back as UTF-8 through Texte.
class FbdEntreesDiversesTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        Define(DefBuilder(49, "IN_CONST").Aux("O1R_CONSTANTE NUMERIQUE", 0));
        Define(DefBuilder(60, "INTEGER_IN")
                   .Sortie("O1R_ENTREE VALEUR", TYPE_DONNEE_S16)
                   .Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
        Define(DefBuilder(50, "IN_1_SEC").Sortie("O1R_CLIGNOTANT 1 S"));
        Define(DefBuilder(62, "ETAT_MODULE")
                   .Sortie("O1R_WARNING_CONTROLEUR")
                   .Sortie("O2R_RUN_MONITORING")
                   .Sortie("O3R_RUN_PARAMETRAGE")
                   .Sortie("O4R_PULSE_INIT_FROID")
                   .Sortie("O5R_PULSE_INIT_CHAUD")
                   .Sortie("O6R_CYCLE")
                   .Sortie("O7R_N0_ERREUR_WARNING", TYPE_DONNEE_S16));
        Define(DefBuilder(59, "IN_ETE_HIVER").Sortie("O1R_ETE = NIVEAU 1"));
    }
};

TEST_F(FbdEntreesDiversesTest, ClassesCarryTheirCategoryAndPictures)
{
    // The last flag says whether the two states of a picture differ. Type 62 is a function block,
    // so CheckClasses expects a picture count of 0 for it although picture 0 exists.
    CheckClasses({{49, FCT_MODE_TYPE_ENTREE, 314, 1, false},
                  {60, FCT_MODE_TYPE_ENTREE, 738, 1, false},
                  {50, FCT_MODE_TYPE_ENTREE, 315, 1, true},
                  {62, FCT_MODE_TYPE_FONCTION, 4062, 1, false},
                  {59, FCT_MODE_TYPE_ENTREE, 4041, 1, true}},
                 [](uint16_t type, CFctBase* b) {
                     switch (type) {
                     case 49: return dynamic_cast<CFctFbdInConst*>(b) != nullptr;
                     case 60: return dynamic_cast<CFctFbdInInteger*>(b) != nullptr;
                     case 50: return dynamic_cast<CFctFbdIn1Sec*>(b) != nullptr;
                     case 62: return dynamic_cast<CFctFbdInEtatModule*>(b) != nullptr;
                     default: return dynamic_cast<CFctFbdInEteHiver*>(b) != nullptr;
                     }
                 });
    EXPECT_EQ(Make(62)->GetNbSorties(), 7);
    std::unique_ptr<CFctBase> saison(CFctGraphe::CreateBloc(59));
    EXPECT_EQ(saison->GetBitmapSortie(0), 4042u);
}

TEST_F(FbdEntreesDiversesTest, ConstantShowsItsSignedValueByMode)
{
    auto bloc = Make(49);
    EXPECT_EQ(Texte(*bloc), "Valeur de la constante : 0");
    // Edition and running values are set apart on purpose, so the text shows which one was read:
    // -5 is stored as 65531 and must come back signed.
    bloc->GetPinAux(0)->nValeurEdit = static_cast<uint16_t>(-5);
    bloc->GetPinAux(0)->nValeur = 32767;
    EXPECT_EQ(Texte(*bloc), "Valeur de la constante : -5");
    document.mode = FCT_MODE_SIMULATION;
    EXPECT_EQ(Texte(*bloc), "Valeur de la constante : 32767");
    // Just the low 16 bits count: 0x18000 keeps 0x8000, which reads as -32768 when signed.
    bloc->GetPinAux(0)->nValeur = 0x18000;
    EXPECT_EQ(Texte(*bloc), "Valeur de la constante : -32768");
}

TEST_F(FbdEntreesDiversesTest, OnlyTheConstantHasAPageAndASummary)
{
    for (uint16_t type : {49, 60, 50, 62, 59}) {
        SCOPED_TRACE(type);
        auto bloc = Make(type);
        // The recorders append, so they are emptied for each type; otherwise the size check would
        // fail from the second pass on.
        sheets.clear();
        dialogues.clear();
        bloc->EditParam(0);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].nPages, type == 49 ? 1 : 0);
        EXPECT_EQ(dialogues, type == 49 ? std::vector<uint32_t>{319} : std::vector<uint32_t>{});
        if (type != 49) {
            EXPECT_EQ(Texte(*bloc), "Pas de paramètres");
        }
    }
}

} // namespace
