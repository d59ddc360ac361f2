// Skinned buttons: the shape cut out of the normal picture, the face of each
// state, caption faces composed from their pieces, and the mouse.
#include "AppTestSupport.h"
#include "bars/Q2Button.h"

#include "graphics/GfxBitmapFns.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum : uint32_t { kNormal = 900, kRouge = 901, kSurvol = 902, kEnfonce = 903, kAlternate = 904 };

QImage Uni(int w, int h, QRgb couleur)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(couleur);
    return image;
}

// The mouse moved over a point of the button, no button held.
void Survoler(QWidget& bouton, const QPoint& point, Qt::MouseButtons tenus = Qt::NoButton)
{
    QMouseEvent survol(QEvent::MouseMove, QPointF(point), QPointF(point), Qt::NoButton, tenus, {});
    QCoreApplication::sendEvent(&bouton, &survol);
}

// A 40 x 20 face whose four corner pixels are pure red, and the pieces of
// the caption buttons.
class Q2ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        fenetre = std::make_unique<QWidget>();
        SetBitmapResourceProvider([](uint32_t id) -> QImage {
            switch (id) {
            case kNormal: {
                QImage image = Uni(40, 20, qRgb(200, 200, 200));
                for (const QPoint& p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19)})
                    image.setPixel(p, CIhmQ2Button::kRougePur);
                return image;
            }
            case kRouge: return Uni(10, 10, CIhmQ2Button::kRougePur);
            case kSurvol: return Uni(40, 20, qRgb(0, 200, 0));
            case kEnfonce: return Uni(40, 20, qRgb(0, 0, 200));
            case kAlternate: return Uni(40, 20, qRgb(90, 90, 90));
            case CIhmQ2Button::IDB_TEXTE_GAUCHE:
            case CIhmQ2Button::IDB_TEXTE_DROITE: return Uni(6, 22, qRgb(160, 190, 220));
            case CIhmQ2Button::IDB_TEXTE_MILIEU: return Uni(4, 22, qRgb(160, 190, 220));
            default: return {};
            }
        });
        fenetre->resize(300, 100);
    }
    void TearDown() override { SetBitmapResourceProvider(nullptr); }

    std::unique_ptr<QWidget> fenetre;
};

TEST_F(Q2ButtonTest, TheShapeLeavesOutTheTransparentPixelsAndEachStateHasItsFace)
{
    auto& bouton = *new CIhmQ2Button;
    ASSERT_TRUE(bouton.Create(fenetre.get(), 5, 7, CIhmQ2Button::kRougePur, 32961, kNormal, kEnfonce, kSurvol, 0));
    EXPECT_EQ(bouton.geometry(), QRect(5, 7, 40, 20));
    EXPECT_FALSE(bouton.GetForme().contains(QPoint(0, 0)));
    EXPECT_FALSE(bouton.GetForme().contains(QPoint(39, 19)));
    EXPECT_TRUE(bouton.GetForme().contains(QPoint(1, 0)));
    EXPECT_TRUE(bouton.GetForme().contains(QPoint(20, 10)));

    EXPECT_EQ(bouton.GetFaceCourante(), CIhmQ2Button::kNormal);
    Survoler(bouton, QPoint(20, 10));
    EXPECT_TRUE(bouton.IsSurvol());
    EXPECT_EQ(bouton.GetFaceCourante(), CIhmQ2Button::kSurvol);
    bouton.setCheckable(true);
    bouton.setChecked(true);
    EXPECT_EQ(bouton.GetFaceCourante(), CIhmQ2Button::kEnfonce);
    bouton.setChecked(false);
    // Disabling drops the hover; the missing disabled picture is the normal one.
    bouton.setEnabled(false);
    EXPECT_FALSE(bouton.IsSurvol());
    EXPECT_EQ(bouton.GetFaceCourante(), CIhmQ2Button::kInactif);
    EXPECT_EQ(bouton.GetFace(CIhmQ2Button::kInactif), bouton.GetFace(CIhmQ2Button::kNormal));
    bouton.setEnabled(true);
    bouton.SetAlternateBitmap(kAlternate);
    bouton.SetAlternate(true);
    EXPECT_EQ(bouton.grab().toImage().pixel(20, 10) & 0xFFFFFF, qRgb(90, 90, 90) & 0xFFFFFF);

    // Without a normal picture or a parent there is no button.
    auto& autre = *new CIhmQ2Button(fenetre.get());
    EXPECT_FALSE(autre.Create(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 1, 0, kEnfonce, 0, 0));
    EXPECT_FALSE(autre.Create(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 1, 77, 0, 0, 0));
    EXPECT_FALSE(autre.Create(nullptr, 0, 0, CIhmQ2Button::kRougePur, 1, kNormal, 0, 0, 0));
}

TEST_F(Q2ButtonTest, AButtonWithoutPressedHoverOrDisabledPicturesShowsItsNormalFaceInEveryState)
{
    auto& bouton = *new CIhmQ2Button;
    ASSERT_TRUE(bouton.Create(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 1, kNormal, 0, 0, 0));
    for (int face = 1; face < CIhmQ2Button::kNbFaces; ++face)
        EXPECT_EQ(bouton.GetFace(CIhmQ2Button::EFace(face)).cacheKey(),
            bouton.GetFace(CIhmQ2Button::kNormal).cacheKey());
}

TEST_F(Q2ButtonTest, ATransparentPictureGivesAButtonThatIsNeverHoveredNorPressed)
{
    auto& bouton = *new CIhmQ2Button;
    ASSERT_TRUE(bouton.Create(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 1, kRouge, 0, 0, 0));
    EXPECT_TRUE(bouton.GetForme().isEmpty());
    QSignalSpy clics(&bouton, &QAbstractButton::clicked);
    Survoler(bouton, QPoint(5, 5));
    EXPECT_FALSE(bouton.IsSurvol());
    QTest::mouseClick(&bouton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics.count(), 0);
}

TEST_F(Q2ButtonTest, LeavingTheShapeWithTheButtonHeldReleasesWithoutAClick)
{
    auto& bouton = *new CIhmQ2Button;
    ASSERT_TRUE(bouton.Create(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 1, kNormal, kEnfonce, kSurvol, 0));
    QSignalSpy clics(&bouton, &QAbstractButton::clicked);
    QTest::mousePress(&bouton, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(bouton.isDown());
    EXPECT_EQ(bouton.GetFaceCourante(), CIhmQ2Button::kEnfonce);
    Survoler(bouton, QPoint(80, 10), Qt::LeftButton);
    EXPECT_FALSE(bouton.isDown());
    QTest::mouseRelease(&bouton, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(clics.count(), 0);
    QTest::mouseClick(&bouton, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clics.count(), 1);
}

TEST_F(Q2ButtonTest, CaptionButtonsAreComposedFromTheirPiecesAndRebuiltOnlyForANewCaption)
{
    auto& bouton = *new CIhmQ2Button;
    ASSERT_TRUE(bouton.CreateText(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 32976, QString(),
        CIhmQ2Button::kBleuNuit));
    // An empty caption: the two ends and one middle tile.
    EXPECT_EQ(bouton.size(), QSize(6 + 4 + 6, 22));
    const int constructions = bouton.GetConstructions();
    bouton.SetCaption(QStringLiteral("Simulation"));
    EXPECT_EQ(bouton.GetConstructions(), constructions + 1);
    EXPECT_GT(bouton.width(), 40);
    const QImage face = bouton.GetFace(CIhmQ2Button::kNormal);
    bool texte = false;
    for (int x = 6; x < face.width() - 6 && !texte; ++x)
        for (int y = 0; y < face.height() && !texte; ++y)
            texte = face.pixel(x, y) == (CIhmQ2Button::kBleuNuit | 0xFF000000);
    EXPECT_TRUE(texte);
    bouton.SetCaption(QStringLiteral("Simulation"));
    EXPECT_EQ(bouton.GetConstructions(), constructions + 1);

    // Without its pieces there is no caption button.
    SetBitmapResourceProvider([](uint32_t) { return QImage(); });
    auto& sansPieces = *new CIhmQ2Button(fenetre.get());
    EXPECT_FALSE(sansPieces.CreateText(fenetre.get(), 0, 0, CIhmQ2Button::kRougePur, 1, "X", CIhmQ2Button::kBleuNuit));
}

} // namespace

#include "bars/Q2ToolBar.h"

namespace {

TEST_F(Q2ButtonTest, BarSlotsTakeTheirWidthsAStretchingGapTakesTheRestAndHiddenItemsNoRoom)
{
    std::vector<SQ2ItemBarre> items(4);
    items[0] = {nullptr, kNormal, 0, 0, 0, 11, 0, 0, 1};
    items[1].largeur = 15;
    items[2].largeur = kQ2Etire | 20;
    items[3] = {nullptr, kNormal, 0, 0, 0, 12, 0, 0, 1};
    CIhmQ2ToolBar barre("barre", items, nullptr, fenetre.get());
    ASSERT_TRUE(barre.CreateBar());
    // The bar is as tall as its tallest item plus 7.
    EXPECT_EQ(barre.GetHauteur(), 20 + 7);
    barre.resize(300, barre.GetHauteur());
    // Shown: a bar runs its items in rows only once it is on the screen.
    fenetre->show();
    barre.show();
    QWidget* contenu = barre.GetItem(11)->parentWidget();
    contenu->resize(300, barre.GetHauteur());
    barre.RecalcLayout();
    const std::vector<QRect>& places = barre.GetPlaces();
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0].width(), 44);
    EXPECT_EQ(places[1].width(), 15);
    EXPECT_EQ(places[2].width(), 300 - 44 - 15 - 44);
    EXPECT_EQ(places[3].left(), 300 - 44);
    // Each window stands centred in its slot, never above y = 2.
    EXPECT_EQ(barre.GetItem(12)->geometry().topLeft(), QPoint(300 - 44 + 2, 3));

    // A hidden item keeps its window but takes no room, and is still found.
    barre.ShowItem(11, false);
    EXPECT_EQ(barre.GetPlaces()[0].width(), 0);
    ASSERT_NE(barre.GetItem(11), nullptr);
    EXPECT_FALSE(barre.GetItem(11)->isVisibleTo(contenu));
    EXPECT_EQ(barre.GetPlaces()[2].width(), 300 - 15 - 44);
    // Narrower than its items, the bar runs them in rows of its height:
    // the last button on a second row, the stretching gap taking the rest
    // of the first; the bar asks for both rows and for no more width than
    // its widest slot.
    // (The bar's own layout gives its strip the bar's width less its
    // handle and margins; the height of the rows is asked once the layouts
    // under way are done.)
    barre.resize(barre.width() - contenu->width() + 50, barre.height());
    QCoreApplication::processEvents();
    ASSERT_EQ(contenu->width(), 50);
    EXPECT_EQ(barre.GetRangees(), 2);
    EXPECT_EQ(barre.GetPlaces()[2].width(), 50 - 15);
    EXPECT_EQ(barre.GetPlaces()[3].topLeft(), QPoint(0, barre.GetHauteur()));
    EXPECT_EQ(barre.GetItem(12)->geometry().topLeft(), QPoint(2, barre.GetHauteur() + 3));
    EXPECT_EQ(contenu->sizeHint(), QSize(15 + 20 + 44, 2 * barre.GetHauteur()));
    EXPECT_EQ(contenu->minimumSizeHint().width(), 44);
    // Wide enough again: one row.
    barre.resize(barre.width() - contenu->width() + 300, barre.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(barre.GetRangees(), 1);
    EXPECT_EQ(contenu->sizeHint().height(), barre.GetHauteur());
}

} // namespace
