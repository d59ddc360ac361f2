// The base view over a project document: zoom and fonts, the sheet's
// limits, painting, selection by click and rubber band, the arrow keys and
// the editing commands of the selection, offscreen.
#include "AppTestSupport.h"

#include "views/BaseView.h"
#include "views/DrawBar.h"

#include "core/BaseBuffer.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxRegister.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"
#include "graphics/IhmZone.h"
#include "platform/Notifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A view of a given kind, with the FBD view's zooms and page.
class VueEssai : public CIhmBaseView {
public:
    // The protected members are filled before OnInitialUpdate runs, as a real view's constructor
    // would do. The page measures 490 by 350, which is exactly the smallest area that
    // SetZoneDessin accepts at 1/1 in the limits test. The colour 49, 101, 156 is the 0x31659C
    // that the painting test reads outside the page, so change both together.
    explicit VueEssai(uint32_t kind = GFX_VUE_EDITION)
    {
        m_nKind = kind;
        m_zooms = {{0x0101, 32949}, {0x0201, 32946}, {0x0102, 32952}};
        m_grille.SetArea(CRect(80, 20, 570, 370));
        m_grille.SetZone(std::make_unique<CIhmZone>());
        m_couleurFond = RGB(49, 101, 156);
    }
};

// Turns a point of the sheet into a pixel of the rendered image by taking off the scroll, and
// masks the alpha so that results compare with plain 0xRRGGBB values. The point must already be
// multiplied by the zoom: the logical point 140, 80 is passed as 280, 160 at 2/1. There is no
// bounds check, so the point has to fall inside the image.
QRgb Pixel(const QImage& image, const CPoint& logique, const CPoint& scroll = {})
{
    return image.pixel(logique.x - scroll.x, logique.y - scroll.y) & 0xFFFFFF;
}

class BaseViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        RegisterGfxKindLoaders();
        doc.OnNewDocument();
        vue.SetDocument(&doc);
        vue.resize(700, 500);
        vue.OnInitialUpdate();
        vue.show();
    }
    // A filled square with a black frame at a logical rectangle.
    CGfxCarre* Carre(const CRect& r)
    {
        // The view receives the raw pointer and no test deletes it. What is returned is only
        // borrowed, so it must not be used once the object has been deleted from the view.
        auto* carre = new CGfxCarre;
        carre->SetRectLogique(r);
        carre->SetCouleurFond(RGB(0, 200, 0));
        vue.AddGfxObjet(carre);
        // Brings the new object to the view's current zoom, so that its displayed rectangle agrees
        // with the sheet; the rectangle passed in stays the logical one.
        carre->SetZoom(vue.GetNumerateur(), vue.GetDenominateur());
        return carre;
    }
    // Plays a left-button drag as press, one move and release. The scroll is read once, before the
    // press, so the end point would be off if the view scrolled during the drag. The modifiers go
    // with the press and the release, not with the move.
    void Glisser(const CPoint& de, const CPoint& a, Qt::KeyboardModifiers touches = {})
    {
        const CPoint s = vue.GetScrollPos();
        QWidget* viewport = vue.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, touches, QPoint(de.x - s.x, de.y - s.y));
        QTest::mouseMove(viewport, QPoint(a.x - s.x, a.y - s.y));
        QTest::mouseRelease(viewport, Qt::LeftButton, touches, QPoint(a.x - s.x, a.y - s.y));
    }
    // A click is a drag of no length, so it goes through the same press, move and release as a
    // rubber band.
    void Cliquer(const CPoint& p, Qt::KeyboardModifiers touches = {}) { Glisser(p, p, touches); }

    // The application exists before the views.
    struct Application {
        // SetUp runs only after all the members are built, which is too late for a widget held by
        // value. Members are built in the order of declaration, so this one has to stay above the
        // view.
        Application() { EnsureApp(); }
    } application;
    platform::RecordingNotifier notifier;
    // Declared after the notifier it refers to, so it is destroyed first and never points to a
    // dead one.
    platform::ScopedNotifier guard{notifier};
    // Declared before the view, so the document is still alive while the view that refers to it is
    // destroyed.
    CIhmProjetDoc doc{FCT_LANGAGE_FBD};
    VueEssai vue;
};

} // namespace

TEST(BaseViewZoom, FontsFollowTheZoomWithTheirOwnSizesAtHalfQuarterAndTwoThirds)
{
    // The reduced zooms don't scale the fonts by the plain ratio: the normal font is 60 at 1/2, 30
    // at 1/4 and 70 at 2/3. The small and LCD fonts follow those percentages, rounded down: 85 *
    // 60 / 100 = 51 and 85 * 70 / 100 = 59. At 3/2 the ratio itself holds, 85 giving 127, but the
    // glyph size has its own value, 25, where the ratio would give 22.
    const struct {
        uint8_t num, den;
        int petite, normale, lcd, glyf;
    } cas[] = {
        {1, 1, 85, 100, 140, 15},
        {1, 2, 51, 60, 84, 10},
        {1, 4, 25, 30, 42, 5},
        {2, 3, 59, 70, 98, 11},
        {3, 2, 127, 150, 210, 25},
    };
    for (const auto& c : cas) {
        const CIhmBaseView::STaillesFontes t = CIhmBaseView::TaillesFontes(c.num, c.den);
        EXPECT_EQ(t.petite, c.petite) << int(c.num) << "/" << int(c.den);
        EXPECT_EQ(t.normale, c.normale) << int(c.num) << "/" << int(c.den);
        EXPECT_EQ(t.lcd, c.lcd) << int(c.num) << "/" << int(c.den);
        EXPECT_EQ(t.glyf, c.glyf) << int(c.num) << "/" << int(c.den);
    }
}

TEST(BaseViewZoom, TheDrawingAreaKeepsWithinItsLimitsAtTheZoom)
{
    EnsureApp();
    VueEssai vue;
    vue.OnInitialUpdate();
    // At 1/1 the width runs from 490 to 21000 and the height starts at 350; each limit is tried on
    // the value itself and one unit beyond. The limits scale with the zoom: at 1/2 the widest is
    // 10500 and the smallest 245 by 175, so a height of 174 is refused.
    const struct {
        uint8_t num, den;
        CRect rect;
        bool accepte;
    } cas[] = {
        {1, 1, {0, 0, 21000, 400}, true},
        {1, 1, {0, 0, 21001, 400}, false},
        {1, 1, {0, 0, 490, 350}, true},
        {1, 1, {0, 0, 489, 350}, false},
        {1, 1, {0, 0, 490, 349}, false},
        {1, 2, {0, 0, 10500, 175}, true},
        {1, 2, {0, 0, 10501, 175}, false},
        {1, 2, {0, 0, 245, 174}, false},
    };
    for (const auto& c : cas) {
        vue.SetZoom(c.num, c.den);
        // Sets an area known to be accepted at both zooms and different from every case. Without
        // it a refused case could not be told from one that was stored, since the check below
        // compares the current area with the case.
        vue.SetZoneDessin(CRect(0, 0, 1000, 1000));
        EXPECT_EQ(vue.SetZoneDessin(c.rect), c.accepte) << c.rect.right << "x" << c.rect.bottom;
        // A refused area leaves the one before.
        EXPECT_EQ(vue.GetGrilleFeuille().GetRect() == c.rect, c.accepte);
    }
    vue.SetZoom(1, 1);
    ASSERT_TRUE(vue.SetZoneDessin(CRect(0, 0, 2100, 1500)));
    // The scrolled size is the area plus a margin, 100 in width and 50 in height: 2100 + 100 and
    // 1500 + 50.
    EXPECT_EQ(vue.GetTailleDefilement(), CSize(2200, 1550));
}

TEST(BaseViewZoom, NothingIsPaintedBeforeAZoomOrAnArea)
{
    EnsureApp();
    VueEssai vue;
    vue.resize(300, 200);
    // Rendered before OnInitialUpdate, so there is neither zoom nor area yet and the image stays
    // white even where the view's colour will later appear.
    const QImage blanc = vue.RendreImage();
    EXPECT_EQ(Pixel(blanc, {10, 10}), 0xFFFFFFu);
    vue.OnInitialUpdate();
    // Outside the page, the view's colour; the page's frame in black.
    const QImage image = vue.RendreImage();
    EXPECT_EQ(Pixel(image, {10, 10}), 0x31659Cu);
    // x = 80 is the left edge of the page set in VueEssai, hence the frame; 200, 100 lies well
    // inside it and 10, 10 outside.
    EXPECT_EQ(Pixel(image, {80, 100}), 0x000000u);
    EXPECT_EQ(Pixel(image, {200, 100}), 0xFFFFFFu);
}

TEST(BaseViewZoom, SnappingToTwelveAndTheAcceleratingArrowSteps)
{
    EXPECT_EQ(CIhmBaseView::SnapPoint12({18, 19}), CPoint(12, 24));
    EXPECT_EQ(CIhmBaseView::SnapPoint12({-5, 6}), CPoint(0, 0));
    // The step grows by 2 when the count reaches 2, 3, 5, 8 and 13, so the runs of equal steps get
    // longer: 6 twice, 8 three times, 10 five times.
    const int pas[] = {2, 4, 6, 6, 8, 8, 8, 10, 10, 10, 10, 10, 12};
    for (int compteur = 1; compteur <= 13; ++compteur)
        EXPECT_EQ(CIhmBaseView::PasFleche(compteur, 1, 1), pas[compteur - 1]) << compteur;
    // The step is in logical units, so at 1/2 the first one doubles to 4 and still covers 2 pixels
    // on the screen.
    EXPECT_EQ(CIhmBaseView::PasFleche(1, 1, 2), 4);
    // Auto-scroll: nothing for the first four moves out of the quiet zone,
    // then one more pixel every five moves.
    int compteur = 1;
    // The loop never changes the counter itself: PasDefilement advances it on each call. Calls one
    // to four give 0, five to nine give 1, and the tenth gives 2.
    const int defilement[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2};
    for (int attendu : defilement)
        EXPECT_EQ(CIhmBaseView::PasDefilement(compteur), attendu);
}

TEST_F(BaseViewTest, ObjectsAreDrawnAtTheirZoomedPlaceOverTheSheet)
{
    Carre(CRect(120, 60, 160, 100));
    QImage image = vue.RendreImage();
    // 0x00C800 is the fill RGB(0, 200, 0) at the centre of the square; x = 120 in the next check
    // is its left edge, where the black frame is drawn.
    EXPECT_EQ(Pixel(image, {140, 80}), 0x00C800u);
    EXPECT_EQ(Pixel(image, {120, 80}), 0x000000u);
    EXPECT_EQ(Pixel(image, {250, 200}), 0xFFFFFFu);

    vue.SetZoom(2, 1);
    // At 2/1 the sheet is larger than the 700 by 500 view, so the scroll may no longer be zero and
    // has to be taken off every point read below.
    const CPoint scroll = vue.GetScrollPos();
    image = vue.RendreImage();
    // The square's logical centre 140, 80 is displayed at 280, 160 and its left edge 120 at 240.
    // The page is doubled in the same way, 80 to 160 and 570 to 1140.
    EXPECT_EQ(Pixel(image, {280, 160}, scroll), 0x00C800u);
    EXPECT_EQ(Pixel(image, {240, 160}, scroll), 0x000000u);
    EXPECT_EQ(vue.GetGrilleFeuille().GetRect(), CRect(160, 40, 1140, 740));
}

TEST_F(BaseViewTest, ARubberBandSelectsTheObjectsInsideAndShiftClickDropsOne)
{
    CGfxCarre* a = Carre(CRect(120, 60, 160, 100));
    Carre(CRect(200, 60, 240, 100));
    Carre(CRect(400, 250, 440, 290));
    // The band encloses the squares at 120 and 200 whole; the third, starting at 400, 250, lies
    // outside it.
    Glisser({100, 40}, {300, 150});
    EXPECT_EQ(vue.GetSelection().GetCount(), 2);
    EXPECT_EQ(vue.ObjetsSelectionnes().size(), 2u);

    // The first square is already selected here, so Shift with a click takes it out and leaves the
    // other selected. A plain click is what replaces or clears the selection.
    Cliquer({140, 80}, Qt::ShiftModifier);
    const std::vector<CGfxObjet*> restent = vue.ObjetsSelectionnes();
    ASSERT_EQ(restent.size(), 1u);
    EXPECT_NE(restent.front(), a);

    // A click on the empty sheet clears the selection.
    Cliquer({300, 300});
    EXPECT_EQ(vue.GetSelection().GetCount(), 0);
}

TEST_F(BaseViewTest, OutsideEditionAClickChangesNothing)
{
    Carre(CRect(120, 60, 160, 100));
    doc.SetMode(FCT_MODE_SIMULATION);
    // In edition this band would enclose the square and select it, so the empty selection comes
    // from the mode alone.
    Glisser({100, 40}, {300, 150});
    EXPECT_EQ(vue.GetSelection().GetCount(), 0);
    doc.SetMode(FCT_MODE_EDITION);
}

TEST_F(BaseViewTest, ArrowKeysMoveTheSelectionFasterAsTheKeyRepeats)
{
    CGfxCarre* carre = Carre(CRect(120, 60, 160, 100));
    Cliquer({140, 80});
    ASSERT_EQ(vue.GetSelection().GetCount(), 1);
    vue.setFocus();
    QTest::keyPress(&vue, Qt::Key_Right);
    QTest::keyPress(&vue, Qt::Key_Right, Qt::NoModifier);
    QTest::keyPress(&vue, Qt::Key_Right);
    // Three presses without a release count as one held key, so the steps of PasFleche add up: 2,
    // then 4, then 6, which puts the left edge at 132.
    EXPECT_EQ(carre->GetRectLogique().left, 120 + 2 + 4 + 6);
    // The release starts the count again: the Down press that follows moves by 2, from 60 to 62,
    // and not by the fourth step of 6.
    QTest::keyRelease(&vue, Qt::Key_Right);
    QTest::keyPress(&vue, Qt::Key_Down);
    EXPECT_EQ(carre->GetRectLogique().top, 62);
    // Each step is one undoable move.
    EXPECT_EQ(doc.GetNbUndo(), 4);
    // The sheet's edge stops it.
    for (int i = 0; i < 60; ++i)
        QTest::keyPress(&vue, Qt::Key_Left);
    // The square is 52 away from the page's left edge at 80, and sixty presses of at least 2 ask
    // for 120 or more, so only the limit can keep it on the page.
    EXPECT_GE(carre->GetRectLogique().left, 80);
}

TEST_F(BaseViewTest, ADropOfTheViewsOwnSelectionMovesIt)
{
    CGfxCarre* carre = Carre(CRect(120, 60, 160, 100));
    vue.SelectObjet(carre);
    QMimeData data;
    // The record is written by the same view that receives the drop, which is how the drop below
    // can be a move of its own selection and not an insertion.
    data.setData(kMimeObjetsQuarn, vue.EcrireRecord(CIhmBaseView::kTransfertDrag, true));
    // The outline (the frame, 6 around the square) lands on a grid point.
    ASSERT_TRUE(vue.DoDrop(data, CPoint(216, 108), false));
    EXPECT_EQ(vue.GetGestVue().GetCount(), 1);
    // 216, 108 is already a multiple of 12 both ways, so the outline lands there unchanged and the
    // square itself 6 further in: 216 + 6 and 108 + 6. The count of 1 above shows that the object
    // was moved, not added again.
    EXPECT_EQ(carre->GetRectLogique().TopLeft(), CPoint(222, 114));
    EXPECT_EQ(doc.GetUndoLibelleId(), 39007u);
    // With the copy key the same drop copies.
    ASSERT_TRUE(vue.DoDrop(data, CPoint(300, 240), true));
    EXPECT_EQ(vue.GetGestVue().GetCount(), 2);
}

TEST_F(BaseViewTest, DistributionNeedsThreeObjectsAndSpacesTheInnerOnesEvenly)
{
    CGfxCarre* a = Carre(CRect(100, 100, 120, 120));
    CGfxCarre* b = Carre(CRect(130, 100, 150, 120));
    CGfxCarre* c = Carre(CRect(300, 100, 320, 120));
    vue.SelectObjet(a);
    vue.SelectObjet(c);
    // With two objects selected there is no inner one to place, so the command does nothing and
    // adds no undo step.
    vue.Repartir(32805);
    EXPECT_EQ(doc.GetNbUndo(), 0);
    vue.SelectObjet(b);
    vue.Repartir(32805);
    // The outer squares stay and the free space is shared: 300 - 120 leaves 180, less the 20 of
    // the inner square is 160, so 80 on each side and a left edge at 120 + 80 = 200. The inner
    // square was selected last, so the order along the axis counts and not the order of selection.
    EXPECT_EQ(b->GetRectLogique().left, 200);
    EXPECT_EQ(a->GetRectLogique().left, 100);
    EXPECT_EQ(c->GetRectLogique().left, 300);
    EXPECT_EQ(doc.GetUndoLibelleId(), 39008u);
}

TEST_F(BaseViewTest, AlignmentAndDeletionAreUndoableSteps)
{
    CGfxCarre* a = Carre(CRect(100, 100, 120, 120));
    CGfxCarre* b = Carre(CRect(200, 140, 220, 160));
    vue.SelectObjet(a);
    vue.SelectObjet(b);
    vue.Aligner(32801);
    // The second square rises from 140 to the top of the first. The first is both the one selected
    // earlier and the higher one, so this check doesn't tell which of the two sets the line.
    EXPECT_EQ(b->GetRectLogique().top, 100);
    EXPECT_EQ(doc.GetUndoLibelleId(), 39007u);
    SCmdUI ui;
    // With an SCmdUI the call only asks for the command's state; with a null pointer, as below, it
    // carries the command out.
    ASSERT_TRUE(vue.OnCmdMsg(57632, &ui));
    EXPECT_TRUE(ui.enabled);
    vue.OnCmdMsg(57632, nullptr);
    EXPECT_EQ(vue.GetGestVue().GetCount(), 0);
    EXPECT_EQ(doc.GetUndoLibelleId(), 39006u);
    // Starts from a fresh state, so the enabled flag of the earlier query cannot carry over. The
    // deletion emptied the selection, which disables the command.
    ui = SCmdUI();
    vue.OnCmdMsg(57632, &ui);
    EXPECT_FALSE(ui.enabled);
}

TEST(IhmGrille, EdgeBandsSidesAndItsRecord)
{
    CIhmGrille grille;
    grille.SetZone(std::make_unique<CIhmZone>());
    grille.SetArea(CRect(80, 20, 570, 370));
    // The area ends at 570, 370. A point 5 inside an edge is in its band, and near both edges it
    // is the corner; y = 380, 10 below the bottom, is already out.
    const struct {
        CPoint p;
        uint32_t bord;
    } cas[] = {
        {{300, 365}, CIhmGrille::kBordBas},
        {{300, 380}, CIhmGrille::kBordAucun}, // the bands are open
        {{565, 200}, CIhmGrille::kBordDroit},
        {{565, 365}, CIhmGrille::kBordCoin},
        {{300, 200}, CIhmGrille::kBordAucun},
    };
    for (const auto& c : cas)
        EXPECT_EQ(grille.HitBord(c.p), c.bord) << c.p.x << "," << c.p.y;
    // The middle of the area goes to the right side.
    CPoint position(305, 100);
    // The right edge of the 20-wide object, 305 + 20, falls exactly on the middle of the area, (80
    // + 570) / 2 = 325. It goes right, to 570 - 20 = 550, so that its own right edge lies on the
    // area's.
    grille.SnapToSide(position, CSize(20, 10));
    EXPECT_EQ(position.x, 550);

    grille.ToggleAffichage();
    grille.SetZoom(3, 2);
    // The buffers work directly on these bytes through a raw pointer, so the array has to outlive
    // them and must not be resized while they are in use.
    QByteArray octets(200, '\0');
    CBaseBuffer ecriture(true, MEDIUM_FICHIER);
    ecriture.SetBuffer(octets.data(), 200);
    grille.Serialize(ecriture);
    // After the kind, the id and the dots: the horizontal step at the zoom,
    // then the vertical step at 1/1.
    const auto mot = [&](int i) { return uint8_t(octets[i]) | uint8_t(octets[i + 1]) << 8; };
    EXPECT_EQ(octets[8], 1);
    EXPECT_EQ(mot(9), 18);
    EXPECT_EQ(mot(11), 12);
    const auto relire = [&] {
        auto lue = std::make_unique<CIhmGrille>();
        lue->SetZone(std::make_unique<CIhmZone>());
        CBaseBuffer lecture(false, MEDIUM_FICHIER);
        lecture.SetBuffer(octets.data(), 200);
        lue->Serialize(lecture);
        // Reading must consume exactly as many bytes as writing produced, or whatever follows the
        // grid in a file would be read from the wrong place.
        EXPECT_EQ(lecture.GetOffset(), ecriture.GetOffset());
        return lue;
    };
    auto lue = relire();
    // The area comes back at the zoom of 3/2, 80 to 120 and 570 to 855, while the base area keeps
    // its 1/1 values. The horizontal step is likewise 12 * 3 / 2 = 18.
    EXPECT_EQ(lue->GetRect(), CRect(120, 30, 855, 555));
    EXPECT_EQ(lue->GetBaseArea(), CRect(80, 20, 570, 370));
    EXPECT_TRUE(lue->IsAffichage());
    EXPECT_EQ(lue->GetPas(), 18);
    EXPECT_EQ(lue->GetPasY(), 12);
    // Files written with the 1/1 step in both fields read the same.
    octets[9] = 12;
    EXPECT_EQ(relire()->GetPas(), 18);
}

TEST_F(BaseViewTest, ADoubleClickEditsATextInPlaceAsOneUndoStep)
{
    auto* texte = new CGfxTexte;
    texte->SetRectLogique(CRect(150, 100, 300, 140));
    texte->SetTexte("Pompe");
    vue.AddGfxObjet(texte);
    // The point goes to the viewport as it is, without the scroll correction of Glisser, so it
    // hits the text only while the view isn't scrolled.
    QTest::mouseDClick(vue.viewport(), Qt::LeftButton, {}, QPoint(200, 120));
    CIhmCtrlColorEdit* edit = vue.GetEditTexte();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Pompe");
    // The whole text is selected on opening, which is why the insertion below replaces it and
    // doesn't add to it.
    EXPECT_EQ(edit->selectedText(), "Pompe");
    edit->insert(QString::fromUtf8("Vanne \xC3\xA9t\xC3\xA9"));
    vue.CloseEditTexte();
    EXPECT_EQ(vue.GetEditTexte(), nullptr);
    // The edit works in Unicode and the object keeps one byte per character: the UTF-8 pair C3 A9
    // typed above is stored as the single byte E9.
    EXPECT_EQ(texte->GetTexteNote(), "Vanne \xE9t\xE9");
    EXPECT_EQ(doc.GetUndoLibelleId(), 39022u);

    // Closed unchanged, the edit leaves no undo step.
    const int pas = doc.GetNbUndo();
    // Opens the edit through the object itself this time, with no mouse, and closes it without
    // touching the text.
    ASSERT_TRUE(texte->BeginEdit(0, nullptr));
    vue.CloseEditTexte();
    EXPECT_EQ(doc.GetNbUndo(), pas);
    EXPECT_EQ(texte->GetTexteNote(), "Vanne \xE9t\xE9");
}

TEST(DrawBar, TheColourStripsShowOnceAskedInTheShadowWithoutAView)
{
    EnsureApp();
    CIhmDrawBar barre("Barre de dessin");
    QAction trait("Couleur des traits");
    trait.setData(32797u);
    barre.AjouterOutil(&trait, 6);
    barre.show();
    QWidget* bouton = barre.widgetForAction(&trait);
    ASSERT_NE(bouton, nullptr);
    const QRect bande = CIhmDrawBar::RectBande(bouton->rect());
    ASSERT_GT(bande.width(), 0);
    // QRect::bottom() is the last row inside the rectangle, so height - 3 leaves two rows of the
    // button free below the strip.
    EXPECT_EQ(bande.bottom(), bouton->height() - 3);
    const QColor ombre = barre.palette().color(QPalette::Dark);
    // The pixel is compared before and after SetAfficheCouleurs at the same place, so the dark
    // colour can only come from the strip and not from the button's own drawing.
    EXPECT_NE(bouton->grab().toImage().pixel(bande.center()), ombre.rgb());
    barre.SetAfficheCouleurs();
    EXPECT_EQ(bouton->grab().toImage().pixel(bande.center()), ombre.rgb());
}

TEST_F(BaseViewTest, TheGridItemsSetAndCheckTheSpacingsTwelveToFortyEight)
{
    const struct {
        uint32_t commande;
        int pas;
    } cas[] = {{32782, 12}, {32783, 24}, {32784, 36}, {32785, 48}};
    for (const auto& c : cas) {
        vue.OnCmdMsg(c.commande, nullptr);
        // GetPas gives the step at the current zoom, so these figures hold only while the view is
        // at 1/1.
        EXPECT_EQ(vue.GetGrilleFeuille().GetPas(), c.pas);
        // All four items are queried after each change, which proves that exactly one is checked
        // and that the former one has lost its mark.
        for (const auto& autre : cas) {
            SCmdUI ui;
            ASSERT_TRUE(vue.OnCmdMsg(autre.commande, &ui));
            EXPECT_EQ(ui.checked, autre.commande == c.commande);
        }
    }
}

// A record whose object lies out of reach of any sheet (a left edge near
// the end of the int range) is refused whole, dropped or pasted: nothing of
// it joins the view, and the user is told the record is damaged.
TEST_F(BaseViewTest, ARecordWithAnObjectOutOfReachIsRefusedWhole)
{
    CGfxCarre* carre = Carre(CRect(120, 60, 160, 100));
    Carre(CRect(200, 60, 240, 100));
    vue.SelectObjet(carre);
    const auto abime = [this](uint8_t code) {
        QByteArray record = vue.EcrireRecord(code, true);
        // The square's rectangles (displayed and logical: at 1/1 the same)
        // get a left edge near the end of the range.
        const int32_t avant[4] = {120, 60, 160, 100};
        // The pattern is the in-memory image of the four 32-bit coordinates, so it matches only if
        // the record stores them in the same order and byte order.
        const QByteArray motif(reinterpret_cast<const char*>(avant), sizeof avant);
        // This is 99 above the lowest int. Only the left edge is replaced, so the width, 160 +
        // 2147483549, no longer fits in 32 bits.
        const int32_t loin = -2147483549;
        int remplaces = 0;
        for (qsizetype i = record.indexOf(motif); i >= 0; i = record.indexOf(motif, i + 1), ++remplaces)
            record.replace(i, sizeof loin, reinterpret_cast<const char*>(&loin), sizeof loin);
        // If the layout of the record changed, the pattern would not be found and an intact record
        // would be tested; this check makes that visible.
        EXPECT_GE(remplaces, 1);
        return record;
    };
    QMimeData glisse;
    glisse.setData(kMimeObjetsQuarn, abime(CIhmBaseView::kTransfertDrag));
    EXPECT_FALSE(vue.DoDrop(glisse, CPoint(300, 240), true));
    // The two squares made at the start and nothing more; the second object shows that a refusal
    // leaves the rest of the view alone.
    EXPECT_EQ(vue.GetGestVue().GetCount(), 2);
    EXPECT_EQ(carre->GetRectLogique(), CRect(120, 60, 160, 100));
    ASSERT_EQ(notifier.calls.size(), 1u);

    // The clipboard takes ownership of the data, so it is allocated here and not deleted, unlike
    // the drop's data, which lives on the stack.
    auto* colle = new QMimeData;
    colle->setData(kMimeObjetsQuarn, abime(CIhmBaseView::kTransfertCopie));
    QGuiApplication::clipboard()->setMimeData(colle);
    vue.OnPaste();
    EXPECT_EQ(vue.GetGestVue().GetCount(), 2);
    // The calls are never cleared in between, so this is the drop's message plus one for the
    // paste.
    EXPECT_EQ(notifier.calls.size(), 2u);
}
