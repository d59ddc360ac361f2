// The live values of an FBD sheet in simulation, in the running program:
// a refresh in which nothing changed draws nothing again, one in which a
// value changed draws again only what shows it (value fields, link colours),
// and what the window then shows is what a drawing of the whole window
// shows, forcing colours included, at 1/1 and at 3/2.
#include "FeuilleFbdEssai.h"

#include "dialogs/IhmDlgHelp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

namespace {

enum : uint32_t { kSimulation = 32812, kPauseRun = 32983, kMaintien = 32891, kZoom150 = 32947 };

// Gathers the parts of a widget that its paint events draw.
class PeinturesVues : public QObject {
public:
    explicit PeinturesVues(QWidget* cible) { cible->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

int Surface(const QRegion& region)
{
    int surface = 0;
    for (const QRect& r : region)
        surface += r.width() * r.height();
    return surface;
}

class RafraichissementValeursTest : public FeuilleFbdEssai {
protected:
    // What the window shows (the image its paint events drew into) against
    // a drawing of the whole window: the number of pixels that differ where
    // the window can be seen (the front panel's window stands over part of
    // it, which is drawn when it comes into view).
    int PixelsPerimes()
    {
        // A one-pixel part gives back the image as the paints left it.
        const QImage ecran = vue->RendreImage(QRect(0, 0, 1, 1)).copy();
        const QImage entier = vue->RendreImage().copy();
        if (ecran.size() != entier.size())
            return -1;
        const QRegion visible = vue->viewport()->visibleRegion() - QRect(0, 0, 1, 1);
        int differents = 0;
        for (const QRect& r : visible)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    differents += ecran.pixel(x, y) != entier.pixel(x, y);
        return differents;
    }
    // The window drawn again in tiles against a drawing of the whole
    // window.
    int PixelsParTuiles()
    {
        const QImage entier = vue->RendreImage().copy();
        for (int y = 0; y < entier.height(); y += 40)
            for (int x = 0; x < entier.width(); x += 48)
                vue->RendreImage(QRect(x, y, 48, 40));
        const QImage parties = vue->RendreImage(QRect(0, 0, 1, 1)).copy();
        int differents = 0;
        for (int y = 0; y < entier.height(); ++y)
            for (int x = 0; x < entier.width(); ++x)
                differents += parties.pixel(x, y) != entier.pixel(x, y);
        return differents;
    }
};

} // namespace

TEST_F(RafraichissementValeursTest, ARefreshDrawsOnlyTheValuesThatChangedAndLeavesNothingStale)
{
    Ouvrir();
    vue->resize(800, 600);
    const auto [entree, non, sortie] = ProgrammeNon(true);
    // A chain of gates that no input drives: its values never change.
    std::vector<CGfxFonction*> chaine;
    for (int i = 0; i < 4; ++i)
        chaine.push_back(Bloc(23, CPoint(120 + 130 * i, 380)));
    for (size_t i = 0; i + 1 < chaine.size(); ++i)
        Lier(chaine[i], chaine[i + 1]);
    // The input also drives a second gate: its links part at a junction
    // dot, drawn in their colour.
    Lier(entree, Bloc(23, CPoint(240, 240)));
    CGfxConnexion* pinEntree = PinDe(entree, GFX_PIN_SORTIE);
    CFctBase* blocNon = non->GetBloc();
    PeinturesVues peintures(vue->viewport());

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    QTest::qWait(400);
    ProcessEvents();

    // Refreshes in which no value changes draw nothing again.
    peintures.region = QRegion();
    QTest::qWait(400);
    ProcessEvents();
    EXPECT_TRUE(peintures.region.isEmpty()) << Surface(peintures.region);
    EXPECT_EQ(PixelsPerimes(), 0);

    // The input held on: the gate's output goes off. What is drawn again
    // is the few fields and links that show it, not the window.
    Cliquer(pinEntree);
    AnswerNextDialog([](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
        dialogue->GetRadios()->button(1)->click();
        dialogue->accept();
    });
    ASSERT_TRUE(Run(kMaintien));
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 0; }));
    QTest::qWait(400);
    ASSERT_TRUE(Run(kPauseRun));
    ProcessEvents();
    EXPECT_EQ(PixelsPerimes(), 0);

    // Held off while paused; the run goes on and its refreshes bring the
    // gate's output back on.
    AnswerNextDialog([](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr);
        dialogue->GetRadios()->button(0)->click();
        dialogue->accept();
    });
    ASSERT_TRUE(Run(kMaintien));
    QTest::qWait(200);
    ProcessEvents();
    EXPECT_EQ(Valeur(blocNon, 0), 0u);
    peintures.region = QRegion();
    ASSERT_TRUE(Run(kPauseRun));
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    QTest::qWait(300);
    ASSERT_TRUE(Run(kPauseRun));
    ProcessEvents();
    const int fenetre = vue->viewport()->width() * vue->viewport()->height();
    EXPECT_FALSE(peintures.region.isEmpty());
    EXPECT_LT(Surface(peintures.region), fenetre / 10);
    // The gate's output field was among the parts drawn again.
    const CRect pin = PinDe(non, GFX_PIN_SORTIE)->GetRect();
    EXPECT_TRUE(peintures.region.intersects(QRect(Client(pin.TopLeft()), QSize(pin.Width() + 40, pin.Height()))));
    EXPECT_EQ(PixelsPerimes(), 0);

    // Drawn again in parts, the live values, their forcing colour and the
    // links' colours come out as in a drawing of the whole window, at 1/1
    // and at 3/2, where the values' texts are wider.
    EXPECT_EQ(PixelsParTuiles(), 0);
    ASSERT_TRUE(Run(kZoom150));
    ASSERT_EQ(vue->GetNumerateur(), 3);
    EXPECT_EQ(PixelsParTuiles(), 0);
}
