// The bridge between a program graph and the compiler's program model, and
// back: records filled from the blocks, links as record pointers, identifiers
// written back, the ladder order, and a decompiled model turned into blocks.
#include "FctTestSupport.h"

#include "blocks/FctModeleCompil.h"

namespace {

class FctModeleCompilTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        // The shape matters to the count checks below: two inputs, one output, one auxiliary pin
        // and two parameters.
        Define(DefBuilder(80, "ADDSUB").Entree("I1L", TYPE_DONNEE_S16).Entree("I2L", TYPE_DONNEE_S16)
                   .Sortie("O1R", TYPE_DONNEE_S16).Aux("O2R_OP", 7).Param("P1", 5).Param("P2", 9));
        Define(DefBuilder(23, "NOT").Entree("I1L").Sortie("O1R"));
        Define(DefBuilder(35, "IN").Sortie("O1R"));
        graphe.Init(&document);
    }
    void TearDown() override
    {
        // The blocks are deleted while the base fixture is still set up.
        graphe.DeleteBlocs();
        FctTest::TearDown();
    }

    CFctBase* Bloc(uint16_t type)
    {
        CFctBase* bloc = graphe.NewBloc(type, &document);
        EXPECT_NE(nullptr, bloc);
        return bloc;
    }
    // A link is stored at both ends: the input points at its one source, and the output keeps a
    // list of its destinations. Setting only one side would leave the graph inconsistent. The
    // assertion returns from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void Relier(CFctBase* source, int i, CFctBase* destination, int j)
    {
        destination->SetLienEntree(j, source->GetSortie(i));
        ASSERT_NE(nullptr, source->AddLienSortie(i, destination->GetEntree(j)));
    }
    // Same two-sided link, but starting from an auxiliary pin, which the input keeps in a separate
    // source pointer.
    static void RelierAux(CFctBase* source, int i, CFctBase* destination, int j)
    {
        destination->SetLienEntreeAux(j, source->GetPinAux(i));
        ASSERT_NE(nullptr, source->AddLienPinAux(i, destination->GetEntree(j)));
    }

    CFctGraphe graphe;
};

// Follows one model through its whole cycle: filled from two linked blocks, changed as the
// compiler would, written back to the graph, then rebuilt.
TEST_F(FctModeleCompilTest, recordsCarryTheBlocksValuesAndLinks)
{
    CFctBase* a = Bloc(80);
    CFctBase* b = Bloc(80);
    a->SetParamMot(1, 1234);
    // Replaces the 7 given in the definition; the operand record must carry this 9.
    a->GetPinAux(0)->nValeurEdit = 9;
    ASSERT_NO_FATAL_FAILURE(Relier(a, 0, b, 0));
    ASSERT_NO_FATAL_FAILURE(RelierAux(a, 0, b, 1));
    graphe.GetEntete()->octets[160] = 'Z';

    CFctModeleCompil modele;
    modele.Build(graphe);
    const SModeleProgramme& m = modele.Modele();
    EXPECT_EQ('Z', m.entete.texte160[0]);
    ASSERT_NE(nullptr, m.fonctions[0]);
    ASSERT_NE(nullptr, m.fonctions[1]);
    // Two blocks fill entries 0 and 1, and the first unused entry is null.
    EXPECT_EQ(nullptr, m.fonctions[2]);
    EXPECT_EQ(nullptr, m.configurations[0]);
    const SFctCompil& ra = *m.fonctions[0];
    const SFctCompil& rb = *m.fonctions[1];
    EXPECT_EQ(a->GetNumero(), ra.numero);
    EXPECT_EQ(80, ra.typeId);
    EXPECT_EQ(2, ra.nbEntrees);
    EXPECT_EQ(1, ra.nbSorties);
    EXPECT_EQ(1, ra.nbOperandes);
    EXPECT_EQ(2, ra.nbParams);
    EXPECT_EQ(uint32_t(TYPE_DONNEE_U16), ra.params[1].typeDonnee);
    EXPECT_STREQ("P2", ra.params[1].label);
    // The lien pointer is untyped, and the table it sits in decides the record type: parameter,
    // operand, input or output. A cast to the wrong one would not be detected.
    EXPECT_EQ(1234u, static_cast<const SLienParam*>(ra.params[1].lien)->valeur);
    EXPECT_EQ(9u, static_cast<const SLienOperande*>(ra.operandes[0].lien)->valeur);
    // Both ends of each link point at each other.
    auto* sortie = static_cast<SLienSortie*>(ra.sorties[0].lien);
    auto* operande = static_cast<SLienOperande*>(ra.operandes[0].lien);
    auto* entree0 = static_cast<SLienEntree*>(rb.entrees[0].lien);
    auto* entree1 = static_cast<SLienEntree*>(rb.entrees[1].lien);
    EXPECT_EQ(sortie, entree0->sortie);
    // An input record has one pointer for an output source and one for an operand source; the one
    // that does not apply stays null.
    EXPECT_EQ(nullptr, entree0->operande);
    EXPECT_EQ(operande, entree1->operande);
    ASSERT_EQ(1, sortie->nbLiens);
    EXPECT_EQ(entree0, sortie->liens[0]);
    ASSERT_EQ(1, operande->nbLiens);
    EXPECT_EQ(entree1, operande->liens[0]);
    // An unconnected input still has its record, only without a source, so it can be read without
    // testing the record pointer.
    EXPECT_EQ(nullptr, static_cast<SLienEntree*>(ra.entrees[0].lien)->sortie);

    // What the compiler writes comes back into the blocks and the header.
    sortie->identifiant = 17;
    operande->identifiant = 40;
    static_cast<SLienParam*>(ra.params[1].lien)->identifiant = 42;
    modele.Modele().entete.compteurSortiesMot = 0x0305;
    modele.RendreAdresses(graphe);
    EXPECT_EQ(17, a->GetSortie(0)->nAdresse);
    EXPECT_EQ(40, a->GetPinAux(0)->nAdresse);
    // A parameter's identifier returns in word 3 of its value, whereas pins have an nAdresse field
    // for theirs.
    EXPECT_EQ(42u, a->GetData()->params[1].pValeur->mot[3]);
    // The 16-bit counter goes into the header low byte first: 0x0305 gives 0x05 at 224 and 0x03 at
    // 225.
    EXPECT_EQ(0x05, graphe.GetEntete()->octets[224]);
    EXPECT_EQ(0x03, graphe.GetEntete()->octets[225]);

    // A second build of a changed graph starts from clear records.
    b->RemoveLien(0, FCT_GROUPE_ENTREE, nullptr);
    a->RemoveLien(0, FCT_GROUPE_SORTIE, b->GetEntree(0));
    modele.Build(graphe);
    EXPECT_EQ(0, static_cast<SLienSortie*>(modele.Modele().fonctions[0]->sorties[0].lien)->nbLiens);
    // The 17 written above must be gone: Build may not carry identifiers over from the previous
    // run.
    EXPECT_EQ(0, static_cast<SLienSortie*>(modele.Modele().fonctions[0]->sorties[0].lien)->identifiant);
    EXPECT_EQ(0u, modele.Modele().fonctions[0]->rang);
}

TEST_F(FctModeleCompilTest, decompiledRecordsBecomeLinkedBlocks)
{
    CFctBase* in = Bloc(35);
    CFctBase* a = Bloc(80);
    CFctBase* non = Bloc(23);
    a->SetParamMot(0, 77);
    a->GetPinAux(0)->nValeurEdit = 5;
    // The block feeds its own second input, so this link must be restored with both ends in the
    // same new block.
    ASSERT_NO_FATAL_FAILURE(RelierAux(a, 0, a, 1));
    ASSERT_NO_FATAL_FAILURE(Relier(in, 0, non, 0));
    CFctModeleCompil modele;
    modele.Build(graphe);

    CFctGraphe copie;
    copie.Init(&document);
    // The result is the number of records that could not become blocks, so 0 means all three were
    // made.
    EXPECT_EQ(0, copie.CreateBlocsTable(modele.Modele()));
    ASSERT_EQ(3, copie.GetBlocs().GetCount());
    // Blocks keep their numbers in the copy, which is how each one is matched with its original.
    CFctBase* a2 = copie.GetBloc(a->GetNumero());
    CFctBase* in2 = copie.GetBloc(in->GetNumero());
    CFctBase* non2 = copie.GetBloc(non->GetNumero());
    ASSERT_NE(nullptr, a2);
    ASSERT_NE(nullptr, in2);
    ASSERT_NE(nullptr, non2);
    EXPECT_EQ(77u, a2->GetParamMot(0));
    EXPECT_EQ(5u, a2->GetPinAux(0)->nValeurEdit);
    // Compares against the copy's own pin: the link must join the new blocks and not lead back to
    // the first graph.
    EXPECT_EQ(a2->GetPinAux(0), a2->GetEntree(1)->pSourceAux);
    EXPECT_EQ(in2->GetSortie(0), non2->GetEntree(0)->pSource);
    EXPECT_EQ(1, in2->GetSortie(0)->nLiens);
    EXPECT_EQ(nullptr, a2->GetEntree(0)->pSource);
    // TearDown only empties the fixture's graph, so this one is emptied here.
    copie.DeleteBlocs();
}

TEST_F(FctModeleCompilTest, aRecordWithoutBlockClassIsCountedNotMade)
{
    Bloc(23);
    CFctModeleCompil modele;
    modele.Build(graphe);
    // Changed after Build, because the graph itself could not supply a block of this type.
    modele.Modele().fonctions[0]->typeId = 250; // no class, no library
    CFctGraphe copie;
    copie.Init(&document);
    EXPECT_EQ(1, copie.CreateBlocsTable(modele.Modele()));
    EXPECT_EQ(0, copie.GetBlocs().GetCount());
}

TEST_F(FctModeleCompilTest, ladderFunctionListRunsContactsBeforeTheRungGrid)
{
    Define(DefBuilder(159, "LD_DISPATCHEUR").Param("P1", 0, 7).Param("P2", 0, 7));
    Define(DefBuilder(161, "LD_IN").Sortie("O1R"));
    Define(DefBuilder(166, "LD_OUT").Entree("I1L").Sortie("O1R"));
    // Created first on purpose: creation order would put the grid at 0, but the model must list
    // the contact 161, then the grid 159, then the output 166.
    CFctBase* grille = Bloc(159);
    CFctBase* in = Bloc(161);
    CFctBase* out = Bloc(166);
    CFctModeleCompil modele;
    modele.Build(graphe);
    const SModeleProgramme& m = modele.Modele();
    ASSERT_NE(nullptr, m.fonctions[2]);
    EXPECT_EQ(in->GetType(), m.fonctions[0]->typeId);
    EXPECT_EQ(grille->GetType(), m.fonctions[1]->typeId);
    EXPECT_EQ(out->GetType(), m.fonctions[2]->typeId);
}

TEST_F(FctModeleCompilTest, restoredHeaderDropsHalfVerticalLinks)
{
    Define(DefBuilder(159, "LD_DISPATCHEUR").Param("P1", 0, 7).Param("P2", 0, 7));
    CFctBase* grille = Bloc(159);
    grille->SetNbPlages(5, 0); // room for 2 + 3 rows of 6 cells
    grille->SetParamMot(0, 3);
    // Two words come before the cells and a row is 6 words, so vertical neighbours are 6 apart:
    // (0,1) is word 3 and (1,1) below it is word 9.
    auto cellule = [](int r, int c) { return 6 * r + c + 2; };
    grille->SetParamMot(cellule(0, 1), 0x4001); // down, partner below
    grille->SetParamMot(cellule(1, 1), 0x8001);
    // The word for (2,2), directly below, is never set and so has no upward bit. The link has one
    // half only and the cell must be cleared.
    grille->SetParamMot(cellule(1, 2), 0x4000); // down, no partner
    grille->SetParamMot(cellule(2, 3), 0x8000); // up, no partner
    grille->SetParamMot(cellule(2, 4), 0x4000); // down from the last row
    SEnteteProgramme entete{};
    entete.texte160[0] = 'T';
    // One call does both jobs: it copies the header text into the graph and cleans the grid. The
    // complete pair in column 1 must survive with its low bit intact.
    graphe.RestoreEntete(entete);
    EXPECT_EQ('T', graphe.GetEntete()->octets[160]);
    EXPECT_EQ(0x4001u, grille->GetParamMot(cellule(0, 1)));
    EXPECT_EQ(0x8001u, grille->GetParamMot(cellule(1, 1)));
    EXPECT_EQ(0u, grille->GetParamMot(cellule(1, 2)));
    EXPECT_EQ(0u, grille->GetParamMot(cellule(2, 3)));
    EXPECT_EQ(0u, grille->GetParamMot(cellule(2, 4)));
}

TEST_F(FctModeleCompilTest, arrangeBlocsPlacesColumnsByRankAndShrinksToFit)
{
    std::vector<CFctBase*> blocs;
    for (int i = 0; i < 8; ++i) {
        blocs.push_back(Bloc(23));
    }
    CFctModeleCompil modele;
    modele.Build(graphe);
    // Ranks 8 .. 1: eight columns, the highest rank on the left.
    for (int i = 0; i < 8; ++i) {
        // Ranks are set by hand after Build, which leaves them at 0.
        modele.Modele().fonctions[i]->rang = uint32_t(8 - i);
    }
    const std::vector<SFctPlacement> large = graphe.ArrangeBlocs(modele, 2000, 0, 10);
    ASSERT_EQ(8u, large.size());
    EXPECT_EQ(blocs[0], large[0].pBloc);
    // Neighbouring ranks are one full column apart, since 8 x 144 = 1152 fits in 2000.
    EXPECT_EQ(144, large[1].x - large[0].x);
    // 8 x 144 does not fit 490: halved to 72, then 36 (8 x 72 = 576).
    const std::vector<SFctPlacement> etroit = graphe.ArrangeBlocs(modele, 490, 0, 10);
    // At 36 the eight columns take 288, which fits in 490.
    EXPECT_EQ(36, etroit[1].x - etroit[0].x);
    EXPECT_LE(etroit.back().x, 490);
    // Same rank: one column, one block under the other.
    for (int i = 0; i < 8; ++i) {
        modele.Modele().fonctions[i]->rang = 1;
    }
    const std::vector<SFctPlacement> colonne = graphe.ArrangeBlocs(modele, 490, 0, 10);
    EXPECT_EQ(colonne[0].x, colonne[7].x);
    // Blocks in a column are 20 apart, so the eighth is 140 below the first.
    EXPECT_EQ(7 * 20, colonne[7].y - colonne[0].y);
}

} // namespace
