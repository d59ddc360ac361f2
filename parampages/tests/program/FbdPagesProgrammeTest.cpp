// The FBD blocks' parameter sheets in the running program: every block
// class put in a project document opens its sheet with its own pages, and
// pages filled as a user fills them change the block's parameters.
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "QtNotifier.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctParamExplorer.h"
#include "blocks/FctStandard.h"
#include "controls/IhmCtrlEditGrid.h"
#include "controls/IhmCtrlList.h"
#include "dialogs/IhmDlgParam.h"
#include "graphics/GfxBitmapFns.h"
#include "docs/ProjetDocApp.h"
#include "documents/IhmProjetDoc.h"
#include "frames/MainFrame.h"
#include "parampages/IhmParamFbdBacklight.h"
#include "parampages/IhmParamFbdCompare.h"
#include "parampages/IhmParamFbdCounter.h"
#include "parampages/IhmParamFbdLogique.h"
#include "parampages/IhmParamFbdTimeSw.h"
#include "parampages/IhmParamFbdTempos.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmPropPage.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

enum : uint32_t { kNew = 57600 };

class FbdPagesProgrammeTest : public ProgrammeTest {
protected:
    // Starts the program with a new FBD project; its document.
    CIhmProjetDoc* NouveauProjet()
    {
        return Start() ? NewProject() : nullptr;
    }
    // Opens the block's sheet as a double-click on it does; fill sees the
    // dialog while it is open.
    void Edite(CFctBase& bloc, std::function<void(CIhmDlgParam&)> fill)
    {
        AnswerNextDialog([fill = std::move(fill)](QDialog& dialog) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialog);
            if (dlg == nullptr) {
                ADD_FAILURE() << "not a parameter dialog";
                dialog.reject();
                return;
            }
            fill(*dlg);
            if (dlg->isVisible())
                dlg->reject();
        });
        bloc.EditParam(0);
        EXPECT_EQ(PendingDialogAnswers(), 0u);
    }
    template <class T>
    static T& Page(CIhmDlgParam& dlg)
    {
        auto* page = dynamic_cast<T*>(dlg.GetSheet().GetPage(1));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static QLineEdit* Champ(CIhmPropPage& page, int id) { return static_cast<QLineEdit*>(page.GetDlgItem(id)); }
    static std::vector<uint32_t> Mots(const CFctBase& bloc, int premier, int n)
    {
        std::vector<uint32_t> mots;
        for (int i = premier; i < premier + n; ++i)
            mots.push_back(bloc.GetParamMot(i));
        return mots;
    }
    static int32_t Param(CFctBase& bloc, const char* nom)
    {
        const int i = bloc.FindParam(nom);
        return i >= 0 ? static_cast<int32_t>(bloc.GetParamMot(i)) : -1;
    }
};

TEST_F(FbdPagesProgrammeTest, everyFbdBlockClassOpensItsSheetWithItsOwnPages)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    // The page each class shows after the comment page; 0: the comment
    // page alone.
    const std::map<uint16_t, int> pages = {{3, 155}, {4, 531}, {5, 2017}, {6, 2021}, {7, 1277}, {8, 2014},
        {9, 2018}, {10, 1300}, {24, 2015}, {26, 2022}, {28, 130}, {30, 1340}, {32, 158}, {33, 309}, {34, 311},
        {36, 307}, {49, 319}, {53, 2046}, {82, 106}, {83, 2040}, {84, 2017}};
    // The time switch's two pages are made elsewhere.
    constexpr uint16_t kTimeSwitch = 29;
    int classes = 0;
    for (uint16_t type = 1; type <= 86; ++type) {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc);
        if (bloc == nullptr || dynamic_cast<CFctInconnue*>(bloc) != nullptr || type == kTimeSwitch)
            continue;
        ++classes;
        SCOPED_TRACE(type);
        const auto attendu = pages.find(type);
        const int dialogue = attendu != pages.end() ? attendu->second : 0;
        Edite(*bloc, [&](CIhmDlgParam& dlg) {
            CIhmParamPropSheet& sheet = dlg.GetSheet();
            ASSERT_EQ(sheet.GetPageCount(), dialogue != 0 ? 2 : 1);
            EXPECT_EQ(sheet.GetTabControl()->tabText(0), "Commentaires");
            if (dialogue == 0)
                return;
            EXPECT_EQ(sheet.GetPage(1)->GetTemplateId(), dialogue);
            EXPECT_EQ(sheet.GetTabControl()->tabText(1), "Paramètres");
            EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 1);
            ProcessEvents();
            if (type == 4) {
                // The operators' pictures come from the program folder.
                auto* page = dynamic_cast<CIhmPropPage*>(sheet.GetPage(1));
                for (int id : {int(CIhmParamFbdCompare::IDC_OPERATEUR), 1104, 1109})
                    EXPECT_FALSE(static_cast<QPushButton*>(page->GetDlgItem(id))->icon().isNull()) << id;
            }
            std::filesystem::create_directories("/tmp/fbdpages");
            dlg.grab().save(QString("/tmp/fbdpages/sheet_%1.png").arg(type));
        });
    }
    EXPECT_GE(classes, 40);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdPagesProgrammeTest, aGainWithCrossedBoundsStaysOpenUntilTheyAreRight)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* gain = doc->GetGraphe()->NewBloc(9, doc);
    ASSERT_NE(gain, nullptr);
    Edite(*gain, [this](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamFbdGain>(dlg);
        Champ(page, CIhmParamFbdGain::IDC_A)->setText("3");
        Champ(page, CIhmParamFbdGain::IDC_B)->setText("2");
        Champ(page, CIhmParamFbdGain::IDC_SUPERIEURE)->setText("10");
        Champ(page, CIhmParamFbdGain::IDC_INFERIEURE)->setText("20");
        dlg.GetButton(1)->click();
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(platform::Cp1252ToUtf8(messages.calls[0].text),
            "Attention, la limite inférieure doit avoir une valeur plus faible que la limite supérieure");
        Champ(page, CIhmParamFbdGain::IDC_INFERIEURE)->setText("-20");
        dlg.GetButton(1)->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(Param(*gain, "P1"), 3);
    EXPECT_EQ(Param(*gain, "P2"), 2);
    EXPECT_EQ(Param(*gain, "P4"), 10);
    EXPECT_EQ(Param(*gain, "P5"), -20);
    EXPECT_TRUE(doc->IsModified());
}

// Giving up over a value being typed says nothing about it: one click on
// Cancel closes the sheet and the block keeps its value.
TEST_F(FbdPagesProgrammeTest, oneClickOnCancelClosesOverAValueBeingTyped)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* gain = doc->GetGraphe()->NewBloc(9, doc);
    ASSERT_NE(gain, nullptr);
    const int32_t avant = Param(*gain, "P1");
    for (const char* saisie : {"99999", "-40000", "12a"}) {
        SCOPED_TRACE(saisie);
        Edite(*gain, [&](CIhmDlgParam& dlg) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
            QLineEdit* a = Champ(Page<CIhmParamFbdGain>(dlg), CIhmParamFbdGain::IDC_A);
            QTest::mouseClick(a, Qt::LeftButton);
            ASSERT_TRUE(a->hasFocus());
            QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(a, saisie);
            QTest::mouseClick(dlg.GetButton(2), Qt::LeftButton);
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
        messages.calls.clear();
    }
    EXPECT_EQ(Param(*gain, "P1"), avant);
}

// Every time a field holding a bad value is left with Tab, the program's
// own box says so, and the focus comes back to the field to mend it.
TEST_F(FbdPagesProgrammeTest, eachBadValueIsReportedWhenTabLeavesItsField)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* gain = doc->GetGraphe()->NewBloc(9, doc);
    ASSERT_NE(gain, nullptr);
    CQtNotifier boites;
    platform::ScopedNotifier vraies(boites);
    QStringList vus;
    Edite(*gain, [&](CIhmDlgParam& dlg) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QLineEdit* a = Champ(Page<CIhmParamFbdGain>(dlg), CIhmParamFbdGain::IDC_A);
        QTest::mouseClick(a, Qt::LeftButton);
        for (const char* saisie : {"12a", "-0", "50000", "+0"}) {
            AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
                vus << box.text();
                QTest::keyClick(&box, Qt::Key_Return);
            });
            // The box gives the focus back to the field (the sheet may not be
            // the active window yet: no window manager here gives it back).
            ASSERT_EQ(dlg.focusWidget(), a) << saisie;
            QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(a, saisie);
            QTest::keyClick(a, Qt::Key_Tab);
            if (!WaitFor([&] { return PendingDialogAnswers() == 0; }, std::chrono::seconds(5))) {
                ADD_FAILURE() << "nothing said of " << saisie;
                ForgetDialogAnswers();
            }
        }
        // A good value lets the focus go on.
        ASSERT_EQ(dlg.focusWidget(), a);
        QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(a, "7");
        QTest::keyClick(a, Qt::Key_Tab);
        EXPECT_EQ(dlg.focusWidget(), Champ(Page<CIhmParamFbdGain>(dlg), CIhmParamFbdGain::IDC_B));
        dlg.GetButton(1)->click();
    });
    const QString entier = "Entrez un nombre entier.";
    EXPECT_EQ(vus, QStringList({entier, entier, "Entrez un nombre entier compris entre -32768 et 32767.", entier}));
    EXPECT_EQ(Param(*gain, "P1"), 7);
}

TEST_F(FbdPagesProgrammeTest, theTruthTableAndTheBacklightAreEditedInTheirPages)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* booleen = doc->GetGraphe()->NewBloc(3, doc);
    ASSERT_NE(booleen, nullptr);
    booleen->SetParamMot(booleen->FindParam("P1"), 0x8001);
    Edite(*booleen, [this](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamBooleen>(dlg);
        CIhmCtrlEditGrid& grille = page.GetGrille();
        for (long r = 1; r <= 16; ++r)
            EXPECT_EQ(grille.GetTextMatrix(r, 4), r == 1 || r == 16 ? "1" : "0") << r;
        grille.SetTextMatrix(2, 4, "1");
        dlg.GetButton(1)->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(Param(*booleen, "P1") & 0xFFFF, 0x8003);

    CFctBase* lumiere = doc->GetGraphe()->NewBloc(53, doc);
    ASSERT_NE(lumiere, nullptr);
    EXPECT_EQ(Param(*lumiere, "P2_MINUTERIE"), 30);
    Edite(*lumiere, [this](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamFbdBacklight>(dlg);
        EXPECT_TRUE(static_cast<QCheckBox*>(page.GetDlgItem(CIhmParamFbdBacklight::IDC_ALLUMAGE))->isChecked());
        static_cast<QCheckBox*>(page.GetDlgItem(CIhmParamFbdBacklight::IDC_BAS))->click();
        Champ(page, CIhmParamFbdBacklight::IDC_TEMPS)->setText("12");
        dlg.GetButton(1)->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(Param(*lumiere, "P1_TOUCHES_ACTIVES"), 63 & ~16);
    EXPECT_EQ(Param(*lumiere, "P2_MINUTERIE"), 12);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Lighting off disables the time and the keys of the backlight page: they
// are drawn dimmed, no longer in the page's white, and come back with it.
TEST_F(FbdPagesProgrammeTest, theBacklightControlsTurnedOffLookDisabled)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* lumiere = doc->GetGraphe()->NewBloc(53, doc);
    ASSERT_NE(lumiere, nullptr);
    Edite(*lumiere, [this](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamFbdBacklight>(dlg);
        auto* allumage = static_cast<QCheckBox*>(page.GetDlgItem(CIhmParamFbdBacklight::IDC_ALLUMAGE));
        ASSERT_TRUE(allumage->isChecked());
        QWidget* libelle = page.GetDlgItem(CIhmParamFbdBacklight::IDC_LIBELLE_TEMPS);
        QWidget* temps = page.GetDlgItem(CIhmParamFbdBacklight::IDC_TEMPS);
        QWidget* touche = page.GetDlgItem(CIhmParamFbdBacklight::IDC_BAS);
        const auto blancs = [](QWidget* w) {
            const QImage image = w->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            return n;
        };
        const QImage tempsAllume = temps->grab().toImage();
        const QImage toucheAllumee = touche->grab().toImage();
        EXPECT_GT(blancs(libelle), 0);

        QTest::mouseClick(allumage, Qt::LeftButton, {}, QPoint(6, allumage->height() / 2));
        ASSERT_FALSE(allumage->isChecked());
        for (QWidget* w : {libelle, temps, touche})
            EXPECT_FALSE(w->isEnabled());
        EXPECT_EQ(blancs(libelle), 0);
        EXPECT_NE(temps->grab().toImage(), tempsAllume);
        EXPECT_NE(touche->grab().toImage(), toucheAllumee);

        QTest::mouseClick(allumage, Qt::LeftButton, {}, QPoint(6, allumage->height() / 2));
        EXPECT_GT(blancs(libelle), 0);
        EXPECT_EQ(temps->grab().toImage(), tempsAllume);
        dlg.GetButton(1)->click();
    });
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdPagesProgrammeTest, aLanguageFileReplacesTheOperatorIconFromItsIconSection)
{
    // The "=" operator is an icon: the language file's icon section names
    // its replacement, and an entry of the picture section is not for it.
    for (int langue = 0; langue <= 5; ++langue)
        std::ofstream(Folder() / platform::Format("Lang_%d.ini", langue))
            << "[IMAGES]\n1003=Images/1004.png\n[ICONES]\n1003=Images/1006.png\n";
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* comparateur = doc->GetGraphe()->NewBloc(4, doc);
    ASSERT_NE(comparateur, nullptr);
    Edite(*comparateur, [this](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamFbdCompare>(dlg);
        const QImage attendu = QImage(QString::fromStdString((Folder() / "Images/1006.png").string()))
                                   .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(attendu.isNull());
        const QIcon icone = static_cast<QPushButton*>(page.GetDlgItem(CIhmParamFbdCompare::IDC_OPERATEUR))->icon();
        EXPECT_EQ(icone.pixmap(attendu.size()).toImage().convertToFormat(QImage::Format_ARGB32), attendu);
    });
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The option chosen among grouped radio buttons reads clearly: its mark is
// drawn dark on its white box, as on the radio buttons laid on the page.
TEST_F(FbdPagesProgrammeTest, theChosenRadioButtonOfAGroupShowsADarkMark)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* bascule = doc->GetGraphe()->NewBloc(28, doc);
    ASSERT_NE(bascule, nullptr);
    Edite(*bascule, [this](CIhmDlgParam& dlg) {
        dlg.GetSheet().GetTabControl()->setCurrentIndex(1);
        ProcessEvents();
        auto& page = Page<CIhmParamFbdSetReset>(dlg);
        auto* set = static_cast<QRadioButton*>(page.GetDlgItem(CIhmParamFbdSetReset::IDC_SET));
        auto* reset = static_cast<QRadioButton*>(page.GetDlgItem(CIhmParamFbdSetReset::IDC_RESET));
        ASSERT_TRUE(reset->isChecked());
        ASSERT_FALSE(set->isChecked());
        // The dark pixels of the mark's box, at the left of the button.
        const auto sombres = [](QRadioButton* bouton) {
            const QImage image = bouton->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < std::min(image.width(), image.height()); ++x)
                    n += qGray(image.pixel(x, y)) < 90;
            return n;
        };
        EXPECT_GT(sombres(reset), sombres(set) + 4) << sombres(reset) << " " << sombres(set);
    });
}

// The hour meter's page keeps its fields under their title: the room the
// sheet has beyond them goes below the last field, not between the title
// and the hours.
TEST_F(FbdPagesProgrammeTest, theHourMetersFieldsStandRightUnderTheirTitle)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* compteur = doc->GetGraphe()->NewBloc(10, doc);
    ASSERT_NE(compteur, nullptr);
    Edite(*compteur, [this](CIhmDlgParam& dlg) {
        dlg.GetSheet().GetTabControl()->setCurrentIndex(1);
        ProcessEvents();
        auto& page = Page<CIhmParamFbdHourMeter>(dlg);
        QWidget* titre = page.GetDlgItem(34031);
        QLineEdit* heures = Champ(page, CIhmParamFbdHourMeter::IDC_HEURES);
        QLineEdit* minutes = Champ(page, CIhmParamFbdHourMeter::IDC_MINUTES);
        ASSERT_TRUE(titre && heures && minutes && heures->isVisible());
        const int basTitre = titre->mapTo(&page, QPoint(0, titre->height())).y();
        const int hautHeures = heures->mapTo(&page, QPoint(0, 0)).y();
        const int basMinutes = minutes->mapTo(&page, QPoint(0, minutes->height())).y();
        EXPECT_LT(hautHeures - basTitre, heures->height()) << basTitre << " " << hautHeures;
        // The sheet is taller than the page's fields: the rest lies below.
        EXPECT_GT(page.height() - basMinutes, 2 * heures->height()) << page.height() << " " << basMinutes;
    });
}

// The cam's step grid puts each of the eight outputs within the mouse's
// reach; a number of steps outside 1 to 50, or none, is prompted for as it
// is typed, and OK brings a count outside them back within them.
TEST_F(FbdPagesProgrammeTest, theCamsEightOutputsAreClickedAndItsStepCountIsKeptWithinOneToFifty)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* came = doc->GetGraphe()->NewBloc(82, doc);
    ASSERT_NE(came, nullptr);
    Edite(*came, [this](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamCamBloc>(dlg);
        Champ(page, CIhmParamCamBloc::IDC_PAS)->setText("3");
        CIhmParamGridCtrl* grille = page.GetGrille();
        ASSERT_TRUE(WaitFor([grille] { return grille->IsEditable(); }));
        // Output 8 of step 1, brought into view with the grid's bar when
        // the page is too narrow for every column, then clicked.
        auto* defilement = static_cast<QScrollArea*>(page.GetDlgItem(CIhmParamCamBloc::IDC_GRILLE));
        if (QScrollBar* barre = defilement->horizontalScrollBar(); barre->isVisible())
            barre->setValue(barre->maximum());
        ProcessEvents();
        const int l = grille->GetLargeurColonne();
        const int h = grille->GetHauteurLigne();
        const QPoint s8(8 * l + l / 2, h + h / 2);
        ASSERT_TRUE(grille->visibleRegion().contains(s8));
        QTest::mouseClick(grille, Qt::LeftButton, {}, s8);
        dlg.GetButton(1)->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(came->GetParamMot(1), 3u);
    EXPECT_EQ(came->GetParamMot(2) & 0xFF, 0x80u);

    const std::string plage = "Entrez un nombre entier compris entre 1 et 50.";
    const struct {
        const char* saisi;
        std::string invite;
        uint32_t garde;
    } cas[] = {{"0", plage, 1u}, {"60", plage, 50u}, {"-3", plage, 1u}, {"", "Entrez un nombre entier.", 3u}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.saisi);
        messages.calls.clear();
        Edite(*came, [&](CIhmDlgParam& dlg) {
            auto& page = Page<CIhmParamCamBloc>(dlg);
            QLineEdit* champ = Champ(page, CIhmParamCamBloc::IDC_PAS);
            // Pasted over the count, or the count erased.
            champ->setFocus();
            champ->selectAll();
            if (*c.saisi != '\0')
                champ->insert(c.saisi);
            else
                QTest::keyClick(champ, Qt::Key_Backspace);
            // The prompt shows at once, the field keeping the focus; the
            // grid keeps its steps.
            ASSERT_FALSE(messages.calls.empty());
            EXPECT_EQ(messages.Textes().back(), c.invite);
            EXPECT_TRUE(champ->hasFocus());
            EXPECT_EQ(page.GetGrille()->GetNbPas(), 3);
            dlg.GetButton(1)->click();
            EXPECT_FALSE(dlg.isVisible());
        });
        // OK stores the count brought within 1 to 50; without a number the
        // count stays.
        EXPECT_EQ(came->GetParamMot(1), c.garde);
        came->SetParamMot(1, 3);
    }
}

// The monostable page shows the timing diagrams of its two functions.
TEST_F(FbdPagesProgrammeTest, theMonostablePageShowsTheDiagramsOfItsTwoFunctions)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* monostable = doc->GetGraphe()->NewBloc(24, doc);
    ASSERT_NE(monostable, nullptr);
    Edite(*monostable, [](CIhmDlgParam& dlg) {
        auto& page = Page<CIhmParamFbdOneShot>(dlg);
        for (const auto& [controle, id] : {std::pair{int(CIhmParamFbdOneShot::IDC_IMAGE_B), 733u},
                 std::pair{int(CIhmParamFbdOneShot::IDC_IMAGE_H), 735u}}) {
            SCOPED_TRACE(id);
            auto* image = static_cast<QLabel*>(page.GetDlgItem(controle));
            const GfxImage attendue = LoadBitmapResource(id);
            ASSERT_TRUE(attendue);
            EXPECT_TRUE(image->isVisible());
            EXPECT_EQ(image->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                attendue->convertToFormat(QImage::Format_RGB32));
        }
        // Each under its choice.
        const QWidget* b = page.GetDlgItem(CIhmParamFbdOneShot::IDC_FONCTION_B);
        const QWidget* imageB = page.GetDlgItem(CIhmParamFbdOneShot::IDC_IMAGE_B);
        EXPECT_GT(imageB->mapTo(&page, QPoint()).y(), b->mapTo(&page, QPoint()).y());
    });
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A parameter page's arrow held down steps further the longer it is held:
// by 1 at once, by 10 after a second, by 100 after four and by 500 after
// six, counted from the press (the arrow's repeats do not start again); a
// new press starts again at 1. The counter's preset, stepped with the mouse.
TEST_F(FbdPagesProgrammeTest, aHeldArrowStepsBy1Then10Then100Then500)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* compteur = doc->GetGraphe()->NewBloc(5, doc);
    ASSERT_NE(compteur, nullptr);
    // Each change of the field with the time it came, from the press.
    std::vector<std::pair<qint64, int>> pas;
    int apresCourt = -1;
    Edite(*compteur, [&](CIhmDlgParam& dlg) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        auto& page = Page<CIhmParamFbdCounter>(dlg);
        QLineEdit* champ = Champ(page, CIhmParamFbdCounter::IDC_PRESELECTION);
        QTest::mouseClick(champ, Qt::LeftButton);
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(champ, "0");
        const auto fleches = page.GetDlgItem(CIhmParamFbdCounter::IDC_SPIN_PRESELECTION)
                                 ->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(fleches.size(), 2);
        QToolButton* haut = fleches.front()->arrowType() == Qt::UpArrow ? fleches.front() : fleches.back();
        int avant = 0;
        QElapsedTimer tenu;
        const auto connexion = QObject::connect(champ, &QLineEdit::textChanged, champ, [&](const QString& texte) {
            pas.emplace_back(tenu.elapsed(), texte.toInt() - avant);
            avant = texte.toInt();
        });
        tenu.start();
        QTest::mousePress(haut, Qt::LeftButton);
        // Held until the steps of 500 have come (a loaded machine may be late).
        WaitFor([&] { return tenu.elapsed() > 7000 && !pas.empty() && pas.back().second == 500; },
            std::chrono::seconds(20));
        QTest::mouseRelease(haut, Qt::LeftButton);
        QObject::disconnect(connexion);
        // A short click now: one step of 1.
        const int tenuLongtemps = champ->text().toInt();
        QTest::mouseClick(haut, Qt::LeftButton);
        apresCourt = champ->text().toInt() - tenuLongtemps;
        dlg.GetButton(1)->click();
    });
    ASSERT_FALSE(pas.empty());
    // Away from the moments the step changes.
    std::map<int, int> vus;
    int somme = 0;
    for (const auto& [quand, ecart] : pas) {
        SCOPED_TRACE(::testing::Message() << ecart << " at " << quand << " ms");
        if (quand < 950) {
            EXPECT_EQ(ecart, 1);
        } else if (quand > 1050 && quand < 3950) {
            EXPECT_EQ(ecart, 10);
        } else if (quand > 4050 && quand < 5950) {
            EXPECT_EQ(ecart, 100);
        } else if (quand > 6050) {
            EXPECT_EQ(ecart, 500);
        }
        ++vus[ecart];
        somme += ecart;
    }
    for (const int ecart : {1, 10, 100, 500})
        EXPECT_GT(vus[ecart], 0) << ecart;
    EXPECT_EQ(apresCourt, 1);
    // What the field read is the counter's preset.
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    compteur->GetParams(*record);
    EXPECT_EQ(static_cast<int16_t>(CFctParamExplorer::GetValeurPrefixe("O2R_PS1", record->pinsAux)), somme + 1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A date that does not exist, left for the summary tab, is told once: the
// tab stays on the event, what was typed stays, and the focus is back in
// the field the user was in; the same on leaving the field for another.
// Mended, the summary shows it.
TEST_F(FbdPagesProgrammeTest, aBadDateLeftForTheSummaryIsToldOnceAndKeepsWhatWasTyped)
{
    CIhmProjetDoc* doc = NouveauProjet();
    ASSERT_NE(doc, nullptr);
    CFctBase* horloge = doc->GetGraphe()->NewBloc(29, doc);
    ASSERT_NE(horloge, nullptr);
    CQtNotifier boites;
    platform::ScopedNotifier vraies(boites);
    QStringList vus;
    // The next box of the program is read and closed with Return; then the
    // sheet is the active window again, as a window manager makes it.
    const auto boite = [&](CIhmDlgParam& dlg) -> std::function<bool()> {
        AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
            vus << box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        return [&dlg] {
            dlg.activateWindow();
            return QTest::qWaitForWindowActive(&dlg);
        };
    };
    Edite(*horloge, [&](CIhmDlgParam& dlg) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTabBar* onglets = dlg.GetSheet().GetTabControl();
        ASSERT_EQ(onglets->count(), 3);
        ASSERT_EQ(onglets->currentIndex(), 1);
        auto& editeur = Page<CIhmParamFbdTimeSwJour>(dlg);
        const auto item = [&](int id) { return editeur.GetDlgItem(id); };
        QTest::mouseClick(item(CIhmParamFbdTimeSwJour::IDC_NOUVEAU), Qt::LeftButton);
        // A click on the "Annuel" radio's mark.
        QWidget* annuel = item(CIhmParamFbdTimeSwJour::IDC_ANNUEL);
        QTest::mouseClick(annuel, Qt::LeftButton, {}, QPoint(6, annuel->height() / 2));
        ASSERT_TRUE(static_cast<QRadioButton*>(annuel)->isChecked());
        const auto saisir = [](QWidget* champ, const char* texte) {
            QTest::mouseClick(champ, Qt::LeftButton);
            QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(champ, texte);
        };
        auto* jour = static_cast<QLineEdit*>(item(CIhmParamFbdTimeSwJour::IDC_JOUR));
        auto* mois = static_cast<QLineEdit*>(item(CIhmParamFbdTimeSwJour::IDC_MOIS));
        saisir(mois, "7");
        saisir(jour, "31");
        saisir(mois, "4");
        ASSERT_TRUE(vus.isEmpty()) << vus.join("|").toStdString();
        auto actif = boite(dlg);
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(2).center());
        EXPECT_EQ(PendingDialogAnswers(), 0u);
        EXPECT_TRUE(actif());
        EXPECT_EQ(vus, QStringList{"Veuillez saisir une date valide."});
        EXPECT_EQ(onglets->currentIndex(), 1);
        EXPECT_TRUE(editeur.isVisible());
        EXPECT_EQ(jour->text(), "31");
        EXPECT_EQ(mois->text(), "4");
        EXPECT_EQ(dlg.focusWidget(), mois);
        // Leaving the field for the hour tells it again, and comes back.
        vus.clear();
        actif = boite(dlg);
        QTest::mouseClick(item(CIhmParamFbdTimeSwJour::IDC_HEURE), Qt::LeftButton);
        EXPECT_EQ(PendingDialogAnswers(), 0u);
        EXPECT_TRUE(actif());
        EXPECT_EQ(vus, QStringList{"Veuillez saisir une date valide."});
        EXPECT_EQ(dlg.focusWidget(), mois);
        EXPECT_EQ(mois->text(), "4");
        // Mended, the summary lists it.
        vus.clear();
        QTest::keyClick(mois, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(mois, "5");
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(2).center());
        EXPECT_TRUE(vus.isEmpty()) << vus.join("|").toStdString();
        ASSERT_EQ(onglets->currentIndex(), 2);
        auto* resume = dynamic_cast<CIhmParamFbdTimeSwitch*>(dlg.GetSheet().GetPage(2));
        ASSERT_NE(resume, nullptr);
        QTreeWidgetItem* ligne = resume->GetListe()->topLevelItem(0);
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->text(3), "Chaque année le 31 Mai");
        // The summary's rows and columns are ruled.
        EXPECT_EQ(LignesDeGrille(*resume->GetListe()), std::pair(true, true));
        // Back on the event: as it was left.
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
        EXPECT_EQ(onglets->currentIndex(), 1);
        EXPECT_EQ(jour->text(), "31");
        EXPECT_EQ(mois->text(), "5");
        dlg.GetButton(1)->click();
        EXPECT_FALSE(dlg.isVisible());
    });
    ForgetDialogAnswers();
    EXPECT_TRUE(vus.isEmpty()) << vus.join("|").toStdString();
    // Stored: one dated event, 31 May, yearly.
    EXPECT_EQ(horloge->GetParamMot(1), 1u);
    EXPECT_EQ(Mots(*horloge, 3, 3), (std::vector<uint32_t>{0, 5, 31}));
}

} // namespace
