// The ladder document on a small rung grid: the connection check of the
// rungs, the element statistics and the live refresh of its view.
#include "DocTestSupport.h"

#include "documents/IhmLdDoc.h"
#include "documents/IhmTransfertServices.h"
#include "ladder/FctLdDispatcher.h"

#include <tuple>

namespace {

enum : uint16_t { kTypeEntree = 161, kTypeSortie = 166 };

// Keeps a count per callback and, for marked elements, the indexes in order, so a test can tell a
// full redraw from a targeted mark.
class VueLdEspion : public IIhmVueLd {
public:
    void UpdateLiensLd() override { ++liens; }
    void MarquerElement(uint16_t index) override { marques.push_back(index); }
    void RedrawEtats() override { ++redraws; }
    void UpdateBarres() override { ++barres; }
    int liens = 0;
    int redraws = 0;
    int barres = 0;
    std::vector<uint16_t> marques;
};

class LdDocTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        RegisterBlocsLd();
        // These types must be defined before the NewBloc calls below ask for them.
        Define(DefBuilder(LD_TYPE_DISPATCHER, "LD_DISPATCHER"));
        Define(DefBuilder(kTypeEntree, "LD_I").Sortie("O1R"));
        Define(DefBuilder(kTypeSortie, "LD_Q").Entree("I1L").Sortie("O1R"));
        ASSERT_TRUE(doc.OnNewDocument());
        grille = dynamic_cast<CFctLdDispatcher*>(doc.GetGraphe()->NewBloc(LD_TYPE_DISPATCHER, &doc));
        ASSERT_NE(grille, nullptr);
        grille->InitGrille(6);
        Famille('I', 4, 0);
        Famille('Q', 4, 1);
        for (int i = 0; i < 4; ++i) {
            Element(kTypeEntree, 'I', i);
            Element(kTypeSortie, 'Q', i);
        }
    }

    // Declares the elements of one letter, numbered from '1', and reserves their range from base.
    // Calls must follow one another because each starts where the last ended.
    void Famille(uint32_t lettre, uint8_t nombre, uint8_t sous)
    {
        SEnregistrementLd e;
        e.nCle1 = lettre;
        // Setting bit 0x20 turns the capital into its small letter, so 'I' also gives 'i'.
        e.nCle2 = lettre | 0x20;
        e.nNombre = nombre;
        e.nPremier = '1';
        e.nBase = base;
        for (uint8_t s = 0; s < sous; ++s) {
            e.sousElements[e.nSousElements++] = 'C';
        }
        grille->AddEnregistrement(e);
        base = static_cast<uint16_t>(base + (e.nSousElements + 1) * nombre);
    }
    void Element(uint16_t type, char lettre, int index)
    {
        CFctBase* bloc = doc.GetGraphe()->NewBloc(type, &doc);
        ASSERT_NE(bloc, nullptr);
        bloc->SetNumero(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(lettre), static_cast<uint8_t>(index)));
    }
    std::vector<uint32_t> Ids()
    {
        std::vector<SIhmResultatCheck> resultats;
        const bool ok = doc.CheckLiensLd(resultats);
        // The return value must agree with the list: true exactly when there is no finding.
        EXPECT_EQ(ok, resultats.empty());
        std::vector<uint32_t> ids;
        for (const SIhmResultatCheck& r : resultats) {
            ids.push_back(r.id);
        }
        return ids;
    }

    CIhmLdDoc doc;
    CFctLdDispatcher* grille = nullptr;
    uint16_t base = 2;
};

} // namespace

TEST_F(LdDocTest, EveryCellOfTheRungsMustBeJoinedOnBothSides)
{
    struct SCas {
        const char* nom;
        std::function<void(CFctLdDispatcher&)> dessiner;
        std::vector<uint32_t> attendus;
    };
    // The expected ids are compared as a sequence, so their order counts as well as their values.
    const std::vector<SCas> cas = {
        {"empty grid", [](CFctLdDispatcher&) {}, {}},
        {"I1 wired to Q1",
         [](CFctLdDispatcher& g) {
             g.SetCelluleElement(0, 0, 'I', 0);
             for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
                 g.SetCelluleOccupee(0, c, 1);
             g.SetCelluleSousElement(0, LD_COLONNE_BOBINE, 'Q', 0, 0);
         },
         {}},
        {"contact in column 3 with nothing on its left or right",
         [](CFctLdDispatcher& g) { g.SetCelluleElement(1, 3, 'I', 1); }, {41007, 41009}},
        {"a wire alone in column 2", [](CFctLdDispatcher& g) { g.SetCelluleOccupee(2, 2, 1); }, {41008, 41010}},
        {"a coil whose left is the vertical wire of the cell before",
         [](CFctLdDispatcher& g) {
             g.SetCelluleElement(0, 0, 'I', 0);
             for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
                 g.SetCelluleOccupee(0, c, 1);
             // The vertical wire is set from both ends, B on the upper cell and A on the lower
             // one. The dangling case below sets B alone and expects 41011.
             g.SetLienB(0, 4, true);
             g.SetLienA(1, 4, true);
             g.SetCelluleSousElement(0, LD_COLONNE_BOBINE, 'Q', 0, 0);
             g.SetCelluleSousElement(1, LD_COLONNE_BOBINE, 'Q', 1, 0);
         },
         {}},
        {"a dangling vertical link", [](CFctLdDispatcher& g) { g.SetLienB(3, 2, true); }, {41011}},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All cases share one grid, so without this clearing a drawing would leak into the next
        // case.
        for (int r = 0; r < grille->GetNbLignes(); ++r)
            for (int col = 0; col < LD_NB_COLONNES; ++col)
                grille->ClearCellule(r, col);
        c.dessiner(*grille);
        EXPECT_EQ(Ids(), c.attendus);
    }
    // The finding names the element and its cell.
    grille->SetCelluleElement(1, 3, 'I', 1);
    std::vector<SIhmResultatCheck> resultats;
    EXPECT_FALSE(doc.CheckProgramme(resultats, nullptr));
    ASSERT_FALSE(resultats.empty());
    // The last case's dangling link is still on row 3, so only the first finding is examined here.
    EXPECT_EQ(resultats[0].ligne, 1);
    EXPECT_EQ(resultats[0].colonne, 3);
    // Indexes start at 0 but names at 1, hence index 1 reads as I2.
    EXPECT_NE(resultats[0].texte.find("I2"), std::string::npos) << resultats[0].texte;
}

TEST_F(LdDocTest, StatisticsCountTheRowsAndTheElementsUsed)
{
    grille->SetCelluleElement(0, 0, 'I', 0);
    grille->SetCelluleElement(1, 0, 'I', 0);
    grille->SetCelluleSousElement(0, LD_COLONNE_BOBINE, 'Q', 2, 0);
    CStatistiqueLadder stats;
    ASSERT_TRUE(doc.ComputeStatistiquesES(stats));
    EXPECT_EQ(stats.m_nTotal1, 6u);
    EXPECT_EQ(stats.m_nTotal2, 4u);
    ASSERT_EQ(stats.m_Map.size(), 2u);
    const CStatistiqueComposantLadder& entrees = *stats.m_Map.at('I');
    // I1 is drawn on two rows yet counts as one element; its record below holds the two uses.
    EXPECT_EQ(entrees.m_nNombre, 1u);
    const auto& record = entrees.m_Map.at(0)->at(CFctBase::MakeNumeroBlocLd('I', 0));
    EXPECT_EQ(record->m_nEntrees, 2u);
    auto* ld = dynamic_cast<CIhmStatistiqueESLd*>(record.get());
    ASSERT_NE(ld, nullptr);
    EXPECT_EQ(ld->m_nIdObjet, doc.GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('I', 0))->GetId());
    EXPECT_EQ(stats.m_Map.at('Q')->m_Map.at(0)->begin()->second->m_nSorties, 1u);

    // The compile report takes the rows used and the components from them.
    SIhmRapportCompilation rapport;
    doc.RemplirRapport(rapport);
    EXPECT_TRUE(rapport.ladder);
    EXPECT_EQ(rapport.lignes, 6);
    // Rows 0 and 1 carry something; the coil shares row 0 with a contact.
    EXPECT_EQ(rapport.lignesUtilisees, 2);
    ASSERT_EQ(rapport.composants.size(), 2u);
    EXPECT_EQ(rapport.composants[0].lettre, 'I');
    EXPECT_EQ(rapport.composants[0].utilise, 1);
    EXPECT_EQ(rapport.composants[1].lettre, 'Q');

    // A new document without a grid block gives no statistics and zero rows.
    CIhmLdDoc vide;
    ASSERT_TRUE(vide.OnNewDocument());
    EXPECT_FALSE(vide.ComputeStatistiquesES(stats));
    EXPECT_EQ(vide.GetNbLignes(), 0);
}

TEST_F(LdDocTest, TheFirstLiveRefreshOnlyKeepsTheValuesThenChangesAreMarked)
{
    VueLdEspion vue;
    doc.SetVueLd(&vue);
    doc.GetValeursLive()->bits[3] = 1;
    doc.RefreshLdValeurs();
    EXPECT_TRUE(vue.marques.empty());
    EXPECT_EQ(vue.redraws, 1);
    doc.GetValeursLive()->bits[7] = 1;
    doc.RefreshLdValeurs();
    // Bit 3 was already kept by the first refresh and has not moved, so only 7 is marked.
    EXPECT_EQ(vue.marques, std::vector<uint16_t>{7});
    // A change of the document refreshes the view's bars.
    doc.OnDocModifie(0);
    EXPECT_EQ(vue.barres, 1);
    doc.AfficherVues();
    EXPECT_EQ(vue.liens, 1);
    // The view is local and dies before the fixture's document, so it is detached first.
    doc.SetVueLd(nullptr);
}
