// The simulation bar in the running program: it shows in simulation with
// its skinned buttons, which run the simulation commands, and the sentence
// around the refresh period and the simulation step when the preferences
// ask for it; the numbers typed go to the settings.
#include "ProgrammeTestSupport.h"

#include "bars/BarSimu.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "ProjetDocInterface.h"
#include "Settings.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QLabel>
#include <QSpinBox>

namespace {

constexpr uint32_t kSimulation = 32812;
constexpr uint32_t kEdition = 32811;

class BarSimuTest : public ProgrammeTest {};

} // namespace

TEST_F(BarSimuTest, InSimulationTheBarRunsTheSimulatorsCommandsAndSetsTheRefreshPeriod)
{
    ASSERT_TRUE(Start());
    // The status bar's link pane shows the serial port's picture.
    EXPECT_FALSE(Frame()->GetIconeLiaison()->pixmap().isNull());
    ASSERT_NE(NewProject(), nullptr);
    auto* barre = qobject_cast<CIhmQ2BarSimu*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_SIMU));
    ASSERT_NE(barre, nullptr);
    EXPECT_FALSE(barre->isVisibleTo(Frame()));

    AppSettings().m_bAffichePeriode = true;
    ASSERT_TRUE(Run(kSimulation));
    IIhmProjetDoc* doc = Frame()->GetActiveProjetDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation);
    EXPECT_TRUE(barre->isVisibleTo(Frame()));
    EXPECT_EQ(barre->GetMode(), IIhmProjetDoc::kSimulation);

    // The sentence is cut around its two numbers.
    const auto morceaux = CIhmQ2BarSimu::Couper(LoadLangString(CIhmQ2BarSimu::IDS_PHRASE_SIMU));
    ASSERT_EQ(morceaux.size(), 3u);
    EXPECT_EQ(barre->GetTexte(CIhmQ2BarSimu::ID_TEXTE_MILIEU)->text().toStdString(),
        platform::Cp1252ToUtf8(morceaux[1]));
    EXPECT_TRUE(barre->GetTexte(CIhmQ2BarSimu::ID_TEXTE_APRES)->isVisibleTo(barre));
    EXPECT_EQ(barre->GetPeriode()->value(), AppSettings().GetModeSetting());
    barre->GetPeriode()->setValue(700);
    EXPECT_EQ(AppSettings().GetModeSetting(), 700);
    // The running monitoring thread takes the new period, in 100 ms units.
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(doc);
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->Doc().GetMonitor().GetPeriode(), 7);
    // The step counts in multiples of the program's base step.
    const int pas = CIhmQ2BarSimu::PasBaseDe(doc);
    ASSERT_GT(pas, 0);
    EXPECT_EQ(barre->GetPas()->singleStep(), pas);
    EXPECT_EQ(barre->GetPas()->value() % pas, 0);

    // The pause button is the pause command: it stops the running simulator.
    auto* pause = qobject_cast<CIhmQ2Button*>(barre->GetItem(CIhmQ2BarSimu::ID_PAUSE));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(barre->GetItem(CIhmQ2BarSimu::ID_RUN_MODULE), nullptr);
    Frame()->MettreAJourCommandes();
    ASSERT_EQ(pause->isEnabled(), Frame()->Commande(CIhmQ2BarSimu::ID_PAUSE)->isEnabled());
    if (doc->GetEtatSimu() == IIhmProjetDoc::kSimuMarche) {
        ASSERT_TRUE(pause->isEnabled());
        pause->click();
        ProcessEvents();
        EXPECT_EQ(doc->GetEtatSimu(), IIhmProjetDoc::kSimuPause);
        Frame()->MettreAJourCommandes();
        EXPECT_TRUE(pause->isChecked());
    }

    // Without the preference the bar keeps its buttons only.
    AppSettings().m_bAffichePeriode = false;
    barre->SetMode(IIhmProjetDoc::kSimulation);
    EXPECT_FALSE(barre->GetPeriode()->isVisibleTo(barre));
    EXPECT_TRUE(pause->isVisibleTo(barre));
    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(barre->isVisibleTo(Frame()));
}
