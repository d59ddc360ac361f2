// The small dialogs: the list with its question, the timed message, the
// module or extension choice, the welcome dialog's commands, the colours and
// the two forcing values.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "controls/IhmCtrlList.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

namespace {

// Works the small dialogs as a user would, with clicks, typed keys and calls to accept, then reads
// their getters and results. The dialogs are opened with show, which does not block; exec serves
// only where the dialog is expected to close by itself, on its delay or for want of a choice. The
// extension test loads a device catalogue from the program folder, and the operating mode tests
// take their lists from SModes, which owns the modes the dialogs point to.
class PetitsDialoguesTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
};

TEST_F(PetitsDialoguesTest, theListShowsCaptionHeadingAndLinesAndNoAnswersAsClosing)
{
    // The first string is the caption, the second the heading and the rest the lines, so four
    // strings leave two lines.
    CIhmDlgListBox liste({"Titre", "Entete", "un", "deux"});
    EXPECT_EQ(liste.windowTitle(), "Titre");
    EXPECT_EQ(liste.GetListe()->count(), 2);
    // isHidden tells whether the widget was hidden on purpose. isVisible would be false here for
    // every child, since the dialog has not been shown.
    EXPECT_FALSE(liste.GetButton(1)->isHidden());
    EXPECT_TRUE(liste.GetButton(CIhmDlgListBox::IDC_OUI)->isHidden());

    // Given a string number as second argument, the dialog becomes a question: the closing button
    // gives way to yes and no.
    CIhmDlgListBox question({"Titre", "Entete", "un"}, 38021);
    EXPECT_TRUE(question.GetButton(1)->isHidden());
    question.show();
    QTest::mouseClick(question.GetButton(CIhmDlgListBox::IDC_NON), Qt::LeftButton);
    EXPECT_EQ(question.result(), QDialog::Rejected);
    // The click on no closed the dialog, so it is shown again for the other answer.
    question.show();
    QTest::mouseClick(question.GetButton(CIhmDlgListBox::IDC_OUI), Qt::LeftButton);
    EXPECT_EQ(question.result(), QDialog::Accepted);
}

TEST_F(PetitsDialoguesTest, aTimedMessageWithDelayZeroStaysTheDefaultTime)
{
    CIhmDlgSplash splash;
    // Zero does not mean closing at once: it selects 1500.
    splash.SetDelai(0);
    EXPECT_EQ(splash.GetDelai(), 1500);
    splash.SetDelai(20);
    splash.SetTexte("Attente");
    // exec returns only when the delay has run out, with no click from the test, so the delay is
    // cut to 20 first.
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
}

TEST_F(PetitsDialoguesTest, theExtensionChoiceListsOnlyThatTypeAcceptedByTheModule)
{
    // The folder is a setting of the whole process: it is set before the catalogue loads and
    // emptied again at the end.
    platform::SetProgramFolder(QUARN_BIN_DIR);
    CDevCatalogue catalogue;
    {
        platform::RecordingNotifier silence;
        // Messages raised during the load go to the recorder instead of a box. The inner block
        // ends that redirection as soon as the catalogue is loaded.
        platform::ScopedNotifier scoped(silence);
        ASSERT_EQ(catalogue.Load({}, nullptr), 1);
    }
    // Extensions and modules go into one list on purpose, since the dialog has to do the sorting.
    // The module mode below must show as many rows as there are modules, with no extension among
    // them.
    std::vector<CDevBase*> objets;
    for (CDevExtension* x : catalogue.GetExtensions())
        objets.push_back(x);
    for (CDevQ2* m : catalogue.GetModules())
        objets.push_back(m);
    auto* module = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("Q2M20RAD", OBJ_DEV_Q2));
    ASSERT_NE(module, nullptr);

    // Type 3 (catalogue type 2): the input/output extensions only.
    CIhmDlgListContExt extensions(3, objets, module);
    // Without this check the loop below would pass on an empty list.
    ASSERT_GT(extensions.GetListe()->topLevelItemCount(), 0);
    for (int i = 0; i < extensions.GetListe()->topLevelItemCount(); ++i)
        EXPECT_NE(extensions.GetListe()->topLevelItem(i)->text(1), "Q2XCOM01");
    EXPECT_TRUE(extensions.findChild<QLabel*>("8253")->isHidden());
    // The small module accepts none: nothing to choose, the dialog closes.
    auto* petit = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("Q2M10RDN", OBJ_DEV_Q2));
    CIhmDlgListContExt aucune(2, objets, petit);
    EXPECT_TRUE(aucune.IsVide());
    // With no row to choose from, exec must return by itself; a dialog that waited for the user
    // would hang the test.
    EXPECT_EQ(aucune.exec(), QDialog::Rejected);

    // Module mode: the current module's row, its mode kept, OK sets it.
    module->SetModeFonc(1);
    CIhmDlgListContExt modules(0, objets, module);
    EXPECT_EQ(modules.GetListe()->topLevelItemCount(), static_cast<int>(catalogue.GetModules().size()));
    EXPECT_EQ(modules.GetListe()->currentItem()->text(1), "Q2M20RAD");
    EXPECT_TRUE(modules.findChild<QPushButton*>("8252")->isEnabled());
    QTest::mouseClick(modules.findChild<QPushButton*>("8252"), Qt::LeftButton);
    EXPECT_EQ(modules.GetModeChoisi(), 2);
    modules.accept();
    EXPECT_EQ(modules.GetChoix(), module);
    EXPECT_EQ(module->GetModeFonc(), 2);
    platform::SetProgramFolder({});
}

TEST_F(PetitsDialoguesTest, theWelcomeButtonsBecomeTheMainFramesCommands)
{
    // clang-format off
    const struct { uint32_t bouton; std::vector<uint32_t> commandes; } cas[] = {
        {57600, {57600}},
        {57601, {57601}},
        {8343, {32843}},
        {8344, {32843, 32813}},
        {57665, {57665}},
    };
    // clang-format on
    for (const auto& c : cas) {
        // A new dialog for each case, because the click accepts and closes it and the commands
        // belong to that one run.
        CIhmDlgDebutant bienvenue({});
        bienvenue.show();
        QTest::mouseClick(bienvenue.GetBouton(c.bouton), Qt::LeftButton);
        // The vectors are compared in order: button 8344 must give 32843 first and 32813 second.
        EXPECT_EQ(bienvenue.GetCommandes(), c.commandes) << c.bouton;
        EXPECT_EQ(bienvenue.result(), QDialog::Accepted);
        EXPECT_TRUE(bienvenue.GetAfficher());
    }

    CIhmDlgDebutant bienvenue({"/tmp/a/premier.qy2", "/tmp/b/second.qy2"});
    bienvenue.show();
    EXPECT_TRUE(bienvenue.GetRecents()->isHidden());
    // Unlike the other buttons, this one does not end the dialog; it brings up the list of recent
    // files.
    QTest::mouseClick(bienvenue.GetBouton(CIhmDlgDebutant::ID_RECENTS), Qt::LeftButton);
    EXPECT_FALSE(bienvenue.GetRecents()->isHidden());
    // The row shows the file name alone, while GetFichier below must return the full path.
    EXPECT_EQ(bienvenue.GetRecents()->topLevelItem(1)->text(0), "second.qy2");
    bienvenue.GetRecents()->setCurrentItem(bienvenue.GetRecents()->topLevelItem(1));
    // The box has the opposite sense of the getter: checked, it makes GetAfficher false.
    bienvenue.GetPlusAfficher()->setChecked(true);
    // The signal is emitted by hand, without the clicks that would select the row, so the current
    // item was set just before.
    emit bienvenue.GetRecents()->itemDoubleClicked(bienvenue.GetRecents()->topLevelItem(1), 0);
    EXPECT_EQ(bienvenue.GetFichier(), "/tmp/b/second.qy2");
    // A chosen file leaves no command behind, so a caller can tell the two outcomes apart.
    EXPECT_TRUE(bienvenue.GetCommandes().empty());
    EXPECT_FALSE(bienvenue.GetAfficher());
}

// Annuler under the recent files gives the buttons back as the dialog first
// showed them: its size too, whether the list made the dialog taller or the
// user stretched it to read the list, with no empty bands left around them.
TEST_F(PetitsDialoguesTest, annulerUnderTheRecentFilesGivesTheButtonsBackAtTheirFirstSize)
{
    CIhmDlgDebutant bienvenue({"/tmp/a/premier.qy2", "/tmp/b/second.qy2"});
    bienvenue.show();
    // The size is taken as the reference only once the window is really on screen, as showing it
    // may still change the layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bienvenue));
    const QSize taille = bienvenue.size();
    QTest::mouseClick(bienvenue.GetBouton(CIhmDlgDebutant::ID_RECENTS), Qt::LeftButton);
    ASSERT_FALSE(bienvenue.GetRecents()->isHidden());
    // Stands for the user's stretching: 40 wider and 120 taller than the first size, so restoring
    // only the height would fail.
    bienvenue.resize(taille + QSize(40, 120));
    QCoreApplication::processEvents();
    QPushButton* annuler = nullptr;
    // Found by its text, and only among visible buttons, so a hidden one with the same label is
    // passed over.
    for (QPushButton* b : bienvenue.findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == "Annuler")
            annuler = b;
    ASSERT_NE(annuler, nullptr);
    QTest::mouseClick(annuler, Qt::LeftButton);
    // Layout and resize events are posted, so they must run before the size is compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bienvenue.GetRecents()->isHidden());
    EXPECT_FALSE(bienvenue.GetBouton(CIhmDlgDebutant::ID_RECENTS)->isHidden());
    EXPECT_EQ(bienvenue.size(), taille);
}

TEST_F(PetitsDialoguesTest, aLadderProgramNeverChangesItsNumberAndTokenColours)
{
    // Every value differs between the two arrays, so the final array tells for each slot whether
    // it came from the current or the default colours.
    const std::array<uint32_t, 8> couleurs{1, 2, 3, 4, 5, 6, 7, 8};
    const std::array<uint32_t, 8> defauts{11, 12, 13, 14, 15, 16, 17, 18};
    CIhmDlgCouleurLien ladder(false, true, couleurs, defauts);
    EXPECT_FALSE(ladder.GetOk()->isEnabled());
    // This write must be ignored. Retablir leaves slot 3 alone, so an accepted 99 would still be
    // there at the end instead of 4.
    ladder.SetCouleur(3, 99);
    // Slot 0 may change, and that is what enables OK; restoring then turns its 98 into the default
    // 11.
    ladder.SetCouleur(0, 98);
    EXPECT_TRUE(ladder.GetOk()->isEnabled());
    ladder.Retablir();
    // Slots 3 and 4 keep their 4 and 5 while the six others take the defaults.
    EXPECT_EQ(ladder.GetCouleurs(), (std::array<uint32_t, 8>{11, 12, 13, 4, 5, 16, 17, 18}));

    // A swatch button asks the colour dialog.
    CIhmDlgCouleurLien::ChoisirCouleur() = [](uint32_t& couleur) {
        couleur = 0x123456;
        return true;
    };
    CIhmDlgCouleurLien fbd(true, false, couleurs, defauts);
    EXPECT_TRUE(fbd.findChild<QPushButton*>("1273")->isHidden());
    QTest::mouseClick(fbd.findChild<QPushButton*>("1065"), Qt::LeftButton);
    // Button 1065 belongs to slot 3, the one locked for ladder and open to change here.
    EXPECT_EQ(fbd.GetCouleurs()[3], 0x123456u);
}

TEST_F(PetitsDialoguesTest, forcingValuesStayInTheirRangeAndNeedAChoice)
{
    CIhmDlgForcageAnal analogique(-100, 100);
    // Before any entry the value is the lower bound, not zero.
    EXPECT_EQ(analogique.GetValeur(), -100);
    EXPECT_FALSE(analogique.Valider(101));
    // The bounds belong to the range: -100 is accepted, while 101 is one past the upper end.
    EXPECT_TRUE(analogique.Valider(-100));
    analogique.GetEdit()->clear();
    QTest::keyClicks(analogique.GetEdit(), "101");
    // Which of the typed digits stay in the field is left open; the rule is only that the value
    // never exceeds the maximum.
    EXPECT_LE(analogique.GetValeur(), 100);
    analogique.SetValeur(42);
    analogique.accept();
    EXPECT_EQ(analogique.GetValeur(), 42);

    // A permanent forcing: OK with no state chosen forces ON; OFF only
    // when chosen.
    for (const int radio : {-1, 0, 1}) {
        CIhmDlgForcagePermanent permanent;
        permanent.show();
        // QButtonGroup gives -1 when nothing is checked, so the dialog opens without a preset
        // state.
        EXPECT_EQ(permanent.GetRadios()->checkedId(), -1);
        // -1 stands for no choice and has no button to click.
        if (radio >= 0)
            permanent.GetRadios()->button(radio)->click();
        permanent.accept();
        EXPECT_EQ(permanent.result(), QDialog::Accepted) << radio;
        // Button 0 is OFF. The three rounds give 1 for no choice, 0 for button 0 and 1 for button
        // 1.
        EXPECT_EQ(permanent.GetChoix(), radio == 0 ? 0 : 1) << radio;
    }
}

} // namespace

namespace {

// Operating modes of these numbers, named "Mode <number>", and the list of
// them a module gives.
struct SModes {
    explicit SModes(std::initializer_list<uint16_t> numeros)
    {
        for (uint16_t n : numeros) {
            // Each mode is allocated on its own, so the pointers in liste stay valid when the
            // vector grows and moves its elements.
            modes.push_back(std::make_unique<CDevModeFonc>());
            modes.back()->m_nNumero = n;
            modes.back()->m_Texte = "Mode " + std::to_string(n);
            liste.push_back(modes.back().get());
        }
    }
    std::vector<std::unique_ptr<CDevModeFonc>> modes;
    // Borrowed pointers into modes: a test may shorten this list without destroying the mode it
    // drops.
    std::vector<const CDevModeFonc*> liste;
};

TEST_F(PetitsDialoguesTest, fourOperatingModesGiveTheListThreeTheRadios)
{
    // The numbers have gaps so that position and number cannot be confused: index 3 is mode 7.
    SModes modes{1, 2, 5, 7};
    std::vector<const CDevModeFonc*>& liste = modes.liste;
    CIhmDlgChoixMode quatre(liste, 5);
    ASSERT_NE(quatre.GetCombo(), nullptr);
    // Only one of the two controls exists, and the other getter returns null, so callers must test
    // before using it.
    EXPECT_EQ(quatre.GetRadios(), nullptr);
    EXPECT_EQ(quatre.GetCombo()->currentText(), "Mode 5");
    quatre.GetCombo()->setCurrentIndex(3);
    quatre.accept();
    EXPECT_EQ(quatre.GetMode(), 7);

    // Drops mode 7, which leaves the three modes that still fit radio buttons.
    liste.pop_back();
    // A mode the module does not have shows the first one chosen.
    CIhmDlgChoixMode trois(liste, 9);
    EXPECT_EQ(trois.GetCombo(), nullptr);
    ASSERT_NE(trois.GetRadios(), nullptr);
    EXPECT_EQ(trois.GetRadios()->buttons().size(), 3);
    // Button ids are positions in the list, not mode numbers: 0 is the first mode, and button 2
    // clicked below yields mode 5.
    EXPECT_EQ(trois.GetRadios()->checkedId(), 0);
    trois.GetRadios()->button(2)->click();
    trois.accept();
    EXPECT_EQ(trois.GetMode(), 5);
}

// Every dialog of the help base draws its static texts (labels, check
// boxes, radio buttons) white on the dialogs' blue, whichever it is; a
// disabled one in the platform's disabled grey.
TEST_F(PetitsDialoguesTest, everyHelpDialogShowsItsStaticTextsWhiteOnTheDialogsBlue)
{
    SModes modes{1, 2, 3, 4};
    CIhmDlgChoixMode combo(modes.liste, 1);
    // One mode fewer makes the next dialog use radio buttons, so both forms of the choice are
    // drawn.
    modes.liste.pop_back();
    CIhmDlgChoixMode radios(modes.liste, 1);
    CIhmDlgOptionEcriture options(true);
    for (CIhmDlgHelp* dialogue : std::vector<CIhmDlgHelp*>{&combo, &radios, &options}) {
        SCOPED_TRACE(dialogue->windowTitle().toStdString());
        dialogue->show();
        QCoreApplication::processEvents();
        const QImage image = dialogue->grab().toImage();
        // A point near the corner, clear of the controls, gives the dialog's background.
        EXPECT_EQ(image.pixelColor(2, 2), QColor(49, 101, 156));
        int textes = 0;
        for (QWidget* w : dialogue->findChildren<QWidget*>()) {
            if (!w->isVisible()
                || !(qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)))
                continue;
            ++textes;
            // The text's pixels: white ones (grey ones when disabled), and
            // none black.
            const QColor couleur = w->isEnabled()
                ? QColor(Qt::white)
                : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
            // The widget's own coordinates are turned into the dialog's, since the image covers
            // the whole dialog.
            const QRect zone(w->mapTo(dialogue, QPoint(0, 0)), w->size());
            int pleins = 0;
            int blancs = 0;
            int noirs = 0;
            // For check boxes and radio buttons the scan starts 20 pixels in, past the indicator,
            // whose own light and dark pixels would be counted as text. QRect's right and bottom
            // are inclusive, hence the <=.
            for (int y = zone.top(); y <= zone.bottom(); ++y)
                for (int x = zone.left() + (qobject_cast<QLabel*>(w) ? 0 : 20); x <= zone.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    pleins += c == couleur;
                    blancs += c == QColor(Qt::white);
                    // Near black means that even the strongest channel is under 40. The
                    // background, with 156 in blue, is not counted.
                    noirs += std::max({c.red(), c.green(), c.blue()}) < 40;
                }
            // A few exact matches are enough, because smoothed letter edges blend with the
            // background and match no plain colour.
            EXPECT_GT(pleins, 5) << w->objectName().toStdString();
            if (!w->isEnabled()) {
                EXPECT_EQ(blancs, 0) << w->objectName().toStdString();
            }
            EXPECT_EQ(noirs, 0) << w->objectName().toStdString();
        }
        // Guards against a dialog in which no text was found and so nothing was checked.
        EXPECT_GT(textes, 0);
        dialogue->hide();
    }
}

TEST_F(PetitsDialoguesTest, theLineInputAndTheLinkTextGiveBackWhatIsTyped)
{
    // The dialog's strings are single-byte Windows-1252, where 0xE8 is è, while the widgets hold
    // Unicode. The title checks the way in, and GetTexte below the way out with é as 0xE9.
    CIhmDlgInput saisie("Chemin d'acc\xE8s", "Chemin :", "/tmp/a.qy2");
    EXPECT_EQ(saisie.windowTitle(), QString::fromUtf8("Chemin d'accès"));
    EXPECT_EQ(saisie.GetTexte(), "/tmp/a.qy2");
    saisie.GetEdit()->clear();
    saisie.GetEdit()->insert(QString::fromUtf8("/tmp/é.qy2"));
    EXPECT_EQ(saisie.GetTexte(), "/tmp/\xE9.qy2");

    CIhmDlgTextLien lien;
    lien.SetTexte("L01");
    EXPECT_EQ(lien.GetEdit()->text(), "L01");
    lien.GetEdit()->setText("Pompe");
    EXPECT_EQ(lien.GetTexte(), "Pompe");
}

} // namespace
