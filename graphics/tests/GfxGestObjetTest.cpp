/*
 * Exercises the object lists, the view manager that mirrors its objects into a cell mask, and the
 * selection frames, with fakes standing in for the mask, view and grid. Tests keep the graphic
 * objects in smart pointers or as locals and hand raw pointers to the managers, while selection
 * frames are made with new and may be destroyed by the manager. Expected mask cells are
 * coordinates divided by 12, and expected frames are the framed rectangle widened by a margin that
 * is 6 at zoom 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GfxTestSupport.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxSelection.h"

namespace {

// A view manager with a 12-step mask, shown in an editing view.
struct VueFixture {
    // Gives the manager the addresses of its sibling members. gest is declared last, so it is
    // destroyed first, while the view, mask and zone still exist.
    VueFixture()
    {
        gest.SetVue(&vue);
        gest.SetMasque(&masque);
        gest.SetZoneMasque(&zone);
    }
    CIhmZone zone;
    // Initialised from zone, which therefore has to be declared above it.
    FakeMasque masque{zone};
    FakeVue vue;
    CGfxGestVue gest;
};

// The caller owns the shape and passes raw pointers on, so the result must be kept in a variable
// for as long as a manager uses it.
std::unique_ptr<CGfxForme> Boite(const CRect& r)
{
    auto forme = std::make_unique<CGfxForme>();
    forme->SetRectLogique(r);
    return forme;
}

} // namespace

TEST(GfxGestVue, AddMarksOnceAndRefusesTheSameObjectTwice)
{
    VueFixture f;
    auto boite = Boite({0, 0, 24, 12});
    EXPECT_NE(f.gest.Add(boite.get()), nullptr);
    // The refused second add returns null and leaves the count at 1.
    EXPECT_EQ(f.gest.Add(boite.get()), nullptr);
    EXPECT_EQ(f.gest.GetCount(), 1u);
    // The box is 24 wide, so it covers columns 0 and 1 of row 0.
    EXPECT_EQ(f.masque.At(1, 0), OBJ_GFX_FORME);
    EXPECT_FALSE(f.vue.invalides.empty());

    // A move goes through the mask bracket: old cells cleared, new marked.
    boite->Move({48, 0}, true);
    EXPECT_EQ(f.masque.At(0, 0), 0u);
    // At x 48 to 72 the box covers columns 4 and 5.
    EXPECT_EQ(f.masque.At(5, 0), OBJ_GFX_FORME);

    f.gest.Remove(boite.get());
    EXPECT_TRUE(f.masque.cellules.empty());
    EXPECT_EQ(boite->GetGest(), nullptr);
}

TEST(GfxGestVue, RemovingAnOverlappingObjectRestoresIndexedCells)
{
    VueFixture f;
    auto a = Boite({0, 0, 24, 24});
    // With 12-unit cells, a covers 0 to 1 in both directions and b covers 1 to 2, so (1, 1) is the
    // shared cell.
    auto b = Boite({12, 12, 36, 36});
    f.gest.Add(a.get());
    f.gest.Add(b.get());
    // The restoring step works on indexed objects, so the index has to be filled before
    // RetireMasque is called.
    f.gest.IndexObjetsInRect({0, 0, 40, 40});
    // Clearing b's cells also clears the cell it shares with a...
    f.gest.RetireMasque(b.get());
    EXPECT_EQ(f.masque.At(3, 3), 0u);
    // ...but a, still indexed, is marked again.
    EXPECT_EQ(f.masque.At(1, 1), OBJ_GFX_FORME);
    EXPECT_FALSE(f.gest.IsIndexe(b.get()));
    EXPECT_TRUE(f.gest.IsIndexe(a.get()));
}

TEST(GfxGestVue, ViewKindsThatKeepNoRectangleMask)
{
    for (uint32_t kind : {GFX_VUE_FACE_AVANT, GFX_VUE_BARRE, GFX_VUE_LD_EDITION}) {
        VueFixture f;
        f.vue.kind = kind;
        auto boite = Boite({0, 0, 12, 12});
        f.gest.Add(boite.get());
        boite->Move({24, 0}, true);
        // 100 / 12 gives cell (8, 8), which must stay empty for the three kinds.
        f.gest.SetRectMasque({100, 100, 112, 112}, 8);
        const bool ladder = kind == GFX_VUE_LD_EDITION;
        // Only the ladder editor marks on add; nobody follows moves.
        EXPECT_EQ(f.masque.At(0, 0), ladder ? OBJ_GFX_FORME : 0u) << std::hex << kind;
        // The move to x 24 would have marked column 2 if it had been followed. For the ladder kind
        // the old mark at (0, 0) also stays, as nothing clears it.
        EXPECT_EQ(f.masque.At(2, 0), 0u);
        EXPECT_EQ(f.masque.At(8, 8), 0u);
        EXPECT_EQ(f.gest.GetCodeMasqueAt({5, 5}), ladder ? OBJ_GFX_FORME : 0u);
    }
}

TEST(GfxGestVue, DragListsLeaveTerminalCellsMarked)
{
    VueFixture f;
    std::vector<SGfxRectMasque> liste(2);
    // The first entry carries a nested rectangle with its own code, at cell (4, 4). Removing the
    // list clears that nested cell and the second entry's cell (2, 0), but the 0x40000 mark at (0,
    // 0) survives.
    liste[0] = {{0, 0, 12, 12}, 0x40000, {{{48, 48, 60, 60}, 2}}};
    liste[1] = {{24, 0, 36, 12}, 4, {}};
    f.gest.AddRectsMasque(liste);
    f.gest.RemoveRectsMasque(liste);
    EXPECT_EQ(f.masque.At(0, 0), 0x40000u);
    EXPECT_EQ(f.masque.At(2, 0), 0u);
    EXPECT_EQ(f.masque.At(4, 4), 0u);
}

TEST(GfxGestObjet, OrderHitTestsAndReorder)
{
    CGfxGestObjet gest;
    auto dessous = Boite({0, 0, 20, 20});
    auto dessus = Boite({10, 10, 30, 30});
    gest.AddObjet(dessous.get());
    gest.AddObjet(dessus.get());
    // (15, 15) lies in both boxes, and the one added last wins because hit tests favour the end of
    // the list.
    EXPECT_EQ(gest.GetObjetAt({15, 15}), dessus.get());
    // Passing false sends the object to the head of the list, which is the bottom of the drawing
    // order, so the other box now answers.
    gest.ReorderObjet(dessus.get(), false);
    EXPECT_EQ(gest.GetObjetAt({15, 15}), dessous.get());
    EXPECT_EQ(gest.GetHead(), dessus.get());
    EXPECT_EQ(gest.GetObjetTypeAt({15, 15}, OBJ_GFX_LIGNE), nullptr);

    POSITION pos = gest.GetHeadPosition();
    // The call advances pos past the object it returns. The second call therefore resumes at the
    // other box, which ends at 20 and misses the rectangle, and gives null.
    EXPECT_EQ(gest.GetNextObjetInRect(pos, {25, 25, 40, 40}), dessus.get());
    EXPECT_EQ(gest.GetNextObjetInRect(pos, {25, 25, 40, 40}), nullptr);
    pos = gest.GetHeadPosition();
    // Containment is stricter than overlap: the head object reaches 30 and is skipped, while the
    // box from 0 to 20 fits inside -1 to 21.
    EXPECT_EQ(gest.GetNextObjetContained(pos, {-1, -1, 21, 21}), dessous.get());
}

TEST(GfxSelection, HandleSizeAndMarginFollowTheZoom)
{
    CGfxSelection cadre;
    cadre.SetZoom(2, 1);
    // The handle is 6 at zoom 1, so a zoom of 2/1 gives 12.
    EXPECT_EQ(cadre.TaillePoignee(), 12);
    cadre.SetRectCadre({100, 100, 200, 160});
    // The given rectangle is not scaled, only widened by the handle size: 100 - 12 = 88 and 200 +
    // 12 = 212. The position remains the corner of the inner rectangle.
    EXPECT_EQ(cadre.GetRect(), CRect(88, 88, 212, 172));
    EXPECT_EQ(cadre.GetPosition(), CPoint(100, 100));
}

TEST(GfxSelection, HandleCodesOfRectangleAndLineFrames)
{
    SGfxStyleSelection style{GFX_CADRE_RECTANGLE, 0, 1};
    CGfxSelection cadre(&style);
    cadre.SetRectCadre({0, 0, 100, 60}); // frame (-6,-6)-(106,66), s = 6
    // Gives (48, -2): half a handle left of the middle 50, then one unit inside the handle square
    // on both axes.
    const CPoint hautMilieu(50 - 3 + 1, -6 + 3 + 1);
    const struct {
        CPoint point;
        uint32_t code;
    } cas[] = {
        {{-2, -2}, GFX_POIGNEE_HAUT_GAUCHE}, {{101, -2}, GFX_POIGNEE_HAUT_DROITE},
        {{101, 61}, GFX_POIGNEE_BAS_DROITE}, {{-2, 61}, GFX_POIGNEE_BAS_GAUCHE},
        {hautMilieu, GFX_POIGNEE_HAUT}, {{101, 29}, GFX_POIGNEE_DROITE},
        {{48, 61}, GFX_POIGNEE_BAS}, {{-2, 29}, GFX_POIGNEE_GAUCHE}, {{50, 30}, 0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(cadre.HitHandle(c.point), c.code) << c.point.x << "," << c.point.y;
    }
    SGfxStyleSelection ligne{GFX_CADRE_LIGNE, 1, 1};
    cadre.SetStyleSelection(ligne);
    // The same point that hit the top handle of the rectangle frame finds nothing here, since the
    // line style leaves the top middle and top right without a handle.
    EXPECT_EQ(cadre.HitHandle(hautMilieu), 0u);
    EXPECT_EQ(cadre.HitHandle({-2, -2}), GFX_POIGNEE_HAUT_GAUCHE);
    EXPECT_EQ(cadre.HitHandle({101, -2}), 0u);
    // With the last style field at 0, even the top left corner, which answered in both styles
    // above, gives no code.
    cadre.SetStyleSelection({GFX_CADRE_RECTANGLE, 0, 0});
    EXPECT_EQ(cadre.HitHandle({-2, -2}), 0u);
}

TEST(GfxSelection, FramedObjectsFollowTheFrame)
{
    CGfxSelection cadre;
    auto boite = Boite({100, 100, 140, 120});
    cadre.SelectObjet(boite.get());
    // The frame is fitted around the box with the margin of 6: 100 - 6 = 94 and 140 + 6 = 146.
    EXPECT_EQ(cadre.GetRect(), CRect(94, 94, 146, 126));
    EXPECT_EQ(cadre.GetFirstObjet(), boite.get());
    cadre.MoveTo({200, 50});
    EXPECT_EQ(boite->GetRectLogique(), CRect(200, 50, 240, 70));
    EXPECT_EQ(cadre.GetCodeMasqueAbonnes(), OBJ_GFX_FORME);

    cadre.SetZoom(2, 1);
    // The logical rectangle is doubled for display, then the frame adds its own zoomed margin of
    // 12: 400 - 12 = 388.
    EXPECT_EQ(boite->GetRect(), CRect(400, 100, 480, 140));
    EXPECT_EQ(cadre.GetRect(), CRect(388, 88, 492, 152));
}

TEST(GfxGestSelection, ClearingKeepsPermanentFramesAliveAndOutOfTheList)
{
    CGfxGestSelection selection;
    auto permanent = std::make_unique<CGfxSelection>();
    permanent->SetPermanent(true);
    auto* ordinaire = new CGfxSelection();
    selection.AddObjet(permanent.get());
    selection.AddObjet(ordinaire);
    // Read before DeleteAll, because the frame is destroyed there and its pointer must not be used
    // afterwards.
    const uint32_t idOrdinaire = ordinaire->GetId();
    selection.DeleteAll();
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(FindObjet(idOrdinaire), nullptr);
    EXPECT_EQ(FindObjet(permanent->GetId()), permanent.get());
}

TEST(GfxGestSelection, AddObjetsTakesFramesThatFrameSomethingAndDestroysTheRest)
{
    auto boite = Boite({0, 0, 10, 10});
    CGfxGestObjet autre(false);
    auto* plein = new CGfxSelection();
    plein->SelectObjet(boite.get());
    auto* vide = new CGfxSelection();
    // Saved now, since AddObjets destroys this empty frame and only the id can then be looked up.
    const uint32_t idVide = vide->GetId();
    autre.AddObjet(plein);
    autre.AddObjet(vide);

    CGfxGestSelection selection;
    selection.AddObjets(&autre);
    EXPECT_EQ(selection.GetCount(), 1u);
    EXPECT_EQ(selection.GetHead(), plein);
    EXPECT_EQ(FindObjet(idVide), nullptr);
    // The source list loses the destroyed frame but still holds plein, which is now in both lists.
    EXPECT_EQ(autre.GetCount(), 1u);
    EXPECT_EQ(selection.GetTypeAbonne(), OBJ_GFX_FORME);
    // Empties the source list while the shared frame still exists, so the two lists do not both
    // hold it at the end of the test.
    autre.RemoveAll();
}

TEST(GfxGestSelection, MoveSelectionKeepsOffsetsAndZoomRescalesThePoint)
{
    auto a = Boite({100, 100, 120, 120});
    auto b = Boite({200, 160, 220, 180});
    CGfxGestSelection selection;
    for (CGfxObjet* objet : {static_cast<CGfxObjet*>(a.get()), static_cast<CGfxObjet*>(b.get())}) {
        auto* cadre = new CGfxSelection();
        cadre->SelectObjet(objet);
        selection.AddObjet(cadre);
    }
    // Reference point of the move: an object's new place is its old one plus the shift from here.
    selection.SetPoint({100, 100});
    FakeGrille grille;
    selection.MoveSelectionTo({302, 401}, &grille);
    EXPECT_EQ(selection.GetPoint(), CPoint(300, 396));
    EXPECT_EQ(a->GetRectLogique().TopLeft(), CPoint(300, 396));
    // The grid snaps down to multiples of 12, for b separately. Its offset of 100 gives 400,
    // snapped to 396, while 396 + 60 = 456 is already a multiple.
    EXPECT_EQ(b->GetRectLogique().TopLeft(), CPoint(396, 456));

    selection.SetZoom(3, 2);
    EXPECT_EQ(selection.GetPoint(), CPoint(450, 594));
    selection.ResetZoom();
    // The zoom factor 3/2 turned 300 into 450 and 396 into 594, and the reset brings back the
    // unscaled point.
    EXPECT_EQ(selection.GetPoint(), CPoint(300, 396));
}

TEST(GfxGestSelection, PlaceCopieStopsAtTheEdgeOfAFullSheet)
{
    auto boite = Boite({0, 0, 20, 20});
    CGfxGestSelection selection;
    auto* cadre = new CGfxSelection();
    cadre->SelectObjet(boite.get());
    selection.AddObjet(cadre);
    FakeGrille grille;
    // Covers far more than the area, so no place is ever free and the walk must end by another
    // condition.
    grille.occupe = CRect(-10000, -10000, 10000, 10000);
    FakeVue vue;
    vue.grille = &grille;
    CPoint point(0, 0);
    selection.PlaceCopie(point, &vue, grille.area);

    // The walk ends: the copy (its frame, a handle's width around the box)
    // stays at the area's far corner, snapped, inside the area.
    EXPECT_EQ(point, CPoint(2364, 2364));
    // A union equal to the area means that the frame lies wholly inside it. Its right edge is 2364
    // + 20 + 6 = 2390, and one snap further it would be 2402.
    EXPECT_EQ(cadre->GetRect() | grille.area, grille.area);

    // With room, the copy steps 11 at a time past the occupied corner, each
    // step snapped: (36, 36) is the first snapped place whose frame clears
    // it.
    grille.occupe = CRect(0, 0, 30, 30);
    boite->SetRectLogique({0, 0, 20, 20});
    // The box was moved directly, so the frame is fitted again and the selection point taken from
    // it before the next walk starts.
    cadre->SelectObjet(boite.get());
    selection.SetPoint(cadre->GetPosition());
    CPoint depart(0, 0);
    selection.PlaceCopie(depart, &vue, grille.area);
    // At 24 the frame starts at 18 and still overlaps the occupied corner. At 36 it starts at 30,
    // exactly on the exclusive edge.
    EXPECT_EQ(depart, CPoint(36, 36));
    EXPECT_EQ(boite->GetRect().TopLeft(), CPoint(36, 36));
    EXPECT_TRUE((cadre->GetRect() & grille.occupe).IsRectEmpty());

    // A copy whose places lie out of the area (copied from a part of a sheet
    // the area does not show) is brought inside it, then steps on.
    grille.occupe = CRect(400, 300, 430, 330);
    boite->SetRectLogique({5000, -700, 5020, -680});
    cadre->SelectObjet(boite.get());
    selection.SetPoint(cadre->GetPosition());
    CPoint loin = selection.GetPoint();
    selection.PlaceCopie(loin, &vue, CRect(100, 300, 430, 500));
    EXPECT_EQ(cadre->GetRect() | CRect(100, 300, 430, 500), CRect(100, 300, 430, 500));
    EXPECT_TRUE((cadre->GetRect() & grille.occupe).IsRectEmpty());
    EXPECT_EQ(boite->GetRect().TopLeft(), loin);
}

TEST(GfxGestSelection, SerializeWritesTheHeaderOfTheSelection)
{
    auto boite = Boite({0, 0, 10, 10});
    CGfxGestSelection selection;
    auto* cadre = new CGfxSelection();
    cadre->SelectObjet(boite.get());
    selection.AddObjet(cadre);
    selection.SetPoint({-5, 7});
    selection.SetPermanentSeul(true);
    selection.SetZoomFactors(3, 2);

    std::vector<uint8_t> bloc(256);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bloc.data(), bloc.size());
    selection.Serialize(out);
    auto dword = [&](size_t at) {
        // Assembles four bytes with the lowest first, whatever the byte order of the machine.
        return uint32_t(bloc[at]) | uint32_t(bloc[at + 1]) << 8 | uint32_t(bloc[at + 2]) << 16
            | uint32_t(bloc[at + 3]) << 24;
    };
    EXPECT_EQ(dword(0), OBJ_GFX_GEST_SELECTION);
    // Bytes 4 to 7 are passed over here. The 16-bit count of frames follows at 8, then the point
    // at 10 and 14.
    EXPECT_EQ(bloc[8] | bloc[9] << 8, 1);
    EXPECT_EQ(dword(10), uint32_t(-5));
    EXPECT_EQ(dword(14), 7u);
    EXPECT_EQ(dword(18), OBJ_GFX_FORME);
    // Three single bytes close the header: the permanent flag, the zoom numerator and the
    // denominator.
    EXPECT_EQ(std::vector<uint8_t>(bloc.begin() + 22, bloc.begin() + 25), (std::vector<uint8_t>{1, 3, 2}));

    CGfxGestSelection lu;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    // Reading starts after the first 8 bytes, which Serialize writes but does not read back.
    in.SetBuffer(bloc.data() + 8, bloc.size() - 8);
    lu.Serialize(in);
    EXPECT_EQ(lu.GetPoint(), CPoint(-5, 7));
    EXPECT_EQ(lu.GetExtra(), OBJ_GFX_FORME);
    EXPECT_EQ(lu.GetNumerateur(), 3);
    EXPECT_EQ(lu.GetDenominateur(), 2);
}

TEST(GfxGestVue, RebuildMarksEveryObjectAgain)
{
    VueFixture f;
    auto a = Boite({0, 0, 12, 12});
    auto b = Boite({48, 0, 60, 12});
    f.gest.Add(a.get());
    f.gest.Add(b.get());
    f.masque.cellules.clear();
    // A stray mark belonging to no object, which shows that the rebuild wipes the mask before
    // marking.
    f.masque.cellules[{9, 9}] = 1;
    f.gest.RebuildMasque();
    EXPECT_EQ(f.masque.At(9, 9), 0u);
    EXPECT_EQ(f.masque.At(0, 0), OBJ_GFX_FORME);
    EXPECT_EQ(f.masque.At(4, 0), OBJ_GFX_FORME);
}

namespace {

// A block graphic whose block flag is set or not.
class BlocGfx final : public CGfxObjet, public IGfxBloc {
public:
    // The kind is set here because a framed object is recognised by it, and this class has no
    // other place to state it.
    explicit BlocGfx(bool flag) : m_bFlag(flag) { m_nKind = OBJ_GFX_FONCTION; }
    bool HasFlagBloc() const override { return m_bFlag; }

private:
    bool m_bFlag;
};

} // namespace

TEST(GfxGestSelection, FonctionFlagComesFromFramedBlockGraphics)
{
    BlocGfx sans(false);
    BlocGfx avec(true);
    CGfxGestSelection selection;
    auto* cadre = new CGfxSelection();
    cadre->SelectObjet(&sans);
    selection.AddObjet(cadre);
    // One framed block without the flag is not enough. Once a second frame holds a flagged block
    // the answer turns true, so a single one decides for the whole selection.
    EXPECT_FALSE(selection.HasFonctionFlag());
    auto* second = new CGfxSelection();
    second->SelectObjet(&avec);
    selection.AddObjet(second);
    EXPECT_TRUE(selection.HasFonctionFlag());
    // Destroys the two frames while the local graphics they point to still exist.
    selection.DeleteAll();
}
