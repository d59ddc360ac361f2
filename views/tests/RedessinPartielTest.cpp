// The FBD sheet drawn again part by part in the running program: only the
// objects near an invalidated part are drawn, and what each part shows is
// what a drawing of the whole window shows there, pins, numbers, links and
// the selection's handles included.
#include "FeuilleFbdEssai.h"

#include "PeinturesEssai.h"

#include <QImage>
#include <QTest>

#include <filesystem>

namespace {

class RedessinPartielTest : public FeuilleFbdEssai {
protected:
    // The sample project, copied and opened from the command line, its view
    // at 800 x 600.
    void OuvrirExemple()
    {
        const auto projet = Folder() / "fbd.qy2";
        std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2", projet);
        ASSERT_TRUE(Start({QString::fromStdString(projet.string())}));
        Rattacher();
        vue->resize(800, 600);
        ProcessEvents();
    }
};

TEST_F(RedessinPartielTest, EveryPartDrawnAgainShowsWhatTheWholeWindowShows)
{
    Ouvrir();
    // Blocks in a row and a column, linked from each to the next, one link
    // across the sheet, and a selected block.
    std::vector<CGfxFonction*> boites;
    for (int i = 0; i < 6; ++i)
        boites.push_back(Bloc(i % 2 ? 23 : 2, CPoint(120 + 150 * (i % 3), 80 + 140 * (i / 3))));
    for (size_t i = 0; i + 1 < boites.size(); ++i)
        Lier(boites[i], boites[i + 1]);
    // The far block stands clear of the output terminals (x 569 and more).
    Lier(boites[0], Bloc(23, CPoint(480, 420)));
    vue->SelectObjet(boites[4]);
    const QImage entier = vue->RendreImage().copy();

    // Drawn again in tiles of 48 x 40: any object left out where it shows
    // would leave the background in its place.
    const QSize taille = entier.size();
    for (int y = 0; y < taille.height(); y += 40)
        for (int x = 0; x < taille.width(); x += 48)
            vue->RendreImage(QRect(x, y, 48, 40));
    const QImage parties = vue->RendreImage(QRect(0, 0, 1, 1)).copy();
    ASSERT_EQ(parties.size(), entier.size());
    int differents = 0;
    for (int y = 0; y < taille.height(); ++y)
        for (int x = 0; x < taille.width(); ++x)
            differents += parties.pixel(x, y) != entier.pixel(x, y);
    EXPECT_EQ(differents, 0);
}

// Blocks moved by the arrow keys take their numbers and pins along and have
// their links routed again: the window shows no piece of a number or a link
// where it stood before. The sample project opens with its first two blocks
// selected, as it was saved.
TEST_F(RedessinPartielTest, BlocksMovedByTheArrowKeysLeaveNothingOfTheirLinksBehind)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
    ASSERT_EQ(vue->GetSelection().GetCount(), 2);
    ASSERT_EQ(PixelsPerimes(*vue), 0);

    vue->setFocus();
    const CRect avant = vue->RectSelection();
    // Each step shown before the next, as the keys repeat.
    for (int i = 0; i < 6; ++i) {
        QTest::keyPress(vue, Qt::Key_Down);
        ProcessEvents();
    }
    QTest::keyRelease(vue, Qt::Key_Down);
    ProcessEvents();
    ASSERT_GT(vue->RectSelection().top, avant.top);
    EXPECT_EQ(PixelsPerimes(*vue), 0);
}

// Blocks aligned on the first one selected: the window shows every frame,
// link and number where they are now, and nothing where they stood, the
// unmoved first frame's handles included. The sample project's third
// block (B03) is aligned under the second one (B01), to which no link
// joins it.
TEST_F(RedessinPartielTest, AlignedBlocksLeaveNoFrameHandleNorLinkBehind)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
    const auto boite = [this](uint16_t numero) {
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (auto* box = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos));
                box && box->GetBloc() && box->GetBloc()->GetNumero() == numero)
                return box;
        return static_cast<CGfxFonction*>(nullptr);
    };
    CGfxFonction* reference = boite(1);
    CGfxFonction* alignee = boite(3);
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(alignee, nullptr);
    const CRect r = reference->GetRect();
    const CRect a = alignee->GetRect();
    ASSERT_NE(a.left, r.left);
    const CPoint s = vue->GetScrollPos();
    const auto cliquer = [&](const CRect& rect, Qt::KeyboardModifiers touches) {
        const QPoint p(rect.CenterPoint().x - s.x, rect.CenterPoint().y - s.y);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, touches, p);
        ProcessEvents();
    };
    // A click on the sheet's free part, then on each block.
    cliquer(CRect(500, 560, 510, 570), {});
    cliquer(r, {});
    cliquer(a, Qt::ShiftModifier);
    ASSERT_EQ(vue->GetSelection().GetCount(), 2);
    ASSERT_EQ(PixelsPerimes(*vue), 0);

    ASSERT_TRUE(Run(32799));
    ProcessEvents();
    EXPECT_EQ(reference->GetRect(), r);
    EXPECT_NE(alignee->GetRect().left, a.left);
    EXPECT_EQ(PixelsPerimes(*vue), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

} // namespace
