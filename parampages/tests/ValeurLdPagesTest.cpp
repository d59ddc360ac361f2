// The live-value pages of the ladder counter and timer: what they show and
// refresh, which values stop refreshing once the user enters them, and that
// only those are written back.
#include "FctTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <string>

#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"
#include "parampages/IhmValeurLd.h"
#include "platform/Notifier.h"

namespace {

// Stands for "not written": none of the tests enters or expects this number as a value, so finding
// it after StoreEtat shows the page left that output alone.
constexpr uint32_t kRien = 0xDEAD;

class ValeurLdPagesTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        EnsureApp();
        ResetLdServices();
        RegisterBlocsLd();
        // Outputs are addressed by position: index 1 is O3R in both blocks and index 2 is the
        // timer's O5R. Reordering the Sortie calls would shift what the tests set and read.
        Define(DefBuilder(152, "COUNTER").Entree("I1L").Sortie("O1R_SORTIE").Sortie("O3R", TYPE_DONNEE_S16)
                   .Aux("O2R_VALEUR DE PRESELECTION").Param("P3_LOCKIHM"));
        Define(DefBuilder(153, "TIMER").Entree("I1L").Sortie("O1R_SORTIE").Sortie("O3R", TYPE_DONNEE_U16)
                   .Sortie("O5R", TYPE_DONNEE_U16).Aux("O2R_VALEUR CONSIGNE_T").Aux("O4R_VALEUR CONSIGNE_T")
                   .Aux("O6R_UNITE_CONSIGNE", 1).Param("P1_RECUP_COUPURE_SECT").Param("P2_MODE", 1));
        document.mode = FCT_MODE_SIMULATION;
        graphe.Init(&document);
        compteur = graphe.NewBloc(152, &document);
        compteur->SetNumero(CFctBase::MakeNumeroBlocLd('C', 0));
        tempo = graphe.NewBloc(153, &document);
        tempo->SetNumero(CFctBase::MakeNumeroBlocLd('T', 0));
        // Built here and not as a direct member, because Qt widgets need the application that
        // EnsureApp provides, and members are constructed before SetUp runs.
        pPage = std::make_unique<CIhmValeurLdTimer>();
    }
    void TearDown() override
    {
        ResetLdServices();
        FctTest::TearDown();
    }
    // sendEvent delivers the focus event synchronously, so the page has reacted on return and no
    // shown or active window is needed.
    static void Entrer(QWidget* champ)
    {
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(champ, &focus);
    }
    // The state record the value sheet hands the pages, a mark in the
    // value fields to see what the pages write.
    SFctEtatPins Etat(CFctBase& bloc) const
    {
        SFctEtatPins etat{};
        bloc.GetEtatPins(etat);
        return etat;
    }
    static SFctEtatPins Marque()
    {
        SFctEtatPins etat{};
        for (auto& s : etat.sorties)
            s.nValeur = kRien;
        return etat;
    }
    // Changes a copy of the block's parameters and loads it into pPage; the block's own parameters
    // stay as they were.
    void Mode(CFctBase& bloc, int mode, int unite)
    {
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc.GetParams(*record);
        // Null keys are skipped first, since building a std::string from a null pointer is
        // undefined.
        for (auto& p : record->params)
            if (p.pCle && std::string(p.pCle) == "P2_MODE")
                p.nValeur = static_cast<uint32_t>(mode);
        // O6R is matched at the start of the key only, as the full pin name goes on after it.
        for (auto& p : record->pinsAux)
            if (p.pCle && std::string(p.pCle).rfind("O6R", 0) == 0)
                p.nValeur = static_cast<uint32_t>(unite);
        pPage->LoadParams(*record);
    }

    platform::RecordingNotifier notes;
    // Declared after notes so that it is destroyed first, while the notifier it refers to still
    // exists.
    platform::ScopedNotifier garde{notes};
    CFctGraphe graphe;
    CFctBase* compteur = nullptr;
    CFctBase* tempo = nullptr;
    // Last member, hence destroyed before the graph whose block it was given.
    std::unique_ptr<CIhmValeurLdTimer> pPage;
};

TEST_F(ValeurLdPagesTest, theCounterFollowsItsLiveValueUntilEnteredAndWritesOnlyAModifiedValue)
{
    compteur->SetPinValeur(1, FCT_GROUPE_SORTIE, 42, true);
    CIhmValeurLdCounter p;
    p.SetFct(compteur);
    p.LoadEtat(Etat(*compteur));
    p.EnsureInit();
    auto* champ = static_cast<QLineEdit*>(p.GetDlgItem(CIhmValeurLdCounter::IDC_VALEUR));
    EXPECT_EQ(champ->text(), "42");
    EXPECT_TRUE(p.GetTimer()->isActive());
    // The state loaded above still holds 42, so a displayed 43 can only come from the block
    // itself. Rafraichir is called directly to avoid waiting for the timer.
    compteur->SetPinValeur(1, FCT_GROUPE_SORTIE, 43, true);
    p.Rafraichir();
    EXPECT_EQ(champ->text(), "43");

    // OK untouched: nothing is written.
    {
        CIhmValeurLdCounter intact;
        intact.SetFct(compteur);
        intact.LoadEtat(Etat(*compteur));
        intact.EnsureInit();
        ASSERT_TRUE(intact.OnOK());
        SFctEtatPins etat = Marque();
        intact.StoreEtat(etat);
        EXPECT_EQ(etat.sorties[1].nValeur, kRien);
    }

    // Entered: no longer refreshed; a value beyond the counter's range is
    // refused and the page stays; a good one is written.
    Entrer(champ);
    EXPECT_TRUE(static_cast<QCheckBox*>(p.GetDlgItem(CIhmValeurLdCounter::IDC_MODIFIE))->isChecked());
    compteur->SetPinValeur(1, FCT_GROUPE_SORTIE, 44, true);
    p.Rafraichir();
    EXPECT_EQ(champ->text(), "43");
    // O3R is a signed 16-bit output, so 40000 is over its maximum of 32767.
    champ->setText("40000");
    EXPECT_FALSE(p.OnOK());
    EXPECT_FALSE(notes.calls.empty());
    champ->setText("100");
    ASSERT_TRUE(p.OnOK());
    EXPECT_FALSE(p.GetTimer()->isActive());
    SFctEtatPins etat = Marque();
    p.StoreEtat(etat);
    EXPECT_EQ(etat.sorties[1].nValeur, 100u);
}

TEST_F(ValeurLdPagesTest, enteringTheFirstDelayStopsItsRefreshWhileTheSecondKeepsRefreshing)
{
    CIhmValeurLdTimer& page = *pPage;
    tempo->SetPinValeur(1, FCT_GROUPE_SORTIE, 123, true);
    tempo->SetPinValeur(2, FCT_GROUPE_SORTIE, 45, true);
    // In the value sheet's order: the values, then the parameter record.
    page.LoadEtat(Etat(*tempo));
    Mode(*tempo, 9, 2);
    page.SetFct(tempo);
    page.EnsureInit();
    // The raw value counts tenths here, padded to three digits before the point: 123 reads 012.3
    // and 45 reads 004.5.
    EXPECT_EQ(page.GetEdit(0)->text(), "012.3");
    EXPECT_EQ(page.GetEdit(1)->text(), "004.5");
    EXPECT_EQ(static_cast<QLabel*>(page.GetDlgItem(CIhmValeurLdTimer::IDC_UNITE))->text(), "S");
    EXPECT_TRUE(page.GetEdit(1)->isEnabled());

    Entrer(page.GetEdit(0));
    page.GetEdit(0)->setText("200.5");
    tempo->SetPinValeur(1, FCT_GROUPE_SORTIE, 124, true);
    tempo->SetPinValeur(2, FCT_GROUPE_SORTIE, 46, true);
    page.Rafraichir();
    EXPECT_EQ(page.GetEdit(0)->text(), "200.5");
    EXPECT_EQ(page.GetEdit(1)->text(), "004.6");

    ASSERT_TRUE(page.OnOK());
    SFctEtatPins etat = Marque();
    page.StoreEtat(etat);
    // The point is dropped on the way back: 200.5 gives 2005, not the live 124.
    EXPECT_EQ(etat.sorties[1].nValeur, 2005u);
    EXPECT_EQ(etat.sorties[2].nValeur, kRien);
}

TEST_F(ValeurLdPagesTest, aOneDelayTimerDisablesTheSecondValueAndAPartlyTypedValueReadsBlanksAsZeros)
{
    CIhmValeurLdTimer& page = *pPage;
    page.SetFct(tempo);
    // Unlike mode 9 in the previous test, mode 1 leaves the second value unused; unit 1 also gives
    // two decimals instead of one.
    Mode(*tempo, 1, 1);
    page.LoadEtat(Etat(*tempo));
    page.EnsureInit();
    EXPECT_FALSE(page.GetEdit(1)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(CIhmValeurLdTimer::IDC_MODIFIE_B)->isEnabled());
    // isHidden tells an explicitly hidden label apart; isVisible would be false for every child of
    // a page not shown.
    EXPECT_TRUE(page.GetDlgItem(CIhmValeurLdTimer::IDC_NOM_B)->isHidden());

    Entrer(page.GetEdit(0));
    page.GetEdit(0)->setText("1_.5_");
    ASSERT_TRUE(page.OnOK());
    SFctEtatPins etat = Marque();
    page.StoreEtat(etat);
    // Each blank keeps its place as a zero: 1_.5_ becomes 10.50, stored as 1050 hundredths.
    // Dropping the blanks would give 15.
    EXPECT_EQ(etat.sorties[1].nValeur, 1050u);
}

} // namespace
