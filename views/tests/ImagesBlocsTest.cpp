// The blocks' pictures on the sheet, in the running program: the on/off
// output's fifteen devices, each drawn off in blue and on in red, the one
// chosen on the block's sheet shown by its box and turning red while the
// output is on in simulation; and the comment icon at a block's corner,
// which a hidden comment leaves alone on the sheet.
#include "FeuilleFbdEssai.h"

#include "DataExchange.h"
#include "dialogs/IhmDlgParam.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxComment.h"
#include "parampages/IhmParamCommun.h"
#include "parampages/IhmParamPropSheet.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812 };
constexpr uint16_t kSortieTor = 38;
constexpr uint16_t kNon = 23;

// The pixels of a zone that are plainly red, blue or yellow.
struct SCouleurs {
    int rouges = 0;
    int bleus = 0;
    int jaunes = 0;
};
SCouleurs Couleurs(const QImage& image, const QRect& zone)
{
    SCouleurs n;
    const QRect r = zone.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > c.green() + 80 && c.red() > c.blue() + 80)
                ++n.rouges;
            else if (c.blue() > c.red() + 60 && c.blue() > c.green() + 20)
                ++n.bleus;
            else if (c.red() > 200 && c.green() > 170 && c.blue() < 120)
                ++n.jaunes;
        }
    return n;
}

class ImagesBlocsTest : public FeuilleFbdEssai {
protected:
    // The viewport's picture of an object's rectangle.
    QImage Vu(const CRect& rect)
    {
        const CPoint s = vue->GetScrollPos();
        return vue->RendreImage().copy(QRect(rect.left - s.x, rect.top - s.y, rect.Width(), rect.Height()));
    }
    // The box shows the picture in its middle (the zoom is 1:1): nearly
    // every pixel that is not white in the picture is the same on the sheet.
    static bool Montre(const QImage& vu, const QImage& image)
    {
        const QImage attendue = image.convertToFormat(QImage::Format_RGB32);
        const QPoint coin((vu.width() - attendue.width()) / 2, (vu.height() - attendue.height()) / 2);
        int points = 0;
        int ecarts = 0;
        // The box's frame covers the picture's outer pixels.
        for (int y = 1; y < attendue.height() - 1; ++y)
            for (int x = 1; x < attendue.width() - 1; ++x) {
                const QColor a = attendue.pixelColor(x, y);
                if (a.lightness() > 245)
                    continue;
                ++points;
                const QColor v = vu.pixelColor(coin + QPoint(x, y));
                if (std::max({std::abs(v.red() - a.red()), std::abs(v.green() - a.green()),
                        std::abs(v.blue() - a.blue())}) > 40)
                    ++ecarts;
            }
        return points > 0 && ecarts * 20 <= points;
    }
    // The comment of a block's box.
    static CGfxComment* CommentaireDe(CGfxFonction* box)
    {
        CBaseGestObjet commentaires(false);
        CollectAbonnes(box, &commentaires, 1, OBJ_GFX_COMMENT);
        auto* commentaire = dynamic_cast<CGfxComment*>(commentaires.GetHead());
        commentaires.RemoveAll();
        return commentaire;
    }
};

} // namespace

TEST_F(ImagesBlocsTest, EachOutputChoiceIsItsOwnDeviceOffInBlueAndOnInRed)
{
    Ouvrir();
    CFctBase* bloc = doc->GetGraphe()->NewBloc(kSortieTor, doc);
    ASSERT_NE(bloc, nullptr);
    ASSERT_EQ(bloc->GetNbEntreesBitmap(), 15);
    std::vector<QImage> vues;
    for (int choix = 0; choix < bloc->GetNbEntreesBitmap(); ++choix) {
        SCOPED_TRACE(choix);
        EXPECT_TRUE(bloc->IsBitmapEntreeSortieDiff(choix));
        for (const bool allumee : {false, true}) {
            SCOPED_TRACE(allumee);
            const GfxImage image = LoadBitmapResource(allumee ? bloc->GetBitmapSortie(choix) : bloc->GetBitmapEntree(choix));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->size(), QSize(36, 36));
            EXPECT_EQ(image->depth(), 8);
            const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
            const SCouleurs c = Couleurs(rgb, rgb.rect());
            if (allumee) {
                EXPECT_GT(c.rouges, 2 * c.bleus);
            } else {
                EXPECT_GT(c.bleus, 40);
                EXPECT_EQ(c.rouges, 0);
            }
            for (size_t i = 0; i < vues.size(); ++i)
                EXPECT_NE(rgb, vues[i]) << "same as picture " << i / 2 << (i % 2 ? " on" : " off");
            vues.push_back(rgb);
        }
    }
}

TEST_F(ImagesBlocsTest, TheDeviceChosenOnTheSheetStandsOnTheBoxAndTurnsRedWhileTheOutputIsOn)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(true);
    ASSERT_NE(sortie, nullptr);
    CFctBase* bloc = sortie->GetBloc();
    ASSERT_EQ(vue->GetNumerateur(), vue->GetDenominateur());
    // The floodlight, chosen in the sheet's picture list, then OK.
    constexpr int kChoix = 3;
    AnswerNextDialog<CIhmDlgParam>([](CIhmDlgParam& dialogue) {
        auto* liste = dynamic_cast<QListWidget*>(FindControl(dialogue, CIhmParamCommun::IDC_IMAGES));
        ASSERT_NE(liste, nullptr);
        ASSERT_EQ(liste->count(), 15);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(kChoix)).center());
        dialogue.GetButton(1)->click();
    });
    DoubleCliquer(sortie);
    ASSERT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_EQ(sortie->GetParamByte(), kChoix);
    const GfxImage eteinte = LoadBitmapResource(bloc->GetBitmapEntree(kChoix));
    const GfxImage allumee = LoadBitmapResource(bloc->GetBitmapSortie(kChoix));
    ASSERT_TRUE(eteinte && allumee);
    QImage vu = Vu(sortie->GetRect());
    EXPECT_TRUE(Montre(vu, *eteinte));
    EXPECT_FALSE(Montre(vu, *LoadBitmapResource(bloc->GetBitmapEntree(0))));
    EXPECT_EQ(Couleurs(vu, vu.rect()).rouges, 0);

    // The input is off: the NOT's output, and so the output, are on.
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 1; }));
    EXPECT_TRUE(WaitFor([&] { return Montre(Vu(sortie->GetRect()), *allumee); }));
    vu = Vu(sortie->GetRect());
    const SCouleurs c = Couleurs(vu, vu.rect());
    EXPECT_GT(c.rouges, 2 * c.bleus);

    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(Montre(Vu(sortie->GetRect()), *eteinte));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(ImagesBlocsTest, ABlocksCornerShowsTheHiddenCommentIconWithOrWithoutATextAndAShownCommentItsTextBeside)
{
    Ouvrir();
    CGfxFonction* box = Bloc(kNon, CPoint(200, 160));
    vue->GetGestVue().RebuildMasque();
    CGfxComment* commentaire = CommentaireDe(box);
    ASSERT_NE(commentaire, nullptr);
    const CRect coin(box->GetRect().right, box->GetRect().bottom, box->GetRect().right + 80,
        box->GetRect().bottom + 30);
    const GfxImage cache = LoadBitmapResource(IDB_GFX_COMMENT_CACHE);
    const GfxImage affiche = LoadBitmapResource(IDB_GFX_COMMENT_AFFICHE);
    ASSERT_TRUE(cache && affiche);
    // Without a comment, the hidden comment's icon stands at the corner.
    EXPECT_EQ(commentaire->GetIconRect().TopLeft(), box->GetRect().BottomRight());
    QImage vu = Vu(commentaire->GetIconRect());
    EXPECT_TRUE(Montre(vu, *cache));
    SCouleurs c = Couleurs(vu, vu.rect());
    EXPECT_GT(c.jaunes, 10);

    // A comment typed on the sheet's comment tab, left hidden.
    AnswerNextDialog<CIhmDlgParam>([](CIhmDlgParam& dialogue) {
        auto* texte = dynamic_cast<QPlainTextEdit*>(FindControl(dialogue, CIhmParamCommun::IDC_COMMENTAIRE));
        ASSERT_NE(texte, nullptr);
        auto* affiche = dynamic_cast<QCheckBox*>(FindControl(dialogue, CIhmParamCommun::IDC_AFFICHE_COMMENTAIRE));
        ASSERT_NE(affiche, nullptr);
        EXPECT_FALSE(affiche->isChecked());
        QTest::keyClicks(texte, "Gain du capteur");
        dialogue.GetButton(1)->click();
    });
    DoubleCliquer(box);
    ASSERT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_EQ(box->GetBloc()->GetCommentaire(), "Gain du capteur");
    EXPECT_NE(cache->convertToFormat(QImage::Format_RGB32), affiche->convertToFormat(QImage::Format_RGB32));
    // Only the hidden comment's icon, at the block's corner.
    EXPECT_EQ(commentaire->GetIconRect().TopLeft(), box->GetRect().BottomRight());
    EXPECT_EQ(commentaire->GetIconRect().Size(), CSize(cache->width(), cache->height()));
    vu = Vu(commentaire->GetIconRect());
    EXPECT_TRUE(Montre(vu, *cache));
    c = Couleurs(vu, vu.rect());
    EXPECT_GT(c.jaunes, 10);
    vu = Vu(CRect(commentaire->GetIconRect().right + 1, coin.top, coin.right, coin.bottom));
    c = Couleurs(vu, vu.rect());
    EXPECT_EQ(c.bleus, 0);
    int sombres = 0;
    for (int y = 0; y < vu.height(); ++y)
        for (int x = 0; x < vu.width(); ++x)
            sombres += vu.pixelColor(x, y).lightness() < 128;
    EXPECT_EQ(sombres, 0);

    // Shown: the other icon, and the text beside it.
    AnswerNextDialog<CIhmDlgParam>([](CIhmDlgParam& dialogue) {
        auto* affiche = dynamic_cast<QCheckBox*>(FindControl(dialogue, CIhmParamCommun::IDC_AFFICHE_COMMENTAIRE));
        ASSERT_NE(affiche, nullptr);
        QTest::mouseClick(affiche, Qt::LeftButton, {}, QPoint(6, affiche->height() / 2));
        EXPECT_TRUE(affiche->isChecked());
        dialogue.GetButton(1)->click();
    });
    DoubleCliquer(box);
    ASSERT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(box->GetBloc()->IsAfficheCommentaire());
    vu = Vu(commentaire->GetIconRect());
    EXPECT_TRUE(Montre(vu, *affiche));
    EXPECT_EQ(Couleurs(vu, vu.rect()).jaunes, 0);
    CRect texte;
    commentaire->GetTextRect(texte);
    EXPECT_GT(texte.left, commentaire->GetIconRect().right);
    vu = Vu(texte);
    sombres = 0;
    for (int y = 0; y < vu.height(); ++y)
        for (int x = 0; x < vu.width(); ++x)
            sombres += vu.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(sombres, 20);

    // The comment emptied again (its text erased on the comment tab): the
    // hidden icon is back at the corner, and at 150 % chosen in the main
    // bar's zoom box it stands there scaled, on every block.
    AnswerNextDialog<CIhmDlgParam>([](CIhmDlgParam& dialogue) {
        auto* texte = dynamic_cast<QPlainTextEdit*>(FindControl(dialogue, CIhmParamCommun::IDC_COMMENTAIRE));
        ASSERT_NE(texte, nullptr);
        texte->setFocus();
        QTest::keyClick(texte, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(texte, Qt::Key_Delete);
        auto* affiche = dynamic_cast<QCheckBox*>(FindControl(dialogue, CIhmParamCommun::IDC_AFFICHE_COMMENTAIRE));
        ASSERT_NE(affiche, nullptr);
        QTest::mouseClick(affiche, Qt::LeftButton, {}, QPoint(6, affiche->height() / 2));
        dialogue.GetButton(1)->click();
    });
    DoubleCliquer(box);
    ASSERT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_EQ(box->GetBloc()->GetCommentaire(), "");
    vu = Vu(commentaire->GetIconRect());
    EXPECT_TRUE(Montre(vu, *cache));
    CGfxFonction* autre = Bloc(kSortieTor, CPoint(420, 300));
    ASSERT_TRUE(ChoisirZoom("150%"));
    ASSERT_EQ(vue->GetNumerateur(), 3);
    ASSERT_EQ(vue->GetDenominateur(), 2);
    for (CGfxFonction* b : {box, autre}) {
        CGfxComment* icone = CommentaireDe(b);
        ASSERT_NE(icone, nullptr);
        EXPECT_EQ(icone->GetIconRect(), CRect(b->GetRect().right, b->GetRect().bottom, b->GetRect().right + 15,
                                              b->GetRect().bottom + 15));
        vu = Vu(icone->GetIconRect());
        EXPECT_GT(Couleurs(vu, vu.rect()).jaunes, 20);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
