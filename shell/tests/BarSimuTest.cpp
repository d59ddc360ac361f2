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

#include <QElapsedTimer>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <set>
#include <vector>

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

// An arrow held on the bar's numbers steps further the longer it is held:
// the refresh period by 100 ms at once, by 200 after a second and by 300 after
// three; the simulation step by one base step, then ten after a second. A new
// press starts again at the first step.
TEST_F(BarSimuTest, AHeldArrowStepsTheNumbersFurtherTheLongerItIsHeld)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    AppSettings().m_bAffichePeriode = true;
    ASSERT_TRUE(Run(kSimulation));
    auto* barre = qobject_cast<CIhmQ2BarSimu*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_SIMU));
    ASSERT_NE(barre, nullptr);
    const int base = CIhmQ2BarSimu::PasBaseDe(Frame()->GetActiveProjetDoc());
    ASSERT_GT(base, 0);

    // Repeats slower than the platform's, so that a hold of more than three
    // seconds stays within the period's range.
    class CRepetitionLente : public QProxyStyle {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
            QStyleHintReturn* retour) const override
        {
            if (hint == SH_SpinBox_ClickAutoRepeatThreshold)
                return 350;
            if (hint == SH_SpinBox_ClickAutoRepeatRate)
                return 500;
            return QProxyStyle::styleHint(hint, option, widget, retour);
        }
    } lente;
    // The up arrow held down with the mouse so long: each step taken, with
    // the time it came, by the clock from before the press.
    struct SPas {
        qint64 quand;
        int valeur;
    };
    const auto tenir = [](QSpinBox& nombre, int ms) {
        std::vector<SPas> pas;
        QElapsedTimer tenu;
        int avant = nombre.value();
        const auto lien = QObject::connect(&nombre, &QSpinBox::valueChanged, [&](int valeur) {
            pas.push_back({tenu.elapsed(), valeur - avant});
            avant = valeur;
        });
        QStyleOptionSpinBox option;
        option.initFrom(&nombre);
        option.subControls = QStyle::SC_All;
        const QPoint haut =
            nombre.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &nombre).center();
        tenu.start();
        QTest::mousePress(&nombre, Qt::LeftButton, {}, haut);
        QTest::qWait(ms);
        QTest::mouseRelease(&nombre, Qt::LeftButton, {}, haut);
        QObject::disconnect(lien);
        return pas;
    };
    // The steps by how long the key had been held when they came, those
    // within 20 ms of a change of step left out.
    const auto parDuree = [](const std::vector<SPas>& pas, const std::vector<qint64>& limites) {
        std::vector<std::set<int>> valeurs(limites.size() + 1);
        for (const SPas& p : pas) {
            size_t tranche = 0;
            bool bord = false;
            for (qint64 limite : limites) {
                bord = bord || std::abs(p.quand - limite) < 20;
                tranche += p.quand >= limite;
            }
            if (!bord)
                valeurs[tranche].insert(p.valeur);
        }
        return valeurs;
    };

    QSpinBox& periode = *barre->GetPeriode();
    periode.setStyle(&lente);
    periode.setValue(100);
    const auto periodes = tenir(periode, 3800);
    ASSERT_FALSE(periodes.empty());
    EXPECT_EQ(periodes.front().valeur, 100);
    EXPECT_EQ(parDuree(periodes, {1000, 3000}), (std::vector<std::set<int>>{{100}, {200}, {300}}));
    // A new press (the up key): 100 again.
    const int avant = periode.value();
    QTest::keyClick(&periode, Qt::Key_Up);
    EXPECT_EQ(periode.value() - avant, 100);

    QSpinBox& pas = *barre->GetPas();
    pas.setStyle(&lente);
    pas.setValue(base);
    EXPECT_EQ(parDuree(tenir(pas, 1600), {1000}), (std::vector<std::set<int>>{{base}, {10 * base}}));
    periode.setStyle(nullptr);
    pas.setStyle(nullptr);
    ASSERT_TRUE(Run(kEdition));
}
