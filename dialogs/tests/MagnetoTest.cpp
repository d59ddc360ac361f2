// The simulation recorder: the acceleration control of the monitoring
// thread's tick, the clock record's dates, the slider's ends and the keys
// that refuse a period ending before it starts.
#include "AppTestSupport.h"

#include "dialogs/IhmWndMagneto.h"

#include "bars/Q2Button.h"
#include "core/LangString.h"
#include "platform/Notifier.h"

#include <QCheckBox>
#include <QTimer>
#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A simulated clock that stands still, and the speed commands it got.
class SimulateurEssai : public IIhmMagnetoSimulateur {
public:
    QDateTime date;
    struct SVitesse {
        uint8_t cycles;
        uint32_t acceleration;
        bool tous;
    };
    std::vector<SVitesse> vitesses;

    bool LireHorloge(uint8_t horloge[7]) override
    {
        HorlogeDate(date, horloge);
        return true;
    }
    bool EcrireHorloge(const uint8_t horloge[7]) override
    {
        date = DateHorloge(horloge);
        return true;
    }
    void Vitesse(uint8_t cycles, uint32_t acceleration, bool tous) override
    {
        vitesses.push_back({cycles, acceleration, tous});
    }
};

class MagnetoTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
};

const QDateTime kDebut(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);

TEST_F(MagnetoTest, theTickSlowsDownNearItsTargetAndFlagsADateOutsideThePeriod)
{
    struct SCas {
        const char* nom;
        int secondesRestantes;
        bool rattrapage;
        bool avance;
        uint32_t base;
        int32_t cycles;
        int32_t duree;
        // 0: no speed command expected.
        uint32_t attendue;
    };
    const SCas cas[] = {
        // 3.5 s (rounded to 4 s) left, P x Q = 100: 4000 / 100.
        {"catch-up near its target", 4, true, false, 65000, 10, 10, 40},
        {"catch-up far from its target", 100000, true, false, 65000, 10, 10, 0},
        {"fast forward near the end", 2, false, true, 500, 10, 10, 20},
        {"playing near the end keeps its speed", 2, false, false, 500, 10, 10, 500},
        {"unknown cycle length", 2, false, true, 500, 10, -1, 0},
    };
    for (const SCas& c : cas) {
        SMagnetoPartage partage;
        auto simulateur = std::make_shared<SimulateurEssai>();
        simulateur->date = kDebut.addSecs(10);
        partage.simulateur = simulateur;
        partage.debut = kDebut;
        partage.fin = simulateur->date.addSecs(c.rattrapage ? 1000000 : c.secondesRestantes);
        partage.cible = simulateur->date.addSecs(c.secondesRestantes);
        partage.engage = 1;
        partage.rattrapage = c.rattrapage ? 1 : 0;
        partage.avanceRapide = c.avance ? 1 : 0;
        partage.accelerationBase = c.base;
        partage.cycles = c.cycles;
        partage.dureeCycle = c.duree;
        partage.OnTick();
        if (c.attendue == 0) {
            EXPECT_TRUE(simulateur->vitesses.empty()) << c.nom;
        } else {
            ASSERT_EQ(simulateur->vitesses.size(), 1u) << c.nom;
            EXPECT_EQ(simulateur->vitesses[0].acceleration, c.attendue) << c.nom;
            EXPECT_FALSE(simulateur->vitesses[0].tous) << c.nom;
        }
        EXPECT_EQ(partage.horsPeriode.load(), 0) << c.nom;
    }
    // Outside the period: flagged, nothing sent; not engaged: nothing at all.
    SMagnetoPartage partage;
    auto simulateur = std::make_shared<SimulateurEssai>();
    simulateur->date = kDebut.addSecs(-1);
    partage.simulateur = simulateur;
    partage.debut = kDebut;
    partage.fin = kDebut.addSecs(60);
    partage.OnTick();
    EXPECT_EQ(partage.horsPeriode.load(), 0);
    partage.engage = 1;
    partage.OnTick();
    EXPECT_EQ(partage.horsPeriode.load(), 1);
    EXPECT_TRUE(simulateur->vitesses.empty());
}

TEST_F(MagnetoTest, clockRecordDatesKeepTheirFieldsAndSecondsRoundToTheNearest)
{
    const QDateTime date(QDate(2099, 12, 31), QTime(23, 58, 7), Qt::UTC);
    uint8_t horloge[7] = {};
    HorlogeDate(date, horloge);
    // Second, minute, hour, day of week (Thursday), day, month, year - 2000.
    const uint8_t attendu[7] = {7, 58, 23, 3, 31, 12, 99};
    EXPECT_TRUE(std::equal(horloge, horloge + 7, attendu));
    EXPECT_EQ(DateHorloge(horloge), date);
    const uint8_t faux[7] = {0, 0, 0, 0, 31, 2, 30};
    EXPECT_FALSE(DateHorloge(faux).isValid());
    EXPECT_EQ(TexteDate(QDateTime()), "DATE TIME INVALIDE");
    EXPECT_EQ(SecondesEntre(kDebut, kDebut.addMSecs(1499)), 1);
    EXPECT_EQ(SecondesEntre(kDebut, kDebut.addMSecs(1500)), 2);
    EXPECT_EQ(SecondesEntre(kDebut.addYears(3), kDebut), -3 * 365 * 86400 - 86400);
}

TEST_F(MagnetoTest, keysAndCursorRefuseAPeriodEndingBeforeItStarts)
{
    platform::RecordingNotifier messages;
    platform::ScopedNotifier scoped(messages);
    SMagnetoPartage partage;
    auto simulateur = std::make_shared<SimulateurEssai>();
    partage.simulateur = simulateur;
    CIhmWndMagneto magneto(partage);
    magneto.resize(640, 320);
    magneto.show();
    magneto.GetPeriode()->setChecked(true);
    magneto.GetHeureDebut()->setTime(QTime(0, 0));
    magneto.GetHeureFin()->setTime(QTime(0, 0));
    magneto.GetDateDebut()->setDate(QDate(2030, 1, 2));
    magneto.GetDateFin()->setDate(QDate(2030, 1, 1));
    // The start picker moved the simulated clock.
    EXPECT_EQ(simulateur->date.date(), QDate(2030, 1, 2));
    const QDateTime avant = magneto.GetCurseur()->GetDate();
    magneto.OnDebut();
    magneto.OnFin();
    magneto.OnAvancePresse();
    CIhmMagnetoCursorWnd* curseur = magneto.GetCurseur();
    QTest::mousePress(curseur, Qt::LeftButton, {}, QPoint(curseur->XDate(curseur->GetDate()), 50));
    QTest::mouseMove(curseur, QPoint(curseur->width() - 20, 50));
    QTest::mouseRelease(curseur, Qt::LeftButton, {}, QPoint(curseur->width() - 20, 50));
    ASSERT_EQ(messages.calls.size(), 4u);
    for (const auto& call : messages.calls)
        EXPECT_EQ(call.text, LoadLangString(41219));
    EXPECT_EQ(magneto.GetCurseur()->GetDate(), avant);
    EXPECT_EQ(partage.avanceRapide.load(), 0);
    // A sound period: the start key brings the cursor and the clock back.
    magneto.GetDateFin()->setDate(QDate(2030, 1, 9));
    curseur->SetDate(QDateTime(QDate(2030, 1, 5), QTime(0, 0), Qt::UTC));
    magneto.GetCle(CIhmWndMagneto::ID_DEBUT)->click();
    EXPECT_EQ(curseur->GetDate(), QDateTime(QDate(2030, 1, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(simulateur->date, curseur->GetDate());
    EXPECT_EQ(messages.calls.size(), 4u);
}

// A simulated clock that reaches any date it is sent to at full speed.
class SimulateurRapide : public SimulateurEssai {
public:
    QDateTime cible;
    void Vitesse(uint8_t cycles, uint32_t acceleration, bool tous) override
    {
        SimulateurEssai::Vitesse(cycles, acceleration, tous);
        if (acceleration == CIhmMagnetoSlider::kMax && cible.isValid())
            date = cible;
    }
};

TEST_F(MagnetoTest, aRunWithTheCursorInsideThePeriodFirstRunsTheModuleToTheCursorAndStaysThere)
{
    SMagnetoPartage partage;
    auto simulateur = std::make_shared<SimulateurRapide>();
    partage.simulateur = simulateur;
    CIhmWndMagneto magneto(partage);
    magneto.GetPeriode()->setChecked(true);
    magneto.GetDateDebut()->setDate(kDebut.date());
    magneto.GetHeureDebut()->setTime(kDebut.time());
    magneto.GetDateFin()->setDate(kDebut.date().addDays(4));
    magneto.GetHeureFin()->setTime(kDebut.time());
    const QDateTime curseur = kDebut.addDays(2);
    magneto.GetCurseur()->SetDate(curseur);
    simulateur->cible = curseur;

    magneto.OnEtatSimu(2);
    // The wait dialog closed once the module got to the cursor; the run
    // goes on from there at the normal speed.
    EXPECT_EQ(partage.engage.load(), 1);
    EXPECT_EQ(partage.rattrapage.load(), 0);
    EXPECT_EQ(magneto.GetCurseur()->GetDate(), curseur);
    EXPECT_EQ(magneto.GetCurseur()->GetDebut(), kDebut);
    EXPECT_EQ(simulateur->date, curseur);
    ASSERT_FALSE(simulateur->vitesses.empty());
    EXPECT_EQ(simulateur->vitesses.back().acceleration, 1u);
    EXPECT_EQ(magneto.GetEtatCles(), CIhmWndMagneto::kCleEngage);
    EXPECT_FALSE(magneto.GetDateDebut()->isEnabled());
    // Engaged already: a second run request changes nothing.
    const size_t vitesses = simulateur->vitesses.size();
    magneto.OnEtatSimu(2);
    EXPECT_EQ(simulateur->vitesses.size(), vitesses);
}

TEST_F(MagnetoTest, theSliderRunsFromTwoAtItsLeftEdgeToSixtyFiveThousandAtItsRight)
{
    CIhmMagnetoSlider slider;
    slider.resize(300, 18);
    EXPECT_EQ(slider.ValeurX(0), 2u);
    EXPECT_EQ(slider.ValeurX(8), 2u);
    EXPECT_EQ(slider.ValeurX(299), 65000u);
    EXPECT_EQ(slider.ValeurX(2000), 65000u);
    slider.SetValeur(1);
    EXPECT_EQ(slider.GetValeur(), 2u);
}

} // namespace

namespace {

// A simulated clock that runs a minute per read while the run is engaged.
class SimulateurCourant : public SimulateurEssai {
public:
    SMagnetoPartage* partage = nullptr;
    bool LireHorloge(uint8_t horloge[7]) override
    {
        if (partage && partage->engage.load())
            date = date.addSecs(60);
        return SimulateurEssai::LireHorloge(horloge);
    }
};

// A period ending stops the run with its message; switched on again, the
// period bounds the next run the same way: the run starts at the period's
// start, the display follows it and the end stops it again.
TEST_F(MagnetoTest, aPeriodEndStopsOneRunAfterAnother)
{
    platform::RecordingNotifier messages;
    platform::ScopedNotifier scoped(messages);
    SMagnetoPartage partage;
    auto simulateur = std::make_shared<SimulateurCourant>();
    simulateur->partage = &partage;
    partage.simulateur = simulateur;
    CIhmWndMagneto magneto(partage);
    int arrets = 0;
    magneto.m_Arreter = [&arrets] { ++arrets; };
    magneto.resize(640, 320);
    magneto.show();
    QCheckBox* periode = magneto.GetPeriode();
    const QDateTime debut = kDebut;
    const QDateTime fin = kDebut.addSecs(600);
    QTest::mouseClick(periode, Qt::LeftButton, {}, QPoint(8, periode->height() / 2));
    magneto.GetDateDebut()->setDate(debut.date());
    magneto.GetHeureDebut()->setTime(debut.time());
    magneto.GetDateFin()->setDate(fin.date());
    magneto.GetHeureFin()->setTime(fin.time());
    magneto.OnEtatSimu(1);
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        messages.calls.clear();
        magneto.OnEtatSimu(2);
        // From the period's start (the clock reads a minute on each look).
        EXPECT_GE(simulateur->date, debut);
        EXPECT_LT(simulateur->date, debut.addSecs(300));
        EXPECT_TRUE(magneto.GetTimer(1)->isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.calls.empty(); }, 10000));
        EXPECT_EQ(messages.calls[0].text, LoadLangString(41222));
        EXPECT_EQ(arrets, tour + 1);
        EXPECT_GE(magneto.GetAffichage()->GetDate(), fin);
        EXPECT_FALSE(magneto.IsPeriode());
        EXPECT_EQ(partage.engage.load(), 0);
        EXPECT_EQ(magneto.GetEtatCles(), CIhmWndMagneto::kCleRepos);
        // Switched on again, as it was.
        QTest::mouseClick(periode, Qt::LeftButton, {}, QPoint(8, periode->height() / 2));
        ASSERT_TRUE(magneto.IsPeriode());
    }
}

} // namespace
