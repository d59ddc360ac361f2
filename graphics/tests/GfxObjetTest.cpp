/*
 * Exercises the base graphic object and the filled shape built on it, without a real window. An
 * object keeps a logical rectangle and a view rectangle derived from it through a zoom fraction,
 * so many checks change one and read the other. Changes travel to subscribers as coded
 * notifications with a sized payload, and to a fake view manager that journals mask and
 * invalidation calls. The later tests write a shape to a byte stream, load it back, and read
 * pixels drawn into a memory device context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "GfxTestSupport.h"
#include "core/BaseBuffer.h"
#include "core/BaseLoad.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxRegister.h"

namespace {

std::unique_ptr<CGfxForme> MakeForme(const CRect& logique)
{
    auto forme = std::make_unique<CGfxForme>();
    forme->SetRectLogique(logique);
    return forme;
}

} // namespace

// Only the logical rectangle is scaled. At 3/2, 1 gives 1.5 and rounds to 2, and 3 gives 4.5 and
// rounds to 5, so halves go up and each edge is rounded on its own.
TEST(GfxObjet, ZoomRoundsToNearestAndViewMovesTruncate)
{
    CGfxObjet objet;
    objet.SetRectLogique({1, 1, 3, 3});
    objet.SetZoom(3, 2);
    EXPECT_EQ(objet.GetRect(), CRect(2, 2, 5, 5));

    // 3 view pixels at 3/2 are 2 logical units.
    objet.Move({3, 3}, false);
    EXPECT_EQ(objet.GetRectLogique(), CRect(3, 3, 5, 5));
    EXPECT_EQ(objet.GetRect(), CRect(5, 5, 8, 8));

    // MoveTo converts back with truncation and keeps the logical size.
    objet.MoveTo({7, 10});
    // 7 * 2 / 3 = 4.67 and 10 * 2 / 3 = 6.67 are cut to 4 and 6, so the object can land short of
    // the point asked for: in view units it now stands at (6, 9), not (7, 10).
    EXPECT_EQ(objet.GetRectLogique(), CRect(4, 6, 6, 8));

    // The size is in logical units, unlike the point given to MoveTo: 10 x 4 is added to (4, 6)
    // unscaled, and the view rectangle then follows at 3/2.
    objet.SetSize({10, 4});
    EXPECT_EQ(objet.GetRectLogique(), CRect(4, 6, 14, 10));
    EXPECT_EQ(objet.GetRect(), CRect(6, 9, 21, 15));
}

// A pair with a zero in either half is refused whole. The numerator 2 of the first call and the
// denominator 3 of the second must not be kept, or the rectangle would scale by a half-applied
// fraction.
TEST(GfxObjet, ZeroZoomIsRefused)
{
    CGfxObjet objet;
    objet.SetRectLogique({0, 0, 10, 10});
    objet.SetZoom(2, 0);
    objet.SetZoom(0, 3);
    EXPECT_EQ(objet.GetNumerateur(), 1);
    EXPECT_EQ(objet.GetDenominateur(), 1);
    EXPECT_EQ(objet.GetRect(), CRect(0, 0, 10, 10));
}

TEST(GfxObjet, FollowersMoveByTheLogicalOffsetWhateverTheirZoom)
{
    CGfxObjet source;
    source.SetRectLogique({0, 0, 10, 10});
    source.SetZoom(2, 1);
    RecordingGfx suiveur;
    suiveur.SetRectLogique({20, 20, 30, 30});
    suiveur.SetZoom(1, 2);
    source.AddAbonne(&suiveur);

    source.Move({4, 6}, false); // view units at 2/1: (2, 3) logical
    // The follower stands at 1/2 and the source at 2/1, yet both shift by (2, 3) logical units.
    // Passing on the view offset (4, 6) would make linked objects drift apart when their zooms
    // differ.
    EXPECT_EQ(suiveur.GetRectLogique(), CRect(22, 23, 32, 33));

    // A move payload of the wrong size is ignored.
    CPoint offset(5, 5);
    // Four bytes are only part of a CPoint, so the receiver has to compare the size before it
    // reads the offset.
    uint32_t court = 0;
    std::memcpy(&court, &offset, sizeof court);
    suiveur.OnNotify(&source, GFX_NOTIFY_MOVE, &court, sizeof court);
    EXPECT_EQ(suiveur.GetRectLogique(), CRect(22, 23, 32, 33));

    // The zoom notification takes two bytes, and only two.
    const uint8_t zoom[2] = {3, 1};
    suiveur.OnNotify(&source, GFX_NOTIFY_ZOOM, zoom, 1);
    EXPECT_EQ(suiveur.GetNumerateur(), 1);
    suiveur.OnNotify(&source, GFX_NOTIFY_ZOOM, zoom, 2);
    // The numerator and denominator come in that order: 3/1 turns (22, 23, 32, 33) into (66, 69,
    // 96, 99).
    EXPECT_EQ(suiveur.GetRect(), CRect(66, 69, 96, 99));
    RemoveAbonne(&source, &suiveur);
}

TEST(GfxObjet, HiddenObjectAddsNothingButItsSubscribersStillAnswer)
{
    CGfxObjet source;
    source.SetRectLogique({0, 0, 10, 10});
    source.SetVisible(false);
    RecordingGfx suiveur;
    suiveur.SetRectLogique({50, 50, 60, 70});
    source.AddAbonne(&suiveur);

    CRect bornes;
    // The second argument decides whether subscribers are asked. With 1 the follower's rectangle
    // is the whole result, since the hidden source adds nothing; with 0 the result stays empty.
    source.GetBoundRect(bornes, 1);
    EXPECT_EQ(bornes, CRect(50, 50, 60, 70));
    bornes.SetRectEmpty();
    source.GetBoundRect(bornes, 0);
    EXPECT_TRUE(bornes.IsRectEmpty());

    CRgn region;
    // Combining needs a destination region that already exists, so an empty one is created first.
    region.CreateRectRgn(0, 0, 0, 0);
    source.CombineRegion(region, RGN_OR, 1);
    EXPECT_FALSE(region.PtInRegion(5, 5));
    EXPECT_TRUE(region.PtInRegion(55, 65));
    EXPECT_FALSE(region.PtInRegion(60, 65));
    // The first code comes from subscribing itself. A single bounds code follows although
    // GetBoundRect ran twice, because the call with 0 notifies nobody.
    EXPECT_EQ(suiveur.codes, (std::vector<uint32_t>{ABONNE_NOTIFY_ADD, GFX_NOTIFY_BOUNDS, GFX_NOTIFY_REGION}));

    // Collecting bounds with a list adds the visible follower to it.
    CBaseGestObjet liste(false);
    SGfxAbonneData data;
    CRect r;
    // The payload carries the addresses of the caller's rectangle and list as integers, so both
    // must stay alive until the notification returns.
    data.nValeur1 = reinterpret_cast<uintptr_t>(&r);
    data.nValeur2 = reinterpret_cast<uintptr_t>(&liste);
    suiveur.OnNotify(&source, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA);
    EXPECT_EQ(liste.GetHead(), &suiveur);
    liste.RemoveAll();
    RemoveAbonne(&source, &suiveur);
}

TEST(GfxObjet, HitTestsAndContainment)
{
    CGfxObjet objet;
    objet.SetRectLogique({10, 10, 20, 20});
    EXPECT_TRUE(objet.HitTest({10, 10}));
    EXPECT_FALSE(objet.HitTest({20, 15})); // right edge excluded
    EXPECT_FALSE(objet.HitTest({15, 20})); // bottom edge excluded
    // The corners are put in order first: 25..15 becomes 15..25, which overlaps 10..20. The next
    // query starts at x = 20, the excluded right edge, so merely touching is no intersection.
    EXPECT_TRUE(objet.IntersectsRect({25, 25, 15, 15})); // reversed rectangle
    EXPECT_FALSE(objet.IntersectsRect({20, 0, 30, 30}));

    struct Cas {
        CRect objet;
        CRect requete;
        bool attendu;
    };
    // Containment counts in both directions, but a partial overlap does not. Lines have a
    // rectangle of zero width or height, which a plain test for an empty intersection would
    // reject, hence the flat cases.
    const Cas cas[] = {
        {{0, 5, 20, 5}, {-1, 0, 30, 10}, true},   // flat line inside a covering rectangle
        {{0, 5, 20, 5}, {30, 10, -1, 0}, true},   // the same drawn bottom-right to top-left
        {{0, 5, 20, 5}, {1, 0, 30, 10}, false},   // the line sticks out on the left
        {{10, 10, 20, 20}, {12, 12, 15, 15}, true}, // the object contains the query
        {{10, 10, 20, 20}, {15, 15, 30, 30}, false},
        {{5, 0, 5, 20}, {0, -1, 10, 21}, true},   // vertical line of zero width
    };
    for (const Cas& c : cas) {
        CGfxObjet o;
        o.SetRectLogique(c.objet);
        EXPECT_EQ(o.IsInRect(c.requete), c.attendu)
            << FakeGestVue::Texte(c.objet) << " in " << FakeGestVue::Texte(c.requete);
    }
}

TEST(GfxObjet, LabelWithoutTextIdIsNull)
{
    CGfxObjet objet;
    // The label is a null pointer, not an empty string, so callers must test it before use;
    // GetTexte gives an empty string instead.
    EXPECT_EQ(objet.GetLibelle(), nullptr);
    EXPECT_TRUE(objet.GetTexte().empty());
}

TEST(GfxObjet, GeometryChangesRunInsideTheMaskBracketOfAViewManager)
{
    FakeGestVue vue;
    CGfxObjet objet;
    objet.SetRectLogique({0, 0, 10, 10});
    vue.AddObjet(&objet);
    objet.SetGest(&vue);
    ASSERT_EQ(objet.GetGestVue(), &vue);

    objet.SetSize({4, 4});
    objet.Move({1, 2}, true);
    objet.MoveTo({5, 5});
    // Each change gives a pair: the old rectangle is taken off the mask before the geometry
    // changes, and the new one is marked after. In another order, cells of the old place would
    // stay taken.
    EXPECT_EQ(vue.journal, (std::vector<std::string>{"retire 0,0,10,10", "marque 0,0,4,4", "retire 0,0,4,4",
                               "marque 1,2,5,6", "retire 1,2,5,6", "marque 5,5,9,9"}));

    // Showing and hiding invalidates the union of the old and new area.
    const uint32_t cache = 0;
    objet.OnNotify(nullptr, GFX_NOTIFY_VISIBLE, &cache, sizeof cache);
    EXPECT_FALSE(objet.IsVisible());
    ASSERT_EQ(vue.invalides.size(), 1u);
    EXPECT_EQ(vue.invalides[0], CRect(5, 5, 9, 9));

    // A plain manager has no mask: nothing is recorded.
    CBaseGestObjet autre(false);
    objet.SetGest(&autre);
    EXPECT_EQ(objet.GetGestVue(), nullptr);
    objet.SetSize({2, 2});
    EXPECT_EQ(vue.journal.size(), 6u);
    // The object is still in the view manager's list, so it is pointed back there before it is
    // destroyed; its destructor leaves the manager it currently knows.
    objet.SetGest(&vue);
}

TEST(GfxObjet, DestructionLeavesTheManagerAndSurvivesAGoneManager)
{
    auto vue = std::make_unique<FakeGestVue>();
    auto* objet = new CGfxObjet();
    vue->AddObjet(objet);
    objet->SetGest(vue.get());
    delete objet;
    EXPECT_EQ(vue->GetCount(), 0u);

    auto* orphelin = new CGfxObjet();
    vue->AddObjet(orphelin);
    orphelin->SetGest(vue.get());
    // The manager goes first and does not delete its object: it only clears the object's link to
    // it, so the later delete has no dangling manager to leave.
    vue.reset();
    EXPECT_EQ(orphelin->GetGestVue(), nullptr);
    delete orphelin;
}

TEST(GfxObjet, RedrawStateReachesSubscribersOnlyInAViewThatHasAView)
{
    FakeGestVue vue;
    CGfxObjet source;
    RecordingGfx suiveur;
    source.AddAbonne(&suiveur);
    // Of the four calls only the last meets all the conditions: here there is no manager yet, then
    // the first argument is 0, then the manager reports no view.
    source.RedrawEtat(1, 7);
    vue.AddObjet(&source);
    source.SetGest(&vue);
    source.RedrawEtat(0, 7);
    vue.hasVue = false;
    source.RedrawEtat(1, 7);
    vue.hasVue = true;
    source.RedrawEtat(1, 7);
    EXPECT_EQ(suiveur.codes, (std::vector<uint32_t>{ABONNE_NOTIFY_ADD, GFX_NOTIFY_ETAT}));
    EXPECT_EQ(source.GetFonteVue(), &vue.fonte);
    RemoveAbonne(&source, &suiveur);
    vue.RemoveAll();
}

TEST(GfxForme, StreamLayoutAndRoundTrip)
{
    auto forme = MakeForme({1, 2, 11, 22});
    forme->SetZoom(2, 1);
    forme->SetForme(GFX_FORME_ELLIPSE);
    forme->SetLargeurPen(3);
    forme->SetCreux(true);
    forme->SetCouleurPen(0x00112233);
    forme->SetCouleurFond(0x00445566);

    std::vector<uint8_t> bloc(128);
    CBaseBuffer out(true, MEDIUM_PRESSE_PAPIER);
    out.SetBuffer(bloc.data(), bloc.size());
    forme->Serialize(out);
    // 8 bytes of kind and id, 35 of common part (two rectangles of 16 bytes, then numerator,
    // denominator and visibility), and 12 for the shape (four single bytes and two colours of 4).
    ASSERT_EQ(out.GetOffset(), 8u + 35u + 12u);
    bloc.resize(out.GetOffset());

    // Reads four bytes, lowest first, at offsets that need not be aligned, such as 47.
    auto dword = [&](size_t at) {
        return uint32_t(bloc[at]) | uint32_t(bloc[at + 1]) << 8 | uint32_t(bloc[at + 2]) << 16
            | uint32_t(bloc[at + 3]) << 24;
    };
    EXPECT_EQ(dword(0), OBJ_GFX_FORME);
    EXPECT_EQ(dword(4), forme->GetId());
    // The view rectangle comes first, already scaled by 2, then the logical one.
    const uint32_t rects[8] = {2, 4, 22, 44, 1, 2, 11, 22};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(dword(8 + 4 * i), rects[i]) << i;
    }
    const std::vector<uint8_t> suite(bloc.begin() + 40, bloc.begin() + 47);
    // numerator, denominator, visible, shape, pen width, border, hollow
    EXPECT_EQ(suite, (std::vector<uint8_t>{2, 1, 1, 2, 3, 1, 1}));
    EXPECT_EQ(dword(47), 0x00112233u);
    EXPECT_EQ(dword(51), 0x00445566u);

    // Back through the object core's loader, by kind.
    RegisterGfxKindLoaders();
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bloc.data(), bloc.size());
    CBaseObjet* lu = nullptr;
    {
        CBaseLoadScope scope;
        lu = LoadObjet(in);
        scope.End(in);
    }
    // Takes ownership before the assertion below, which leaves the test on failure; copie is only
    // a typed view of the same object.
    std::unique_ptr<CBaseObjet> garde(lu);
    auto* copie = dynamic_cast<CGfxForme*>(lu);
    ASSERT_NE(copie, nullptr);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(copie->GetRect(), CRect(2, 4, 22, 44));
    EXPECT_EQ(copie->GetRectLogique(), CRect(1, 2, 11, 22));
    EXPECT_EQ(copie->GetNumerateur(), 2);
    EXPECT_EQ(copie->GetForme(), GFX_FORME_ELLIPSE);
    EXPECT_EQ(copie->GetLargeurPen(), 3);
    EXPECT_TRUE(copie->IsCreux());
    EXPECT_TRUE(copie->HasBordure());
    EXPECT_EQ(copie->GetCouleurPen(), 0x00112233u);
    EXPECT_EQ(copie->GetCouleurFond(), 0x00445566u);

    // Every shorter stream fails with an exception, never a crash.
    for (size_t n = 8; n < bloc.size(); ++n) {
        CBaseBuffer court(false, MEDIUM_PRESSE_PAPIER);
        court.SetBuffer(bloc.data() + 8, n - 8);
        CGfxForme cible;
        EXPECT_THROW(cible.Serialize(court), CBaseException) << n;
    }
}

TEST(GfxForme, StyleNotificationsNeedTheirExactPayload)
{
    struct Cas {
        uint32_t code;
        COLORREF pen;
        COLORREF fond;
        uint8_t largeur;
        bool bordure;
    };
    const SGfxStyle style{0x0000FF, 0x00FF00, 5, 0};
    // One payload serves all five codes, and each code applies only its own fields. The other
    // expected values are a new shape's defaults: black pen, white fill, width 1, border on.
    const Cas cas[] = {
        {GFX_NOTIFY_STYLE, 0x0000FF, 0x00FF00, 5, false},
        {GFX_NOTIFY_PEN_COLOR, 0x0000FF, 0xFFFFFF, 1, true},
        {GFX_NOTIFY_FILL_COLOR, 0x000000, 0x00FF00, 1, true},
        {GFX_NOTIFY_PEN_WIDTH, 0x000000, 0xFFFFFF, 5, true},
        {GFX_NOTIFY_BORDER, 0x000000, 0xFFFFFF, 1, false},
    };
    for (const Cas& c : cas) {
        CGfxForme forme;
        forme.OnNotify(nullptr, c.code, &style, sizeof style - 1); // wrong size: ignored
        EXPECT_EQ(forme.GetCouleurPen(), 0x000000u);
        EXPECT_EQ(forme.GetCouleurFond(), 0xFFFFFFu);
        forme.OnNotify(nullptr, c.code, &style, sizeof style);
        EXPECT_EQ(forme.GetCouleurPen(), c.pen) << c.code;
        EXPECT_EQ(forme.GetCouleurFond(), c.fond) << c.code;
        EXPECT_EQ(forme.GetLargeurPen(), c.largeur) << c.code;
        EXPECT_EQ(forme.HasBordure(), c.bordure) << c.code;
    }
}

TEST(GfxForme, DrawKeepsTheBorderInsideAndHonoursHollowAndBorder)
{
    const COLORREF rouge = RGB(255, 0, 0);
    const COLORREF bleu = RGB(0, 0, 255);
    const COLORREF blanc = RGB(255, 255, 255);
    struct Cas {
        bool creux;
        bool bordure;
        COLORREF bord;
        COLORREF centre;
    };
    const Cas cas[] = {
        {false, true, rouge, bleu},
        {true, true, rouge, blanc},
        {false, false, bleu, bleu},
    };
    for (const Cas& c : cas) {
        CMemoryDC dc(40, 40);
        auto forme = MakeForme({5, 5, 25, 25});
        forme->SetLargeurPen(2);
        forme->SetCouleurPen(rouge);
        forme->SetCouleurFond(bleu);
        forme->SetCreux(c.creux);
        forme->SetBordure(c.bordure);
        forme->Draw(dc);
        // A border 2 wide kept inside the rectangle covers x = 5 and 6. A pen centred on the edge
        // would spill onto pixel 4, which must stay white. Without a border the fill reaches pixel
        // 6.
        EXPECT_EQ(dc.GetPixel(6, 15), c.bord);
        EXPECT_EQ(dc.GetPixel(15, 15), c.centre);
        EXPECT_EQ(dc.GetPixel(4, 15), blanc);  // nothing outside the rectangle
        EXPECT_EQ(dc.GetPixel(26, 15), blanc);
    }
}

// Drawing changes the object's own logical rectangle, not just the pixels. A height of 0 or a
// width of 1 grows to 2 by moving the bottom or right edge, while the top left corner stays.
TEST(GfxForme, DrawGrowsAFlatShapeToTwoPixels)
{
    CMemoryDC dc(20, 20);
    auto forme = MakeForme({2, 5, 12, 5});
    forme->Draw(dc);
    EXPECT_EQ(forme->GetRectLogique(), CRect(2, 5, 12, 7));
    auto mince = MakeForme({2, 5, 3, 15});
    mince->Draw(dc);
    EXPECT_EQ(mince->GetRectLogique(), CRect(2, 5, 4, 15));

    // At a zoom the width stays what it was; only the height grows to 2 pixels.
    auto zoome = MakeForme({2, 5, 12, 5});
    zoome->SetZoom(2, 1);
    zoome->Draw(dc);
    // Two pixels are 1 logical unit at 2/1, so the bottom goes from 5 to 6; at 1/2 below they are
    // 4 units, so it goes to 9.
    EXPECT_EQ(zoome->GetRectLogique(), CRect(2, 5, 12, 6));
    EXPECT_EQ(zoome->GetRect(), CRect(4, 10, 24, 12));
    auto reduit = MakeForme({2, 5, 12, 5});
    reduit->SetZoom(1, 2);
    reduit->Draw(dc);
    EXPECT_EQ(reduit->GetRectLogique(), CRect(2, 5, 12, 9));
}

TEST(GfxObjet, MaskCodesThatLeavePlacementsFree)
{
    EXPECT_TRUE(IsCodeMasqueLibre(0));
    EXPECT_TRUE(IsCodeMasqueLibre(OBJ_GFX_FORME));
    EXPECT_FALSE(IsCodeMasqueLibre(OBJ_GFX_FONCTION));
    CGfxForme forme;
    // A shape marks the mask with a code that counts as free, so it does not block placing other
    // objects over it, while a function block's code does.
    EXPECT_EQ(forme.GetCodeMasque(), OBJ_GFX_FORME);
}
