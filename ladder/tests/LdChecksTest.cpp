// Coherence checks of the ladder elements, on a real rung grid with fake
// cell graphics subscribed to the elements.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LdGrilleTestSupport.h"
#include "core/BaseAbonne.h"
#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"

namespace {

// Stands in for a cell graphic. The constructor sets the kind that CContexteLd filters subscribers
// on, and the IFctLdCellule side gives the row, column and icon flag the context reads through a
// dynamic_cast.
class FakeCellule final : public CBaseAbonne, public IFctLdCellule {
public:
    FakeCellule(int r, int c, bool icone) : m_r(r), m_c(c), m_icone(icone) { m_nKind = OBJ_GFX_LD_CELLULE; }
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        CBaseAbonne::OnNotify(source, code, payload, size);
    }
    int GetLigneLd() const override { return m_r; }
    int GetColonneLd() const override { return m_c; }
    bool IsIconeLd() const override { return m_icone; }

private:
    int m_r;
    int m_c;
    bool m_icone;
};

// Builds a graph with one rung grid, the block definitions and the key families the checks look
// up. A test creates an element, puts it in cells with Place, runs Check and compares Messages
// with the expected texts.
class LdChecksTest : public LdGrilleTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        // The services are shared by the whole process, so callbacks installed by an earlier test,
        // some holding references to its local variables, must be dropped first.
        ResetLdServices();
        RegisterBlocsLd();
        document.langage = FCT_LANGAGE_LADDER;
        // Pins and parameters are later reached by their position among those of the same sort, so
        // the order of the calls in each definition matters: in the counter, GetSortie(1) is the
        // current value and GetPinAux(0) the preset.
        Define(DefBuilder(LD_TYPE_DISPATCHER, "LD_DISPATCHER"));
        Define(DefBuilder(166, "LD_OUT_TOR").Entree("I1L_ACTIF_ETAT").Entree("I2L_ACTIF_FRONT")
                   .Entree("I3L_SET").Entree("I4L_RESET").Sortie("O1R_SORTIE")
                   .Param("P1_RECUP_COUPURE_SECT", 1).Param("P2_N0_SORTIE_PHYSIQUE"));
        Define(DefBuilder(156, "LD_MEMOIRE_INTERNE").Entree("I1L_ACTIF_ETAT").Entree("I2L_ACTIF_FRONT")
                   .Entree("I3L_SET").Entree("I4L_RESET").Sortie("O1R_SORTIE").Param("P1_RECUP_COUPURE_SECT", 1));
        Define(DefBuilder(152, "LD_COMPTEUR").Entree("I1L").Entree("I2L").Entree("I3L").Sortie("O1R_SORTIE")
                   .Sortie("O3R_VALEUR COURANTE", TYPE_DONNEE_S16).Aux("O2R_VALEUR DE PRESELECTION", 10)
                   .Param("P2_SENS_PRESELECTION").Param("RECUP_COUPURE_SECT", 1).Param("LOCKIHM"));
        Define(DefBuilder(153, "temporisateur").Entree("I1L_COMMANDE").Entree("I2L_RESET").Sortie("O1R_SORTIE")
                   .Sortie("O3R_NUMT", TYPE_DONNEE_S16).Sortie("O5R_NUMT1 ", TYPE_DONNEE_S16)
                   .Aux("O2R_VALEUR CONSIGNE_T", 5).Aux("O4R_VALEUR CONSIGNE_T", 0).Aux("O6R_UNITE_CONSIGNE", 2)
                   .Param("P1_RECUP_COUPURE_SECT", 1).Param("P2_MODE", 1).Param("P3_LOCKIHM"));
        Define(DefBuilder(157, "LD_COMPARE_COUNT").Entree("I1L").Entree("I2L").Sortie("O1R")
                   .Param("P1_TYPE_COMP", 1).Param("LOCKIHM").Aux("O2R_OFFSET_X").Aux("O3R_OFFSET_Y"));
        Define(DefBuilder(161, "LD_IN_TOR").Sortie("O1R_ENTREE TOR").Param("P1_N0_SORTIE_PHYSIQUE"));
        Define(DefBuilder(168, "LD_IN_ETE_HIVER").Sortie("O1R_ETE = NIVEAU 1"));
        Define(DefBuilder(162, "LD_IN_BOUTON").Sortie("O1R_BOUTON").Param("P1_NUM_BOUTON"));
        Define(DefBuilder(151, "LD_COMPARE").Sortie("O1R").Param("P1_TYPE_COMP", 1).Param("P2_ENTREE_ANAL_X1", 2)
                   .Param("P3_ENTREE_ANAL_X2", 3).Param("P4_POTARD").Aux("O4R_VALEUR_HYSTERESIS", 10)
                   .Aux("O5R_VALEUR_REF", 20).Param("LOCKIHM"));
        Define(DefBuilder(154, "LD_TEXTE").Entree("I1L_SET_AFFICHAGE").Entree("I2L_RESET_AFFICHAGE")
                   .Entree("I3L_ENTREE VALEUR 1").Entree("I4L_ENTREE FORMAT VALEUR 1")
                   .Entree("I5L_ENTREE VALEUR 2").Entree("I6L_ENTREE FORMAT VALEUR 2"));
        Define(DefBuilder(155, "LD_HORLOGE").Sortie("O1R_SORTIE").Param("P1_LOCKIHM").Param("P2").Param("P3"));

        graphe.Init(&document);
        grille = dynamic_cast<CFctLdDispatcher*>(graphe.NewBloc(LD_TYPE_DISPATCHER, &document));
        // A fatal failure here also keeps the test body from running, so the tests can use grille
        // without testing it.
        ASSERT_NE(grille, nullptr);
        grille->InitGrille(8);
        // The list gives the coil letters in sub-item order, and the sub argument of Place is an
        // index into it from 0. For Q and M, 2 is S and 3 is R; for C, 2 is R; for T and X, 1 is
        // R.
        Famille('Q', 'q', 4, {LD_BOBINE_ETAT, LD_BOBINE_FRONT, 'S', 'R'});
        Famille('M', 'm', 4, {LD_BOBINE_ETAT, LD_BOBINE_FRONT, 'S', 'R'});
        Famille('C', 'c', 3, {'C', 'D', 'R'});
        Famille('T', 't', 2, {'T', 'R'});
        Famille('I', 'i', 12, {});
        Famille('W', 'w', 1, {});
        Famille('Z', 'z', 4, {});
        Famille('A', 'a', 2, {});
        Famille('V', 'v', 2, {});
        Famille('X', 0, 2, {'T', 'R'});
        Famille('H', 'h', 2, {});
    }

    // Shows the element's contact (sub < 0) or sub-item sub in the cell,
    // with a cell graphic subscribed to it.
    void Place(CFctBase* bloc, int r, int c, int sub = -1, bool second = false, bool icone = false)
    {
        // The element's family must be one defined in SetUp, because f is read without a test.
        const SEnregistrementLd* f = FindFamilleLd(bloc);
        const uint32_t key = second ? f->nCle2 : f->nCle1;
        const uint8_t p = static_cast<uint8_t>(bloc->GetNumero() & 0xFF);
        if (sub < 0) {
            grille->SetCelluleElement(r, c, key, p);
        } else {
            // The caller must choose the coil column (5 in these tests) for a sub-item: the
            // context tells coils from contacts by the column alone.
            grille->SetCelluleSousElement(r, c, key, p, static_cast<uint8_t>(sub));
        }
        // The subscription takes a raw pointer, so each graphic is held by unique_ptr and keeps
        // its address when the vector grows.
        cellules.push_back(std::make_unique<FakeCellule>(r, c, icone));
        AddAbonne(bloc, cellules.back().get());
    }

    // Every element is checked through the root class's slot.
    int Check(CFctBase* bloc)
    {
        // Clearing first makes Messages describe the latest run only, even when several checks
        // follow each other in one test.
        warnings.clear();
        return bloc->CheckParam(&warnings);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> m;
        for (const CWarning& w : warnings) {
            m.push_back(w.m_Message);
        }
        return m;
    }

    // Builds the expected text from the same language string the checks load, so a change of
    // wording doesn't break the tests.
    static std::string Texte(uint32_t id, const std::string& a)
    {
        return platform::FormatText(LoadLangString(id), a);
    }
    static std::string Texte2(uint32_t id, const std::string& a, const std::string& b)
    {
        return platform::FormatText(LoadLangString(id), a, b);
    }

    // Declared in this class, so the graphics are destroyed before the graph held by the base
    // fixture.
    std::vector<std::unique_ptr<FakeCellule>> cellules;
    CListeWarnings warnings;
};

using Liste = std::vector<std::string>;

TEST_F(LdChecksTest, OutputResetIsNeededOnlyWithASetCoil)
{
    CFctBase* q1 = Element(166, 'Q', 0);
    grille->SetCelluleOccupee(0, 4, 1);
    Place(q1, 0, 5, 0); // state coil 250
    Place(q1, 1, 0);    // contact
    EXPECT_EQ(Check(q1), 1);
    EXPECT_TRUE(warnings.empty());

    Place(q1, 2, 5, 2); // S coil, no R coil
    EXPECT_EQ(Check(q1), 0);
    const std::string attendu = Texte(IDS_LD_RESET_NON_CONNECTE, "Q1");
    // The warning goes to all three cells of Q1, the state coil, the contact and the S coil, and
    // names the element without a coil letter.
    EXPECT_EQ(Messages(), Liste(3, attendu));
    // Location: column in the high byte, row in the low byte, and the key
    // and number the grid decodes for the cell.
    auto it = warnings.begin();
    EXPECT_EQ(it->m_nPosition, 0x0500);
    EXPECT_EQ(it->m_nCle, 'Q');
    // The number is a position counted from 0, while the name shows it from 1: position 0 reads as
    // Q1.
    EXPECT_EQ(it->m_nNumero, 0);
    // The second warning belongs to the contact at row 1, column 0, as the cells come in the order
    // they were placed.
    EXPECT_EQ((++it)->m_nPosition, 0x0001);

    // An R coil whose left cell carries only a link to the row below.
    grille->SetLienB(3, 4, true);
    Place(q1, 3, 5, 3);
    EXPECT_EQ(Check(q1), 1);
    EXPECT_TRUE(warnings.empty());

    // A null list computes the same answer.
    Place(q1, 4, 5, 2);
    // The cast reaches CheckParamLd, which is called on the element's own class here, while Check
    // goes through CFctBase.
    auto* e = dynamic_cast<CFctLdOutTor*>(q1);
    EXPECT_EQ(e->CheckParamLd(nullptr), 0);
    EXPECT_EQ(Check(q1), 0);
    EXPECT_EQ(Messages(), Liste(2, Texte(IDS_LD_BOBINE_MULTIPLE, "SQ1")));
}

TEST_F(LdChecksTest, MemoryBitCoilChecks)
{
    CFctBase* m2 = Element(156, 'M', 1);
    Place(m2, 0, 5, 2);
    Place(m2, 1, 5, 2);
    Place(m2, 2, 5, 2);
    Place(m2, 3, 5, 3);
    Place(m2, 4, 5, 3);
    // Connects the R coil of row 3, which is enough for the reset check, so no reset warning
    // appears among the expected ones.
    grille->SetCelluleOccupee(3, 4, 1);
    // Coils only: the contact is not used; S x 3 and R x 2 are all doubled.
    EXPECT_EQ(Check(m2), 0);
    // The five contact warnings come first, one per coil. The duplicates follow by letter in the
    // order first met: three for S, then two for R.
    const Liste attendus = {
        Texte(IDS_LD_CONTACT_INUTILISE, "M2"), Texte(IDS_LD_CONTACT_INUTILISE, "M2"),
        Texte(IDS_LD_CONTACT_INUTILISE, "M2"), Texte(IDS_LD_CONTACT_INUTILISE, "M2"),
        Texte(IDS_LD_CONTACT_INUTILISE, "M2"),
        Texte(IDS_LD_BOBINE_MULTIPLE, "SM2"), Texte(IDS_LD_BOBINE_MULTIPLE, "SM2"),
        Texte(IDS_LD_BOBINE_MULTIPLE, "SM2"), Texte(IDS_LD_BOBINE_MULTIPLE, "RM2"),
        Texte(IDS_LD_BOBINE_MULTIPLE, "RM2"),
    };
    EXPECT_EQ(Messages(), attendus);

    // A negated contact anywhere clears the unused-contact warning; a
    // palette icon cell counts for nothing.
    CFctBase* m1 = Element(156, 'M', 0);
    Place(m1, 5, 5, 0);
    Place(m1, 6, 0, -1, false, true);
    EXPECT_EQ(Check(m1), 0);
    // A single message shows that the icon was not collected; it would otherwise have counted as a
    // contact and as a second cell.
    EXPECT_EQ(Messages(), Liste{Texte(IDS_LD_CONTACT_INUTILISE, "M1")});
    Place(m1, 6, 1, -1, true);
    EXPECT_EQ(Check(m1), 1);

    // Placed nowhere: every check passes.
    CFctBase* m3 = Element(156, 'M', 2);
    EXPECT_EQ(Check(m3), 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LdChecksTest, ChecksPassWithoutDocumentOrGrid)
{
    CFctBase* q1 = Element(166, 'Q', 0);
    // An S coil without any R coil would fail on an active grid, so a result of 1 below proves
    // that the check stopped early.
    Place(q1, 2, 5, 2);
    FctServices().documentActif = [] { return static_cast<IFctDocument*>(nullptr); };
    EXPECT_EQ(Check(q1), 1);
    // The document is restored before the grid is deleted, so the second check gets past the
    // document test and stops on the missing grid.
    FctServices().documentActif = [this] { return &document; };
    delete grille;
    grille = nullptr;
    EXPECT_EQ(Check(q1), 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LdChecksTest, CounterChecks)
{
    CFctBase* c1 = Element(152, 'C', 0);
    Place(c1, 0, 1);
    // Count coil: a link from the row above counts, a link down does not.
    grille->SetLienA(0, 4, true);
    Place(c1, 0, 5, 0);
    grille->SetLienB(1, 4, true);
    Place(c1, 1, 5, 0);
    grille->SetCelluleOccupee(2, 4, 1);
    Place(c1, 2, 5, 2); // connected reset
    EXPECT_EQ(Check(c1), 0);
    // One connection warning for row 1, then one duplicate warning for each of the two C coils.
    // The single reset coil adds nothing.
    EXPECT_EQ(Messages(), (Liste{Texte(IDS_LD_ENTREE_NON_CONNECTEE, "CC1"), Texte(IDS_LD_BOBINE_MULTIPLE, "CC1"),
                                 Texte(IDS_LD_BOBINE_MULTIPLE, "CC1")}));
    EXPECT_EQ(warnings.front().m_nPosition, 0x0501);

    // Preset 0: one warning per cell.
    CFctBase* c2 = Element(152, 'C', 1);
    c2->GetPinAux(0)->nValeurEdit = 0;
    Place(c2, 3, 0);
    grille->SetCelluleOccupee(4, 4, 1);
    // The connected reset coil leaves the zero preset as the only fault.
    Place(c2, 4, 5, 2);
    EXPECT_EQ(Check(c2), 0);
    EXPECT_EQ(Messages(), Liste(2, LoadLangString(IDS_LD_PRESELECTION_NULLE)));

    // Without any R coil, the reset warning goes to every cell of the counter.
    CFctBase* c3 = Element(152, 'C', 2);
    Place(c3, 5, 0);
    Place(c3, 5, 3, -1, true);
    // Unlike the output, a counter needs its reset even though it has no S coil.
    EXPECT_EQ(Check(c3), 0);
    // Each message takes its name from the key in its own cell, so the second contact reads "c3"
    // rather than "C3".
    EXPECT_EQ(Messages(), (Liste{Texte(IDS_LD_RESET_NON_CONNECTE, "C3"), Texte(IDS_LD_RESET_NON_CONNECTE, "c3")}));
    EXPECT_EQ(warnings.back().m_nCle, 'c');

    // The counter comparator on the same counter twice.
    CFctBase* v1 = Element(157, 'V', 0);
    Place(v1, 6, 0);
    // With only one input linked there is nothing to compare, so the check passes until the second
    // input gets the same counter.
    v1->SetLienEntree(0, c1->GetSortie(1));
    EXPECT_EQ(Check(v1), 1);
    v1->SetLienEntree(1, c1->GetSortie(1));
    EXPECT_EQ(Check(v1), 0);
    EXPECT_EQ(Messages(), Liste{"Les compteurs Cx et Cy sont identiques"});
    v1->SetLienEntree(1, c2->GetSortie(1));
    EXPECT_EQ(Check(v1), 1);
}

TEST_F(LdChecksTest, TimerChecksByMode)
{
    CFctBase* t1 = Element(153, 'T', 0);
    Place(t1, 0, 1);
    grille->SetCelluleOccupee(0, 4, 1);
    Place(t1, 0, 5, 0);
    // Mode A needs no reset coil.
    EXPECT_EQ(Check(t1), 1);
    // Mode a does.
    t1->SetParamMot(t1->FindParam("P2_MODE"), 2);
    EXPECT_EQ(Check(t1), 0);
    // Two messages for two cells, the contact and the T coil; the warning isn't tied to a single
    // coil.
    EXPECT_EQ(Messages(), Liste(2, Texte(IDS_LD_RESET_NON_CONNECTE, "T1")));
    // A reset coil linked only downward counts for the reset.
    grille->SetLienB(1, 4, true);
    Place(t1, 1, 5, 1);
    EXPECT_EQ(Check(t1), 1);

    // Mode AC with set-point B at 0.
    t1->SetParamMot(t1->FindParam("P2_MODE"), 9);
    // The second auxiliary pin is defined with 0, so choosing this mode is enough to fail. The
    // reset coil placed above keeps the reset check satisfied, which leaves one warning for each
    // of the three cells.
    EXPECT_EQ(Check(t1), 0);
    EXPECT_EQ(Messages(), Liste(3, "Valeur de temporisation nulle"));
    t1->GetPinAux(1)->nValeurEdit = 45;
    EXPECT_EQ(Check(t1), 1);

    // Starting from -1, a value GetPlageValeur shouldn't return here, proves that both limits are
    // written.
    int32_t mini = -1, maxi = -1;
    t1->GetPlageValeur(3, mini, maxi);
    EXPECT_EQ(mini, 0);
    EXPECT_EQ(maxi, 9999);
}

TEST_F(LdChecksTest, InputContactsAgainstAnalogUseAndSummerTime)
{
    LdServices().listNomsS16 = [](IFctDocument*, std::vector<std::string>& noms) {
        noms = {"IB", "IC"};
        return true;
    };
    CFctBase* a1 = Element(151, 'A', 0);
    a1->SetParamMot(a1->FindParam("P2_ENTREE_ANAL_X1"), 2); // IB
    // With 255 the second operand names no input, so IC stays free of analog use and its contact
    // passes later on.
    a1->SetParamMot(a1->FindParam("P3_ENTREE_ANAL_X2"), 255);
    Place(a1, 7, 0);
    CFctBase* ib = Element(161, 'I', 10);
    // Position 10 reads as the character B. The name has to match the "IB" of the analog list, or
    // the checks below would prove nothing.
    ASSERT_EQ(ib->GetNom(1), "IB");
    Place(ib, 0, 0);
    Place(ib, 1, 2, -1, true);
    // The analog conflict is only reported: the input's check files a warning for each cell but
    // still returns 1. The comparator below answers 0 for the same conflict.
    EXPECT_EQ(Check(ib), 1);
    EXPECT_EQ(Messages(), Liste(2, Texte2(IDS_LD_ENTREE_ANALOGIQUE, "IB", "Ib")));
    CFctBase* ic = Element(161, 'I', 11);
    Place(ic, 2, 0);
    EXPECT_EQ(Check(ic), 1);
    EXPECT_TRUE(warnings.empty());

    // The comparator sees the discrete use of its input.
    EXPECT_EQ(Check(a1), 0);
    EXPECT_EQ(Messages(), Liste{Texte2(IDS_LD_ENTREE_TOR, "A1", "Ib")});

    // Summer/winter contact with the change switched off.
    bool regle = false;
    // The lambda reads regle by reference, so changing the variable later changes the answer
    // without installing the service again. It must not be called after this test, and the next
    // SetUp removes it.
    LdServices().changementHeureEte = [&regle](IFctDocument*) { return regle; };
    CFctBase* w1 = Element(168, 'W', 0);
    Place(w1, 3, 0);
    Place(w1, 4, 0);
    Place(w1, 5, 1, -1, true);
    EXPECT_EQ(Check(w1), 0);
    EXPECT_EQ(Messages(), Liste(3, LoadLangString(IDS_LD_ETE_HIVER)));
    regle = true;
    EXPECT_EQ(Check(w1), 1);
    EXPECT_TRUE(warnings.empty());

    CFctBase* z1 = Element(162, 'Z', 0);
    Place(z1, 6, 0);
    EXPECT_EQ(Check(z1), 1);
}

TEST_F(LdChecksTest, AnalogComparatorValues)
{
    CFctBase* a2 = Element(151, 'A', 1);
    Place(a2, 0, 0);
    Place(a2, 1, 1, -1, true);
    a2->SetParamMot(a2->FindParam("P1_TYPE_COMP"), 7);
    a2->GetPinAux(0)->nValeurEdit = 0;
    // Type 7 uses the hysteresis, whose pin is now 0, and both cells of A2 get the warning.
    EXPECT_EQ(Check(a2), 0);
    EXPECT_EQ(Messages(), Liste(2, LoadLangString(IDS_LD_HYSTERESIS_NULLE)));

    a2->SetParamMot(a2->FindParam("P1_TYPE_COMP"), 1);
    a2->GetPinAux(1)->nValeurEdit = 0;
    // The hysteresis is still 0 as well, but type 1 doesn't test it.
    EXPECT_EQ(Check(a2), 1); // both operands are inputs
    // Once an operand is no longer an input, the reference value is used, and its 0 becomes a
    // fault.
    a2->SetParamMot(a2->FindParam("P2_ENTREE_ANAL_X1"), 255);
    EXPECT_EQ(Check(a2), 0);
    EXPECT_EQ(Messages(), Liste(2, LoadLangString(IDS_LD_REFERENCE_NULLE)));
}

TEST_F(LdChecksTest, TextNamesEachUnplacedSourceOncePerCell)
{
    CFctBase* x1 = Element(154, 'X', 0);
    CFctBase* c2 = Element(152, 'C', 1);
    CFctBase* c1 = Element(152, 'C', 0);
    // C1 is placed but not linked to the text, so a correct result must name C2 alone.
    Place(c1, 7, 0);
    x1->SetLienEntree(2, c2->GetSortie(1));
    // Both links lead to C2, one from an output and one from an auxiliary pin, yet each cell of
    // the text gets a single message about it.
    x1->SetLienEntreeAux(4, c2->GetPinAux(0));
    grille->SetCelluleOccupee(0, 4, 1);
    Place(x1, 0, 5, 0);
    grille->SetCelluleOccupee(1, 4, 1);
    Place(x1, 1, 5, 1);
    EXPECT_EQ(Check(x1), 0);
    EXPECT_EQ(Messages(), Liste(2, Texte(IDS_LD_COMPOSANT_NON_POSE, "C2")));
    EXPECT_EQ(warnings.front().m_nCle, 'X');

    // Once the source is placed the text is coherent; two show coils are not.
    Place(c2, 6, 0);
    EXPECT_EQ(Check(x1), 1);
    // This coil has nothing connected on its left, but the only messages are the two about the
    // doubled T coil.
    Place(x1, 2, 5, 0);
    EXPECT_EQ(Check(x1), 0);
    EXPECT_EQ(Messages(), Liste(2, Texte(IDS_LD_BOBINE_MULTIPLE, "TX1")));
}

TEST_F(LdChecksTest, TextTakesTheLinksOfItsVariables)
{
    CFctBase* x1 = Element(154, 'X', 0);
    CFctBase* c2 = Element(152, 'C', 1);
    x1->SetLienEntree(2, c2->GetSortie(1));
    // The link is recorded on both ends, the input and the output, before BuildLiensEntrees turns
    // it into one CFctLien in the graph.
    c2->AddLienSortie(1, x1->GetEntree(2));
    dynamic_cast<CFctLdText*>(x1)->BuildLiensEntrees();
    ASSERT_EQ(graphe.GetLiens().GetCount(), 1);
    auto* lien = dynamic_cast<CFctLien*>(graphe.GetLiens().GetHead());
    ASSERT_NE(lien, nullptr);
    EXPECT_EQ(lien->m_nSource, c2->GetNumero());
    EXPECT_EQ(lien->m_nDestination, x1->GetNumero());
    EXPECT_EQ(lien->m_nEntree, 2);
}

TEST_F(LdChecksTest, ClockProgramAndCheck)
{
    auto* h1 = dynamic_cast<CFctLdHorloge*>(Element(155, 'H', 0));
    ASSERT_NE(h1, nullptr);
    // The default program: eight weekly events of no day at 00:00.
    ASSERT_EQ(h1->GetNbParamMots(), 43);
    EXPECT_EQ(h1->GetParamMot(1), 0u);
    EXPECT_EQ(h1->GetParamMot(2), 8u);
    // A code adds 128 for weekly, 64 for ON or 1 for OFF, and twice the channel index. So 194 =
    // 128 + 64 + 2 is a weekly ON of channel B, and 135 = 128 + 6 + 1 a weekly OFF of channel D.
    const uint32_t codes[] = {192, 129, 194, 131, 196, 133, 198, 135};
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(h1->GetParamMot(3 + 5 * j), codes[j]);
        EXPECT_EQ(h1->GetParamMot(4 + 5 * j), 31u);
    }
    // The definition has only three parameters, so the key of the fourth is made when the program
    // adds its words.
    EXPECT_STREQ(h1->GetData()->params[3].pCle, "P4");
    uint8_t erreur = 0;
    // Index 43 is one past the last word, 42; the read gives 0 and sets the error flag.
    EXPECT_EQ(h1->GetMot(43, erreur), 0);
    EXPECT_EQ(erreur, 1);

    const std::string texte = h1->GetTexteParam();
    // The 37 characters are the 15 of the heading line and the 22 of the first event. The day
    // field is empty because no day is set.
    EXPECT_EQ(texte.substr(0, 37), "Hebdomadaire :\nCanal A, ON, , 00:00.\n");
    EXPECT_NE(texte.find("Canal D, OFF, , 00:00.\n"), std::string::npos);

    // Channel B weekly OFF on Monday and Tuesday at 17:30; a dated ON of A.
    h1->ResetParams();
    h1->SetNbPlages(1, 1);
    // A dated event takes 6 words and a weekly one 5, with the weekly count between them: 1 + 1 +
    // 6 + 1 + 5 = 14. The date is stored as month 3, then day 7, and the weekly day mask 3 sets
    // the first two days.
    const uint32_t mots[] = {0, 1, 64, 0, 3, 7, 8, 15, 1, 129 + 2, 31, 3, 17, 30};
    for (int i = 0; i < 14; ++i) {
        h1->SetParamMot(i, mots[i]);
    }
    EXPECT_EQ(h1->GetTexteParam(),
              "Canal A, ON, 7/3, 08:15.\nHebdomadaire :\nCanal B, OFF, LUN MAR , 17:30.\n");
    SCanalHorloge canaux[4];
    h1->GetPlages(canaux, 4);
    EXPECT_EQ(canaux[0].nCanal, 0);
    EXPECT_EQ(canaux[0].bOn, 1);
    EXPECT_EQ(canaux[0].nJourOn, 7);
    EXPECT_EQ(canaux[0].nMoisOn, 3);
    // nCanal keeps the weekly bit and the channel bits but not the ON or OFF bits: code 131 gives
    // 130.
    EXPECT_EQ(canaux[1].nCanal, 2 + 128);
    EXPECT_EQ(canaux[1].bOff, 1);
    EXPECT_EQ(canaux[1].nHeureOff, 17);
    EXPECT_EQ(canaux[1].jours[0], 1u);
    EXPECT_EQ(canaux[1].jours[1], 1u);
    EXPECT_EQ(canaux[1].jours[2], 0u);

    // A damaged code past channel D is left out of the listing's names and
    // never written past the caller's table.
    h1->SetParamMot(9, 129 + 40);
    SCanalHorloge deux[2];
    h1->GetPlages(deux, 2);
    EXPECT_EQ(deux[1].bOff, 0);
    EXPECT_EQ(h1->GetTexteParam(), "Canal A, ON, 7/3, 08:15.\nHebdomadaire :\nLUN MAR , 17:30.\n");

    // Check: ON events only, then no program at all.
    Place(h1, 0, 0);
    Place(h1, 1, 0, -1, true);
    h1->SetParamMot(9, 128 + 64 + 2); // weekly ON of channel B
    EXPECT_EQ(Check(h1), 0);
    // Both events are now ON and nothing ever switches the clock off, so each of its two cells
    // gets the warning.
    EXPECT_EQ(Messages(), Liste(2, "Horloge toujours active"));
    EXPECT_EQ(h1->CheckParamLd(nullptr), 0); // the same answer without a list
    h1->ResetParams();
    h1->SetNbPlages(0, 0);
    h1->SetParamMot(1, 0);
    // With no dated event, word 2 is the weekly count, so both counts are now 0.
    h1->SetParamMot(2, 0);
    EXPECT_EQ(Check(h1), 0);
    EXPECT_EQ(Messages(), Liste(2, LoadLangString(IDS_LD_HORLOGE_NON_PROGRAMMEE)));
    EXPECT_EQ(h1->GetTexteColonne(3), "");
    EXPECT_EQ(h1->GetTexteColonne(1), "Horloge");
    EXPECT_EQ(h1->GetTexteColonne(6), "Non");

    // The default program has OFF events; a clock in no cell answers 0
    // (and files nothing).
    h1->InitPlages();
    EXPECT_EQ(Check(h1), 1);
    auto* h2 = dynamic_cast<CFctLdHorloge*>(Element(155, 'H', 1));
    // This differs from the memory bit M3 above, which passes when it is placed nowhere.
    EXPECT_EQ(Check(h2), 0);
    EXPECT_EQ(Messages(), Liste(0, ""));
}

} // namespace
