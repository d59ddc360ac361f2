// The live values of an FBD sheet in simulation, in the running program:
// a refresh in which nothing changed draws nothing again, one in which a
// value changed draws again only what shows it (value fields, link colours),
// and what the window then shows is what a drawing of the whole window
// shows, forcing colours included, at 1/1 and at 3/2.
#include "FeuilleFbdEssai.h"
#include "PeinturesEssai.h"

#include "dialogs/IhmDlgHelp.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

enum : uint32_t { kSimulation = 32812, kPauseRun = 32983, kMaintien = 32891, kZoom150 = 32947 };

class RafraichissementValeursTest : public FeuilleFbdEssai {};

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
    ASSERT_TRUE(WaitForRounds(*doc, 3));
    ProcessEvents();

    // Refreshes in which no value changes draw nothing again.
    peintures.region = QRegion();
    ASSERT_TRUE(WaitForRounds(*doc, 4));
    ProcessEvents();
    EXPECT_TRUE(peintures.region.isEmpty()) << Surface(peintures.region);
    EXPECT_EQ(PixelsPerimes(*vue), 0);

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
    ASSERT_TRUE(WaitForRounds(*doc, 3));
    ASSERT_TRUE(Run(kPauseRun));
    ProcessEvents();
    EXPECT_EQ(PixelsPerimes(*vue), 0);

    // Held off while paused; the run goes on and its refreshes bring the
    // gate's output back on.
    AnswerNextDialog([](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr);
        dialogue->GetRadios()->button(0)->click();
        dialogue->accept();
    });
    ASSERT_TRUE(Run(kMaintien));
    ProcessEvents();
    EXPECT_EQ(Valeur(blocNon, 0), 0u);
    peintures.region = QRegion();
    ASSERT_TRUE(Run(kPauseRun));
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    ASSERT_TRUE(WaitForRounds(*doc, 2));
    ASSERT_TRUE(Run(kPauseRun));
    ProcessEvents();
    const int fenetre = vue->viewport()->width() * vue->viewport()->height();
    EXPECT_FALSE(peintures.region.isEmpty());
    EXPECT_LT(Surface(peintures.region), fenetre / 10);
    // The gate's output field was among the parts drawn again.
    const CRect pin = PinDe(non, GFX_PIN_SORTIE)->GetRect();
    EXPECT_TRUE(peintures.region.intersects(QRect(Client(pin.TopLeft()), QSize(pin.Width() + 40, pin.Height()))));
    EXPECT_EQ(PixelsPerimes(*vue), 0);

    // Drawn again in parts, the live values, their forcing colour and the
    // links' colours come out as in a drawing of the whole window, at 1/1
    // and at 3/2, where the values' texts are wider.
    EXPECT_EQ(PixelsParTuiles(*vue), 0);
    ASSERT_TRUE(Run(kZoom150));
    ASSERT_EQ(vue->GetNumerateur(), 3);
    EXPECT_EQ(PixelsParTuiles(*vue), 0);
}
