// What the user sees of the pages drawn offscreen: the block's pictures in
// the comment tab, framed, the chosen one in red; the display page's screen
// with its placeholders. The pictures are kept under /tmp for a look.
#include "FbdDefTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPainter>

#include <filesystem>

#include "blocks/FbdDisplay.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "graphics/GfxBitmapFns.h"
#include "parampages/IhmOwnerDrawListBox.h"
#include "parampages/IhmParamCommun.h"
#include "parampages/IhmParamFbdDisplay.h"

namespace {

// Paints a block's pictures and pages offscreen and checks the result by single pixels or by the
// cells of the display grid. Each test makes its blocks, hands one to a page or list, shows or
// paints it, then reads the outcome back. Pictures reach a block through a provider function,
// which a test that needs them installs first and which the fixture removes afterwards. The
// colours of the sample pictures are chosen so that frame, background and mark can be told apart.
constexpr uint16_t kEntreeTor = 35;

// Pictures of 40 x 30 pixels, each of its own shade, with a dark mark.
QImage Image(uint32_t id)
{
    QImage image(40, 30, QImage::Format_RGB32);
    // The hue wraps at 360, so id 10 gives 370 % 360 = 10. With this saturation and brightness no
    // picture is pure red, black or white, the colours looked for around it.
    image.fill(QColor::fromHsv(static_cast<int>(id * 37 % 360), 80, 230));
    QPainter p(&image);
    // The mark covers x 14 to 25 and y 8 to 21, hence the picture's middle, which is sampled as
    // dark grey.
    p.fillRect(14, 8, 12, 14, Qt::darkGray);
    return image;
}

class PicturesGrabTest : public FbdDefTest {
protected:
    void SetUp() override
    {
        FbdDefTest::SetUp();
        EnsureApp();
        std::filesystem::create_directories(kDossier);
    }
    void TearDown() override
    {
        // The provider is not part of the fixture object: left set, it would still serve the
        // following tests, among them the one that draws without pictures.
        SetBitmapResourceProvider(nullptr);
        FbdDefTest::TearDown();
    }
    static QColor Pixel(const QImage& image, QPoint p) { return image.pixelColor(p); }
    const std::string kDossier = "/tmp/quarn_fbdpages";
};

TEST_F(PicturesGrabTest, theCommentTabShowsTheBlocksPicturesTheChosenOneFramedRed)
{
    SetBitmapResourceProvider(Image);
    auto bloc = Bloc(kEntreeTor);
    // Items 1 and 2 are both read below, so at least three pictures are needed.
    ASSERT_GT(bloc->GetNbEntreesBitmap(), 2);
    CIhmParamCommun page(bloc.get());
    page.SetImage(2);
    page.resize(420, 300);
    page.show();
    QApplication::processEvents();
    auto* liste = static_cast<CIhmOwnerDrawListBox*>(FindControl(page, CIhmParamCommun::IDC_IMAGES));
    ASSERT_FALSE(liste->isHidden());
    EXPECT_EQ(liste->count(), bloc->GetNbEntreesBitmap());
    // As high as the block on the sheet, as wide as its widest picture.
    EXPECT_EQ(liste->TailleItem(), QSize(40, 36));
    page.grab().save(QString::fromStdString(kDossier + "/commentaires.png"));
    // Item rectangles are in viewport coordinates, so the viewport is grabbed and not the whole
    // list, whose border would shift the points.
    const QImage image = liste->viewport()->grab().toImage();
    const QRect choisi = liste->visualItemRect(liste->item(2));
    const QRect autre = liste->visualItemRect(liste->item(1));
    EXPECT_EQ(Pixel(image, choisi.topLeft() + QPoint(5, 0)), QColor(Qt::red));
    EXPECT_EQ(Pixel(image, autre.topLeft() + QPoint(5, 0)), QColor(Qt::black));
    // The picture sits in the middle of its item, on white.
    EXPECT_EQ(Pixel(image, autre.center()), QColor(Qt::darkGray));
    // One pixel in from the corner is just inside the frame. A 30 pixel picture centred in a 36
    // pixel item leaves 3 rows above it, so this point is background.
    EXPECT_EQ(Pixel(image, autre.topLeft() + QPoint(1, 1)), QColor(Qt::white));
}

TEST_F(PicturesGrabTest, withoutItsPicturesAChoiceShowsItsNumberInItsFrame)
{
    auto bloc = Bloc(kEntreeTor);
    CIhmOwnerDrawListBox liste;
    liste.SetFct(bloc.get());
    QImage image(40, 40, QImage::Format_RGB32);
    // Blue is neither the frame's colour nor the background's, so both must really have been
    // painted.
    image.fill(Qt::blue);
    QPainter p(&image);
    liste.DrawItem(p, image.rect(), 0, false);
    p.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(PicturesGrabTest, theDisplayPageShowsTheScreenWithItsPlaceholders)
{
    CFctGraphe graphe;
    graphe.Init(&document);
    CFctBase* texte = graphe.NewBloc(CFctFbdDisplay::kType, &document);
    CFctBase* heure = graphe.NewBloc(CFctFbdDisplay::kType, &document);
    CFctBase* valeur = graphe.NewBloc(CFctFbdDisplay::kType, &document);
    touched.push_back(CFctFbdDisplay::kType);
    const std::string message = "TEMPERATURE";
    // Word 3 holds the length and the characters follow from word 4: the 11 letters fill words 4
    // to 14.
    texte->SetParamMot(3, static_cast<uint32_t>(message.size()));
    for (size_t i = 0; i < message.size(); ++i)
        texte->SetParamMot(4 + static_cast<int>(i), static_cast<uint8_t>(message[i]));
    texte->UpdateNbMots();
    heure->SetParamMot(0, 1);
    // Column 13 lies past the text, which takes columns 0 to 10 of the same line, so the two do
    // not overlap.
    heure->SetParamMot(1, 13);
    SFctSortieRec source;
    valeur->SetLienEntree(1, &source);
    valeur->SetModeAffichage();
    // Word 2 is the line counted from 0, and word 5 the number of decimals.
    valeur->SetParamMot(2, 2);
    valeur->SetParamMot(5, 1);
    CIhmParamFbdDisplay page;
    page.SetFct(texte);
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    texte->GetParams(*record);
    page.LoadParams(*record);
    page.resize(640, 420);
    page.show();
    QApplication::processEvents();
    CIhmCtrlFlexGrid& ecran = page.GetEcran();
    EXPECT_EQ(ecran.GetTextMatrix(0, 0), "T");
    EXPECT_EQ(ecran.GetTextMatrix(0, 13), "H");
    // One decimal: "*****.*" from the start of line 3.
    EXPECT_EQ(ecran.GetTextMatrix(2, 0), "*");
    EXPECT_EQ(ecran.GetTextMatrix(2, 5), ".");
    EXPECT_EQ(ecran.GetTextMatrix(2, 6), "*");
    EXPECT_FALSE(page.IsRecouvert());
    EXPECT_TRUE(static_cast<QAbstractButton*>(page.GetDlgItem(CIhmParamFbdDisplay::IDC_TEXTE_GENRE))->isChecked());
    page.grab().save(QString::fromStdString(kDossier + "/afficheur.png"));
    // The source record was declared after the graph and is destroyed before it, so the block
    // linked to it is deleted here, while the source still exists.
    graphe.DeleteBlocs();
}

} // namespace
