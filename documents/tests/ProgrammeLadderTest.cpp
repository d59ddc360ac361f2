// Ladder programs drawn on the rung grid as the rung editor draws them,
// compiled by the ladder document, run in the ladder simulator and watched by
// the monitoring thread; then read back from their image.
#include "ProgrammeTestSupport.h"

#include "core/DevModeFonc.h"
#include "ladder/FctLdDispatcher.h"

namespace {

struct SFamille {
    uint16_t type;
    uint8_t nombre;
};

class ProgrammeLadderTest : public ProgrammeTest {
protected:
    void SetUp() override
    {
        ProgrammeTest::SetUp();
        RegisterBlocsLd();
        ASSERT_NO_FATAL_FAILURE(Ouvrir(FCT_LANGAGE_LADDER));
    }

    // The program's ladder structure for a working mode that allows these
    // families (numbered from 1, inputs and outputs on the module's pins of
    // the same number) and a grid of that many rows.
    void Grille(int lignes, std::initializer_list<SFamille> familles)
    {
        CDevModeFonc mode;
        mode.AddRemarqBloc(LD_TYPE_DISPATCHER, REGLE_LIMITE, 1)->AddPropVal(PROP_MAXLIGNELD, uint32_t(lignes));
        for (const SFamille& f : familles) {
            types.insert(f.type);
            std::unique_ptr<CFctBase> modele(CFctGraphe::CreateBloc(f.type));
            auto* famille = dynamic_cast<IFctFamilleLd*>(modele.get());
            ASSERT_NE(nullptr, famille) << f.type;
            CDevRemarqBloc* bloc = mode.AddRemarqBloc(f.type, REGLE_LIMITE, f.nombre);
            bloc->AddPropVal(PROP_LETTRE, famille->GetFamilleLd().nCle1);
            bloc->AddPropVal(PROP_DEBUT_NUMERO, 0);
        }
        types.insert(LD_TYPE_DISPATCHER);
        grille = CreateElementsLd(*doc->GetGraphe(), mode, doc.get());
        ASSERT_NE(nullptr, grille);
    }
    CFctBase* El(char lettre, int n)
    {
        CFctBase* bloc = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
        EXPECT_NE(nullptr, bloc) << lettre << n;
        return bloc;
    }

    // A rung: contacts (letter, number, negated) from column 0, wires up to
    // the coil column, and the coil sub-item of an element there.
    void Rung(int ligne, std::initializer_list<std::tuple<char, int, bool>> contacts, char bobine, int numero,
              int sous)
    {
        int c = 0;
        for (const auto& [lettre, n, inverse] : contacts) {
            grille->SetCelluleElement(ligne, c, uint32_t(inverse ? std::tolower(lettre) : lettre), uint8_t(n - 1));
            ++c;
        }
        for (; c < LD_COLONNE_BOBINE; ++c) {
            grille->SetCelluleOccupee(ligne, c, 1);
        }
        grille->SetCelluleSousElement(ligne, LD_COLONNE_BOBINE, uint32_t(bobine), uint8_t(numero - 1),
                                      uint8_t(sous));
    }

    // Waits up to n cycles for an output to take a value.
    bool Attendre(CFctBase* bloc, int sortie, uint32_t valeur, int n = 100)
    {
        for (int i = 0; i < n; ++i) {
            if (Valeur(bloc, sortie) == valeur) {
                return true;
            }
            if (!Tour()) {
                return false;
            }
        }
        return Valeur(bloc, sortie) == valeur;
    }

    void RelireEgal()
    {
        copie = NouveauDocument(FCT_LANGAGE_LADDER);
        ASSERT_NE(nullptr, copie);
        ASSERT_TRUE(copie->DecompilerImage(*reinterpret_cast<const SImageProgramme*>(doc->GetImage())));
        EXPECT_EQ(Contenu(*doc->GetGraphe()), Contenu(*copie->GetGraphe()));
        EXPECT_EQ(doc->GetGraphe()->GetNbGroupes(), copie->GetGraphe()->GetNbGroupes());
    }

    CFctLdDispatcher* grille = nullptr;
};

TEST_F(ProgrammeLadderTest, contactDrivesItsCoilAndReadsBack)
{
    ASSERT_NO_FATAL_FAILURE(Grille(4, {{161, 2}, {166, 2}}));
    Rung(0, {{'I', 1, false}}, 'Q', 1, 0);
    ASSERT_NO_FATAL_FAILURE(Compiler());
    // The compile step wrote the rung's compile bits.
    EXPECT_NE(0, grille->GetCellule(0, 0) & (LD_CELLULE_NORM_BAS | LD_CELLULE_NORM_HAUT));
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_LADDER));
    for (const uint8_t bit : {0, 1, 0, 1}) {
        SCOPED_TRACE(int(bit));
        ASSERT_NO_FATAL_FAILURE(Entrees(bit));
        EXPECT_EQ(uint32_t(bit), Valeur(El('I', 1), 0));
        EXPECT_EQ(uint32_t(bit), Valeur(El('Q', 1), 0));
    }
    // The cells show their elements' live values.
    EXPECT_EQ(El('I', 1), grille->GetBlocCellule(0, 0));
    EXPECT_EQ(El('Q', 1), grille->GetBlocCellule(0, LD_COLONNE_BOBINE));
    Arreter(PROGLOAD_CIBLE_SIMU_LADDER);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeLadderTest, coilFollowsItsContactInOneCycle)
{
    ASSERT_NO_FATAL_FAILURE(Grille(4, {{161, 2}, {166, 2}}));
    Rung(0, {{'I', 1, false}}, 'Q', 1, 0);
    ASSERT_NO_FATAL_FAILURE(Compiler());
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_LADDER, true));
    for (const uint8_t bit : {1, 0, 1, 0}) {
        SCOPED_TRACE(int(bit));
        Pas(bit);
        EXPECT_EQ(uint32_t(bit), Valeur(El('I', 1), 0));
        EXPECT_EQ(uint32_t(bit), Valeur(El('Q', 1), 0));
    }
    Arreter(PROGLOAD_CIBLE_SIMU_LADDER);
}

TEST_F(ProgrammeLadderTest, contactInSeriesWithAnInvertedContact)
{
    ASSERT_NO_FATAL_FAILURE(Grille(4, {{161, 2}, {166, 2}}));
    Rung(0, {{'I', 1, false}, {'I', 2, true}}, 'Q', 1, 0);
    ASSERT_NO_FATAL_FAILURE(Compiler());
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_LADDER));
    for (const uint8_t bits : {0, 1, 3, 2, 1}) {
        SCOPED_TRACE(int(bits));
        ASSERT_NO_FATAL_FAILURE(Entrees(bits));
        EXPECT_EQ(uint32_t(bits == 1), Valeur(El('Q', 1), 0));
    }
    Arreter(PROGLOAD_CIBLE_SIMU_LADDER);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeLadderTest, timerContactClosesAfterItsDelay)
{
    ASSERT_NO_FATAL_FAILURE(Grille(4, {{161, 2}, {166, 2}, {153, 2}}));
    Rung(0, {{'I', 1, false}}, 'T', 1, 0); // the timer's command coil
    Rung(1, {{'T', 1, false}}, 'Q', 1, 0);
    El('T', 1)->GetPinAux(0)->nValeurEdit = 5; // 5 x 0.1 s, mode 1 (on delay)
    ASSERT_NO_FATAL_FAILURE(Compiler());
    // 100 ms of module time per step.
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_LADDER, true, 10));
    int pas = 0;
    for (; pas < 20 && Valeur(El('Q', 1), 0) == 0; ++pas) {
        Pas(1);
    }
    EXPECT_EQ(1u, Valeur(El('T', 1), 0));
    EXPECT_EQ(1u, Valeur(El('Q', 1), 0));
    EXPECT_GE(pas, 4); // the first step may start inside a 100 ms tick
    EXPECT_LE(pas, 7);
    EXPECT_EQ(5u, Valeur(El('T', 1), 1));
    Pas(0);
    Pas(0);
    EXPECT_EQ(0u, Valeur(El('T', 1), 0));
    EXPECT_EQ(0u, Valeur(El('Q', 1), 0));
    Arreter(PROGLOAD_CIBLE_SIMU_LADDER);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeLadderTest, counterAndItsComparator)
{
    ASSERT_NO_FATAL_FAILURE(Grille(4, {{161, 2}, {166, 2}, {152, 1}, {157, 1}}));
    Rung(0, {{'I', 1, false}}, 'C', 1, 0); // the count coil
    Rung(1, {{'C', 1, false}}, 'Q', 1, 0);
    Rung(2, {{'V', 1, false}}, 'Q', 2, 0);
    CFctBase* compteur = El('C', 1);
    CFctBase* comparateur = El('V', 1);
    compteur->GetPinAux(0)->nValeurEdit = 3; // preset, counting up
    // V1 = C1 > 0 + 1: the counter's value against the second offset.
    ASSERT_NO_FATAL_FAILURE(Relier(compteur, 1, comparateur, 0));
    comparateur->GetPinAux(1)->nValeurEdit = 1;
    ASSERT_NO_FATAL_FAILURE(Compiler());
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_LADDER, true));
    Pas(0); // the start cycle sees no edge
    for (uint32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Pas(1);
        Pas(0);
        EXPECT_EQ(n, Valeur(compteur, 1));
        EXPECT_EQ(uint32_t(n >= 2), Valeur(comparateur, 0));
        EXPECT_EQ(uint32_t(n >= 2), Valeur(El('Q', 2), 0));
        EXPECT_EQ(uint32_t(n == 3), Valeur(El('Q', 1), 0));
    }
    Arreter(PROGLOAD_CIBLE_SIMU_LADDER);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

} // namespace
