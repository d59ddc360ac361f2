/*
 * Checks the graphic shapes from two sides: geometry and style on objects built in memory, and the
 * byte stream they write. Stream tests serialize into a plain vector through a CBaseBuffer opened
 * for writing, trim the vector to the bytes used, then read it back through a second buffer.
 * Reading goes either straight into an existing object, which must start 8 bytes in, or through
 * the registered loaders, which start at byte 0 and create the object themselves. The loader tests
 * register the kinds first and keep loading and collecting inside a CBaseLoadScope that is ended
 * before the results are checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/BaseBuffer.h"
#include "graphics/GfxShapes.h"

namespace {

std::vector<uint8_t> Store(CGfxObjet& objet)
{
    // The 128 bytes are working room, not the result: the longest stream measured with this helper
    // is 56 bytes. The cut to GetOffset comes after the write, so callers can treat the size of
    // the vector as the length of the stream.
    std::vector<uint8_t> bloc(128);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bloc.data(), bloc.size());
    objet.Serialize(out);
    bloc.resize(out.GetOffset());
    return bloc;
}

} // namespace

TEST(GfxShapes, KindsMaskCodesAndSelectionStyles)
{
    CGfxCarre carre;
    CGfxEllipse ellipse;
    CGfxLigne ligne;
    EXPECT_EQ(carre.GetKind(), OBJ_GFX_CARRE);
    EXPECT_EQ(ellipse.GetKind(), OBJ_GFX_ELLIPSE);
    EXPECT_EQ(ligne.GetKind(), OBJ_GFX_LIGNE);
    // The casts are needed because a braced list in a range-for deduces a single element type, and
    // pointers to three different classes would not compile.
    for (CGfxObjet* o : {static_cast<CGfxObjet*>(&carre), static_cast<CGfxObjet*>(&ellipse),
             static_cast<CGfxObjet*>(&ligne)}) {
        EXPECT_EQ(o->GetCodeMasque(), OBJ_GFX_FORME);
    }
    EXPECT_EQ(carre.GetStyleSelection(), (SGfxStyleSelection{1, 0, 1}));
    EXPECT_EQ(ellipse.GetStyleSelection(), (SGfxStyleSelection{2, 0, 1}));
    EXPECT_EQ(ligne.GetStyleSelection(), (SGfxStyleSelection{3, 1, 1}));
    // The direction of a line travels in the second field of its selection style. It reads 1 on a
    // new line, and writing 0 there turns the line to GFX_LIGNE_MONTANTE, so a style change can
    // also change the geometry.
    ligne.SetStyleSelection({3, 0, 1});
    EXPECT_EQ(ligne.GetDirection(), GFX_LIGNE_MONTANTE);
    EXPECT_EQ(carre.GetForme(), GFX_FORME_RECTANGLE);
    EXPECT_EQ(ellipse.GetForme(), GFX_FORME_ELLIPSE);
    EXPECT_EQ(ligne.GetForme(), GFX_FORME_LIGNE);
    EXPECT_TRUE(ligne.IsCreux());
}

TEST(GfxShapes, CreationPlacesSizesAndStyles)
{
    auto ellipse = CreateGfxEllipse({10, 20}, {30, 40}, true, false, 3, 0x0000FF, 0x00FF00);
    // The second argument is a size, not a corner: 10 + 30 gives the right edge 40, and 20 + 40
    // gives the bottom edge 60.
    EXPECT_EQ(ellipse->GetRectLogique(), CRect(10, 20, 40, 60));
    EXPECT_TRUE(ellipse->IsCreux());
    EXPECT_FALSE(ellipse->HasBordure());
    EXPECT_EQ(ellipse->GetLargeurPen(), 3);
    EXPECT_EQ(ellipse->GetCouleurPen(), 0x0000FFu);
    EXPECT_EQ(ellipse->GetCouleurFond(), 0x00FF00u);
    auto ligne = CreateGfxLigne({0, 0}, {10, 10}, 2, 0x123456, GFX_LIGNE_MONTANTE);
    EXPECT_EQ(ligne->GetDirection(), GFX_LIGNE_MONTANTE);
    EXPECT_EQ(ligne->GetLargeurPen(), 2);
}

TEST(GfxShapes, LineEndsFollowTheDirectionExceptWhenFlat)
{
    // One row per case: the rectangle and direction given to the line, then the two ends expected
    // from GetExtremites. The last two rows share a rectangle, so the direction alone explains why
    // the first end moves from the top-left corner to the top-right one. In both of them the first
    // end is the upper one.
    struct Cas {
        CRect rect;
        uint32_t direction;
        CPoint debut;
        CPoint fin;
    };
    const Cas cas[] = {
        {{2, 5, 30, 5}, GFX_LIGNE_MONTANTE, {2, 5}, {30, 5}},     // horizontal: left to right
        {{2, 5, 30, 5}, GFX_LIGNE_DESCENDANTE, {2, 5}, {30, 5}},
        {{4, 1, 4, 20}, GFX_LIGNE_MONTANTE, {4, 1}, {4, 20}},     // vertical: top to bottom
        {{0, 0, 10, 20}, GFX_LIGNE_DESCENDANTE, {0, 0}, {10, 20}},
        {{0, 0, 10, 20}, GFX_LIGNE_MONTANTE, {10, 0}, {0, 20}},
    };
    for (const Cas& c : cas) {
        // A new line for each row, so that no rectangle or direction is left over from the row
        // before.
        CGfxLigne ligne;
        ligne.SetRectLogique(c.rect);
        ligne.SetDirection(c.direction);
        CPoint debut;
        CPoint fin;
        ligne.GetExtremites(debut, fin);
        EXPECT_EQ(debut, c.debut);
        EXPECT_EQ(fin, c.fin);
    }
}

TEST(GfxShapes, HorizontalLineDrawsWhateverItsDirection)
{
    for (uint32_t direction : {GFX_LIGNE_MONTANTE, GFX_LIGNE_DESCENDANTE}) {
        CMemoryDC dc(40, 20);
        CGfxLigne ligne;
        ligne.SetRectLogique({5, 10, 30, 10});
        ligne.SetDirection(direction);
        ligne.SetCouleurPen(RGB(255, 0, 0));
        ligne.Draw(dc);
        // The line runs from x = 5 to x = 30 at y = 10, so 5 and 29 lie at its two extremes. The
        // pixel at y = 12 shows that the stroke stays thin and that the background is white.
        EXPECT_EQ(dc.GetPixel(5, 10), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(29, 10), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(17, 12), RGB(255, 255, 255));
        // The logical rectangle has no height and would count as empty. GetRect returns it one
        // unit larger on the right and at the bottom, 30 to 31 and 10 to 11, which leaves a
        // drawable area one pixel high.
        EXPECT_EQ(ligne.GetRect(), CRect(5, 10, 31, 11));
    }
}

TEST(GfxShapes, LineAndEllipseHitTestsFollowTheirOutline)
{
    CGfxLigne ligne; // steep, top-left to bottom-right
    ligne.SetRectLogique({0, 0, 40, 40});
    EXPECT_TRUE(ligne.HitTest({20, 20}));
    // The point is 5 pixels to the right of the diagonal, about 3.5 measured at right angles, and
    // still hits. The point (35, 5) is about 21 pixels away and misses.
    EXPECT_TRUE(ligne.HitTest({25, 20}));
    EXPECT_FALSE(ligne.HitTest({35, 5}));   // inside the rectangle, far from the line
    EXPECT_TRUE(ligne.IntersectsRect({18, 18, 22, 22}));
    // This rectangle lies wholly inside the bounds of the line but away from the diagonal, so a
    // comparison of bounding rectangles would wrongly report a hit.
    EXPECT_FALSE(ligne.IntersectsRect({30, 2, 38, 8}));

    CGfxLigne plate; // flat band: 7 pixels above and below
    plate.SetRectLogique({0, 10, 100, 10});
    // Five pixels below the line is within the band, ten pixels in the next check is not. The last
    // check sits 2 pixels before the left end and still hits, so the tolerance also reaches past
    // the ends.
    EXPECT_TRUE(plate.HitTest({50, 15}));
    EXPECT_FALSE(plate.HitTest({50, 20}));
    EXPECT_TRUE(plate.HitTest({-2, 10}));

    CGfxEllipse ellipse;
    ellipse.SetRectLogique({0, 0, 40, 20});
    EXPECT_TRUE(ellipse.HitTest({20, 10}));
    // With centre (20, 10) and half-axes 20 and 10, the point (1, 1) gives 0.9025 + 0.81, about
    // 1.71. Anything above 1 is outside the curve.
    EXPECT_FALSE(ellipse.HitTest({1, 1})); // a corner of the rectangle is outside the ellipse
    // The corner nearest the centre, (3, 3), gives 0.7225 + 0.49, about 1.21, so the whole
    // rectangle stays outside although it overlaps the bounds.
    EXPECT_FALSE(ellipse.IntersectsRect({0, 0, 3, 3}));
    // Left is greater than right and top greater than bottom here. Put in order it spans 15 to 25
    // by 5 to 15 and contains the centre, so the test must accept a rectangle dragged backwards.
    EXPECT_TRUE(ellipse.IntersectsRect({25, 15, 15, 5})); // reversed
}

TEST(GfxShapes, LineStreamAddsTheDirectionAndIgnoresBorderNotifications)
{
    CGfxLigne ligne;
    ligne.SetRectLogique({1, 2, 3, 4});
    ligne.SetDirection(GFX_LIGNE_MONTANTE);
    std::vector<uint8_t> bloc = Store(ligne);
    // The stream has 56 bytes: 8 that a direct read skips, 35 and 12 that the other shapes and
    // notes write as well, and 1 for the direction. Changing any of these lengths breaks the
    // reading of stored data.
    ASSERT_EQ(bloc.size(), 8u + 35u + 12u + 1u);
    // Index 43 is 8 + 35, the first byte of the 12-byte shape settings, and it holds the form. The
    // direction is the last byte, 0 for GFX_LIGNE_MONTANTE.
    EXPECT_EQ(bloc[43], GFX_FORME_LIGNE);
    EXPECT_EQ(bloc.back(), 0);

    CGfxLigne lu;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    // Serialize on an existing object does not read the first 8 bytes back, so the buffer starts
    // after them. Starting at 0 would shift every later field.
    in.SetBuffer(bloc.data() + 8, bloc.size() - 8);
    lu.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(lu.GetDirection(), GFX_LIGNE_MONTANTE);
    EXPECT_EQ(lu.GetRectLogique(), CRect(1, 2, 3, 4));

    const SGfxStyle sansBord{0, 0, 1, 0};
    // The same payload goes to a line and to a square. The square loses its border while the line
    // keeps it, which shows that the line filters this code rather than the payload being without
    // effect.
    lu.OnNotify(nullptr, GFX_NOTIFY_BORDER, &sansBord, sizeof sansBord);
    EXPECT_TRUE(lu.HasBordure());
    CGfxCarre carre;
    carre.OnNotify(nullptr, GFX_NOTIFY_BORDER, &sansBord, sizeof sansBord);
    EXPECT_FALSE(carre.HasBordure());

    CGfxLigne copie;
    // The direction is not part of what other shapes hold, so Copy has to carry it in addition to
    // the rectangle.
    copie.Copy(&lu);
    EXPECT_EQ(copie.GetDirection(), GFX_LIGNE_MONTANTE);
    EXPECT_EQ(copie.GetRectLogique(), CRect(1, 2, 3, 4));
}

#include "core/BaseLoad.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxRegister.h"

TEST(GfxShapes, EveryRegisteredClassReadsBackThroughTheLoader)
{
    // The loader finds the class to create from what the stream says, so the kinds must be
    // registered before the first LoadObjet. The other loader tests register them again, so a
    // repeated call in one process has to be harmless.
    RegisterGfxKindLoaders();
    std::vector<std::unique_ptr<CGfxObjet>> objets;
    objets.push_back(std::make_unique<CGfxForme>());
    objets.push_back(std::make_unique<CGfxCarre>());
    objets.push_back(std::make_unique<CGfxEllipse>());
    objets.push_back(std::make_unique<CGfxLigne>());
    objets.push_back(std::make_unique<CGfxBitmap>());
    objets.push_back(std::make_unique<CGfxBitmapRes>());
    objets.push_back(std::make_unique<CGfxNote>());
    objets.push_back(std::make_unique<CGfxTexte>());
    objets.push_back(std::make_unique<CGfxNumBlock>());
    objets.push_back(std::make_unique<CGfxObjFound>());
    objets.push_back(std::make_unique<CGfxComment>());
    for (auto& objet : objets) {
        // A rectangle that differs from a new object's lets the last check tell loaded data from
        // constructor defaults.
        objet->SetRectLogique({3, 4, 30, 40});
        std::vector<uint8_t> bloc(512);
        CBaseBuffer out(true, MEDIUM_FICHIER);
        out.SetBuffer(bloc.data(), bloc.size());
        objet->Serialize(out);
        bloc.resize(out.GetOffset());

        CBaseBuffer in(false, MEDIUM_FICHIER);
        in.SetVersion(2, 0, 0, 15);
        // The whole block is passed, including the first 8 bytes, because here the loader and not
        // Serialize begins the reading.
        in.SetBuffer(bloc.data(), bloc.size());
        // Declared outside the block because the object is used after the load scope has been
        // closed. The unique_ptr takes it over before the first ASSERT, so an early return does
        // not leak it.
        CBaseObjet* lu = nullptr;
        {
            CBaseLoadScope scope;
            lu = LoadObjet(in);
            scope.End(in);
        }
        std::unique_ptr<CBaseObjet> garde(lu);
        ASSERT_NE(lu, nullptr) << std::hex << objet->GetKind();
        EXPECT_EQ(lu->GetKind(), objet->GetKind());
        EXPECT_TRUE(in.IsEnd()) << std::hex << objet->GetKind();
        EXPECT_EQ(static_cast<CGfxObjet*>(lu)->GetRectLogique(), CRect(3, 4, 30, 40));
    }
}

#include "graphics/GfxConnexion.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxSelection.h"

// The managers, the selection, pins, links and ladder cells and texts read
// back alone, each as the kind it was written.
TEST(GfxShapes, ManagersPinsLinksAndLadderCellsReadBackThroughTheLoader)
{
    RegisterGfxKindLoaders();
    std::vector<std::unique_ptr<CBaseObjet>> objets;
    objets.push_back(std::make_unique<CGfxSelection>());
    objets.push_back(std::make_unique<CGfxConnexion>());
    objets.push_back(std::make_unique<CGfxLdCellule>());
    objets.push_back(std::make_unique<CGfxLdTexte>());
    objets.push_back(std::make_unique<CGfxGestObjet>());
    objets.push_back(std::make_unique<CGfxGestSelection>());
    objets.push_back(std::make_unique<CGfxGestLien>());
    for (auto& objet : objets) {
        std::vector<uint8_t> bloc(4096);
        CBaseBuffer out(true, MEDIUM_FICHIER);
        out.SetBuffer(bloc.data(), bloc.size());
        objet->Serialize(out);
        bloc.resize(out.GetOffset());

        CBaseBuffer in(false, MEDIUM_FICHIER);
        in.SetVersion(2, 0, 0, 15);
        in.SetBuffer(bloc.data(), bloc.size());
        // A manager writes its list of ids after its own record.
        CBaseGestObjet lus(true);
        {
            CBaseLoadScope scope;
            LoadObjets(in, 0, nullptr);
            // Collecting happens while the scope is still open and before End. A count of 1 shows
            // both that an object came back and that it has the kind that was written.
            CollectLoadedByKind(objet->GetKind(), &lus);
            scope.End(in);
        }
        EXPECT_EQ(lus.GetCount(), 1u) << std::hex << objet->GetKind();
        EXPECT_TRUE(in.IsEnd()) << std::hex << objet->GetKind();
    }
}

#include "graphics/GfxFctSupervision.h"

// Pasted into the supervision view, a ladder cell becomes a supervision
// block of 48 x 48 at its place and a link is dropped; elsewhere both stay.
TEST(GfxShapes, ALadderCellPastedIntoSupervisionBecomesASupervisionBlockAndLinksGo)
{
    RegisterGfxKindLoaders();
    CGfxLdCellule cellule;
    cellule.MoveTo(CPoint(96, 48));
    CGfxLien lien;
    std::vector<uint8_t> bloc(4096);
    CBaseBuffer out(true, MEDIUM_PRESSE_PAPIER);
    out.SetBuffer(bloc.data(), bloc.size());
    // Cell and link are written one after the other into the same buffer, so a single LoadObjets
    // call has to read both, including the one that the supervision view then drops.
    cellule.Serialize(out);
    lien.Serialize(out);
    bloc.resize(out.GetOffset());

    for (const uint32_t contexte : {uint32_t(OBJ_VUE_SUPERVISION), uint32_t(OBJ_VUE_LD_EDIT)}) {
        // Each pass reads its own copy of the bytes, so the second context starts from the same
        // input as the first.
        std::vector<uint8_t> copie = bloc;
        CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
        in.SetVersion(2, 0, 0, 15);
        in.SetBuffer(copie.data(), copie.size());
        CBaseGestObjet supervision(true);
        CBaseGestObjet cellules(true);
        CBaseGestObjet liens(true);
        {
            CBaseLoadScope scope;
            LoadObjets(in, contexte, nullptr);
            CollectLoadedByKind(OBJ_GFX_FCT_SUPERVISION, &supervision);
            CollectLoadedByKind(OBJ_GFX_LD_CELLULE, &cellules);
            CollectLoadedByKind(OBJ_GFX_LIEN, &liens);
            scope.End(in);
        }
        if (contexte == OBJ_VUE_SUPERVISION) {
            // An ASSERT rather than an EXPECT, because the next line takes the head of the list
            // and uses it at once. An empty list has to stop the test here.
            ASSERT_EQ(supervision.GetCount(), 1u);
            auto* vue = static_cast<CGfxObjet*>(supervision.GetHead());
            EXPECT_EQ(vue->GetPosition(), CPoint(96, 48));
            EXPECT_EQ(vue->GetRectLogique().Size(), CSize(48, 48));
            EXPECT_EQ(cellules.GetCount(), 0u);
            EXPECT_EQ(liens.GetCount(), 0u);
        } else {
            EXPECT_EQ(supervision.GetCount(), 0u);
            EXPECT_EQ(cellules.GetCount(), 1u);
            EXPECT_EQ(liens.GetCount(), 1u);
        }
    }
}
