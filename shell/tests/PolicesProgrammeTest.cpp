// The program's own fonts in the running program: start-up adds them from
// the program folder, so that their faces resolve; a ladder clock contact
// shows its clock symbol from "Glyf1", and the front panel writes the
// module's screen in the display font "Q2normalFont". Without the fonts the
// same drawings come out otherwise (the fallback's "˜" in place of the clock).
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmLdFaceAvantView.h"

#include "blocks/FctGraphe.h"
#include "documents/IhmLdDoc.h"
#include "gdi/Dc.h"
#include "graphics/GfxObjet.h"
#include "ladder/FctLdDispatcher.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

enum : uint32_t { kSaisieLadder = 32918, kSaisieQuarn = 32919 };

class PolicesProgrammeTest : public ProgrammeTest {
protected:
    void OuvrirLadder()
    {
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
        Frame()->GetZoneMdi()->activeSubWindow()->resize(1500, 1000);
        ProcessEvents();
        vue->RendreImage();
    }
    QPoint Client(const CPoint& p) const
    {
        const CPoint s = vue->GetScrollPos();
        return QPoint(p.x - s.x, p.y - s.y);
    }
    // The element dragged out of its bar and dropped on the cell, as a user
    // does it.
    void Deposer(char lettre, int n, int c, int r)
    {
        SCOPED_TRACE(std::string(1, lettre) + std::to_string(n));
        DeposerElementLd(
            *cadre, *vue, doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1))), c, r);
    }
    // The cell's area of the view as it draws it.
    QImage Cellule(int c, int r)
    {
        const QImage image = vue->RendreImage();
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        const QPoint coin = Client(CPoint(rect.left, rect.top));
        return image.copy(QRect(coin, QSize(rect.Width(), rect.Height())));
    }
    std::string Ecran(const CIhmFaceAvantView& face) const
    {
        std::string texte;
        for (int i = 0; i < 4; ++i)
            texte += face.GetLigne(i);
        return texte;
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
};

// The pixels that differ from the image's first pixel (its background).
int Encre(const QImage& image)
{
    int n = 0;
    const QRgb fond = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != fond;
    return n;
}

// The glyph of a byte drawn alone, black on white, by a device context.
QImage Glyphe(const CFont& police, char code)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    CDC dc(peintre);
    dc.SelectObject(police);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(0, 0, std::string(1, code));
    return image;
}

} // namespace

TEST_F(PolicesProgrammeTest, AClockContactShowsItsSymbolAndTheFrontPanelItsScreenInTheDisplayFonts)
{
    ASSERT_TRUE(Start());
    // Start-up added the fonts of the program folder: their faces resolve.
    for (int i : {0, 1, 3})
        EXPECT_TRUE(App().IsPoliceAjoutee(i)) << CAtelierApp::kPolices[i];
    EXPECT_FALSE(App().IsPoliceAjoutee(2)) << "earth.ttf is not shipped";
    const QStringList familles = QFontDatabase::families();
    for (const char* famille : {"Q2normalFont", "Q2specialFont", "Glyf1"}) {
        EXPECT_TRUE(familles.contains(famille)) << famille;
        EXPECT_EQ(QFontInfo(QFont(famille)).family().toStdString(), famille);
    }

    // A ladder rung with the clock contact H1: its cell shows the clock
    // glyph (byte 0x98) of the view's second symbol font, "Glyf1".
    ASSERT_NO_FATAL_FAILURE(OuvrirLadder());
    const CFont* symboles = vue->GetPoliceSymbole(1);
    ASSERT_NE(symboles, nullptr);
    EXPECT_EQ(QFontInfo(symboles->ToQFont()).family().toStdString(), "Glyf1");
    // Every symbol byte the views draw in it has its glyph: the coil kinds
    // 0xFA and 0x12 (first symbol font, the same face), the clock 0x98 and
    // the negated clock 0x9C, and the supervision box's clock 0xAD, which
    // draws as 0x98 does.
    const CFont* premiers = vue->GetPoliceSymbole(0);
    ASSERT_NE(premiers, nullptr);
    EXPECT_EQ(QFontInfo(premiers->ToQFont()).family().toStdString(), "Glyf1");
    for (const char* code : {"\xFA", "\x12", "\x98", "\x9C", "\xAD"})
        EXPECT_TRUE(QFontMetrics(symboles->ToQFont()).inFont(DrawnText(code).at(0))) << int(uint8_t(code[0]));
    EXPECT_TRUE(Glyphe(*symboles, '\xAD') == Glyphe(*symboles, '\x98'));
    EXPECT_FALSE(Glyphe(*symboles, '\x9C') == Glyphe(*symboles, '\x98'));
    ASSERT_NO_FATAL_FAILURE(Deposer('H', 1, 0, 0));
    ASSERT_NE(doc->GetGrille()->GetCellule(0, 0), 0);
    const QImage horloge = Cellule(0, 0);
    const int encreHorloge = Encre(Glyphe(*symboles, '\x98'));
    // The clock is a ring with its hands: far more ink than a tilde.
    EXPECT_GT(encreHorloge, 40);

    // The module-style entry: the front panel's screen shows the program
    // in the display fonts.
    ASSERT_TRUE(Run(kSaisieQuarn));
    CIhmLdFaceAvantView* face = cadre->GetVueQuarn();
    ASSERT_TRUE(face && face->IsDemarree()) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Ecran(*face).find_first_not_of(' ') != std::string::npos; }));
    EXPECT_EQ(QFontInfo(CIhmFaceAvantView::PoliceEcran(0)).family().toStdString(), "Q2normalFont");
    EXPECT_EQ(QFontInfo(CIhmFaceAvantView::PoliceEcran(1)).family().toStdString(), "Q2specialFont");
    // A cell with a letter, drawn as the display font draws it.
    const std::string ecran = Ecran(*face);
    size_t i = 0;
    while (i < ecran.size() && !std::isalnum(static_cast<unsigned char>(ecran[i])))
        ++i;
    ASSERT_LT(i, ecran.size()) << ecran;
    const QRect place = CIhmFaceAvantView::RectCaractere(int(i / 18), int(i % 18)).toAlignedRect();
    const QImage lettre = face->Rendre().copy(place);
    EXPECT_GT(Encre(lettre), 10) << "the letter " << ecran[i];

    // Without the program's fonts the same drawings differ: the panel's
    // letter and the clock contact's cell.
    QFontDatabase::removeAllApplicationFonts();
    EXPECT_NE(QFontInfo(CIhmFaceAvantView::PoliceEcran(0)).family().toStdString(), "Q2normalFont");
    ASSERT_EQ(Ecran(*face)[i], ecran[i]) << "the letter stays (only the cursor blinks)";
    EXPECT_FALSE(face->Rendre().copy(place) == lettre);
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_FALSE(Cellule(0, 0) == horloge);
    EXPECT_LT(Encre(Glyphe(*symboles, '\x98')), encreHorloge / 2) << "the fallback's tilde";
}
