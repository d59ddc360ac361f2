// A block's parameter dialog driven from the block: its record loaded into
// the pages, fields changed, OK or Cancel, and the record read back.
#include "FbdTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "blocks/FbdCompteurs.h"
#include "blocks/FctMetier.h"
#include "blocks/FctParamExplorer.h"
#include "dialogs/IhmDlgParam.h"
#include "ladder/LdServices.h"
#include "parampages/IhmDlgParamMetier.h"
#include "parampages/IhmParamCommun.h"
#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmParamPropSheet.h"
#include "platform/Notifier.h"

namespace {

// Fixture for tests that drive a block's dialog from outside: a test makes a block, sets its
// record, opens the dialog through Edit and, once it has closed, reads the block again with
// Valeur.
class DlgParamTest : public FbdTest {
protected:
    void SetUp() override
    {
        FbdTest::SetUp();
        EnsureApp();
        // Types 5 and 84 get the same pins and parameters, so one set of indexes serves both:
        // SetParam's 0, 1 and 2 are P1, P2 and P3, and SetAux's 0 is the preselection.
        for (uint16_t type : {uint16_t{5}, uint16_t{84}}) {
            Define(DefBuilder(type, type == 5 ? "COUNTER" : "HIGH SPEED COUNTER")
                       .Entree("I1L_COMPTAGE")
                       .Sortie("O1R_SORTIE")
                       .Aux("O2R_VALEUR DE PRESELECTION")
                       .Param("P1", 1, TYPE_DONNEE_S16)
                       .Param("P2", 0, TYPE_DONNEE_BOOL)
                       .Param("P3", 0, TYPE_DONNEE_BOOL)
                       .Param("P4_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
        }
        InstallDlgParam();
    }
    void TearDown() override
    {
        ResetLdServices();
        FbdTest::TearDown();
    }

    // Runs the block's dialog; act sees the dialog while it is open.
    void Edit(CFctBase& bloc, const std::function<void(CIhmDlgParam&)>& act)
    {
        bool vu = false;
        // EditParam blocks until the dialog closes, so the work is queued first and runs inside
        // the dialog's own event loop. The locals captured by reference are still alive then.
        QTimer::singleShot(0, [&] {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            vu = true;
            act(*dlg);
            // A dialog that act left open must be closed here, otherwise EditParam would not
            // return and the test would hang. Cancel is used so that closing stores nothing.
            if (dlg->isVisible())
                dlg->reject();
        });
        bloc.EditParam(0);
        // A failed ASSERT in the lambda leaves only the lambda. This check also catches a dialog
        // that never opened, where act's expectations would silently not have run.
        EXPECT_TRUE(vu);
    }
    // Page 0 is the common comment page and page 1 the counter's own. The cast result is
    // dereferenced unchecked, so this is for counter dialogs only, not for blocks with a single
    // page.
    static CIhmParamFbdCounter& Page(CIhmDlgParam& dlg)
    {
        return *dynamic_cast<CIhmParamFbdCounter*>(dlg.GetSheet().GetPage(1));
    }
    // The cast is not checked at run time: T must be the real widget class behind the id.
    template <class T>
    static T* Item(CIhmParamFbdCounter& page, int id)
    {
        return static_cast<T*>(page.GetDlgItem(id));
    }
    // Reads from a fresh record filled by the block, so it sees what was stored and not what the
    // page shows. Names starting with O are looked up by prefix among the auxiliary pins: O2R_PS1
    // finds the pin defined as O2R_VALEUR DE PRESELECTION, though they share only O2R_. Other
    // names are looked up among the parameters.
    static int32_t Valeur(CFctBase& bloc, const char* nom)
    {
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc.GetParams(*record);
        return nom[0] == 'O' ? CFctParamExplorer::GetValeurPrefixe(nom, record->pinsAux)
                             : CFctParamExplorer::GetValeur(nom, record->params);
    }

    // Must stay declared before garde, which refers to it: members are destroyed in reverse order,
    // so the guard goes first.
    platform::RecordingNotifier notes;
    platform::ScopedNotifier garde{notes};
};

TEST_F(DlgParamTest, CounterRecordRoundTripsThroughItsPage)
{
    auto bloc = Make(5);
    SetParam(*bloc, 0, 30);
    SetParam(*bloc, 1, 1);
    // P3 at 0 is the single cycle; choosing repetitive below turns it into 1, while P2 is left
    // alone and must come back as 1.
    SetParam(*bloc, 2, 0);
    SetAux(*bloc, 0, 100);
    Edit(*bloc, [](CIhmDlgParam& dlg) {
        CIhmParamPropSheet& sheet = dlg.GetSheet();
        ASSERT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(sheet.GetTabControl()->tabText(0), "Commentaires");
        EXPECT_EQ(sheet.GetTabControl()->tabText(1), "Paramètres");
        EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 1);
        CIhmParamFbdCounter& page = Page(dlg);
        EXPECT_EQ(Item<QGroupBox>(page, CIhmParamFbdCounter::IDC_GROUPE_COMPTAGE)->title(), "Comptage");
        EXPECT_EQ(Item<QLabel>(page, CIhmParamFbdCounter::IDC_PLAGE_PRESELECTION)->text(), "(0...32767)");
        EXPECT_EQ(Item<QLineEdit>(page, CIhmParamFbdCounter::IDC_PRESELECTION)->text(), "100");
        EXPECT_TRUE(Item<QRadioButton>(page, CIhmParamFbdCounter::IDC_SORTIE_ZERO)->isChecked());
        EXPECT_TRUE(Item<QCheckBox>(page, CIhmParamFbdCounter::IDC_RECUP)->isChecked() == false);
        // A single cycle greys the pulse length; repetitive enables it, value kept.
        auto* impulsion = Item<QLineEdit>(page, CIhmParamFbdCounter::IDC_IMPULSION);
        EXPECT_TRUE(impulsion->isReadOnly());
        EXPECT_FALSE(page.GetDlgItem(CIhmParamFbdCounter::IDC_SPIN_IMPULSION)->isEnabled());
        // click() emits clicked as a user's choice would; setChecked would emit only toggled.
        Item<QRadioButton>(page, CIhmParamFbdCounter::IDC_REPETITIF)->click();
        EXPECT_FALSE(impulsion->isReadOnly());
        EXPECT_TRUE(page.GetDlgItem(CIhmParamFbdCounter::IDC_SPIN_IMPULSION)->isEnabled());
        EXPECT_EQ(impulsion->text(), "30");
        impulsion->setText("45");
        Item<QLineEdit>(page, CIhmParamFbdCounter::IDC_PRESELECTION)->setText("250");
        Item<QCheckBox>(page, CIhmParamFbdCounter::IDC_RECUP)->setChecked(true);
        // Button 1 is OK and button 2 is Cancel.
        dlg.GetButton(1)->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_TRUE(notes.calls.empty());
    EXPECT_EQ(Valeur(*bloc, "P1"), 45);
    EXPECT_EQ(Valeur(*bloc, "P2"), 1);
    EXPECT_EQ(Valeur(*bloc, "P3"), 1);
    EXPECT_EQ(Valeur(*bloc, "O2R_PS1"), 250);
    // The box is the inverse of the parameter: P4 at its default of 1 showed it unticked, and
    // ticking it stored 0.
    EXPECT_EQ(Valeur(*bloc, "P4_RECUP_COUPURE_SECT"), 0);
}

// The stored pulse of 0 lies below this type's minimum of 1, so the page shows 1. Cancel must not
// write that correction back: P1 is still 0 afterwards.
TEST_F(DlgParamTest, FastCounterPulseStartsAtOneAndCancelStoresNothing)
{
    auto bloc = Make(84);
    SetParam(*bloc, 0, 0);
    SetParam(*bloc, 2, 1);
    Edit(*bloc, [this](CIhmDlgParam& dlg) {
        CIhmParamFbdCounter& page = Page(dlg);
        EXPECT_EQ(Item<QLineEdit>(page, CIhmParamFbdCounter::IDC_IMPULSION)->text(), "1");
        EXPECT_EQ(Item<QLabel>(page, CIhmParamFbdCounter::IDC_PLAGE_IMPULSION)->text(), "(1...32767)");
        // An out-of-range value and a press on Cancel: no range message.
        Item<QLineEdit>(page, CIhmParamFbdCounter::IDC_PRESELECTION)->setText("40000");
        // Sends real mouse events to the button, where click() would only emit its signals.
        QTest::mouseClick(dlg.GetButton(2), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(page.IsCancel());
        EXPECT_TRUE(notes.calls.empty());
    });
    EXPECT_EQ(Valeur(*bloc, "P1"), 0);
    EXPECT_EQ(Valeur(*bloc, "O2R_PS1"), 0);
}

// 40000 is above 32767, so OK gives one message and leaves the dialog open. Edit then cancels it,
// and the preselection keeps its 0.
TEST_F(DlgParamTest, OutOfRangeFieldKeepsTheDialogOpenOnOk)
{
    auto bloc = Make(5);
    Edit(*bloc, [this](CIhmDlgParam& dlg) {
        Item<QLineEdit>(Page(dlg), CIhmParamFbdCounter::IDC_PRESELECTION)->setText("40000");
        dlg.GetButton(1)->click();
        EXPECT_TRUE(dlg.isVisible());
        // ASSERT rather than EXPECT, because the next line indexes the first call.
        ASSERT_EQ(notes.calls.size(), 1u);
        EXPECT_EQ(notes.calls[0].text, "Entrez un nombre entier compris entre 0 et 32767.");
    });
    EXPECT_EQ(Valeur(*bloc, "O2R_PS1"), 0);
}

TEST_F(DlgParamTest, CommentAndDisplayOptionsGoBackToTheBlock)
{
    auto bloc = Make(5);
    // The block keeps CR LF line ends while the text field works with LF alone, so the text is
    // converted on the way in and again on the way out.
    bloc->SetCommentaire("un\r\ndeux");
    bloc->SetAfficheNumero(true);
    Edit(*bloc, [](CIhmDlgParam& dlg) {
        auto* commun = dynamic_cast<CIhmParamCommun*>(dlg.GetSheet().GetPage(0));
        ASSERT_NE(commun, nullptr);
        // A counter's dialog opens on its parameter tab, so the comment tab is brought forward
        // first.
        dlg.GetSheet().GetTabControl()->setCurrentIndex(0);
        auto* texte = static_cast<QPlainTextEdit*>(FindControl(*commun, CIhmParamCommun::IDC_COMMENTAIRE));
        EXPECT_EQ(texte->toPlainText(), "un\ndeux");
        texte->setPlainText("trois\nquatre");
        static_cast<QCheckBox*>(FindControl(*commun, CIhmParamCommun::IDC_AFFICHE_NUMERO))->setChecked(false);
        static_cast<QCheckBox*>(FindControl(*commun, CIhmParamCommun::IDC_AFFICHE_COMMENTAIRE))->setChecked(true);
        dlg.GetButton(1)->click();
    });
    EXPECT_EQ(bloc->GetCommentaire(), "trois\r\nquatre");
    EXPECT_FALSE(bloc->IsAfficheNumero());
    EXPECT_TRUE(bloc->IsAfficheCommentaire());
    // The comment changed: the comment's undo step is kept.
    EXPECT_EQ(document.endSteps, (std::vector<int>{0}));
}

TEST_F(DlgParamTest, InputBlockChoosesItsPictureByDoubleClick)
{
    Define(DefBuilder(35, "IN_TOR").Sortie("O1R_ENTREE TOR").Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
    auto bloc = Make(35);
    // The test picks the picture at index 2, so at least three are needed.
    ASSERT_GT(bloc->GetNbEntreesBitmap(), 2);
    Edit(*bloc, [&](CIhmDlgParam& dlg) {
        auto* commun = dynamic_cast<CIhmParamCommun*>(dlg.GetSheet().GetPage(0));
        ASSERT_NE(commun, nullptr);
        // This block has a parameter but no page of its own, so the common page stands alone.
        EXPECT_EQ(dlg.GetSheet().GetPageCount(), 1);
        commun->OnInitDialog();
        auto* images = static_cast<QListWidget*>(FindControl(*commun, CIhmParamCommun::IDC_IMAGES));
        EXPECT_FALSE(images->isHidden());
        EXPECT_EQ(images->count(), bloc->GetNbEntreesBitmap());
        EXPECT_TRUE(FindControl(*commun, CIhmParamCommun::IDC_AFFICHE_SUPERVISION)->isHidden());
        const QRect rect = images->visualItemRect(images->item(2));
        // Item views receive the mouse on their viewport, and visualItemRect gives viewport
        // coordinates. The click comes first, as it would from a user, and the double click then
        // closes the dialog as OK.
        QTest::mouseClick(images->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(images->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(commun->GetImage(), 2);
    });
    // The dialog closed as OK: the views were redrawn.
    EXPECT_EQ(document.redraws, 1);
}

TEST_F(DlgParamTest, LadderElementHasAOneLineCommentAndNoNumberBox)
{
    Define(DefBuilder(151, "LD"));
    auto bloc = Make(151);
    ASSERT_TRUE(bloc->IsLadder());
    // The page is used without a dialog, so OnInitDialog is called by hand, after the comment has
    // been set.
    CIhmParamCommun page(bloc.get());
    page.SetCommentaire("contact");
    page.OnInitDialog();
    EXPECT_TRUE(page.IsMonoLigne());
    // For other blocks this id is a multi-line QPlainTextEdit; the checked cast proves that a
    // ladder element gets a QLineEdit instead.
    auto* ligne = qobject_cast<QLineEdit*>(FindControl(page, CIhmParamCommun::IDC_COMMENTAIRE));
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->text(), "contact");
    EXPECT_TRUE(FindControl(page, CIhmParamCommun::IDC_AFFICHE_NUMERO)->isHidden());
    EXPECT_TRUE(FindControl(page, CIhmParamCommun::IDC_IMAGES)->isHidden());
}

TEST_F(DlgParamTest, AnExtendedBusinessBlockShowsItsOnePageAsParametres)
{
    CFctMetierExt bloc(std::make_shared<CFctMetierDef>(nullptr));
    CIhmDlgParamMetier page;
    SPagesParam pages;
    pages.pages[0] = &page;
    pages.nPages = 1;
    bool vu = false;
    // The sheet is run through the service and not through EditParam, so Edit cannot be used and
    // the test queues its own timer.
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<CIhmDlgParam*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        vu = true;
        EXPECT_EQ(dlg->GetSheet().GetPageCount(), 1);
        EXPECT_EQ(dlg->GetSheet().GetTabControl()->tabText(0), "Paramètres");
        // Closing with OK lets runSheet return, and gives the FCT_IDOK expected below.
        dlg->GetButton(1)->click();
    });
    EXPECT_EQ(FctServices().runSheet(&bloc, pages, "REGLAGES", false), FCT_IDOK);
    EXPECT_TRUE(vu);
}

} // namespace
