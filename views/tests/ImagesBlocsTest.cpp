// The blocks' pictures on the sheet, in the running program: every picture
// a block names at 36 x 36 in 8 bits per pixel; the keys, permanent levels,
// gates and inputs drawn as they are known to look; the on/off output's
// fifteen devices, each drawn off in blue and on in red, the one chosen on
// the block's sheet shown by its box and turning red while the output is on
// in simulation; and the comment icon at a block's corner, which a hidden
// comment leaves alone on the sheet.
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

#include <map>
#include <set>
#include <vector>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812 };
constexpr uint16_t kSortieTor = 38;
constexpr uint16_t kNon = 23;
constexpr uint16_t kEntreeTor = 35;
constexpr uint16_t kEntreeAna = 33;
constexpr uint16_t kEt = 2;
// The fast counter's picture, the one in 24 bits per pixel.
constexpr uint32_t kImageCompteurRapide = 4063;
constexpr uint32_t kModeEtapes = 0x1003;

// The pixels of a picture that are exactly of a colour.
int Points(const QImage& image, QRgb couleur)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            n += (rgb.pixel(x, y) & 0xFFFFFF) == (couleur & 0xFFFFFF);
    return n;
}

// The pixels of a zone that are black or nearly (outlines and captions).
int Sombres(const QImage& image, const QRect& zone)
{
    int n = 0;
    const QRect r = zone.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) < 80;
        }
    return n;
}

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

// Every picture of every block type as the program loads it: 36 x 36 in
// 8 bits per pixel (a picture with a palette), the fast counter's in 24
// bits; a step's symbols are in 8 bits at the size of their box.
TEST_F(ImagesBlocsTest, EveryBlockPictureIs36By36In8BitsAsTheProgramLoadsIt)
{
    Ouvrir();
    std::set<uint32_t> vues;
    CBaseGestObjet& prototypes = CFctGraphe::Prototypes();
    for (POSITION pos = prototypes.GetHeadPosition(); pos;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (!bloc || bloc->IsLadder() || bloc->GetType() >= 200 || !bloc->LoadDescriptor())
            continue;
        std::vector<std::pair<uint32_t, bool>> ids{{bloc->GetBitmap(), false}};
        for (int i = 0; i < 16; ++i)
            for (const uint32_t id : {bloc->GetBitmapEntree(i), bloc->GetBitmapSortie(i)})
                ids.emplace_back(id, bloc->GetModeType() == kModeEtapes);
        for (const auto& [id, symbole] : ids) {
            if (id == 0 || !vues.insert(id).second)
                continue;
            SCOPED_TRACE(::testing::Message() << "type " << bloc->GetType() << ", picture " << id);
            const GfxImage image = LoadBitmapResource(id);
            ASSERT_TRUE(image);
            if (!symbole) {
                EXPECT_EQ(image->size(), QSize(36, 36));
            }
            if (id == kImageCompteurRapide) {
                EXPECT_EQ(image->format(), QImage::Format_RGB32);
            } else {
                EXPECT_EQ(image->format(), QImage::Format_Indexed8);
                EXPECT_EQ(image->depth(), 8);
            }
        }
    }
    EXPECT_GT(vues.size(), 100u);
}

// The keys A, B, + and - are a blue round key under the digit the module's
// key bears, the same pixels while released and pressed; ESC and OK a key
// of their colour, darker released and brighter pressed; the permanent
// levels a large 1 or 0, blue, and red while on; the gates a green body
// outlined in black over their name in black. On the sheet the boxes show
// them.
TEST_F(ImagesBlocsTest, KeysLevelsAndGatesAreDrawnAsTheyAreKnownToLook)
{
    Ouvrir();
    const auto image = [&](uint16_t type, bool sortie) {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc);
        EXPECT_NE(bloc, nullptr) << type;
        const GfxImage i = bloc ? LoadBitmapResource(sortie ? bloc->GetBitmapSortie(0) : bloc->GetBitmapEntree(0))
                                : GfxImage();
        EXPECT_TRUE(i) << type;
        return i ? i->convertToFormat(QImage::Format_RGB32) : QImage();
    };
    // Keys A, B, + and -.
    std::vector<QImage> chiffres;
    for (const uint16_t type : {51, 52, 56, 57}) {
        SCOPED_TRACE(type);
        const QImage relachee = image(type, false);
        ASSERT_FALSE(relachee.isNull());
        EXPECT_EQ(relachee, image(type, true));
        EXPECT_EQ(relachee.pixel(18, 24) & 0xFFFFFF, 0x0000FFu);
        EXPECT_GT(Points(relachee, qRgb(0, 0, 255)), 150);
        EXPECT_GT(Sombres(relachee, QRect(0, 0, 36, 12)), 15);
        EXPECT_EQ(Sombres(relachee, QRect(0, 0, 36, 36)) - Sombres(relachee, QRect(0, 0, 36, 13)), 0)
            << "black only in the digit above the key";
        for (const QImage& autre : chiffres)
            EXPECT_NE(relachee, autre);
        chiffres.push_back(relachee);
    }
    // ESC and OK, released then pressed.
    const std::map<std::pair<uint16_t, bool>, QRgb> touches{{{54, false}, qRgb(192, 0, 0)},
        {{54, true}, qRgb(255, 0, 0)}, {{55, false}, qRgb(128, 128, 64)}, {{55, true}, qRgb(0, 255, 0)}};
    for (const auto& [cle, couleur] : touches) {
        SCOPED_TRACE(::testing::Message() << cle.first << (cle.second ? " pressed" : " released"));
        const QImage touche = image(cle.first, cle.second);
        EXPECT_GT(Points(touche, couleur), 200);
        EXPECT_GT(Points(touche, qRgb(255, 255, 255)), 500);
    }
    // The permanent levels.
    for (const uint16_t type : {39, 40}) {
        SCOPED_TRACE(type);
        EXPECT_GT(Points(image(type, false), qRgb(0, 0, 255)), 100);
        EXPECT_EQ(Points(image(type, false), qRgb(255, 0, 0)), 0);
        EXPECT_GT(Points(image(type, true), qRgb(255, 0, 0)), 100);
    }
    EXPECT_NE(image(39, false), image(40, false));
    // The gates.
    std::vector<QImage> portes;
    for (const uint16_t type : {2, 21, 22, 23, 25, 31}) {
        SCOPED_TRACE(type);
        const QImage porte = image(type, false);
        ASSERT_FALSE(porte.isNull());
        int verts = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 36; ++x) {
                const QColor c = porte.pixelColor(x, y);
                verts += c.green() > c.red() + 80 && c.green() > c.blue() + 80;
            }
        EXPECT_GT(verts, 60) << "the green body";
        EXPECT_GT(Sombres(porte, QRect(0, 0, 36, 26)), 60) << "its outline, lines and qualifier";
        EXPECT_GT(Sombres(porte, QRect(0, 27, 36, 9)), 10) << "the name under it";
        EXPECT_EQ(porte.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(porte.pixel(35, 26) & 0xFFFFFF, 0xFFFFFFu);
        for (const QImage& autre : portes)
            EXPECT_NE(porte, autre);
        portes.push_back(porte);
    }

    // On the sheet: the AND's box and the key A's box show their pictures.
    for (const uint16_t type : {kEt, uint16_t(51)}) {
        SCOPED_TRACE(type);
        CGfxFonction* box = Bloc(type, CPoint(200 + 120 * (type == kEt), 160));
        ASSERT_NE(box, nullptr);
        const GfxImage vue = LoadBitmapResource(box->GetBloc()->GetBitmapEntree(0));
        ASSERT_TRUE(vue);
        EXPECT_TRUE(Montre(Vu(box->GetRect()), *vue));
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The discrete inputs' choices are each their own device, off in blue and
// on in red; the analogue inputs' choices one picture in both states.
TEST_F(ImagesBlocsTest, EachInputChoiceIsItsOwnDeviceTheDiscreteOnesOffInBlueAndOnInRed)
{
    Ouvrir();
    CFctBase* tor = doc->GetGraphe()->NewBloc(kEntreeTor, doc);
    CFctBase* ana = doc->GetGraphe()->NewBloc(kEntreeAna, doc);
    ASSERT_TRUE(tor && ana);
    ASSERT_EQ(tor->GetNbEntreesBitmap(), 9);
    ASSERT_EQ(ana->GetNbEntreesBitmap(), 4);
    std::vector<QImage> vues;
    const auto differente = [&vues](const QImage& rgb) {
        for (const QImage& autre : vues)
            EXPECT_NE(rgb, autre);
        vues.push_back(rgb);
    };
    for (int choix = 0; choix < tor->GetNbEntreesBitmap(); ++choix) {
        SCOPED_TRACE(choix);
        for (const bool actif : {false, true}) {
            const GfxImage image = LoadBitmapResource(actif ? tor->GetBitmapSortie(choix) : tor->GetBitmapEntree(choix));
            ASSERT_TRUE(image);
            const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
            const SCouleurs c = Couleurs(rgb, rgb.rect());
            if (actif) {
                EXPECT_GT(c.rouges, 2 * c.bleus);
            } else {
                EXPECT_GT(c.bleus, 30);
                EXPECT_EQ(c.rouges, 0);
            }
            differente(rgb);
        }
    }
    for (int choix = 0; choix < ana->GetNbEntreesBitmap(); ++choix) {
        SCOPED_TRACE(choix);
        EXPECT_EQ(ana->GetBitmapEntree(choix), ana->GetBitmapSortie(choix));
        const GfxImage image = LoadBitmapResource(ana->GetBitmapEntree(choix));
        ASSERT_TRUE(image);
        const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(Couleurs(rgb, rgb.rect()).bleus, 30);
        differente(rgb);
    }
}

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

// The sheet's list of a discrete input's pictures holds each choice in a
// box as high as the block on the sheet, the picture filling it.
TEST_F(ImagesBlocsTest, TheSheetsPictureListHoldsEachChoiceInABoxAsHighAsTheBlock)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(false);
    ASSERT_NE(entree, nullptr);
    CFctBase* bloc = entree->GetBloc();
    int cx = 0;
    int cy = 0;
    bloc->CalcTaille(cx, cy);
    ASSERT_EQ(cy, entree->GetRect().Height());
    bool vu = false;
    AnswerNextDialog<CIhmDlgParam>([&](CIhmDlgParam& dialogue) {
        auto* liste = dynamic_cast<QListWidget*>(FindControl(dialogue, CIhmParamCommun::IDC_IMAGES));
        ASSERT_NE(liste, nullptr);
        ASSERT_EQ(liste->count(), bloc->GetNbEntreesBitmap());
        ASSERT_TRUE(liste->isVisible());
        vu = true;
        const QImage image = liste->viewport()->grab().toImage();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QRect rect = liste->visualItemRect(liste->item(i));
            EXPECT_EQ(rect.height(), cy);
            const GfxImage picture = LoadBitmapResource(bloc->GetBitmapEntree(i));
            ASSERT_TRUE(picture);
            EXPECT_EQ(rect.size(), picture->size());
            EXPECT_TRUE(Montre(image.copy(rect), *picture));
        }
        dialogue.reject();
    });
    DoubleCliquer(entree);
    EXPECT_TRUE(vu);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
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
