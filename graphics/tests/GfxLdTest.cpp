// Ladder sheet and cells on a real rung grid: layout, wires and elements
// read from the grid, streams, the Enter search and the power flow.
#include <gtest/gtest.h>

#include <vector>

#include "LdGrilleTestSupport.h"
#include "GfxTestSupport.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLdFond.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctLdElements.h"

namespace {

// Builds a three-row ladder program with its grid block and a sheet showing it. The grid's own
// calls take row then column, while the sheet's and Pose take column then row.
class GfxLdTest : public LdGrilleTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        RegisterBlocsLd();
        document.langage = FCT_LANGAGE_LADDER;
        // The block definitions have to be registered before the graph creates or looks up blocks
        // of these types.
        Define(DefBuilder(LD_TYPE_DISPATCHER, "LD_DISPATCHER"));
        Define(DefBuilder(161, "LD_IN_TOR").Sortie("O1R_ENTREE TOR").Param("P1_N0_SORTIE_PHYSIQUE"));
        Define(DefBuilder(166, "LD_OUT_TOR").Entree("I1L_ACTIF_ETAT").Entree("I2L_ACTIF_FRONT")
                   .Entree("I3L_SET").Entree("I4L_RESET").Sortie("O1R_SORTIE").Param("P1_RECUP_COUPURE_SECT", 1));
        graphe.Init(&document);
        grille = dynamic_cast<CFctLdDispatcher*>(graphe.NewBloc(LD_TYPE_DISPATCHER, &document));
        ASSERT_NE(grille, nullptr);
        grille->InitGrille(3);
        Famille('I', 'i', 4, {});
        // The four coil codes are the variants the Enter key cycles through, in this order.
        Famille('Q', 'q', 4, {LD_BOBINE_ETAT, LD_BOBINE_FRONT, 'S', 'R'});
        // The rectangle is set before the program, because the column layout is worked out from
        // the sheet's width.
        fond.SetRectLogique(CRect(0, 0, 640, 400));
        ASSERT_TRUE(fond.SetProgramme(&graphe));
    }

    void TearDown() override
    {
        // These accessors return shared settings, so hooks installed by one test would otherwise
        // stay active in the next.
        GfxLdDocument() = SGfxLdDocument();
        GfxDocument().mode = nullptr;
        GfxLdStyleSymbole() = 0;
        FctTest::TearDown();
    }

    // Puts an element into a cell the way the editor does: the cell
    // subscribes to it.
    CGfxLdCellule* Pose(CFctBase* bloc, int c, int r)
    {
        CGfxLdCellule* cellule = fond.GetCelluleLd(c, r);
        AddAbonne(bloc, cellule);
        return cellule;
    }

    // The grid background in a rung editor view whose invalidations are
    // recorded, its cells taken again into that view.
    void MonterVue()
    {
        vue.kind = GFX_VUE_LD_EDITION;
        gest.SetVue(&vue);
        fond.SetGestCellules(&gest);
        ASSERT_TRUE(fond.SetProgramme(&graphe));
    }

    CGfxLdFond fond;
    // Declared after the background, so that they go before it.
    CGfxGestVue gest;
    FakeVue vue;
};

TEST_F(GfxLdTest, SheetLayoutFollowsWidthRowsAndGridZoom)
{
    // A left margin of 30 and six columns of 76 reach x 486, and the comment column takes the
    // remaining 154 up to 640. Rows are 70 high, so three make 210. An index past the last row or
    // column gives 0, null or an empty title.
    EXPECT_EQ(fond.GetNbLignes(), 3);
    EXPECT_EQ(fond.GetLargeurColonne(0), 76);
    EXPECT_EQ(fond.GetLargeurColonne(5), 76);
    EXPECT_EQ(fond.GetLargeurColonne(6), 154);
    EXPECT_EQ(fond.GetHauteurLigne(0), 70);
    EXPECT_EQ(fond.GetHauteurLigne(3), 0);
    EXPECT_EQ(fond.GetHauteurTotale(), 210);
    EXPECT_EQ(fond.GetCellule(0, 3), nullptr);
    EXPECT_EQ(fond.GetCellule(7, 0), nullptr);
    EXPECT_EQ(fond.GetCellule(0, 0)->GetRect(), CRect(30, 0, 106, 70));
    EXPECT_EQ(fond.GetCellule(6, 2)->GetRect(), CRect(486, 140, 640, 210));
    EXPECT_EQ(fond.GetTitreColonne(5), "Bobine");
    EXPECT_EQ(fond.GetTitreColonne(7), "");

    // Every row has a comment entry, shown by its text object.
    EXPECT_EQ(fond.GetNbCommentaires(), 3u);
    ASSERT_NE(fond.GetCommentaire(2), nullptr);
    EXPECT_STREQ(fond.GetCellule(6, 2)->GetLibelle(), "");
    *fond.GetCommentaire(2) = "Marche";
    // GetCommentaire returns the stored string itself, so writing through it shows in the cell
    // without any further call.
    EXPECT_STREQ(fond.GetCellule(6, 2)->GetLibelle(), "Marche");

    // The grid zoom scales row heights only: 70 becomes 35 and the columns stay 76 wide.
    fond.SetZoomGrille(1, 2);
    EXPECT_EQ(fond.GetHauteurLigne(1), 35);
    EXPECT_EQ(fond.GetCellule(0, 2)->GetRect(), CRect(30, 70, 106, 105));
    EXPECT_EQ(fond.GetTailleMinCellule(), CSize(76, 35));
}

TEST_F(GfxLdTest, PointsMapToColumnsRowsAndNeighbours)
{
    struct Cas {
        CPoint point;
        int colonne;
        int ligne;
    };
    // Left and top edges belong to a cell, right and bottom edges to the next one: x 105 is column
    // 0, x 106 column 1. Outside the grid the result is one step beyond it, -1 or the count, and
    // is not clamped.
    const Cas cas[] = {
        {{10, 10}, -1, 0}, {{30, 10}, 0, 0}, {{105, 69}, 0, 0}, {{106, 70}, 1, 1},
        {{639, 209}, 6, 2}, {{640, 10}, 7, 0}, {{50, -1}, 0, -1}, {{50, 210}, 0, 3},
    };
    for (const Cas& c : cas) {
        int colonne = 0;
        int ligne = 0;
        fond.GetColLigneAt(c.point, colonne, ligne);
        EXPECT_EQ(colonne, c.colonne) << c.point.x << "," << c.point.y;
        EXPECT_EQ(ligne, c.ligne) << c.point.x << "," << c.point.y;
    }
    const CPoint milieu(120, 100); // column 1, row 1
    EXPECT_EQ(fond.GetCelluleVoisine(milieu, 1, 0), fond.GetCellule(1, 0));
    EXPECT_EQ(fond.GetCelluleVoisine(milieu, 3, 0), fond.GetCellule(0, 1));
    EXPECT_EQ(fond.GetCelluleVoisine(milieu, 6, 0), fond.GetCellule(1, 2));
    // Codes 7 and 8 called with 9 end on the first and last row instead of failing, whereas code 1
    // from the top row gives null.
    EXPECT_EQ(fond.GetCelluleVoisine(milieu, 7, 9), fond.GetCellule(1, 0));
    EXPECT_EQ(fond.GetCelluleVoisine(milieu, 8, 9), fond.GetCellule(1, 2));
    EXPECT_EQ(fond.GetCelluleVoisine(CPoint(120, 10), 1, 0), nullptr);
    // Unlike GetColLigneAt, this lookup clamps, so a point outside still yields the nearest cell.
    EXPECT_EQ(fond.GetCelluleAt(CPoint(-50, 900)), fond.GetCellule(0, 2));
    int c = 0;
    int r = 0;
    EXPECT_TRUE(fond.FindCellule(fond.GetCellule(4, 2), c, r));
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 2);
    // An object that is not a cell of the sheet is refused and the column is set to -1.
    EXPECT_FALSE(fond.FindCellule(&fond, c, r));
    EXPECT_EQ(c, -1);
    EXPECT_EQ(fond.ClampPoint(CPoint(0, 0)), CPoint(31, 1));
    // The right limit is 409, one short of the coil column, which starts at 30 + 5 * 76 = 410. The
    // lower limit follows the sheet's height of 400, not the 210 of the rows.
    EXPECT_EQ(fond.ClampPoint(CPoint(600, 500)), CPoint(30 + 5 * 76 - 1, 399));
    EXPECT_EQ(fond.SnapPoint(CPoint(120, 100)), CPoint(106, 70));
    std::vector<CGfxObjet*> liste;
    // The two points span columns 0 to 1 and rows 0 to 1, given in reverse order. With true the
    // result widens to whole rows: 2 rows of 7 cells.
    fond.GetCellulesRect(liste, CPoint(120, 100), CPoint(40, 10), true);
    EXPECT_EQ(liste.size(), 14u);
}

TEST_F(GfxLdTest, CellWordsGiveWiresMaskCodesAndHits)
{
    CGfxLdCellule* cellule = fond.GetCelluleLd(2, 1);
    uint32_t etat = 0;
    // An unused cell answers false, which is how emptiness is told apart from a state.
    EXPECT_FALSE(cellule->GetEtat(&etat));
    // Same cell as (2, 1) above, since the grid takes the row first.
    grille->SetLienA(1, 2, true);
    grille->SetLienB(1, 2, true);
    EXPECT_TRUE(cellule->GetEtat(&etat));
    // Link A counts 2 and link B counts 4. Occupying the cell then adds 1, giving 7.
    EXPECT_EQ(etat, 6u);
    grille->SetCelluleOccupee(1, 2, 1);
    cellule->GetEtat(&etat);
    EXPECT_EQ(etat, 7u);
    EXPECT_TRUE(fond.IsLigneUtilisee(1));
    EXPECT_FALSE(fond.IsLigneUtilisee(0));
    // A single used row gives the full width from the margin to the sheet's edge.
    EXPECT_EQ(fond.GetRectUtilise(), CRect(30, 70, 640, 140));

    EXPECT_EQ(cellule->GetCodeMasque(), 0x2000000u);
    EXPECT_EQ(fond.GetCelluleLd(5, 0)->GetCodeMasque(), 0x1000000u);
    EXPECT_EQ(cellule->GetStyleSelection().nForme, 4u);
    EXPECT_EQ(cellule->GetLigneLd(), 1);
    EXPECT_EQ(cellule->GetColonneLd(), 2);

    // Cell (2, 1) spans x 182..258, y 70..140; middle line 105.
    struct Cas {
        CPoint point;
        uint32_t code;
    };
    // The middle line does not answer at its two end pixels, where it meets the vertical wires.
    // Five units below the line still counts as a hit, while 25 above it in the middle of the cell
    // does not.
    const Cas cas[] = {
        {{182, 105}, 0}, {{257, 105}, 0}, {{220, 110}, GFX_LD_HIT_HORIZONTAL},
        {{255, 80}, GFX_LD_HIT_DROITE_HAUT}, {{255, 130}, GFX_LD_HIT_DROITE_BAS},
        {{185, 80}, GFX_LD_HIT_GAUCHE_HAUT}, {{185, 130}, GFX_LD_HIT_GAUCHE_BAS}, {{220, 80}, 0},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(cellule->HitTestLien(c.point), c.code) << c.point.x << "," << c.point.y;
    }
    // A left-edge hit belongs to the cell on the left; the coil column
    // never answers.
    uint32_t code = 0;
    // x 260 lies in column 3, two units past its left edge at 258, yet the wire there is reported
    // as the right edge of column 2.
    EXPECT_EQ(fond.GetCelluleLien(CPoint(260, 80), code), cellule);
    EXPECT_EQ(code, GFX_LD_HIT_DROITE_HAUT);
    EXPECT_EQ(fond.GetCelluleLien(CPoint(500, 110), code), nullptr);
}

TEST_F(GfxLdTest, ContactSymbolIsCentredAndScalesWithTheGrid)
{
    const CGfxLdCellule* contact = fond.GetCelluleLd(0, 0);
    // The cell's centre is (68, 35), and the 20 x 20 symbol extends 10 each way.
    EXPECT_EQ(contact->GetRectSymbole(), CRect(58, 25, 78, 45));
    GfxLdStyleSymbole() = 1;
    // With this style the coil symbol is 22 x 35. It is centred by (76 - 22) / 2 = 27 across and
    // (70 - 35) / 2, rounded down to 17, from the top.
    EXPECT_EQ(fond.GetCelluleLd(5, 0)->GetRectSymbole(), CRect(30 + 5 * 76 + 27, 17, 30 + 5 * 76 + 49, 52));
    GfxLdStyleSymbole() = 0;
    fond.SetZoomGrille(2, 1);
    EXPECT_EQ(contact->GetRectSymbole().Width(), 40);
    // The right connection point is the cell's last pixel column, 106 - 1, at half the doubled row
    // height of 140.
    EXPECT_EQ(contact->GetPointConnexion(true), CPoint(105, 70));
}

TEST_F(GfxLdTest, ElementsAreWrittenIntoTheGridAndCoilsCycle)
{
    CFctBase* i1 = Element(161, 'I', 1);
    CFctBase* q2 = Element(166, 'Q', 2);
    CGfxLdCellule* contact = Pose(i1, 0, 0);
    CGfxLdCellule* bobine = Pose(q2, 5, 0);
    EXPECT_EQ(contact->GetFonction(), i1);
    // Subscribing the cell to the block is what writes the block into the grid, and no separate
    // grid call is made.
    EXPECT_EQ(grille->GetBlocCellule(0, 0), i1);
    EXPECT_EQ(grille->GetBlocCellule(0, 5), q2);
    EXPECT_EQ(CountAbonnes(i1, OBJ_GFX_LD_CELLULE), 1u);

    uint32_t code = 0;
    EXPECT_TRUE(bobine->IsBobine(&code));
    EXPECT_EQ(code, LD_BOBINE_ETAT);
    // Starting from the state coil, four key presses visit the other three variants and come back
    // to the first.
    for (uint32_t attendu : {static_cast<uint32_t>(LD_BOBINE_FRONT), uint32_t('S'), uint32_t('R'),
                             static_cast<uint32_t>(LD_BOBINE_ETAT)}) {
        bobine->OnTouche(13);
        bobine->IsBobine(&code);
        EXPECT_EQ(code, attendu);
        uint32_t key = 0;
        uint8_t p = 0;
        uint8_t sub = 0;
        ASSERT_TRUE(grille->DecodeCellule(0, 5, key, p, &sub));
        // The grid stores the variant counted from 1, the cell counts it from 0.
        EXPECT_EQ(sub, bobine->GetIndexBobine() + 1);
    }
    // The long text is the short one with a single character in front.
    EXPECT_EQ(bobine->GetTexte(true).substr(1), bobine->GetTexte(false));

    // The space key inverts a contact: the cell word's flag.
    EXPECT_TRUE(contact->IsEtat());
    contact->OnTouche(32);
    EXPECT_FALSE(contact->IsEtat());
    EXPECT_TRUE(grille->IsCelluleFlag(0, 0));
    contact->OnTouche(32);
    EXPECT_TRUE(contact->IsEtat());

    // Clearing has to undo both sides, the grid entry and the subscription, while the block itself
    // stays alive.
    contact->Clear(1);
    EXPECT_FALSE(contact->HasFonction());
    EXPECT_EQ(grille->GetBlocCellule(0, 0), nullptr);
    EXPECT_EQ(CountAbonnes(i1, OBJ_GFX_LD_CELLULE), 0u);
}

TEST_F(GfxLdTest, CellStreamAlwaysCarriesTheStateWord)
{
    grille->SetLienB(1, 3, true);
    std::vector<uint8_t> octets(256);
    // The first pass writes a bare wire, the second the same cell holding an inverted contact, so
    // both stream forms are read back.
    for (bool avecElement : {false, true}) {
        CGfxLdCellule* source = fond.GetCelluleLd(3, 1);
        if (avecElement) {
            Pose(Element(161, 'I', 3), 3, 1);
            source->SetEtat(0);
        }
        CBaseBuffer ecrit(true, MEDIUM_FICHIER);
        ecrit.SetBuffer(octets.data(), octets.size());
        source->Serialize(ecrit);
        const size_t taille = ecrit.GetOffset();

        CBaseBuffer lu(false, MEDIUM_FICHIER);
        lu.SetBuffer(octets.data() + 8, taille - 8); // kind and id are read by the loader
        CGfxLdCellule copie;
        copie.Serialize(lu);
        // Equal offsets mean that reading consumed exactly what was written, so whatever follows
        // in a stream stays aligned.
        EXPECT_EQ(lu.GetOffset(), taille - 8);
        // The row is in the high word and the column in the low word.
        EXPECT_EQ(copie.GetPositionGrille(), (1u << 16) | 3u);
        // The copy sits on no sheet yet, so its state is held as pending: 4 for link B, plus the
        // high bit when the contact is inverted.
        EXPECT_EQ(copie.GetEtatAttente(), avecElement ? (4u | 0x40000000u) : 4u);
    }

    // A copy takes the element and applies the state at its own place.
    CGfxLdCellule* source = fond.GetCelluleLd(3, 1);
    CGfxLdCellule* cible = fond.GetCelluleLd(1, 2);
    CFctBase* element = source->GetFonction();
    // The element moves rather than being shared: the source loses it, and the target receives its
    // wire and its inversion.
    cible->CopyEtat(source);
    EXPECT_EQ(cible->GetFonction(), element);
    EXPECT_FALSE(source->HasFonction());
    EXPECT_TRUE(grille->IsLienB(2, 1));
    EXPECT_FALSE(cible->IsEtat());
}

TEST_F(GfxLdTest, EnterLinksAContactToTheNextBlockOfItsFamily)
{
    ASSERT_NO_FATAL_FAILURE(MonterVue());
    CFctBase* i1 = Element(161, 'I', 1);
    CFctBase* i2 = Element(161, 'I', 2);
    CGfxLdCellule* contact = Pose(i1, 0, 0);

    // A filter that rejects every block leaves Enter without a candidate. Removing it lets the
    // next press pick I2, which then gains one subscribed cell.
    GfxLdDocument().filtreModule = [](CFctBase*) { return false; };
    contact->OnTouche(13);
    EXPECT_EQ(CountAbonnes(i2, OBJ_GFX_LD_CELLULE), 0u);

    GfxLdDocument().filtreModule = nullptr;
    contact->OnTouche(13);
    EXPECT_EQ(CountAbonnes(i2, OBJ_GFX_LD_CELLULE), 1u);

    // Outside a ladder editor nothing happens.
    CFctBase* i3 = Element(161, 'I', 3);
    CGfxLdCellule* autre = Pose(i2, 1, 1);
    vue.kind = GFX_VUE_EDITION;
    autre->OnTouche(13);
    EXPECT_EQ(CountAbonnes(i3, OBJ_GFX_LD_CELLULE), 0u);
    // Releases the cells while the view and its manager are still there.
    fond.LibererCellules();
}

TEST_F(GfxLdTest, PowerFlowFollowsWiresAndEndsOnLoops)
{
    // Row 0: wire, wire ... with a wire down on column 0's right edge and
    // back up from row 1 column 1: a loop of vertical wires.
    for (int c = 0; c < 5; ++c) {
        grille->SetCelluleOccupee(0, c, 1);
        grille->SetCelluleOccupee(1, c, 1);
    }
    // A vertical wire between two rows needs both halves: link B on the upper cell and link A on
    // the lower one. The two wires at columns 0 and 1 close the loop, and a propagation that
    // revisited cells without a check would not end.
    grille->SetLienB(0, 0, true);
    grille->SetLienA(1, 0, true);
    grille->SetLienA(1, 1, true);
    grille->SetLienB(0, 1, true);
    // A wire down from row 1 to row 2 on column 3's right edge: the lower
    // cell's part of the wire is powered, nothing else of row 2.
    grille->SetLienB(1, 3, true);
    grille->SetLienA(2, 3, true);
    CFctBase* i1 = Element(161, 'I', 1);
    Pose(i1, 2, 2);
    fond.PropagerEtats();
    // Power arrives on this cell's right edge and does not run back through it to the left. The
    // mask keeps the two power bits apart from the other flags.
    EXPECT_EQ(fond.GetCelluleLd(3, 2)->GetFlags() & 3u, static_cast<uint32_t>(GFX_LD_ALIMENTE_DROITE));
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(fond.GetCelluleLd(c, 0)->GetFlags() & 3u, 3u) << c;
        EXPECT_EQ(fond.GetCelluleLd(c, 1)->GetFlags() & 3u, 3u) << c;
    }
    // Row 2 has no wire from the rail: nothing is fed.
    EXPECT_EQ(fond.GetCelluleLd(2, 2)->GetFlags() & 3u, 0u);

    // An open contact at column 0 of row 2 is fed but does not conduct.
    CGfxLdCellule* contact = Pose(Element(161, 'I', 2), 0, 2);
    grille->SetCelluleOccupee(2, 1, 1);
    // Flags are a result of the last propagation, so it has to run again after each change before
    // they are read.
    fond.PropagerEtats();
    // The contact's input is off, so power stops inside it: the left side is fed, the right side
    // is not.
    EXPECT_EQ(contact->GetFlags() & 3u, static_cast<uint32_t>(GFX_LD_ALIMENTE_GAUCHE));
    EXPECT_EQ(fond.GetCelluleLd(1, 2)->GetFlags() & 3u, 0u);
    // Inverted, it conducts.
    contact->SetEtat(0);
    fond.PropagerEtats();
    EXPECT_EQ(contact->GetFlags() & 3u, 3u);
    EXPECT_EQ(fond.GetCelluleLd(1, 2)->GetFlags() & 3u, 3u);
    EXPECT_EQ(fond.GetCelluleLd(1, 2)->GetFlags() >> 16, 0u);
}

TEST_F(GfxLdTest, ARefreshOfTheStatesInvalidatesOnlyTheCellsWhoseShownStateChanged)
{
    ASSERT_NO_FATAL_FAILURE(MonterVue());
    // Both hooks are shared settings, and TearDown clears them again.
    GfxDocument().mode = [] { return 2; };
    GfxLdDocument().champMarche = [] { return 21; };
    // Row 0: I1 wired to Q1; row 1: I2 and a wire; row 2 empty.
    CFctBase* i1 = Element(161, 'I', 1);
    CFctBase* i2 = Element(161, 'I', 2);
    Pose(i1, 0, 0);
    for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
        grille->SetCelluleOccupee(0, c, 1);
    Pose(Element(166, 'Q', 1), LD_COLONNE_BOBINE, 0);
    CGfxLdCellule* contact2 = Pose(i2, 0, 1);
    grille->SetCelluleOccupee(1, 1, 1);
    // Clears the record first, then computes the power and lets RedrawEtats compare. Without the
    // propagation the comparison would use old power flags.
    const auto rafraichir = [&] {
        vue.invalides.clear();
        fond.PropagerEtats();
        fond.RedrawEtats();
    };
    // Counts the cells of a row that a single recorded rectangle covers completely. The break
    // keeps a cell from counting twice when several rectangles cover it.
    const auto invalidees = [&](int r) {
        int n = 0;
        for (int c = 0; c <= LD_COLONNE_BOBINE; ++c) {
            const CRect& cellule = fond.GetCelluleLd(c, r)->GetRect();
            for (const CRect& inv : vue.invalides)
                if ((inv & cellule) == cellule) {
                    ++n;
                    break;
                }
        }
        return n;
    };
    // The first refresh shows every cell that holds something; the next,
    // with nothing changed, nothing.
    rafraichir();
    // Contact, four wires and coil make 6 in row 0, while the contact and one wire make 2 in row
    // 1.
    EXPECT_EQ(invalidees(0), 6);
    EXPECT_EQ(invalidees(1), 2);
    EXPECT_EQ(invalidees(2), 0);
    rafraichir();
    EXPECT_TRUE(vue.invalides.empty());

    // I1 on: its rung takes the power, the other rung stays as it was.
    i1->SetPinValeur(0, FCT_GROUPE_SORTIE, 1, false);
    rafraichir();
    // Once I1 conducts, the power flags change along the whole rung, so its six cells are shown
    // again.
    EXPECT_EQ(invalidees(0), 6);
    EXPECT_EQ(invalidees(1), 0);

    // I2 forced: its label's colour only.
    i2->SetPinEtat(0, FCT_GROUPE_SORTIE, 2);
    rafraichir();
    EXPECT_EQ(invalidees(0), 0);
    // The forced state leaves the value and so the power untouched, and the wire behind the
    // contact needs no redraw.
    EXPECT_EQ(vue.invalides.size(), 1u);
    EXPECT_EQ(vue.invalides.front(), contact2->GetRect());

    // A state that came and went between two refreshes and was drawn
    // meanwhile is drawn again.
    i2->SetPinValeur(0, FCT_GROUPE_SORTIE, 1, false);
    CMemoryDC dc(700, 300);
    // Drawing records what is now on screen. The refresh compares with that, so returning to the
    // old value still counts as a change, although the previous refresh saw the same value.
    contact2->Draw(dc);
    i2->SetPinValeur(0, FCT_GROUPE_SORTIE, 0, false);
    rafraichir();
    EXPECT_EQ(vue.invalides.size(), 1u);
    fond.LibererCellules();
}

TEST_F(GfxLdTest, SheetStreamCarriesZoomAndComments)
{
    fond.SetZoomGrille(3, 2);
    fond.SetCommentaire(1, "Pompe");
    std::vector<uint8_t> octets(512);
    CBaseBuffer ecrit(true, MEDIUM_FICHIER);
    ecrit.SetBuffer(octets.data(), octets.size());
    fond.Serialize(ecrit);
    const size_t taille = ecrit.GetOffset();

    CGfxLdFond autre;
    autre.SetRectLogique(CRect(0, 0, 640, 400));
    ASSERT_TRUE(autre.SetProgramme(&graphe));
    *autre.GetCommentaire(0) = "ancien";
    CBaseBuffer lu(false, MEDIUM_FICHIER);
    // Skips the kind and id, as in the cell stream.
    lu.SetBuffer(octets.data() + 8, taille - 8);
    autre.Serialize(lu);
    EXPECT_EQ(autre.GetZoomNumerateur(), 3);
    EXPECT_EQ(autre.GetZoomDenominateur(), 2);
    EXPECT_EQ(*autre.GetCommentaire(1), "Pompe");
    // Reading replaces every comment, so the older text gives way to the empty one in the stream.
    EXPECT_EQ(*autre.GetCommentaire(0), "");
    // 70 * 3 / 2 = 105, so the zoom read from the stream has reached the layout.
    EXPECT_EQ(autre.GetHauteurLigne(0), 105);

    CFctGraphe vide;
    // A null graph and one without a grid block are both refused, and the sheet keeps the cells it
    // already had.
    EXPECT_FALSE(autre.SetProgramme(nullptr));
    EXPECT_FALSE(autre.SetProgramme(&vide));
    EXPECT_TRUE(autre.IsConstruit());
}

TEST_F(GfxLdTest, RubberBandWritesWiresThroughTheSheet)
{
    IGfxLdFond* bande = fond.GetInterfaceLd();
    EXPECT_EQ(bande->GetCelluleAt(CPoint(120, 100)), (SGfxLdCase{1, 1}));
    const std::vector<SGfxLdCase> ligne = bande->GetCellulesLigne(CPoint(40, 30), CPoint(300, 30));
    // x 40 is in column 0 and x 300 in column 3, whose span is 258 to 334, so both end cells are
    // included.
    ASSERT_EQ(ligne.size(), 4u);
    EXPECT_EQ(ligne.back(), (SGfxLdCase{3, 0}));
    // The crossing code sets both vertical links with one call.
    EXPECT_TRUE(bande->SetEtatConnexion({1, 1}, GFX_CXN_TRAVERSE, true));
    EXPECT_TRUE(grille->IsLienA(1, 1));
    EXPECT_TRUE(grille->IsLienB(1, 1));
    Pose(Element(161, 'I', 1), 2, 0);
    // A cell holding an element cannot also take a horizontal wire.
    EXPECT_FALSE(bande->SetEtatConnexion({2, 0}, GFX_CXN_HORIZONTAL, true));
    EXPECT_TRUE(bande->SetEtatConnexion({1, 1}, GFX_CXN_HORIZONTAL, true));
    // Clearing one wire leaves the others.
    EXPECT_TRUE(bande->SetEtatConnexion({1, 1}, GFX_CXN_BAS, false));
    EXPECT_FALSE(grille->IsLienA(1, 1));
    EXPECT_TRUE(grille->IsLienB(1, 1));
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 1));
    // Codes can be combined, and clearing the last wires leaves the cell counted as empty.
    EXPECT_TRUE(bande->SetEtatConnexion({1, 1}, GFX_CXN_TRAVERSE | GFX_CXN_HORIZONTAL, false));
    EXPECT_FALSE(fond.GetCelluleLd(1, 1)->GetEtat());
}

TEST_F(GfxLdTest, EmptyCellsDrawGuidesOutsideTheCoilColumn)
{
    CMemoryDC dc(640, 210);
    fond.GetCelluleLd(0, 0)->Draw(dc);
    fond.GetCelluleLd(5, 0)->Draw(dc);
    int gris = 0;
    for (int x = 30; x < 106; ++x) {
        gris += dc.GetPixel(x, 35) == 0xC0C0C0 ? 1 : 0;
    }
    // Well below the 76 pixels of the line, so the check does not depend on the exact pattern of
    // the guide.
    EXPECT_GT(gris, 10);
    for (int x = 410; x < 486; ++x) {
        // The drawing surface starts white, so an untouched line shows that the coil column gets
        // no guide.
        EXPECT_EQ(dc.GetPixel(x, 35), 0xFFFFFFu) << x;
    }
    // A horizontal wire is drawn solid in the edit colour.
    grille->SetCelluleOccupee(0, 1, 1);
    fond.GetCelluleLd(1, 0)->Draw(dc);
    // Cell (1, 0) runs from 106 to 182, and its first and last pixel columns are left out of the
    // check.
    for (int x = 107; x < 181; ++x) {
        EXPECT_EQ(dc.GetPixel(x, 35), 0u) << x;
    }
}

TEST_F(GfxLdTest, CommentShowsItsIconAndItsTextWhenShown)
{
    // One picture is blue and any other id gives green, so the pixel's colour tells which icon was
    // chosen.
    SetBitmapResourceProvider([](uint32_t id) {
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(id == 4060 ? QColor(0, 0, 255) : QColor(0, 255, 0));
        return image;
    });
    CFctBase* i1 = Element(161, 'I', 1);
    CGfxLdCellule* contact = Pose(i1, 0, 0);
    i1->SetCommentaire("Arret");
    // Cell (0, 0) is 30..106 x 0..70: the icon starts at (32, 54).
    EXPECT_EQ(contact->GetRectIconeCommentaire(), CRect(32, 54, 43, 65));
    for (bool affiche : {true, false}) {
        i1->SetAfficheCommentaire(affiche);
        // A new surface for each pass, so that the frame drawn in the first cannot be found in the
        // second.
        CMemoryDC dc(640, 210);
        contact->Draw(dc);
        EXPECT_EQ(dc.GetPixel(33, 55), affiche ? 0xFF0000u : 0x00FF00u);
        EXPECT_EQ(dc.GetPixel(100, 69) == 0x0000FFu, affiche); // the comment's red frame
    }
    // TearDown does not reset this provider, so the test does it itself.
    SetBitmapResourceProvider(nullptr);
}

} // namespace
