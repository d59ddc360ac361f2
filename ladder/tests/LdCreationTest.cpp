// The ladder structure made for a module's working mode: the grid, the
// families' numbered elements with their physical pins, the records' base
// items, and a change of mode that keeps the elements and cells that fit.
#include <gtest/gtest.h>

#include "FctTestSupport.h"
#include "core/DevModeFonc.h"
#include "ladder/FctLdDispatcher.h"

namespace {

class LdCreationTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        RegisterBlocsLd();
        Define(DefBuilder(LD_TYPE_DISPATCHER, "LD_DISPATCHER").Param("P1", 0, 7).Param("P2", 0, 7));
        Define(DefBuilder(161, "LD_IN").Sortie("O1R").Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
        Define(DefBuilder(166, "LD_OUT").Entree("I1L").Entree("I2L").Entree("I3L").Entree("I4L").Sortie("O1R")
                   .Param("P1_RECUP_COUPURE_SECT", 1, 1).Param("P2_N0_SORTIE_PHYSIQUE", 0, 7));
        Define(DefBuilder(162, "LD_Z").Sortie("O1R").Param("P1", 0, 7));
        document.langage = FCT_LANGAGE_LADDER;
        graphe.Init(&document);
    }
    void TearDown() override
    {
        graphe.DeleteBlocs();
        FctTest::TearDown();
    }

    static CDevRemarqBloc* Famille(CDevModeFonc& mode, uint16_t type, uint16_t nombre, char lettre, int premier)
    {
        CDevRemarqBloc* b = mode.AddRemarqBloc(type, REGLE_LIMITE, nombre);
        b->AddPropVal(PROP_LETTRE, uint32_t(lettre));
        b->AddPropVal(PROP_DEBUT_NUMERO, uint32_t(premier));
        return b;
    }
    static void Grille(CDevModeFonc& mode, uint32_t lignes)
    {
        mode.AddRemarqBloc(LD_TYPE_DISPATCHER, REGLE_LIMITE, 1)->AddPropVal(PROP_MAXLIGNELD, lignes);
    }
    CFctBase* El(char lettre, int position) const
    {
        return graphe.GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(position)));
    }

    CFctGraphe graphe;
};

TEST_F(LdCreationTest, familiesGetTheirElementsPinsAndItems)
{
    CDevModeFonc mode;
    Famille(mode, 161, 3, 'I', 0);
    Famille(mode, 166, 2, 'Q', 0);
    Famille(mode, 161, 2, 'I', 3)->AddPropVal(PROP_EXTENSION, 1); // I4, I5 on the extension
    Famille(mode, 162, 5, 'Z', 0);
    mode.AddRemarqBloc(154, REGLE_INTERDITE, 0);
    Grille(mode, 8);

    CFctLdDispatcher* grille = CreateElementsLd(graphe, mode, &document);
    ASSERT_NE(nullptr, grille);
    EXPECT_EQ(8, grille->GetNbLignes());
    EXPECT_EQ(1 + 3 + 2 + 2 + 5, graphe.GetBlocs().GetCount());
    // Physical pins: numbered on per type, extension pins in their group.
    auto pin = [](CFctBase* b) { return b->GetParamMot(b->FindParam("P1_N0_SORTIE_PHYSIQUE") >= 0
                                                           ? b->FindParam("P1_N0_SORTIE_PHYSIQUE")
                                                           : b->FindParam("P2_N0_SORTIE_PHYSIQUE")); };
    ASSERT_NE(nullptr, El('I', 2));
    EXPECT_EQ(3u, pin(El('I', 2)));
    EXPECT_EQ(2u, pin(El('Q', 1)));
    EXPECT_EQ(3u * 32 + 2, pin(El('I', 4))); // the second element of the extension family
    const uint32_t touches[] = {32, 16, 8, 4, 4};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(touches[k], El('Z', k)->GetParamMot(0)) << k;
    }
    // Items dense from 2 in record order: I (1 item each), Q (5 each), the
    // extension inputs, Z.
    EXPECT_EQ(2, grille->GetIndexElement('I', 0, 0) - 1);
    EXPECT_EQ(5, grille->GetIndexElement('Q', 0, 0) - 1);
    EXPECT_EQ(15, grille->GetIndexElement('I', 3, 0) - 1);
    EXPECT_EQ(17, grille->GetIndexElement('Z', 0, 0) - 1);
    EXPECT_EQ(3u, graphe.GetNbGroupes()); // I (both families), Q, Z
}

TEST_F(LdCreationTest, aModeChangeKeepsWhatFitsAndReplacesTheGrid)
{
    CDevModeFonc avant;
    Famille(avant, 161, 4, 'I', 0);
    Famille(avant, 166, 2, 'Q', 0);
    Grille(avant, 6);
    CFctLdDispatcher* ancienne = CreateElementsLd(graphe, avant, &document);
    ASSERT_NE(nullptr, ancienne);
    ancienne->SetCelluleElement(0, 0, 'I', 3);
    ancienne->SetCelluleOccupee(0, 1, 1);
    ancienne->SetCelluleSousElement(0, LD_COLONNE_BOBINE, 'Q', 1, 0);
    ancienne->SetCelluleElement(5, 0, 'I', 0); // beyond the new grid's rows
    CFctBase* i4 = El('I', 3);

    // The new mode has fewer inputs and rows: the elements are handed back
    // and reused by number, the cells copied where they fit.
    std::vector<CFctBase*> reutilises;
    for (POSITION pos = graphe.GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* b = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (b != nullptr && b->GetType() != LD_TYPE_DISPATCHER) {
            reutilises.push_back(b);
        }
    }
    for (CFctBase* b : reutilises) {
        graphe.RemoveObjet(b);
    }
    CDevModeFonc apres;
    Famille(apres, 161, 5, 'I', 0);
    Famille(apres, 166, 2, 'Q', 0);
    Grille(apres, 4);
    CFctLdDispatcher* grille = CreateElementsLd(graphe, apres, &document, &reutilises);
    ASSERT_NE(nullptr, grille);
    EXPECT_NE(ancienne, grille);
    EXPECT_EQ(grille, graphe.FindLdDispatcher());
    EXPECT_EQ(1 + 5 + 2, graphe.GetBlocs().GetCount());
    EXPECT_TRUE(reutilises.empty());
    EXPECT_EQ(i4, El('I', 3));
    EXPECT_EQ(El('I', 3), grille->GetBlocCellule(0, 0));
    EXPECT_TRUE(grille->IsCelluleOccupee(0, 1));
    EXPECT_EQ(El('Q', 1), grille->GetBlocCellule(0, LD_COLONNE_BOBINE));
    EXPECT_EQ(4, grille->GetNbLignes());
}

TEST_F(LdCreationTest, aModeWithoutRungGridChangesNothing)
{
    CDevModeFonc mode;
    Famille(mode, 161, 3, 'I', 0);
    EXPECT_EQ(nullptr, CreateElementsLd(graphe, mode, &document));
    EXPECT_EQ(0, graphe.GetBlocs().GetCount());
}

} // namespace
