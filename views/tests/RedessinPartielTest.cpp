// The FBD sheet drawn again part by part in the running program: only the
// objects near an invalidated part are drawn, and what each part shows is
// what a drawing of the whole window shows there, pins, numbers, links and
// the selection's handles included.
#include "FeuilleFbdEssai.h"

#include <QImage>

namespace {

class RedessinPartielTest : public FeuilleFbdEssai {};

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

} // namespace
